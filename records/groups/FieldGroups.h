#pragma once
// Field and record groups: named components that switch sets of fields, controls and sub-groups
// on and off together (Visible, ColumnVisible, Enabled), possibly across data modules. The fields
// group also runs checks, focus, formula recalculation, change events and comparisons over its
// fields. Also the registry of item records kept by the project and result data modules.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class TCustomQXDBRecord;
class TCustomQXField;
class TErrorItem;
class TStreamableObject;

class TCustomQXGroup : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ GetEnabled WRITE SetEnabled)
    Q_PROPERTY(bool FVisible READ GetFVisible WRITE SetFVisible)
    Q_PROPERTY(bool Visible READ GetFVisible WRITE SetVisible)
    Q_PROPERTY(bool ColumnVisible READ GetColumnVisible WRITE SetColumnVisible)
public:
    using TVisibilityChangeEvent = std::function<void(QObject *sender)>;

    explicit TCustomQXGroup(QObject *owner = nullptr);
    ~TCustomQXGroup() override;

    // ---- members: groups, controls (widgets) and fields
    int GetCount() const { return int(FMembers.size()); }
    QObject *GetItem(int index) const;
    int IndexOfMember(const QObject *member) const;
    void RemoveMember(QObject *member);
    // Appends Member and gives it the group's state; a group that is this group or holds it at
    // any depth raises ERecursiveGroup and is not added.
    void AddMember(QObject *member);

    // ---- state passed on to the members
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    virtual bool GetFVisible() const { return FVisibleValue; }
    void SetVisible(bool value);
    void SetFVisible(bool value);
    bool GetColumnVisible() const { return FColumnVisible; }
    void SetColumnVisible(bool value);
    void SetReadOnly(bool value);

    // ---- member names ("Items"), read from a form and resolved after all modules exist
    void ReadItems(const QStringList &names);
    QStringList WriteItems() const;
    bool HasPendingNames() const { return FNames.has_value(); }
    // Registers the group as pending when it holds names.
    void Loaded();
    // Resolves the pending names into members; answers (and reports) those that named nothing.
    virtual QStringList ResolveMembers();
    void ReplaceOwnerPrefix(const QString &oldName);

    TVisibilityChangeEvent AfterVisibilityChange;

protected:
    // The member's state from the group.
    void GiveState(QObject *member);
    const QList<QPointer<QObject>> &Members() const { return FMembers; }

private:
    bool Holds(const TCustomQXGroup *group) const;
    void MemberDestroyed(QObject *object);
    void AfterChange();

    QList<QPointer<QObject>> FMembers;
    std::optional<QStringList> FNames;
    bool FEnabled = true;
    bool FVisibleValue = true;
    bool FColumnVisible = true;
};

class TQXFieldsGroup : public TCustomQXGroup {
    Q_OBJECT
public:
    explicit TQXFieldsGroup(QObject *owner = nullptr);

    bool GetForcedHidden() const { return FForcedHidden; }
    void SetForcedHidden(bool value) { FForcedHidden = value; }
    bool GetForcedShown() const { return FForcedShown; }
    void SetForcedShown(bool value) { FForcedShown = value; }
    bool GetFVisible() const override;
    QStringList ResolveMembers() override;

    // The member at Index as a value field; a container gives its target field.
    TCustomQXField *GetField(int index) const;
    TCustomQXField *FindFieldByKey(qint32 key) const;
    bool FocusFieldByKey(qint32 key) const;
    bool FocusErrorItem(const TErrorItem *item) const;
    bool CheckFieldData(qint32 msgNumber, qint32 itemNumber, const QString &param, bool visibleOnly,
                        bool includeReadOnly) const;
    void RecalculateFormulas() const;
    void FireChangeEvents() const;
    void FireChangeEventsAndRefresh() const;
    void RefreshControls(bool settings) const;
    void RefreshAfterChange(bool refresh, bool fireChange) const;
    // 0 when Index is outside the members; else the member field's own record compares.
    int CompareByFieldIndex(TStreamableObject *obj1, TStreamableObject *obj2, int index) const;

private:
    bool FForcedHidden = false;
    bool FForcedShown = false;
};

// Every pending group resolves its members, in loading order; the pending collection empties.
void ResolvePendingGroups();

// The start-up step after every data module exists: field groups first, then records groups.
void ResolvePendingFieldAndRecordGroups();

// Item records ordered by record key (signed), each once; the records are not owned.
class TRecordsFiledsInfo {
public:
    // Nothing for no record or one without fields; with Option not 0, nothing when the record's
    // field-list text for Option is empty.
    void Add(TCustomQXDBRecord *record, quint8 option);
    int Count() const;
    TCustomQXDBRecord *At(int index) const;

private:
    QList<QPointer<TCustomQXDBRecord>> FRecords;
};
