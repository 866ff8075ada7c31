/*
 * Keeps a drawing that is thrown away and built again as a whole. Rebuild runs ClearPicture,
 * CreateLayers and FillPicture in that order inside one update block, and derived pictures hook
 * into the last two. Rectangles remember the material layer they stand for, which is how
 * SetHighlightedLayer finds what to select.
 */
#include "graph/blocks/CustomBC0Picture.h"

#include "graph/document/Layer.h"
#include "graph/shapes/BCCrossRectangleObject.h"

#include <memory>

namespace {

constexpr qint32 KWhite = 0xFFFFFF;
constexpr qint32 KGrey = 0x808080;
constexpr qint32 KBlack = 0x000000;
// Colour numbers hold red in the lowest byte, so pure red is 0x0000FF.
constexpr qint32 KRed = 0x0000FF;

} // namespace

QString TCustomBC0Picture::PictureFontName() { return QStringLiteral("Liberation Sans"); }

TCustomBC0Picture::TCustomBC0Picture(QObject *owner) : TVectPicture(owner)
{
    SetReadOnly(true);
}

TCustomBC0Picture::~TCustomBC0Picture() = default;

TLayer *TCustomBC0Picture::NewLayer(const QString &name, qint32 penColor, qint32 penStyle, qint32 brushColor,
                                    qint32 fontSize, qint32 penWidth)
{
    // The unique_ptr frees the layer if a setter throws; after release the picture holds it until
    // ClearPicture deletes it.
    auto layer = std::make_unique<TLayer>();
    layer->SetName(name);
    layer->SetFontName(PictureFontName());
    layer->SetFontSize(fontSize);
    layer->SetFontStyle(1);
    layer->SetPenColor(penColor);
    layer->SetPenStyle(penStyle);
    layer->SetPenWidth(penWidth);
    layer->SetBrushColor(brushColor);
    layer->SetBrushStyle(0);
    layer->SetCanRemove(false);
    TLayer *added = layer.release();
    AddLayer(added);
    return added;
}

void TCustomBC0Picture::CreateLayers()
{
    FSpaceLayer = NewLayer(QStringLiteral("SpaceLayer"), KWhite, 0, KWhite);
    FMatLayer = NewLayer(QStringLiteral("MatLayer"), KGrey, 0, KWhite);
    FLabLayer = NewLayer(QStringLiteral("LabLayer"), KBlack, 0, KWhite);
    FPlasterLayer = NewLayer(QStringLiteral("PlasterLayer"), KRed, 2, KGrey);
}

void TCustomBC0Picture::ClearPicture()
{
    // Selection and material links are dropped while the objects still exist; only then are the
    // layers freed.
    DeselectAll();
    for (qint32 i = 0; i < LayerCount(); ++i)
        for (TGraphObject *object : Layer(i)->Snapshot())
            if (auto *rect = dynamic_cast<TBCCrossMatLayerRectangleObject *>(object))
                rect->SetMatLayer(nullptr);
    // Runs backwards because removing a layer shifts the indices of those after it.
    for (qint32 i = LayerCount() - 1; i >= 0; --i) {
        TLayer *layer = Layer(i);
        if (layer == GetDefaultLayer()) {
            layer->FreeObjects();
            continue;
        }
        RemoveLayer(layer);
        delete layer;
    }
    FSpaceLayer = FMatLayer = FLabLayer = FPlasterLayer = nullptr;
    // A rebuild loses the highlight, so setting the same material layer afterwards selects its new
    // rectangles instead of returning early.
    FHighlighted = nullptr;
}

void TCustomBC0Picture::Rebuild(bool redraw)
{
    BeginUpdate();
    try {
        ClearPicture();
        CreateLayers();
        FillPicture();
    } catch (...) {
        // Closes the update block on failure as well, so that BeginUpdate stays paired; the views
        // are then not refreshed.
        EndUpdate();
        throw;
    }
    EndUpdate();
    if (redraw)
        RefreshViews();
}

std::vector<TGraphObject *> TCustomBC0Picture::ObjectsOfLayer(const TDatBCMatLayer *layer) const
{
    std::vector<TGraphObject *> objects;
    // Without this test null would match every rectangle drawn without a material layer. It also
    // makes highlighting null a plain deselect.
    if (!layer)
        return objects;
    for (qint32 i = 0; i < LayerCount(); ++i)
        for (qint32 j = 0; j < Layer(i)->Count(); ++j)
            if (auto *rect = dynamic_cast<TBCCrossMatLayerRectangleObject *>(Layer(i)->At(j));
                rect && rect->GetMatLayer() == layer)
                objects.push_back(rect);
    return objects;
}

void TCustomBC0Picture::SetHighlightedLayer(TDatBCMatLayer *layer)
{
    if (layer == FHighlighted)
        return;
    // The picture is read-only: what is selected is the highlighted layer's rectangles.
    for (TGraphObject *object : ObjectsOfLayer(FHighlighted))
        object->Deselect();
    DeselectAll();
    FHighlighted = layer;
    for (TGraphObject *object : ObjectsOfLayer(FHighlighted)) {
        AddToSelection(object);
        object->Select();
    }
    RefreshViews();
}
