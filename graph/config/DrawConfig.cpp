/*
 * Holds the shared state of the drawing tools: the mode, the objects being inserted or drawn, the
 * pick set, the colours and the open windows. SetSelMode is the centre of a tool change: it frees
 * the tool object, stores the mode and lets FinishDrawing keep or discard the unfinished object.
 * ForgetObject clears the references to an object and has to run before that object is deleted.
 * TDrawToolStateScope saves the tool state and puts it back when it ends. TDrawWndConfig
 * separately keeps scale, grid and snap for its attached windows and tells them about changes.
 */
#include "graph/config/DrawConfig.h"

#include "graph/config/DrawingCursors.h"
#include "graph/document/Layer.h"
#include "graph/document/PictureUndo.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/objects/GraphObject.h"
#include "graph/objects/PictureViews.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFunctions.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace {
// Maps 0 to 100 % onto 0 to 253, so full level stays just below pure white: 80 gives 202.4,
// rounded to 202.
quint8 GreyLevelColorByte(quint8 level) { return quint8(std::lround(level * 253.0 / 100.0)); }
} // namespace

// ---------------------------------------------------------------------------- TGlobalDrawConfig

TGlobalDrawConfig::TGlobalDrawConfig()
{
    // The drawing context starts with the grey levels (80 and 60 %) and the grey of 80 %; the
    // setters below keep it in step.
    FPickSet.set(255);
}

TGlobalDrawConfig::~TGlobalDrawConfig()
{
    // Deregisters only when this object is the registered one, so destroying another instance
    // leaves the editor's settings in place.
    if (&EditorSettings() == this)
        SetEditorSettings(nullptr);
}

TGlobalDrawConfig &GlobalDrawConfig()
{
    // Built at the first call and destroyed at program exit, so every caller shares the same
    // instance.
    static TGlobalDrawConfig config;
    return config;
}

qint32 TGlobalDrawConfig::GetDrawDelay() const { return DrawingContext().DrawDelay; }
void TGlobalDrawConfig::SetDrawDelay(qint32 value) { DrawingContext().DrawDelay = value; }

qint32 TGlobalDrawConfig::GetSelectorColor() const { return DrawingContext().SelectorColor; }
void TGlobalDrawConfig::SetSelectorColor(qint32 value) { DrawingContext().SelectorColor = value; }

qint32 TGlobalDrawConfig::GetConnectorPenColor() const { return DrawingContext().ConnectorPenColor; }
void TGlobalDrawConfig::SetConnectorPenColor(qint32 value) { DrawingContext().ConnectorPenColor = value; }

qint32 TGlobalDrawConfig::GetConnectorBrushColor() const { return DrawingContext().ConnectorBrushColor; }
void TGlobalDrawConfig::SetConnectorBrushColor(qint32 value) { DrawingContext().ConnectorBrushColor = value; }

qint32 TGlobalDrawConfig::GetGroupFrameColor() const { return DrawingContext().GroupFrameColor; }
void TGlobalDrawConfig::SetGroupFrameColor(qint32 value) { DrawingContext().GroupFrameColor = value; }

quint8 TGlobalDrawConfig::GetSelMode() const { return FSelMode; }

qint32 TGlobalDrawConfig::GetMinScreenTextHeigh_cm() const
{
    // The setter stores the value as it comes; the undefined mark and anything below 1 turn into 1
    // only here.
    return IsUndefinedInt(FMinScreenTextHeigh) ? 1 : std::max(1, FMinScreenTextHeigh);
}

void TGlobalDrawConfig::SetMinScreenTextHeigh_cm(qint32 value) { FMinScreenTextHeigh = value; }

qint32 TGlobalDrawConfig::GetConSize() const { return FConSize; }

void TGlobalDrawConfig::SetConSize(qint32 value) { FConSize = std::max(2, value); }

