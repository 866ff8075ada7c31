#pragma once
// Records groups: a record made of other records, possibly of other data modules and possibly
// groups themselves (expanded in place). Tables bound to a group show the fields of all members
// side by side and their lines one under the other. Also the resolution of member names
// ("Owner.Name") after all data modules exist, shared with the field groups: data modules and forms
// register themselves (RegisterGlobalComponent) so that the names resolve, and the start-up resolves
// the pending groups once every module exists. A name that finds nothing is logged (text 3761,
// category "zrg.groups"); a group that would contain itself raises ERecursiveGroup (text 3760).
#include "records/record/QXDBRecord.h"

#include <QStringList>
#include <optional>

// ---- components that member names can reach: data modules and forms register themselves

void RegisterGlobalComponent(QObject *component);
void UnregisterGlobalComponent(QObject *component);
// The registered component of that Name (case ignored); none when there is none.
QObject *FindGlobalComponent(const QString &name);
// The component reached from Root by a dotted path of Names, each among the children of the
// one before (case ignored); none when a step finds nothing.
QObject *FindNestedComponent(QObject *root, const QString &path);
// A member name as the groups resolve it: without ".", nested under Owner; else the global
// component named before the first "." and within it the rest, else within it the whole name.
QObject *ResolveComponentName(QObject *owner, const QString &name);
// "Owner.Name" of a component, the Name alone without owner.
QString ComponentPath(const QObject *component);
// Writes the diagnostic for a member name that names no component (text 3761).
void ReportUnresolvedMember(const QObject *group, const QString &name);
// A group's member names read from a form, kept until they are resolved; each name once.
void AddPendingNames(std::optional<QStringList> &pending, const QStringList &names);
// The pending names, else the paths of the members still alive.
template <class L> QStringList PendingOrMemberPaths(const std::optional<QStringList> &pending, const L &members)
{
    if (pending)
        return *pending;
    QStringList names;
    for (const auto &member : members)
        if (member)
            names.append(ComponentPath(member.data()));
    return names;
}
// Pending names that start with the owner's old name take its new name (the rest upper-cased).
void ReplaceOwnerPrefixIn(std::optional<QStringList> &pending, const QObject *owner, const QString &oldName);

// The number of the error raised when a group would contain itself.
constexpr qint64 KRecursiveGroupText = 3760;
constexpr qint64 KUnresolvedMemberText = 3761;
// A group that would contain itself.
class ERecursiveGroup : public Exception {
public:
    ERecursiveGroup();
};

class TQXDBRecordsGroup : public TCustomQXDBRecord {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool HasViewFormat READ GetHasViewFormat WRITE SetHasViewFormat)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
public:
    explicit TQXDBRecordsGroup(QObject *owner = nullptr);
    ~TQXDBRecordsGroup() override;

    // ---- members
    // Appends Record to the declared members; a group that holds this group at any depth
    // raises ERecursiveGroup and is not added.
    void AddRecord(TCustomQXDBRecord *record);
    void ClearRecords();
    QList<TCustomQXDBRecord *> DeclaredMembers() const;
    int GetMemberCount();
    TCustomQXDBRecord *GetMemberRecord(int index);
    // Whether Record is this group or lies among its members at any depth.
    bool HoldsRecord(const TCustomQXDBRecord *record) const;

    // ---- member names ("Items"), read from a form and resolved after all modules exist
    void ReadItems(const QStringList &names);
    // The names to store: the pending names, else "Owner.Name" of every member-list record.
    QStringList WriteItems();
    bool HasPendingNames() const { return FNames.has_value(); }
    QStringList PendingNames() const { return FNames.value_or(QStringList()); }
    // Resolves the pending names; answers those that named no record (they are reported too).
    QStringList ResolveMemberNames();
    void ReplaceOwnerPrefix(const QString &oldName);
    // Registers the group as pending when it holds names.
    void Loaded() override;

    // ---- shown records per device
    void UpdateVisibleRecords(bool recursive);
    bool HasVisibleRecordLists();
    void ResetShownRecordLists();
    void BuildMemberFieldLists();
    int GetShownRecordCountOn(int device);
    TCustomQXDBRecord *GetShownRecordOn(int device, int index);
    int GetVisibleRecordCount();
    TCustomQXDBRecord *GetVisibleRecord(int index);

    // ---- record operations over the members
    TCustomQXField *GetField(int index) const override;
    int GetFieldCount() const override;
    TQXField0 *GetRawItem(int index) const override;
    void LinkObject(TStreamableObject *object) override;
    void LinkObjectF(TStreamableObject *object) override;
    void LinkObjectQuiet(TStreamableObject *object) override;
    qint32 GetLinesCount() override;
    qint32 DoGetLinesCount() override;
    void SetVisible(bool value) override;
    qint32 GetTotalWidth() override;
    TDBRecordViewFormat *GetViewFormat() override;
    void RebuildViewFormat() override;
    void FitToWidth(qint32 width, const QList<TCustomQXField *> &fields) override;
    void RegisterTable(QObject *table) override;
    void UnregisterTable(QObject *table) override;
    bool FocusFieldByKey(qint32 key) override;
    bool TakeNthShown(qint32 &line, TCustomQXDBRecord *&record) override;

private:
    // The member list with the lists built (the lazily built state behind the const accessors).
    const QList<QPointer<TCustomQXDBRecord>> &Members() const;
    void MemberDestroyed(QObject *object);
    void Watch(TCustomQXDBRecord *record);

    QList<QPointer<TCustomQXDBRecord>> FDeclared;
    QList<QPointer<TCustomQXDBRecord>> FMembers;
    std::optional<QStringList> FNames;
    bool FHasShownLists = false;
    std::optional<QList<QPointer<TCustomQXDBRecord>>> FShown[4];
    int FCountDevice = 1;
    int FCachedCount = -1;
};

// Resolves every pending records group in loading order and empties the pending collection.
void ResolvePendingRecordsGroups();
