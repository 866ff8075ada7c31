/*
 * Implements the common behaviour of drawing objects: streaming, copying, states, labels and
 * connections, style, geometry and painting. FLabels holds the owned labels first, which this
 * object frees, and behind them the objects attached to it; AttachChild and DetachChild keep that
 * list and the children's FOwner in step. The drawing is reached through the layer, so an object
 * without one changes state silently. SetState paints and reports a change, while StoreState only
 * records it and runs the hooks. PaintObject compares the state with the one painted last to avoid
 * selecting the same pen, font and brush again.
 */
#include "graph/objects/GraphObject.h"

#include "graph/geometry/DrawingColors.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/CustomLayer.h"
#include "graph/objects/DrawnBlock.h"
#include "graph/objects/DrawnObjectTable.h"
#include "graph/geometry/GraphError.h"
#include "graph/objects/GroupObject.h"
#include "graph/objects/ObjectArena.h"
#include "graph/objects/MoveScaleObjects.h"
#include "graph/objects/ObjectHost.h"
#include "graph/objects/EditorSettings.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/objects/ShapeHints.h"
#include "lib/collections/IntSets.h"
#include "lib/items/DatObject.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFunctions.h"
#include "project/items/DatProjectGraphItem.h"

#include <QRect>
#include <algorithm>
#include <cmath>
#include <limits>

ZRG_STREAM_CLASS_INHERITED(TGraphObject, TLinesItem)

namespace {

constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data
// The least an owned label takes in a stream: its code and the head of an object record.
constexpr qint64 KLeastLabelBytes = 4 + 17;

// Clears an object's owner for the time it is written.
class TOwnerCleared {
public:
    // Holds a reference to the caller's pointer, so the owner comes back even when writing throws;
    // that pointer must outlive the guard.
    TOwnerCleared(TGraphObject *&owner) : FOwner(owner), FOld(owner) { FOwner = nullptr; }
    ~TOwnerCleared() { FOwner = FOld; }

private:
    TGraphObject *&FOwner;
    TGraphObject *FOld;
};

[[noreturn]] void RaiseIndexOutOfRange() { throw EListError(QStringLiteral("Index out of range")); }

} // namespace

TGraphObject::TGraphObject(qint32 x, qint32 y) : FX(x), FY(y) {}

// Allocation and release must follow the same macro in the whole program: a place taken from the
// arena must go back to the arena, never to the plain heap.
void *TGraphObject::operator new(size_t size)
{
#ifdef ZRG_OBJECTS_ON_PLAIN_HEAP
    return ::operator new(size);
#else
    return TObjectArena::Shared().Allocate(size);
#endif
}

// The arena needs the size the place was allocated with. Deleting through a virtual destructor
// passes the size of the complete object, so derived classes need no operators of their own.
void TGraphObject::operator delete(void *place, size_t size)
{
#ifdef ZRG_OBJECTS_ON_PLAIN_HEAP
    Q_UNUSED(size);
    ::operator delete(place);
#else
    TObjectArena::Shared().Free(place, size);
#endif
}

TGraphObject::~TGraphObject()
{
    // A freed object leaves every list of its drawing, the selection included, and the undo steps
    // forget it.
    ForgetPendingObject(this);
    // The host is reached through FLayer, so it is told before the object leaves the layer. The
    // layer is then asked whether it still lists the object, so one that is not in its list is not
    // removed.
    if (FLayer) {
        if (TObjectHost *host = FLayer->GetHost())
            host->ObjectFreed(this);
        if (FLayer->ContainsObject(this))
            FLayer->RemoveObject(this, true);
    }
    FPenFontBrush.reset();
    if (FGroup)
        FGroup->RemoveMember(this);
    // DetachChild erases this object from the owner's list; without it the owner would keep a
    // pointer to freed memory.
    if (FOwner)
        FOwner->DetachChild(this);
    EditorSettings().ForgetObject(this);
    // The partner's pointer is cleared directly, since SetSynchroObject would repaint both objects
    // in the middle of the destruction. It is cleared only when it points back here.
    if (FSynchroObject && FSynchroObject->FSynchroObject == this)
        FSynchroObject->FSynchroObject = nullptr;
    FSynchroObject = nullptr;
    // Objects that meet at this one drop it from their places.
    for (TGraphObject *label : std::vector<TGraphObject *>(FLabels))
        if (!label->IsOwnedLabel())
            label->DetachConnection(this);
    // Runs after the attached objects have let go, so only the owned labels are deleted here; the
    // others outlive this object.
    FreeLabels();
    // A drawn item can be shown by several objects, so the item itself answers whether it must be
    // freed now that this one is gone. The pointer is cleared first, so that nothing reaches the
    // item through this object meanwhile.
    if (HasDrawnItem()) {
        TDatOrResObject *data = FDataObject;
        FDataObject = nullptr;
        bool freeItem = false;
        if (auto *item = dynamic_cast<TDatProjectGraphItem *>(data))
            freeItem = item->DrawnObjectGone(this);
        else if (auto *result = dynamic_cast<TResProjectGraphItem *>(data))
            freeItem = result->DrawnObjectGone(this);
        if (freeItem)
            delete data;
    } else if (FDataObject && IsPrimaryObjectOfItem()) {
        // A plain data object, one that is no drawn item, belongs to this object alone and goes
        // with it.
        delete FDataObject;
    }
    FDataObject = nullptr;
}

void TGraphObject::FreeLabels()
{
    // Each label leaves the list and loses its owner before it is deleted. Otherwise its
    // destructor would call DetachChild on this object and work on the list that is being emptied
    // here.
    while (!FLabels.empty()) {
        TGraphObject *label = FLabels.front();
        FLabels.erase(FLabels.begin());
        if (label->FOwner == this)
            label->FOwner = nullptr;
        if (label->IsOwnedLabel())
            delete label;
    }
}

// ------------------------------------------------------------------------------------------ streams

qint64 CheckedStoredCoordinate(qint64 value)
{
    // The limit itself is accepted on both sides; anything beyond it stops the load with an
    // exception instead of bringing a huge coordinate into later arithmetic.
    if (value < -KMaxStoredCoordinate || value > KMaxStoredCoordinate)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidStoredValueText, {value}));
    return value;
}

// Drops the former labels, data object and own style before reading, so an object can be loaded
// over old contents. The flag word read here decides which optional parts follow, so the order of
// the reads is the stream format and must not change.
void TGraphObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TLinesItem::Load(stream);
    FreeLabels();
    ClearDataObject();
    FPenFontBrush.reset();
    FId = stream.ReadInteger();
    FTyp = stream.ReadInt16();
    FX = CheckedStoredCoordinate(stream.ReadInteger());
    FY = CheckedStoredCoordinate(stream.ReadInteger());
    FFlags = stream.ReadWord();
    if (FFlags & gfDataObject) {
        // The smart pointer keeps the object until its class has been checked, so a wrong class is
        // freed when the exception leaves. A null object passes the check and leaves FDataObject
        // null.
        std::unique_ptr<TStreamableObject> object(stream.ResultForm() ? stream.ReadObjectAsResult()
                                                                       : stream.ReadObject());
        if (object && !dynamic_cast<TDatOrResObject *>(object.get()))
            throw EObjectStream(osInvalidReadClass, {object->GetClassNameText() + QStringLiteral(" (TDatObject)")});
        FDataObject = static_cast<TDatOrResObject *>(object.release());
    }
    if (FFlags & gfOwnedLabels) {
        const qint64 count = stream.ReadInteger();
        const qint64 left = stream.BytesLeft();
        // The count is checked against what the rest of the stream could hold before any label is
        // read: with 210 bytes left and 21 bytes as the least per label, at most 10 are accepted.
        // A negative number of bytes left means that the length is not known, and only the large
        // fixed bound applies.
        const qint64 most = left >= 0 ? left / KLeastLabelBytes : 0x7FFFFFFF;
        if (count < 0 || count > most)
            throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), most}));
        for (qint64 i = 0; i < count; ++i) {
            std::unique_ptr<TGraphObject> label = stream.ReadObjectOf<TGraphObject>();
            // Only owned labels may stand in this list, because the object will free them and
            // counts them as the leading run of FLabels. A null label is refused as well and named
            // "nil" in the message.
            if (!label || !label->IsOwnedLabel())
                throw EObjectStream(osInvalidReadClass,
                                    {(label ? label->GetClassNameText() : QStringLiteral("nil")) +
                                     QStringLiteral(" (TLabelOwnedByGraphObject)")});
            AddOwnedLabel(std::move(label));
        }
    }
    if (stream.ReadBoolean())
        OwnPenFontBrush().Load(stream);
    // Assigned directly and not through StoreState, so loading runs no state hook and leaves the
    // state of the labels as it is.
    FState = stNormal;
}

void TGraphObject::AssignIndex(qint32 &counter)
{
    // The id takes the counter's value before the base class gets the counter by reference and can
    // move it on.
    FId = counter;
    TLinesItem::AssignIndex(counter);
}

// Pulls a position outside the drawing back to its edge. A coordinate more than 1000 units beyond
// the edge lands 1000 units inside it instead of on the edge itself.
void TGraphObject::SnapValues()
{
    ExtentChanged();
    const double half = KDrawingLimit / 2.0;
    const auto pull = [half](qint32 v) {
        if (v < -half)
            return -half - v > 1000 ? RoundReal(-half) + 1000 : RoundReal(-half);
        if (v > half)
            return v - half > 1000 ? RoundReal(half) - 1000 : RoundReal(half);
        return v;
    };
    FX = pull(FX);
    FY = pull(FY);
}

// Reads the older record, which has a group id and a one-byte type and carries neither a data
// object nor labels or an own style. Only the group's id is kept here; FGroup is not set.
void TGraphObject::LoadOld(TObjectStream &stream)
{
    ExtentChanged();
    FreeLabels();
    ClearDataObject();
    FPenFontBrush.reset();
    FId = stream.ReadInteger();
    FStoredGroupId = SmallIntToInt(stream.ReadInt16());
    const quint8 typ = stream.ReadByte();
    // In the one-byte form 255 stands for no type, which is -1 in FTyp; 0 to 254 are taken as they
    // are.
    FTyp = typ == 255 ? qint16(-1) : qint16(typ);
    FX = CheckedStoredCoordinate(stream.ReadInteger());
    FY = CheckedStoredCoordinate(stream.ReadInteger());
    const quint16 flags = stream.ReadWord();
    // Old flag bits are not carried over, as this format brings no parts for them to announce; the
    // one exception is the offset flag, for classes that ask to keep it.
    FFlags = KeepsOldOffsetFlag() ? (flags & gfRelativeBlockPoints) : 0;
    StoreState(stNormal);
}

