#include "graph/VectPicture.h"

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

#include <QGuiApplication>
#include <QTimer>
#include <algorithm>

namespace {
constexpr qint64 KLayerExistsText = 2575;   // a predefined layer of that name exists
constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data
// The least bytes of a stored view (empty name, rectangle) and of a stored layer record.
constexpr qint64 KLeastViewBytes = 2 + 16;
constexpr qint64 KLeastLayerBytes = 34;
constexpr qint64 KLeastOldLayerBytes = 1 + 2 + 32 + 2 + 1 + 4 + 2 + 8 + 2 + 2 + 2;

template <class T> void Erase(std::vector<T *> &list, const T *item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Raises the format error for a count that cannot fit the bytes left; answers how many entries
// to reserve (none while the bytes left are unknown: the list grows as entries come).
size_t CheckCount(qint64 count, qint64 leastBytes, const TObjectStream &stream, const QString &what)
{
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

TVectPicture::TVectPicture(QObject *owner) : TVectPicture(owner, TLoading{})
{
    FGroupLayer = NewInternalLayer(QStringLiteral("G"));
    FGroupLayer->SetPenColor(DrawingContext().GroupFrameColor);
    FGripLayer = NewInternalLayer(QStringLiteral("S"));
    FGripLayer->SetBrushColor(DrawingContext().SelectorColor);
    FConnectorLayer = NewInternalLayer(QStringLiteral("L"));
    SetConnectorLayerLook(*FConnectorLayer);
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
    FModified = false;
    FUndo = std::make_unique<TCustomUndoRedo>(this);
    FRedo = std::make_unique<TCustomUndoRedo>(this);
    AfterCreate();
}

TVectPicture::~TVectPicture()
{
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

std::unique_ptr<TLayer> TVectPicture::NewInternalLayer(const QString &name)
{
    auto layer = std::make_unique<TLayer>();
    layer->SetName(name);
    layer->SetPictureField(this);
    return layer;
}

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
    FXLimit = value <= 0 || value > KDrawingLimit ? KDrawingLimit : value;
}

void TVectPicture::SetYLimit(qint32 value)
{
    FYLimit = value <= 0 || value > KDrawingLimit ? KDrawingLimit : value;
}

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

void TVectPicture::SetActiveLayer(TLayer *layer)
{
    if (FReadOnly)
        return;
    if (!layer)
        layer = FindLayerById(0);
    FActiveLayer = layer;
}

void TVectPicture::AppendLayer(TLayer *layer)
{
    FLayers.push_back(layer);
    EnterById(layer);
    layer->SetPictureField(this);
}

void TVectPicture::EnterById(TLayer *layer)
{
    if (layer->GetId() <= 0)
        return;
    const auto at = std::lower_bound(FLayersById.begin(), FLayersById.end(), layer->GetId(),
                                     [](const TLayer *l, qint32 id) { return l->GetId() < id; });
    if (at == FLayersById.end() || (*at)->GetId() != layer->GetId())
        FLayersById.insert(at, layer);
}

void TVectPicture::AddLayer(TLayer *layer)
{
    if (!layer)
        return;
    if (std::find(FLayers.begin(), FLayers.end(), layer) != FLayers.end()) {
        layer->SetPictureField(this);
        return;
    }
    if (TLayer *listed = FindLayerByName(layer->GetName())) {
        if (layer->GetUserLayer())
            layer->SetName(UniqueLayerName(layer->GetName()));
        else if (!listed->GetUserLayer())
            throw EGraphError(LoadNumberedTextFmt(KLayerExistsText, {objectName(), layer->GetName()}));
        else
            listed->SetName(UniqueLayerName(listed->GetName()));
    }
    AppendLayer(layer);
    if (FLayers.size() == 1)
        SetCurLayer(layer);
    FModified = true;
    RefreshViews();
}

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
    FSelection.clear();
    FMoving.clear();
    if (FGripLayer)
        FGripLayer->FreeObjects();
    layer->SetPictureField(nullptr);
    FLayers.erase(at);
    Erase(FLayersById, layer);
    if (wasCurrent)
        SetCurLayer(FLayers.empty() ? nullptr : FLayers.front());
    ClearUndo();
    ClearRedo();
    FModified = true;
    RefreshViews();
}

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
    for (TLayer *layer : std::vector<TLayer *>(FLayers)) {
        if (layer->Count() != 0)
            continue;
        if (FActiveLayer == layer)
            SetActiveLayer(FDefaultLayer != layer ? FDefaultLayer : nullptr);
        RemoveLayer(layer);
        delete layer;
    }
}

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

TLayer *TVectPicture::FindDefaultLayer()
{
    FDefaultLayer = FindLayerById(0);
    if (!FDefaultLayer)
        if ((FDefaultLayer = FindLayerByName(QStringLiteral("0"))))
            FDefaultLayer->SetId(0);
    return FDefaultLayer;
}

void TVectPicture::RepairLayerNames()
{
    FindDefaultLayer();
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
    const TVectPicture scratch;
    for (const TLayer *source : scratch.FLayers)
        if (TLayer *target = FindLayerByName(source->GetName())) {
            const qint32 number = target->GetNumber();
            CopyLayerSettings(*source, *target);
            target->SetNumber(number);
        }
}

// ------------------------------------------------------------------ update blocks and windows

void TVectPicture::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
}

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

