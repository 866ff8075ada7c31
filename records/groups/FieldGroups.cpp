/*
 * Keeps fields, widgets and nested groups in step by passing a group's visible, enabled and column
 * state down to its members, and runs checks, focus and change events over the fields among them.
 * Names read from a form wait in FNames; Loaded queues the group in a shared pending list, and
 * ResolvePendingGroups later turns the names into members, so the named components have to exist
 * by then. Members are held through QPointer and not owned, so a freed one reads as null until its
 * entry is dropped. A fields group can override the visible state it hands out. A small registry
 * beside the groups keeps records sorted by key.
 */
#include "records/groups/FieldGroups.h"

#include "records/fields/QXFieldCore.h"
#include "records/groups/RecordsGroups.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"

#include <QSet>

namespace {

QList<QPointer<TCustomQXGroup>> &PendingGroups()
{
    static QList<QPointer<TCustomQXGroup>> list;
    return list;
}

} // namespace

// ------------------------------------------------------------------ TCustomQXGroup

TCustomQXGroup::TCustomQXGroup(QObject *owner) : QObject(owner) {}

// Cuts the members' signals while FMembers still exists; QObject's own destructor would drop the
// connections only after the list is gone.
TCustomQXGroup::~TCustomQXGroup()
{
    for (const QPointer<QObject> &member : std::as_const(FMembers))
        if (member)
            disconnect(member.data(), nullptr, this, nullptr);
    // The QPointer to this group turns null only in the QObject destructor, so comparing with this
    // still finds the entry here. Entries of groups already freed are swept out as well.
    PendingGroups().removeIf([this](const QPointer<TCustomQXGroup> &g) { return g.isNull() || g == this; });
}

QObject *TCustomQXGroup::GetItem(int index) const
{
    return index >= 0 && index < FMembers.size() ? FMembers.at(index).data() : nullptr;
}

// Compares addresses. AddMember rejects null before it asks, because null would match the entry of
// a freed member.
int TCustomQXGroup::IndexOfMember(const QObject *member) const
{
    for (int i = 0; i < FMembers.size(); ++i)
        if (FMembers.at(i) == member)
            return i;
    return -1;
}

// The member keeps the visible and enabled state it last received; only its tie to the group ends.
void TCustomQXGroup::RemoveMember(QObject *member)
{
    const int index = IndexOfMember(member);
    if (index < 0)
        return;
    FMembers.removeAt(index);
    if (member)
        disconnect(member, nullptr, this, nullptr);
}

// Searches depth first and counts the group as holding itself. If A holds B and B holds C,
// A.Holds(C) is true, so C.AddMember(A) throws.
bool TCustomQXGroup::Holds(const TCustomQXGroup *group) const
{
    QSet<const TCustomQXGroup *> seen;
    std::function<bool(const TCustomQXGroup &)> holds = [&](const TCustomQXGroup &current) {
        if (&current == group)
            return true;
        // A group reachable by two paths is searched once, which also bounds the recursion.
        if (seen.contains(&current))
            return false;
        seen.insert(&current);
        for (const QPointer<QObject> &member : current.FMembers)
            if (auto *nested = qobject_cast<const TCustomQXGroup *>(member.data()); nested && holds(*nested))
                return true;
        return false;
    };
    return holds(*this);
}

void TCustomQXGroup::AddMember(QObject *member)
{
    if (!member || IndexOfMember(member) >= 0)
        return;
    // The new group is asked whether it holds this one before anything changes, so a refused call
    // leaves both groups as they were.
    if (auto *group = qobject_cast<TCustomQXGroup *>(member); group && group->Holds(this))
        throw ERecursiveGroup();
    FMembers.append(member);
    GiveState(member);
    connect(member, &QObject::destroyed, this, &TCustomQXGroup::MemberDestroyed, Qt::UniqueConnection);
}

void TCustomQXGroup::MemberDestroyed(QObject *object)
{
    // Qt clears QPointers before it emits destroyed, so the entry normally goes through the null
    // test. The object is half destroyed here: its address may be compared but not used.
    FMembers.removeIf([object](const QPointer<QObject> &member) { return member.isNull() || member == object; });
}

