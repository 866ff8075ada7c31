/*
 * Keeps a drawing as an ordered list of layers that it owns, plus internal layers for groups,
 * connectors and selection grips, and takes it through loading, editing, storing, painting and
 * export. The loaders start from an empty shell, read the fields in the order the store methods
 * write them, turn stored ids into object pointers and then build what is not stored. Layers and
 * objects are also held by plain pointers (current, active, default, hot, selected, moving), which
 * have to be dropped before their targets go. Screen, print and export painting share the layers
 * but differ in the drawing-context switches they set and in whether visible or printable layers
 * count.
 */
#include "graph/VectPicture.h"
#include "graph/DrawConfig.h"
#include "graph/DrawingPrimitives.h"
#include "graph/Metafile.h"
#include "graph/UpdateRegion.h"
#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/SafeSaving.h"
#include "tables/PageLayOut.h"

#include "graph/DrawingContext.h"
#include "graph/DrawingGeometry.h"
#include "graph/GraphError.h"
#include "graph/GraphObject.h"
#include "graph/GroupObject.h"
#include "graph/Layer.h"
#include "lib/items/UndoBase.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace {
constexpr qint64 KLayerExistsText = 2575;   // a predefined layer of that name exists
constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data
// The least bytes of a stored view (empty name, rectangle) and of a stored layer record.
constexpr qint64 KLeastViewBytes = 2 + 16;
constexpr qint64 KLeastLayerBytes = 34;
// Adds up to 58 bytes, so 580 bytes left in an old stream allow at most 10 layers.
constexpr qint64 KLeastOldLayerBytes = 1 + 2 + 32 + 2 + 1 + 4 + 2 + 8 + 2 + 2 + 2;

// Takes the pointer out of the list wherever it occurs. The item itself is neither read nor
// deleted, so the call also works for one that is being destroyed.
template <class T> void Erase(std::vector<T *> &list, const T *item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Raises the format error for a count that cannot fit the bytes left; answers how many entries
// to reserve (none while the bytes left are unknown: the list grows as entries come).
size_t CheckCount(qint64 count, qint64 leastBytes, const TObjectStream &stream, const QString &what)
{
    // A negative answer means the length is unknown. With 340 bytes left and 34 bytes per entry
    // the limit is 10, so a count of 11 raises the error before any memory is reserved for it.
    const qint64 left = stream.BytesLeft();
    const qint64 most = left >= 0 ? left / leastBytes : 0x7FFFFFF;
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, what, most}));
    return left >= 0 ? size_t(count) : 0;
}
} // namespace

// ------------------------------------------------------------------ construction

TVectPicture::TVectPicture(QObject *owner, TLoading)
    : QObject(owner), FReserved(UndefInt), FXLimit(KDrawingLimit), FYLimit(KDrawingLimit)
{
}

// Delegates to the loading constructor, so the object counts as constructed before this body
// starts: should a step here throw, the destructor runs and has to cope with members that are
// still null.
TVectPicture::TVectPicture(QObject *owner) : TVectPicture(owner, TLoading{})
{
    FGroupLayer = NewInternalLayer(QStringLiteral("G"));
    FGroupLayer->SetPenColor(DrawingContext().GroupFrameColor);
    FGripLayer = NewInternalLayer(QStringLiteral("S"));
    FGripLayer->SetBrushColor(DrawingContext().SelectorColor);
    FConnectorLayer = NewInternalLayer(QStringLiteral("L"));
    SetConnectorLayerLook(*FConnectorLayer);
    // AddLayer ends with a refresh; the update block holds it back while the drawing is half
    // built.
    BeginUpdate();
    auto layer = std::make_unique<TLayer>(0);
    layer->SetPenWidth(1);
    layer->SetBrushColor(0xFFFFFF);
    layer->SetPenColor(0);
    layer->SetCanRemove(false);
    layer->SetNeedStoreForRes(true);
    layer->SetEditOptions(0x1FFE);
    TLayer *defaultLayer = layer.release();
    AddLayer(defaultLayer);
    FDefaultLayer = defaultLayer;
    SetActiveLayer(defaultLayer);
    EndUpdate();
    // AddLayer has set the flag, yet a new drawing with nothing but its default layer counts as
    // unmodified.
    FModified = false;
    FUndo = std::make_unique<TCustomUndoRedo>(this);
    FRedo = std::make_unique<TCustomUndoRedo>(this);
    AfterCreate();
}

// Tears the drawing down in a fixed order: undo data and plain pointers first, then the connector
// layer, the listed layers, the group layer and the grip layer. Windows are only forgotten, not
// deleted.
TVectPicture::~TVectPicture()
{
    // Makes ForgetLayer return at once, so a call to it during the teardown does not touch the
    // lists.
    FState |= psDestroying;
    delete FRedrawTimer;
    delete FPanTimer;
    FRedrawTimer = FPanTimer = nullptr;
    FUndo.reset();
    FRedo.reset();
    FCurLayer = FActiveLayer = FDefaultLayer = nullptr;
    FHotObject = FFoundObject = FLastSelected = nullptr;
    FSelection.clear();
    FMoving.clear();
    // Lists are emptied before their members go, so that nothing reports into a half-freed drawing.
    if (FConnectorLayer) {
        FConnectorLayer->SetPictureField(nullptr);
        FConnectorLayer.reset();
    }
    // The layers move to a local list, which leaves FLayers empty while they are deleted. All of
    // them lose their link to the drawing before the first one goes, because one layer's end may
    // otherwise reach another through it.
    std::vector<TLayer *> layers;
    layers.swap(FLayers);
    FLayersById.clear();
    for (TLayer *layer : layers)
        layer->SetPictureField(nullptr);
    for (TLayer *layer : layers)
        delete layer;
    if (FGroupLayer)
        FGroupLayer->SetPictureField(nullptr);
    FGroupLayer.reset();
    if (FGripLayer)
        FGripLayer->SetPictureField(nullptr);
    FGripLayer.reset();
    FWindows.clear();
}

// The layer points back to this drawing but is not entered in FLayers, so searches by name or id
// and the user-layer loops do not meet it.
std::unique_ptr<TLayer> TVectPicture::NewInternalLayer(const QString &name)
{
    auto layer = std::make_unique<TLayer>();
    layer->SetName(name);
    layer->SetPictureField(this);
    return layer;
}

// Runs for a new drawing and again after both kinds of loading, so the id, name, colours and pen
// width set here replace whatever the stream held for the connector layer.
void TVectPicture::SetConnectorLayerLook(TLayer &layer)
{
    layer.SetId(TCustomLayer::KNewLayerId);
    layer.SetName(QStringLiteral("L"));
    layer.SetBrushColor(DrawingContext().ConnectorBrushColor);
    layer.SetPenColor(DrawingContext().ConnectorPenColor);
    layer.SetPenWidth(0);
    layer.SetPictureField(this);
}

qint64 TVectPicture::KindStatusTextNumber() const
{
    switch (FKind) {
    case 0: return 2591;
    case 1:
    case 4: return 2592;
    case 2:
    case 3: return 2590;
    default: return 2593;
    }
}

// Switching on discards the undo and redo data. Switching off does not bring them back;
// SetUndoEnabled and SetRedoEnabled have to be called for that, and they refuse while the drawing
// is still read-only.
void TVectPicture::SetReadOnly(bool value)
{
    FReadOnly = value;
    if (value) {
        SetUndoEnabled(false);
        SetRedoEnabled(false);
    }
}

