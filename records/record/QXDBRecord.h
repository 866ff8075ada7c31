#pragma once
// Data records: the component through which a data module shows, edits, checks and stores the
// properties of its current item. A record holds an ordered list of fields, is linked to one
// object at a time, relinks the records that follow it, and refreshes the tables and controls
// that show it.
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextChecksums.h"
#include "lib/text/TextHelpers.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <functional>

class TCustomQXField;
class TDBRecordViewFormat;
struct TRecordFieldLists;
class TErrorItem;
class TObjectStream;
class TQXField0;
struct TSymbolParam;
class TStreamableObject;
class TFieldCatalogue;

// ---- program-wide state of the records unit

// Refresh suspension: calls nest; every suspend is paired with a resume.
void SuspendRecordRefresh();
void ResumeRecordRefresh();
bool RecordRefreshSuspended();
int RecordRefreshSuspendCount();

// Suspends record refreshes for its lifetime.
class TRecordRefreshSuspension {
public:
    TRecordRefreshSuspension() { SuspendRecordRefresh(); }
    ~TRecordRefreshSuspension() { ResumeRecordRefresh(); }
    TRecordRefreshSuspension(const TRecordRefreshSuspension &) = delete;
    TRecordRefreshSuspension &operator=(const TRecordRefreshSuspension &) = delete;
};

// While the counter is above 0 no field fires OnChange.
void SuppressChangeEvents();
void ResumeChangeEvents();
bool ChangeEventsSuppressed();

// While the counter is above 0 bound controls take over a field's value even while edited.
void RaiseControlRefreshOverride();
void LowerControlRefreshOverride();
int ControlRefreshOverride();

// What a change does to registered tables: 0 reset, 1 repaint, 2 nothing.
quint8 TableRefreshMode();
void SetTableRefreshMode(quint8 mode);

// The letters Boolean fields read: text 1916 and the set of its characters.
const QString &BooleanLetters();
const QSet<QChar> &BooleanLetterSet();

// Start-up state of the unit: counters at 0, the Boolean letters built, the shared
// validation cache cleared.
void InitRecordsUnit();

// Turns a hint of the form "@$" and a field id into that field's short hint; any other text,
// an unknown id or a freed field leave the text as it is. Accelerator ampersands are removed.
QString ResolveFieldHint(const QString &text);

// The control alignment of a field alignment: left, right or centre.
enum class TAlignmentEx : quint8 { taLeftJustify, taRightJustify, taCenter, taNoJustify };
Qt::Alignment AlignmentExToAlignment(TAlignmentEx alignment);

// Units of a price field carrying the currency text.
QString PriceUnitsWithCurrency(const QString &units, const QString &currency);
// The field's units with the program-wide catalogue currency text.
void SetPriceUnits(TCustomQXField *field);

// After the user variables of a catalogue changed: every field with a formula among Fields
// evaluates it again, and each of their records is told once.
void NotifyVarCatModify(TFieldCatalogue *varCat, const QList<QObject *> &fields);

// ---- records

// What follows loading a field-value list (TCustomQXDBRecord::LoadFieldValues).
enum class TFieldValuesLoad : quint8 {
    flRefresh = 0x1,     // the record's views are refreshed
    flFireChange = 0x2,  // the change events fire
    flRecalculate = 0x4, // the formulas of the item are evaluated again
};
Q_DECLARE_FLAGS(TFieldValuesLoads, TFieldValuesLoad)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFieldValuesLoads)

// Which fields a record check covers and whether the record fires its change event first
// (TCustomQXDBRecord::CheckItemData).
enum class TFieldCheck : quint8 {
    fcVisibleOnly = 0x1,     // only the visible fields
    fcIncludeReadOnly = 0x2, // read-only fields as well
    fcFireChange = 0x4,      // the change event before the check
};
Q_DECLARE_FLAGS(TFieldChecks, TFieldCheck)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFieldChecks)

class TCustomQXDBRecord : public QObject {
    Q_OBJECT
public:
    using TQXDBRecordNotifyEvent = std::function<void(TCustomQXDBRecord *sender)>;
    using TGetLinesCountEvent = std::function<void(QObject *sender, qint32 &count)>;
    using TQXDBRecordVarCatModifyEvent = std::function<void(TCustomQXDBRecord *sender, TFieldCatalogue *varCat)>;

    explicit TCustomQXDBRecord(QObject *owner = nullptr);
    ~TCustomQXDBRecord() override;