// Visibility comes from the virtual GetFVisible, not from FVisibleValue, so an override in a
// derived group reaches the member. The column flag is not passed on here.
void TCustomQXGroup::GiveState(QObject *member)
{
    if (auto *group = qobject_cast<TCustomQXGroup *>(member)) {
        group->SetVisible(GetFVisible());
        group->SetEnabled(FEnabled);
    } else if (QObject *widget = member; widget && widget->isWidgetType()) {
        widget->setProperty("visible", GetFVisible());
        widget->setProperty("enabled", FEnabled);
    } else if (auto *item = qobject_cast<TQXField0 *>(member)) {
        item->SetVisible(GetFVisible());
        if (TCustomQXField *field = item->AsField())
            field->SetEnabled(FEnabled);
    }
}

// Nested groups call this during the outer group's loop, so the outermost handler runs last.
void TCustomQXGroup::AfterChange()
{
    if (AfterVisibilityChange)
        AfterVisibilityChange(this);
}

// Stores the value asked for but hands out GetFVisible(). With FForcedHidden set in a fields
// group, SetVisible(true) stores true and the members still get false. Fields have their column
// switched along with them.
void TCustomQXGroup::SetVisible(bool value)
{
    FVisibleValue = value;
    // Setting a member can run code that changes FMembers. The copy keeps the loop valid, and its
    // QPointers turn null for members freed on the way.
    const QList<QPointer<QObject>> members = FMembers;
    for (const QPointer<QObject> &member : members) {
        if (auto *group = qobject_cast<TCustomQXGroup *>(member.data())) {
            group->SetVisible(GetFVisible());
        } else if (QObject *widget = member.data(); widget && widget->isWidgetType()) {
            widget->setProperty("visible", GetFVisible());
        } else if (auto *item = qobject_cast<TQXField0 *>(member.data())) {
            item->SetVisible(GetFVisible());
            item->SetColumnVisible(GetFVisible());
        }
    }
    AfterChange();
}

// Differs from SetVisible in the fields: they get SetVisibleFlag instead of SetVisible, and their
// columns are left alone.
void TCustomQXGroup::SetFVisible(bool value)
{
    FVisibleValue = value;
    const QList<QPointer<QObject>> members = FMembers;
    for (const QPointer<QObject> &member : members) {
        if (auto *group = qobject_cast<TCustomQXGroup *>(member.data()))
            group->SetFVisible(GetFVisible());
        else if (QObject *widget = member.data(); widget && widget->isWidgetType())
            widget->setProperty("visible", GetFVisible());
        else if (auto *item = qobject_cast<TQXField0 *>(member.data()))
            item->SetVisibleFlag(GetFVisible());
    }
    AfterChange();
}

// Passes the plain value, so GetFVisible and its overrides play no part. A widget has no column
// state here and is shown or hidden as a whole.
void TCustomQXGroup::SetColumnVisible(bool value)
{
    FColumnVisible = value;
    const QList<QPointer<QObject>> members = FMembers;
    for (const QPointer<QObject> &member : members) {
        if (auto *group = qobject_cast<TCustomQXGroup *>(member.data()))
            group->SetColumnVisible(value);
        else if (QObject *widget = member.data(); widget && widget->isWidgetType())
            widget->setProperty("visible", value);
        else if (auto *item = qobject_cast<TQXField0 *>(member.data()))
            item->SetColumnVisible(value);
    }
    AfterChange();
}

void TCustomQXGroup::SetEnabled(bool value)
{
    // Unlike the visibility setters, an unchanged value stops here. A member switched individually
    // therefore keeps its state when the group is set to the value it already has.
    if (value == FEnabled)
        return;
    FEnabled = value;
    const QList<QPointer<QObject>> members = FMembers;
    for (const QPointer<QObject> &member : members) {
        if (auto *group = qobject_cast<TCustomQXGroup *>(member.data()))
            group->SetEnabled(value);
        else if (QObject *widget = member.data(); widget && widget->isWidgetType())
            widget->setProperty("enabled", value);
        else if (auto *item = qobject_cast<TQXField0 *>(member.data()); item && item->AsField())
            item->AsField()->SetEnabled(value);
    }
}