qint32 TGlobalDrawConfig::GetPanTimerInterval() const
{
    return IsUndefinedInt(FPanTimerInterval) ? 2000 : FPanTimerInterval;
}

void TGlobalDrawConfig::SetPanTimerInterval(qint32 value)
{
    FPanTimerInterval = value;
    // The field keeps the raw value, undefined included, while the drawing context gets the
    // resolved one, 2000 for undefined.
    DrawingContext().PanTimerInterval = GetPanTimerInterval();
}

qint32 TGlobalDrawConfig::GetLightGrayColor() const { return qint32(DrawingContext().LightGrayColor); }

qint32 TGlobalDrawConfig::GetDefMonoColor() const { return FDefMonoColor; }

// Undefined is replaced when storing, unlike the pan interval, so the getter needs no fallback.
void TGlobalDrawConfig::SetDefMonoColor(qint32 value) { FDefMonoColor = IsUndefinedInt(value) ? 0x808080 : value; }

bool TGlobalDrawConfig::GetThreadCursor() const { return FThreadCursor; }

void TGlobalDrawConfig::SetThreadCursor(bool value)
{
    if (value == FThreadCursor)
        return;
    // The new value is stored before the cursors are loaded again; the check above spares the
    // reload when nothing changes.
    FThreadCursor = value;
    LoadDrawingCursors();
}

// 255 marks a level that was not set and reads as 80 here; GetD_LightGrayLevel returns the raw
// field instead.
quint8 TGlobalDrawConfig::GetLightGrayLevel() const { return FD_LightGrayLevel == 255 ? 80 : FD_LightGrayLevel; }

quint8 TGlobalDrawConfig::GetD_LightGrayLevel() const { return FD_LightGrayLevel; }

void TGlobalDrawConfig::SetD_LightGrayLevel(quint8 value)
{
    value = std::min<quint8>(value, 100);
    if (value == FD_LightGrayLevel)
        return;
    // The field must be stored first, because the level and the colour below are both read back
    // through GetLightGrayLevel. A value of 50 gives 126.5, rounded to 127, for all three colour
    // parts.
    FD_LightGrayLevel = value;
    DrawingContext().LightGrayLevel = GetLightGrayLevel();
    const quint8 grey = GreyLevelColorByte(GetLightGrayLevel());
    DrawingContext().LightGrayColor = quint32(RGBColor(grey, grey, grey));
}

quint8 TGlobalDrawConfig::GetInactiveLevel() const { return FD_InactiveLevel == 255 ? 60 : FD_InactiveLevel; }

quint8 TGlobalDrawConfig::GetD_InactiveLevel() const { return FD_InactiveLevel; }

void TGlobalDrawConfig::SetD_InactiveLevel(quint8 value)
{
    FD_InactiveLevel = std::min<quint8>(value, 100);
    // The context gets the resolved level, so the unset mark 255 never reaches it from here.
    DrawingContext().InactiveLevel = GetInactiveLevel();
}

// Holding F3 inverts the stored setting only while the key is down; FConnSupport itself does not
// change.
bool TGlobalDrawConfig::GetConnSupport() const { return DrawKeyDown(TDrawKey::F3) ? !FConnSupport : FConnSupport; }

void TGlobalDrawConfig::SetConnSupport(bool value)
{
    FConnSupport = value;
    FConnectDistance = value ? FDefaultAutoConnectDist : 0;
}

qint32 TGlobalDrawConfig::GetSnapConnectDistance() const
{
    // Without connection support, or with the right Alt key held, the distance is 1 and not the
    // stored one.
    return GetConnSupport() && !DrawKeyDown(TDrawKey::RightAlt) ? FConnectDistance : 1;
}

void TGlobalDrawConfig::SetHighlightedObject(TGraphObject *object)
{
    if (object == FHighlightedObject)
        return;
    TGraphObject *old = FHighlightedObject;
    // The field changes before either repaint, so an object that asks for the highlighted one
    // while painting already gets the new answer.
    FHighlightedObject = object;
    if (old)
        old->Repaint();
    if (object)
        object->Repaint();
}

