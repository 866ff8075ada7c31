/*
 * Carries the entry picked in the box over to the drawing that owns it: a layer name, or the last
 * entry's dialog, decides which layer becomes both active and current, and the drawing then fills
 * the box anew.
 */
#include "graph/document/LayerChoiceBox.h"

#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"

namespace {
QPointer<TLayerChoiceBox> GEditorBox;
} // namespace

TLayerChoiceBox::TLayerChoiceBox(QObject *owner) : QObject(owner) {}

TLayerChoiceBox::~TLayerChoiceBox() = default;

TLayerChoiceBox *TLayerChoiceBox::Editor() { return GEditorBox.data(); }

void TLayerChoiceBox::SetEditor(TLayerChoiceBox *box) { GEditorBox = box; }

void TLayerChoiceBox::Choose(qint32 index)
{
    TVectPicture *picture = Owner.data();
    if (!picture || index < 0 || index >= Items.size())
        return;
    TLayer *layer = nullptr;
    if (index == Items.size() - 1) {
        const TLayer *active = picture->GetActiveLayer();
        layer = dynamic_cast<TLayer *>(picture->EditLayers(active ? active->GetName() : QString(), 0));
        // The dialog may have removed layers; the drawing may even be gone.
        if (!Owner || (layer && picture->IndexOfLayerName(layer->GetName()) < 0))
            layer = nullptr;
    } else {
        layer = picture->FindLayerByName(Items.at(index));
    }
    // Without a layer, after a dialog that gave none or a name not found, this step leaves the
    // active and current layers alone.
    if (layer) {
        picture->SetActiveLayer(layer);
        picture->SetCurLayer(layer);
    }
    if (Owner)
        picture->FillLayerBox();
}