void TGraphObject::Store(TObjectStream &stream)
{
    stream.WriteInteger(FId);
    stream.WriteInt16(FTyp);
    stream.WriteInteger(FX);
    stream.WriteInteger(FY);
    // The data flag is worked out anew for each store, because it tells the reader whether an
    // object follows. A flag left from an earlier load or store would make Load read the wrong
    // bytes.
    FFlags &= quint16(~gfDataObject);
    bool withData = HasDataObjectToStore() && !DrawingContext().SuppressDataObjects;
    // When a set of storers is given, it alone decides for objects with a project item, in place
    // of the test above. So an item shown by several objects can be written by a chosen one of
    // them.
    if (const auto *storers = DrawingContext().ItemStorers; storers && GetDatProjectItem())
        withData = storers->count(static_cast<const TProjectDrawnObject *>(this)) != 0;
    if (withData)
        FFlags |= gfDataObject;
    // The flags go out only after the decision on the data object and ahead of the optional parts,
    // since Load reads them first and follows them.
    stream.WriteWord(FFlags);
    if (withData) {
        if (stream.ResultForm())
            stream.WriteObjectAsResult(FDataObject);
        else
            stream.WriteObject(FDataObject);
    }
    if (FFlags & gfOwnedLabels) {
        const qint32 count = GetOwnedLabelCount();
        stream.WriteInteger(count);
        for (qint32 i = 0; i < count; ++i) {
            TGraphObject *label = FLabels[size_t(i)];
            // The label is written without its owner, so that the stream does not follow the
            // pointer back to this object. Load sets the owner again through AddOwnedLabel.
            TOwnerCleared cleared(label->FOwner);
            stream.WriteObject(label);
        }
    }
    // A record that holds only defaults is dropped first, so the boolean is true only when there
    // is a style of its own to read back.
    NormalizePenFontBrush();
    stream.WriteBoolean(FPenFontBrush != nullptr);
    if (FPenFontBrush)
        FPenFontBrush->Store(stream);
}

// The target must be a drawing object, as the cast is not checked. Its id, layer, owner and group
// are not touched here, so the copy stays where it is in its own drawing.
void TGraphObject::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    auto &t = static_cast<TGraphObject &>(target);
    // The target keeps its own data source bits; the other flags come from this object.
    t.FFlags = quint16((FFlags & ~gfDataEnterSource) | (t.FFlags & gfDataEnterSource));
    t.FState = FState;
    t.FObjClass = FObjClass;
    t.FFilled = FFilled;
    t.StoreTyp(FTyp);
    t.FX = FX;
    t.FY = FY;
    if (FPenFontBrush)
        t.OwnPenFontBrush() = *FPenFontBrush;
    else
        t.FPenFontBrush.reset();
    if (FDataObject) {
        // A data object of the same class in the target is filled again in place; one of another
        // class is freed first and GetCopy starts from null. The pointer is read back afterwards,
        // because the call may have put a new object there.
        TStreamableObject *copy = t.FDataObject;
        if (copy && copy->ClassType().Code != FDataObject->ClassType().Code) {
            t.ClearDataObject();
            copy = nullptr;
        }
        FDataObject->GetCopy(copy);
        t.FDataObject = static_cast<TDatOrResObject *>(copy);
    } else {
        t.ClearDataObject();
    }
    // Surplus owned labels of the target go from the head of its list.
    while (t.GetOwnedLabelCount() > GetOwnedLabelCount()) {
        TGraphObject *surplus = t.FLabels.front();
        // Erased before it is deleted, so that the label's destructor, which calls DetachChild on
        // its owner, no longer finds it in the list. With two labels here and five in the target,
        // the first three of the target go.
        t.FLabels.erase(t.FLabels.begin());
        delete surplus;
    }
    // Labels are paired by index: existing ones are overwritten and only the missing ones are made
    // as new copies, which the target then owns.
    for (qint32 i = 0; i < GetOwnedLabelCount(); ++i) {
        TGraphObject *source = FLabels[size_t(i)];
        if (i < t.GetOwnedLabelCount()) {
            TStreamableObject *into = t.FLabels[size_t(i)];
            source->GetCopy(into);
        } else {
            t.AddOwnedLabel(std::unique_ptr<TGraphObject>(static_cast<TGraphObject *>(source->MakeCopy())));
        }
    }
}

// ----------------------------------------------------------------------------------- plain fields

qint32 TGraphObject::GetBaseObjClass() const { return FoldObjClass(FObjClass); }

void TGraphObject::InitCalcData()
{
    TLinesItem::InitCalcData();
    // The two calculation marks colour the object in PaintObject, so they must go before a new
    // calculation or old results would still show.
    FFlags &= quint16(~(gfCalcMark1 | gfCalcMark2));
}

// The data object's type wins while it is defined; otherwise the own type answers, with a negative
// one reported as UndefInt.
qint32 TGraphObject::GetTyp() const
{
    if (FDataObject) {
        const qint32 typ = FDataObject->GetTyp();
        if (typ != UndefInt)
            return typ;
    }
    return FTyp < 0 ? UndefInt : qint32(FTyp);
}

void TGraphObject::SetTyp(qint32 value)
{
    ExtentChanged();
    // Negative and undefined values become 0xFFFF, which is -1 in the 16 bits of FTyp, so they
    // compare equal to an object that already has no type.
    if (value < 0 || value == UndefInt)
        value = 0xFFFF;
    if (qint16(value) == FTyp)
        return;
    const quint8 state = FState;
    // The object is hidden while its type changes. SetState at the end would return at once if the
    // state were still the same; from hidden it goes through the full change and shows the object
    // again.
    StoreState(stHidden);
    FTyp = qint16(value == 0xFFFF ? value : NearestScreenColor(value));
    if (FDataObject)
        FDataObject->SetTyp(value);
    SetState(state);
}

void TGraphObject::StoreTyp(qint32 value) { FTyp = (value < 0 || value == UndefInt) ? qint16(-1) : qint16(value); }

// ---------------------------------------------------------------------------------- states

namespace {

bool IsSelectedState(quint8 state) { return state == TGraphObject::stSelected || state == TGraphObject::stSelectedHighlighted; }


} // namespace

// The entry for state changes that must show and be reported. Each state has its own way of
// painting and reporting, and the children follow at the end.
void TGraphObject::SetState(qint32 stateValue)
{
    const quint8 state = quint8(stateValue);
    const quint8 old = FState;
    if (state == old)
        return;
    // A selected object does not become found (and stays selected).
    if (old == stSelected && state == stHighlighted)
        return;
    const bool wasSelected = IsSelectedState(old);
    // Leaving the selection comes first, so that the host and the owner learn of it whatever the
    // new state is. It leaves the object normal, so a change to stNormal finds ShowPaint with
    // nothing left to do.
    if (wasSelected && !IsSelectedState(state))
        DeselectRepaint();
    switch (state) {
    case stNormal:
        ShowPaint();
        FOptions &= ~goSelected;
        NormalHook();
        break;
    case stHidden: HideInvalidate(); break;
    case stSelected:
    case stSelectedHighlighted:
        if (!wasSelected)
            SelectAndRepaint();
        // Select stores stSelected, so an object that is to be selected and found at once still
        // differs here and gets its own state and a second repaint. Changing between the two
        // selected states uses the same step without a new selection report.
        if (FState != state) {
            StoreState(state);
            Repaint();
        }
        if (state == stSelectedHighlighted)
            SelectedAltHook();
        else
            SelectedHook2();
        FOptions |= goSelected;
        break;
    case stHighlighted:
        StoreState(stHighlighted);
        Repaint();
        FoundHook();
        break;
    case stMoving: BeginMoveInvalidate(); break;
    default: StoreState(state); break;
    }
    // Children get the draw state and not the raw state, so under plain drawing they become
    // normal.
    if (!DrawingContext().KeepChildrenState)
        for (qint32 i = 0; i < GetChildCount(); ++i)
            if (TGraphObject *child = GetChild(i))
                child->SetState(GetDrawState());
}

// Records the state without a repaint or a report to the host. Owned labels follow before the hook
// runs, so a hook already finds the labels in the new state.
void TGraphObject::StoreState(quint8 state)
{
    if (state == FState)
        return;
    FState = state;
    for (qint32 i = 0; i < GetOwnedLabelCount(); ++i)
        FLabels[size_t(i)]->StoreState(quint8(GetDrawState()));
    if (state == stNormal)
        NormalHook();
    else if (IsSelectedState(state))
        SelectedAltHook();
    else if (state == stHighlighted)
        FoundHook();
}

// Plain drawing makes each object look normal without touching FState, so the real state is there
// again when the option is off.
qint32 TGraphObject::GetDrawState() const { return DrawingContext().PlainDrawing ? qint32(stNormal) : qint32(FState); }

void TGraphObject::Select()
{
    if (!CanSelect())
        return;
    TObjectHost *picture = GetHost();
    // Reported before the state changes and only when the object is not yet selected in either
    // form, so a repeated Select does not count it twice.
    if (picture && !IsSelectedState(FState))
        picture->ReportSelChange(this, true);
    FOptions |= goSelected;
    StoreState(stSelected);
    // Grips are handles of the selection and not members of it; adding them would make edits treat
    // them as drawing objects.
    if (picture && !IsGrip())
        picture->AddToSelection(this);
    if (FOwner && !IsLabelsOnly())
        FOwner->LabelSelected(this);
    // Children that are owned labels are left out, because StoreState above has already passed the
    // state to them.
    for (qint32 i = 0; i < GetChildCount(); ++i)
        if (TGraphObject *child = GetChild(i); child && !child->IsOwnedLabel())
            child->Select();
}

void TGraphObject::SelectAndRepaint()
{
    if (!CanSelect())
        return;
    if (GetSynchroObject())
        PartnerSelected();
    // Remembered before Select overwrites the state. An object that comes from moving is not
    // repainted here.
    const bool wasMoving = FState == stMoving;
    Select();
    TObjectHost *picture = GetHost();
    if (picture && !IsGrip())
        picture->ShowGrips();
    if (RepaintsOnSelect() && !wasMoving)
        Repaint();
}

// The host is told only when there was a state to leave, so deselecting a normal object does not
// disturb its count. Children are not visited; SetState passes the state on to them.
void TGraphObject::Deselect()
{
    if (TObjectHost *picture = GetHost(); picture && FState != stNormal)
        picture->ReportSelChange(this, false);
    FOptions &= ~goSelected;
    StoreState(stNormal);
    if (FOwner)
        FOwner->LabelDeselected(this);
}

