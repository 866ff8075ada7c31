/*
 * Joins records and nested groups of records into one that answers as a single record, spreading
 * field indexes, line counts, focus and object linking over the members. What was added stays in
 * FDeclared; UpdateVisibleRecords flattens it into FMembers and into one list per device. Changes
 * to members, visibility or tables mostly just clear FHasShownLists, and readers rebuild through
 * HasVisibleRecordLists. Member names are resolved against the owner or against components
 * registered as global, so those must be registered before ResolvePendingRecordsGroups runs.
 * Records are watched, not owned.
 */
#include "records/groups/RecordsGroups.h"

#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextHelpers.h"
#include "records/fields/QXFieldCore.h"
#include "records/viewformats/RecordViewFormats.h"

#include <QLoggingCategory>
#include <QSet>

namespace {

Q_LOGGING_CATEGORY(lcGroups, "zrg.groups")

QList<QPointer<QObject>> &GlobalComponentList()
{
    static QList<QPointer<QObject>> list;
    return list;
}

QList<QPointer<TQXDBRecordsGroup>> &PendingRecordsGroups()
{
    static QList<QPointer<TQXDBRecordsGroup>> list;
    return list;
}

// Looks at direct children only and takes the first match. An empty name finds nothing, so
// children without a name are not picked up by accident.
QObject *FindChildNamed(QObject *parent, const QString &name)
{
    if (!parent || name.isEmpty())
        return nullptr;
    for (QObject *child : parent->children())
        if (SameTextIgnoringCase(child->objectName(), name))
            return child;
    return nullptr;
}

// FShown is indexed by device minus KFirstDevice: device 2 uses slot 0 and device 5 uses slot 3.
// Other devices have no list.
constexpr int KFirstDevice = 2;
constexpr int KLastDevice = 5;

} // namespace

// ------------------------------------------------------------------ names of components

void RegisterGlobalComponent(QObject *component)
{
    auto &list = GlobalComponentList();
    // Each registration also clears out freed components, so the list does not grow with dead
    // entries; passing null does just that.
    list.removeIf([](const QPointer<QObject> &known) { return known.isNull(); });
    if (component && !list.contains(component))
        list.append(component);
}

void UnregisterGlobalComponent(QObject *component)
{
    GlobalComponentList().removeIf(
        [component](const QPointer<QObject> &known) { return known.isNull() || known == component; });
}

// When several components share a name, the one registered first wins.
QObject *FindGlobalComponent(const QString &name)
{
    for (const QPointer<QObject> &component : std::as_const(GlobalComponentList()))
        if (component && SameTextIgnoringCase(component->objectName(), name))
            return component.data();
    return nullptr;
}

// Walks down one child per step, so "Panel.Edit" looks for Panel under root and then for Edit
// under Panel. An empty path or an empty step, as in "Panel..Edit", ends in null.
QObject *FindNestedComponent(QObject *root, const QString &path)
{
    QObject *current = root;
    for (const QString &step : path.split(QLatin1Char('.'))) {
        current = FindChildNamed(current, step);
        if (!current)
            return nullptr;
    }
    return current;
}

// A name without a dot is sought under the owner. With a dot, the first part must name a global
// component and the owner is not consulted.
QObject *ResolveComponentName(QObject *owner, const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return FindNestedComponent(owner, name);
    QObject *module = FindGlobalComponent(name.left(dot));
    if (!module)
        return nullptr;
    if (QObject *found = FindNestedComponent(module, name.mid(dot + 1)))
        return found;
    // The second try covers a module with a child of its own name: "Main.Edit" is first Edit under
    // Main, then Edit under a child Main of that module.
    return FindNestedComponent(module, name);
}

// Names the direct parent only: owner Main and component Edit give "Main.Edit", the form that
// ResolveComponentName splits at the first dot.
QString ComponentPath(const QObject *component)
{
    if (!component)
        return {};
    if (const QObject *owner = component->parent())
        return owner->objectName() + QLatin1Char('.') + component->objectName();
    return component->objectName();
}

void ReportUnresolvedMember(const QObject *group, const QString &name)
{
    qCWarning(lcGroups).noquote() << LoadNumberedTextFmt(KUnresolvedMemberText, {name, ComponentPath(group)});
}