// The group stores no read-only state: the call reaches the fields that are direct members now,
// and a field added later does not receive it.
void TCustomQXGroup::SetReadOnly(bool value)
{
    for (const QPointer<QObject> &member : std::as_const(FMembers))
        if (auto *item = qobject_cast<TQXField0 *>(member.data()); item && item->AsField())
            item->AsField()->SetReadOnly(value);
}

void TCustomQXGroup::ReadItems(const QStringList &names)
{
    AddPendingNames(FNames, names);
}

QStringList TCustomQXGroup::WriteItems() const
{
    return PendingOrMemberPaths(FNames, FMembers);
}

void TCustomQXGroup::Loaded()
{
    // A group without names has nothing to resolve and stays out; the contains test keeps a group
    // from being queued twice.
    if (FNames && !PendingGroups().contains(this))
        PendingGroups().append(this);
}

QStringList TCustomQXGroup::ResolveMembers()
{
    QStringList unresolved;
    if (!FNames)
        return unresolved;
    const QStringList names = *FNames;
    // The names go, also when an exception passes.
    FNames.reset();
    for (const QString &name : names) {
        if (QObject *component = ResolveComponentName(parent(), name)) {
            AddMember(component);
        } else {
            unresolved.append(name);
            ReportUnresolvedMember(this, name);
        }
    }
    // AddMember skips an object that is already a member, so this pass gives those the group's
    // state too. It runs over a copy because giving state can change the list.
    for (const QPointer<QObject> &member : QList<QPointer<QObject>>(FMembers))
        if (member)
            GiveState(member.data());
    return unresolved;
}

void TCustomQXGroup::ReplaceOwnerPrefix(const QString &oldName)
{
    ReplaceOwnerPrefixIn(FNames, parent(), oldName);
}

// ------------------------------------------------------------------ TQXFieldsGroup

TQXFieldsGroup::TQXFieldsGroup(QObject *owner) : TCustomQXGroup(owner) {}

// Hidden wins when both flags are set. Setting a flag stores it only; members learn of it the next
// time the group hands out its visible state.
bool TQXFieldsGroup::GetFVisible() const
{
    if (FForcedHidden)
        return false;
    if (FForcedShown)
        return true;
    return TCustomQXGroup::GetFVisible();
}

QStringList TQXFieldsGroup::ResolveMembers()
{
    const QStringList unresolved = TCustomQXGroup::ResolveMembers();
    for (int i = 0; i < GetCount(); ++i)
        if (TCustomQXField *field = GetField(i)) {
            // Both flags are written even when false, so an override left by an earlier call is
            // cleared. This follows the base call because the members exist only then.
            field->SetHiddenOverride(FForcedHidden);
            field->SetShownOverride(FForcedShown);
        }
    return unresolved;
}

// Indexes count all members, not just fields. A widget, a nested group, a freed member or an index
// out of range gives null, so loops up to GetCount() must test each result.
TCustomQXField *TQXFieldsGroup::GetField(int index) const
{
    auto *item = qobject_cast<TQXField0 *>(GetItem(index));
    return item ? item->AsField() : nullptr;
}

TCustomQXField *TQXFieldsGroup::FindFieldByKey(qint32 key) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (TCustomQXField *field = GetField(i); field && field->GetFieldKey() == key)
            return field;
    return nullptr;
}

bool TQXFieldsGroup::FocusFieldByKey(qint32 key) const
{
    TCustomQXField *field = FindFieldByKey(key);
    return field && field->FocusControl();
}

bool TQXFieldsGroup::FocusErrorItem(const TErrorItem *item) const
{
    return item && FocusFieldByKey(item->FieldKey());
}