    // ---- field list
    virtual TCustomQXField *GetField(int index) const = 0;
    virtual int GetFieldCount() const = 0;
    virtual TQXField0 *GetRawItem(int index) const = 0;
    // Called when a field joins or leaves the record.
    virtual void InsertField(TQXField0 *field) {}
    virtual void RemoveField(TQXField0 *field) {}
    // Moves the list item at From to To.
    virtual void MoveItem(int from, int to) {}
    virtual void RemoveFieldFormats() {}
    virtual void RebuildViewFormat() {}
    // The first position whose field is Field; -1 when none.
    int IndexOfField(const TQXField0 *field) const;
    int IndexOfRawItem(const TQXField0 *item) const;
    bool ContainsField(const TQXField0 *field) const;

    // ---- finders (none when nothing matches)
    TCustomQXField *FindFieldByName(const QString &name) const;
    virtual TCustomQXField *FindFieldByNameIndexed(const QString &name);
    TCustomQXField *FindFieldByNameId(qint32 id) const;
    TCustomQXField *FindFieldByShortId(quint16 id) const;
    TCustomQXField *FindFieldByKey(qint32 key) const;
    TCustomQXField *FindFieldByPath(const QString &path) const;

protected:
    // The first field whose Name is Name in lower case.
    virtual TCustomQXField *FieldOfName(const QString &name) const;

public:
    // ---- table rows: a positive span makes a row of this record one cell across that many
    // characters (at least the table's width), as header and separator rows of mixed tables are
    qint32 ColumnSpan() const { return FColumnSpan; }
    void SetColumnSpan(qint32 value) { FColumnSpan = qMax(0, value); }

    // ---- link to the domain object
    TStreamableObject *LinkedObject() const { return FLinkedObject; }
    virtual void LinkObject(TStreamableObject *object);
    virtual void LinkObjectF(TStreamableObject *object);
    virtual void LinkObjectQuiet(TStreamableObject *object);
    void LinkObjectSilently(TStreamableObject *object);
    void PushLinkedObject();
    void SaveLinkedObject() { PushLinkedObject(); }
    void PopLinkedObject();
    void RestoreLinkedObject();
    // Records that follow this record's linked object.
    QList<TCustomQXDBRecord *> DependentRecords() const;
    void AddDependentRecord(TCustomQXDBRecord *record);

    // ---- tables that show the record
    virtual void RegisterTable(QObject *table);
    virtual void UnregisterTable(QObject *table);
    QList<QObject *> RegisteredTables() const;

    // ---- refresh after changes
    void RefreshViews(int fieldIndex, bool fieldsOnly);
    void FireChangeEvents();
    void FireChangeEventsAndRefresh();
    void RefreshAfterChange(bool refresh, bool fireChange);
    void ClearFields(bool refresh, bool fireChange);
    void ClearItem(TStreamableObject *item, bool refresh, bool fireChange);
    void PostControlEdits();
    void RecalculateFormulas();
    void RecalculateItemFormulas(TStreamableObject *item);
    void SetFieldsReadOnly(bool readOnly, bool refresh);
    void DisableFields();
    void DoVarCatModify(TFieldCatalogue *varCat);

    // ---- settings: every storable field under Key\Name (the record's Name alone for a blank key)
    void LoadFromSettings(const QString &key, quint8 kind);
    void SaveToSettings(const QString &key, quint8 kind);
    void LoadItemFromSettings(TStreamableObject *item, const QString &key, quint8 kind);
    void SaveItemToSettings(TStreamableObject *item, const QString &key, quint8 kind);
    QString SettingsPath(const QString &key) const;

    // ---- field-value lists: a 32-bit count, then per value the name id (or the Name), a tag byte and
    // the payload; readers match by position, then by id, and skip what they cannot place
    void StoreFieldValues(TObjectStream &stream);
    void StoreItemFieldValues(TObjectStream &stream, TStreamableObject *item);
    void StoreResultFieldValues(TObjectStream &stream);
    void StoreResultItemFieldValues(TObjectStream &stream, TStreamableObject *item);
    void LoadFieldValues(TObjectStream &stream, TFieldValuesLoads after = {});
    void LoadItemFieldValues(TObjectStream &stream, TStreamableObject *item, TFieldValuesLoads after = {});
    void StoreFieldValuesByName(TObjectStream &stream);
    void LoadFieldValuesByName(TObjectStream &stream);
    static void StoreEmptyFieldValues(TObjectStream &stream);
    static void SkipEmptyFieldValues(TObjectStream &stream);
    // "Owner.Name" of the record, as messages name it.
    QString RecordPath() const;