ERecursiveGroup::ERecursiveGroup() : Exception(LoadNumberedText(KRecursiveGroupText)) {}

// ------------------------------------------------------------------ TQXDBRecordsGroup

TQXDBRecordsGroup::TQXDBRecordsGroup(QObject *owner) : TCustomQXDBRecord(owner) {}

TQXDBRecordsGroup::~TQXDBRecordsGroup()
{
    // Set first, so that a RebuildViewFormat call during the teardown returns without building
    // lists.
    FDestroying = true;
    for (const QPointer<TCustomQXDBRecord> &member : std::as_const(FDeclared))
        if (member)
            disconnect(member.data(), nullptr, this, nullptr);
    PendingRecordsGroups().removeIf(
        [this](const QPointer<TQXDBRecordsGroup> &group) { return group.isNull() || group == this; });
}

// A record is watched when it is added and again at each rebuild; the unique connection keeps that
// to one call of MemberDestroyed.
void TQXDBRecordsGroup::Watch(TCustomQXDBRecord *record)
{
    connect(record, &QObject::destroyed, this, &TQXDBRecordsGroup::MemberDestroyed, Qt::UniqueConnection);
}

void TQXDBRecordsGroup::MemberDestroyed(QObject *object)
{
    // The QPointers are normally null by now, and the address serves for comparison only. The
    // freed record may have come from a nested group, in which case it stands in FMembers but not
    // in FDeclared.
    auto gone = [object](const QPointer<TCustomQXDBRecord> &record) {
        return record.isNull() || static_cast<QObject *>(record.data()) == object;
    };
    FDeclared.removeIf(gone);
    FMembers.removeIf(gone);
    ResetShownRecordLists();
    FHasShownLists = false;
    DropVisibleFieldLists();
}

// Follows FDeclared, because FMembers is flattened and no longer contains the nested groups. The
// group counts as holding itself, which lets AddRecord refuse a group added to itself.
bool TQXDBRecordsGroup::HoldsRecord(const TCustomQXDBRecord *record) const
{
    if (record == this)
        return true;
    QSet<const TCustomQXDBRecord *> seen;
    std::function<bool(const TQXDBRecordsGroup &)> holds = [&](const TQXDBRecordsGroup &group) {
        if (seen.contains(&group))
            return false;
        seen.insert(&group);
        for (const QPointer<TCustomQXDBRecord> &member : group.FDeclared) {
            if (member == record)
                return true;
            if (auto *nested = qobject_cast<const TQXDBRecordsGroup *>(member.data()); nested && holds(*nested))
                return true;
        }
        return false;
    };
    return holds(*this);
}

// A refused group is rejected before the lists are touched. Repeats are accepted: a record added
// twice stands twice in FDeclared and is counted twice after the rebuild.
void TQXDBRecordsGroup::AddRecord(TCustomQXDBRecord *record)
{
    if (!record)
        return;
    if (auto *group = qobject_cast<TQXDBRecordsGroup *>(record); group && group->HoldsRecord(this))
        throw ERecursiveGroup();
    ResetShownRecordLists();
    FHasShownLists = false;
    DropVisibleFieldLists();
    FDeclared.append(record);
    Watch(record);
}

void TQXDBRecordsGroup::ClearRecords()
{
    ResetShownRecordLists();
    FHasShownLists = false;
    DropVisibleFieldLists();
    // The connections have to be cut before FDeclared is cleared, since the loop finds the records
    // through it.
    for (const QPointer<TCustomQXDBRecord> &member : std::as_const(FDeclared))
        if (member)
            disconnect(member.data(), nullptr, this, nullptr);
    FDeclared.clear();
    FMembers.clear();
}

// Gives a snapshot, so callers can loop over it while FDeclared changes. Its plain pointers do not
// turn null if a record is freed meanwhile.
QList<TCustomQXDBRecord *> TQXDBRecordsGroup::DeclaredMembers() const
{
    QList<TCustomQXDBRecord *> list;
    for (const QPointer<TCustomQXDBRecord> &member : FDeclared)
        if (member)
            list.append(member.data());
    return list;
}