void TVectPicture::InvalidateViews()
{
    for (TDrawView *window : FWindows)
        window->InvalidatePixels(QRect(QPoint(0, 0), window->PixelSize()), true);
}

void TVectPicture::AddWindow(TDrawView *window)
{
    if (!window || std::find(FWindows.begin(), FWindows.end(), window) != FWindows.end())
        return;
    FWindows.push_back(window);
    if (FWindows.size() == 1) {
        FRedrawTimer = new QTimer(this);
        FRedrawTimer->setInterval(DrawingContext().DrawDelay);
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

bool TVectPicture::CanRedo() const { return !LabelsOnly && !FReadOnly && FRedo && FRedo->CanUndo(); }

// ------------------------------------------------------------------ editing lists

void TVectPicture::ForgetObject(TGraphObject *object, bool fromSelection)
{
    // A selected object is in the selection list; one that is not selected is not there.
    if (fromSelection)
        Erase(FSelection, object);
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
    for (TLayer *layer : std::vector<TLayer *>(FLayers))
        action(*layer);
}

void TVectPicture::MoveAll(qint32 dx, qint32 dy)
{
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

void TVectPicture::Reset()
{
    FGripLayer->FreeObjects();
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

void TVectPicture::AfterLoad()
{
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
    FState &= ~(psAfterLoad | psLoading);
}

// ------------------------------------------------------------------ numbering and storing

void TVectPicture::AssignIndexes(qint32 &counter)
{
    FIndexFirst = counter;
    FConnectorLayer->AssignIndex(counter);
    FGroupLayer->AssignIndex(counter);
    qint32 number = 0;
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
    AssignIndexes(counter);
    StoreToStream(stream);
}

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
    std::unique_ptr<TVectPicture> picture(new TVectPicture(nullptr, TLoading{}));
    picture->ReadCurrent(stream);
    picture->setParent(owner);
    return picture.release();
}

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

void TVectPicture::ReadUserLayerCount(TObjectStream &stream, qint32 count, qint32 leastBytes)
{
    FLayers.reserve(CheckCount(count, leastBytes, stream, QStringLiteral("TVectPicture")));
}

void TVectPicture::ReadCurrent(TObjectStream &stream)
{
    FState |= psLoading;
    FNameStr = stream.ReadString();
    FKind = stream.ReadByte();
    if (FKind == 4)
        FKind = 1;
    if (FKind == 1)
        FKind = 2;
    FReserved = stream.ReadInteger();
    stream.ReadInteger();
    stream.ReadInteger();
    FXLimit = FYLimit = KDrawingLimit;
    FIndexFirst = stream.ReadInteger();
    FIndexLast = stream.ReadInteger();
    FRefFirst = stream.ReadInteger();
    FRefLast = stream.ReadInteger();
    const qint32 viewCount = stream.ReadInteger();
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
    SetConnectorLayerLook(*FConnectorLayer);
    const qint32 count = stream.ReadInteger();
    FZeroX = stream.ReadInteger();
    FZeroY = stream.ReadInteger();
    ReadUserLayerCount(stream, count, KLeastLayerBytes);
    for (qint32 i = 0; i < count; ++i) {
        auto layer = std::make_unique<TLayer>();
        layer->SetPictureField(this);
        layer->Load(stream);
        AppendLayer(layer.release());
    }
    ResolveGroups();
    FCurLayer = FLayers.empty() ? nullptr : FLayers.front();
    FGroupLayer->ObjectList().SetDuplicates(true);
    FinishLoad();
    FindDefaultLayer();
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
    RepairLayerNames();
    ResetDefaultLayerSettings();
    FActiveLayer = FDefaultLayer;
}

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
            TGraphObject *member = FindObjectById(id);
            if (!member)
                member = FGroupLayer->FindObjectById(id);
            if (member && member != group)
                group->AddMember(member);
        }
        group->ClearMemberIds();
    }
}

void TVectPicture::DropEmptyGroups()
{
    for (TGraphObject *object : FGroupLayer->Snapshot()) {
        const auto *group = dynamic_cast<TGroupObject *>(object);
        if (!group || !group->Members().empty())
            continue;
        FGroupLayer->RemoveObject(object);
        delete object;
    }
}

void TVectPicture::FinishLoad()
{
    FWindows.reserve(2);
    FSelection.reserve(50);
    FMoving.reserve(50);
    FGripLayer = NewInternalLayer(QStringLiteral("S"));
    FGripLayer->SetBrushColor(DrawingContext().SelectorColor);
    DropEmptyGroups();
}