void TGraphObject::DeselectRepaint()
{
    Deselect();
    Repaint();
}

void TGraphObject::SetSelected(bool value)
{
    if (value != GetSelected())
        SetState(value ? stSelected : stNormal);
}

// Hides without painting. The attached objects are hidden along with the owned labels, which
// StoreState has already reached, and the loop runs over a copy so that the list may change
// meanwhile.
void TGraphObject::HideRaw()
{
    if (FState == stHidden)
        return;
    StoreState(stHidden);
    for (TGraphObject *label : std::vector<TGraphObject *>(FLabels))
        label->StoreState(stHidden);
}

void TGraphObject::HideInvalidate()
{
    if (GetDrawState() == stHidden)
        return;
    // The area is collected while the object still counts as visible, then invalidated after
    // hiding, so that the background is redrawn where it stood.
    TUpdateRegion region;
    AddToUpdateRegion(region);
    HideRaw();
    PaintOnViews();
    InvalidateArea(region);
}

// Labels are erased recursively into the region of the outermost call. Only that call, which got
// no region, invalidates, so an object with many labels causes one repaint and not one for each
// label.
void TGraphObject::Erase(TUpdateRegion *region)
{
    TObjectHost *picture = GetHost();
    if (!picture || picture->RefreshSuppressed())
        return;
    TUpdateRegion own;
    TUpdateRegion &target = region ? *region : own;
    AddToUpdateRegion(target);
    StoreState(stHidden);
    PaintOnViews();
    for (TGraphObject *label : std::vector<TGraphObject *>(FLabels))
        label->Erase(&target);
    if (!region)
        InvalidateArea(own);
}

void TGraphObject::ShowRaw()
{
    if (GetDrawState() == stNormal)
        return;
    StoreState(stNormal);
    // Only labels that are hidden are shown again; a label that is selected or moving keeps its
    // state.
    for (TGraphObject *label : std::vector<TGraphObject *>(FLabels))
        if (label->FState == stHidden)
            label->StoreState(stNormal);
}

void TGraphObject::ShowPaint()
{
    if (GetDrawState() == stNormal)
        return;
    ShowRaw();
    PaintOnViews();
}

void TGraphObject::SetVisible(bool value)
{
    if (value)
        ShowPaint();
    else
        HideInvalidate();
}

void TGraphObject::SetFVisible(bool value)
{
    if (value)
        ShowRaw();
    else
        HideRaw();
}

// Enters the object in the host's moving list once; the early return on stMoving also ends the
// recursion when labels lead back here. A connector does not take along the objects listed at it.
void TGraphObject::BeginMove()
{
    if (FState == stMoving)
        return;
    if (TObjectHost *picture = GetHost())
        picture->AddToMoving(this);
    StoreState(stMoving);
    if (GetBaseObjClass() != KConnectorClass)
        for (TGraphObject *label : std::vector<TGraphObject *>(FLabels))
            label->BeginMove();
}

void TGraphObject::BeginMoveInvalidate()
{
    if (FState == stMoving)
        return;
    // The area is taken before BeginMove changes the state, so the old picture is cleared before
    // the moving outline appears.
    TUpdateRegion region(true);
    AddToUpdateRegion(region);
    BeginMove();
    InvalidateArea(region);
}

void TGraphObject::BeginInsert()
{
    ExtentChanged();
    // The flag marks an insertion that is already running, so a second call, or one that comes
    // back through the labels, does nothing.
    if (FOptions & goInserting)
        return;
    FOptions |= goInserting | goInsertingLabels | goNewPosition;
    for (TGraphObject *label : std::vector<TGraphObject *>(FLabels))
        label->BeginInsert();
    // Last step, because detaching changes the owner's list and this object's FOwner; the labels
    // above have been prepared by then.
    if (LeavesOwnerOnMove() && FOwner)
        FOwner->DetachChild(this);
}

void TGraphObject::AfterInsert()
{
    ExtentChanged();
    FOptions &= ~(goInserting | goInsertingLabels);
    UpdateFromOwner();
    for (TGraphObject *label : std::vector<TGraphObject *>(FLabels)) {
        if (label->FOptions & goSelected) {
            label->FOptions = FOptions & ~goInserting;
        } else {
            label->AfterInsert();
            label->StoreState(stNormal);
        }
    }
}

// ---------------------------------------------------------------------------- layer and labels

QString TGraphObject::GetLayerName() const { return FLayer ? FLayer->GetName() : QString(); }

namespace {
constexpr qint64 KLayerFixedText = 68108; // "Das grafische Objekt ist der Ebene !B%S!b fest zugeordnet."
} // namespace

void TGraphObject::SetFLayerName(const QString &value)
{
    TObjectHost *picture = GetHost();
    // A host is found only through a layer, so FLayer is not null once the first test has passed.
    // Blank names and the present layer's name are ignored without a message.
    if (!picture || value.trimmed().isEmpty() || value == FLayer->GetName())
        return;
    if (!CanChangeLayer()) {
        ErrorBoxFmt(KLayerFixedText, {FLayer->GetName()});
        return;
    }
    picture->MoveObjectToLayer(*this, value);
}

bool TGraphObject::IsLabelsOnly() const
{
    const TObjectHost *picture = GetHost();
    return picture && picture->ShowsLabelsOnly();
}

QString TGraphObject::GetTypeStr() const { return ObjClassCaption(GetObjClass()); }

TPictureViews *TGraphObject::GetPicture() const
{
    return FLayer ? FLayer->GetPicture() : nullptr;
}

TGraphObject *TGraphObject::GetLabel(qint32 index) const
{
    return index >= 0 && index < GetLabelCount() ? FLabels[size_t(index)] : nullptr;
}

// Counts the unbroken run of owned labels at the head of FLabels. With the list owned, owned,
// attached the answer is 2, and the indexes 0 and 1 are the owned ones. Code that inserts into the
// list must keep this order, or the labels behind the break would be neither stored nor drawn.
qint32 TGraphObject::GetOwnedLabelCount() const
{
    qint32 count = 0;
    while (count < GetLabelCount() && FLabels[size_t(count)]->IsOwnedLabel())
        ++count;
    return count;
}

TGraphObject *TGraphObject::GetOwnedLabel(qint32 index) const
{
    return index >= 0 && index < GetOwnedLabelCount() ? FLabels[size_t(index)] : nullptr;
}

void TGraphObject::AddOwnedLabel(std::unique_ptr<TGraphObject> label)
{
    ExtentChanged();
    if (!label)
        return;
    TGraphObject *l = label.release();
    // Inserted right behind the last owned label and ahead of the attached objects, which keeps
    // the leading run whole. With two owned labels the new one gets index 2. The flag set below
    // makes Store write the labels.
    FLabels.insert(FLabels.begin() + GetOwnedLabelCount(), l);
    l->FOwner = this;
    FFlags |= gfOwnedLabels;
}

namespace {
bool IsAttachedLabel(const TGraphObject *object)
{
    return object && object->GetBaseObjClass() == 22 && !object->IsOwnedLabel();
}
} // namespace

void TGraphObject::AttachChild(TGraphObject *child)
{
    ExtentChanged();
    if (!child || child == this || child->FOwner == this)
        return;
    // An object can be listed here while another one is its owner, for instance through a
    // connection. Then only the owner changes, and the list does not get it a second time.
    if (std::find(FLabels.begin(), FLabels.end(), child) != FLabels.end()) {
        child->FOwner = this;
        return;
    }
    // The former owner lets go first; its DetachChild clears FOwner and removes the child from
    // that list, so the child does not stay in two owners' lists.
    if (child->FOwner)
        child->FOwner->DetachChild(child);
    FLabels.push_back(child);
    child->FOwner = this;
    child->AfterConnect(this);
    if (HasOwnedLabels() && IsAttachedLabel(child))
        Repaint();
}

void TGraphObject::DetachChild(TGraphObject *child)
{
    ExtentChanged();
    const auto at = std::find(FLabels.begin(), FLabels.end(), child);
    if (at == FLabels.end())
        return;
    // Out of the list before the child is told, so whatever the child does in DetachConnection
    // already finds it gone here.
    FLabels.erase(at);
    child->DetachConnection(this);
    if (child->FOwner == this)
        child->FOwner = nullptr;
    // Repaints only when the last attached label has left; while another one remains, the picture
    // of the owned labels does not change.
    if (HasOwnedLabels() && IsAttachedLabel(child)
        && std::none_of(FLabels.begin(), FLabels.end(), [](TGraphObject *l) { return IsAttachedLabel(l); }))
        Repaint();
}

// Both directions go through the owner's AttachChild and DetachChild, so that its list and this
// pointer change together; FOwner is not written here.
void TGraphObject::SetOwnerObject(TGraphObject *owner)
{
    ExtentChanged();
    if (owner == FOwner)
        return;
    if (owner)
        owner->AttachChild(this);
    else if (FOwner)
        FOwner->DetachChild(this);
}

void TGraphObject::ChildRemoved(TGraphObject *child, qint32 code)
{
    if (code != 1 || !child)
        return;
    // Asked before the detaching below, which clears FOwner and would make the answer false.
    const bool ownedHere = child->FOwner == this || child->FParentLink == this;
    if (child->FOwner)
        child->FOwner->DetachChild(child);
    DetachChild(child);
    if (ownedHere)
        ClearChildPlace(child);
}

void TGraphObject::SetChild(qint32 index, TGraphObject *child)
{
    ExtentChanged();
    if (!child || index < 0)
        return;
    // Attached first, so that the list and the owner are right before the class stores the child
    // in its own field. IsDrawnSubObject needs both the parent link and the flag set below.
    if (child->FOwner != this)
        AttachChild(child);
    SetChildField(index, child);
    child->FParentLink = this;
    child->FFlags |= gfSubObject;
}

// Only the first place that holds the child is emptied; the search stops there.
void TGraphObject::ClearChildPlace(TGraphObject *child)
{
    for (qint32 i = 0; i < GetChildCount(); ++i)
        if (GetChild(i) == child) {
            SetChildField(i, nullptr);
            return;
        }
}