// ------------------------------------------------------------------ limits, zero point, views

void TVectPicture::SetXLimit(qint32 value)
{
    // Zero, negative and oversized values all mean "no limit of its own", so the field stays
    // between 1 and KDrawingLimit.
    FXLimit = value <= 0 || value > KDrawingLimit ? KDrawingLimit : value;
}

void TVectPicture::SetYLimit(qint32 value)
{
    FYLimit = value <= 0 || value > KDrawingLimit ? KDrawingLimit : value;
}

// Answers whether the point changed. The handler runs after both fields are set, so it can read
// the new position from the drawing, and setting the same point again does not call it.
bool TVectPicture::SetZeroPoint(qint32 x, qint32 y)
{
    if (x == FZeroX && y == FZeroY)
        return false;
    FZeroX = x;
    FZeroY = y;
    if (OnZeroPosChange)
        OnZeroPosChange(this, x, y);
    return true;
}

// Switching on starts with an empty list and switching off throws the kept views away. The early
// return matters: without it, switching on twice would lose the views collected so far.
void TVectPicture::SetStoreViews(bool value)
{
    if (value == GetStoreViews())
        return;
    if (value) {
        FViews = std::make_unique<std::vector<TView>>();
        FViews->reserve(2);
    } else {
        FViews.reset();
    }
}

// ------------------------------------------------------------------ layers

void TVectPicture::SetCurLayer(TLayer *layer)
{
    if (layer == FCurLayer)
        return;
    FCurLayer = layer;
    if (OnCurLayerChange)
        OnCurLayerChange(this, layer);
}

// Null stands for the layer with id 0, and the active layer becomes null if there is none. In a
// read-only drawing the call changes nothing.
void TVectPicture::SetActiveLayer(TLayer *layer)
{
    if (FReadOnly)
        return;
    if (!layer)
        layer = FindLayerById(0);
    FActiveLayer = layer;
}

// Takes the layer over without checking its name, marking the drawing modified or refreshing. The
// loaders use it directly; AddLayer calls it once the name is settled.
void TVectPicture::AppendLayer(TLayer *layer)
{
    FLayers.push_back(layer);
    EnterById(layer);
    layer->SetPictureField(this);
}

// Keeps FLayersById sorted by id for positive ids only. With ids 3 and 7 listed, 5 goes between
// them; a second layer with id 5 is left out, so the first one entered keeps the place.
void TVectPicture::EnterById(TLayer *layer)
{
    if (layer->GetId() <= 0)
        return;
    const auto at = std::lower_bound(FLayersById.begin(), FLayersById.end(), layer->GetId(),
                                     [](const TLayer *l, qint32 id) { return l->GetId() < id; });
    if (at == FLayersById.end() || (*at)->GetId() != layer->GetId())
        FLayersById.insert(at, layer);
}

// Takes ownership of the layer and makes sure its name does not equal that of a listed one. Null
// is ignored, and a layer that is already listed only gets its link to the drawing renewed.
void TVectPicture::AddLayer(TLayer *layer)
{
    if (!layer)
        return;
    if (std::find(FLayers.begin(), FLayers.end(), layer) != FLayers.end()) {
        layer->SetPictureField(this);
        return;
    }
    // On equal names a user layer gives way to the other. A new user layer is renamed; a new
    // predefined layer pushes a listed user layer to another name; two predefined layers cannot
    // share a name, so that case throws before anything has changed.
    if (TLayer *listed = FindLayerByName(layer->GetName())) {
        if (layer->GetUserLayer())
            layer->SetName(UniqueLayerName(layer->GetName()));
        else if (!listed->GetUserLayer())
            throw EGraphError(LoadNumberedTextFmt(KLayerExistsText, {objectName(), layer->GetName()}));
        else
            listed->SetName(UniqueLayerName(listed->GetName()));
    }
    AppendLayer(layer);
    // The first layer of a drawing becomes the current one, which also tells the OnCurLayerChange
    // handler.
    if (FLayers.size() == 1)
        SetCurLayer(layer);
    FModified = true;
    RefreshViews();
}

// Takes the layer out of the drawing without deleting it: afterwards it belongs to the caller, as
// RemoveEmptyLayers and Clear show by deleting it themselves. An unlisted layer or null is
// ignored.
void TVectPicture::RemoveLayer(TLayer *layer)
{
    const auto at = std::find(FLayers.begin(), FLayers.end(), layer);
    if (!layer || at == FLayers.end())
        return;
    if (FActiveLayer == layer)
        FActiveLayer = nullptr;
    const bool wasCurrent = FCurLayer == layer;
    if (wasCurrent)
        FCurLayer = nullptr;
    if (FDefaultLayer == layer)
        FDefaultLayer = nullptr;
    // Both lists may point to objects of this layer. They are emptied as a whole rather than
    // searched, and the grips go with the selection they belong to.
    FSelection.clear();
    FMoving.clear();
    if (FGripLayer)
        FGripLayer->FreeObjects();
    layer->SetPictureField(nullptr);
    FLayers.erase(at);
    Erase(FLayersById, layer);
    // The successor is chosen only after the layer has left FLayers, or front() could return the
    // very layer being removed.
    if (wasCurrent)
        SetCurLayer(FLayers.empty() ? nullptr : FLayers.front());
    // Recorded steps may refer to the layer or its objects, so none of them is kept.
    ClearUndo();
    ClearRedo();
    FModified = true;
    RefreshViews();
}

// Drops the drawing's pointers to a layer by comparing addresses only. Unlike RemoveLayer it
// raises no event, picks no new current layer and leaves selection and undo data alone.
void TVectPicture::ForgetLayer(TLayer *layer)
{
    if (FState & psDestroying)
        return;
    Erase(FLayers, layer);
    Erase(FLayersById, layer);
    if (FCurLayer == layer)
        FCurLayer = nullptr;
    if (FActiveLayer == layer)
        FActiveLayer = nullptr;
    if (FDefaultLayer == layer)
        FDefaultLayer = nullptr;
}

void TVectPicture::RemoveEmptyLayers()
{
    // RemoveLayer changes FLayers, so the loop runs over a copy.
    for (TLayer *layer : std::vector<TLayer *>(FLayers)) {
        if (layer->Count() != 0)
            continue;
        // The active role is handed on before the removal, since RemoveLayer would just leave it
        // null. Null passed here makes SetActiveLayer look for the layer with id 0.
        if (FActiveLayer == layer)
            SetActiveLayer(FDefaultLayer != layer ? FDefaultLayer : nullptr);
        RemoveLayer(layer);
        delete layer;
    }
}

// Searches FLayers and not the sorted list, because FLayersById holds positive ids only and the
// default layer has id 0. With equal ids the first in layer order wins.
TLayer *TVectPicture::FindLayerById(qint32 id) const
{
    for (TLayer *layer : FLayers)
        if (layer->GetId() == id)
            return layer;
    return nullptr;
}

TLayer *TVectPicture::FindLayerByName(const QString &name) const
{
    for (TLayer *layer : FLayers)
        if (layer->GetName() == name)
            return layer;
    return nullptr;
}

qint32 TVectPicture::IndexOfLayerName(const QString &name) const
{
    for (size_t i = 0; i < FLayers.size(); ++i)
        if (FLayers[i]->GetName() == name)
            return qint32(i);
    return -1;
}

