/*
 * Keeps a field tied to its record and to the controls that show it, and works out whether and in
 * which column it appears. UpdateControls refreshes the attached controls, unless the record has
 * refreshing suspended and the update is not forced. The container stands in for another field: it
 * forwards caption and texts to it, and either follows its visibility or uses flags of its own.
 * The last functions lend out cache objects for validation passes and take them back.
 */
#include "records/fields/QXField.h"

#include "lib/streams/ObjectIds.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBControl.h"
#include "records/record/QXDBRecord.h"

namespace {

THelpTextHook &HelpTextHook()
{
    static THelpTextHook hook;
    return hook;
}

} // namespace

void SetHelpTextHook(THelpTextHook hook)
{
    HelpTextHook() = std::move(hook);
}

bool HasHelpTextHook() { return bool(HelpTextHook()); }

// ------------------------------------------------------------------ TQXField0

TQXField0::TQXField0(QObject *owner) : QObject(owner) {}

TQXField0::~TQXField0()
{
    Detach();
}

// The list shrinks during the walk, hence the loop on its first element. SetQXField(nullptr) may
// already take the control out; if it is still first it is removed here, or the loop would not
// end. FieldFreed comes after the link is cut, and only for controls that pointed to this field.
void TQXField0::Detach()
{
    while (!FControls.isEmpty()) {
        TQXDBControl *control = FControls.first();
        const bool bound = control->QXField() == this;
        if (bound)
            control->SetQXField(nullptr);
        if (!FControls.isEmpty() && FControls.first() == control)
            FControls.removeFirst();
        if (bound)
            control->FieldFreed();
    }
    SetRecord(nullptr);
}

void TQXField0::SetRecord(TCustomQXDBRecord *record)
{
    TCustomQXDBRecord *old = FRecord.data();
    if (record == old)
        return;
    if (old)
        old->RemoveField(this);
    // FRecord is cleared before InsertField runs, so the new record meets a field that has already
    // left its old one.
    FRecord = nullptr;
    if (record)
        record->InsertField(this);
}

void TQXField0::SetParentComponent(QObject *parent)
{
    if (auto *record = qobject_cast<TCustomQXDBRecord *>(parent))
        SetRecord(record);
}

// Counts the visible columns before this item. With raw items A, B and C and B hidden, A gives 0,
// C gives 1 and B gives -1.
int TQXField0::GetColumnIndex() const
{
    const TCustomQXDBRecord *record = Record();
    if (!record)
        return -1;
    int column = 0;
    for (int i = 0; i < record->GetFieldCount(); ++i) {
        const TQXField0 *item = record->GetRawItem(i);
        if (!item->GetVisible() || !item->GetColumnVisible())
            continue;
        if (item == this)
            return column;
        ++column;
    }
    return -1;
}

TProjectPartSet TQXField0::GetProjectParts() const
{
    if (!FProjectParts.IsEmpty())
        return FProjectParts;
    if (const TCustomQXDBRecord *record = Record())
        return record->ProjectParts();
    return {};
}

bool TQXField0::ChangeFlag(quint32 bit, bool value)
{
    const quint32 flags = value ? (FFlags | bit) : (FFlags & ~bit);
    if (flags == FFlags)
        return false;
    FFlags = flags;
    return true;
}

void TQXField0::ChangeState(quint8 bit, bool value)
{
    FState = value ? quint8(FState | bit) : quint8(FState & ~bit);
}

int TQXField0::GetIndex() const
{
    const TCustomQXDBRecord *record = Record();
    return record ? record->IndexOfField(this) : -1;
}

void TQXField0::SetIndex(int newIndex)
{
    TCustomQXDBRecord *record = Record();
    if (!record)
        return;
    const int index = GetIndex();
    if (index >= 0)
        record->MoveItem(index, newIndex);
}

// The order of the tests is the order of priority. A forced-shown field is visible even if its
// record is hidden, because the record is asked last.
bool TQXField0::GetVisible() const
{
    if (IsHiddenOverride())
        return false;
    if (IsShownOverride())
        return true;
    if (!HasFlag(QXFieldFlags::Visible))
        return false;
    const TCustomQXDBRecord *record = Record();
    return !record || record->GetVisible();
}