// Takes the object out of the first connection place that names it and puts the replacement there.
// If no place names it, the two objects may still be linked as owner and child, which is handled
// below.
void TGraphObject::Disconnect(TGraphObject *object, TGraphObject *replacement)
{
    ExtentChanged();
    if (!object)
        return;
    for (qint32 i = 0; i < GetConnectionCount(); ++i)
        if (GetConnection(i) == object) {
            object->DetachChild(this);
            if (replacement)
                replacement->AttachChild(this);
            // Written last, because detaching from the old object comes back through
            // DetachConnection and may empty this very place.
            SetConnection(i, replacement);
            return;
        }
    if (object->GetBaseObjClass() == 41) {
        object->DetachChild(this);
        return;
    }
    if (object == FOwner)
        object->DetachChild(this);
    if (replacement)
        replacement->AttachChild(this);
}

// The other half of DetachChild. When the object is the owner, only the owner link goes and the
// connection places stay as they are, which is why DropConnections looks at the place again.
void TGraphObject::DetachConnection(TGraphObject *object)
{
    ExtentChanged();
    if (!object)
        return;
    if (object == FOwner) {
        FOwner = nullptr;
        return;
    }
    for (qint32 i = 0; i < GetConnectionCount(); ++i)
        if (GetConnection(i) == object) {
            SetConnection(i, nullptr);
            // The loop goes on after a match, so an object connected at both ends to the same
            // partner loses both places. The group is asked about after each one.
            ClearGroupWhenUnconnected();
        }
}

// The connection point group has a meaning only while something is connected, so it becomes
// undefined once the last place is empty.
void TGraphObject::ClearGroupWhenUnconnected()
{
    for (qint32 i = 0; i < GetConnectionCount(); ++i)
        if (GetConnection(i))
            return;
    SetConnPointsGroup(UndefInt);
}

void TGraphObject::DropConnections()
{
    for (qint32 i = 0; i < GetConnectionCount(); ++i) {
        TGraphObject *connector = GetConnection(i);
        if (!connector)
            continue;
        connector->DetachChild(this);
        // The place may still name the connector when it was this object's owner.
        if (GetConnection(i) == connector)
            SetConnection(i, nullptr);
        // A connector that now joins too few objects has no purpose and is deleted here, so no
        // pointer to it may be used after this call.
        if (connector->HoldsTooFewObjects()) {
            TObjectHost *picture = connector->GetHost();
            // With many objects selected the single repaint is left out, as the edit repaints
            // everything at once. At the default of 100, a selection of 99 still repaints each
            // connector and one of 100 does not.
            if (!picture || picture->SelectionCount() < EditorSettings().GetStartInvalidateNo())
                connector->Repaint();
            delete connector;
        }
    }
}

// Without points the distance stays at 2147483647 and vx and vy are left untouched, so look at the
// distance first. Between equal distances the first point wins. The parameters take y before x.
void TGraphObject::NearestVertex(qint32 x, qint32 y, qint32 &distance, qint32 &vy, qint32 &vx) const
{
    distance = 2147483647;
    for (qint32 i = 0; i < GetPointCount(); ++i) {
        const QPoint p = GetPoint(i) + QPoint(FX, FY);
        const qint32 d = PointDistance(x, y, p.x(), p.y());
        if (d < distance) {
            distance = d;
            vx = p.x();
            vy = p.y();
        }
    }
}

// Looks for a vertex to align x with and, separately, one to align y with, so the two axes can
// snap to different vertices. Objects with fewer than two points, or with two equal ones, offer
// nothing to align to.
bool TGraphObject::AlignToObjectVertices(QPoint &point, qint32 d, TGraphObject *&xObject, TGraphObject *&yObject,
                                         QPoint &xVertex, QPoint &yVertex, QPoint &relative) const
{
    const qint32 count = GetPointCount();
    if (count < 2)
        return false;
    if (count == 2) {
        const QPoint a = GetPoint(0), b = GetPoint(1);
        if (a == b)
            return false;
    }
    // An axis that already has its object is settled and is neither searched nor changed, so calls
    // for several objects can fill the two axes in turn.
    const bool wantX = !xObject, wantY = !yObject;
    qint64 gapX = std::numeric_limits<qint64>::max(), gapY = gapX;
    double distX = std::numeric_limits<double>::max(), distY = distX;
    qint32 foundX = -1, foundY = -1;
    for (qint32 i = 0; i + 1 < count; ++i) {
        const QPoint v = GetPoint(i) + QPoint(FX, FY);
        const double dist = std::hypot(double(point.x() - v.x()), double(point.y() - v.y()));
        // Both numbers are 64 bits wide, so the difference of two far apart coordinates cannot
        // overflow.
        const qint64 gx = std::abs(qint64(point.x()) - v.x());
        const qint64 gy = std::abs(qint64(point.y()) - v.y());
        if (wantX && gx <= d && gx <= gapX) {
            gapX = gx;
            if (dist < distX) {
                distX = dist;
                foundX = i;
            }
        }
        if (wantY && gy <= d && gy <= gapY) {
            gapY = gy;
            if (dist < distY) {
                distY = dist;
                foundY = i;
            }
        }
    }
    if (foundX < 0 && foundY < 0)
        return false;
    auto *self = const_cast<TGraphObject *>(this);
    // For an object at (100, 200) with vertices (0, 0) and (40, 0), a point (103, 250) and d = 5,
    // only x is near enough: 3 against 50. The point becomes (100, 250) and relative goes from (3,
    // 50) to (0, 50); yObject stays null.
    relative = QPoint(point.x() - FX, point.y() - FY);
    if (foundX >= 0) {
        xVertex = GetPoint(foundX) + QPoint(FX, FY);
        relative.setX(GetPoint(foundX).x());
        point.setX(xVertex.x());
        xObject = self;
    }
    if (foundY >= 0) {
        yVertex = GetPoint(foundY) + QPoint(FX, FY);
        relative.setY(GetPoint(foundY).y());
        point.setY(yVertex.y());
        yObject = self;
    }
    return true;
}

// ------------------------------------------------------------------------------- partner and item

TGraphObject *TGraphObject::GetSynchroObject() const
{
    // An explicit partner comes first; without one the item's plan object stands in. An item whose
    // plan object is this one has no partner to offer, hence the test at the end.
    if (FSynchroObject)
        return FSynchroObject;
    TProjectDrawnObject *plan = nullptr;
    if (const TDatProjectGraphItem *item = GetDatProjectItem())
        plan = item->GetPlanObject();
    else if (const TResProjectGraphItem *result = GetResProjectItem())
        plan = result->GetPlanObject();
    auto *partner = dynamic_cast<TGraphObject *>(plan);
    return partner == this ? nullptr : partner;
}

void TGraphObject::SetSynchroObject(TGraphObject *partner)
{
    if (partner == FSynchroObject || partner == this)
        return;
    TGraphObject *old = FSynchroObject;
    // Cleared before the old partner is told. Its SetSynchroObject calls back here with null,
    // finds nothing to change and returns; with the old value still in place the two would call
    // each other without end.
    FSynchroObject = nullptr;
    if (old)
        old->SetSynchroObject(nullptr);
    FSynchroObject = partner;
    if (partner) {
        // The partner links back in the same way: it sets its own pointer, calls here again and is
        // stopped by the equality test. If it had another partner before, that one is released on
        // the way.
        partner->SetSynchroObject(this);
        Recalculate();
    }
    Repaint();
}

void TGraphObject::SetSynchroObjectIfChanged(TGraphObject *partner)
{
    if (partner != FSynchroObject)
        SetSynchroObject(partner);
}

TDatProjectGraphItem *TGraphObject::GetDatProjectItem() const { return dynamic_cast<TDatProjectGraphItem *>(FDataObject); }

TResProjectGraphItem *TGraphObject::GetResProjectItem() const { return dynamic_cast<TResProjectGraphItem *>(FDataObject); }

bool TGraphObject::HasDrawnItem() const { return GetDatProjectItem() || GetResProjectItem(); }

void TGraphObject::SetDatProjectItem(TDatProjectGraphItem *item) { LinkDrawnItem(item); }

void TGraphObject::SetResProjectItem(TResProjectGraphItem *item) { LinkDrawnItem(item); }

void TGraphObject::LinkDrawnItem(TDatOrResObject *item)
{
    if (item == FDataObject)
        return;
    // Only a plain data object is freed here. A former drawn item is just let go, because other
    // objects may still show it.
    if (FDataObject && !HasDrawnItem())
        ClearDataObject();
    FDataObject = item;
}

TDatOrResObject *TGraphObject::LinkedDrawnItem() const { return HasDrawnItem() ? FDataObject : nullptr; }

// False without a drawn item as well, so true means that there is an item and that it is shown
// nowhere.
bool TGraphObject::ItemHasNoObjects() const
{
    if (const TDatProjectGraphItem *item = GetDatProjectItem())
        return !item->GetDiagramObject() && !item->GetPlanObject() && !item->GetOwnLabelObject();
    if (const TResProjectGraphItem *result = GetResProjectItem())
        return !result->GetDiagramObject() && !result->GetPlanObject() && !result->GetLabelObject();
    return false;
}

TGraphObject *TGraphObject::GetDiagramObjectOfItem() const
{
    if (const TDatProjectGraphItem *item = GetDatProjectItem())
        return dynamic_cast<TGraphObject *>(item->GetDiagramObject());
    if (const TResProjectGraphItem *result = GetResProjectItem())
        return dynamic_cast<TGraphObject *>(result->GetDiagramObject());
    return nullptr;
}

TGraphObject *TGraphObject::GetPlanObjectOfItem() const
{
    if (const TDatProjectGraphItem *item = GetDatProjectItem())
        return dynamic_cast<TGraphObject *>(item->GetPlanObject());
    if (const TResProjectGraphItem *result = GetResProjectItem())
        return dynamic_cast<TGraphObject *>(result->GetPlanObject());
    return nullptr;
}

TGraphObject *TGraphObject::GetLabelObjectOfItem() const
{
    if (const TDatProjectGraphItem *item = GetDatProjectItem())
        return dynamic_cast<TGraphObject *>(item->GetOwnLabelObject());
    if (const TResProjectGraphItem *result = GetResProjectItem())
        return dynamic_cast<TGraphObject *>(result->GetLabelObject());
    return nullptr;
}

void TGraphObject::SetDiagramObjectOfItem(TGraphObject *object)
{
    if (TDatProjectGraphItem *item = GetDatProjectItem())
        item->StoreDiagramObject(object);
    else if (TResProjectGraphItem *result = GetResProjectItem())
        result->StoreDiagramObject(object);
}

void TGraphObject::SetPlanObjectOfItem(TGraphObject *object)
{
    if (TDatProjectGraphItem *item = GetDatProjectItem())
        item->StorePlanObject(object);
    else if (TResProjectGraphItem *result = GetResProjectItem())
        result->StorePlanObject(object);
}