const QList<QPointer<TCustomQXDBRecord>> &TQXDBRecordsGroup::Members() const
{
    // Even a const reader such as GetFieldCount may trigger a rebuild here, hence the cast. The
    // result refers to the live list, so a later rebuild changes what the caller sees.
    const_cast<TQXDBRecordsGroup *>(this)->HasVisibleRecordLists();
    return FMembers;
}

int TQXDBRecordsGroup::GetMemberCount()
{
    return int(Members().size());
}

// An index outside the list throws, while a null result means that the record at a valid index has
// been freed.
TCustomQXDBRecord *TQXDBRecordsGroup::GetMemberRecord(int index)
{
    const auto &members = Members();
    if (index < 0 || index >= members.size())
        throw EListError(Format(QStringLiteral("List index out of bounds (%d)"), {index}));
    return members.at(index).data();
}

// ---- names

void AddPendingNames(std::optional<QStringList> &pending, const QStringList &names)
{
    // The optional is filled even when names is empty, so the group then counts as having pending
    // names. Repeats are dropped and the order is kept: a, b followed by b, c gives a, b, c.
    if (!pending)
        pending.emplace();
    for (const QString &name : names)
        if (!pending->contains(name))
            pending->append(name);
}

void ReplaceOwnerPrefixIn(std::optional<QStringList> &pending, const QObject *owner, const QString &oldName)
{
    if (!pending || !owner)
        return;
    const QString ownerName = owner->objectName();
    if (oldName.compare(ownerName, Qt::CaseInsensitive) == 0)
        return;
    // With oldName "Form1" and an owner now called "Form2", "form1.edit" becomes "Form2.EDIT". The
    // upper case does no harm because the lookup of names ignores case.
    for (QString &name : *pending)
        if (name.startsWith(oldName, Qt::CaseInsensitive))
            name = ownerName + name.mid(oldName.size()).toUpper();
}

void TQXDBRecordsGroup::ReadItems(const QStringList &names)
{
    AddPendingNames(FNames, names);
}

QStringList TQXDBRecordsGroup::WriteItems()
{
    return PendingOrMemberPaths(FNames, Members());
}

void TQXDBRecordsGroup::Loaded()
{
    TCustomQXDBRecord::Loaded();
    if (FNames && !PendingRecordsGroups().contains(this))
        PendingRecordsGroups().append(this);
}

QStringList TQXDBRecordsGroup::ResolveMemberNames()
{
    QStringList unresolved;
    if (!FNames)
        return unresolved;
    const QStringList names = *FNames;
    // While the update runs, UpdateVisibleRecords leaves before it rebuilds, so the lists are not
    // built anew for each record added.
    BeginUpdate();
    try {
        for (const QString &name : names) {
            // A component that is found but is not a record is reported as unresolved too.
            auto *record = qobject_cast<TCustomQXDBRecord *>(ResolveComponentName(parent(), name));
            if (record) {
                AddRecord(record);
            } else {
                unresolved.append(name);
                ReportUnresolvedMember(this, name);
            }
        }
    } catch (...) {
        // A recursive group thrown by AddRecord must not leave the update open. The names are
        // dropped as on the normal path, so the same failure does not come back at the next
        // rebuild.
        EndUpdate();
        FNames.reset();
        FCountDevice = 1;
        FCachedCount = -1;
        throw;
    }
    EndUpdate();
    FNames.reset();
    FCountDevice = 1;
    FCachedCount = -1;
    // Lists asked for during the update are stale.
    FHasShownLists = false;
    DropVisibleFieldLists();
    return unresolved;
}

void TQXDBRecordsGroup::ReplaceOwnerPrefix(const QString &oldName)
{
    ReplaceOwnerPrefixIn(FNames, parent(), oldName);
}

// ---- shown records

void TQXDBRecordsGroup::ResetShownRecordLists()
{
    // The lists are emptied and the count is marked as unknown with -1. FHasShownLists is left
    // alone, so callers who want a rebuild clear it themselves.
    for (auto &list : FShown)
        if (list)
            list->clear();
    FCountDevice = 1;
    FCachedCount = -1;
}