void TGlobalDrawConfig::SetSelMode(quint8 mode)
{
    if (TGraphObject *parked = FToolObject) {
        // SetInsertingObject puts the same pointer into FToolObject and FInsertingObject, so
        // ForgetObject has to clear all references before the delete; otherwise ResetDrawTool
        // would free the object a second time.
        FToolObject = nullptr;
        ForgetObject(parked);
        // Freeing takes the object out of its drawing; no undo step is recorded.
        delete parked;
    }
    ClearPending();
    SetHighlightedObject(nullptr);
    // The mode is stored before FinishDrawing because that method reads it: a change to window
    // zoom, dynamic zoom or panning leaves the object being drawn untouched.
    FSelMode = mode;
    FinishDrawing();
    if (OnToolChange)
        OnToolChange(mode);
}

void TGlobalDrawConfig::FinishDrawing()
{
    TGraphObject *object = FDrawingObject;
    if (!object || FSelMode == smZoomWindow || FSelMode == smZoomDynamic || FSelMode == smPan)
        return;
    DrawingPlaced = false;
    NextVertexPending = false;
    // The object is told whether its last vertex was fixed by a click; the flag is therefore reset
    // only at the end of the method.
    object->DropRubberVertex(VertexFixedByClick);
    // Cleared before the picture is called, so a call that leads back into FinishDrawing finds no
    // object and returns at once.
    FDrawingObject = nullptr;
    TVectPicture *picture = VectPictureOf(object);
    if (object->GetState() == TGraphObject::stMoving)
        object->StoreState(TGraphObject::stNormal);
    // A polyline keeps its vertices; any other object still being drawn is only the rubber
    // image of its first click.
    if (object->KeepsDrawnShape()) {
        // What was drawn stays: in place and selected, as after the last click.
        if (picture) {
            picture->ClearMoving();
            picture->DeselectAll(nullptr, true);
        }
        if (object->GetObjOptions() & TGraphObject::goInserting)
            object->AfterInsert();
        if (picture) {
            // Tested after AfterInsert, so only an object that is in the picture at this point
            // gets selected.
            if (picture->ContainsObject(object))
                picture->Select(object, false);
            picture->InvalidateViews();
        } else {
            object->SetState(TGraphObject::stSelected);
        }
    } else {
        // Nothing drawn: the object and its placing step go without undo.
        ForgetObject(object);
        if (picture) {
            // The undo item is looked up by the object, so it is removed while the object still
            // exists.
            if (picture->Undo())
                picture->Undo()->RemoveItemOf(object);
            picture->ClearMoving();
            picture->DeleteObject(object, false, true, false);
        } else {
            // An object without a picture has nobody else here to delete it.
            delete object;
        }
    }
    SetHighlightedObject(nullptr);
    VertexFixedByClick = false;
}

namespace {
// Picks a window by falling demands: the active one, then a visible one larger than 1 by 1, then
// any visible one, then the last in the list. With A, B and C listed and C excepted, a hidden A
// and a visible B of size 1 by 1 give B in the second loop; if both are hidden, the backward
// search also gives B. The result is null for an empty list or when only the excepted window is in
// it.
TDrawConfigClient *FindWindowIn(const std::vector<TDrawConfigClient *> &windows, TDrawConfigClient *active,
                                TDrawConfigClient *except)
{
    if (windows.empty())
        return nullptr;
    // The active window may belong to the other list (data or results), so it counts only if it is
    // in this one.
    const auto listed = [&windows](TDrawConfigClient *w) {
        return std::find(windows.begin(), windows.end(), w) != windows.end();
    };
    if (active && active != except && listed(active))
        return active;
    // Without an exception the first window is returned even if it is hidden.
    if (!except)
        return windows.front();
    for (TDrawConfigClient *w : windows)
        if (w != except && w->IsWindowVisible() && w->WindowSize().width() > 1 && w->WindowSize().height() > 1)
            return w;
    for (TDrawConfigClient *w : windows)
        if (w != except && w->IsWindowVisible())
            return w;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it != except)
            return *it;
    return nullptr;
}
} // namespace

