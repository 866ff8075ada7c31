/*
 * Supplies the modal windows that the drawing module calls through its table of dialog functions,
 * so that the module need not know the forms. Each function opens its window over the active one
 * and returns true only after the user has confirmed. The installer fills the table and also sets
 * up the label style editor, the magnifier and the command window.
 */
#include "graph/gui/DrawingModuleDialogsGui.h"
#include "graph/gui/CatLabelStyleItemForm.h"

#include "graph/gui/F_Magnifier.h"
#include "graph/gui/LayerForm.h"
#include "graph/gui/LayersForm.h"
#include "graph/gui/SelectFontNameForm.h"
#include "graph/module/DM_Graph.h"
#include "lib/messages/MessageBoxes.h"

#include <QApplication>
#include <QColorDialog>

namespace {

// Colours are 0x00BBGGRR.
QColor ColorOf(qint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
// The reverse of ColorOf: red 255, green 128, blue 0 gives 255 + 128 x 256 = 33023.
qint32 ValueOf(const QColor &color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

bool ChooseColor(qint32 &color, QStringList &customColors)
{
    // Custom colours travel as decimal texts, and one that is not a number shows as white.
    for (int i = 0; i < QColorDialog::customCount() && i < customColors.size(); ++i) {
        bool ok = false;
        const qint32 value = customColors[i].toInt(&ok);
        QColorDialog::setCustomColor(i, ok ? ColorOf(value) : QColor(Qt::white));
    }
    QColorDialog dialog(ColorOf(color), QApplication::activeWindow());
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // Runs after a cancel too: custom colours the user has changed are kept even when no colour is
    // chosen.
    for (int i = 0; i < QColorDialog::customCount() && i < customColors.size(); ++i) {
        const QColor custom = QColorDialog::customColor(i);
        // A white slot keeps its former text, so a text that could not be read comes back
        // unchanged.
        customColors[i] = custom == QColor(Qt::white) ? customColors[i] : QString::number(ValueOf(custom));
    }
    if (chosen)
        color = ValueOf(dialog.selectedColor());
    return chosen;
}

// The font name picker; its first entry (the layer's font) answers an empty name.
bool ChooseFont(QString &fontName, bool byLayer)
{
    const QString byLayerText = TF_SelectFontName::ByLayerText();
    TF_SelectFontName form(fontName.isEmpty() && byLayer ? byLayerText : fontName, QApplication::activeWindow());
    if (form.ShowModal() != mrOk)
        return false;
    // The by-layer entry clears the name where byLayer allows it; otherwise picking it counts as
    // no choice.
    if (form.FontName() != byLayerText)
        fontName = form.FontName();
    else if (byLayer)
        fontName.clear();
    else
        return false;
    return true;
}

bool EditLayers(quint8 mode, TCustomLayer *&layer, std::vector<TCustomLayer *> *standard,
                std::vector<TCustomLayer *> &layers)
{
    TF_Layers form(QApplication::activeWindow(), mode, layer, standard, layers);
    const bool chosen = form.ShowModal() == mrOk;
    if (chosen)
        layer = form.Layer();
    return chosen;
}

bool EditSingleLayer(TCustomLayer &layer)
{
    TF_Layer form(layer, QApplication::activeWindow());
    return form.ShowModal() == mrOk;
}

} // namespace

void InstallDrawingModuleDialogs()
{
    InstallLabelStyleEditor();
    DrawingModuleDialogs().ChooseColor = ChooseColor;
    DrawingModuleDialogs().ChooseFont = ChooseFont;
    DrawingModuleDialogs().EditLayers = EditLayers;
    DrawingModuleDialogs().EditSingleLayer = EditSingleLayer;
    InstallMagnifierAndCommandWindows();
}