void TQXDBRecordsGroup::UpdateVisibleRecords(bool recursive)
{
    // The flag stays false while loading, so the first reader after loading tries again.
    if (IsLoading())
        return;
    // Set before the work starts, so code below that asks for the lists does not start a second
    // rebuild. It is set during an update as well, which is why ResolveMemberNames clears it again
    // at its end.
    FHasShownLists = true;
    if (recursive)
        for (TCustomQXDBRecord *member : DeclaredMembers())
            if (auto *group = qobject_cast<TQXDBRecordsGroup *>(member))
                group->UpdateVisibleRecords(true);
    if (IsLoading() || IsUpdating())
        return;
    FMembers.clear();
    ResetShownRecordLists();
    // A hidden group leaves FMembers empty, so Members() and everything counted from it, such as
    // GetFieldCount, then yields nothing. The view links are not touched.
    if (!GetVisible())
        return;

    // Every record the expansion reaches; a group met twice is expanded once.
    QSet<const TCustomQXDBRecord *> reached;
    std::function<void(const QList<TCustomQXDBRecord *> &)> collect = [&](const QList<TCustomQXDBRecord *> &list) {
        for (TCustomQXDBRecord *member : list) {
            if (reached.contains(member))
                continue;
            reached.insert(member);
            if (auto *group = qobject_cast<TQXDBRecordsGroup *>(member))
                collect(group->DeclaredMembers());
        }
    };
    collect(DeclaredMembers());
    if (FViewFormat) {
        QSet<const TCustomItemViewFormat *> formats;
        for (const TCustomQXDBRecord *record : std::as_const(reached))
            if (record->ViewFormatNode())
                formats.insert(record->ViewFormatNode());
        // Links to the reached records are removed before new ones go in; otherwise each rebuild
        // would add another set. Links to other nodes stay, and the removal happens even when
        // iv_DontAddChildren forbids adding.
        FViewFormat->RemoveLinksIf([&formats](TCustomItemViewFormat *node) { return !node || formats.contains(node); });
    }

    const bool addLinks = FViewFormat && !FViewFormat->HasFormatControl(iv_DontAddChildren);
    // New links are inserted from the front in member order. With members A and B and a remaining
    // link X, the order becomes A, B, X.
    qint32 position = 0;
    // This group counts as expanded from the start, so no path can lead back into it. Plain
    // records are not tested, so one declared in two nested groups appears twice in FMembers.
    QSet<const TQXDBRecordsGroup *> expanded{this};
    std::function<void(const QList<TCustomQXDBRecord *> &)> expand = [&](const QList<TCustomQXDBRecord *> &list) {
        for (TCustomQXDBRecord *member : list) {
            if (addLinks && member->ViewFormatNode())
                FViewFormat->InsertLinkAt(position++, member->ViewFormatNode());
            if (auto *group = qobject_cast<TQXDBRecordsGroup *>(member)) {
                if (expanded.contains(group))
                    continue;
                expanded.insert(group);
                // Names still pending in a nested group have to be resolved before its members are
                // read, or it would contribute none of them.
                if (group->HasPendingNames())
                    group->ResolveMemberNames();
                expand(group->DeclaredMembers());
            } else {
                FMembers.append(member);
                // Members of nested groups leave this list too when they are freed.
                Watch(member);
            }
        }
    };
    expand(DeclaredMembers());

    for (const QPointer<TCustomQXDBRecord> &record : std::as_const(FMembers)) {
        if (!record)
            continue;
        for (int device = KFirstDevice; device <= KLastDevice; ++device) {
            // Both the group and the record must be shown on the device. A group on 2 and 3 with a
            // record on 3 and 5 puts that record in the list for device 3 alone.
            if (!IsShownOnDevice(device) || !record->IsShownOnDevice(device))
                continue;
            auto &list = FShown[device - KFirstDevice];
            if (!list)
                list.emplace();
            list->append(record);
        }
    }
}

// The answer is false when UpdateVisibleRecords gave up because the group is still loading; the
// device readers then fall back on FMembers without regard to the device.
bool TQXDBRecordsGroup::HasVisibleRecordLists()
{
    if (!FHasShownLists)
        UpdateVisibleRecords(false);
    return FHasShownLists;
}