void TGlobalDrawConfig::AddDrawWindow(TDrawConfigClient *window, bool results)
{
    auto &list = results ? FResWindows : FDataWindows;
    // Null and repeated windows are ignored, so a window stands at most once in each list.
    if (window && std::find(list.begin(), list.end(), window) == list.end())
        list.push_back(window);
}

void TGlobalDrawConfig::RemoveDrawWindow(TDrawConfigClient *window)
{
    // The window leaves both lists and all roles, as a pointer left in any of them would outlive
    // the window.
    for (auto *list : {&FDataWindows, &FResWindows})
        list->erase(std::remove(list->begin(), list->end(), window), list->end());
    for (TDrawConfigClient *&role : FRoles)
        if (role == window)
            role = nullptr;
}

void TGlobalDrawConfig::SetActiveWindow(TDrawConfigClient *window)
{
    if (!window) {
        // Null takes the active window out of every role it holds; roles held by other windows
        // stay.
        TDrawConfigClient *old = FRoles[wrActive];
        for (TDrawConfigClient *&role : FRoles)
            if (role == old)
                role = nullptr;
        return;
    }
    // A window takes the active role and one of four roles by picture kind and labels; kind 3 also
    // takes wrKind3. A labels-only window of kind 3 thus fills wrActive, wrKind3 and
    // wrLabelsOnlyKind3. The other roles keep their earlier windows, so the last active window of
    // each sort stays known.
    FRoles[wrActive] = window;
    const bool kind3 = window->WindowPictureKind() == 3;
    if (kind3)
        FRoles[wrKind3] = window;
    if (window->WindowLabelsOnly())
        FRoles[kind3 ? wrLabelsOnlyKind3 : wrLabelsOnly] = window;
    else
        FRoles[kind3 ? wrPlainKind3 : wrPlain] = window;
}

TDrawConfigClient *TGlobalDrawConfig::FindDataWindow(TDrawConfigClient *except) const
{
    return FindWindowIn(FDataWindows, FRoles[wrActive], except);
}

TDrawConfigClient *TGlobalDrawConfig::FindResultWindow(TDrawConfigClient *except) const
{
    return FindWindowIn(FResWindows, FRoles[wrActive], except);
}

namespace {
// Frees an object the tool state owned, once every reference to it is gone.
void FreeToolOwned(TGlobalDrawConfig &config, TGraphObject *object)
{
    if (!object)
        return;
    config.ForgetObject(object);
    delete object;
}
} // namespace

// Takes ownership of the object and frees the one it replaces; passing the current object again
// does nothing.
void TGlobalDrawConfig::SetInsertingObject(TGraphObject *object, bool dropAttached)
{
    if (object == FInsertingObject)
        return;
    TGraphObject *previous = FInsertingObject;
    FInsertingObject = nullptr;
    if (previous)
        ParkInsertingObject(previous, false);
    FreeToolOwned(*this, previous);
    if (dropAttached)
        FreeToolOwned(*this, FAttachedObject);
    FInsertingObject = object;
    // As the tool object too, it is freed by the next SetSelMode, so a tool has to set its mode
    // first and its inserting object afterwards.
    FToolObject = object;
    if (object) {
        object->SetObjOptions(object->GetObjOptions() | 0x4000);
        ParkInsertingObject(object, true);
    }
    ClearPending();
}