bool TQXFieldsGroup::CheckFieldData(qint32 msgNumber, qint32 itemNumber, const QString &param, bool visibleOnly,
                                    bool includeReadOnly) const
{
    bool valid = true;
    for (int i = 0; i < GetCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (!field || (field->GetReadOnly() && !includeReadOnly) || (visibleOnly && !field->GetVisible()))
            continue;
        // CheckData stands left of && so that it runs for each field that passed the filter, even
        // after a failure. Results true, false, true mean three calls and the answer false; with
        // no field to check the answer is true.
        valid = field->CheckData(msgNumber, itemNumber, param) && valid;
    }
    return valid;
}

void TQXFieldsGroup::RecalculateFormulas() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (TCustomQXField *field = GetField(i); field && field->GetFormulaEnabled())
            field->UpdateFieldFromFormula();
}

void TQXFieldsGroup::FireChangeEvents() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (TCustomQXField *field = GetField(i))
            field->DoChange();
}

void TQXFieldsGroup::FireChangeEventsAndRefresh() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (TCustomQXField *field = GetField(i)) {
            // The event comes before the refresh, so the controls can show what a handler did to
            // this field.
            field->DoChange();
            field->UpdateControls();
        }
}

void TQXFieldsGroup::RefreshControls(bool settings) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (TCustomQXField *field = GetField(i))
            field->UpdateControls(settings ? TControlUpdates(TControlUpdate::cuSettings) : TControlUpdates());
}

void TQXFieldsGroup::RefreshAfterChange(bool refresh, bool fireChange) const
{
    if (refresh && fireChange)
        FireChangeEventsAndRefresh();
    else if (refresh)
        RefreshControls(false);
    else if (fireChange)
        FireChangeEvents();
}

int TQXFieldsGroup::CompareByFieldIndex(TStreamableObject *obj1, TStreamableObject *obj2, int index) const
{
    // A member that is no field, or a field without a record, also answers 0, so the two objects
    // count as equal there.
    TCustomQXField *field = GetField(index);
    if (!field || !field->Record())
        return 0;
    return field->Record()->CompareByField(obj1, obj2, field);
}

// ------------------------------------------------------------------ start-up

void ResolvePendingGroups()
{
    // Working on a copy of an emptied list lets a group queued during resolving wait for the next
    // call instead of disturbing this loop.
    const QList<QPointer<TCustomQXGroup>> pending = PendingGroups();
    PendingGroups().clear();
    for (const QPointer<TCustomQXGroup> &group : pending)
        if (group)
            group->ResolveMembers();
}

void ResolvePendingFieldAndRecordGroups()
{
    ResolvePendingGroups();
    ResolvePendingRecordsGroups();
}

// ------------------------------------------------------------------ TRecordsFiledsInfo

void TRecordsFiledsInfo::Add(TCustomQXDBRecord *record, quint8 option)
{
    if (!record || record->GetFieldCount() == 0)
        return;
    if (option != 0 && record->GetFieldListText(option).isEmpty())
        return;
    // Freed records have to go before the search, because its comparison dereferences the entries
    // it visits.
    FRecords.removeIf([](const QPointer<TCustomQXDBRecord> &known) { return known.isNull(); });
    const qint32 key = record->GetRecordKey();
    // Finds the first key not below the new one. With keys 10, 20, 40, a record with key 30 goes
    // in at index 2, and one with key -5 at the front.
    auto at = std::lower_bound(FRecords.begin(), FRecords.end(), key,
                               [](const QPointer<TCustomQXDBRecord> &known, qint32 k) {
                                   return known->GetRecordKey() < k;
                               });
    // The first record with a key stays; a later one with the same key is ignored even if it is
    // another object.
    if (at != FRecords.end() && (*at)->GetRecordKey() == key)
        return;
    FRecords.insert(at, record);
}

int TRecordsFiledsInfo::Count() const
{
    return int(FRecords.size());
}

// Null means an index out of range or a record freed since it was added; such a record still
// counts in Count() until the next Add removes it.
TCustomQXDBRecord *TRecordsFiledsInfo::At(int index) const
{
    return FRecords.value(index).data();
}