void TQXDBRecordsGroup::BuildMemberFieldLists()
{
    for (const QPointer<TCustomQXDBRecord> &member : Members())
        if (member)
            member->BuildVisibleFieldLists();
}

int TQXDBRecordsGroup::GetShownRecordCountOn(int device)
{
    if (!HasVisibleRecordLists())
        return int(FMembers.size());
    if (device < KFirstDevice || device > KLastDevice || !FShown[device - KFirstDevice])
        return 0;
    return int(FShown[device - KFirstDevice]->size());
}

TCustomQXDBRecord *TQXDBRecordsGroup::GetShownRecordOn(int device, int index)
{
    if (!HasVisibleRecordLists())
        return FMembers.value(index).data();
    if (device < KFirstDevice || device > KLastDevice || !FShown[device - KFirstDevice])
        return nullptr;
    return FShown[device - KFirstDevice]->value(index).data();
}

int TQXDBRecordsGroup::GetVisibleRecordCount()
{
    // Has to come before the cache is tested, because a rebuild resets the cached count. The cache
    // holds one device at a time, so switching from device 2 to 3 counts anew.
    HasVisibleRecordLists();
    const int device = GetDisplayDevice();
    if (FCachedCount < 0 || FCountDevice != device) {
        FCachedCount = GetShownRecordCountOn(device);
        FCountDevice = device;
    }
    return FCachedCount;
}

TCustomQXDBRecord *TQXDBRecordsGroup::GetVisibleRecord(int index)
{
    return GetShownRecordOn(GetDisplayDevice(), index);
}

// ---- record operations

int TQXDBRecordsGroup::GetFieldCount() const
{
    int count = 0;
    for (const QPointer<TCustomQXDBRecord> &member : Members())
        if (member)
            count += member->GetFieldCount();
    return count;
}

TQXField0 *TQXDBRecordsGroup::GetRawItem(int index) const
{
    // With members of 3 and 4 fields, index 5 becomes 5 - 3 = 2 and gives item 2 of the second
    // member. Index 7 runs past the end and throws, as does a negative one; rest changes on the
    // way, so the error quotes index.
    int rest = index;
    if (rest >= 0) {
        for (const QPointer<TCustomQXDBRecord> &member : Members()) {
            if (!member)
                continue;
            const int count = member->GetFieldCount();
            if (rest < count)
                return member->GetRawItem(rest);
            rest -= count;
        }
    }
    throw EListError(Format(QStringLiteral("List index out of bounds (%d)"), {index}));
}

TCustomQXField *TQXDBRecordsGroup::GetField(int index) const
{
    return GetRawItem(index)->AsField();
}

// Goes to the members only, while LinkObjectF and LinkObjectQuiet also call the base class for the
// group itself. The lists are brought up to date first so that FMembers can be used directly.
void TQXDBRecordsGroup::LinkObject(TStreamableObject *object)
{
    HasVisibleRecordLists();
    for (const QPointer<TCustomQXDBRecord> &member : std::as_const(FMembers))
        if (member)
            member->LinkObject(object);
}

void TQXDBRecordsGroup::LinkObjectF(TStreamableObject *object)
{
    HasVisibleRecordLists();
    TCustomQXDBRecord::LinkObjectF(object);
    for (const QPointer<TCustomQXDBRecord> &member : std::as_const(FMembers))
        if (member)
            member->LinkObjectF(object);
}

void TQXDBRecordsGroup::LinkObjectQuiet(TStreamableObject *object)
{
    HasVisibleRecordLists();
    TCustomQXDBRecord::LinkObjectQuiet(object);
    for (const QPointer<TCustomQXDBRecord> &member : std::as_const(FMembers))
        if (member)
            member->LinkObjectQuiet(object);
}

// Counts the records shown on the current display device that are themselves visible, whereas
// DoGetLinesCount adds up all members without either test.
qint32 TQXDBRecordsGroup::GetLinesCount()
{
    qint32 lines = 0;
    const int count = GetVisibleRecordCount();
    for (int i = 0; i < count; ++i)
        if (TCustomQXDBRecord *record = GetVisibleRecord(i); record && record->GetVisible())
            lines += record->DoGetLinesCount();
    return lines;
}