// Owns a second object that accompanies the inserting one. It is not entered as the tool object,
// so SetSelMode does not free it; ResetDrawTool or a replacement does.
void TGlobalDrawConfig::SetInsertingAttachedObject(TGraphObject *object, bool dropMain)
{
    if (object == FAttachedObject)
        return;
    FreeToolOwned(*this, FAttachedObject);
    if (dropMain)
        FreeToolOwned(*this, FInsertingObject);
    FAttachedObject = object;
    if (object) {
        // Read after dropMain may have freed the main object, in which case the options start from
        // 0. The attached object's own options are overwritten by those of the main one.
        const quint32 mainOptions = FInsertingObject ? FInsertingObject->GetObjOptions() : 0;
        object->SetObjOptions(mainOptions | 0x4000);
        // Without a main object the attached one is moved to the parking position by itself.
        if (!FInsertingObject)
            ParkInsertingObject(object, true);
    }
    ClearPending();
}

void TGlobalDrawConfig::ParkInsertingObject(TGraphObject *object, bool selected)
{
    if (object) {
        object->SetX(-64000);
        object->SetY(-64000);
    }
    ClearPending();
}

void TGlobalDrawConfig::ResetDrawTool()
{
    FOrto = FOrtoAtPress;
    // Runs first, since it frees the tool object and settles an unfinished drawing. If the
    // inserting object was the tool object, its reference is null afterwards and the next call
    // does nothing.
    SetSelMode(smSelect);
    FreeToolOwned(*this, FInsertingObject);
    FreeToolOwned(*this, FAttachedObject);
    FLinkSource = nullptr;
    ClearPending();
    FCursorKind = FCropSelMode ? 7 : 6;
    SetPickSet({255});
}

void TGlobalDrawConfig::ResetCropTool(bool crop)
{
    // The flag is set before the reset, which chooses cursor kind 7 or 6 from it.
    FCropSelMode = crop;
    ResetDrawTool();
}

void TGlobalDrawConfig::StartLinkTool()
{
    SetSelMode(smLink);
    FCursorKind = 13;
    SetToolCursorKind(13);
    // The source is taken out of the field before the picture is called, so a later call finds
    // none. A missing source or a picture of another type just skips the deselecting.
    if (TGraphObject *source = std::exchange(FLinkSource, nullptr))
        if (auto *picture = dynamic_cast<TVectPicture *>(source->GetPicture()))
            picture->DeselectAll(nullptr, true);
    // An empty set lets CanPickClass refuse every class until SetPickSet or a reset fills it.
    FPickSet.reset();
}

bool TGlobalDrawConfig::CanPickClass(qint32 classCode) const
{
    // Bit 255 stands for every class and is tested first, so with it even -1 or 300 passes. With
    // the set {3, 7}, class 7 passes, while 8 and -1 do not; the range check keeps test() from
    // throwing.
    return FPickSet.test(255) || (classCode >= 0 && classCode < 256 && FPickSet.test(size_t(classCode)));
}

void TGlobalDrawConfig::SetPickSet(std::initializer_list<quint8> codes)
{
    FPickSet.reset();
    for (quint8 code : codes)
        FPickSet.set(code);
}

// Null when there is no active window or when it is not a TDrawView.
TDrawView *TGlobalDrawConfig::ActiveDrawView() const { return dynamic_cast<TDrawView *>(GetActiveWindow()); }

void TGlobalDrawConfig::ForgetDrawingObject(const TGraphObject *object)
{
    // Acts only for the object being drawn, and neither frees it nor touches its picture.
    if (FDrawingObject != object)
        return;
    FDrawingObject = nullptr;
    ClearPending();
    DrawingPlaced = NextVertexPending = VertexFixedByClick = DrawingHidden = false;
}

void TGlobalDrawConfig::ForgetObject(const TGraphObject *object)
{
    if (!object)
        return;
    // Only pointers are compared and cleared; the object is not called and not freed, which
    // remains the caller's task.
    for (TGraphObject **reference : {&FToolObject, &FDrawingObject, &FInsertingObject, &FAttachedObject,
                                     &FHighlightedObject, &FFoundObject, &FLinkSource, &FMenuObject})
        if (*reference == object)
            *reference = nullptr;
    // Lets the holder of the callback drop its own references, after the fields here are already
    // clear.
    if (OnForgetObject)
        OnForgetObject(object);
}