    // ---- checks: every field is checked, also after a failure; true when all passed
    bool CheckFieldData(qint32 msgNumber, qint32 itemNumber, const QString &param, bool visibleOnly,
                        bool includeReadOnly);
    bool CheckFieldItemData(qint32 msgNumber, qint32 itemNumber, const TSymbolParam &symbol,
                            const QVariantList &args, bool visibleOnly, bool includeReadOnly);
    // The same for Item, the record linked silently to it for the time of the check.
    bool CheckItemData(TStreamableObject *item, qint32 msgNumber, qint32 itemNumber, const QString &param,
                       TFieldChecks checks = {});
    bool CheckInstItemData(TStreamableObject *item, qint32 msgNumber, qint32 itemNumber, const TSymbolParam &symbol,
                           const QVariantList &args, TFieldChecks checks = {});
    bool AreFieldsEmpty(bool includeBooleans, bool includeInvisible);
    bool AreItemFieldsEmpty(TStreamableObject *item, bool includeBooleans, bool includeInvisible);
    // Every visible field asks its controls to check the text still being edited; false at the first refusal.
    bool CheckControlTexts(bool mode);
    qint32 GetRecordKey() const;
    qint32 ComputeRecordKey() const { return GetRecordKey(); }
    virtual bool FocusFieldByKey(qint32 key);
    // Leads from a diagnostic to its row and field; false when no field has its key or none took the focus.
    bool GoToErrorItem(const TErrorItem *item);

    // ---- lines
    virtual qint32 GetLinesCount();
    virtual qint32 DoGetLinesCount();

    // ---- properties
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption) { FCaption = caption; }
    QString Hint() const;
    void SetHint(const QString &hint);
    bool IsHintStored() const;
    bool GetVisible() const { return FVisible; }
    virtual void SetVisible(bool value);
    qint32 BackGroundColor() const { return FBackGroundColor; }
    void SetBackGroundColor(qint32 color);
    qint32 FontColor() const { return FFontColor; }
    void SetFontColor(qint32 color);
    TProjectPartSet ProjectParts() const { return FProjectParts; }
    void SetProjectParts(TProjectPartSet parts) { FProjectParts = parts; }

    // ---- loading: set while a data module builds the record, cleared by Loaded
    bool IsLoading() const { return FLoading; }
    void BeginLoading() { FLoading = true; }
    virtual void Loaded() { FLoading = false; }
    // ---- updating: lists are not rebuilt while set
    bool IsUpdating() const { return FUpdating > 0; }
    void BeginUpdate() { ++FUpdating; }
    void EndUpdate() { FUpdating = FUpdating > 0 ? FUpdating - 1 : 0; }

    // ---- view format
    bool GetHasViewFormat() const { return FViewFormat != nullptr; }
    // True creates the record's own format, False frees it; the format is rebuilt.
    void SetHasViewFormat(bool value);
    // The format, after the per-device lists exist.
    virtual TDBRecordViewFormat *GetViewFormat();
    TDBRecordViewFormat *ViewFormatNode() const { return FViewFormat; }
    // Only while HasViewFormat: the old format is freed and the new one taken.
    void SetViewFormat(TDBRecordViewFormat *format);
    // The format's display device; the screen without a format.
    int GetDisplayDevice() const;

    // ---- shown fields and columns per device (2 screen, 3 printer, 4 file, 5 spreadsheet)
    bool IsShownOnDevice(int device) const;
    bool IsShown() const { return IsShownOnDevice(GetDisplayDevice()); }
    void BuildVisibleFieldLists();
    bool HasVisibleFieldLists();
    void ClearVisibleFieldLists();
    // Frees both list sets; the next request builds them again.
    void DropVisibleFieldLists();
    int GetShownCountOn(int device);
    TCustomQXField *GetShownFieldOn(int device, int index);
    int GetShownCount() { return GetShownCountOn(GetDisplayDevice()); }
    TCustomQXField *GetShownField(int index) { return GetShownFieldOn(GetDisplayDevice(), index); }
    int GetColumnCountOn(int device);
    TCustomQXField *GetColumnFieldOn(int device, int index);
    int GetColumnCount() { return GetColumnCountOn(GetDisplayDevice()); }
    TCustomQXField *GetColumnField(int index) { return GetColumnFieldOn(GetDisplayDevice(), index); }
    int ShownIndexOfField(TCustomQXField *field);
    TCustomQXField *GetPrevColumnField(int index);
    TCustomQXField *GetNextColumnField(int index);
    int ColumnIndexOfProperty(const QString &name);

    // ---- widths
    virtual qint32 GetTotalWidth();
    qint32 GetCurrentTotalWidth();
    virtual void FitToWidth(qint32 width, const QList<TCustomQXField *> &fields);
    static qint32 GetMaxRecordWidth(const QList<TCustomQXDBRecord *> &records);
    // Raises when Dest has fewer fields than this record.
    void CopyFieldLayout(TCustomQXDBRecord *dest, bool copyDesignedWidths);

    // ---- comparison by one field: -1, 0 or 1
    int CompareByField(TStreamableObject *obj1, TStreamableObject *obj2, TCustomQXField *field);
    int CompareObjectsByField(TStreamableObject *obj1, TStreamableObject *obj2, TCustomQXField *field);
    int CompareByFieldIndex(TStreamableObject *obj1, TStreamableObject *obj2, bool shown, int index);
    int CompareObjectsByFieldIndex(TStreamableObject *obj1, TStreamableObject *obj2, bool shown, int index);
    bool IsComparing() const { return FComparing; }

    // ---- texts over the fields
    void GetFieldDescriptions(QStringList &list);
    QString GetRecordValuesText(quint8 option);
    QString GetShownValuesText();
    QString GetFieldListText(quint8 option);
    static bool AnyFieldNull(const QList<TCustomQXField *> &fields);

    // ---- painting a record line by line
    qint32 LineIndex() const { return FLineIndex; }
    void SetLineIndex(qint32 index) { FLineIndex = index; }
    // Walks Line over the record's lines; see the records groups.
    virtual bool TakeNthShown(qint32 &line, TCustomQXDBRecord *&record);

    TQXDBRecordNotifyEvent OnLinkObject;
    TQXDBRecordNotifyEvent OnFLinkObject;
    TGetLinesCountEvent OnGetLinesCount;
    TQXDBRecordVarCatModifyEvent OnVarCatModify;