qint32 TQXDBRecordsGroup::DoGetLinesCount()
{
    qint32 lines = 0;
    for (const QPointer<TCustomQXDBRecord> &member : Members())
        if (member)
            lines += member->DoGetLinesCount();
    return lines;
}

void TQXDBRecordsGroup::SetVisible(bool value)
{
    TCustomQXDBRecord::SetVisible(value);
    // The shown records depend on the group's visibility.
    ResetShownRecordLists();
    FHasShownLists = false;
    // Uses the declared members because FMembers is empty after a rebuild of a hidden group, and
    // its records could then not be shown again. Nested groups pass the value further down.
    for (TCustomQXDBRecord *member : DeclaredMembers())
        member->SetVisible(value);
}

qint32 TQXDBRecordsGroup::GetTotalWidth()
{
    // The group is as wide as its widest shown record, not as the sum of them, and 0 when none is
    // shown.
    qint32 widest = 0;
    const int count = GetVisibleRecordCount();
    for (int i = 0; i < count; ++i)
        if (TCustomQXDBRecord *record = GetVisibleRecord(i))
            widest = std::max(widest, record->GetTotalWidth());
    return widest;
}

TDBRecordViewFormat *TQXDBRecordsGroup::GetViewFormat()
{
    // UpdateVisibleRecords puts the member links into the view format, so the lists are refreshed
    // before it is handed out.
    HasVisibleRecordLists();
    return TCustomQXDBRecord::GetViewFormat();
}

void TQXDBRecordsGroup::RebuildViewFormat()
{
    if (FDestroying)
        return;
    HasVisibleRecordLists();
}

void TQXDBRecordsGroup::FitToWidth(qint32 width, const QList<TCustomQXField *> &fields)
{
    for (const QPointer<TCustomQXDBRecord> &member : Members()) {
        if (!member)
            continue;
        // Each member gets the full width but only those of the fields it contains. A member with
        // none of them is still called, with an empty list.
        QList<TCustomQXField *> own;
        for (TCustomQXField *field : fields)
            if (member->ContainsField(field))
                own.append(field);
        member->FitToWidth(width, own);
    }
}

void TQXDBRecordsGroup::RegisterTable(QObject *table)
{
    // The lists are only dropped here; the next reader rebuilds them.
    ResetShownRecordLists();
    FHasShownLists = false;
    TCustomQXDBRecord::RegisterTable(table);
}

void TQXDBRecordsGroup::UnregisterTable(QObject *table)
{
    ResetShownRecordLists();
    FHasShownLists = false;
    TCustomQXDBRecord::UnregisterTable(table);
}

bool TQXDBRecordsGroup::FocusFieldByKey(qint32 key)
{
    for (const QPointer<TCustomQXDBRecord> &member : Members())
        if (member && member->FocusFieldByKey(key))
            return true;
    return false;
}

bool TQXDBRecordsGroup::TakeNthShown(qint32 &line, TCustomQXDBRecord *&record)
{
    const qint32 lines = GetLinesCount();
    if (line >= lines) {
        line -= lines;
        return false;
    }
    const int count = GetVisibleRecordCount();
    for (int i = 0; i < count; ++i) {
        TCustomQXDBRecord *member = GetVisibleRecord(i);
        if (!member || !member->GetVisible())
            continue;
        const qint32 taken = member->DoGetLinesCount();
        // A record without lines is passed over, since subtracting 0 leaves a line of 0 or more as
        // it is.
        if (line - taken < 0) {
            record = member;
            member->SetLineIndex(line);
            return true;
        }
        line -= taken;
    }
    return false;
}

// ------------------------------------------------------------------ start-up

void ResolvePendingRecordsGroups()
{
    // Groups queued while this runs go into the emptied list. One whose names were already
    // resolved by the rebuild of an enclosing group returns at once.
    const QList<QPointer<TQXDBRecordsGroup>> pending = PendingRecordsGroups();
    PendingRecordsGroups().clear();
    for (const QPointer<TQXDBRecordsGroup> &group : pending)
        if (group)
            group->ResolveMemberNames();
}
