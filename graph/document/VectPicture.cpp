/*
 * Implements a vector drawing: it owns its layers and through them the objects, and carries
 * loading, storing, painting, selecting, editing and undo. User layers stand in FLayers, whose
 * order is the painting order, while connectors, groups and grips live on three internal layers
 * beside them. The selection and the moving list are plain pointers paired with a mark on each
 * object, so list and mark must change together, and an object has to pass ObjectFreed before it
 * is deleted. A loaded drawing stays in the loading state until AfterLoad and then
 * ResolveAfterLoad have run. Edits are recorded on FUndo unless it is busy, and deletions go to
 * the step that CurrentUndoItem names.
 */
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/geometry/Metafile.h"
#include "graph/document/DrawingKeyboard.h"
#include "graph/document/DrawingModuleState.h"
#include "graph/objects/UpdateRegion.h"
#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/SafeSaving.h"
#include "controls/VisualServices.h"
#include "platform/WaitCursor.h"
#include <tuple>
#include <unordered_set>
#include "tables/PageLayOut.h"

#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/GraphError.h"
#include "graph/objects/GraphObject.h"
#include "graph/objects/GroupObject.h"
#include "graph/document/Layer.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/document/GraphClipBoard.h"
#include "graph/document/DrawingActionTargets.h"
#include "graph/document/LayerChoiceBox.h"
#include <QCollator>
#include "graph/document/PictureUndo.h"
#include "graph/objects/EditorSettings.h"
#include "graph/objects/Selector.h"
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
constexpr qint64 KEditLayersEntry = 2569;   // "Schichten bearbeiten"
constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data
// The least bytes of a stored view (empty name, rectangle) and of a stored layer record.
constexpr qint64 KLeastViewBytes = 2 + 16;
// A divisor for CheckCount: a value above the size of the smallest real record would refuse valid
// drawings, a lower one only lets more counts through.
constexpr qint64 KLeastLayerBytes = 34;
// The sum is 58 bytes, so 580 bytes left allow at most 10 old layers.
constexpr qint64 KLeastOldLayerBytes = 1 + 2 + 32 + 2 + 1 + 4 + 2 + 8 + 2 + 2 + 2;