void TGraphObject::SetLabelObjectOfItem(TGraphObject *object)
{
    if (TDatProjectGraphItem *item = GetDatProjectItem())
        item->StoreLabelObject(object);
    else if (TResProjectGraphItem *result = GetResProjectItem())
        result->StoreLabelObject(object);
}

// Picks one object of a shared item: the diagram object if there is one, else the plan object,
// else the label. With a diagram and a plan object only the first answers true; once it has gone,
// the plan object takes over. An item that names no object yet answers true to whoever holds it.
bool TGraphObject::IsPrimaryObjectOfItem() const
{
    if (!FDataObject)
        return false;
    if (const TDatProjectGraphItem *item = GetDatProjectItem()) {
        if (item->GetDiagramObject())
            return item->GetDiagramObject() == this;
        if (item->GetPlanObject())
            return item->GetPlanObject() == this;
        return !item->GetOwnLabelObject() || item->GetOwnLabelObject() == this;
    }
    if (const TResProjectGraphItem *result = GetResProjectItem()) {
        if (result->GetDiagramObject())
            return result->GetDiagramObject() == this;
        if (result->GetPlanObject())
            return result->GetPlanObject() == this;
        return !result->GetLabelObject() || result->GetLabelObject() == this;
    }
    // Any other data object has a single holder, so that holder is the primary one.
    return true;
}

TDatProjectItem *TGraphObject::GetProjectItem() const { return GetDatProjectItem(); }

double TGraphObject::DisplayX() const { return FLayer ? FLayer->DisplayX(FX) : FX; }

// Without a layer the sign is simply turned, so a stored y of 50 is shown as -50; x is shown as
// stored.
double TGraphObject::DisplayY() const { return FLayer ? FLayer->DisplayY(FY) : -double(FY); }

QString TGraphObject::LayerNameAndState() const { return FLayer ? FLayer->GetNameAndState() : QString(); }

// Records the former cell text, so it must run while the table still reports the change, when
// CellText gives the old text. Without a host, an open table or a row for this object there is
// nothing to record.
void TGraphObject::RecordUndoStep()
{
    TObjectHost *picture = GetHost();
    TDrawnObjectTable *table = OpenDrawnObjectTable();
    if (!picture || !table)
        return;
    const qint32 row = table->RowOf(this);
    if (row < 0)
        return;
    const qint32 col = table->CurrentColumn();
    picture->RecordChangeCellUndo(this, table->CellText(row, col), col, false);
}

bool TGraphObject::IsDrawnSubObject() const { return (FFlags & gfSubObject) && FParentLink; }

void TGraphObject::RecalculateDrawn(bool withData)
{
    ExtentChanged();
    Recalculate();
    if (withData)
        Repaint();
}

void TGraphObject::DetachDrawnFromPicture()
{
    if (FLayer && FLayer->ContainsObject(this))
        FLayer->RemoveObject(this, true);
}

void TGraphObject::ReleaseDrawnItem()
{
    TDatOrResObject *data = FDataObject;
    // The link is cut first, and then the item's pointers to this object, so that nothing the item
    // does while it is deleted can come back here. The destructor works differently: there the
    // item decides whether it is freed.
    FDataObject = nullptr;
    if (auto *item = dynamic_cast<TDatProjectGraphItem *>(data)) {
        if (item->GetDiagramObject() == this)
            item->SetDiagramObject(nullptr);
        if (item->GetPlanObject() == this)
            item->SetPlanObject(nullptr);
        if (item->GetOwnLabelObject() == this)
            item->SetLabelObject(nullptr);
    } else if (auto *result = dynamic_cast<TResProjectGraphItem *>(data)) {
        if (result->GetDiagramObject() == this)
            result->StoreDiagramObject(nullptr);
        if (result->GetPlanObject() == this)
            result->StorePlanObject(nullptr);
        if (result->GetLabelObject() == this)
            result->SetLabelObject(nullptr);
    }
    delete data;
}

// ---------------------------------------------------------------------------------- data object

void TGraphObject::SetDataObject(TStreamableObject *object)
{
    ExtentChanged();
    if (object == FDataObject)
        return;
    // The class is checked before the old data object is released, so a wrong one raises and
    // leaves the present data in place. After success this object owns the new one.
    auto *data = dynamic_cast<TDatOrResObject *>(object);
    if (object && !data)
        throw EGraphError(QStringLiteral("Invalid class typecast"));
    ClearDataObject();
    FDataObject = data;
}

void TGraphObject::ClearDataObject()
{
    // A drawn item must first forget this object, which ReleaseDrawnItem sees to before deleting
    // it; a plain data object has no such links and is deleted directly.
    if (HasDrawnItem()) {
        ReleaseDrawnItem();
        return;
    }
    delete FDataObject;
    FDataObject = nullptr;
}

QString TGraphObject::GetIdStr() const { return GetMoveScaleIdStr(); }

void TGraphObject::SetIdStr(const QString &value) { SetMoveScaleIdStr(value.trimmed().toUpper()); }

QString TGraphObject::GetMoveScaleIdStr() const
{
    if (const auto *data = dynamic_cast<const TDatObject *>(FDataObject))
        return data->GetMoveScaleIdStr();
    if (const auto *result = dynamic_cast<const TResObject *>(FDataObject))
        return result->GetResultText();
    return {};
}

// Creates the data object on the first text and drops it again when it has become empty, so
// objects without an id carry none. Other classes of data object stay even when empty, and a
// result object is not changed.
void TGraphObject::SetMoveScaleIdStr(const QString &value)
{
    const QString text = value.trimmed();
    if (!FDataObject && !text.isEmpty())
        FDataObject = new TDatMoveScaleObject;
    if (auto *data = dynamic_cast<TDatObject *>(FDataObject)) {
        data->SetMoveScaleIdStr(text);
        if (data->IsEmpty() && dynamic_cast<TDatMoveScaleObject *>(data))
            ClearDataObject();
    }
}

qint32 TGraphObject::GetMoveScaleOptions() const
{
    const auto *data = dynamic_cast<const TDatObject *>(FDataObject);
    return data ? data->GetMoveScaleOptions() : 0;
}

void TGraphObject::SetMoveScaleOptions(qint32 value)
{
    // The same rule as for the id text: a value of zero does not create a data object, and an
    // empty one of the simple class is removed.
    if (!FDataObject && value != 0)
        FDataObject = new TDatMoveScaleObject;
    if (auto *data = dynamic_cast<TDatObject *>(FDataObject)) {
        data->SetMoveScaleOptions(value);
        if (data->IsEmpty() && dynamic_cast<TDatMoveScaleObject *>(data))
            ClearDataObject();
    }
}

QString TGraphObject::GetD_Remarks() const
{
    const auto *data = dynamic_cast<const TDatObject *>(FDataObject);
    return data ? data->GetD_Remarks() : QString();
}

void TGraphObject::SetD_Remarks(const QString &value)
{
    // Unlike the id and the options, a remark does not create a data object; without one the text
    // is not kept.
    if (auto *data = dynamic_cast<TDatObject *>(FDataObject))
        data->SetD_Remarks(value);
}

void TGraphObject::SetDataEnterSource(qint32 value)
{
    // The number shares the flag word with the other flags and is put in unshifted, so a value
    // above 15 would spill into bits with another meaning.
    if (value < 0 || value > 15)
        RaiseIndexOutOfRange();
    FFlags = quint16((FFlags & ~gfDataEnterSource) | value);
}

void TGraphObject::SetLockedFlag(bool value) { FFlags = value ? (FFlags | gfLocked) : (FFlags & ~gfLocked); }

void TGraphObject::SetRelativeBlockPoints(bool value)
{
    FFlags = value ? (FFlags | gfRelativeBlockPoints) : (FFlags & ~gfRelativeBlockPoints);
}

// ------------------------------------------------------------------------- pen, font and brush

TPenFontBrush &TGraphObject::OwnPenFontBrush()
{
    if (!FPenFontBrush)
        FPenFontBrush = std::make_unique<TPenFontBrush>();
    return *FPenFontBrush;
}

// No record at all means that the style comes from the layer, so one that holds only defaults is
// freed. Style setters end with this step.
void TGraphObject::NormalizePenFontBrush()
{
    if (FPenFontBrush && FPenFontBrush->IsDefault())
        FPenFontBrush.reset();
}

// Serves the fields that need no extra area erased: the value is stored, an empty record is
// dropped and the object is painted again.
void TGraphObject::ChangeOwnField(qint32 TPenFontBrush::*field, qint32 value)
{
    ExtentChanged();
    OwnPenFontBrush().*field = value;
    NormalizePenFontBrush();
    Repaint();
}

void TGraphObject::InvalidateArea(TUpdateRegion &region) { region.InvalidatePicture(GetPicture()); }

// In these getters -1, or an empty font name, means that the object has no value of its own and
// the layer's value applies. The effective values and DrawPen, DrawBrush and DrawFont resolve
// that.
qint32 TGraphObject::GetPenColor() const { return FPenFontBrush ? FPenFontBrush->PenColor : -1; }
qint32 TGraphObject::GetBrushColor() const { return FPenFontBrush ? FPenFontBrush->BrushColor : -1; }
qint32 TGraphObject::GetPenWidth() const { return FPenFontBrush ? FPenFontBrush->PenWidth : -1; }
qint32 TGraphObject::GetBrushstyle() const { return FPenFontBrush ? FPenFontBrush->BrushStyle : -1; }
qint32 TGraphObject::GetFontColor() const { return FPenFontBrush ? FPenFontBrush->FontColor : -1; }
QString TGraphObject::GetFontName() const { return FPenFontBrush ? FPenFontBrush->FontName : QString(); }
qint32 TGraphObject::GetFontSize() const { return FPenFontBrush ? FPenFontBrush->FontSize : -1; }
qint32 TGraphObject::GetFontStyle() const { return FPenFontBrush ? FPenFontBrush->FontStyle : -1; }

qint32 TGraphObject::GetPenStyle() const
{
    // A pen wider than 1 cannot have a style above 0, so the getter settles the conflict in the
    // own record, which it may have to create. With a layer style of 2 and an own width of 3, it
    // stores an own style of 0 and returns 0.
    if (GetEffectivePenWidth() > 1 && GetEffectivePenStyle() > 0)
        const_cast<TGraphObject *>(this)->OwnPenFontBrush().PenStyle = 0;
    return FPenFontBrush ? FPenFontBrush->PenStyle : -1;
}

void TGraphObject::SetPenColor(qint32 value)
{
    ExtentChanged();
    if (value != GetPenColor())
        ChangeOwnField(&TPenFontBrush::PenColor, value);
}

