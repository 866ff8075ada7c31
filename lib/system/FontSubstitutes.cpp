/*
 * Keeps one table of name pairs that both the registration with Qt and the single lookup read, so
 * the two agree on each substitute. The lookup asks Qt's font database, which needs a
 * QGuiApplication first.
 */
#include "lib/system/FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>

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

QString InstalledOrSubstitute(const QString &windows)
{
    // Case is ignored here and in the table, so "arial" matches an installed "Arial"; the name
    // goes back as the caller spelled it.
    if (QFontDatabase::families().contains(windows, Qt::CaseInsensitive))
        return windows;
    for (const auto &[name, free] : FontSubstitutes())
        if (name.compare(windows, Qt::CaseInsensitive) == 0)
            return free;
    return windows;
}

int FontSizeInPoints(const QFont &font)
{
    // pointSizeF is -1 for a font sized in pixels. The result is at least 1: 0.4 points would
    // round to 0.
    if (font.pointSizeF() > 0)
        return qMax(1, qRound(font.pointSizeF()));
    return qMax(1, qRound(font.pixelSize() * 72.0 / 96.0));
}
