#include "lib/system/FontSubstitutes.h"

#include <QFont>

const std::vector<std::pair<QString, QString>> &FontSubstitutes()
{
    static const std::vector<std::pair<QString, QString>> substitutes{
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans")},
    };
    return substitutes;
}

void InstallFontSubstitutes()
{
    for (const auto &[windows, free] : FontSubstitutes())
        QFont::insertSubstitution(windows, free); // a substitute given before is not added twice
}