// Answers the name in capitals, with a number added if another spelling of it is taken: "Wall"
// gives "WALL", then "WALL 1", then "WALL 2". A listed layer passing its own name finds that name
// taken by itself and so gets a number.
QString TVectPicture::UniqueLayerName(const QString &name) const
{
    const auto taken = [this](const QString &upper) {
        return std::any_of(FLayers.begin(), FLayers.end(),
                           [&upper](const TLayer *l) { return l->GetName().toUpper() == upper; });
    };
    const QString upper = name.toUpper();
    if (!taken(upper))
        return upper;
    for (qint32 n = 1;; ++n) {
        const QString candidate = upper + QLatin1Char(' ') + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
}

// Looks the default layer up afresh and may change it: without a layer of id 0, the one named "0"
// is given that id. The result and FDefaultLayer are null if neither exists.
TLayer *TVectPicture::FindDefaultLayer()
{
    FDefaultLayer = FindLayerById(0);
    if (!FDefaultLayer)
        if ((FDefaultLayer = FindLayerByName(QStringLiteral("0"))))
            FDefaultLayer->SetId(0);
    return FDefaultLayer;
}

// Makes names distinct without regard to case after an old drawing is read. The earlier layer
// keeps its name and a later user layer is renamed, so "Wand" followed by "WAND" ends as "Wand"
// and "WAND 1". Predefined layers and the name "0" are not changed.
void TVectPicture::RepairLayerNames()
{
    FindDefaultLayer();
    for (size_t i = 0; i < FLayers.size(); ++i) {
        // Layers with a negative id do not claim their name against later ones.
        if (FLayers[i]->GetId() < 0)
            continue;
        const QString name = FLayers[i]->GetName();
        for (size_t j = i + 1; j < FLayers.size(); ++j) {
            TLayer *later = FLayers[j];
            if (later->GetUserLayer() && later->GetName() != QLatin1String("0") &&
                later->GetName().compare(name, Qt::CaseInsensitive) == 0)
                later->SetName(UniqueLayerName(later->GetName()));
        }
    }
}

void TVectPicture::ResetDefaultLayerSettings()
{
    // A freshly constructed drawing supplies the settings a new drawing would have. Layers are
    // matched by exact name, and those without a counterpart keep their own settings.
    const TVectPicture scratch;
    for (const TLayer *source : scratch.FLayers)
        if (TLayer *target = FindLayerByName(source->GetName())) {
            // The number belongs to this drawing, so it is put back in case the copied settings
            // include one.
            const qint32 number = target->GetNumber();
            CopyLayerSettings(*source, *target);
            target->SetNumber(number);
        }
}

// ------------------------------------------------------------------ update blocks and windows

void TVectPicture::EndUpdate()
{
    // A surplus call is ignored, so the count cannot go negative. Leaving the outermost block does
    // not repaint; the caller has to ask for that.
    if (FUpdateCount > 0)
        --FUpdateCount;
}

// Repaints the windows at once instead of waiting for the event loop. Inside an update block or
// with SuppressRefresh set the request is dropped, not remembered.
void TVectPicture::RefreshViews()
{
    if (IsUpdating() || SuppressRefresh)
        return;
    for (TDrawView *window : FWindows)
        if (window->PaintingEnabled()) {
            window->InvalidatePixels(QRect(QPoint(0, 0), window->PixelSize()), true);
            window->RepaintNow();
        }
}

// Only marks the windows as due for painting. Unlike RefreshViews it ignores update blocks and
// does not force the painting.
void TVectPicture::InvalidateViews()
{
    for (TDrawView *window : FWindows)
        window->InvalidatePixels(QRect(QPoint(0, 0), window->PixelSize()), true);
}

// Registers a window without owning it; null and repeated entries are ignored. The two timers
// exist only while at least one window is registered, so code using them has to allow for null.
void TVectPicture::AddWindow(TDrawView *window)
{
    if (!window || std::find(FWindows.begin(), FWindows.end(), window) != FWindows.end())
        return;
    FWindows.push_back(window);
    if (FWindows.size() == 1) {
        FRedrawTimer = new QTimer(this);
        FRedrawTimer->setInterval(DrawingContext().DrawDelay);
        // The timer stops itself at its first timeout, so each start covers one DrawDelay
        // interval.
        connect(FRedrawTimer, &QTimer::timeout, FRedrawTimer, &QTimer::stop);
        FPanTimer = new QTimer(this);
        FPanTimer->setInterval(DrawingContext().PanTimerInterval);
        connect(FPanTimer, &QTimer::timeout, this, &TVectPicture::OnPanTimer);
    }
}

void TVectPicture::RemoveWindow(TDrawView *window)
{
    const auto at = std::find(FWindows.begin(), FWindows.end(), window);
    if (at == FWindows.end())
        return;
    FWindows.erase(at);
    // The window has already left the list, so RefreshViews would no longer reach it and it is
    // repainted here directly.
    if (!IsUpdating() && !SuppressRefresh && window->PaintingEnabled()) {
        window->InvalidatePixels(QRect(QPoint(0, 0), window->PixelSize()), true);
        window->RepaintNow();
    }
    if (FWindows.empty()) {
        delete FRedrawTimer;
        delete FPanTimer;
        FRedrawTimer = FPanTimer = nullptr;
    }
}

void TVectPicture::OnPanTimer()
{
    // While the left button is held the temporary tool stays.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        FPanTimer->start();
    else
        FPanTimer->stop();
}

// ------------------------------------------------------------------ undo and redo

void TVectPicture::SetUndoEnabled(bool value)
{
    // Enabling twice keeps the steps recorded so far, and a read-only drawing gets no undo data.
    // Disabling destroys the steps.
    if (value && !FUndo && !FReadOnly)
        FUndo = std::make_unique<TCustomUndoRedo>(this);
    else if (!value)
        FUndo.reset();
}

void TVectPicture::SetRedoEnabled(bool value)
{
    if (value && !FRedo && !FReadOnly)
        FRedo = std::make_unique<TCustomUndoRedo>(this);
    else if (!value)
        FRedo.reset();
}

void TVectPicture::ClearUndo()
{
    if (FUndo)
        FUndo->Clear();
}

void TVectPicture::ClearRedo()
{
    if (FRedo)
        FRedo->Clear();
}

bool TVectPicture::CanUndo() const { return !LabelsOnly && !FReadOnly && FUndo && FUndo->CanUndo(); }

// Redo steps are kept in the same class as undo steps, so the redo list is also asked through
// CanUndo.
bool TVectPicture::CanRedo() const { return !LabelsOnly && !FReadOnly && FRedo && FRedo->CanUndo(); }

// ------------------------------------------------------------------ editing lists

void TVectPicture::ForgetObject(TGraphObject *object, bool fromSelection)
{
    // A selected object is in the selection list; one that is not selected is not there.
    if (fromSelection)
        Erase(FSelection, object);
    // The other pointers are checked whatever fromSelection says, because an object can be moving,
    // hot or found without being selected.
    Erase(FMoving, object);
    if (FHotObject == object)
        FHotObject = nullptr;
    if (FFoundObject == object)
        FFoundObject = nullptr;
    if (FLastSelected == object)
        FLastSelected = nullptr;
}

void TVectPicture::BeginMulSelect()
{
    // The flag is set before the begin event and cleared only after the end event, so handlers of
    // both find the multiple selection open.
    FMultiSelectOpen = true;
    if (OnBeginMulSelect)
        OnBeginMulSelect(this);
}

void TVectPicture::EndMulSelect()
{
    if (OnEndMulSelect)
        OnEndMulSelect(this);
    FMultiSelectOpen = false;
}

// ------------------------------------------------------------------ whole-drawing operations

void TVectPicture::ForEachUserLayer(const std::function<void(TLayer &)> &action) const
{
    // Works on a copy of the list, so the action may add or remove layers. It must not delete one
    // still to be visited, since the copy would keep pointing to it. The internal layers are not
    // included.
    for (TLayer *layer : std::vector<TLayer *>(FLayers))
        action(*layer);
}

// Shifts the objects of the listed and the internal layers alike, so that groups, connectors and
// grips stay with what they belong to. The zero point stays where it is.
void TVectPicture::MoveAll(qint32 dx, qint32 dy)
{
    std::vector<TLayer *> layers(FLayers);
    // A drawing still being loaded may lack internal layers, hence the null check.
    for (TLayer *internal : {FGroupLayer.get(), FConnectorLayer.get(), FGripLayer.get()})
        if (internal)
            layers.push_back(internal);
    for (TLayer *layer : layers)
        for (TGraphObject *object : layer->Snapshot()) {
            object->SetX(object->GetX() + dx);
            object->SetY(object->GetY() + dy);
        }
}

// Scales the listed layers, the connector and group layers and the zero point, but not the grips.
// A zero point at 100 with a factor of 1.5 moves to 150.
void TVectPicture::ScaleAll(double fx, double fy)
{
    ForEachUserLayer([&](TLayer &layer) { layer.ScaleBy(fx, fy); });
    if (FConnectorLayer)
        FConnectorLayer->ScaleBy(fx, fy);
    if (FGroupLayer)
        FGroupLayer->ScaleBy(fx, fy);
    FZeroX = RoundReal(FZeroX * fx);
    FZeroY = RoundReal(FZeroY * fy);
}

void TVectPicture::MirrorAllH()
{
    ForEachUserLayer([](TLayer &layer) { layer.MirrorH(0); });
}

void TVectPicture::MirrorAllV()
{
    ForEachUserLayer([](TLayer &layer) { layer.MirrorV(0); });
}

// Searches the listed layers in order and answers the first hit. Objects on the group layer are
// not found here, which is why ResolveGroups asks that layer separately.
TGraphObject *TVectPicture::FindObjectById(qint32 id) const
{
    for (TLayer *layer : FLayers)
        if (TGraphObject *object = layer->FindObjectById(id))
            return object;
    return nullptr;
}

TGraphObject *TVectPicture::FindObjectByIdStr(const QString &text) const
{
    for (TLayer *layer : FLayers)
        if (TGraphObject *object = layer->FindObjectByIdStr(text))
            return object;
    return nullptr;
}

bool TVectPicture::ContainsObject(const TGraphObject *object) const
{
    return std::any_of(FLayers.begin(), FLayers.end(), [object](const TLayer *l) { return l->ContainsObject(object); });
}

void TVectPicture::ScaleByMoveScaleId(const QString &idStr, double fx, double fy)
{
    ForEachUserLayer([&](TLayer &layer) { layer.ScaleByMoveScaleId(idStr, fx, fy); });
}

void TVectPicture::UnlinkDataObjects()
{
    ForEachUserLayer([](TLayer &layer) { layer.ClearDataObjects(); });
}

// Frees the objects of the listed layers and answers how many layers remain. With freeLayers the
// layers other than the default one are deleted too; without it they all stay, emptied.
qint32 TVectPicture::Clear(bool freeLayers)
{
    FSelection.clear();
    FHotObject = nullptr;
    if (freeLayers)
        for (TLayer *layer : std::vector<TLayer *>(FLayers))
            if (layer != FDefaultLayer) {
                RemoveLayer(layer);
                delete layer;
            }
    ForEachUserLayer([](TLayer &layer) { layer.FreeObjects(); });
    return LayerCount();
}

// Empties the drawing and repaints it. Listed layers and the group layer go through ClearObjects
// here, where FreeAll uses FreeObjects. The internal layers must exist, so this is for a drawing
// that is completely built or read.
void TVectPicture::Reset()
{
    FGripLayer->FreeObjects();
    // These pointers and lists would dangle once the objects go, so they are emptied first.
    FLastSelected = FHotObject = FFoundObject = nullptr;
    FSelection.clear();
    FMoving.clear();
    ForEachUserLayer([](TLayer &layer) { layer.ClearObjects(); });
    FGroupLayer->ClearObjects();
    FConnectorLayer->FreeObjects();
    ClearUndo();
    ClearRedo();
    RefreshViews();
}

// Frees the objects of all layers, listed and internal, together with the undo data, but keeps the
// layers and does not repaint.
void TVectPicture::FreeAll()
{
    FGripLayer->FreeObjects();
    FLastSelected = FHotObject = FFoundObject = nullptr;
    FSelection.clear();
    FMoving.clear();
    ForEachUserLayer([](TLayer &layer) { layer.FreeObjects(); });
    FGroupLayer->FreeObjects();
    FConnectorLayer->FreeObjects();
    ClearUndo();
    ClearRedo();
}

// First pass after reading. It leaves psLoading set so that ResolveAfterLoad can still run; called
// the other way round, this pass would find loading finished and do nothing.
void TVectPicture::AfterLoad()
{
    if (!IsLoading())
        return;
    FState |= psAfterLoad;
    ForEachUserLayer([](TLayer &layer) { layer.AfterLoad(); });
    FState &= ~psAfterLoad;
}

// Second and last pass. It clears psLoading together with psAfterLoad, so a further call to either
// pass returns at once.
void TVectPicture::ResolveAfterLoad()
{
    if (!IsLoading())
        return;
    FState |= psAfterLoad;
    ForEachUserLayer([](TLayer &layer) { layer.ResolveAfterLoad(); });
    FState &= ~(psAfterLoad | psLoading);
}

// ------------------------------------------------------------------ numbering and storing

void TVectPicture::AssignIndexes(qint32 &counter)
{
    // The drawing keeps the range its parts were given, both ends included: if the counter comes
    // in as 1 and leaves as 11, the range is 1 to 10. If nothing advances it, the last index is
    // one below the first.
    FIndexFirst = counter;
    FConnectorLayer->AssignIndex(counter);
    FGroupLayer->AssignIndex(counter);
    qint32 number = 0;
    // Layer numbers follow the position in FLayers, starting at 0. AssignRefNumbers sets the same
    // ones.
    for (TLayer *layer : FLayers) {
        layer->SetNumber(number++);
        layer->AssignIndex(counter);
    }
    FIndexLast = counter - 1;
}

void TVectPicture::AssignRefNumbers(qint32 &counter)
{
    FRefFirst = counter;
    FConnectorLayer->AssignRefNumber(counter);
    FGroupLayer->AssignRefNumber(counter);
    qint32 number = 0;
    for (TLayer *layer : FLayers) {
        layer->SetNumber(number++);
        layer->AssignRefNumber(counter);
    }
    FRefLast = counter - 1;
}

// Writes the part that full and result storing share. The order and width of the fields are the
// format that ReadCurrent reads, so a change here needs the same change there.
void TVectPicture::WriteHead(TObjectStream &stream, bool withViews)
{
    stream.WriteString(FNameStr);
    stream.WriteByte(FKind);
    stream.WriteInteger(FReserved);
    stream.WriteInteger(FXLimit);
    stream.WriteInteger(FYLimit);
    stream.WriteInteger(FIndexFirst);
    stream.WriteInteger(FIndexLast);
    stream.WriteInteger(FRefFirst);
    stream.WriteInteger(FRefLast);
    // The view count tells three cases apart: -1 for no view list, 0 for an empty one, and a
    // positive number followed by that many views.
    if (withViews && FViews) {
        stream.WriteInteger(qint32(FViews->size()));
        for (const TView &view : *FViews)
            view.StoreView(stream);
    } else {
        stream.WriteInteger(-1);
    }
    FConnectorLayer->Store(stream);
    FGroupLayer->Store(stream);
}

void TVectPicture::StoreToStream(TObjectStream &stream)
{
    WriteHead(stream, true);
    // The test must be the same as in the loop below, because the reader takes exactly this number
    // of layer records from the stream.
    const auto stored = std::count_if(FLayers.begin(), FLayers.end(), [](const TLayer *l) { return !l->GetDontStore(); });
    stream.WriteInteger(qint32(stored));
    stream.WriteInteger(FZeroX);
    stream.WriteInteger(FZeroY);
    for (TLayer *layer : FLayers)
        if (!layer->GetDontStore())
            layer->Store(stream);
    FModified = false;
}

// Numbering comes first, since the head written by StoreToStream contains the index range.
void TVectPicture::NumberAndStore(TObjectStream &stream, qint32 &counter)
{
    AssignIndexes(counter);
    StoreToStream(stream);
}

// Differs from StoreToStream in three ways: no views are written, layers are chosen by their own
// result flag, and the modified flag stays as it is because the drawing itself has not been saved.
void TVectPicture::StoreAsResult(TObjectStream &stream)
{
    WriteHead(stream, false);
    const auto stored =
        std::count_if(FLayers.begin(), FLayers.end(), [](const TLayer *l) { return !l->GetDontStoreForRes(); });
    stream.WriteInteger(qint32(stored));
    stream.WriteInteger(FZeroX);
    stream.WriteInteger(FZeroY);
    for (TLayer *layer : FLayers)
        if (!layer->GetDontStoreForRes())
            layer->StoreAsResult(stream);
}

// ------------------------------------------------------------------ reading

TVectPicture *TVectPicture::LoadFromStream(QObject *owner, TObjectStream &stream)
{
    // The holder frees the half-read drawing if reading throws. The owner is set only after
    // success, so it never sees an incomplete child.
    std::unique_ptr<TVectPicture> picture(new TVectPicture(nullptr, TLoading{}));
    picture->ReadCurrent(stream);
    picture->setParent(owner);
    return picture.release();
}

// The flag is set before reading, so it already holds while the layers load. The result has no
// parent and belongs to the caller.
TVectPicture *TVectPicture::LoadLabelsOnly(TObjectStream &stream)
{
    std::unique_ptr<TVectPicture> picture(new TVectPicture(nullptr, TLoading{}));
    picture->LabelsOnly = true;
    picture->ReadCurrent(stream);
    return picture.release();
}

TVectPicture *TVectPicture::LoadOldFromStream(QObject *owner, TObjectStream &stream)
{
    std::unique_ptr<TVectPicture> picture(new TVectPicture(nullptr, TLoading{}));
    picture->ReadOld(stream);
    picture->setParent(owner);
    return picture.release();
}

// Checks the count before reserving, so a damaged one raises the format error instead of asking
// for a huge list.
void TVectPicture::ReadUserLayerCount(TObjectStream &stream, qint32 count, qint32 leastBytes)
{
    FLayers.reserve(CheckCount(count, leastBytes, stream, QStringLiteral("TVectPicture")));
}

void TVectPicture::ReadCurrent(TObjectStream &stream)
{
    FState |= psLoading;
    FNameStr = stream.ReadString();
    FKind = stream.ReadByte();
    // The two tests work in sequence: 4 becomes 1 and then 2, so stored kinds 1 and 4 both end as
    // 2 and the other kinds stay.
    if (FKind == 4)
        FKind = 1;
    if (FKind == 1)
        FKind = 2;
    FReserved = stream.ReadInteger();
    // The stored limits are read only to move past them; a loaded drawing gets the full limits.
    stream.ReadInteger();
    stream.ReadInteger();
    FXLimit = FYLimit = KDrawingLimit;
    FIndexFirst = stream.ReadInteger();
    FIndexLast = stream.ReadInteger();
    FRefFirst = stream.ReadInteger();
    FRefLast = stream.ReadInteger();
    const qint32 viewCount = stream.ReadInteger();
    // Only -1 means "no views". Another negative count, such as -2, fails in CheckCount. A view
    // takes at least 18 bytes, so 90 bytes left allow 5 views.
    if (viewCount != -1) {
        const size_t room = CheckCount(viewCount, KLeastViewBytes, stream, QStringLiteral("TView"));
        FViews = std::make_unique<std::vector<TView>>();
        FViews->reserve(room);
        for (qint32 i = 0; i < viewCount; ++i) {
            FViews->emplace_back();
            FViews->back().Load(stream);
        }
    }
    FConnectorLayer = std::make_unique<TLayer>();
    FConnectorLayer->SetPictureField(this);
    FConnectorLayer->Load(stream);
    FGroupLayer = std::make_unique<TLayer>();
    FGroupLayer->SetPictureField(this);
    FGroupLayer->Load(stream);
    FGroupLayer->ObjectList().SetDuplicates(false);
    // Must follow Load, which would otherwise overwrite the fixed look with stored values.
    SetConnectorLayerLook(*FConnectorLayer);
    const qint32 count = stream.ReadInteger();
    FZeroX = stream.ReadInteger();
    FZeroY = stream.ReadInteger();
    ReadUserLayerCount(stream, count, KLeastLayerBytes);
    for (qint32 i = 0; i < count; ++i) {
        // Held by a smart pointer until it is completely read, so a failing Load frees it; only
        // then does FLayers take it over.
        auto layer = std::make_unique<TLayer>();
        layer->SetPictureField(this);
        layer->Load(stream);
        AppendLayer(layer.release());
    }
    // Members may lie on any layer, so the groups can be resolved only when all layers are read.
    ResolveGroups();
    FCurLayer = FLayers.empty() ? nullptr : FLayers.front();
    FGroupLayer->ObjectList().SetDuplicates(true);
    FinishLoad();
    // The active layer is assigned directly because SetActiveLayer would do nothing in a read-only
    // drawing.
    FindDefaultLayer();
    FActiveLayer = FDefaultLayer;
}

// Reads the older layout: a short string for the name, a compact layer count, and neither kind,
// index ranges nor views. Groups are linked from the member's side here, through the group id
// stored with each object.
void TVectPicture::ReadOld(TObjectStream &stream)
{
    FState |= psLoading;
    FNameStr = stream.ReadShortString();
    stream.ReadInteger();
    stream.ReadInteger();
    FXLimit = FYLimit = KDrawingLimit;
    FConnectorLayer = std::make_unique<TLayer>();
    FConnectorLayer->SetPictureField(this);
    FConnectorLayer->LoadOld(stream);
    FGroupLayer = std::make_unique<TLayer>();
    FGroupLayer->SetPictureField(this);
    FGroupLayer->LoadOld(stream);
    SetConnectorLayerLook(*FConnectorLayer);
    const qint32 count = stream.ReadCompactInt();
    FZeroX = stream.ReadInteger();
    FZeroY = stream.ReadInteger();
    ReadUserLayerCount(stream, count, KLeastOldLayerBytes);
    {
        // The switch covers only the reading of the listed layers. The inner block ends it before
        // owners are resolved, and also when a layer fails to load.
        TDrawingSwitch<bool> old(&TDrawingContext::ReadingOldDrawing, true);
        for (qint32 i = 0; i < count; ++i) {
            auto layer = std::make_unique<TLayer>();
            layer->SetPictureField(this);
            layer->LoadOld(stream);
            AppendLayer(layer.release());
        }
    }
    // Owners are resolved once layer "G" is there, for the objects of every layer.
    ResolveOldOwners(*FConnectorLayer);
    ResolveOldOwners(*FGroupLayer);
    ForEachUserLayer([this](TLayer &layer) { ResolveOldOwners(layer); });
    FCurLayer = FLayers.empty() ? nullptr : FLayers.front();
    FinishLoad();
    // The order matters: the repair finds the default layer and settles the names, and the reset
    // below matches layers by those names.
    RepairLayerNames();
    ResetDefaultLayerSettings();
    FActiveLayer = FDefaultLayer;
}

// Links the objects of a layer to the owner they name by id. The value -1 means no owner; an id
// that is not on the group layer, or that leads to the object itself, leaves the object without
// one.
void TVectPicture::ResolveOldOwners(TLayer &layer)
{
    for (TGraphObject *object : layer.Snapshot()) {
        const qint32 stored = object->GetStoredGroupId();
        if (stored == -1)
            continue;
        TGraphObject *owner = nullptr;
        for (qint32 i = 0; i < FGroupLayer->Count() && !owner; ++i)
            if (FGroupLayer->At(i)->GetId() == stored)
                owner = FGroupLayer->At(i);
        if (!owner || owner == object)
            continue;
        // An owner need not be a group: any other object on the group layer takes the object as an
        // attached child.
        if (auto *group = dynamic_cast<TGroupObject *>(owner))
            group->AddMember(object);
        else
            owner->AttachChild(object);
    }
}

// Turns the member ids read with each group into links to the objects. The listed layers are
// searched first and then the group layer, where nested groups lie. Ids without an object and a
// group naming itself are skipped, and the ids are dropped afterwards.
void TVectPicture::ResolveGroups()
{
    for (TGraphObject *object : FGroupLayer->Snapshot()) {
        auto *group = dynamic_cast<TGroupObject *>(object);
        if (!group)
            continue;
        for (qint32 id : group->MemberIds()) {
            TGraphObject *member = FindObjectById(id);
            if (!member)
                member = FGroupLayer->FindObjectById(id);
            if (member && member != group)
                group->AddMember(member);
        }
        group->ClearMemberIds();
    }
}

// Deletes groups that ended up without members, for instance because none of their ids was found.
// It has to run after the members are linked, or groups still waiting for theirs would be deleted
// too.
void TVectPicture::DropEmptyGroups()
{
    for (TGraphObject *object : FGroupLayer->Snapshot()) {
        const auto *group = dynamic_cast<TGroupObject *>(object);
        if (!group || !group->Members().empty())
            continue;
        // The object leaves the layer before it is deleted, so the layer holds no dangling
        // pointer. The loop runs over a snapshot for the same reason.
        FGroupLayer->RemoveObject(object);
        delete object;
    }
}

// Supplies what the stream does not hold. The grip layer is never stored, so it is created here;
// the reserved sizes only save regrowing and are not limits.
void TVectPicture::FinishLoad()
{
    FWindows.reserve(2);
    FSelection.reserve(50);
    FMoving.reserve(50);
    FGripLayer = NewInternalLayer(QStringLiteral("S"));
    FGripLayer->SetBrushColor(DrawingContext().SelectorColor);
    DropEmptyGroups();
}

// ------------------------------------------------------------------ selection reports

namespace {
constexpr qint64 KSaveDataFailed = 68758;
constexpr qint64 KClipboardCopyFailed = 3410;
} // namespace

// Adds to the list only; neither the object's own state nor the event handler is touched. Null,
// grips and objects already listed are ignored.
void TVectPicture::AddToSelection(TGraphObject *object)
{
    if (object && !object->IsGrip() && std::find(FSelection.begin(), FSelection.end(), object) == FSelection.end())
        FSelection.push_back(object);
}

// Unlike the selection, this list accepts grips, because they can be dragged too.
void TVectPicture::AddToMoving(TGraphObject *object)
{
    if (object && std::find(FMoving.begin(), FMoving.end(), object) == FMoving.end())
        FMoving.push_back(object);
}

// Deselecting can come back through ReportSelChange, which erases from FSelection, so the loop
// needs a copy. The final clear removes whatever is left.
void TVectPicture::DeselectAll()
{
    for (TGraphObject *object : std::vector<TGraphObject *>(FSelection))
        object->Deselect();
    FSelection.clear();
}

void TVectPicture::ReportSelChange(TGraphObject *object, bool selected)
{
    // A deselected object leaves the selection list, so that the list never holds an object
    // that is not selected.
    if (!selected)
        Erase(FSelection, object);
    // A newly selected object is only reported here; it enters the list through AddToSelection.
    if (OnObjectSelChange)
        OnObjectSelChange(this, object, selected);
}

// ------------------------------------------------------------------ painting

namespace {

bool IsReferencePoint(const TGraphObject *object)
{
    const qint32 code = object->GetBaseObjClass();
    // Both ends belong to the range: 35 and 39 match, 34 and 40 do not.
    return code >= 35 && code <= 39;
}

// The painter's composition mode comes back with the device's pen, brush and font.
class TPaintScope {
public:
    explicit TPaintScope(QPainter &painter) : Device(painter), FMode(painter.compositionMode()) {}
    ~TPaintScope()
    {
        // This runs before the member Device is destroyed, so the painter can still be reached. A
        // painter that has already ended takes no settings and is skipped.
        if (Device.Painter().isActive())
            Device.Painter().setCompositionMode(FMode);
    }
    TDrawDevice Device;

private:
    QPainter::CompositionMode FMode;
};

// The editor-wide minimum screen text height for the lifetime of the guard.
class TMinTextHeightScope {
public:
    explicit TMinTextHeightScope(qint32 value) : FOld(GlobalDrawConfig().GetMinScreenTextHeigh())
    {
        GlobalDrawConfig().SetMinScreenTextHeigh(value);
    }
    ~TMinTextHeightScope() { GlobalDrawConfig().SetMinScreenTextHeigh(FOld); }

private:
    qint32 FOld;
};

} // namespace

// Paints the chosen layers in list order and the group layer on top. Printing goes by the
// printable flag, the screen by visibility; the group layer is painted in both cases.
void TVectPicture::Paint(QPainter &painter, bool splitActive, double scale)
{
    TDrawingSwitch<bool> marks(&TDrawingContext::SmallMarks, UsesSmallMarks());
    TPaintScope scope(painter);
    const bool printing = DrawingContext().Printing;
    std::vector<TLayer *> layers;
    for (TLayer *layer : FLayers)
        if (printing ? layer->GetPrintable() : layer->GetFVisible())
            layers.push_back(layer);
    // Active layers move to the end so that they lie above the others, with the order inside both
    // parts kept: A, B (active), C is painted as A, C, B.
    if (splitActive && !LabelsOnly)
        std::stable_partition(layers.begin(), layers.end(), [](const TLayer *l) { return !l->GetFActive(); });
    for (TLayer *layer : layers)
        layer->Paint(scope.Device, scale);
    FGroupLayer->Paint(scope.Device, scale);
}

// Measures the visible objects on the layers that would be painted, leaving out the
// reference-point codes. With selectedOnly the unselected objects are left out as well.
QRect TVectPicture::GetExtents(bool selectedOnly) const
{
    TUpdateRegion region;
    const bool printing = DrawingContext().Printing;
    for (TLayer *layer : FLayers) {
        if (!(printing ? layer->GetPrintable() : layer->GetFVisible()))
            continue;
        for (qint32 i = 0; i < layer->Count(); ++i) {
            const TGraphObject *object = layer->At(i);
            if (IsReferencePoint(object) || !object->GetVisible() || (selectedOnly && !object->GetSelected()))
                continue;
            object->AddToUpdateRegion(region);
        }
    }
    // An empty drawing yields a span of 1 in both directions, so scales worked out from it do not
    // become zero.
    if (region.IsEmpty())
        return QRect(QPoint(0, 0), QPoint(1, 1));
    // Built from two corners, so right() minus left() is the true span while width() would be one
    // more. The callers therefore subtract the corners.
    return QRect(QPoint(region.Left, region.Top), QPoint(region.Right, region.Bottom));
}

bool TVectPicture::IsEmpty() const
{
    return std::all_of(FLayers.begin(), FLayers.end(), [](const TLayer *layer) { return layer->IsEmpty(); });
}

namespace {

// Drawing units per pixel that fit extents into a rectangle with a margin; at least 0.2.
double FitScale(const QRect &extents, const QRect &rect, qint32 marginPercent)
{
    // Extents of 2000 by 1000 in a rectangle of 400 by 400 pixels with a 10 percent margin: 1000 /
    // 400 = 2.5 and 2000 / 400 = 5, the larger one counts, and 110 * 5 / 100 gives 5.5 units per
    // pixel. The rectangle must not be empty; the callers check that.
    const double f = double(extents.bottom() - extents.top()) / rect.height();
    const double g = double(extents.right() - extents.left()) / rect.width();
    return std::max(0.2, (marginPercent + 100) * std::max(f, g) / 100);
}

} // namespace

// Paints the whole drawing centred in the rectangle and leaves the painter's transform as it was,
// even if painting throws. Rectangles of one pixel or less in a direction are ignored.
void TVectPicture::PaintFitted(QPainter &painter, const QRect &rect, qint32 marginPercent)
{
    if (rect.width() <= 1 || rect.height() <= 1)
        return;
    const QRect e = GetExtents(false);
    const double h = FitScale(e, rect, marginPercent);
    painter.save();
    try {
        TDrawingSwitch<bool> fitted(&TDrawingContext::FittedPainting, true);
        // Puts the middle of the extents on the middle of the rectangle. For extents from 100 to
        // 1100, a rectangle from 0 with width 200 and h = 5, this gives 100 - 100 + 0 - 20 = -20,
        // and the middle 600 lands at 600 / 5 - 20 = 100.
        const double vx = RoundReal(rect.width() / 2.0 - (e.right() - e.left()) / 2.0 / h + rect.left() - e.left() / h);
        const double vy = RoundReal(rect.height() / 2.0 - (e.bottom() - e.top()) / 2.0 / h + rect.top() - e.top() / h);
        // Combined with the transform already set, so rect is in the coordinates the caller was
        // using.
        painter.setWorldTransform(QTransform(1 / h, 0, 0, 1 / h, vx, vy), true);
        // Opens the clip rectangle to the whole drawing area, since one left from a window would
        // not fit this scale.
        TDrawingSwitch<QRect> clip(&TDrawingContext::ClipRect,
                                   QRect(QPoint(-KDrawingLimit, -KDrawingLimit), QPoint(KDrawingLimit, KDrawingLimit)));
        TMinTextHeightScope minText(0);
        Paint(painter, false, h);
    } catch (...) {
        painter.restore();
        throw;
    }
    painter.restore();
}

// Answers a rectangle at the same corner, shrunk to the proportions of the drawing: 2000 by 1000
// units at 5.5 units per pixel give 364 by 182 pixels. As a side effect the selection is dropped.
// A rectangle below 2 pixels in a direction comes back unchanged.
QRect TVectPicture::FitRectToPicture(const QRect &rect, qint32 marginPercent)
{
    if (rect.width() < 2 || rect.height() < 2)
        return rect;
    DeselectAll();
    const QRect e = GetExtents(false);
    const double d = FitScale(e, rect, marginPercent);
    return QRect(rect.left(), rect.top(), RoundReal((e.right() - e.left()) / d), RoundReal((e.bottom() - e.top()) / d));
}

// Paints the printable layers with the Printing switch on for the whole call. The group layer is
// left out here, unlike in Paint.
void TVectPicture::PaintForPrint(QPainter &painter, quint8 colourMode)
{
    TDrawingSwitch<bool> printing(&TDrawingContext::Printing, true);
    QRect clip = TDrawingContext::DefaultClipRect();
    if (painter.hasClipping())
        clip = painter.worldTransform().inverted().mapRect(painter.clipBoundingRect()).toAlignedRect();
    TDrawingSwitch<QRect> clipRect(&TDrawingContext::ClipRect, clip);
    TPaintScope scope(painter);
    for (TLayer *layer : FLayers)
        if (layer->GetPrintable())
            layer->PaintForPrint(scope.Device, colourMode);
}

// Sets neither scale nor offset; PaintExported prepares both before it calls this.
void TVectPicture::PaintForExport(QPainter &painter, bool selectedOnly)
{
    TPaintScope scope(painter);
    for (TLayer *layer : FLayers)
        if (layer->GetPrintable())
            layer->PaintForExport(scope.Device, selectedOnly);
}

// Paints the objects as if shifted and in another state, without lasting change: each one is
// moved, painted and put back before the next. Objects with code 35 are skipped.
void TVectPicture::PaintShifted(QPainter &painter, qint32 dx, qint32 dy, double scale, quint8 state)
{
    TPaintScope scope(painter);
    for (TLayer *layer : FLayers) {
        if (!layer->GetFVisible() || layer->Count() == 0)
            continue;
        if (state != TGraphObject::stMoving)
            DrawingContext().LastPaintedState = -1;
        for (TGraphObject *object : layer->Snapshot()) {
            if (object->GetBaseObjClass() == 35)
                continue;
            const quint8 old = quint8(object->GetState());
            object->MoveRaw(dx, dy);
            object->StoreState(state);
            try {
                object->PaintObject(scope.Device, -scale);
            } catch (...) {
                // The object has to return to its place and state here too, or an error while
                // painting would leave the drawing altered.
                object->MoveRaw(-dx, -dy);
                object->StoreState(old);
                throw;
            }
            object->MoveRaw(-dx, -dy);
            object->StoreState(old);
        }
    }
}

// ------------------------------------------------------------------ export

QRect TVectPicture::ExportExtents(bool selectedOnly) const
{
    // What the export paints: the printable layers.
    TDrawingSwitch<bool> printing(&TDrawingContext::Printing, true);
    return GetExtents(selectedOnly);
}

QSize TVectPicture::ExportSize(bool selectedOnly) const
{
    const QRect e = ExportExtents(selectedOnly);
    // Ten drawing units make one pixel, matching the 0.1 scale in PaintExported. The 1 is added
    // because both edges belong to the extents: 0 to 999 are 1000 units and give 100 pixels.
    return QSize(RoundReal((e.right() - e.left() + 1) / 10.0), RoundReal((e.bottom() - e.top() + 1) / 10.0));
}

void TVectPicture::PaintExported(QPainter &painter, bool selectedOnly)
{
    const QRect e = ExportExtents(selectedOnly);
    // Moves the top left corner of the extents to the origin: extents starting at (250, -40) need
    // the offset (-250, 40).
    TDrawingSwitch<QPoint> offset(&TDrawingContext::ExportOffset, QPoint(-e.left(), -e.top()));
    TMinTextHeightScope minText(qint32(0x80000002));
    TDrawingSwitch<bool> exporting(&TDrawingContext::Exporting, true);
    painter.save();
    painter.scale(0.1, 0.1);
    painter.setBrush(Qt::white);
    try {
        PaintForExport(painter, selectedOnly);
    } catch (...) {
        painter.restore();
        throw;
    }
    painter.restore();
}

// Records the drawing into a metafile in memory, in the same size and through the same painting as
// the image for the clipboard.
QByteArray TVectPicture::MetafileBytes(bool enhanced, bool selectedOnly)
{
    TMetafileDevice device(enhanced ? TMetafileDevice::mkEnhanced : TMetafileDevice::mkWindows,
                           ExportSize(selectedOnly), DrawingContext().ScreenPixelsPerInch, 10);
    // Two parts separated by a null character; a drawing without a name gets a default title.
    device.Description = QStringLiteral("ZRG") + QChar(0) + (GetNameStr().isEmpty() ? QStringLiteral("Zeichnung") : GetNameStr());
    device.Comment = QByteArrayLiteral("ZRG Zeichnung");
    QPainter painter(&device);
    PaintExported(painter, selectedOnly);
    // Recording must be ended before the bytes are fetched, since the painter is still open on the
    // device until then.
    painter.end();
    return device.Bytes();
}

// Changes the caller's file name if it has no suffix: "plan" becomes "plan.emf". Only the suffix
// "wmf", in any case, selects the Windows format; every other one gets the enhanced format.
bool TVectPicture::SaveAsMetafile(QString &fileName, bool keepBackup)
{
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".emf");
    const bool enhanced = QFileInfo(fileName).suffix().toLower() != QStringLiteral("wmf");
    TSafeSaveOptions options;
    options.KeepBackup = keepBackup;
    options.ReportWriteError = [](const QString &text) { ErrorBoxFmt(KSaveDataFailed, {text}); };
    const TSafeSaveResult result = SaveFileSafely(
        fileName,
        [&](const QString &temp) {
            const QByteArray bytes = MetafileBytes(enhanced, false);
            QFile file(temp);
            // A short write counts as a failure, and flush brings out errors that buffering would
            // hide. The exception tells SaveFileSafely that the temporary file is not complete.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
                throw Exception(file.errorString());
        },
        options);
    return result.Ok();
}

