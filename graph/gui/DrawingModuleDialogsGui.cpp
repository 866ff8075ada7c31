#include "graph/gui/DrawingModuleDialogsGui.h"

#include "graph/DM_Graph.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>

namespace {

// Colours are 0x00BBGGRR.
QColor ColorOf(qint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
qint32 ValueOf(const QColor &color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

bool ChooseColor(qint32 &color, QStringList &customColors)
{
    for (int i = 0; i < QColorDialog::customCount() && i < customColors.size(); ++i) {
        bool ok = false;
        const qint32 value = customColors[i].toInt(&ok);
        QColorDialog::setCustomColor(i, ok ? ColorOf(value) : QColor(Qt::white));
    }
    QColorDialog dialog(ColorOf(color), QApplication::activeWindow());
    const bool chosen = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < QColorDialog::customCount() && i < customColors.size(); ++i) {
        const QColor custom = QColorDialog::customColor(i);
        customColors[i] = custom == QColor(Qt::white) ? customColors[i] : QString::number(ValueOf(custom));
    }
    if (chosen)
        color = ValueOf(dialog.selectedColor());
    return chosen;
}

bool ChooseFont(QString &fontName, bool)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, QFont(fontName.isEmpty() ? QStringLiteral("Arial") : fontName),
                                            QApplication::activeWindow());
    if (ok)
        fontName = font.family();
    return ok;
}

} // namespace

void InstallDrawingModuleDialogs()
{
    DrawingModuleDialogs().ChooseColor = ChooseColor;
    DrawingModuleDialogs().ChooseFont = ChooseFont;
}