protected:
    bool FLoading = false;
    // Set while the record is being freed: nothing is rebuilt any more.
    bool FDestroying = false;
    int FUpdating = 0;
    TDBRecordViewFormat *FViewFormat = nullptr;
    TRecordFieldLists *FFieldLists = nullptr;
    qint32 FLineIndex = 0;
    bool FComparing = false;

private:
    // Runs Work with the record linked silently to Item, back to the previous object afterwards
    // by pop (Restore false) or restore (Restore true).
    template <class F> void WithItem(TStreamableObject *item, bool restore, F &&work);

    QString FCaption;
    QString FHint;
    qint32 FBackGroundColor = qint32(DefaultColor);
    qint32 FFontColor = qint32(DefaultColor);
    bool FVisible = true;
    TProjectPartSet FProjectParts;
    TStreamableObject *FLinkedObject = nullptr;
    qint32 FColumnSpan = 0;
    bool FLinkGuard = false;
    QList<TStreamableObject *> FLinkStack;
    QList<QPointer<TCustomQXDBRecord>> FDependentRecords;
    QList<QPointer<QObject>> FTables;
};

// Runs Work with Record linked silently to Item; afterwards the previous object comes back by pop
// (with OnFLinkObject) or, with Restore, silently; also when Work raises.
template <class F> void WithRecordItem(TCustomQXDBRecord &record, TStreamableObject *item, bool restore, F &&work)
{
    record.PushLinkedObject();
    try {
        record.LinkObjectSilently(item);
        work();
    } catch (...) {
        restore ? record.RestoreLinkedObject() : record.PopLinkedObject();
        throw;
    }
    restore ? record.RestoreLinkedObject() : record.PopLinkedObject();
}

// A record that holds its field list. It frees the fields of its list when it is freed; a field
// freed elsewhere leaves the list.
class TQXDBRecord0 : public TCustomQXDBRecord {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(qint32 BackGroundColor READ BackGroundColor WRITE SetBackGroundColor)
    Q_PROPERTY(qint32 FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
public:
    explicit TQXDBRecord0(QObject *owner = nullptr);
    ~TQXDBRecord0() override;

    TCustomQXField *GetField(int index) const override;
    int GetFieldCount() const override { return int(FItems.size()); }
    TQXField0 *GetRawItem(int index) const override;
    void InsertField(TQXField0 *field) override;
    void RemoveField(TQXField0 *field) override;
    void MoveItem(int from, int to) override;
    void RemoveFieldFormats() override;
    void RebuildViewFormat() override;
    TCustomQXField *FindFieldByNameIndexed(const QString &name) override;
    void Loaded() override;
    // A field was renamed: the name index is built again on its next use.
    void InvalidateNameIndex();

protected:
    TCustomQXField *FieldOfName(const QString &name) const override;

private:
    void BuildNameIndex() const;
    // Notes the item under its Name where no earlier item (field) holds the entry.
    void IndexName(TQXField0 *item) const;

    QList<TQXField0 *> FItems;
    // Name (in lower case) to the first item and the first field of that Name; built on first use.
    struct TNameEntry {
        TQXField0 *Item = nullptr;
        TCustomQXField *Field = nullptr;
    };
    mutable QHash<TLowerTextKey, TNameEntry> FNameIndex;
    mutable bool FNameIndexBuilt = false;
    // Set when the list holds an item that is no field of its own (a container).
    mutable bool FNameIndexSearches = false;
};

// The record placed on data modules.
class TQXDBRecord : public TQXDBRecord0 {
    Q_OBJECT
public:
    explicit TQXDBRecord(QObject *owner = nullptr) : TQXDBRecord0(owner) {}
};