// Answers a reference to one shared function that the program can set. While it is empty, the
// clipboard copy simply has no SVG part.
std::function<QByteArray(TVectPicture &, bool)> &TVectPicture::SvgWriter()
{
    static std::function<QByteArray(TVectPicture &, bool)> writer;
    return writer;
}

// If set, the function receives the clipboard data in place of the system clipboard and has to
// take ownership of it.
std::function<void(QMimeData *)> &TVectPicture::ClipboardSink()
{
    static std::function<void(QMimeData *)> sink;
    return sink;
}

// Offers the drawing as metafile, as SVG if a writer is set, and as an image, so the receiving
// program can choose. Standard exceptions end in a message box and the answer false.
bool TVectPicture::CopyMetafileToClipboard(bool selectedOnly)
{
    auto data = std::make_unique<QMimeData>();
    try {
        data->setData(QStringLiteral("image/emf"), MetafileBytes(true, selectedOnly));
        if (SvgWriter())
            data->setData(QStringLiteral("image/svg+xml"), SvgWriter()(*this, selectedOnly));
        const QSize size = ExportSize(selectedOnly);
        // Small extents can round to 0 pixels, so at least 1 by 1 is asked for. The image is null
        // if it is too large to be allocated, which is checked next.
        QImage image(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_ARGB32);
        if (image.isNull())
            throw Exception(QStringLiteral("image"));
        image.fill(Qt::white);
        {
            // The painter has to be gone before the image is handed over, so it lives in a block
            // of its own.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            PaintExported(painter, selectedOnly);
        }
        data->setImageData(image);
        if (ClipboardSink()) {
            ClipboardSink()(data.release());
        } else {
            QClipboard *clipboard = QGuiApplication::clipboard();
            if (!clipboard)
                throw Exception(QStringLiteral("clipboard"));
            // The clipboard takes ownership of the data, hence the release.
            clipboard->setMimeData(data.release());
        }
        return true;
    } catch (const std::exception &e) {
        ErrorBoxFmt(KClipboardCopyFailed, {QString::fromUtf8(e.what())});
        return false;
    }
}