void TGraphObject::SetBrushColor(qint32 value)
{
    ExtentChanged();
    if (value != GetBrushColor())
        ChangeOwnField(&TPenFontBrush::BrushColor, value);
}

void TGraphObject::SetFontColor(qint32 value)
{
    ExtentChanged();
    if (value != GetFontColor())
        ChangeOwnField(&TPenFontBrush::FontColor, value);
}

void TGraphObject::SetBrushstyle(qint32 value)
{
    ExtentChanged();
    if (value == UndefInt)
        value = -1;
    if (value != GetBrushstyle())
        ChangeOwnField(&TPenFontBrush::BrushStyle, value);
}

void TGraphObject::SetPenWidth(qint32 value)
{
    ExtentChanged();
    if (value == UndefInt)
        value = -1;
    if (value == GetPenWidth())
        return;
    // The area is collected with the old width; after the change, what a wide line covered would
    // no longer be included.
    TUpdateRegion region = TUpdateRegion::CreateErasing();
    AddToUpdateRegion(region);
    OwnPenFontBrush().PenWidth = value;
    // Here the width wins: an own style of 2 at width 1 becomes 0 when the width is set to 3.
    // SetPenStyle settles the same conflict the other way.
    if (GetEffectivePenWidth() > 1 && GetEffectivePenStyle() > 0)
        OwnPenFontBrush().PenStyle = 0;
    NormalizePenFontBrush();
    InvalidateArea(region);
}

void TGraphObject::SetPenStyle(qint32 value)
{
    ExtentChanged();
    if (value == UndefInt)
        value = -1;
    // Compares the field itself instead of calling GetPenStyle, because that getter may change the
    // record and would hide the difference.
    if (FPenFontBrush ? FPenFontBrush->PenStyle == value : value == -1)
        return;
    TUpdateRegion region = TUpdateRegion::CreateErasing();
    AddToUpdateRegion(region);
    OwnPenFontBrush().PenStyle = value;
    // Here the style wins: setting style 2 on a pen of width 3 brings the width down to 0, an own
    // value and not the layer's.
    if (GetEffectivePenStyle() > 0 && GetEffectivePenWidth() > 1)
        OwnPenFontBrush().PenWidth = 0;
    NormalizePenFontBrush();
    InvalidateArea(region);
}

void TGraphObject::SetFontName(const QString &value)
{
    ExtentChanged();
    if (value == GetFontName())
        return;
    // A new font changes the size of the text, so the old area is collected before the change and
    // invalidated after it. The repaint then draws the text in its new size.
    TUpdateRegion region = TUpdateRegion::CreateErasing();
    AddToUpdateRegion(region);
    OwnPenFontBrush().FontName = value;
    NormalizePenFontBrush();
    InvalidateArea(region);
    Repaint();
}

void TGraphObject::SetFontSize(qint32 value)
{
    ExtentChanged();
    if (value == GetFontSize())
        return;
    TUpdateRegion region = TUpdateRegion::CreateErasing();
    AddToUpdateRegion(region);
    OwnPenFontBrush().FontSize = value;
    NormalizePenFontBrush();
    InvalidateArea(region);
    Repaint();
}

void TGraphObject::SetFontStyle(qint32 value)
{
    ExtentChanged();
    if (value == UndefInt)
        value = -1;
    if (value == GetFontStyle())
        return;
    TUpdateRegion region = TUpdateRegion::CreateErasing();
    AddToUpdateRegion(region);
    OwnPenFontBrush().FontStyle = value;
    NormalizePenFontBrush();
    InvalidateArea(region);
    Repaint();
}

namespace {

// Treats a low byte of 0x80 as the undefined value of a signed one-byte number, so 128 and -128
// both count as undefined.
bool HoldsUndefinedShortInt(qint32 value) { return value != -1 && (value & 0xFF) == 0x80; }

qint32 CmRead(qint32 value) { return HoldsUndefinedShortInt(value) ? UndefInt : value; }

// Undefined input is written as -1, so clearing the cell gives the value back to the layer.
qint32 CmWritten(qint32 value) { return value == UndefInt || HoldsUndefinedShortInt(value) ? -1 : value; }

} // namespace

qint32 TGraphObject::GetPenWidth_cm() const { return CmRead(GetPenWidth()); }
void TGraphObject::SetPenWidth_cm(qint32 value) { SetPenWidth(CmWritten(value)); }
qint32 TGraphObject::GetFontSize_cm() const { return CmRead(GetFontSize()); }
void TGraphObject::SetFontSize_cm(qint32 value) { SetFontSize(CmWritten(value)); }

// A layer set in the drawing context takes the place of the object's own one, so a drawing can be
// painted in another layer's style without changing its objects. The result may be null, so
// callers bring a last default.
const TCustomLayer *TGraphObject::StyleLayer() const
{
    const TCustomLayer *byLayer = DrawingContext().ByLayerStyle;
    return byLayer ? byLayer : FLayer;
}

qint32 TGraphObject::GetFontCharSet() const
{
    const TCustomLayer *layer = StyleLayer();
    qint32 value = FPenFontBrush && FPenFontBrush->FontCharSet != -1 ? FPenFontBrush->FontCharSet
                                                                      : (layer ? layer->GetFontCharSet() : 1);
    // Values outside 0 to 255 are replaced by 1, whether they come from the object or from the
    // layer.
    return value < 0 || value > 255 ? 1 : value;
}

qint32 TGraphObject::GetEffectivePenWidth() const
{
    if (FPenFontBrush && FPenFontBrush->PenWidth != -1)
        return FPenFontBrush->PenWidth;
    const TCustomLayer *layer = StyleLayer();
    return layer ? layer->GetPenWidth() : 1;
}

qint32 TGraphObject::GetEffectivePenStyle() const
{
    if (FPenFontBrush && FPenFontBrush->PenStyle != -1)
        return FPenFontBrush->PenStyle;
    const TCustomLayer *layer = StyleLayer();
    return layer ? layer->GetPenStyle() : 0;
}

// Each part is resolved by itself: the own value, then the layer's, then a fixed default. An
// object can thus have its own colour and still take its width from the layer.
TDrawPen TGraphObject::DrawPen() const
{
    const TCustomLayer *layer = StyleLayer();
    TDrawPen pen;
    const qint32 own = GetPenColor();
    pen.Color = own != -1 ? own : (layer ? layer->GetPenColor() : 0);
    pen.Width = GetEffectivePenWidth();
    pen.Style = GetEffectivePenStyle();
    return pen;
}

TDrawBrush TGraphObject::DrawBrush() const
{
    const TCustomLayer *layer = StyleLayer();
    TDrawBrush brush;
    const qint32 own = GetBrushColor();
    // A brush colour of -2 means the pen's colour. It is resolved here at each use, so the filling
    // follows later changes of the pen or the layer.
    if (own == -2)
        brush.Color = DrawPen().Color;
    else
        brush.Color = own != -1 ? own : (layer ? layer->GetBrushColor() : 0xFFFFFF);
    const qint32 style = GetBrushstyle();
    brush.Style = style != -1 ? style : (layer ? layer->GetBrushStyle() : 0);
    return brush;
}

TDrawFont TGraphObject::DrawFont() const
{
    const TCustomLayer *layer = StyleLayer();
    TDrawFont font;
    const QString name = GetFontName();
    font.Name = !name.isEmpty() ? name : (layer ? layer->GetFontName() : font.Name);
    const qint32 size = GetFontSize();
    font.Height = size != -1 ? size : (layer ? layer->GetFontSize() : 10);
    const qint32 style = GetFontStyle();
    font.Style = style != -1 ? style : (layer ? layer->GetFontStyle() : 0);
    const qint32 colour = GetFontColor();
    // Text without a colour of its own takes the layer's pen colour, so it matches the lines of
    // that layer.
    font.Color = colour != -1 ? colour : (layer ? layer->GetPenColor() : 0);
    return font;
}

double TGraphObject::GetAlfaNaturalAll() const
{
    // The rotation is in radians and the base angle in degrees. A quarter turn added to a base
    // angle of 120 gives 210, which is returned as -150.
    const double degrees = GetAddedRotation() * 180.0 / M_PI + GetBaseAlfaNatural();
    return degrees > 180.0 ? degrees - 360.0 : degrees;
}

// ------------------------------------------------------------------------- geometry and painting

QPoint TGraphObject::GetPoint(qint32 index) const
{
    if (index != 0)
        RaiseIndexOutOfRange();
    return QPoint(0, 0);
}

void TGraphObject::SetPoint(qint32, const QPoint &) { RaiseIndexOutOfRange(); }

void TGraphObject::ExtentChanged()
{
    // Owners, groups and parents take the extents of their labels, members and children in; the
    // chains are short, the depth bound guards against a link back.
    TGraphObject *chain[8] = {this};
    qint32 count = 1;
    for (qint32 i = 0; i < count; ++i) {
        TGraphObject *object = chain[i];
        if (object->FLayer && !object->InEditList(elExtentChanged))
            object->FLayer->ObjectExtentChanged(*object);
        // The three links of each object are added behind it while the loop runs, so near
        // relatives come first. An owner and a label that lead to each other end after eight
        // entries instead of looping forever.
        for (TGraphObject *next : {object->FOwner, static_cast<TGraphObject *>(object->FGroup), object->FParentLink})
            if (next && next != object && count < 8)
                chain[count++] = next;
    }
}

void TGraphObject::MoveBy(qint32 dx, qint32 dy)
{
    ExtentChanged();
    FX += dx;
    FY += dy;
}

void TGraphObject::ScaleBy(double fx, double fy)
{
    ExtentChanged();
    FX = RoundReal(FX * fx);
    FY = RoundReal(FY * fy);
    // Font size and pen width follow only when both factors agree within a thousandth: 2 and 2.001
    // differ by 0.0005 of the first and count as equal, 2 and 2.01 by 0.005 and do not. Stretching
    // in one direction leaves the text and lines as they are.
    if (fx > 0 && std::abs(fx - fy) / fx < 0.001 && FPenFontBrush) {
        // The value -1 must not be scaled: doubled it would be -2 and no longer mean that the
        // layer's size applies.
        if (FPenFontBrush->FontSize != -1)
            FPenFontBrush->FontSize = RoundReal(FPenFontBrush->FontSize * fy);
        if (FPenFontBrush->PenWidth != -1)
            FPenFontBrush->PenWidth = RoundReal(FPenFontBrush->PenWidth * fx);
    }
}