// The constructor fills this by position, so the members up to OnToolChange must keep their order.
// The later ones have defaults and are filled by SaveExtraToolState.
struct TDrawToolStateScope::TSaved {
    quint8 SelMode;
    TGraphObject *Tool, *Drawing, *Inserting, *Highlighted, *Found;
    bool Placed, Next, Fixed, Hidden, Pending;
    qint32 ConnectDistance;
    bool ConnSupport;
    std::function<void(quint8)> OnToolChange;
    TGraphObject *Attached = nullptr, *LinkSource = nullptr;
    qint32 CursorKind = 6;
    std::bitset<256> PickSet;
    bool Crop = false, Orto = false, OrtoAtPress = false;
};

TDrawToolStateScope::TDrawToolStateScope()
{
    // The saved pointers are plain copies that ForgetObject does not reach, so the objects behind
    // them must live until the scope ends.
    TGlobalDrawConfig &c = GlobalDrawConfig();
    FSaved = new TSaved{c.GetSelMode(), c.GetToolObject(), c.GetDrawingObject(), c.GetInsertingObject(),
                        c.GetHighlightedObject(), c.GetFoundObject(), c.DrawingPlaced, c.NextVertexPending,
                        c.VertexFixedByClick, c.DrawingHidden, c.PendingTool, c.GetConnectDistance(),
                        c.GetStoredConnSupport(), c.OnToolChange};
    c.SaveExtraToolState(FSaved->Attached, FSaved->LinkSource, FSaved->CursorKind, FSaved->PickSet, FSaved->Crop,
                         FSaved->Orto, FSaved->OrtoAtPress);
}

TDrawToolStateScope::~TDrawToolStateScope()
{
    TGlobalDrawConfig &c = GlobalDrawConfig();
    // SetSelMode is not used here, since it would free the tool object, finish the drawing and
    // call OnToolChange.
    c.SetSelModeField(FSaved->SelMode);
    c.SetToolObject(FSaved->Tool);
    c.SetDrawingObject(FSaved->Drawing);
    c.SetInsertingObject(FSaved->Inserting);
    c.SetHighlightedObjectField(FSaved->Highlighted);
    c.SetFoundObject(FSaved->Found);
    c.DrawingPlaced = FSaved->Placed;
    c.NextVertexPending = FSaved->Next;
    c.VertexFixedByClick = FSaved->Fixed;
    c.DrawingHidden = FSaved->Hidden;
    c.PendingTool = FSaved->Pending;
    c.SetConnSupportField(FSaved->ConnSupport, FSaved->ConnectDistance);
    c.OnToolChange = FSaved->OnToolChange;
    c.RestoreExtraToolState(FSaved->Attached, FSaved->LinkSource, FSaved->CursorKind, FSaved->PickSet, FSaved->Crop,
                            FSaved->Orto, FSaved->OrtoAtPress);
    delete FSaved;
}

// ------------------------------------------------------------------------------- TDrawWndConfig

TDrawConfigClient::~TDrawConfigClient() = default;

TDrawWndConfig::TDrawWndConfig(QObject *owner) : QObject(owner) { Reset(); }

TDrawWndConfig::~TDrawWndConfig()
{
    // The list is moved to a local one, so a window that calls RemoveWindow from DrawConfigGone
    // cannot disturb the loop.
    const std::vector<TDrawConfigClient *> windows = std::move(FWindows);
    FWindows.clear();
    for (TDrawConfigClient *window : windows)
        window->DrawConfigGone();
}

void TDrawWndConfig::Reset()
{
    // The fields are written directly, so attached windows are not notified by a reset.
    FScale = 100;
    FGrid_cm = 10;
    FSnap_cm = 5;
    FShowGrid = FHRulerVisible = FVRulerVisible = FSnapOn = FShowCords = true;
    FGrayPrevPicture = false;
    FSynchroPrevPicture = true;
}