// ------------------------------------------------------------------ plot commands

namespace {
// Set only while Plot runs the preview; null otherwise.
TVectPicture *GCurrentPlotDrawing = nullptr;
constexpr qint64 KNoPrinterDriver = 3475;
} // namespace

std::function<void(TVectPicture &)> &TVectPicture::PlotPreviewRunner()
{
    static std::function<void(TVectPicture &)> runner;
    return runner;
}

TVectPicture *TVectPicture::CurrentPlotDrawing() { return GCurrentPlotDrawing; }

// The event comes first and can clear useDefault to keep the general handler from running.
void TVectPicture::PlotFormat()
{
    bool useDefault = true;
    if (OnPlotFormat)
        OnPlotFormat(this, useDefault);
    if (useDefault && PlotDataFormatHandler)
        PlotDataFormatHandler(this, useDefault);
}

// Answers false only when there is no printer. The answer true means that a handler took over or
// the preview step was passed, even if no preview runner is set; it does not prove that anything
// was printed.
bool TVectPicture::Plot()
{
    TPrinterService *printers = PrinterService();
    if (!printers || printers->PrinterNames().isEmpty()) {
        ErrorBox(KNoPrinterDriver);
        return false;
    }
    bool useDefault = true;
    if (OnPlot)
        OnPlot(this, useDefault);
    if (useDefault && PlotDataPlotHandler)
        PlotDataPlotHandler(this, useDefault);
    if (!useDefault)
        return true;
    // The previous drawing is remembered and put back, also after an exception, so a plot started
    // from within another one does not lose the outer drawing.
    TVectPicture *previous = GCurrentPlotDrawing;
    GCurrentPlotDrawing = this;
    try {
        if (PlotPreviewRunner())
            PlotPreviewRunner()(*this);
    } catch (...) {
        GCurrentPlotDrawing = previous;
        throw;
    }
    GCurrentPlotDrawing = previous;
    return true;
}

// Only raises the event; the runner used by Plot is not involved.
void TVectPicture::PlotPreview()
{
    if (OnPlotPrev)
        OnPlotPrev(this);
}