// Takes out each entry equal to the pointer and frees nothing; an item that is not listed changes
// nothing.
template <class T> void Erase(std::vector<T *> &list, const T *item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Raises the format error for a count that cannot fit the bytes left; answers how many entries
// to reserve (none while the bytes left are unknown: the list grows as entries come).
size_t CheckCount(qint64 count, qint64 leastBytes, const TObjectStream &stream, const QString &what)
{
    // With 100 bytes left and 18 bytes for the least view, at most 5 fit (100 / 18), so a count of
    // 6 is refused before memory is reserved for it.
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

// Builds the empty drawing with its internal layers and the default layer. The loading constructor
// makes none of them, because the readers create the layers from the stream.
TVectPicture::TVectPicture(QObject *owner) : TVectPicture(owner, TLoading{})
{
    FGroupLayer = NewInternalLayer(QStringLiteral("G"));
    FGroupLayer->SetPenColor(DrawingContext().GroupFrameColor);
    FGripLayer = NewInternalLayer(QStringLiteral("S"));
    FGripLayer->SetBrushColor(DrawingContext().SelectorColor);
    FConnectorLayer = NewInternalLayer(QStringLiteral("L"));
    SetConnectorLayerLook(*FConnectorLayer);
    BeginUpdate();
    // Id 0 marks the default layer: SetActiveLayer falls back to it and FindDefaultLayer looks for
    // it after a load.
    auto layer = std::make_unique<TLayer>(0);
    layer->SetPenWidth(1);
    layer->SetBrushColor(0xFFFFFF);
    layer->SetPenColor(0);
    layer->SetCanRemove(false);
    layer->SetNeedStoreForRes(true);
    layer->SetEditOptions(0x1FFE);
    // FLayers holds plain pointers and the drawing owns them, so ownership passes over here and
    // the destructor deletes the layer.
    TLayer *defaultLayer = layer.release();
    AddLayer(defaultLayer);
    FDefaultLayer = defaultLayer;
    SetActiveLayer(defaultLayer);
    EndUpdate();
    // AddLayer marked the drawing as changed; a new one must not ask to be saved.
    FModified = false;
    FUndo = std::make_unique<TPictureUndo>(this);
    FRedo = std::make_unique<TPictureUndo>(this);
    AfterCreate();
}

void TVectPicture::BeforeDestruction()
{
    // Walks a copy, because a window that answers with RemoveWindow changes FWindows under the
    // loop.
    for (TDrawView *window : std::vector<TDrawView *>(FWindows))
        window->PictureFreeing(this);
    FWindows.clear();
}

TVectPicture::~TVectPicture()
{
    // The windows that show the drawing let go of it first.
    BeforeDestruction();
    // The choice box is shared by the drawings and would keep a pointer to this one.
    if (TLayerChoiceBox *box = TLayerChoiceBox::Editor(); box && box->Owner == this)
        box->Owner = nullptr;
    // From here on ForgetLayer returns at once, so layers that report their end do not touch the
    // lists being taken apart.
    FState |= psDestroying;
    // The timers are children of the drawing; deleting them here takes them off the parent's list,
    // so QObject does not free them a second time.
    delete FRedrawTimer;
    delete FPanTimer;
    FRedrawTimer = FPanTimer = nullptr;
    // The steps go before the layers, since they refer to objects on them and own the objects that
    // were deleted.
    FUndo.reset();
    FRedo.reset();
    FCurLayer = FActiveLayer = FDefaultLayer = nullptr;
    FHotObject = FFoundObject = FLastSelected = nullptr;
    ClearSelectionList();
    ClearMovingList();
    // Connectors let go of their objects first: an attached object does not hold its connector
    // back, and a damaged record may put a connector on a layer freed after the objects it holds.
    std::vector<TLayer *> holding(FLayers);
    holding.push_back(FConnectorLayer.get());
    holding.push_back(FGroupLayer.get());
    for (TLayer *layer : holding)
        for (TGraphObject *object : layer ? layer->Snapshot() : std::vector<TGraphObject *>())
            if (object->GetBaseObjClass() == TGraphObject::KConnectorClass)
                while (!object->Labels().empty())
                    object->DetachChild(object->Labels().back());
    // Lists are emptied before their members go, so that nothing reports into a half-freed drawing.
    if (FConnectorLayer) {
        FConnectorLayer->SetPictureField(nullptr);
        FConnectorLayer.reset();
    }
    std::vector<TLayer *> layers;
    // The member is emptied first: a lookup made while the layers are deleted finds no half-freed
    // layer.
    layers.swap(FLayers);
    FLayersById.clear();
    for (TLayer *layer : layers)
        layer->SetPictureField(nullptr);
    // A second loop, so that no layer still points at the drawing when the first one is deleted.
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

std::unique_ptr<TLayer> TVectPicture::NewInternalLayer(const QString &name)
{
    // An internal layer is not entered in FLayers, so the lookups by name or id do not find it and
    // it is not counted as a user layer.
    auto layer = std::make_unique<TLayer>();
    layer->SetName(name);
    layer->SetPictureField(this);
    return layer;
}

void TVectPicture::SetConnectorLayerLook(TLayer &layer)
{
    // Also called after a load, where it replaces the stored look, so that connectors appear in
    // the colours of the current drawing context.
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

void TVectPicture::SetReadOnly(bool value)
{
    FReadOnly = value;
    if (value) {
        // Both stacks are freed together with their steps. Making the drawing writable again does
        // not bring them back; SetUndoEnabled and SetRedoEnabled have to be called for that.
        SetUndoEnabled(false);
        SetRedoEnabled(false);
    }
}

// ------------------------------------------------------------------ limits, zero point, views

void TVectPicture::SetXLimit(qint32 value)
{
    // A value outside 1 to KDrawingLimit is not an error but stands for the largest limit, so 0
    // and -5 both give KDrawingLimit.
    FXLimit = value <= 0 || value > KDrawingLimit ? KDrawingLimit : value;
}

void TVectPicture::SetYLimit(qint32 value)
{
    FYLimit = value <= 0 || value > KDrawingLimit ? KDrawingLimit : value;
}

bool TVectPicture::SetZeroPoint(qint32 x, qint32 y)
{
    // Answers whether the point changed; setting the same place again fires no event.
    if (x == FZeroX && y == FZeroY)
        return false;
    FZeroX = x;
    FZeroY = y;
    // Fired after both fields are set, so a handler that asks the drawing reads the new point.
    if (OnZeroPosChange)
        OnZeroPosChange(this, x, y);
    return true;
}

void TVectPicture::SetStoreViews(bool value)
{
    if (value == GetStoreViews())
        return;
    if (value) {
        // An empty list differs from none: WriteHead stores the first as a count of 0 and the
        // second as -1.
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

void TVectPicture::SetActiveLayer(TLayer *layer)
{
    if (FReadOnly)
        return;
    // No layer stands for the layer with id 0; if that is missing too, the drawing has no active
    // layer.
    if (!layer)
        layer = FindLayerById(0);
    if (layer == FActiveLayer)
        return;
    FActiveLayer = layer;
    TLayerChoiceBox *box = TLayerChoiceBox::Editor();
    // The box may be showing another drawing; then only the field of this one changes.
    if (!box || box->Owner != this)
        return;
    const qint32 at = layer ? qint32(box->Items.indexOf(layer->GetName())) : -1;
    // The last entry opens the layers dialog; it names no layer.
    if (at >= 0 && at < box->Items.size() - 1) {
        box->ItemIndex = at;
        box->Change();
    } else {
        // A layer that the box does not list, such as one added or renamed since, calls for a new
        // list.
        FillLayerBox();
    }
}

void TVectPicture::FillLayerBox()
{
    TLayerChoiceBox *box = TLayerChoiceBox::Editor();
    if (!box || FReadOnly)
        return;
    // Filling also claims the box for this drawing; SetActiveLayer updates it only for its owner.
    box->Owner = this;
    QStringList names;
    // The layer with id 0 is left out of the sorting, because it goes to the top as "0" whatever
    // the others are called.
    for (const TLayer *layer : FLayers)
        if (layer->GetId() != 0 && layer->IsListed())
            names.append(layer->GetName());
    // Sorted by German rules, so that names with umlauts stand beside their base letters and not
    // behind Z.
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    std::sort(names.begin(), names.end(),
              [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    if (FindLayerById(0))
        names.prepend(QStringLiteral("0"));
    names.append(LoadNumberedText(KEditLayersEntry));
    box->Items = names;
    // The last entry opens the dialog and is not a layer, hence the comparison with size() - 1
    // below.
    const qint32 at = FActiveLayer ? qint32(names.indexOf(FActiveLayer->GetName())) : -1;
    if (at >= 0 && at < names.size() - 1) {
        box->ItemIndex = at;
    } else {
        box->ItemIndex = 0;
        // Assigned directly: SetActiveLayer would come back here for a name it does not find. With
        // size() > 1 there is at least one layer before the dialog entry.
        if (names.size() > 1)
            FActiveLayer = FindLayerByName(names.front());
    }
    box->Change();
}

void TVectPicture::AppendLayer(TLayer *layer)
{
    // Takes the layer as it is, without the name check, the change mark and the repaint of
    // AddLayer; the readers use it directly.
    FLayers.push_back(layer);
    EnterById(layer);
    layer->SetPictureField(this);
}

void TVectPicture::EnterById(TLayer *layer)
{
    // Only ids above 0 are indexed; the default layer and layers with a negative id are found by
    // walking FLayers.
    if (layer->GetId() <= 0)
        return;
    const auto at = std::lower_bound(FLayersById.begin(), FLayersById.end(), layer->GetId(),
                                     [](const TLayer *l, qint32 id) { return l->GetId() < id; });
    // The list stays sorted by id: with 3 and 7 listed, 5 goes in before the 7. Of two layers with
    // the same id the first one entered stays.
    if (at == FLayersById.end() || (*at)->GetId() != layer->GetId())
        FLayersById.insert(at, layer);
}

void TVectPicture::AddLayer(TLayer *layer)
{
    if (!layer)
        return;
    // Adding a listed layer again only renews its link to the drawing.
    if (std::find(FLayers.begin(), FLayers.end(), layer) != FLayers.end()) {
        layer->SetPictureField(this);
        return;
    }
    // On a name clash the user layer gives way: a new user layer "Text" joins as "TEXT 1", while a
    // new predefined layer keeps its name and the listed user layer is renamed. Two predefined
    // layers of one name raise the error.
    if (TLayer *listed = FindLayerByName(layer->GetName())) {
        if (layer->GetUserLayer())
            layer->SetName(UniqueLayerName(layer->GetName()));
        else if (!listed->GetUserLayer())
            throw EGraphError(LoadNumberedTextFmt(KLayerExistsText, {objectName(), layer->GetName()}));
        else
            listed->SetName(UniqueLayerName(listed->GetName()));
    }
    // The drawing owns the layer from here. When the name error was raised above, it still belongs
    // to the caller.
    AppendLayer(layer);
    if (FLayers.size() == 1)
        SetCurLayer(layer);
    FModified = true;
    RefreshViews();
}

void TVectPicture::RemoveLayer(TLayer *layer)
{
    // Takes the layer off the drawing without deleting it: afterwards it belongs to the caller,
    // who deletes it or hands it on.
    const auto at = std::find(FLayers.begin(), FLayers.end(), layer);
    if (!layer || at == FLayers.end())
        return;
    if (FActiveLayer == layer)
        FActiveLayer = nullptr;
    const bool wasCurrent = FCurLayer == layer;
    // Cleared before the list changes. If no layer is left, SetCurLayer then finds null already
    // set and fires no event.
    if (wasCurrent)
        FCurLayer = nullptr;
    if (FDefaultLayer == layer)
        FDefaultLayer = nullptr;
    // The lists may hold objects of this layer, so the whole selection goes and not just its part
    // on the layer.
    ClearSelectionList();
    ClearMovingList();
    if (FGripLayer)
        FGripLayer->FreeObjects();
    layer->SetPictureField(nullptr);
    FLayers.erase(at);
    Erase(FLayersById, layer);
    if (wasCurrent)
        SetCurLayer(FLayers.empty() ? nullptr : FLayers.front());
    // Steps may refer to the layer and its objects, so removing a layer cannot be undone and ends
    // the history before it.
    ClearUndo();
    ClearRedo();
    FModified = true;
    RefreshViews();
}

void TVectPicture::ForgetLayer(TLayer *layer)
{
    // The destructor has already taken the lists apart; there is nothing left to strike out.
    if (FState & psDestroying)
        return;
    // Steps may name the layer as the place of their objects.
    ClearUndo();
    ClearRedo();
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
    // RemoveLayer shortens FLayers, hence the copy.
    for (TLayer *layer : std::vector<TLayer *>(FLayers)) {
        if (layer->Count() != 0)
            continue;
        // Done before the layer goes, so that the choice box moves on and does not keep the name
        // of a freed layer.
        if (FActiveLayer == layer)
            SetActiveLayer(FDefaultLayer != layer ? FDefaultLayer : nullptr);
        RemoveLayer(layer);
        delete layer;
    }
}

TLayer *TVectPicture::FindLayerById(qint32 id) const
{
    // Walks FLayers and not the sorted id list, because that one lacks id 0 and the negative ids.
    // The first match in list order wins.
    for (TLayer *layer : FLayers)
        if (layer->GetId() == id)
            return layer;
    return nullptr;
}

TLayer *TVectPicture::FindLayerByName(const QString &name) const
{
    // Compares exactly, case included, unlike UniqueLayerName and RepairLayerNames, which treat
    // "Wall" and "WALL" as the same name.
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

QString TVectPicture::UniqueLayerName(const QString &name) const
{
    // Compares in capitals, so a name that differs only in case counts as taken.
    const auto taken = [this](const QString &upper) {
        return std::any_of(FLayers.begin(), FLayers.end(),
                           [&upper](const TLayer *l) { return l->GetName().toUpper() == upper; });
    };
    const QString upper = name.toUpper();
    if (!taken(upper))
        return upper;
    // With "WALL" and "WALL 1" present, "Wall" becomes "WALL 2". The loop ends because the layers
    // can take only finitely many numbers.
    for (qint32 n = 1;; ++n) {
        const QString candidate = upper + QLatin1Char(' ') + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
}

TLayer *TVectPicture::FindDefaultLayer()
{
    FDefaultLayer = FindLayerById(0);
    // A layer that is called "0" but carries another id is made the default layer by giving it id
    // 0, so that later lookups by id find it.
    if (!FDefaultLayer)
        if ((FDefaultLayer = FindLayerByName(QStringLiteral("0"))))
            FDefaultLayer->SetId(0);
    return FDefaultLayer;
}

void TVectPicture::RepairLayerNames()
{
    FindDefaultLayer();
    // The first layer of a name keeps it and the later user layers are renamed. UniqueLayerName
    // looks at the whole list, so a new name does not clash with a layer already passed and one
    // walk is enough.
    for (size_t i = 0; i < FLayers.size(); ++i) {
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
    // A fresh drawing is built just to read its layer settings and goes at the end of the
    // function.
    const TVectPicture scratch;
    TakeLayerSettingsFrom(scratch);
}

void TVectPicture::TakeLayerSettingsFrom(const TVectPicture &source)
{
    // Layers are matched by name, so a layer that only one of the drawings has is left alone.
    for (const TLayer *layer : source.FLayers)
        if (TLayer *target = FindLayerByName(layer->GetName()); target && target != layer) {
            // CopyLayerSettings brings the source's number along; the number belongs to the place
            // in this drawing and is put back.
            const qint32 number = target->GetNumber();
            CopyLayerSettings(*layer, *target);
            target->SetNumber(number);
        }
}

// ------------------------------------------------------------------ update blocks and windows

void TVectPicture::EndUpdate()
{
    // A surplus call does not take the count below zero. Ending the block repaints nothing: the
    // caller asks for RefreshViews itself.
    if (FUpdateCount > 0)
        --FUpdateCount;
}

void TVectPicture::RefreshViews()
{
    // The requests held back here are not made up for later.
    if (IsUpdating() || SuppressRefresh)
        return;
    for (TDrawView *window : FWindows)
        if (window->PaintingEnabled()) {
            window->InvalidatePixels(QRect(QPoint(0, 0), window->PixelSize()), true);
            window->RepaintNow();
        }
}

void TVectPicture::InvalidateViews()
{
    // Only marks the windows for painting and does so during an update block too, unlike
    // RefreshViews, which repaints at once.
    for (TDrawView *window : FWindows)
        window->InvalidatePixels(QRect(QPoint(0, 0), window->PixelSize()), true);
}

void TVectPicture::AddWindow(TDrawView *window)
{
    if (!window || std::find(FWindows.begin(), FWindows.end(), window) != FWindows.end())
        return;
    FWindows.push_back(window);
    // The timers exist only while a window shows the drawing: the first window creates them and
    // RemoveWindow frees them with the last.
    if (FWindows.size() == 1) {
        FRedrawTimer = new QTimer(this);
        FRedrawTimer->setInterval(DrawingContext().DrawDelay);
        // The timer stops itself when it fires, so each start gives one timeout.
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
    // The window is off the list and RefreshViews no longer reaches it, so its last repaint
    // happens here.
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
    // A stack that exists is kept, so enabling it twice loses no steps; a read-only drawing gets
    // none.
    if (value && !FUndo && !FReadOnly)
        FUndo = std::make_unique<TPictureUndo>(this);
    else if (!value)
        FUndo.reset();
}

void TVectPicture::SetRedoEnabled(bool value)
{
    if (value && !FRedo && !FReadOnly)
        FRedo = std::make_unique<TPictureUndo>(this);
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

// The redo stack is of the same class, so its CanUndo tells whether there is a step to redo.
bool TVectPicture::CanRedo() const { return !LabelsOnly && !FReadOnly && FRedo && FRedo->CanUndo(); }

// ------------------------------------------------------------------ editing lists

void TVectPicture::ForgetObject(TGraphObject *object, bool fromSelection)
{
    // A selected object is in the selection list; one that is not selected is not there.
    if (fromSelection)
        EraseFromSelection(object);
    // The mark answers without a search, which matters when many objects go one after another.
    if (object->InEditList(TGraphObject::elMoving)) {
        object->SetInEditList(TGraphObject::elMoving, false);
        Erase(FMoving, object);
    }
    // Each single pointer the drawing keeps to an object is cleared here. A new member of that
    // kind needs its line too, or it dangles after the object is deleted.
    if (FHotObject == object)
        FHotObject = nullptr;
    if (FFoundObject == object)
        FFoundObject = nullptr;
    if (FLastSelected == object)
        FLastSelected = nullptr;
    if (DragFrame == object)
        DragFrame = nullptr;
    if (ActiveGrip == object)
        ActiveGrip = nullptr;
    if (InPlaceObject == object)
        InPlaceObject = nullptr;
    // The entry is emptied and not erased, because the place in the list is the grip's number for
    // GetGrip.
    std::replace(FGrips.begin(), FGrips.end(), static_cast<TGraphObject *>(object), static_cast<TGraphObject *>(nullptr));
    if (!FConnectionQueue.empty())
        Erase(FConnectionQueue, object);
    if (!FReplaceList.empty())
        Erase(FReplaceList, object);
    EditorSettings().ForgetDrawingObject(object);
}

bool TVectPicture::IsInSelection(const TGraphObject *object) const
{
    return object && object->InEditList(TGraphObject::elSelection);
}

void TVectPicture::ClearSelectionList()
{
    // The marks go with the entries: a mark left behind would keep the object from being selected
    // again, since AddToSelection trusts it.
    for (TGraphObject *object : FSelection)
        object->SetInEditList(TGraphObject::elSelection, false);
    FSelection.clear();
}

void TVectPicture::ClearMovingList()
{
    for (TGraphObject *object : FMoving)
        object->SetInEditList(TGraphObject::elMoving, false);
    FMoving.clear();
}

void TVectPicture::EraseFromSelection(const TGraphObject *object)
{
    if (!IsInSelection(object))
        return;
    // The caller may hold a const pointer; only the mark of the object is changed.
    const_cast<TGraphObject *>(object)->SetInEditList(TGraphObject::elSelection, false);
    // Searched from the end: the selection is emptied last first.
    for (auto at = FSelection.rbegin(); at != FSelection.rend(); ++at)
        if (*at == object) {
            // A reverse iterator lies one place behind its base, so std::next(at).base() is the
            // forward iterator to the same element.
            FSelection.erase(std::next(at).base());
            return;
        }
}

void TVectPicture::DeleteAfterPaint(TGraphObject *object)
{
    if (!object || IsPendingDeletion(object))
        return;
    // During a known paint pass the object waits for EndPaintPass: deleting it at once would free
    // it under the walk that paints it.
    FPendingDeletions.push_back(object);
    // A pass this drawing does not know of (a window painting one object) ends before the event
    // loop comes back.
    if (FPaintDepth == 0)
        QMetaObject::invokeMethod(this, [this] { RunPendingDeletions(); }, Qt::QueuedConnection);
}

bool TVectPicture::IsPendingDeletion(const TGraphObject *object) const
{
    return std::find(FPendingDeletions.begin(), FPendingDeletions.end(), object) != FPendingDeletions.end();
}

void TVectPicture::EndPaintPass()
{
    // Passes may nest. At depth 2 the inner end only counts down to 1, and the deletions run when
    // the outermost pass ends.
    if (FPaintDepth > 0 && --FPaintDepth == 0 && !FPendingDeletions.empty())
        RunPendingDeletions();
}

void TVectPicture::RunPendingDeletions()
{
    // The queued call may arrive while a pass is open; the end of that pass then does the work.
    if (FPaintDepth > 0)
        return;
    while (!FPendingDeletions.empty()) {
        // Taken off the list before it is deleted, and the loop asks the list afresh each time,
        // because deleting one object may drop or add further entries.
        TGraphObject *object = FPendingDeletions.front();
        FPendingDeletions.erase(FPendingDeletions.begin());
        // An object that has left the user layers since it was queued is passed over. The deletion
        // is not recorded, so it cannot be undone.
        if (ContainsObject(object))
            DeleteObject(object, false, false, false);
    }
}

void TVectPicture::ObjectFreed(const TGraphObject *object)
{
    // Has to run before the object is deleted, since the steps and lists are asked about it while
    // it is still alive. Only the references go; the caller deletes the object.
    std::erase(FPendingDeletions, object);
    if (FUndo)
        FUndo->ForgetObject(object);
    if (FRedo)
        FRedo->ForgetObject(object);
    // The collecting step is shared by the program and need not lie on one of this drawing's
    // stacks, so it is asked separately.
    if (CurrentUndoItem() && CurrentUndoItem()->RefersTo(object))
        CurrentUndoItem()->Forget(object);
    ForgetObject(const_cast<TGraphObject *>(object), true);
}

void TVectPicture::BeginMulSelect()
{
    // Set before the event and cleared after the closing one, so handlers of both find the
    // multiple selection open.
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
    // The action gets the layers listed at the start; layers it adds to or takes from FLayers do
    // not disturb the walk.
    for (TLayer *layer : std::vector<TLayer *>(FLayers))
        action(*layer);
}

void TVectPicture::MoveAll(qint32 dx, qint32 dy)
{
    // Groups, connectors and grips stand outside FLayers and have to be added, or they would stay
    // behind.
    std::vector<TLayer *> layers(FLayers);
    for (TLayer *internal : {FGroupLayer.get(), FConnectorLayer.get(), FGripLayer.get()})
        if (internal)
            layers.push_back(internal);
    for (TLayer *layer : layers)
        for (TGraphObject *object : layer->Snapshot()) {
            object->SetX(object->GetX() + dx);
            object->SetY(object->GetY() + dy);
        }
}

void TVectPicture::ScaleAll(double fx, double fy)
{
    ForEachUserLayer([&](TLayer &layer) { layer.ScaleBy(fx, fy); });
    if (FConnectorLayer)
        FConnectorLayer->ScaleBy(fx, fy);
    if (FGroupLayer)
        FGroupLayer->ScaleBy(fx, fy);
    // The zero point keeps its place relative to the scaled objects. It is set directly, so
    // OnZeroPosChange does not fire.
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

TGraphObject *TVectPicture::FindObjectById(qint32 id) const
{
    // Only user layers are searched; a group is found through layer "G", as ResolveGroups does.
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
    // Groups, connectors and grips answer false, since their layers are not in FLayers.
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

qint32 TVectPicture::Clear(bool freeLayers)
{
    ClearSelectionList();
    FHotObject = nullptr;
    if (freeLayers)
        for (TLayer *layer : std::vector<TLayer *>(FLayers))
            if (layer != FDefaultLayer) {
                // RemoveLayer must come first: it clears the pointers and steps that refer to the
                // layer before the layer is freed.
                RemoveLayer(layer);
                delete layer;
            }
    ForEachUserLayer([](TLayer &layer) { layer.FreeObjects(); });
    // The number of layers left, which is 1 when only the default layer stays.
    return LayerCount();
}

void TVectPicture::Reset()
{
    FGripLayer->FreeObjects();
    FLastSelected = FHotObject = FFoundObject = nullptr;
    ClearSelectionList();
    ClearMovingList();
    // The objects of the user layers and the groups are cleared here, where FreeAll frees them;
    // grips and connectors are freed by both.
    ForEachUserLayer([](TLayer &layer) { layer.ClearObjects(); });
    FGroupLayer->ClearObjects();
    FConnectorLayer->FreeObjects();
    ClearUndo();
    ClearRedo();
    RefreshViews();
}

void TVectPicture::FreeAll()
{
    // Grips go first, because a selector points at the object it belongs to.
    FGripLayer->FreeObjects();
    FLastSelected = FHotObject = FFoundObject = nullptr;
    ClearSelectionList();
    ClearMovingList();
    ForEachUserLayer([](TLayer &layer) { layer.FreeObjects(); });
    FGroupLayer->FreeObjects();
    FConnectorLayer->FreeObjects();
    ClearUndo();
    ClearRedo();
}

void TVectPicture::AfterLoad()
{
    // Does nothing on a drawing that was not just read, and nothing more once ResolveAfterLoad has
    // ended the loading state. It must therefore be called before that one.
    if (!IsLoading())
        return;
    FState |= psAfterLoad;
    ForEachUserLayer([](TLayer &layer) { layer.AfterLoad(); });
    FState &= ~psAfterLoad;
}

void TVectPicture::ResolveAfterLoad()
{
    if (!IsLoading())
        return;
    FState |= psAfterLoad;
    ForEachUserLayer([](TLayer &layer) { layer.ResolveAfterLoad(); });
    // Connectors that hold at most one object once the connections are restored go.
    FreeLooseConnectors();
    // Ends the loading state the reader opened. If an object raises an exception before this line,
    // the drawing still counts as loading.
    FState &= ~(psAfterLoad | psLoading);
}

void TVectPicture::FreeLooseConnectors()
{
    // Also runs before the drawing is stored, so such connectors do not reach the file.
    for (TGraphObject *object : FConnectorLayer->Snapshot())
        if (object->GetBaseObjClass() == TGraphObject::KConnectorClass && object->GetConnectionCount() <= 1) {
            // Off the layer first, then out of the steps and lists, then deleted: each step needs
            // the object alive.
            FConnectorLayer->RemoveObject(object);
            ObjectFreed(object);
            delete object;
        }
}

// ------------------------------------------------------------------ numbering and storing

namespace {
// Objects refer to each other by number: a drawing whose numbers do not rise strictly through
// "L", "G" and the user layers (never numbered, or objects added since) is numbered from
// IndexFirst before it is written; a numbering that holds stays.
void IndexIfUnnumbered(TVectPicture &picture)
{
    bool first = true;
    qint64 last = 0, count = 0;
    // Numbers 3, 5 on "L", 6 on "G" and 7, 9 on a user layer rise and stay, gaps included; a 4 on
    // "G" would be lower than the 5 before it and cause a new numbering.
    const auto rising = [&](const TLayer *layer) {
        count += layer->Count();
        for (qint32 i = 0; i < layer->Count(); ++i) {
            const qint32 id = layer->At(i)->GetId();
            if (!first && id <= last)
                return false;
            first = false;
            last = id;
        }
        return true;
    };
    bool numbered = rising(picture.ConnectorLayer());
    // rising stands to the left of && so that it runs for each layer even after a failure. Its
    // first line adds up count, which the check of the first number needs in full.
    numbered = rising(picture.GroupLayer()) && numbered;
    for (qint32 i = 0; i < picture.LayerCount(); ++i)
        numbered = rising(picture.Layer(i)) && numbered;
    if (numbered)
        return;
    // Numbers are not negative; a first number too high for every object to follow starts at 1.
    const qint32 start = picture.IndexFirst();
    // The sum is taken in 64 bits: a start of 2147483000 with 1000 objects would pass 2147483647,
    // so the numbering begins at 1.
    qint32 counter = start >= 0 && qint64(start) + count < 0x7FFFFFFF ? start : 1;
    picture.AssignIndexes(counter);
}
} // namespace

void TVectPicture::AssignIndexes(qint32 &counter)
{
    // The order "L", "G", user layers is the one IndexIfUnnumbered tests and the one they are
    // written in, so a numbering made here passes that test.
    FIndexFirst = counter;
    FConnectorLayer->AssignIndex(counter);
    FGroupLayer->AssignIndex(counter);
    qint32 number = 0;
    for (TLayer *layer : FLayers) {
        // Layers are numbered from 0 in list order, apart from the object numbers.
        layer->SetNumber(number++);
        layer->AssignIndex(counter);
    }
    // The counter stands on the next free number: five objects from 1 leave it at 6, so the last
    // is 5. Without objects the last number is one below the first.
    FIndexLast = counter - 1;
}

void TVectPicture::AssignRefNumbers(qint32 &counter)
{
    // A second numbering with its own range, given in the same order as the indexes.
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

void TVectPicture::WriteHead(TObjectStream &stream, bool withViews)
{
    // The fields must be written in the order in which ReadCurrent takes them; a new field needs
    // its place in both.
    stream.WriteString(FNameStr);
    stream.WriteByte(FKind);
    // Passed through as it was read; a new drawing holds UndefInt here.
    stream.WriteInteger(FReserved);
    stream.WriteInteger(FXLimit);
    stream.WriteInteger(FYLimit);
    stream.WriteInteger(FIndexFirst);
    stream.WriteInteger(FIndexLast);
    stream.WriteInteger(FRefFirst);
    stream.WriteInteger(FRefLast);
    if (withViews && FViews) {
        stream.WriteInteger(qint32(FViews->size()));
        for (const TView &view : *FViews)
            view.StoreView(stream);
    } else {
        // Tells the reader that no views are stored, as opposed to an empty list.
        stream.WriteInteger(-1);
    }
    FConnectorLayer->Store(stream);
    FGroupLayer->Store(stream);
}

void TVectPicture::StoreToStream(TObjectStream &stream)
{
    // Loose connectors go before the numbering and the numbering comes before the head, which
    // contains the first and last number.
    FreeLooseConnectors();
    IndexIfUnnumbered(*this);
    WriteHead(stream, true);
    // Must count with the same test as the loop below, because the reader loads exactly this many
    // layers.
    const auto stored = std::count_if(FLayers.begin(), FLayers.end(), [](const TLayer *l) { return !l->GetDontStore(); });
    stream.WriteInteger(qint32(stored));
    stream.WriteInteger(FZeroX);
    stream.WriteInteger(FZeroY);
    for (TLayer *layer : FLayers)
        if (!layer->GetDontStore())
            layer->Store(stream);
    FModified = false;
}

void TVectPicture::NumberAndStore(TObjectStream &stream, qint32 &counter)
{
    // StoreToStream finds the numbers rising and keeps them. Loose connectors it frees leave gaps,
    // which do not count as a fault in the order. The counter runs on, so several drawings can
    // share one sequence.
    AssignIndexes(counter);
    StoreToStream(stream);
}

void TVectPicture::StoreAsResult(TObjectStream &stream)
{
    IndexIfUnnumbered(*this);
    // A result is written without views and with its own choice of layers, and the drawing keeps
    // its mark as changed.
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
    // Until it is read completely the drawing has no parent and belongs to the unique_ptr, which
    // frees it when the stream raises an error.
    std::unique_ptr<TVectPicture> picture(new TVectPicture(nullptr, TLoading{}));
    picture->ReadCurrent(stream);
    picture->setParent(owner);
    return picture.release();
}

TVectPicture *TVectPicture::LoadLabelsOnly(TObjectStream &stream)
{
    std::unique_ptr<TVectPicture> picture(new TVectPicture(nullptr, TLoading{}));
    // Set before the reading, so that what the layers ask the drawing meanwhile already has the
    // right answer. The result gets no parent and belongs to the caller.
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

void TVectPicture::ReadUserLayerCount(TObjectStream &stream, qint32 count, qint32 leastBytes)
{
    // Refuses a count that cannot fit the rest of the stream, before the caller's loop creates a
    // layer for it.
    FLayers.reserve(CheckCount(count, leastBytes, stream, QStringLiteral("TVectPicture")));
}

void TVectPicture::ReadCurrent(TObjectStream &stream)
{
    // Stays set when this function returns; ResolveAfterLoad clears it.
    FState |= psLoading;
    FNameStr = stream.ReadString();
    FKind = stream.ReadByte();
    // The two tests work in a chain: a stored 4 becomes 1 and then 2, and a stored 1 becomes 2 as
    // well.
    if (FKind == 4)
        FKind = 1;
    if (FKind == 1)
        FKind = 2;
    FReserved = stream.ReadInteger();
    // The stored limits are read only to move on in the stream; a loaded drawing gets the largest
    // limit.
    stream.ReadInteger();
    stream.ReadInteger();
    FXLimit = FYLimit = KDrawingLimit;
    FIndexFirst = stream.ReadInteger();
    FIndexLast = stream.ReadInteger();
    FRefFirst = stream.ReadInteger();
    FRefLast = stream.ReadInteger();
    const qint32 viewCount = stream.ReadInteger();
    if (viewCount != -1) {
        // Zero when the length of the stream is unknown; the list then grows with the views that
        // really come.
        const size_t room = CheckCount(viewCount, KLeastViewBytes, stream, QStringLiteral("TView"));
        FViews = std::make_unique<std::vector<TView>>();
        FViews->reserve(room);
        for (qint32 i = 0; i < viewCount; ++i) {
            FViews->emplace_back();
            FViews->back().Load(stream);
        }
    }
    FConnectorLayer = std::make_unique<TLayer>();
    // Linked before Load, so that the layer and its objects can ask the drawing while they are
    // read.
    FConnectorLayer->SetPictureField(this);
    FConnectorLayer->Load(stream);
    FGroupLayer = std::make_unique<TLayer>();
    FGroupLayer->SetPictureField(this);
    FGroupLayer->Load(stream);
    FGroupLayer->ObjectList().SetDuplicates(false);
    // Follows the reading, as Load would otherwise overwrite the look set here.
    SetConnectorLayerLook(*FConnectorLayer);
    const qint32 count = stream.ReadInteger();
    FZeroX = stream.ReadInteger();
    FZeroY = stream.ReadInteger();
    ReadUserLayerCount(stream, count, KLeastLayerBytes);
    for (qint32 i = 0; i < count; ++i) {
        auto layer = std::make_unique<TLayer>();
        layer->SetPictureField(this);
        layer->Load(stream);
        // Entered only once it is read, since the sorted list needs the final id. Until then the
        // unique_ptr frees the layer on an error.
        AppendLayer(layer.release());
    }
    // Groups name their members by number and these may lie on any layer, so the layers must be
    // complete first.
    ResolveGroups();
    FCurLayer = FLayers.empty() ? nullptr : FLayers.front();
    FGroupLayer->ObjectList().SetDuplicates(true);
    FinishLoad();
    FindDefaultLayer();
    // Stays empty if the stream held neither a layer with id 0 nor one named "0".
    FActiveLayer = FDefaultLayer;
}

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
        // The switch covers the user layers only and goes back at the end of the block, also when
        // a layer fails to load.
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
    // Names are settled before the default settings are taken over, because those are matched by
    // name. This call also finds the default layer used below.
    RepairLayerNames();
    ResetDefaultLayerSettings();
    FActiveLayer = FDefaultLayer;
}

void TVectPicture::ResolveOldOwners(TLayer &layer)
{
    for (TGraphObject *object : layer.Snapshot()) {
        const qint32 stored = object->GetStoredGroupId();
        // -1 means that the object had no owner.
        if (stored == -1)
            continue;
        TGraphObject *owner = nullptr;
        for (qint32 i = 0; i < FGroupLayer->Count() && !owner; ++i)
            if (FGroupLayer->At(i)->GetId() == stored)
                owner = FGroupLayer->At(i);
        // A number without a match on layer "G", or one that names the object itself, leaves the
        // object without an owner.
        if (!owner || owner == object)
            continue;
        // The old format has one number for both cases: a group takes the object as a member,
        // another owner takes it as a child.
        if (auto *group = dynamic_cast<TGroupObject *>(owner))
            group->AddMember(object);
        else
            owner->AttachChild(object);
    }
}

void TVectPicture::ResolveGroups()
{
    for (TGraphObject *object : FGroupLayer->Snapshot()) {
        auto *group = dynamic_cast<TGroupObject *>(object);
        if (!group)
            continue;
        for (qint32 id : group->MemberIds()) {
            // The user layers are asked first and then layer "G", where nested groups lie.
            TGraphObject *member = FindObjectById(id);
            if (!member)
                member = FGroupLayer->FindObjectById(id);
            // A number that names no object is passed over, and a group that names itself does not
            // become its own member.
            if (member && member != group)
                group->AddMember(member);
        }
        // The members are linked by pointer now, so the stored numbers have served their purpose.
        group->ClearMemberIds();
    }
}

void TVectPicture::DropEmptyGroups()
{
    for (TGraphObject *object : FGroupLayer->Snapshot()) {
        const auto *group = dynamic_cast<TGroupObject *>(object);
        if (!group || !group->Members().empty())
            continue;
        // The group leaves the drawing while it still exists, so that nothing points at it after
        // the delete.
        static_cast<TGroupObject *>(object)->DetachFromPicture();
        delete object;
    }
}

void TVectPicture::FinishLoad()
{
    FWindows.reserve(2);
    FSelection.reserve(50);
    FMoving.reserve(50);
    // Grips are not stored, so their layer is made anew after each load.
    FGripLayer = NewInternalLayer(QStringLiteral("S"));
    FGripLayer->SetBrushColor(DrawingContext().SelectorColor);
    DropEmptyGroups();
}

// ------------------------------------------------------------------ selection reports

namespace {
constexpr qint64 KSaveDataFailed = 68758;
constexpr qint64 KClipboardCopyFailed = 3410;
} // namespace

void TVectPicture::AddToSelection(TGraphObject *object)
{
    // Grips never enter the selection, and the mark on the object answers whether it is in the
    // list without searching it.
    if (object && !object->IsGrip() && !object->InEditList(TGraphObject::elSelection)) {
        object->SetInEditList(TGraphObject::elSelection, true);
        FSelection.push_back(object);
    }
}

void TVectPicture::AddToMoving(TGraphObject *object)
{
    if (object && !object->InEditList(TGraphObject::elMoving)) {
        object->SetInEditList(TGraphObject::elMoving, true);
        FMoving.push_back(object);
    }
}

void TVectPicture::DeselectAll()
{
    // Deselect may report back through ReportSelChange, which shortens FSelection, hence the copy.
    // Going backwards, each object is the last of the list, where EraseFromSelection looks first.
    const std::vector<TGraphObject *> selected(FSelection);
    for (auto at = selected.rbegin(); at != selected.rend(); ++at)
        (*at)->Deselect();
    ClearSelectionList();
}

void TVectPicture::ReportSelChange(TGraphObject *object, bool selected)
{
    // A deselected object leaves the selection list, so that the list never holds an object
    // that is not selected.
    if (!selected)
        EraseFromSelection(object);
    FireObjectSelChange(object, selected, false, false);
}

void TVectPicture::FireObjectSelChange(TGraphObject *object, bool selected, bool setTabIndex, bool fromLabel)
{
    if (!OnObjectSelChange || !object)
        return;
    // An object without an owner reports its own selection. One with an owner does so only if it
    // is not an owned label and the drawing is not limited to labels; otherwise the call must come
    // from a label.
    const bool ownSelection =
        !object->GetOwnerObject() || (!object->IsOwnedLabel() && !LabelsOnly);
    if (fromLabel || ownSelection)
        OnObjectSelChange(this, object, selected, setTabIndex, fromLabel);
}

// ------------------------------------------------------------------ painting

namespace {

// Objects of these classes are left out of GetExtents, so they enlarge neither a fitted view nor
// an export.
bool IsReferencePoint(const TGraphObject *object)
{
    const qint32 code = object->GetBaseObjClass();
    return code >= 35 && code <= 39;
}

// The painter's composition mode comes back with the device's pen, brush and font.
class TPaintScope {
public:
    // Opens a paint pass, so that objects to be deleted meanwhile wait until the pass ends.
    TPaintScope(QPainter &painter, TVectPicture &picture)
        : Device(painter), FPicture(picture), FMode(painter.compositionMode())
    {
        FPicture.BeginPaintPass();
    }
    ~TPaintScope()
    {
        // The caller may have ended the painter within the scope; setting its mode then would have
        // no device.
        if (Device.Painter().isActive())
            Device.Painter().setCompositionMode(FMode);
        // Comes last, because ending the outermost pass may delete objects.
        FPicture.EndPaintPass();
    }
    TDrawDevice Device;

private:
    TVectPicture &FPicture;
    QPainter::CompositionMode FMode;
};

// The editor-wide minimum screen text height for the lifetime of the guard.
class TMinTextHeightScope {
public:
    explicit TMinTextHeightScope(qint32 value) : FOld(EditorSettings().GetMinScreenTextHeigh())
    {
        EditorSettings().SetMinScreenTextHeigh(value);
    }
    ~TMinTextHeightScope() { EditorSettings().SetMinScreenTextHeigh(FOld); }

private:
    qint32 FOld;
};

} // namespace

void TVectPicture::Paint(QPainter &painter, bool splitActive, double scale)
{
    TDrawingSwitch<bool> marks(&TDrawingContext::SmallMarks, UsesSmallMarks());
    TPaintScope scope(painter, *this);
    const bool printing = DrawingContext().Printing;
    std::vector<TLayer *> layers;
    // On paper and on screen different flags decide, so a hidden layer can still be printed.
    for (TLayer *layer : FLayers)
        if (printing ? layer->GetPrintable() : layer->GetFVisible())
            layers.push_back(layer);
    // Moves the inactive layers to the front, so that the active ones are painted over them;
    // within both parts the list order holds.
    if (splitActive && !LabelsOnly)
        std::stable_partition(layers.begin(), layers.end(), [](const TLayer *l) { return !l->GetFActive(); });
    for (TLayer *layer : layers)
        layer->Paint(scope.Device, scale);
    // Groups are painted after the user layers and so lie on top of them.
    FGroupLayer->Paint(scope.Device, scale);
    scope.Device.RestoreDrawObjects();
}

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
    // An empty drawing answers a small rectangle with a width and height difference of 1, so
    // callers need no special case for it.
    if (region.IsEmpty())
        return QRect(QPoint(0, 0), QPoint(1, 1));
    // Built from corner points, so right() and bottom() give back the region's values exactly.
    // Callers therefore use right() - left(); width() would be one more.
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
    // Extents of 1000 by 400 units in 200 by 100 pixels with a margin of 10 give f = 4 and g = 5,
    // so 110 * 5 / 100 = 5.5 units per pixel. The larger ratio is taken so that both directions
    // fit.
    const double f = double(extents.bottom() - extents.top()) / rect.height();
    const double g = double(extents.right() - extents.left()) / rect.width();
    return std::max(0.2, (marginPercent + 100) * std::max(f, g) / 100);
}

} // namespace

void TVectPicture::PaintFitted(QPainter &painter, const QRect &rect, qint32 marginPercent)
{
    if (rect.width() <= 1 || rect.height() <= 1)
        return;
    const QRect e = GetExtents(false);
    const double h = FitScale(e, rect, marginPercent);
    painter.save();
    try {
        TDrawingSwitch<bool> fitted(&TDrawingContext::FittedPainting, true);
        // Centres the drawing: with extents from 0 to 1000, 5 units per pixel and a rectangle 400
        // wide from 0, the shift is 200 - 100 = 100, and the drawing covers pixels 100 to 300.
        const double vx = RoundReal(rect.width() / 2.0 - (e.right() - e.left()) / 2.0 / h + rect.left() - e.left() / h);
        const double vy = RoundReal(rect.height() / 2.0 - (e.bottom() - e.top()) / 2.0 / h + rect.top() - e.top() / h);
        // Combined with the transform the painter already has, so the rectangle is meant in the
        // caller's coordinates.
        painter.setWorldTransform(QTransform(1 / h, 0, 0, 1 / h, vx, vy), true);
        // The clip is opened to the whole drawing range: the one in force belongs to some other
        // view and would cut off objects.
        TDrawingSwitch<QRect> clip(&TDrawingContext::ClipRect,
                                   QRect(QPoint(-KDrawingLimit, -KDrawingLimit), QPoint(KDrawingLimit, KDrawingLimit)));
        TMinTextHeightScope minText(0);
        Paint(painter, false, h);
    } catch (...) {
        // save and restore must stay paired, or the caller's painter keeps the fitted transform.
        painter.restore();
        throw;
    }
    painter.restore();
}

QRect TVectPicture::FitRectToPicture(const QRect &rect, qint32 marginPercent)
{
    if (rect.width() < 2 || rect.height() < 2)
        return rect;
    // Asking for the rectangle has a side effect: the selection is gone afterwards.
    DeselectAll();
    const QRect e = GetExtents(false);
    const double d = FitScale(e, rect, marginPercent);
    // Keeps the upper left corner and takes on the proportions of the drawing: 1000 by 400 units
    // in 200 by 200 pixels without a margin give 5 units per pixel, so 200 by 80.
    return QRect(rect.left(), rect.top(), RoundReal((e.right() - e.left()) / d), RoundReal((e.bottom() - e.top()) / d));
}

void TVectPicture::PaintForPrint(QPainter &painter, quint8 colourMode)
{
    TDrawingSwitch<bool> printing(&TDrawingContext::Printing, true);
    QRect clip = TDrawingContext::DefaultClipRect();
    if (painter.hasClipping())
        clip = painter.worldTransform().inverted().mapRect(painter.clipBoundingRect()).toAlignedRect();
    TDrawingSwitch<QRect> clipRect(&TDrawingContext::ClipRect, clip);
    TPaintScope scope(painter, *this);
    for (TLayer *layer : FLayers)
        if (layer->GetPrintable())
            layer->PaintForPrint(scope.Device, colourMode);
}

void TVectPicture::PaintForExport(QPainter &painter, bool selectedOnly)
{
    TPaintScope scope(painter, *this);
    for (TLayer *layer : FLayers)
        if (layer->GetPrintable())
            layer->PaintForExport(scope.Device, selectedOnly);
}

void TVectPicture::PaintShifted(QPainter &painter, qint32 dx, qint32 dy, double scale, quint8 state)
{
    TPaintScope scope(painter, *this);
    for (TLayer *layer : FLayers) {
        // Selects by visibility and not by printability, whatever the painter draws to.
        if (!layer->GetFVisible() || layer->Count() == 0)
            continue;
        if (state != TGraphObject::stMoving)
            DrawingContext().LastPaintedState = -1;
        for (TGraphObject *object : layer->Snapshot()) {
            if (object->GetBaseObjClass() == 35)
                continue;
            const quint8 old = quint8(object->GetState());
            // The object itself is shifted for the painting, so both ways out have to shift it
            // back and restore its state, or painting would change the drawing.
            object->MoveRaw(dx, dy);
            object->StoreState(state);
            try {
                object->PaintObject(scope.Device, -scale);
            } catch (...) {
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
    // Ten drawing units make one pixel: extents from 0 to 999 cover 1000 units and give 100
    // pixels. The factor must match the scale of 0.1 in PaintExported.
    return QSize(RoundReal((e.right() - e.left() + 1) / 10.0), RoundReal((e.bottom() - e.top() + 1) / 10.0));
}

void TVectPicture::PaintExported(QPainter &painter, bool selectedOnly)
{
    const QRect e = ExportExtents(selectedOnly);
    // Brings the upper left corner of the extents to the origin, since the exported picture begins
    // at 0, 0.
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

QByteArray TVectPicture::MetafileBytes(bool enhanced, bool selectedOnly)
{
    TMetafileDevice device(enhanced ? TMetafileDevice::mkEnhanced : TMetafileDevice::mkWindows,
                           ExportSize(selectedOnly), DrawingContext().ScreenPixelsPerInch, 10);
    // The description of an enhanced metafile separates the program and the title by a null
    // character. A drawing without a name gets a general title.
    device.Description = QStringLiteral("ZRG") + QChar(0) + (GetNameStr().isEmpty() ? QStringLiteral("Zeichnung") : GetNameStr());
    device.Comment = QByteArrayLiteral("ZRG Zeichnung");
    QPainter painter(&device);
    PaintExported(painter, selectedOnly);
    // The painter has to finish before the bytes are asked for, as the record is complete only
    // then.
    painter.end();
    return device.Bytes();
}

bool TVectPicture::SaveAsMetafile(QString &fileName, bool keepBackup)
{
    // The caller's file name is changed as well, so it knows the name really used.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".emf");
    // Only "wmf" in any case gives the old format; any other ending is written as an enhanced
    // metafile.
    const bool enhanced = QFileInfo(fileName).suffix().toLower() != QStringLiteral("wmf");
    TSafeSaveOptions options;
    options.KeepBackup = keepBackup;
    options.ReportWriteError = [](const QString &text) { ErrorBoxFmt(KSaveDataFailed, {text}); };
    const TSafeSaveResult result = SaveFileSafely(
        fileName,
        [&](const QString &temp) {
            const QByteArray bytes = MetafileBytes(enhanced, false);
            QFile file(temp);
            // flush is tested too, because a full disk may show only when the buffer is written
            // out. The exception tells the saving routine that the temporary file is not complete.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
                throw Exception(file.errorString());
        },
        options);
    return result.Ok();
}

std::function<QByteArray(TVectPicture &, bool)> &TVectPicture::SvgWriter()
{
    // A place for a writer that another part of the program sets. It is empty at first, so callers
    // test it before they call.
    static std::function<QByteArray(TVectPicture &, bool)> writer;
    return writer;
}

std::function<void(QMimeData *)> &TVectPicture::ClipboardSink()
{
    // When set, it receives the data in place of the system clipboard.
    static std::function<void(QMimeData *)> sink;
    return sink;
}

bool TVectPicture::CopyMetafileToClipboard(bool selectedOnly)
{
    auto data = std::make_unique<QMimeData>();
    try {
        // The same picture is offered in several formats, and the program that pastes takes the
        // one it understands.
        data->setData(QStringLiteral("image/emf"), MetafileBytes(true, selectedOnly));
        if (SvgWriter())
            data->setData(QStringLiteral("image/svg+xml"), SvgWriter()(*this, selectedOnly));
        const QSize size = ExportSize(selectedOnly);
        // A size of 0 would give a null image, so at least one pixel is kept. The test below then
        // still catches an image too large for memory.
        QImage image(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_ARGB32);
        if (image.isNull())
            throw Exception(QStringLiteral("image"));
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is handed on.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            PaintExported(painter, selectedOnly);
        }
        data->setImageData(image);
        if (ClipboardSink()) {
            // The receiver takes over the data, hence the release; the system clipboard below does
            // the same.
            ClipboardSink()(data.release());
        } else {
            QClipboard *clipboard = QGuiApplication::clipboard();
            if (!clipboard)
                throw Exception(QStringLiteral("clipboard"));
            clipboard->setMimeData(data.release());
        }
        return true;
    } catch (const std::exception &e) {
        // The error is reported here and not passed on, so callers learn of it only through the
        // answer false.
        ErrorBoxFmt(KClipboardCopyFailed, {QString::fromUtf8(e.what())});
        return false;
    }
}

// ------------------------------------------------------------------ plot commands

namespace {
TVectPicture *GCurrentPlotDrawing = nullptr;
constexpr qint64 KNoPrinterDriver = 3475;
} // namespace

std::function<void(TVectPicture &)> &TVectPicture::PlotPreviewRunner()
{
    static std::function<void(TVectPicture &)> runner;
    return runner;
}

TVectPicture *TVectPicture::CurrentPlotDrawing() { return GCurrentPlotDrawing; }

void TVectPicture::PlotFormat()
{
    // The flag goes to the handlers by reference. The first to clear it has done the work, and the
    // one after it is not asked.
    bool useDefault = true;
    if (OnPlotFormat)
        OnPlotFormat(this, useDefault);
    if (useDefault && PlotDataFormatHandler)
        PlotDataFormatHandler(this, useDefault);
}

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
    // A handler that cleared the flag has plotted the drawing itself, which counts as success.
    if (!useDefault)
        return true;
    // The drawing before is remembered, so that a plot started from within another one gives the
    // outer its drawing back, also after an exception.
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

void TVectPicture::PlotPreview()
{
    if (OnPlotPrev)
        OnPlotPrev(this);
}

// ------------------------------------------------------------------ editing: availability

namespace {
constexpr qint64 KFrozenDeleteText = 2694, KTooManySelectedText = 2580, KConnectingText = 2558,
                 KDeletingText = 2559;
constexpr qint32 KLabelClass = 22;

bool LayerFrozen(const TGraphObject *object) { return object->GetLayer() && object->GetLayer()->GetFrozen(); }

bool IsSubObject(const TGraphObject *object) { return object->GetFlags() & TGraphObject::gfSubObject; }

// The progress window and wait cursor of a long operation, closed on every exit.
class TEditProgress {
public:
    // With shown false the object does nothing, so callers can create it unconditionally and put
    // their threshold into the argument.
    TEditProgress(bool shown, qint64 text) : FShown(shown)
    {
        if (FShown) {
            FWait = std::make_unique<TWaitCursor>();
            ProgressSetMessage(qint32(text));
        }
    }
    ~TEditProgress()
    {
        if (FShown) {
            ProgressSetPercent(100);
            ProgressClose();
        }
    }
    void Percent(double value)
    {
        // Only rising values reach the window, so the bar does not jump back.
        if (FShown && value > FShownValue) {
            FShownValue = value;
            ProgressSetPercent(value);
        }
    }
    double Shown() const { return FShownValue; }

private:
    bool FShown;
    double FShownValue = 0;
    std::unique_ptr<TWaitCursor> FWait;
};
} // namespace

bool TVectPicture::CanCopy() const
{
    // Only a lock of 2 forbids copying, while pasting and deleting need a lock of 0; with 1 the
    // user can still copy.
    if (LabelsOnly || EditLock == 2)
        return false;
    return std::any_of(FSelection.begin(), FSelection.end(), [](const TGraphObject *o) { return o->CanDelete(); });
}

bool TVectPicture::CanPaste() const { return !LabelsOnly && EditLock == 0 && ClipBoard() && !ClipBoard()->IsEmpty(); }

bool TVectPicture::CanDelete(bool deleteTest) const
{
    Q_UNUSED(deleteTest);
    if (LabelsOnly || EditLock != 0)
        return false;
    // One object that can be edited is enough. DeleteSelection sorts out the others and leaves
    // them selected.
    return std::any_of(FSelection.begin(), FSelection.end(), [](const TGraphObject *o) { return o->CanEdit(); });
}

bool TVectPicture::CanChangeSelection() const
{
    // Where only labels may be edited, exactly one label has to be selected.
    if (LabelsOnly)
        return FSelection.size() == 1 && FSelection.front()->GetBaseObjClass() == KLabelClass;
    return std::any_of(FSelection.begin(), FSelection.end(),
                       [](const TGraphObject *o) { return !o->GetGroup() && o->CanTransform(); });
}

bool TVectPicture::CanMoveSelection() const
{
    if (LabelsOnly)
        return CanChangeSelection();
    // Moving needs every object to agree. all_of is true for an empty list, so that case is
    // excluded separately.
    return !FSelection.empty() &&
           std::all_of(FSelection.begin(), FSelection.end(), [](const TGraphObject *o) { return o->IsMovable(); });
}

bool TVectPicture::CanTransformSelection() const
{
    if (LabelsOnly)
        return CanChangeSelection();
    const auto passes = [](const TGraphObject *o) {
        // Climbs from the object through its parents: a frozen layer or a lock anywhere above
        // blocks it, and so does a parent in another drawing state.
        for (; o; o = o->GetParentLink()) {
            if (LayerFrozen(o) || o->IsLocked())
                return false;
            if (o->GetParentLink() && o->GetParentLink()->GetDrawState() != o->GetDrawState())
                return false;
        }
        return true;
    };
    return !FSelection.empty() && std::all_of(FSelection.begin(), FSelection.end(), passes);
}

bool TVectPicture::CanMoveToLayer() const
{
    if (FReadOnly || LabelsOnly)
        return false;
    return std::any_of(FSelection.begin(), FSelection.end(), [this](const TGraphObject *o) {
        const auto *layer = dynamic_cast<const TLayer *>(o->GetLayer());
        // Groups are not moved themselves. Objects of a layer that cannot be removed stay there,
        // except on the layer with id 0 or with BlockSymbol set.
        return layer && !layer->GetFrozen() && !dynamic_cast<const TGroupObject *>(o) && !o->IsLocked() &&
               (layer->GetCanRemove() || layer->GetId() == 0 || BlockSymbol);
    });
}

bool TVectPicture::CanGroup() const
{
    if (FReadOnly || LabelsOnly || !FGroupLayer)
        return false;
    const auto count = std::count_if(FSelection.begin(), FSelection.end(),
                                     [](const TGraphObject *o) { return !o->GetGroup() && !IsSubObject(o) && o->CanEdit(); });
    // A group needs two members; those already grouped, sub-objects and objects that cannot be
    // edited do not count.
    return count >= 2;
}

bool TVectPicture::CanUngroup() const
{
    if (FReadOnly || LabelsOnly || !FGroupLayer)
        return false;
    return std::any_of(FSelection.begin(), FSelection.end(), [](const TGraphObject *o) {
        return dynamic_cast<const TGroupObject *>(o) && o->CanDelete();
    });
}

void TVectPicture::SetEditLock(quint8 value)
{
    BeginUpdate();
    EditLock = value;
    if (value != 0) {
        // Lifting the lock shows the grip layer again but does not make the grips anew;
        // ShowSingleGrips does that.
        ClearGrips();
        FGripLayer->SetFVisible(false);
    } else {
        FGripLayer->SetFVisible(true);
    }
    EndUpdate();
}

// ------------------------------------------------------------------ editing: selecting

TGraphObject *TVectPicture::OutermostGroup(TGraphObject *object) const
{
    // Groups may be nested. An object without a group is its own answer.
    while (object && object->GetGroup())
        object = object->GetGroup();
    return object;
}

TGraphObject *TVectPicture::Select(TGraphObject *object, bool toggle)
{
    if (!object)
        return nullptr;
    TGraphObject *target = object;
    // With only labels in use, an object with a data object is selected itself and not its group.
    if (!(LabelsOnly && object->GetDataObject()))
        target = OutermostGroup(target);
    // A sub-object or an owned label stands for its outermost owner.
    if (!LabelsOnly)
        for (;;) {
            // Each round climbs one owner and then to that owner's outermost group, until neither
            // a sub-object nor an owned label is left.
            if (IsSubObject(target) && target->GetParentLink())
                target = OutermostGroup(target->GetParentLink());
            else if (target->IsOwnedLabel() && target->GetOwnerObject())
                target = OutermostGroup(target->GetOwnerObject());
            else
                break;
        }
    const bool isGroup = dynamic_cast<TGroupObject *>(target) != nullptr;
    // A selected object is deselected when toggling and left alone otherwise. Both answer null,
    // since nothing was newly selected.
    if (target->GetSelected() && !LabelsOnly) {
        if (!toggle)
            return nullptr;
        if (isGroup)
            BeginMulSelect();
        target->DeselectRepaint();
        if (isGroup)
            EndMulSelect();
        // Without a selection the grips go. A single object left over is selected again, so that
        // it is shown as the only one.
        if (FSelection.empty())
            ClearGrips();
        else if (FSelection.size() == 1)
            FSelection.front()->SelectAndRepaint();
        return nullptr;
    }
    // Selecting a group counts as a multiple selection, so it is enclosed in the two events.
    if (isGroup)
        BeginMulSelect();
    target->SelectAndRepaint();
    if (isGroup)
        EndMulSelect();
    FLastSelected = target;
    return target;
}

void TVectPicture::SelectAdd(TGraphObject *object)
{
    if (!object)
        return;
    TGraphObject *target = OutermostGroup(object);
    // A member brings in its whole group, unless that is selected already.
    if (target != object && !target->GetSelected()) {
        Select(target, false);
        return;
    }
    target->Select();
}

void TVectPicture::SelectInRect(qint32 x1, qint32 y1, quint8 options, qint32 x2, qint32 y2)
{
    if ((x1 == x2 && y1 == y2) || x1 == UndefInt || y1 == UndefInt || x2 == UndefInt || y2 == UndefInt)
        return;
    // Dragging from right to left means that touching an object is enough.
    const bool crossing = x2 < x1;
    const QRect rect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
    // Objects must lie wholly inside only if the setting asks for it, Ctrl is not held and the
    // frame was drawn from left to right.
    const bool enclosing = EnclosingSelection() && !DrawKeyDown(TDrawKey::Ctrl) && !crossing;
    const bool selectedBefore = !FSelection.empty();
    std::vector<TLayer *> layers;
    // With options 0 all layers are searched, otherwise the visible ones that are active.
    for (TLayer *layer : FLayers)
        if (options == 0 || (layer->GetFVisible() && layer->GetFActive()))
            layers.push_back(layer);
    layers.push_back(FGroupLayer.get());
    try {
        const quint8 mode = EditorSettings().GetSelMode();
        bool done = false;
        for (size_t l = 0; l < layers.size() && !done; ++l) {
            // The layer answers the objects whose extent lies near the frame; the exact test
            // follows for each of them.
            const std::vector<TGraphObject *> near = layers[l]->ObjectsNear(rect);
            for (size_t i = 0; i < near.size() && !done; ++i) {
                TGraphObject *object = near[i];
                // Members are passed over because their group is on layer "G", which is searched
                // too, and is tested there as a whole.
                if (object->GetGroup())
                    continue;
                // These two modes pick one object of a permitted class and end the search at the
                // first one found.
                if (mode == 48 || mode == 49) {
                    if (EditorSettings().CanPickClass(object->GetObjClass()) && object->IntersectsRect(rect, true)) {
                        SelectAdd(object);
                        done = true;
                    }
                    continue;
                }
                const bool hit = enclosing ? object->HitRect(rect) && rect.contains(object->GetBoundsRecord())
                                           : object->IntersectsRect(rect, true);
                if (!hit)
                    continue;
                object->Select();
                // In the labels mode a single label is selected, as CanChangeSelection allows only
                // one.
                if (LabelsOnly)
                    done = true;
            }
        }
    } catch (const std::exception &) {
        ErrorBox(KTooManySelectedText);
    }
    if (FSelection.size() > 1)
        EndMulSelect();
    Q_UNUSED(selectedBefore);
    TUpdateRegion region(rect.left(), rect.top(), rect.right(), rect.bottom(), false);
    region.InvalidatePicture(this);
}

void TVectPicture::SelectAll(quint8 options)
{
    const qint32 limit = KDrawingLimit;
    // The frame reaches four times the limit to each side and runs from left to right, so objects
    // inside the drawing pass even the test for lying wholly inside.
    SelectInRect(-4 * limit, -4 * limit, options, 4 * limit, 4 * limit);
}

void TVectPicture::Deselect(TGraphObject *object)
{
    if (!object)
        return;
    TGraphObject *target = OutermostGroup(object);
    target->DeselectRepaint();
    // Repeats what the object may have reported already; without the mark the call does nothing.
    EraseFromSelection(target);
    if (FSelection.empty())
        ClearGrips();
}

void TVectPicture::DeselectAll(TGraphObject *keep, bool repaint)
{
    // A part of an object of class 125 stands for that object, which is the one to keep.
    if (keep && keep->GetParentLink() && keep->GetParentLink()->GetBaseObjClass() == 125)
        keep = keep->GetParentLink();
    ClearGrips();
    const bool kept = keep && IsInSelection(keep);
    // Taken out of the list for the loop, so that the object is not deselected and redrawn, and
    // put back at the end.
    if (kept)
        EraseFromSelection(keep);
    const bool many = FSelection.size() > 1;
    if (many)
        BeginMulSelect();
    TUpdateRegion region;
    // The copy is needed because Deselect may shorten FSelection through ReportSelChange.
    const std::vector<TGraphObject *> selected(FSelection);
    for (auto at = selected.rbegin(); at != selected.rend(); ++at) {
        (*at)->Deselect();
        (*at)->AddToUpdateRegion(region);
    }
    if (repaint && !FWindows.empty())
        region.InvalidatePicture(this);
    if (many)
        EndMulSelect();
    ClearSelectionList();
    if (kept)
        AddToSelection(keep);
}

TGraphObject *TVectPicture::GetSingleSelected() const
{
    if (FSelection.size() == 1)
        return FSelection.front();
    TGraphObject *found = nullptr;
    // Of several selected objects the only one with children counts as the single one: a parent
    // selected together with its parts is found. Two such parents, or none, give null.
    for (TGraphObject *object : FSelection)
        if (object->GetChildCount() > 0) {
            if (found)
                return nullptr;
            found = object;
        }
    return found;
}

TGraphObject *TVectPicture::GetSingleNonSubObject() const
{
    const auto single = [](const std::vector<TGraphObject *> &list) -> TGraphObject * {
        TGraphObject *found = nullptr;
        for (TGraphObject *object : list)
            if (!IsSubObject(object)) {
                if (found)
                    return nullptr;
                found = object;
            }
        return found;
    };
    TGraphObject *found = single(FSelection);
    // The moving list is asked when the selection has no such object and also when it has more
    // than one.
    return found ? found : single(FMoving);
}

void TVectPicture::ShowSingleGrips()
{
    // Old grips go in any case, so a call for an object that may have none leaves the drawing
    // without grips.
    ClearGrips();
    if (FReadOnly)
        return;
    TGraphObject *object = GetSingleSelected();
    if (!object || LayerFrozen(object) || object->GetGroup() || IsSubObject(object) || object->IsLocked())
        return;
    object->CreateGrips(*this);
}

void TVectPicture::SetHotObject(TGraphObject *object)
{
    if (object == FHotObject)
        return;
    if (TGraphObject *previous = FHotObject) {
        FHotObject = nullptr;
        // The highlight lies over the selection, so a selected object goes back to the selected
        // state and not to the normal one.
        previous->StoreState((previous->GetObjOptions() & TGraphObject::goSelected) ? TGraphObject::stSelected
                                                                                    : TGraphObject::stNormal);
        TUpdateRegion region;
        previous->AddToUpdateRegion(region);
        region.InvalidatePicture(this);
    }
    FHotObject = object;
    if (object) {
        object->StoreState((object->GetObjOptions() & TGraphObject::goSelected) ? TGraphObject::stSelectedHighlighted
                                                                                : TGraphObject::stHighlighted);
        TUpdateRegion region;
        object->AddToUpdateRegion(region);
        region.InvalidatePicture(this);
    }
    PaintGrips();
}

void TVectPicture::SetFoundObject(TGraphObject *object)
{
    if (object == FFoundObject)
        return;
    if (FFoundObject) {
        FFoundObject->HideInvalidate();
        FFoundObject->StoreState(TGraphObject::stNormal);
    }
    FFoundObject = object;
    if (object)
        object->StoreState(TGraphObject::stHighlighted);
}

// ------------------------------------------------------------------ editing: hit tests

namespace {
// The layer's objects that may lie within the precision of the point, in list order.
std::vector<TGraphObject *> ObjectsWithin(const TLayer &layer, qint32 x, qint32 y, qint32 precision)
{
    // A negative precision would turn the search rectangle inside out; then the whole layer is
    // taken.
    if (precision < 0)
        return layer.Snapshot();
    // Calculated in 64 bits, because a point near the ends of the 32-bit range would overflow with
    // the precision added.
    return layer.ObjectsNear(qint64(x) - precision, qint64(y) - precision, qint64(x) + precision,
                             qint64(y) + precision);
}
} // namespace

TGraphObject *TVectPicture::FindObjectAt(qint32 x, qint32 y, qint32 precision, bool preferInside, bool activeOnly,
                                         const TGraphObject *exclude) const
{
    TGraphObject *best = nullptr;
    // The precision is the first bound, so an object exactly that far away still counts.
    qint32 bestDistance = precision;
    bool bestInside = false;
    for (TLayer *layer : FLayers) {
        if (!layer->GetFVisible() || (activeOnly && !layer->GetFActive()))
            continue;
        for (TGraphObject *object : ObjectsWithin(*layer, x, y, precision)) {
            if (object == exclude)
                continue;
            const qint32 d = object->DistanceTo(x, y);
            // An equal distance passes the test, so of objects equally near the later one wins,
            // which is painted on top: distances 4, 7, 4 with a precision of 10 give the third
            // object.
            if (d == UndefInt || d > bestDistance)
                continue;
            if (preferInside) {
                const bool inside = object->IsAtPoint(x, y);
                // The first object that contains the point is kept against those after it. Until
                // one is found, an inside object must also be no farther away than the best so
                // far.
                if (bestInside && !inside)
                    continue;
                if (bestInside && inside)
                    continue;
                bestInside = inside;
            }
            best = object;
            bestDistance = d;
        }
    }
    return best;
}

TGraphObject *TVectPicture::FindConnectionPartner(qint32 x, qint32 y, qint32 precision, bool activeOnly,
                                                  const TGraphObject *object) const
{
    if (!object)
        return nullptr;
    const TGraphObject::TObjClassSet classes = object->GetConnectionClasses();
    // An object that connects to no class has no partner, so the layers need not be searched.
    if (classes.none())
        return nullptr;
    TGraphObject *best = nullptr;
    qint32 bestDistance = precision;
    for (TLayer *layer : FLayers) {
        if (!layer->GetFVisible() || (activeOnly && !layer->GetFActive()))
            continue;
        for (TGraphObject *candidate : ObjectsWithin(*layer, x, y, precision)) {
            const qint32 code = candidate->GetObjClass();
            // The code is checked against 0 to 255 first, because testing a bit outside the set
            // raises an exception.
            if (candidate == object || code < 0 || code > 255 || !classes.test(size_t(code)))
                continue;
            const qint32 d = candidate->DistanceTo(x, y);
            if (d == UndefInt || d > bestDistance)
                continue;
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

qint32 TVectPicture::NearestDistance(qint32 x, qint32 y, qint32 precision) const
{
    Q_UNUSED(precision);
    // Stays at this value when no layer is visible, which callers must take as nothing found.
    qint32 best = 2147483647;
    for (TLayer *layer : FLayers)
        if (layer->GetFVisible())
            best = std::min(best, layer->NearestDistance(x, y));
    return best;
}

// ------------------------------------------------------------------ editing: grips

void TVectPicture::ClearGrips()
{
    FFoundObject = nullptr;
    // The pointers are emptied before the grips are freed, so that none of them points at a freed
    // object in between.
    ActiveGrip = nullptr;
    FGrips.clear();
    if (FGripLayer && FGripLayer->Count() > 0)
        FGripLayer->FreeObjects();
}

void TVectPicture::SetGrip(qint32 place, TGraphObject *grip)
{
    if (place < 1)
        return;
    // Places count from 1. Setting place 5 in a list of two leaves 3 and 4 empty, and GetGrip
    // answers null for them.
    if (FGrips.size() < size_t(place))
        FGrips.resize(size_t(place), nullptr);
    // The grip that held the place is freed here, since the list and the layer were its only
    // holders.
    if (TGraphObject *old = FGrips[size_t(place - 1)]; old && old != grip) {
        FGrips[size_t(place - 1)] = nullptr;
        FGripLayer->RemoveObject(old);
        delete old;
    }
    FGrips[size_t(place - 1)] = grip;
    // A grip that already has a layer is only entered in the list and not added a second time.
    if (grip && !grip->GetLayer()) {
        FGripLayer->AddObject(grip);
        grip->Repaint();
    }
}

namespace {
// Repaints the grips one by one, or with four or more through one region.
void RepaintGrips(TVectPicture &picture, const std::vector<TGraphObject *> &grips, bool hide)
{
    const bool many = grips.size() >= 4;
    TUpdateRegion region;
    for (TGraphObject *grip : grips) {
        if (many) {
            grip->AddToUpdateRegion(region);
            if (hide)
                grip->HideRaw();
            else
                grip->ShowRaw();
        } else if (hide) {
            grip->HideInvalidate();
        } else {
            grip->ShowRaw();
            grip->Repaint();
        }
    }
    if (many)
        region.InvalidatePicture(&picture);
}
} // namespace

void TVectPicture::ShowGrips()
{
    if (IsUpdating() || !FGripLayer)
        return;
    TGraphObject *single = FSelection.size() == 1 ? FSelection.front() : nullptr;
    const TGraphObject *owner = nullptr;
    // The selector tells which object the present grips belong to; they are made anew only when
    // that is no longer the single selected one.
    for (TGraphObject *grip : FGrips)
        if (auto *selector = dynamic_cast<TSelector *>(grip); selector && selector->OwnerObject) {
            owner = selector->OwnerObject;
            break;
        }
    if (owner != single)
        ShowSingleGrips();
    RepaintGrips(*this, FGripLayer->Snapshot(), false);
}

void TVectPicture::HideGrips(bool emptyLayer)
{
    if (IsUpdating() || !FGripLayer)
        return;
    RepaintGrips(*this, FGripLayer->Snapshot(), true);
    if (emptyLayer)
        ClearGrips();
}

void TVectPicture::PaintGrips()
{
    if (IsUpdating() || !FGripLayer)
        return;
    // Few grips are repainted singly. From four on one common region is used, as in RepaintGrips,
    // but nothing is shown or hidden here.
    const std::vector<TGraphObject *> grips = FGripLayer->Snapshot();
    if (grips.size() < 4) {
        for (TGraphObject *grip : grips)
            grip->Repaint();
        return;
    }
    TUpdateRegion region;
    for (TGraphObject *grip : grips)
        grip->AddToUpdateRegion(region);
    region.InvalidatePicture(this);
}

TGraphObject *TVectPicture::GetGrip(qint32 place) const
{
    return place >= 1 && size_t(place) <= FGrips.size() ? FGrips[size_t(place - 1)] : nullptr;
}

// ------------------------------------------------------------------ editing: moving

void TVectPicture::ClearMoving()
{
    // One walk: the states and the marks.
    for (TGraphObject *object : FMoving) {
        // Goes further than ClearMovingList: an object still shown as moving gets the state that
        // fits its selection.
        if (object->GetState() == TGraphObject::stMoving)
            object->StoreState(IsInSelection(object) ? TGraphObject::stSelected : TGraphObject::stNormal);
        object->SetInEditList(TGraphObject::elMoving, false);
    }
    FMoving.clear();
}

void TVectPicture::BeginMoveSelection()
{
    FFoundObject = nullptr;
    ClearGrips();
    // In this mode the selection is copied, pasted at its own place and the copies are moved, so
    // the originals stay. If copying is not possible, the originals move.
    if (EditorSettings().GetSelMode() == 47 && Copy()) {
        DeselectAll(nullptr, false);
        FLastSelected = nullptr;
        const TUpdateRegion &bounds = ClipBoard()->Bounds;
        PasteAt(bounds.Left, bounds.Bottom);
        ClearGrips();
        if (!FSelection.empty())
            FLastSelected = FSelection.front();
    }
    BeginMulSelect();
    TUpdateRegion region(true);
    // An object still being drawn moves alone, whatever is selected.
    if (TGraphObject *drawing = EditorSettings().GetDrawingObject(); drawing && ContainsObject(drawing)) {
        drawing->BeginMove();
        drawing->AddToUpdateRegion(region);
    } else {
        for (TGraphObject *object : std::vector<TGraphObject *>(FSelection)) {
            if (LayerFrozen(object))
                continue;
            object->BeginMove();
            object->AddToUpdateRegion(region);
        }
    }
    if (!region.IsEmpty()) {
        const qint32 d = EditorSettings().GetSnapConnectDistance();
        // The snap distance is taken off each side: a region from 0 to 500 with a distance of 20
        // gives a frame from 20 to 480. ClampMove measures the drawing's edges against this frame.
        MoveRect = QRect(QPoint(region.Left + d, region.Top + d), QPoint(region.Right - d, region.Bottom - d));
    } else {
        MoveRect = QRect();
    }
    region.InvalidatePicture(this);
    // Each move starts without an overshoot; what an earlier one left over must not hold it back.
    MoveDX = MoveDY = 0;
}

namespace {
// A step against an overshoot built up the other way is absorbed first.
void PayBack(qint32 &step, qint32 &overshoot)
{
    if (overshoot == 0 || step == 0 || (step > 0) == (overshoot > 0))
        return;
    // With an overshoot of 30 a step of -10 leaves 20 and moves nothing, while a step of -50 uses
    // it up and moves by the remaining -20. The sum is in 64 bits, as both parts may be large.
    const qint64 sum = qint64(overshoot) + step;
    if (sum != 0 && (sum > 0) == (overshoot > 0)) {
        overshoot = qint32(sum);
        step = 0;
    } else {
        step = qint32(sum);
        overshoot = 0;
    }
}
} // namespace

void TVectPicture::ClampMove(qint32 &dx, qint32 &dy)
{
    // The way past the edge is paid back first: the objects start back only when the mouse has
    // returned to where they stopped.
    PayBack(dx, MoveDX);
    PayBack(dy, MoveDY);
    // With a frame handle being dragged only its point counts, not the extent of the objects.
    if (DragFrame)
        MoveRect = QRect(QPoint(DragFrame->GetX(), DragFrame->GetY()), QPoint(DragFrame->GetX(), DragFrame->GetY()));
    const qint32 left = MoveRect.left(), top = MoveRect.top(), right = MoveRect.right(), bottom = MoveRect.bottom();
    const qint32 halfX = RoundReal(FXLimit / 2.0), halfY = RoundReal(FYLimit / 2.0);
    // With the left side at -15990 a step of -30 would reach -16020. It is cut to -5, which ends
    // at -15995, and -20 goes into the overshoot. The other three sides work alike.
    if (left + dx < -15995) {
        MoveDX += left + dx + 16000;
        dx = -15995 - left;
    } else if (right + dx > halfX - 5) {
        MoveDX += right + dx - halfX;
        dx = halfX - 5 - right;
    }
    if (top + dy < -15995) {
        MoveDY += top + dy + 16000;
        dy = -15995 - top;
    } else if (bottom + dy > halfY - 5) {
        MoveDY += bottom + dy - halfY;
        dy = halfY - 5 - bottom;
    }
    // The frame moves along, so the next step is measured from the new place.
    MoveRect.translate(dx, dy);
}

void TVectPicture::EndMoveSelection()
{
    // From this number of objects on the views are not refreshed while the connections are made;
    // one repaint at the end replaces them.
    const bool massMove = qint64(FSelection.size()) >= EditorSettings().GetStartInvalidateNo();
    SuppressRefresh = true;
    TUpdateRegion region;
    try {
        ClearGrips();
        // Works on a copy, because AfterInsert can delete objects and change the selection.
        std::vector<TGraphObject *> objects;
        if (TGraphObject *drawing = EditorSettings().GetDrawingObject(); drawing && ContainsObject(drawing))
            objects.push_back(drawing);
        else
            objects = FSelection;
        for (TGraphObject *object : objects) {
            if (LayerFrozen(object))
                continue;
            object->AddToUpdateRegion(region);
            object->AfterInsert();
        }
        // A line drawn to nothing deletes itself in AfterInsert.
        objects.erase(std::remove_if(objects.begin(), objects.end(),
                                     [this](const TGraphObject *object) { return !ContainsObject(object); }),
                      objects.end());
        if (objects.size() == 1)
            objects.front()->MoveFinished();
        ClearMoving();
        for (TGraphObject *object : objects)
            if (!LayerFrozen(object) && IsInSelection(object))
                object->StoreState(TGraphObject::stSelected);
        SuppressRefresh = massMove;
        // Connections come after all objects are inserted at their new places, since they look for
        // partners there.
        RunPendingConnections(&region);
        SuppressRefresh = false;
        EndMulSelect();
        FlushReplaceList();
        region.InvalidatePicture(this);
    } catch (...) {
        // After an error the lists are emptied and refreshing is allowed again, or the next
        // operation would start with remains of this one.
        FReplaceList.clear();
        ClearMoving();
        SuppressRefresh = false;
        FModified = true;
        throw;
    }
    FReplaceList.clear();
    ClearMoving();
    SuppressRefresh = false;
    FModified = true;
}

void TVectPicture::MoveSelectionBy(qint32 dx, qint32 dy)
{
    BeginMoveSelection();
    ClampMove(dx, dy);
    for (TGraphObject *object : std::vector<TGraphObject *>(FMoving))
        object->MoveBy(dx, dy);
    EndMoveSelection();
    // ClampMove may have shortened the step, and the shortened values are the ones to record.
    RecordMoveUndo(dx, dy);
}

void TVectPicture::RecordMoveUndo(qint32 dx, qint32 dy)
{
    if ((dx == 0 && dy == 0) || !CanRecordUndo())
        return;
    auto step = std::make_unique<TUndoMove>();
    step->RecordSelection(*this);
    // The step stores the way back, because executing it is what undoes the move.
    step->DX = -dx;
    step->DY = -dy;
    FUndo->Add(std::move(step));
}

// ------------------------------------------------------------------ editing: re-place list

void TVectPicture::AddToReplaceList(TGraphObject *object)
{
    if (object && std::find(FReplaceList.begin(), FReplaceList.end(), object) == FReplaceList.end())
        FReplaceList.push_back(object);
}

void TVectPicture::FlushReplaceList()
{
    FState |= psReplacing;
    try {
        while (!FReplaceList.empty()) {
            // The object stays at the front while it is placed, so AddToReplaceList does not queue
            // it again from within its own placement.
            TGraphObject *object = FReplaceList.front();
            if (object->GetLayer() && !(object->GetObjOptions() & TGraphObject::goBeingDeleted))
                object->RedoPlacement();
            // The placement may have changed the list, so the front is compared before it is
            // erased. Only the pointer is compared, so this holds even if the object is gone.
            if (!FReplaceList.empty() && FReplaceList.front() == object)
                FReplaceList.erase(FReplaceList.begin());
            else
                Erase(FReplaceList, object);
        }
    } catch (...) {
        FState &= ~psReplacing;
        FReplaceList.clear();
        throw;
    }
    FState &= ~psReplacing;
    FReplaceList.clear();
}

// ------------------------------------------------------------------ editing: undo

bool TVectPicture::CanRecordUndo() const { return FUndo && !FUndo->Busy && !FReadOnly && !LabelsOnly; }

// True during a redo as well, since Run marks both stacks busy while the step executes.
bool TVectPicture::IsUndoExecuting() const { return FUndo && FUndo->Busy; }

std::unique_ptr<TDrawUndoPaste> TVectPicture::CreateUndoPaste() { return std::make_unique<TDrawUndoPaste>(); }

std::unique_ptr<TUndoDelete> TVectPicture::CreateUndoDelete(qint32 capacity)
{
    return std::make_unique<TUndoDelete>(this, capacity);
}

namespace {
constexpr qint64 KLayerFrozenText = 68109;   // "... nicht in die eingefrorene Ebene !B%S!b verschoben werden."
constexpr qint64 KLayerMissingText = 68110;  // "Die Zeichnung enthält keine Ebene !B%S!b."
} // namespace

void TVectPicture::MoveObjectToLayer(TGraphObject &object, const QString &layerName)
{
    TCustomLayer *layer = object.GetLayer();
    TLayer *target = FindLayerByName(layerName);
    if (!target || !target->IsUserOrDefault()) {
        ErrorBoxFmt(KLayerMissingText, {layerName});
        return;
    }
    if (target->GetFrozen() && !DrawingContext().UnfreezeOnMove) {
        ErrorBoxFmt(KLayerFrozenText, {layerName});
        return;
    }
    TUpdateRegion region = TUpdateRegion::CreateErasing();
    object.AddToUpdateRegion(region);
    auto step = std::make_unique<TUndoChangeLayer>();
    // Entered while the object is still on its old layer, which the step needs for the way back.
    step->AddObject(&object);
    // The object keeps its selection: the old layer lets go of it without the drawing forgetting it.
    if (auto *old = dynamic_cast<TLayer *>(layer))
        old->ObjectList().Delete(&object);
    object.SetLayerField(nullptr);
    // If the new layer refuses the object, it goes back to the old one and no step is recorded.
    if (!target->AddObject(&object)) {
        if (layer)
            layer->AddObject(&object);
        return;
    }
    if (CanRecordUndo())
        Undo()->Add(std::move(step));
    SetModified(true);
    object.AddToUpdateRegion(region);
    region.InvalidatePicture(object.GetPicture());
}

TVectPicture *VectPictureOf(const TGraphObject *object)
{
    // Null for an object without a layer, or on one that is not a TLayer.
    const auto *layer = dynamic_cast<const TLayer *>(object->GetLayer());
    return layer ? layer->GetVectPicture() : nullptr;
}

void TVectPicture::RecordChangeCellUndo(TGraphObject *object, const QString &text, qint32 col, bool addToLast)
{
    if (!object || !CanRecordUndo())
        return;
    auto step = std::make_unique<TUndoChangeCell>(object, col, text);
    if (addToLast)
        FUndo->AddToLast(std::move(step));
    else
        FUndo->Add(std::move(step));
}

void TVectPicture::UndoLast()
{
    if (FUndo && !LabelsOnly && !FReadOnly)
        FUndo->Undo();
}

void TVectPicture::RedoLast()
{
    if (FRedo && !LabelsOnly && !FReadOnly)
        FRedo->Redo();
}

// ------------------------------------------------------------------ editing: deleting

void TVectPicture::DeleteObject(TGraphObject *object, bool addToLast, bool clearGrips, bool recordUndo)
{
    Erase(FReplaceList, object);
    // A frozen object stays, but it has already left the re-place list.
    if (FReadOnly || !object || LayerFrozen(object))
        return;
    // An object still being drawn was never part of a recorded state, so its deletion is not
    // recorded either.
    const bool drawing = EditorSettings().GetDrawingObject() == object;
    TDrawUndoItem *opened = nullptr;
    // A step that is already collecting takes this object too, so an operation that deletes
    // several objects is undone in one go.
    if (recordUndo && CanRecordUndo() && !CurrentUndoItem() && !drawing) {
        TDrawUndoItem *step = addToLast ? FUndo->AddToLast(CreateUndoDelete(1)) : FUndo->Add(CreateUndoDelete(1));
        if (step)
            opened = CurrentUndoItem() = step;
    }
    if (clearGrips)
        ClearGrips();
    TUpdateRegion region(true);
    // The area is measured while the object still exists; the repaint follows after it is gone.
    object->AddToUpdateRegion(region);
    if (recordUndo && CurrentUndoItem() && !drawing) {
        // The step takes the object over and keeps it for undo, so it is not deleted here.
        CurrentUndoItem()->AddObject(object);
        if (object->GetLayer()) {
            // Refused by the step (in a group that stays): it stays where it is.
        }
    } else {
        // Without a step the object is freed at once: lists, layer and steps let go of it in turn
        // and the delete comes last.
        ForgetObject(object, true);
        if (auto *group = dynamic_cast<TGroupObject *>(object))
            group->DetachFromPicture();
        else if (auto *layer = dynamic_cast<TLayer *>(object->GetLayer()))
            layer->RemoveObject(object, true);
        ObjectFreed(object);
        delete object;
    }
    region.InvalidatePicture(this);
    // Only the call that opened the step closes it; a nested one leaves the collecting to its
    // caller.
    if (opened && CurrentUndoItem() == opened)
        CurrentUndoItem() = nullptr;
    FModified = true;
}

bool TVectPicture::DeleteTakenObjects(std::vector<TGraphObject *> objects, TUpdateRegion &region)
{
    // The objects taken carry a mark until their layers let go of them. Groups take their
    // members along; the layers that hold any of them are noted in the same walk.
    const auto clearMarks = [&objects] {
        for (TGraphObject *object : objects)
            object->SetInEditList(TGraphObject::elTaking, false);
    };
    std::unordered_set<const TCustomLayer *> holding;
    std::vector<std::tuple<TGraphObject *, TLayer *, qint32>> detached;
    try {
        const TCustomLayer *last = nullptr;
        // Runs by index because groups append their members to the list during the walk, which
        // would invalidate iterators. Nested groups are reached the same way.
        for (size_t i = 0; i < objects.size(); ++i) {
            TGraphObject *object = objects[i];
            // The mark also keeps an object that is already in the list from being appended again
            // through its group.
            object->SetInEditList(TGraphObject::elTaking, true);
            if (auto *group = dynamic_cast<TGroupObject *>(object))
                for (TGraphObject *member : group->Members())
                    if (!LayerFrozen(member) && !member->InEditList(TGraphObject::elTaking))
                        objects.push_back(member);
            object->AddToUpdateRegion(region);
            // Neighbours mostly share a layer, so the set is touched only when the layer changes.
            if (object->GetLayer() != last) {
                last = object->GetLayer();
                holding.insert(last);
            }
        }
        // Every layer lets go of its objects in one pass.
        std::vector<TLayer *> layers(FLayers);
        layers.push_back(FGroupLayer.get());
        layers.push_back(FConnectorLayer.get());
        detached.reserve(objects.size());
        for (TLayer *layer : layers) {
            if (!layer || !holding.count(layer))
                continue;
            // The place in the layer is kept with each object and handed to the undo step.
            for (const auto &[object, index] : layer->TakeMarkedObjects(TGraphObject::elTaking))
                detached.emplace_back(object, layer, index);
        }
    } catch (...) {
        // A mark that stayed would make a later deletion take the object along.
        clearMarks();
        throw;
    }
    // Objects listed twice or on none of the layers keep no mark.
    if (detached.size() != objects.size())
        clearMarks();
    auto *collecting = dynamic_cast<TUndoDelete *>(CurrentUndoItem());
    if (collecting)
        collecting->BeginBatch();
    for (const auto &[object, layer, index] : detached) {
        ForgetObject(object, true);
        if (collecting)
            collecting->AddDetached(object, layer, index);
    }
    if (!collecting) {
        // All references are dropped while the objects are still alive; only then does the first
        // delete follow.
        for (const auto &entry : detached)
            ObjectFreed(std::get<0>(entry));
        // Backwards through the layer order: connectors go first, then groups, then the objects
        // they refer to.
        for (auto at = detached.rbegin(); at != detached.rend(); ++at)
            delete std::get<0>(*at);
    }
    return !detached.empty();
}

void TVectPicture::DeleteSelection()
{
    if (!CanDelete(true))
        return;
    ClearGrips();
    FHotObject = FLastSelected = nullptr;
    const std::vector<TGraphObject *> selected(FSelection);
    const bool many = selected.size() > 1;
    if (many)
        BeginMulSelect();
    // Only a deletion of more than 100 objects shows the progress window.
    TEditProgress progress(selected.size() > 100, KDeletingText);
    TUpdateRegion region(true);
    std::vector<TGraphObject *> taken;
    QStringList frozen;
    try {
        // Sub-objects and the objects taken leave the selection; the others stay counted.
        std::vector<TGraphObject *> remaining;
        for (TGraphObject *object : selected) {
            if (IsSubObject(object))
                continue;
            if (!FReplaceList.empty())
                Erase(FReplaceList, object);
            if (object->CanEdit() && !LayerFrozen(object)) {
                taken.push_back(object);
                continue;
            }
            remaining.push_back(object);
            if (LayerFrozen(object) && !frozen.contains(object->GetLayerName()))
                frozen.append(object->GetLayerName());
        }
        // The selection is rebuilt from what stays, in one pass, so that the objects taken need
        // not be searched and erased one by one.
        ClearSelectionList();
        for (TGraphObject *object : remaining)
            AddToSelection(object);
        progress.Percent(50);
        DeleteTakenObjects(taken, region);
        // Runs after the objects are gone, so that neighbours are placed anew without them.
        FlushReplaceList();
    } catch (...) {
        FReplaceList.clear();
        if (many)
            EndMulSelect();
        throw;
    }
    DeselectAll(nullptr, false);
    FReplaceList.clear();
    region.InvalidatePicture(this);
    if (many)
        EndMulSelect();
    FModified = true;
    if (!frozen.isEmpty()) {
        QString names;
        for (const QString &name : frozen)
            names += QStringLiteral("|!B") + name + QStringLiteral("!b");
        // Each name was added with a separator in front; mid(1) drops the first one.
        ErrorBoxTextFmt(LoadNumberedText(KFrozenDeleteText) + QStringLiteral("||") + names.mid(1), {});
    }
}

void TVectPicture::DeleteSelectionWithUndo()
{
    if (!CanDelete(true))
        return;
    TDrawUndoItem *opened = nullptr;
    // DeleteSelection finds this step through CurrentUndoItem and hands it the objects. If an
    // outer operation already collects, the objects go into its step and none is opened here.
    if (CanRecordUndo() && !CurrentUndoItem())
        opened = CurrentUndoItem() = FUndo->Add(CreateUndoDelete(qint32(FSelection.size())));
    try {
        DeleteSelection();
    } catch (...) {
        // The step must stop collecting after an error too, or later deletions would end up in it.
        if (opened && CurrentUndoItem() == opened)
            CurrentUndoItem() = nullptr;
        throw;
    }
    if (opened && CurrentUndoItem() == opened)
        CurrentUndoItem() = nullptr;
    FModified = true;
}

bool TVectPicture::Cut()
{
    if (!CanDelete(true))
        return false;
    Copy();
    DeleteSelectionWithUndo();
    FModified = true;
    return true;
}

// ------------------------------------------------------------------ editing: clipboard

std::unique_ptr<TGraphClipBoard> &TVectPicture::ClipBoard()
{
    // One clipboard for the whole program, so objects can be copied in one drawing and pasted into
    // another.
    static std::unique_ptr<TGraphClipBoard> clipboard;
    return clipboard;
}

bool TVectPicture::Copy()
{
    if (!CanCopy())
        return false;
    ClipBoard().reset();
    ClipBoard() = std::make_unique<TGraphClipBoard>();
    // Without a source for the snap step the value 0 is passed.
    ClipBoard()->CopySelection(*this, SnapStepSource ? SnapStepSource() : 0);
    return true;
}

void TVectPicture::PasteAt(qint32 x, qint32 y)
{
    TGraphClipBoard *clipboard = ClipBoard().get();
    if (!clipboard)
        return;
    DeselectAll(nullptr, true);
    BeginMulSelect();
    try {
        const TUpdateRegion &b = clipboard->Bounds;
        qint32 dx = 0, dy = 0;
        // An undefined coordinate leaves the objects at the place they were copied from in that
        // direction.
        if (x != UndefInt) {
            // Pulls the paste back when it would pass the right limit: x is set so that the right
            // side ends at FXLimit - 16001. The sums are in 64 bits, as x comes from the caller.
            if (qint64(x) + (qint64(b.Right) - b.Left) >= qint64(FXLimit) - 16000)
                x = FXLimit + b.Left - 16000 - b.Right - 1;
            dx = x - b.Left;
        }
        if (y != UndefInt) {
            // y is the place of the bottom side. If the top would reach -16000 or less, y is set
            // so that it ends at -15999.
            if (qint64(y) + (qint64(b.Top) - b.Bottom) <= -16000)
                y = b.Bottom - b.Top - 16000 + 1;
            dy = y - b.Bottom;
        }
        clipboard->PasteOffsetX = dx;
        clipboard->PasteOffsetY = dy;
        // Pasting may create layers that this drawing lacks; the count shows whether the event is
        // due.
        const qint32 layersBefore = LayerCount();
        clipboard->PasteInto(*this, false, false, false);
        if (LayerCount() != layersBefore && OnAddedLayersDuringPaste)
            OnAddedLayersDuringPaste(this);
    } catch (...) {
        EndMulSelect();
        throw;
    }
    EndMulSelect();
}

bool TVectPicture::MirrorCopy(qint32 side, qint32 grid)
{
    if (!CanEditSelection())
        return false;
    // Mirrors on a clipboard of its own: when mirroring is not possible, the user's clipboard is
    // untouched. On success the mirrored objects replace its contents.
    auto clipboard = std::make_unique<TGraphClipBoard>();
    clipboard->CopySelection(*this, 0);
    bool mirrored = false;
    switch (side) {
    case 0: mirrored = clipboard->MirrorLeft(FZeroX, grid); break;
    case 1: mirrored = clipboard->MirrorRight(FZeroX, grid); break;
    case 2: mirrored = clipboard->MirrorUp(FZeroY, grid); break;
    default: mirrored = clipboard->MirrorDown(FZeroY, grid); break;
    }
    if (!mirrored)
        return false;
    const std::vector<TGraphObject *> kept(FSelection);
    ClipBoard() = std::move(clipboard);
    PasteAt(ClipBoard()->Bounds.Left, ClipBoard()->Bounds.Bottom);
    // A move by nothing: it takes the copies through AfterInsert and the pending connections, as
    // after a real move.
    BeginMoveSelection();
    EndMoveSelection();
    Q_UNUSED(kept);
    return true;
}

bool TVectPicture::MirrorToLeft(qint32 grid) { return MirrorCopy(0, grid); }
bool TVectPicture::MirrorToRight(qint32 grid) { return MirrorCopy(1, grid); }
bool TVectPicture::MirrorToTop(qint32 grid) { return MirrorCopy(2, grid); }
bool TVectPicture::MirrorToBottom(qint32 grid) { return MirrorCopy(3, grid); }

// ------------------------------------------------------------------ editing: groups and layers

void TVectPicture::Group()
{
    if (!CanGroup())
        return;
    // Grips of objects that become members go; the group shows none.
    ClearGrips();
    std::vector<TGraphObject *> members;
    // Deselect shortens the selection, hence the copy. The members give up their own selection and
    // the new group is selected for them.
    for (TGraphObject *object : std::vector<TGraphObject *>(FSelection))
        if (!object->GetGroup() && !IsSubObject(object) && object->CanEdit()) {
            object->Deselect();
            members.push_back(object);
        }
    TGroupObject *group = TGroupObject::CreateFromObjects(members);
    FGroupLayer->AddObject(group);
    group->SetState(TGraphObject::stSelected);
    if (CanRecordUndo())
        FUndo->Add(std::make_unique<TUndoGroup>(group));
    FModified = true;
}

void TVectPicture::DissolveSelectedGroups(bool freeGroups)
{
    // The list is copied at the start, so inner groups that get selected as freed members are not
    // dissolved in the same call: one level goes at a time.
    for (TGraphObject *object : std::vector<TGraphObject *>(FSelection)) {
        auto *group = dynamic_cast<TGroupObject *>(object);
        if (!group || group->GetGroup())
            continue;
        group->Deselect();
        for (TGraphObject *member : std::vector<TGraphObject *>(group->Members())) {
            // Walks a copy of the members, because each removal shortens the group's own list.
            group->RemoveMember(member);
            member->Select();
        }
        FGroupLayer->RemoveObject(group, true);
        if (FLastSelected == group)
            FLastSelected = nullptr;
        // With an undo step the group belongs to that step and must stay alive.
        if (freeGroups) {
            ObjectFreed(group);
            delete group;
        }
    }
}

void TVectPicture::Ungroup()
{
    if (!CanUngroup())
        return;
    // The step owns the dissolved groups; without one they are freed.
    const bool record = CanRecordUndo();
    // Recorded before the groups are taken apart, while they still know their members.
    if (record)
        FUndo->Add(std::make_unique<TUndoUnGroup>(*this, true));
    DissolveSelectedGroups(!record);
    FModified = true;
}

void TVectPicture::MoveSelectionToLayer(TLayer *target)
{
    if (!target || !CanMoveToLayer() || !target->IsUserOrDefault() || target->GetFrozen() ||
        std::find(FLayers.begin(), FLayers.end(), target) == FLayers.end())
        return;
    BeginUpdate();
    auto step = std::make_unique<TUndoChangeLayer>();
    for (TGraphObject *object : std::vector<TGraphObject *>(FSelection)) {
        auto *layer = dynamic_cast<TLayer *>(object->GetLayer());
        if (!layer || layer == target || dynamic_cast<TGroupObject *>(object) || !object->CanChangeLayer())
            continue;
        // Entered before the object leaves its layer, so the step still sees where it was.
        step->AddObject(object);
        // The object stays selected: the layer lets go of it without the drawing forgetting it.
        layer->ObjectList().Delete(object);
        object->SetLayerField(nullptr);
        target->AddObject(object);
    }
    // If no object could change its layer, the empty step is thrown away and not offered for undo.
    if (!step->Entries.empty() && CanRecordUndo())
        FUndo->Add(std::move(step));
    FModified = true;
    EndUpdate();
    RefreshViews();
}

void TVectPicture::MoveSelectionToLayer()
{
    if (!CanMoveToLayer())
        return;
    BeginUpdate();
    // The dialog answers the chosen layer or none; without one the call below returns at once.
    TCustomLayer *chosen = EditLayers(FActiveLayer ? FActiveLayer->GetName() : QString(), 1);
    EndUpdate();
    MoveSelectionToLayer(dynamic_cast<TLayer *>(chosen));
}

// ------------------------------------------------------------------ editing: connections

void TVectPicture::QueueConnection(TGraphObject *object)
{
    if (LabelsOnly || !object)
        return;
    // Objects with an owner are not queued themselves, except those of class 79.
    if (object->GetOwnerObject() && object->GetBaseObjClass() != 79)
        return;
    if (std::find(FConnectionQueue.begin(), FConnectionQueue.end(), object) != FConnectionQueue.end())
        return;
    // Before the queued objects of the same class.
    const auto at = std::lower_bound(FConnectionQueue.begin(), FConnectionQueue.end(), object,
                                     [](const TGraphObject *a, const TGraphObject *b) { return a->GetObjClass() < b->GetObjClass(); });
    // The queue stays sorted by class code: with 10, 20, 20 queued, a new 20 goes in directly
    // after the 10.
    FConnectionQueue.insert(at, object);
}

void TVectPicture::UnqueueConnection(TGraphObject *object) { Erase(FConnectionQueue, object); }

TGraphObject *TVectPicture::GetConnectedObject(TGraphObject *object, qint32 x, qint32 y, qint32 mode)
{
    TGraphObject *found = nullptr;
    if (OnGetConnectedToObjectForObject)
        OnGetConnectedToObjectForObject(this, object, x, y, found);
    return found;
}

void TVectPicture::EditLabels(TGraphObject *label)
{
    bool useDefaultProc = true;
    // The event can take over the editing by clearing the flag. The handler below gets no flag, so
    // the default editing runs after it.
    if (OnEditLabels)
        OnEditLabels(this, label, useDefaultProc);
    if (useDefaultProc && PlotDataLabelHandler)
        PlotDataLabelHandler(this, label);
    if (useDefaultProc && PlotDataEditing().EditLabels)
        PlotDataEditing().EditLabels(*this, label);
    RefreshViews();
}

void TVectPicture::RunPendingConnections(TUpdateRegion *region)
{
    if (LabelsOnly) {
        FConnectionQueue.clear();
        return;
    }
    // Taken once for the percentages; objects queued while others connect are still worked
    // through, as the loop runs until the queue is empty.
    const size_t count = FConnectionQueue.size();
    TEditProgress progress(count > 10, KConnectingText);
    try {
        size_t n = 0;
        while (!FConnectionQueue.empty()) {
            ++n;
            progress.Percent(RoundReal(double(n) / double(count) * 100));
            TGraphObject *object = FConnectionQueue.front();
            const bool addArea = region && !LayerFrozen(object);
            // The area is added before and, if the object answers that it connected, again
            // afterwards, so that both the old and the new course are repainted. After a false
            // answer the object is not asked again.
            if (addArea)
                object->AddToUpdateRegion(*region);
            if (object->ConnectEnds(region) && addArea)
                object->AddToUpdateRegion(*region);
            // The object stayed at the front during its connecting, so that QueueConnection did
            // not take it twice. It is removed by pointer if the queue has changed meanwhile.
            if (!FConnectionQueue.empty() && FConnectionQueue.front() == object)
                FConnectionQueue.erase(FConnectionQueue.begin());
            else
                Erase(FConnectionQueue, object);
        }
    } catch (...) {
        // What is left after an error is dropped and not tried again at the next occasion.
        FConnectionQueue.clear();
        throw;
    }
    FConnectionQueue.clear();
}

void TVectPicture::AddConnector(TGraphObject *connector)
{
    if (!connector)
        return;
    // A connector that already lies on a layer is not added a second time.
    if (!connector->GetLayer())
        FConnectorLayer->AddObject(connector);
    if (connector->GetState() != TGraphObject::stHidden)
        connector->Repaint();
}

// ------------------------------------------------------------------ underlays, kinds, windows

void TVectPicture::CollectUnderlays(std::vector<TVectPicture *> &list) const
{
    list.clear();
    TVectPicture *underlay = GetUnderlay2();
    // A drawing named as its own underlay is left out, or it would be painted twice.
    if (underlay && underlay != this)
        list.push_back(underlay);
}

void TVectPicture::PaintMoving(TDrawDevice &device, double scale) const
{
    if (GripsFrozen)
        return;
    for (TGraphObject *object : FMoving)
        if (object->GetState() == TGraphObject::stMoving && (!object->GetLayer() || object->GetLayer()->GetFVisible()))
            object->PaintObject(device, scale);
}

void TVectPicture::PaintUnderlays(QPainter &painter, double scale)
{
    std::vector<TVectPicture *> list;
    CollectUnderlays(list);
    for (TVectPicture *underlay : list)
        underlay->Paint(painter, false, scale);
}

qint32 TVectPicture::GetKindGlyph() const
{
    const TDrawingModuleState *module = DrawingModuleState();
    return module ? module->PictureKindGlyph(FKind) : -1;
}

TDrawView *TVectPicture::FindWindow(const TDrawView *excluded) const
{
    QList<TDrawView *> windows;
    for (TDrawView *window : FWindows)
        windows.append(window);
    return FindDrawWindow(windows, excluded, EditorSettings().ActiveDrawView());
}

void TVectPicture::ZoomViewsToExtents(double margin)
{
    if (IsUpdating() || SuppressRefresh)
        return;
    // A copy, since a window may leave the list while it zooms.
    for (TDrawView *window : std::vector<TDrawView *>(FWindows))
        if (window->IsShowing())
            window->ZoomToExtents(margin);
}

// ------------------------------------------------------------------ layers of another drawing

std::vector<std::unique_ptr<TLayer>> TVectPicture::MatchLayersTo(TVectPicture &other)
{
    std::vector<std::unique_ptr<TLayer>> taken;
    // Layers that only the other drawing has are taken off it and handed to the caller, who owns
    // them with their objects. Each removal also empties the other drawing's undo and redo stacks.
    for (TLayer *layer : std::vector<TLayer *>(other.FLayers))
        if (!FindLayerByName(layer->GetName())) {
            other.RemoveLayer(layer);
            taken.emplace_back(layer);
        }
    for (const TLayer *layer : FLayers) {
        TLayer *target = other.FindLayerByName(layer->GetName());
        if (!target) {
            // Named and numbered as this layer before it joins (predefined layers take no name).
            target = new TLayer();
            CopyLayerSettings(*layer, *target);
            // AddLayer would repaint the other drawing's windows for each new layer.
            other.BeginUpdate();
            other.AddLayer(target);
            other.EndUpdate();
        }
        const qint32 number = target->GetNumber();
        CopyLayerSettings(*layer, *target);
        target->SetNumber(number);
    }
    // The same order as here.
    for (size_t k = 0; k < FLayers.size(); ++k) {
        // With A, B, C here and C, A, B there, A moves to the front (A, C, B) and then B to the
        // second place (A, B, C).
        TLayer *target = other.FindLayerByName(FLayers[k]->GetName());
        const auto at = std::find(other.FLayers.begin(), other.FLayers.end(), target);
        if (at == other.FLayers.end() || k >= other.FLayers.size())
            continue;
        other.FLayers.erase(at);
        other.FLayers.insert(other.FLayers.begin() + qsizetype(k), target);
    }
    // Ids may have changed: the Id list follows.
    other.FLayersById.clear();
    for (TLayer *layer : other.FLayers)
        other.EnterById(layer);
    return taken;
}

std::function<TCustomLayer *(TVectPicture &, const QString &, qint32)> &TVectPicture::DefaultLayersEditor()
{
    static std::function<TCustomLayer *(TVectPicture &, const QString &, qint32)> editor;
    return editor;
}

TVectPicture::TPlotDataEditing &TVectPicture::PlotDataEditing()
{
    static TPlotDataEditing editing;
    return editing;
}

TCustomLayer *TVectPicture::EditLayers(const QString &layerName, qint32 selMode)
{
    // The ways to edit are tried in order: the event, the plot data handler, the plot data editing
    // and at last the default editor. One that does the work itself keeps the later ones from
    // running.
    bool useDefaultProc = true;
    TCustomLayer *chosen = nullptr;
    if (OnEditLayers)
        OnEditLayers(this, layerName, selMode, useDefaultProc, chosen);
    if (useDefaultProc && PlotDataLayersHandler)
        PlotDataLayersHandler(this, layerName, selMode, useDefaultProc, chosen);
    if (useDefaultProc) {
        const bool plotted = PlotDataEditing().EditLayers && PlotDataEditing().EditLayers(*this, layerName, selMode, chosen);
        if (!plotted && DefaultLayersEditor())
            chosen = DefaultLayersEditor()(*this, layerName, selMode);
    }
    // Fired whoever did the editing, and also when nothing was chosen.
    if (OnEditLayersEnd)
        OnEditLayersEnd(this);
    // The dialog may have added, renamed or removed layers.
    if (TLayerChoiceBox *box = TLayerChoiceBox::Editor(); box && box->Owner == this)
        FillLayerBox();
    RefreshViews();
    return chosen;
}

// ------------------------------------------------------------------ objects by identifier

void TVectPicture::Broadcast(void *value)
{
    for (TLayer *layer : std::vector<TLayer *>(FLayers))
        layer->Broadcast(value);
}

void TVectPicture::BroadcastToLayers(void *value)
{
    // Goes straight to each object, while Broadcast leaves the passing on to the layer.
    for (TLayer *layer : std::vector<TLayer *>(FLayers))
        for (TGraphObject *object : layer->Snapshot())
            object->HandleBroadcast(value);
}

void TVectPicture::FocusEditorWindow()
{
    if (TDrawWindowTarget *window = DrawingActionServices().CurrentDrawWindow(); window && window->CanFocus())
        window->TakeFocus();
}

bool TVectPicture::SetObjectText(const QString &idStr, const QString &text, bool withGroups, bool show)
{
    TGraphObject *object = FindObjectByIdStr(idStr);
    if (!object)
        return false;
    object->SetObjectText(text);
    // The groups around the object are shown or hidden with it, up to the outermost one.
    std::vector<TGraphObject *> targets{object};
    if (withGroups)
        for (TGraphObject *group = object->GetGroup(); group; group = group->GetGroup())
            targets.push_back(group);
    for (TGraphObject *target : targets) {
        if (show) {
            // A hidden target is made visible before it is painted.
            if (!target->GetVisible())
                target->ShowRaw();
            target->PaintOnViews();
        } else {
            target->HideInvalidate();
        }
    }
    return true;
}

// ------------------------------------------------------------------ copies beside the selection

namespace {
bool DiagramOrPlan(quint8 kind) { return kind == 0 || kind == 1 || kind == 4; }
} // namespace

bool TVectPicture::CanNextTop() const { return DiagramOrPlan(FKind) && CanEditSelection() && bool(OnNextTop); }

bool TVectPicture::CanNextSide() const
{
    return DiagramOrPlan(FKind) && CanEditSelection() && (OnNextLeft || OnNextRight);
}

namespace {
// Fires a copy event with its state flag set for the time, also when it fails.
void FireNext(TVectPicture &picture, quint32 &state, quint32 flag,
              const std::function<void(TVectPicture *)> &event)
{
    // The flag also stops a handler that asks for the same copy again from running into itself. An
    // event that is not set does nothing.
    if (!event || (state & flag))
        return;
    state |= flag;
    try {
        event(&picture);
    } catch (...) {
        state &= ~flag;
        throw;
    }
    state &= ~flag;
}
} // namespace

void TVectPicture::NextTop() { FireNext(*this, FState, psNextTop, OnNextTop); }
void TVectPicture::NextLeft() { FireNext(*this, FState, psNextLeft, OnNextLeft); }
void TVectPicture::NextRight() { FireNext(*this, FState, psNextRight, OnNextRight); }

// ------------------------------------------------------------------ painting for blocks, recalculation

void TVectPicture::PaintShiftedSafe(QPainter &painter, qint32 dx, qint32 dy, double scale, quint8 state)
{
    // PaintShifted puts every object back also when one fails.
    PaintShifted(painter, dx, dy, scale, state);
}

void TVectPicture::PaintTransformed(QPainter &painter, qint32 x0, qint32 y0, double c, double s, double scale,
                                    quint8 state)
{
    TPaintScope scope(painter, *this);
    for (TLayer *layer : FLayers) {
        if (!layer->GetFVisible() || layer->Count() == 0)
            continue;
        // The state painted last is forgotten for each layer, so the first object does not rely on
        // what was painted before.
        DrawingContext().LastPaintedState = -1;
        for (TGraphObject *object : layer->Snapshot()) {
            if (object->GetBaseObjClass() == 35)
                continue;
            const quint8 old = quint8(object->GetState());
            // Only the state changes here: the rotation and shift go to DrawTransformed as
            // arguments, so unlike PaintShifted no position has to be put back.
            object->StoreState(state);
            try {
                object->DrawTransformed(scope.Device, x0, scale, c, s, y0);
            } catch (...) {
                object->StoreState(old);
                throw;
            }
            object->StoreState(old);
        }
    }
    scope.Device.RestoreDrawObjects();
}

void TVectPicture::RecalculateAll()
{
    for (TLayer *layer : FLayers)
        for (TGraphObject *object : layer->Snapshot()) {
            // The object comes first, so that its children are brought up to date from its new
            // values.
            object->Recalculate();
            if (object->GetChildCount() > 0)
                object->ChildrenChanged();
        }
}