// The base class mirrors only the owned labels and leaves its own position alone.
void TGraphObject::MirrorH(qint32 x)
{
    ExtentChanged();
    for (qint32 i = 0; i < GetOwnedLabelCount(); ++i)
        FLabels[size_t(i)]->MirrorH(x);
}

void TGraphObject::MirrorV(qint32 y)
{
    ExtentChanged();
    for (qint32 i = 0; i < GetOwnedLabelCount(); ++i)
        FLabels[size_t(i)]->MirrorV(y);
}

// The base class has no area of its own and adds only its labels' areas. The context option lets a
// caller measure the object without them.
void TGraphObject::AddToUpdateRegion(TUpdateRegion &region) const
{
    if (DrawingContext().AddLabelAreas)
        for (const TGraphObject *label : FLabels)
            label->AddToUpdateRegion(region);
}

QRect TGraphObject::GetBoundsRecord() const
{
    TUpdateRegion region;
    AddToUpdateRegion(region);
    if (region.IsEmpty())
        return {};
    // Qt counts the right and bottom corner points as part of the rectangle, so a region from 0 to
    // 10 has a width of 11.
    return QRect(QPoint(region.Left, region.Top), QPoint(region.Right, region.Bottom));
}

qint32 TGraphObject::DistanceTo(qint32, qint32) const { return UndefInt; }

// A separate label attached to the object takes the place of its owned ones: DrawOwnedLabels does
// not paint them, and DistanceToExt and HitRect leave them out.
bool TGraphObject::HasAttachedLabel() const
{
    return std::any_of(FLabels.begin(), FLabels.end(), [](const TGraphObject *label) {
        return label->GetBaseObjClass() == KLabelClass && !label->IsOwnedLabel();
    });
}

qint32 TGraphObject::DistanceToExt(qint32 x, qint32 y, bool withLabels) const
{
    qint32 distance = DistanceTo(x, y);
    if (withLabels && HasOwnedLabels() && !HasAttachedLabel())
        for (qint32 i = 0; i < GetOwnedLabelCount(); ++i)
            distance = MinDefinedInt(distance, FLabels[size_t(i)]->DistanceTo(x, y));
    return distance;
}

bool TGraphObject::IsAtPoint(qint32 x, qint32 y) const { return PointDistance(x, y, FX, FY) == 0; }

// The base class has no shape to hit, so only its owned labels can be met, and without labels the
// answer is false.
bool TGraphObject::IntersectsRect(const QRect &rect, bool withLabels) const
{
    if (!withLabels)
        return false;
    for (qint32 i = 0; i < GetOwnedLabelCount(); ++i)
        if (FLabels[size_t(i)]->IntersectsRect(rect, false))
            return true;
    return false;
}

// Stricter than IntersectsRect: once something is touched, each owned label must be touched too.
// If the rectangle meets the object and one of its two labels, the object is not hit.
bool TGraphObject::HitRect(const QRect &rect) const
{
    if (!IntersectsRect(rect, true))
        return false;
    if (HasOwnedLabels() && !HasAttachedLabel())
        for (qint32 i = 0; i < GetOwnedLabelCount(); ++i)
            if (!FLabels[size_t(i)]->IntersectsRect(rect, false))
                return false;
    return true;
}

// ---------------------------------------------------------------------------- permissions

bool TGraphObject::CanEdit() const
{
    // The context can lift the frozen state of a layer, but a locked object stays closed in any
    // case.
    if (FLayer && FLayer->GetFrozen() && !DrawingContext().UnfreezeOnMove)
        return false;
    return !IsLocked();
}

// A part of a larger object has no say of its own: the question goes up the parent links to the
// outermost object.
bool TGraphObject::CanEditStyle() const { return FParentLink ? FParentLink->CanEditStyle() : CanEdit(); }

bool TGraphObject::CanEditContents() const { return FParentLink ? FParentLink->CanEditContents() : CanEdit(); }

// An object outside a layer, for instance one that is not yet placed, cannot be deleted through
// the editor's permissions.
bool TGraphObject::CanDelete() const { return FLayer && !IsLocked() && !IsMarked(); }

bool TGraphObject::IsMovable() const
{
    if ((FLayer && FLayer->GetFrozen()) || IsLocked())
        return false;
    // A part moves only together with its parent: the parent must be movable and in the same draw
    // state. A part that is selected while its parent is normal therefore stays in place.
    return !FParentLink || (FParentLink->IsMovable() && FParentLink->GetDrawState() == GetDrawState());
}

bool TGraphObject::IsResizable() const
{
    if ((FLayer && FLayer->GetFrozen()) || IsLocked())
        return false;
    return !FParentLink || (FParentLink->IsResizable() && FParentLink->GetDrawState() == GetDrawState());
}

bool TGraphObject::IsPrintable() const
{
    return GetDrawState() != stMoving && (!FLayer || FLayer->GetPrintable());
}

bool TGraphObject::IsListed() const
{
    const qint32 code = GetBaseObjClass();
    return code != 28 && code != 62 && code != 63 && code != 81;
}

// ---------------------------------------------------------------------------------- hints

QString TGraphObject::GetBaseHint() const
{
    if (FDataObject)
        if (const QString hint = FDataObject->GetHint(); !hint.isEmpty())
            return hint;
    return LoadNumberedText(68181) + QStringLiteral(": !B") + LayerNameAndState() + QStringLiteral("!b");
}

QString TGraphObject::GetHint() const
{
    const TObjectHost *picture = GetHost();
    return picture && picture->GetKind() == 3 ? GetOtherHint() : GetBaseHint();
}

QString TGraphObject::GetOtherHint() const
{
    if (!FDataObject)
        return GetBaseHint();
    return LoadNumberedText(68551) + QStringLiteral(": ") + FDataObject->GetHint();
}

QString TGraphObject::GetLabelText() const
{
    const QString itemText = FDataObject ? FDataObject->GetHint() : QString();
    // Only the text before the first bar is used, so a hint "Pump 3|Details" gives "Pump 3".
    return (itemText.isEmpty() ? GetBaseHint() : itemText).section(QLatin1Char('|'), 0, 0);
}

// ---------------------------------------------------------------------------------- geometry

void TGraphObject::MoveRaw(qint32 dx, qint32 dy)
{
    ExtentChanged();
    FX += dx;
    FY += dy;
    for (qint32 i = 0; i < GetChildCount(); ++i)
        if (TGraphObject *child = GetChild(i))
            child->MoveRaw(dx, dy);
    for (qint32 i = 0; i < GetOwnedLabelCount(); ++i)
        FLabels[size_t(i)]->MoveRaw(dx, dy);
}

void TGraphObject::MoveWithLabels(qint32 x, qint32 y, qint32 dx, qint32 dy)
{
    ExtentChanged();
    for (TGraphObject *label : std::vector<TGraphObject *>(FLabels))
        if (!(label->FOptions & goSelected) && !label->GetGroup())
            label->MoveWithLabels(x, y, dx, dy);
    MoveBy(dx, dy);
}

// The threshold is a hundred-thousandth of a degree in radians; smaller angles count as none,
// which spares the conversions below needless rounding.
bool TGraphObject::IsRotated() const { return std::abs(GetTotalAngle()) > 1.7453292519943297e-7; }

// Takes the position off first and then turns back. For an object at (100, 100) turned by 90
// degrees, the point (100, 150) becomes (0, 50) and then (50, 0). ToGlobal does the reverse; both
// round to whole units, so a round trip can differ slightly.
QPoint TGraphObject::ToLocal(const QPoint &point) const
{
    const QPoint relative = point - QPoint(FX, FY);
    if (!IsRotated())
        return relative;
    const double a = -GetTotalAngle();
    return QPoint(RoundReal(relative.x() * std::cos(a) - relative.y() * std::sin(a)),
                  RoundReal(relative.x() * std::sin(a) + relative.y() * std::cos(a)));
}

QPoint TGraphObject::ToGlobal(const QPoint &point) const
{
    QPoint turned = point;
    if (IsRotated()) {
        const double a = GetTotalAngle();
        turned = QPoint(RoundReal(point.x() * std::cos(a) - point.y() * std::sin(a)),
                        RoundReal(point.x() * std::sin(a) + point.y() * std::cos(a)));
    }
    return turned + QPoint(FX, FY);
}

QPoint TGraphObject::GetAbsPoint(qint32 index) const { return GetPoint(index) + QPoint(FX, FY); }

void TGraphObject::SetAbsPoint(qint32 index, const QPoint &point)
{
    ExtentChanged();
    if (index != 0) {
        SetPoint(index, point - QPoint(FX, FY));
        return;
    }
    const QPoint shift = point - QPoint(FX, FY);
    // Point 0 is the origin of the others, so they are shifted against its movement to stay where
    // they are. With the origin at x = 10 and a point at 20, moving the origin to 15 makes the
    // point 15, still at 30 in the drawing.
    for (qint32 i = 1; i < GetPointCount(); ++i)
        SetPoint(i, GetPoint(i) - shift);
    FX = point.x();
    FY = point.y();
}

void TGraphObject::RoundPoints(qint32 grid)
{
    ExtentChanged();
    if (grid <= 0)
        return;
    for (qint32 i = 0; i < GetPointCount(); ++i) {
        const QPoint p = GetAbsPoint(i);
        // Each point is rounded in drawing coordinates, so with a grid of 10 a point at 27 goes to
        // 30. Point 0 comes first, and SetAbsPoint keeps the others in place until their own turn.
        SetAbsPoint(i, QPoint(RoundReal(p.x() / double(grid)) * grid, RoundReal(p.y() / double(grid)) * grid));
    }
}

void TGraphObject::DrawTransformed(TDrawDevice &device, qint32 x0, double scale, double c, double n, qint32 y0)
{
    const qint32 x = FX, y = FY;
    // The object is moved only for this drawing. The old position is restored from the saved
    // values and not by turning back, which would add rounding errors, and also when Draw throws.
    TransformPosition(x0, y0, c, n);
    try {
        Draw(device, scale);
    } catch (...) {
        FX = x;
        FY = y;
        throw;
    }
    FX = x;
    FY = y;
}

void TGraphObject::TransformPosition(qint32 x0, qint32 y0, double c, double n)
{
    ExtentChanged();
    // Both old values are kept, because FX is overwritten before FY is worked out. With c = 0 and
    // n = 1, the position (10, 0) goes to (x0, y0 + 10).
    const qint32 x = FX, y = FY;
    FX = x0 + RoundReal(x * c - y * n);
    FY = y0 + RoundReal(x * n + y * c);
}

// ---------------------------------------------------------------------------------- painting