qint32 TDrawWndConfig::GetScale() const
{
    if (FWindows.empty() || FWindows.front()->GetWindowScale() <= 0)
        return FScale;
    // The window's scale is the inverse of the percentage: 0.5 reads as 200 and 2.0 as 50. The
    // first attached window speaks for all; without one, or with a scale of 0 or less, the stored
    // value is returned.
    return qint32(std::lround(100.0 / FWindows.front()->GetWindowScale()));
}

void TDrawWndConfig::SetScale(qint32 value)
{
    // The lower limit of 1 also keeps the division below from meeting zero.
    value = std::max(1, value);
    if (value == FScale)
        return;
    FScale = value;
    for (TDrawConfigClient *window : FWindows)
        window->SetWindowScale(100.0 / value);
}

void TDrawWndConfig::ChangeGrid(qint32 value)
{
    FGrid_cm = value;
    // Windows are notified even if the value is the same, unlike in ChangeFlag.
    NotifyWindows();
}

void TDrawWndConfig::ChangeSnap(qint32 value)
{
    FSnap_cm = value;
    NotifyWindows();
}

// The flag is passed by reference, so one method stores any of the switches and notifies the
// windows only on a real change.
void TDrawWndConfig::ChangeFlag(bool &flag, bool value)
{
    if (flag == value)
        return;
    flag = value;
    NotifyWindows();
}

void TDrawWndConfig::NotifyWindows()
{
    // The loop runs over the live list, so a window must not attach or remove windows from within
    // DrawParamsChanged.
    for (TDrawConfigClient *window : FWindows)
        window->DrawParamsChanged();
}

void TDrawWndConfig::AttachWindow(TDrawConfigClient *window)
{
    if (window && std::find(FWindows.begin(), FWindows.end(), window) == FWindows.end())
        FWindows.push_back(window);
}

void TDrawWndConfig::RemoveWindow(TDrawConfigClient *window)
{
    FWindows.erase(std::remove(FWindows.begin(), FWindows.end(), window), FWindows.end());
}

// ------------------------------------------------------------------------------------- helpers

quint8 CombineColorModes(quint8 state, quint8 mode)
{
    // Rows are the state and columns the mode, both from 1. State 2 with mode 4 gives 4, state 5
    // with mode 4 gives 6, and state 9 gives way only to modes 5 and 6.
    static constexpr quint8 KTable[9][9] = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9}, {2, 2, 3, 4, 5, 6, 2, 2, 9}, {3, 3, 3, 4, 5, 6, 3, 3, 9},
        {4, 4, 4, 4, 4, 4, 4, 4, 9}, {5, 5, 5, 6, 5, 6, 5, 5, 9}, {6, 6, 6, 6, 6, 6, 6, 6, 9},
        {7, 2, 3, 4, 5, 6, 7, 8, 9}, {8, 2, 3, 4, 5, 6, 8, 8, 9}, {9, 9, 9, 9, 5, 6, 9, 9, 9}};
    // 0 counts as 1, which also keeps the index below from becoming -1. If either value is above
    // 9, the state comes back unchanged by the mode.
    state = state == 0 ? 1 : state;
    mode = mode == 0 ? 1 : mode;
    if (state > 9 || mode > 9)
        return state;
    return KTable[state - 1][mode - 1];
}

QString NewLayerName(const QStringList &layerNames)
{
    const QString base = LoadNumberedText(2661);
    // Counting starts at 1 each time, so gaps are filled: with numbers 1 and 3 taken, the new
    // layer gets 2. Names that differ only in case count as taken.
    for (qint64 n = 1;; ++n) {
        const QString name = base + QLatin1Char(' ') + QString::number(n);
        if (!layerNames.contains(name, Qt::CaseInsensitive))
            return name;
    }
}