bool TQXField0::GetColumnVisible() const
{
    return HasFlag(QXFieldFlags::ColumnVisible) && GetVisible();
}

TStreamableObject *TQXField0::GetLinkedObjectOfRecord() const
{
    const TCustomQXDBRecord *record = Record();
    return record ? record->LinkedObject() : nullptr;
}

// The two overrides are switched as opposites. Passing false therefore forces the field to be
// shown and does not return it to its Visible flag; SetShownOverride mirrors this.
void TQXField0::SetHiddenOverride(bool value)
{
    ChangeFlag(QXFieldFlags::ForcedHidden, value);
    ChangeFlag(QXFieldFlags::ForcedShown, !value);
}

void TQXField0::SetShownOverride(bool value)
{
    ChangeFlag(QXFieldFlags::ForcedShown, value);
    ChangeFlag(QXFieldFlags::ForcedHidden, !value);
}

void TQXField0::AddControl(TQXDBControl *control)
{
    if (control && !FControls.contains(control))
        FControls.append(control);
}

void TQXField0::RemoveControl(TQXDBControl *control)
{
    FControls.removeOne(control);
}

TQXDBControl *TQXField0::GetFocusableControl() const
{
    for (TQXDBControl *control : FControls)
        if (control->IsWindowed() && !control->IsGroupBox())
            return control;
    return nullptr;
}

bool TQXField0::FocusControl()
{
    TQXDBControl *control = GetFocusableControl();
    return control && control->FocusOnPage();
}

void TQXField0::UpdateControls(TControlUpdates update)
{
    if (RecordRefreshSuspended() && !update.testFlag(TControlUpdate::cuForce))
        return;
    const bool settings = update.testFlag(TControlUpdate::cuSettings);
    const bool notify = update.testFlag(TControlUpdate::cuNotify);
    // A refresh may bind or release controls: walk a copy and skip those that left.
    const QList<TQXDBControl *> controls = FControls;
    for (TQXDBControl *control : controls) {
        if (!FControls.contains(control))
            continue;
        if (notify && control->IsWindowed()) {
            control->UpdateNotice();
            // UpdateNotice may release the control too, so membership is tested again before
            // Refresh. The test compares pointers and does not touch the control.
            if (!FControls.contains(control))
                continue;
        }
        control->Refresh(settings);
    }
}

QString TQXField0::HintReference()
{
    return QStringLiteral("@$") + QString::number(ObjectIdOf(this));
}

// For a container AsField gives the field it shows, so the hook receives that field's hint.
// DoControlExit sends an empty text.
void TQXField0::DoControlEnter(TQXDBControl *control)
{
    if (const THelpTextHook &hook = HelpTextHook()) {
        if (TCustomQXField *field = AsField())
            hook(field->Hint());
    }
    if (OnControlEnter)
        OnControlEnter(this, control);
}

void TQXField0::DoControlExit(TQXDBControl *control)
{
    if (const THelpTextHook &hook = HelpTextHook())
        hook(QString());
    if (OnControlExit)
        OnControlExit(this, control);
}

// False means that a handler took the click, true that there was none.
bool TQXField0::DoClick(QObject *sender)
{
    if (!OnClick)
        return true;
    OnClick(sender, false);
    return false;
}

// ------------------------------------------------------------------ TQXFieldContainer

TQXFieldContainer::TQXFieldContainer(QObject *owner) : TQXField0(owner) {}

// Detach is called before the base destructor runs, because virtual calls made from there no
// longer reach the container's overrides. FQXField is dropped only after the controls are
// released.
TQXFieldContainer::~TQXFieldContainer()
{
    Detach();
    FQXField = nullptr;
}

TCustomQXField *TQXFieldContainer::QXField() const
{
    return static_cast<TCustomQXField *>(FQXField.data());
}

TCustomQXField *TQXFieldContainer::AsField()
{
    return QXField();
}