namespace {

// The colour mode of one object's painting, restored on every exit.
class TColorModeScope {
public:
    TColorModeScope() : FOld(DrawingContext().ColorMode) {}
    ~TColorModeScope() { DrawingContext().ColorMode = FOld; }
    quint8 Old() const { return FOld; }

private:
    quint8 FOld;
};

// Switches back from the mode that moving objects leave on the painter, and sets it only when it
// differs.
void SetPlainComposition(TDrawDevice &device)
{
    QPainter &painter = device.Painter();
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

int FontQuality() { return DrawingContext().PlainFont ? 0 : 3; }

} // namespace

void TGraphObject::SelectLayerStyle(TDrawDevice &device, const TCustomLayer *layer, qint32 drawState, bool locked,
                                    double scale)
{
    // A layer built with its defaults stands in for a missing one, so the code below needs no test
    // for null.
    const TCustomLayer defaults;
    const TCustomLayer &l = layer ? *layer : defaults;
    const TEditorSettings &config = EditorSettings();
    const qint32 hidden = DrawingContext().HiddenColor;
    TDrawPen pen{l.GetPenColor(), l.GetPenWidth(), l.GetPenStyle()};
    TDrawBrush brush{l.GetBrushColor(), l.GetBrushStyle()};
    TDrawFont font;
    font.Name = l.GetFontName();
    font.Height = l.GetFontSize();
    font.Style = l.GetFontStyle();
    font.Color = l.GetPenColor();
    switch (drawState) {
    case stNormal:
        // Locked objects are shown in the inactive colours only on the active layer, and only in
        // the normal state; the colours of a selection take precedence.
        if (locked && l.GetActive()) {
            pen.Color = InactiveColor(pen.Color);
            brush.Color = InactiveColor(brush.Color);
            font.Color = InactiveColor(font.Color);
        }
        break;
    case stSelected:
    case stHighlighted:
    case stSelectedHighlighted:
        brush.Color = hidden;
        pen.Color = font.Color = drawState == stSelected      ? config.GetSelectedObjectColor()
                                 : drawState == stHighlighted ? config.GetFoundObjectColor()
                                                              : config.GetFoundSelObjectColor();
        break;
    case stHidden: pen.Color = brush.Color = font.Color = hidden; break;
    case stMoving:
        pen = TDrawPen{config.GetMovingObjectColor(), config.GetMovingObjectLineWidth(), config.GetMovingObjectPenStyle()};
        brush.Style = 1;
        font.Color = config.GetMovingObjectColor();
        break;
    default: break;
    }
    Q_UNUSED(scale);
    SelectDrawFont(device, font, FontQuality());
    SelectDrawPen(device, pen);
    SelectDrawBrush(device, brush);
    if (drawState == stMoving) {
        // With this raster operation, drawing the same outline twice restores what was below it,
        // so a moving object can be removed without repainting the background.
        device.Painter().setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        device.Painter().setBackgroundMode(Qt::TransparentMode);
    } else {
        SetPlainComposition(device);
    }
}

// Needs an own record, since it is read below without a test; PaintObject calls this only when
// there is one. The state colours override the own colours, while widths, styles and the font's
// size stay.
void TGraphObject::ApplyOwnRecord(TDrawDevice &device, qint32 drawState, bool reselect) const
{
    const TEditorSettings &config = EditorSettings();
    TDrawPen pen = DrawPen();
    TDrawBrush brush = DrawBrush();
    TDrawFont font = DrawFont();
    qint32 penColour = pen.Color, brushColour = brush.Color;
    switch (drawState) {
    case stHidden: penColour = brushColour = DrawingContext().HiddenColor; break;
    case stSelected: penColour = brushColour = config.GetSelectedObjectColor(); break;
    case stHighlighted: penColour = brushColour = config.GetFoundObjectColor(); break;
    case stSelectedHighlighted:
        penColour = config.GetFoundSelObjectColor();
        brushColour = config.GetFoundObjectColor();
        break;
    default: break;
    }
    if (drawState != stNormal) {
        pen.Color = font.Color = penColour;
        brush.Color = brushColour;
    }
    SetPlainComposition(device);
    const TPenFontBrush &own = *FPenFontBrush;
    // Without a reselect only the parts that the record sets are selected, as the device still
    // holds the layer style of the same state for the others. Any difference in state, layer style
    // or colour mode must come in as a reselect.
    if (reselect || !own.IsFontDefault())
        SelectDrawFont(device, font, FontQuality());
    if (reselect || !own.IsPenDefault())
        SelectDrawPen(device, pen);
    if (reselect || !own.IsBrushDefault())
        SelectDrawBrush(device, brush);
}

void TGraphObject::PaintObject(TDrawDevice &device, double scale)
{
    TDrawingContext &context = DrawingContext();
    TColorModeScope mode;
    const qint32 drawState = GetDrawState();
    // Marks colour only normal objects and only when no special colour mode is in force. The first
    // calculation mark goes before the second and both before the general mark; the scope object
    // restores the mode afterwards.
    if (drawState == stNormal && context.ColorMode < 2) {
        if (!IsLabelsOnly()) {
            if (FFlags & gfCalcMark1)
                context.ColorMode = 10;
            else if (FFlags & gfCalcMark2)
                context.ColorMode = 11;
            else if ((FFlags & gfMarked) && ShowsMark())
                context.ColorMode = 12;
        }
    }
    const bool modeChanged = context.ColorMode != mode.Old();
    const bool own = drawState != stMoving && FPenFontBrush;
    // The style on the device can be kept when the last object left it in this same state. Of two
    // plain normal objects painted in turn, only the first selects pen, font and brush.
    const bool reselect = drawState != context.LastPaintedState || context.ForceLayerStyle || modeChanged;
    if (own)
        ApplyOwnRecord(device, drawState, reselect);
    else if (reselect)
        SelectLayerStyle(device, StyleLayer(), drawState, IsLocked(), scale);
    Draw(device, scale);
    const bool labels = DrawOwnedLabels(device, scale);
    // An own record, a changed colour mode or painted labels leave a style on the device that the
    // next object cannot reuse. The value -1 matches no draw state and makes that object select
    // its style again.
    context.LastPaintedState = (own || modeChanged || labels) ? -1 : drawState;
}

bool TGraphObject::DrawOwnedLabels(TDrawDevice &device, double scale)
{
    if (!HasOwnedLabels() || GetOwnedLabelCount() == 0 || HasAttachedLabel())
        return false;
    const bool moving = GetDrawState() == stMoving;
    if ((FOptions & (goLabelsAway | goMirrored)) && !moving) {
        // Labels placed away from the object are not drawn this time.
        FOptions &= ~goMirrored;
        return false;
    }
    for (qint32 i = 0; i < GetOwnedLabelCount(); ++i)
        FLabels[size_t(i)]->PaintObject(device, moving ? -1000 : scale);
    // True tells PaintObject that the labels have changed the style on the device.
    return true;
}

void TGraphObject::Repaint()
{
    // A repaint follows a change: the index measures the object again, whatever changed.
    ExtentChanged();
    // During a bulk update the single repaint is dropped, but the extent has been reported above,
    // so the index does not miss the change.
    if (TObjectHost *picture = GetHost(); picture && picture->IsUpdating())
        return;
    RepaintAlways();
}

void TGraphObject::RepaintAlways()
{
    if (FLayer)
        FLayer->RepaintObject(this);
}

// Respects both the update lock and the refresh lock, then goes on to the labels. Members of
// groups and connectors are left out, and the comparison with this object prevents endless
// recursion. FLayer is not null here, because the host came from it.
void TGraphObject::PaintOnViews()
{
    TObjectHost *picture = GetHost();
    if (!picture || picture->IsUpdating() || picture->RefreshSuppressed())
        return;
    FLayer->RepaintObject(this);
    for (TGraphObject *label : std::vector<TGraphObject *>(FLabels))
        if (label != this && !label->GetGroup() && label->GetBaseObjClass() != KConnectorClass)
            label->PaintOnViews();
}

// A host implies a layer, which other methods rely on when they use FLayer after testing the host.
TObjectHost *TGraphObject::GetHost() const { return FLayer ? FLayer->GetHost() : nullptr; }

// ------------------------------------------------------------------ layer change, edit, insertion

bool TGraphObject::CanChangeLayer() const
{
    if (IsLocked() || GetBaseObjClass() == 40)
        return false;
    const TCustomLayer *layer = FLayer;
    // An object that is not held by a layer with an object list can go anywhere; the restrictions
    // below concern leaving such a list.
    if (!layer || !layer->HasObjectList())
        return true;
    if (layer->GetFrozen())
        return false;
    const TObjectHost *picture = layer->GetHost();
    return layer->GetCanRemove() || layer->GetId() == 0 || (picture && picture->IsBlockSymbol());
}

TObjectHost *TGraphObject::PictureForEdit() const
{
    // Parts and labels may have no layer of their own, so the parent and then the owner are asked;
    // the first host found is used.
    for (const TGraphObject *object : {static_cast<const TGraphObject *>(this),
                                       static_cast<const TGraphObject *>(FParentLink),
                                       static_cast<const TGraphObject *>(FOwner)})
        if (TObjectHost *picture = object ? object->GetHost() : nullptr)
            return picture;
    return nullptr;
}

void TGraphObject::TrackInsertPosition(TVectPicture &, const QPoint &point, double)
{
    ExtentChanged();
    if (point != QPoint(FX, FY))
        MoveRaw(point.x() - FX, point.y() - FY);
}

bool TGraphObject::GetBlockPointValue(TGraphObject *asking, const QPoint &p, TBlockPointsRecord &record)
{
    // The search may move the point onto the one it finds, so it works on a copy. Without a hit
    // the record is cleared, so the caller never reads values from an earlier query.
    QPoint at = p;
    const TGraphObject *point = FindBlockPoint(asking, at);
    if (!point) {
        ClearBlockPointsRecord(record);
        return false;
    }
    return GetBlockPoints(point->GetConnPointsGroup(), record);
}

// The base class has no reference points, but it still clears the record, so that a false answer
// comes with undefined coordinates.
bool TGraphObject::GetBlockPoints(qint32, TBlockPointsRecord &record) const
{
    ClearBlockPointsRecord(record);
    return false;
}

qint32 TGraphObject::GetZoneLabelDX() const { return UndefInt; }
qint32 TGraphObject::GetZoneLabelDY() const { return UndefInt; }
qint32 TGraphObject::GetZoneLabelWidth() const { return UndefInt; }
qint32 TGraphObject::GetZoneLabelHeight() const { return UndefInt; }