void TQXFieldContainer::SetQXField(TCustomQXField *field)
{
    if (field == FQXField.data())
        return;
    FQXField = field;
    if (TCustomQXDBRecord *record = Record(); record && field && !record->IsLoading())
        record->AddDependentRecord(field->Record());
    UpdateControls();
}

// Turning this on copies the field's present visibility into the own flag. If following is later
// turned off, the container goes back to that copy, not to the field's latest state.
void TQXFieldContainer::SetParentVisibility(bool value)
{
    if (value == FParentVisibility)
        return;
    if (value && FQXField)
        ChangeFlag(QXFieldFlags::Visible, FQXField->GetVisible());
    FParentVisibility = value;
}

void TQXFieldContainer::SetParentColumnVisibility(bool value)
{
    if (value == FParentColumnVisibility)
        return;
    if (value && FQXField)
        ChangeFlag(QXFieldFlags::ColumnVisible, FQXField->GetColumnVisible());
    FParentColumnVisibility = value;
}

QString TQXFieldContainer::GetCaption() const
{
    return FQXField ? FQXField->GetCaption() : QString();
}

int TQXFieldContainer::GetIndex() const
{
    const TCustomQXDBRecord *record = Record();
    return record ? record->IndexOfRawItem(this) : -1;
}

void TQXFieldContainer::SetVisible(bool value)
{
    SetVisibleFlag(value);
}

// An explicit choice ends the following of the field; otherwise GetVisible would ignore the flag
// just set.
void TQXFieldContainer::SetVisibleFlag(bool value)
{
    ChangeFlag(QXFieldFlags::Visible, value);
    FParentVisibility = false;
}

// A container without a field is hidden whatever its flags say.
bool TQXFieldContainer::GetVisible() const
{
    if (!FQXField)
        return false;
    if (FParentVisibility)
        return FQXField->GetVisible();
    return HasFlag(QXFieldFlags::Visible);
}

void TQXFieldContainer::SetColumnVisible(bool value)
{
    ChangeFlag(QXFieldFlags::ColumnVisible, value);
    FParentColumnVisibility = false;
}

bool TQXFieldContainer::GetColumnVisible() const
{
    if (!FQXField)
        return false;
    const bool column = FParentColumnVisibility ? FQXField->GetColumnVisible() : HasFlag(QXFieldFlags::ColumnVisible);
    return column && GetVisible();
}

QString TQXFieldContainer::GetText()
{
    return FQXField ? FQXField->GetText() : QString();
}

QString TQXFieldContainer::GetDisplayText()
{
    return FQXField ? FQXField->GetDisplayText() : QString();
}

QString TQXFieldContainer::GetTabCellText()
{
    return FQXField ? FQXField->GetTabCellText() : QString();
}

QString TQXFieldContainer::GetTabText()
{
    return FQXField ? FQXField->GetTabText() : QString();
}

QString TQXFieldContainer::GetPlainText()
{
    return FQXField ? FQXField->GetPlainText() : QString();
}

QString TQXFieldContainer::GetStyledText()
{
    return FQXField ? FQXField->GetStyledText() : QString();
}

// ------------------------------------------------------------------ validation cache

void TValidatingData::Clear()
{
    // The cached numbers stay, but count for nothing while their marks are off. InUse is left
    // alone, as acquiring and releasing manage it.
    ValueCached = false;
    NoValueCached = false;
    NoValue = false;
    DefaultCached = false;
}

TValidatingData &SharedValidatingData()
{
    static TValidatingData shared;
    return shared;
}

TValidatingData *AcquireValidatingData()
{
    TValidatingData &shared = SharedValidatingData();
    // The shared object saves an allocation. A pass that starts while another holds it gets an
    // object of its own, so neither reads the other's cached values.
    TValidatingData *data = shared.InUse ? new TValidatingData : &shared;
    data->Clear();
    data->InUse = true;
    return data;
}

// Release each acquired pointer once: the shared object is only marked free, while an extra one is
// deleted. Null is accepted.
void ReleaseValidatingData(TValidatingData *data)
{
    if (!data)
        return;
    if (data == &SharedValidatingData())
        data->InUse = false;
    else
        delete data;
}
