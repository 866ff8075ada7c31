/*
 * Runs a record: an ordered list of fields that show and edit one linked object at a time. Linking
 * another object changes what the fields read, so work on a different item pushes the current
 * link, links the item, works, and puts the old link back, together with the dependent records.
 * Changes reach tables and controls through RefreshViews, which a program-wide counter can hold
 * back. Streams, settings and checks walk the same field list. TQXDBRecord0 owns the items and
 * finds them through a name index; the lists of shown fields are built on demand and dropped when
 * the items change.
 */
#include "records/record/QXDBRecord.h"

#include "lib/items/LinesItem.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectIds.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextHelpers.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/Symbols.h"
#include "lib/text/TextChecksums.h"
#include "lib/text/TextCollator.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextLayout.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBTable.h"
#include "records/values/ErrorsWriter.h"
#include "records/values/FieldValueList.h"
#include "records/values/RecordChecks.h"
#include "records/viewformats/RecordColumns.h"
#include "records/viewformats/RecordViewFormats.h"
#include "records/viewformats/SortFormatDialog.h"

#include <QLocale>
#include <cmath>

namespace {

// State shared by the whole program. The functions below reach it through UnitState, and
// InitRecordsUnit puts it back to its start values.
struct TRecordsUnitState {
    // Above 0, RefreshViews returns at once and FireChangeEventsAndRefresh leaves the controls
    // alone.
    int RefreshSuspendCount = 0;
    int ChangeSuppressCount = 0;
    // Above 0, TQXDBControl::Refresh takes over the value even while the user edits the control.
    int ControlRefreshOverrideCount = 0;
    // In a full refresh, 0 resets the views of the registered tables, 1 only invalidates them, and
    // other values leave them alone.
    quint8 TableRefreshMode = 0;
    bool LettersBuilt = false;
    QString BooleanLetters;
    QSet<QChar> BooleanLetterSet;
};

// The local static is created on first use, so callers that run during the static initialisation
// of other units find it ready.
TRecordsUnitState &UnitState()
{
    static TRecordsUnitState state;
    return state;
}

// Loads the letters and derives the set from them in one go, so the two stay in step. A repeated
// call takes over the newly loaded text.
void BuildBooleanLetters()
{
    TRecordsUnitState &state = UnitState();
    state.BooleanLetters = LoadNumberedText(1916);
    state.BooleanLetterSet.clear();
    for (QChar c : std::as_const(state.BooleanLetters))
        state.BooleanLetterSet.insert(c);
    state.LettersBuilt = true;
}

// Sets a flag for its lifetime and puts the previous value back, also when an exception passes.
class TGuardScope {
public:
    // Remembers the former value instead of assuming false, so a scope opened inside another
    // leaves the flag set when it ends.
    explicit TGuardScope(bool &flag) : FFlag(flag), FPrevious(flag) { FFlag = true; }
    ~TGuardScope() { FFlag = FPrevious; }
    TGuardScope(const TGuardScope &) = delete;
    TGuardScope &operator=(const TGuardScope &) = delete;

private:
    bool &FFlag;
    bool FPrevious;
};

QString OwnerName(const QObject *object)
{
    return object && object->parent() ? object->parent()->objectName() : QString();
}

// The program-wide counters go down to 0 and no further.
void Lower(int &count)
{
    // An extra Resume without its Suspend is ignored. A count of -1 would let the next Suspend
    // reach just 0 and suspend nothing.
    if (count > 0)
        --count;
}

// Runs work on each field of the record in order, holes skipped.
template <class F> void ForEachField(const TCustomQXDBRecord &record, F &&work)
{
    // The count is asked again in each round, so a callback that shortens the list does not lead
    // past its end.
    for (int i = 0; i < record.GetFieldCount(); ++i)
        if (TCustomQXField *field = record.GetField(i))
            work(field);
}

// The first field the test accepts; none without one.
template <class P> TCustomQXField *FirstField(const TCustomQXDBRecord &record, P &&accepts)
{
    for (int i = 0; i < record.GetFieldCount(); ++i)
        if (TCustomQXField *field = record.GetField(i); field && accepts(field))
            return field;
    return nullptr;
}

// Writes the count of the fields the filter takes, then each one's key and value.
template <class Takes, class Write>
void WriteFieldValues(const TCustomQXDBRecord &record, TObjectStream &stream, Takes &&takes, Write &&write)
{
    // The stream wants the count first. The filter is asked once for each field, so the count
    // written matches the values that follow.
    QList<TCustomQXField *> stored;
    ForEachField(record, [&](TCustomQXField *field) {
        if (takes(field))
            stored.append(field);
    });
    stream.WriteInteger(qint32(stored.size()));
    for (TCustomQXField *field : std::as_const(stored))
        write(field);
}

[[noreturn]] void ListIndexError(int index)
{
    throw EListError(Format(QStringLiteral("List index out of bounds (%d)"), {index}));
}

} // namespace

// ------------------------------------------------------------------ program-wide state

void SuspendRecordRefresh() { ++UnitState().RefreshSuspendCount; }
// Suspensions nest: after two calls of SuspendRecordRefresh, one resume leaves the count at 1 and
// refreshes stay off.
void ResumeRecordRefresh() { Lower(UnitState().RefreshSuspendCount); }
bool RecordRefreshSuspended() { return UnitState().RefreshSuspendCount > 0; }
int RecordRefreshSuspendCount() { return UnitState().RefreshSuspendCount; }

void SuppressChangeEvents() { ++UnitState().ChangeSuppressCount; }
void ResumeChangeEvents() { Lower(UnitState().ChangeSuppressCount); }
bool ChangeEventsSuppressed() { return UnitState().ChangeSuppressCount > 0; }

void RaiseControlRefreshOverride() { ++UnitState().ControlRefreshOverrideCount; }
void LowerControlRefreshOverride() { Lower(UnitState().ControlRefreshOverrideCount); }
int ControlRefreshOverride() { return UnitState().ControlRefreshOverrideCount; }

quint8 TableRefreshMode() { return UnitState().TableRefreshMode; }
void SetTableRefreshMode(quint8 mode) { UnitState().TableRefreshMode = mode; }

namespace {
// The unit's state with the Boolean letters built.
const TRecordsUnitState &LetterState()
{
    // Built on demand for a caller that comes before InitRecordsUnit.
    if (!UnitState().LettersBuilt)
        BuildBooleanLetters();
    return UnitState();
}
} // namespace

const QString &BooleanLetters() { return LetterState().BooleanLetters; }
const QSet<QChar> &BooleanLetterSet() { return LetterState().BooleanLetterSet; }

// Puts the counters back to 0 whatever unbalanced calls left behind, reloads the Boolean letters
// and installs the resolver for the field references that TQXDBControl writes as hints.
void InitRecordsUnit()
{
    SharedValidatingData() = TValidatingData();
    TRecordsUnitState &state = UnitState();
    state.RefreshSuspendCount = 0;
    state.TableRefreshMode = 0;
    state.ChangeSuppressCount = 0;
    state.ControlRefreshOverrideCount = 0;
    BuildBooleanLetters();
    SetHintTextResolver(ResolveFieldHint);
}

// Turns a reference such as @$125 into the short hint of the field with object id 125. Text that
// is no reference, an id that leads to no field and a GetShortHint that throws all leave the text
// as it came. Accelerator marks are stripped in each of these cases.
QString ResolveFieldHint(const QString &text)
{
    QString result = text;
    qint64 id = 0;
    if (text.startsWith(QLatin1String("@$")) && TryPlainTextToInt64(text.mid(2), id)) {
        if (auto *field = ObjectOfIdAs<TCustomQXField>(id)) {
            try {
                result = field->GetShortHint();
            } catch (const std::exception &) {
                result = text;
            }
        }
    }
    StripAccelerators(result);
    return result;
}

Qt::Alignment AlignmentExToAlignment(TAlignmentEx alignment)
{
    switch (alignment) {
    case TAlignmentEx::taRightJustify:
        return Qt::AlignRight;
    case TAlignmentEx::taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Puts the currency between the brackets and keeps what stands around them: [EUR]/m with USD gives
// [USD]/m. Units without an opening bracket are replaced by the currency as a whole, and a missing
// closing bracket is added, so [EUR gives [USD].
QString PriceUnitsWithCurrency(const QString &units, const QString &currency)
{
    const int open = units.indexOf(QLatin1Char('['));
    if (open < 0)
        return currency;
    QString result = units.left(open + 1) + currency + QLatin1Char(']');
    const int close = units.indexOf(QLatin1Char(']'));
    if (close >= 0)
        result += units.mid(close + 1);
    return result;
}

void SetPriceUnits(TCustomQXField *field)
{
    if (field)
        field->SetUnitsText(PriceUnitsWithCurrency(field->Units(), CatalogueCurrencyText()));
}

// Recalculates the formula fields first and tells the records afterwards, so a record's handler
// finds its listed fields updated and is called once however many of them it holds. Objects that
// are no fields, and fields without an enabled formula, are passed over.
void NotifyVarCatModify(TFieldCatalogue *varCat, const QList<QObject *> &fields)
{
    // Weak pointers, because a handler called below may free a record that is still waiting in
    // this list.
    QList<QPointer<TCustomQXDBRecord>> records;
    for (QObject *object : fields) {
        auto *field = qobject_cast<TCustomQXField *>(object);
        if (!field || !field->GetFormulaEnabled())
            continue;
        field->UpdateFieldFromFormula();
        TCustomQXDBRecord *record = field->Record();
        if (record && !records.contains(record))
            records.append(record);
    }
    for (const QPointer<TCustomQXDBRecord> &record : records)
        if (record)
            record->DoVarCatModify(varCat);
}

// ------------------------------------------------------------------ TCustomQXDBRecord

TCustomQXDBRecord::TCustomQXDBRecord(QObject *owner) : QObject(owner) {}

// For a TQXDBRecord0 this runs after the derived destructor has freed the fields; what remains to
// release are the tables, the lists and the view format.
TCustomQXDBRecord::~TCustomQXDBRecord()
{
    FDestroying = true;
    // Works on a copy, so a table that unregisters itself while it is being detached does not
    // disturb the loop.
    const QList<QPointer<QObject>> tables = FTables;
    for (const QPointer<QObject> &table : tables) {
        // A table that has moved on to another record keeps that record.
        if (auto *data = TQXDBTable::Of(table.data()); data && data->QXDBRecord() == this)
            data->SetQXDBRecord(nullptr);
    }
    FTables.clear();
    ClearVisibleFieldLists();
    delete FFieldLists;
    FFieldLists = nullptr;
    delete FViewFormat;
    FViewFormat = nullptr;
    FDependentRecords.clear();
    FLinkStack.clear();
}

// Compares with what GetField answers, so a container in the list is found by the field it holds.
// IndexOfRawItem looks for the container itself.
int TCustomQXDBRecord::IndexOfField(const TQXField0 *field) const
{
    if (!field)
        return -1;
    for (int i = 0; i < GetFieldCount(); ++i)
        if (GetField(i) == field)
            return i;
    return -1;
}

int TCustomQXDBRecord::IndexOfRawItem(const TQXField0 *item) const
{
    if (!item)
        return -1;
    for (int i = 0; i < GetFieldCount(); ++i)
        if (GetRawItem(i) == item)
            return i;
    return -1;
}

bool TCustomQXDBRecord::ContainsField(const TQXField0 *field) const
{
    return IndexOfField(field) >= 0;
}

TCustomQXField *TCustomQXDBRecord::FindFieldByName(const QString &name) const
{
    // Names match as their lower-case forms do.
    return FieldOfName(name);
}

// The plain search, in which the first match in list order wins. TQXDBRecord0 overrides it with an
// index and comes back here when its list holds containers.
TCustomQXField *TCustomQXDBRecord::FieldOfName(const QString &name) const
{
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (field && SameLowerText(field->objectName(), name))
            return field;
    }
    return nullptr;
}

TCustomQXField *TCustomQXDBRecord::FindFieldByNameIndexed(const QString &name)
{
    return FindFieldByName(name);
}

TCustomQXField *TCustomQXDBRecord::FindFieldByNameId(qint32 id) const
{
    return FirstField(*this, [id](TCustomQXField *field) { return field->GetNameId() == id; });
}

TCustomQXField *TCustomQXDBRecord::FindFieldByShortId(quint16 id) const
{
    return FirstField(*this, [id](TCustomQXField *field) { return field->GetShortNameId() == id; });
}

TCustomQXField *TCustomQXDBRecord::FindFieldByKey(qint32 key) const
{
    return FirstField(*this, [key](TCustomQXField *field) { return field->GetFieldKey() == key; });
}

TCustomQXField *TCustomQXDBRecord::FindFieldByPath(const QString &path) const
{
    return FirstField(*this, [&path](TCustomQXField *field) {
        // The path is the owner's name, a backslash and the field's name. A field without an owner
        // has a path that begins with the backslash.
        const QString fieldPath = OwnerName(field) + QLatin1Char('\\') + field->objectName();
        return CollateTexts(fieldPath, path, Qt::CaseInsensitive) == 0;
    });
}

// ---- links

QList<TCustomQXDBRecord *> TCustomQXDBRecord::DependentRecords() const
{
    // Callers loop over this copy, so a handler that adds a dependent record does not disturb
    // them. Records freed in the meantime are left out.
    QList<TCustomQXDBRecord *> records;
    for (const QPointer<TCustomQXDBRecord> &record : FDependentRecords)
        if (record)
            records.append(record.data());
    return records;
}

void TCustomQXDBRecord::AddDependentRecord(TCustomQXDBRecord *record)
{
    // A record that depended on itself would never finish PushLinkedObject, which calls each
    // dependent in turn.
    if (!record || record == this)
        return;
    // A second entry would make the dependent push and pop its link twice for one step of this
    // record.
    for (const QPointer<TCustomQXDBRecord> &known : std::as_const(FDependentRecords))
        if (known == record)
            return;
    FDependentRecords.append(record);
}

// The full link: runs one handler, links the dependents, then refreshes the views. OnFLinkObject
// stands in only when OnLinkObject is not set. The guard turns away links that a handler or a
// dependent tries to make on this record meanwhile. Linking null clears the link without a
// refresh.
void TCustomQXDBRecord::LinkObject(TStreamableObject *object)
{
    if (object == FLinkedObject || FLinkGuard)
        return;
    TGuardScope guard(FLinkGuard);
    FLinkedObject = object;
    if (OnLinkObject)
        OnLinkObject(this);
    else if (OnFLinkObject)
        OnFLinkObject(this);
    for (TCustomQXDBRecord *record : DependentRecords())
        record->LinkObject(object);
    if (object)
        RefreshViews(-1, false);
}

// The link for reading: OnFLinkObject is told, but no views are refreshed. CompareFieldValues
// calls it for each object it reads, so a refresh here would run with every comparison of a sort.
void TCustomQXDBRecord::LinkObjectF(TStreamableObject *object)
{
    if (FLinkGuard || object == FLinkedObject)
        return;
    TGuardScope guard(FLinkGuard);
    FLinkedObject = object;
    if (OnFLinkObject)
        OnFLinkObject(this);
    for (TCustomQXDBRecord *record : DependentRecords())
        record->LinkObjectF(object);
}

// Calls no handler and refreshes nothing. It does not ask the guard, so it also works from inside
// a link handler; where records depend on each other, the test for the same object ends the
// recursion.
void TCustomQXDBRecord::LinkObjectQuiet(TStreamableObject *object)
{
    if (object == FLinkedObject)
        return;
    TGuardScope guard(FLinkGuard);
    FLinkedObject = object;
    for (TCustomQXDBRecord *record : DependentRecords())
        record->LinkObjectQuiet(object);
}

// Like LinkObjectQuiet without handler or refresh, but it gives way while a link of this record is
// in progress.
void TCustomQXDBRecord::LinkObjectSilently(TStreamableObject *object)
{
    if (FLinkGuard || object == FLinkedObject)
        return;
    TGuardScope guard(FLinkGuard);
    FLinkedObject = object;
    for (TCustomQXDBRecord *record : DependentRecords())
        record->LinkObjectSilently(object);
}

// Each record has its own stack, so a dependent can return to an object other than this record's.
// Every push needs exactly one PopLinkedObject or RestoreLinkedObject.
void TCustomQXDBRecord::PushLinkedObject()
{
    FLinkStack.append(FLinkedObject);
    for (TCustomQXDBRecord *record : DependentRecords())
        record->PushLinkedObject();
}

// LinkObjectF passes this record's old object on to the dependents, and only then does each
// dependent pop its own. In the other order they would end up with this record's object. An empty
// stack links null.
void TCustomQXDBRecord::PopLinkedObject()
{
    LinkObjectF(FLinkStack.isEmpty() ? nullptr : FLinkStack.takeLast());
    for (TCustomQXDBRecord *record : DependentRecords())
        record->PopLinkedObject();
}

// The silent counterpart of PopLinkedObject: same order and same stack, but OnFLinkObject is not
// called on the way back.
void TCustomQXDBRecord::RestoreLinkedObject()
{
    LinkObjectSilently(FLinkStack.isEmpty() ? nullptr : FLinkStack.takeLast());
    for (TCustomQXDBRecord *record : DependentRecords())
        record->RestoreLinkedObject();
}

// Runs work with the item linked and brings the former link back even when work throws. With
// restore the return is silent; without it OnFLinkObject hears of the return and can follow the
// old object again.
template <class F> void TCustomQXDBRecord::WithItem(TStreamableObject *item, bool restore, F &&work)
{
    PushLinkedObject();
    try {
        LinkObjectSilently(item);
        work();
    } catch (...) {
        restore ? RestoreLinkedObject() : PopLinkedObject();
        throw;
    }
    restore ? RestoreLinkedObject() : PopLinkedObject();
}

// ---- tables

void TCustomQXDBRecord::RegisterTable(QObject *table)
{
    if (!table)
        return;
    for (const QPointer<QObject> &known : std::as_const(FTables))
        if (known == table)
            return;
    // Held weakly, so a table that is freed without unregistering drops out of RegisteredTables by
    // itself.
    FTables.append(table);
}

void TCustomQXDBRecord::UnregisterTable(QObject *table)
{
    // Also clears out entries whose tables have been freed.
    FTables.removeIf([table](const QPointer<QObject> &known) { return known.isNull() || known == table; });
}

QList<QObject *> TCustomQXDBRecord::RegisteredTables() const
{
    QList<QObject *> tables;
    for (const QPointer<QObject> &table : FTables)
        if (table)
            tables.append(table.data());
    return tables;
}

// ---- refresh

void TCustomQXDBRecord::RefreshViews(int fieldIndex, bool fieldsOnly)
{
    // Nothing is remembered here: a refresh asked for while suspended is lost, so whoever suspends
    // has to refresh afterwards, as ClearFields does.
    if (RecordRefreshSuspended())
        return;
    // Tables take part only in a full refresh. A call for one field, or with fieldsOnly, updates
    // controls alone.
    if (fieldIndex < 0 && !fieldsOnly) {
        for (QObject *table : RegisteredTables()) {
            auto *data = TQXDBTable::Of(table);
            if (!data)
                continue;
            if (data->VisibleAsRecord())
                data->SetVisible(GetVisible());
            switch (TableRefreshMode()) {
            case 0:
                data->ResetViews();
                break;
            case 1:
                data->InvalidateViews();
                break;
            default:
                break;
            }
        }
    }
    if (fieldIndex < 0) {
        // Goes over the raw items, so a container is asked itself rather than the field it holds,
        // and an empty container is not passed over.
        for (int i = 0; i < GetFieldCount(); ++i)
            GetRawItem(i)->UpdateControls();
    } else if (fieldIndex < GetFieldCount()) {
        GetRawItem(fieldIndex)->UpdateControls();
    }
}

void TCustomQXDBRecord::FireChangeEvents()
{
    ForEachField(*this, [](TCustomQXField *field) { field->DoChange(); });
}

// Each field's change event comes before the update of its controls, so the controls show what the
// handler left. The count is asked for each field anew, since a handler may suspend refreshes on
// the way.
void TCustomQXDBRecord::FireChangeEventsAndRefresh()
{
    ForEachField(*this, [](TCustomQXField *field) {
        field->DoChange();
        if (RecordRefreshSuspendCount() == 0)
            field->UpdateControls();
    });
}

// With both flags the fields' controls are updated one by one and the tables are not touched.
// Refresh alone goes through RefreshViews and reaches the tables too.
void TCustomQXDBRecord::RefreshAfterChange(bool refresh, bool fireChange)
{
    if (refresh && fireChange)
        FireChangeEventsAndRefresh();
    else if (refresh)
        RefreshViews(-1, false);
    else if (fireChange)
        FireChangeEvents();
}

void TCustomQXDBRecord::ClearFields(bool refresh, bool fireChange)
{
    {
        // The inner block ends the suspension before RefreshAfterChange, which would otherwise
        // find refreshes suspended and do nothing visible.
        TRecordRefreshSuspension suspension;
        ForEachField(*this, [](TCustomQXField *field) {
            // The mark is set only around Clear and then put back to what it was, also when Clear
            // throws, so a field already marked by an outer step stays marked.
            const bool wasMarked = field->HasState(QXFieldState::InternallyChanged);
            field->ChangeState(QXFieldState::InternallyChanged, true);
            try {
                field->Clear();
            } catch (...) {
                field->ChangeState(QXFieldState::InternallyChanged, wasMarked);
                throw;
            }
            field->ChangeState(QXFieldState::InternallyChanged, wasMarked);
        });
    }
    RefreshAfterChange(refresh, fireChange);
}

// The refresh and the change events run while the item is still linked, so handlers see its
// emptied fields. The return to the former object then goes through OnFLinkObject.
void TCustomQXDBRecord::ClearItem(TStreamableObject *item, bool refresh, bool fireChange)
{
    WithItem(item, false, [&]() { ClearFields(refresh, fireChange); });
}

void TCustomQXDBRecord::PostControlEdits()
{
    // With refreshes on, one posted value could refresh a control whose own text has yet to be
    // posted.
    TRecordRefreshSuspension suspension;
    ForEachField(*this, [](TCustomQXField *field) { field->PostControlEdits(); });
}

void TCustomQXDBRecord::RecalculateFormulas()
{
    ForEachField(*this, [](TCustomQXField *field) {
        if (field->GetFormulaEnabled())
            field->UpdateFieldFromFormula();
    });
}

// Comes back by the silent way, so OnFLinkObject is not called for a mere recalculation.
void TCustomQXDBRecord::RecalculateItemFormulas(TStreamableObject *item)
{
    WithItem(item, true, [&]() { RecalculateFormulas(); });
}

void TCustomQXDBRecord::SetFieldsReadOnly(bool readOnly, bool refresh)
{
    bool changed = false;
    ForEachField(*this, [&](TCustomQXField *field) {
        // Calculated fields keep their read-only flag whatever is asked for.
        if (field->GetDataKind() != QXDataKind::CalculatedFloat)
            changed = field->ChangeFlag(QXFieldFlags::ReadOnly, readOnly) || changed;
    });
    if (refresh && changed)
        RefreshViews(-1, false);
}

void TCustomQXDBRecord::DisableFields()
{
    ForEachField(*this, [](TCustomQXField *field) { field->SetEnabled(false); });
}

void TCustomQXDBRecord::DoVarCatModify(TFieldCatalogue *varCat)
{
    if (OnVarCatModify)
        OnVarCatModify(this, varCat);
}

// ---- settings

QString TCustomQXDBRecord::SettingsPath(const QString &key) const
{
    // Key Forms and record Main give Forms\Main; a blank key leaves just Main. Loading and saving
    // both use this path, so a record renamed in between no longer finds its values.
    return key.trimmed().isEmpty() ? objectName() : key + QLatin1Char('\\') + objectName();
}

void TCustomQXDBRecord::LoadFromSettings(const QString &key, quint8 kind)
{
    const QString path = SettingsPath(key);
    ForEachField(*this, [&](TCustomQXField *field) {
        if (field->GetStoreEnabled())
            field->LoadFromSettings(path, kind);
    });
}

void TCustomQXDBRecord::SaveToSettings(const QString &key, quint8 kind)
{
    const QString path = SettingsPath(key);
    ForEachField(*this, [&](TCustomQXField *field) {
        if (field->GetStoreEnabled())
            field->SaveToSettings(path, kind);
    });
}

void TCustomQXDBRecord::LoadItemFromSettings(TStreamableObject *item, const QString &key, quint8 kind)
{
    WithItem(item, false, [&]() { LoadFromSettings(key, kind); });
}

void TCustomQXDBRecord::SaveItemToSettings(TStreamableObject *item, const QString &key, quint8 kind)
{
    WithItem(item, false, [&]() { SaveToSettings(key, kind); });
}

// ---- lines

qint32 TCustomQXDBRecord::GetLinesCount()
{
    // A hidden record takes no lines, and its handler is not asked.
    return GetVisible() ? DoGetLinesCount() : 0;
}

qint32 TCustomQXDBRecord::DoGetLinesCount()
{
    if (!OnGetLinesCount)
        return 1;
    // The handler receives 1 to start from, so one that leaves the count alone keeps the single
    // line.
    qint32 count = 1;
    OnGetLinesCount(this, count);
    return count;
}

// ---- properties

QString TCustomQXDBRecord::Hint() const
{
    return FHint.isEmpty() ? FCaption : FHint;
}

void TCustomQXDBRecord::SetHint(const QString &hint)
{
    if (hint == FHint)
        return;
    // A hint equal to the caption is kept as empty, so Hint goes on following the caption when
    // that changes. Text starting with @ is dropped below, as that is the form of a field
    // reference.
    FHint = hint == FCaption ? QString() : hint;
    if (FHint.startsWith(QLatin1Char('@')))
        FHint.clear();
}

bool TCustomQXDBRecord::IsHintStored() const
{
    return !FHint.isEmpty() && FHint != FCaption;
}

void TCustomQXDBRecord::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    // The lists depend on the visibility, since a hidden record gets empty ones. They go before
    // the refresh, so whatever reads them during it gets new ones.
    DropVisibleFieldLists();
    RefreshViews(-1, false);
}

void TCustomQXDBRecord::SetBackGroundColor(qint32 color)
{
    if (color == FBackGroundColor)
        return;
    FBackGroundColor = color;
    RefreshViews(-1, false);
}

void TCustomQXDBRecord::SetFontColor(qint32 color)
{
    FFontColor = color;
    RefreshViews(-1, false);
}

// ------------------------------------------------------------------ TQXDBRecord0

TQXDBRecord0::TQXDBRecord0(QObject *owner) : TCustomQXDBRecord(owner) {}

// The items are freed here and not in the base destructor, where GetField and GetRawItem no longer
// lead to this class.
TQXDBRecord0::~TQXDBRecord0()
{
    FDestroying = true;
    InvalidateNameIndex();
    // Each item leaves the list before it is detached and deleted, so the list holds no freed
    // pointer. The list is asked again in each round, which allows for a deletion that changes it.
    while (!FItems.isEmpty()) {
        TQXField0 *field = FItems.takeLast();
        field->AssignRecord(nullptr);
        delete field;
    }
}

// For a container this is the field it holds, which can be none. Callers have to test the result,
// as ForEachField does. An index out of range throws.
TCustomQXField *TQXDBRecord0::GetField(int index) const
{
    TQXField0 *item = GetRawItem(index);
    return item->AsField();
}

TQXField0 *TQXDBRecord0::GetRawItem(int index) const
{
    if (index < 0 || index >= FItems.size())
        ListIndexError(index);
    return FItems.at(index);
}

void TQXDBRecord0::IndexName(TQXField0 *item) const
{
    // A container answers for the field it holds, which may lie in another record and be renamed
    // or freed there: records with containers search their list.
    TCustomQXField *field = item->AsField();
    const bool own = field && static_cast<TQXField0 *>(field) == item;
    if (!own)
        FNameIndexSearches = true;
    // The first item of a name keeps the entry, as in the plain search. Item and Field are noted
    // apart: a container fills only Item, so a field of the same name further down can still fill
    // Field.
    TNameEntry &entry = FNameIndex[TLowerTextKey{item->objectName()}];
    if (!entry.Item)
        entry.Item = item;
    if (own && !entry.Field)
        entry.Field = field;
}

void TQXDBRecord0::BuildNameIndex() const
{
    FNameIndex.clear();
    // Starts at false again, so the index is used once more after the last container has left the
    // list.
    FNameIndexSearches = false;
    for (TQXField0 *item : FItems)
        IndexName(item);
    FNameIndexBuilt = true;
}

// Only forgets; the next look-up builds the index anew. The keys are the names as they were when
// indexed, so a rename of an item has to lead here as well.
void TQXDBRecord0::InvalidateNameIndex()
{
    FNameIndex.clear();
    FNameIndexBuilt = false;
}

TCustomQXField *TQXDBRecord0::FieldOfName(const QString &name) const
{
    // FNameIndexSearches is valid only once the index has been built, hence this test comes first.
    if (!FNameIndexBuilt)
        BuildNameIndex();
    if (FNameIndexSearches)
        return TCustomQXDBRecord::FieldOfName(name);
    return FNameIndex.value(TLowerTextKey{name}).Field;
}

// Unlike FieldOfName this stays with the index even when the list holds containers: it takes the
// first item of the name and answers none if that is a container.
TCustomQXField *TQXDBRecord0::FindFieldByNameIndexed(const QString &name)
{
    if (!FNameIndexBuilt)
        BuildNameIndex();
    TQXField0 *item = FNameIndex.value(TLowerTextKey{name}).Item;
    if (!item || qobject_cast<TQXFieldContainer *>(item))
        return nullptr;
    return item->AsField();
}

// Adds the item at the end unless its name is already present; then a message box names it, and it
// is neither listed nor assigned to the record. Names match by their lower-case forms, so Width
// and width collide.
void TQXDBRecord0::InsertField(TQXField0 *field)
{
    if (!field)
        return;
    TCustomQXField *asField = field->AsField();
    if (asField && static_cast<TQXField0 *>(asField) != field)
        asField = nullptr; // a container: its own Name is checked
    if (!FNameIndexBuilt)
        BuildNameIndex();
    if (asField && !FNameIndexSearches) {
        // One look-up checks the Name and notes the field under it.
        TNameEntry &entry = FNameIndex[TLowerTextKey{asField->objectName()}];
        if (entry.Field) {
            ErrorBoxFmt(67451, {OwnerName(field) + QLatin1Char('.') + field->objectName()});
        } else {
            if (!entry.Item)
                entry.Item = field;
            entry.Field = asField;
            FItems.append(field);
            field->AssignRecord(this);
        }
    } else if (asField ? FieldOfName(asField->objectName()) : FindFieldByName(field->objectName())) {
        ErrorBoxFmt(67451, {OwnerName(field) + QLatin1Char('.') + field->objectName()});
    } else {
        FItems.append(field);
        field->AssignRecord(this);
        // An index that has been dropped is built in full by the next look-up, so only a built one
        // has to be extended.
        if (FNameIndexBuilt)
            IndexName(field);
        // While the record loads, a container may not have its field yet; Loaded adds the
        // dependent records afterwards.
        if (!IsLoading()) {
            if (auto *container = qobject_cast<TQXFieldContainer *>(field); container && container->QXField())
                AddDependentRecord(container->QXField()->Record());
        }
    }
    RebuildViewFormat();
}

void TQXDBRecord0::RemoveField(TQXField0 *field)
{
    // Runs while the leaving item is still listed, because the formats to unlink are collected
    // from the list. RebuildViewFormat below links those of the remaining items again.
    RemoveFieldFormats();
    const qsizetype index = FItems.indexOf(field);
    if (index >= 0) {
        FItems.removeAt(index);
        // The item is detached but not deleted; from here on this record no longer frees it.
        field->AssignRecord(nullptr);
        // Another item of the same Name may take over the entry.
        InvalidateNameIndex();
    }
    RebuildViewFormat();
}

// The second index is the place the item has afterwards: with A, B, C, moving 0 to 2 gives B, C,
// A. Both indexes must lie in the list, otherwise the call throws and nothing moves.
void TQXDBRecord0::MoveItem(int from, int to)
{
    if (from < 0 || from >= FItems.size())
        ListIndexError(from);
    if (to < 0 || to >= FItems.size())
        ListIndexError(to);
    FItems.move(from, to);
    // Which item of a Name comes first may have changed.
    InvalidateNameIndex();
}

void TQXDBRecord0::Loaded()
{
    TCustomQXDBRecord::Loaded();
    // The containers now have their fields, so the dependent records that InsertField left out
    // during loading are added here.
    for (TQXField0 *item : std::as_const(FItems)) {
        if (auto *container = qobject_cast<TQXFieldContainer *>(item); container && container->QXField())
            AddDependentRecord(container->QXField()->Record());
    }
    RebuildViewFormat();
}

// ---- field value lists

namespace {

constexpr qint64 KInvalidCountText = 199660;

// The stored count, checked against the bytes left: each value takes at least MinBytes.
qint32 ReadValueCount(TObjectStream &stream, const TCustomQXDBRecord &record, qint64 minBytes)
{
    const qint32 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // With 30 bytes left and at least 3 bytes for each value, 10 is the highest count accepted and
    // 11 throws, before any value is read. When BytesLeft is negative, only a negative count is
    // refused.
    qint64 most = std::numeric_limits<qint32>::max();
    if (left >= 0)
        most = left / minBytes;
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, record.RecordPath(), most}));
    return count;
}

// A value without a taker still has to be read past, or the next key would be read from the middle
// of it. This lets a record load data that holds fields it no longer has.
void ReadOrSkip(TCustomQXField *field, TObjectStream &stream)
{
    if (field && field->GetStoreEnabled())
        field->ReadValue(stream);
    else
        SkipFieldValue(stream);
}

} // namespace

QString TCustomQXDBRecord::RecordPath() const
{
    const QString owner = parent() ? parent()->objectName() : QString();
    return owner + QLatin1Char('.') + objectName();
}

void TCustomQXDBRecord::StoreFieldValues(TObjectStream &stream)
{
    WriteFieldValues(*this, stream, [](TCustomQXField *field) { return field->GetStoreEnabled(); },
                     [&stream](TCustomQXField *field) {
                         stream.WriteInteger(field->GetNameId());
                         field->WriteValue(stream);
                     });
}

void TCustomQXDBRecord::StoreItemFieldValues(TObjectStream &stream, TStreamableObject *item)
{
    WithRecordItem(*this, item, true, [&]() { StoreFieldValues(stream); });
}

// Same layout as StoreFieldValues, a name id followed by a value, but with its own choice of
// fields and the value written by WriteResultValue.
void TCustomQXDBRecord::StoreResultFieldValues(TObjectStream &stream)
{
    WriteFieldValues(*this, stream, [](TCustomQXField *field) { return field->GetStoreForResEnabled(); },
                     [&stream](TCustomQXField *field) {
                         stream.WriteInteger(field->GetNameId());
                         field->WriteResultValue(stream);
                     });
}

void TCustomQXDBRecord::StoreResultItemFieldValues(TObjectStream &stream, TStreamableObject *item)
{
    WithRecordItem(*this, item, true, [&]() { StoreResultFieldValues(stream); });
}

void TCustomQXDBRecord::LoadFieldValues(TObjectStream &stream, TFieldValuesLoads after)
{
    const qint32 count = ReadValueCount(stream, *this, KMinFieldValueBytes);
    for (qint32 i = 0; i < count; ++i) {
        const qint32 id = stream.ReadInteger();
        // Values were written in field order, so the field at the same place is tried first. The
        // search by id is needed when places have shifted: if field 1 is not stored, value 1
        // belongs to field 2.
        TCustomQXField *field = i < GetFieldCount() ? GetField(i) : nullptr;
        if (!field || field->GetNameId() != id)
            field = FindFieldByNameId(id);
        ReadOrSkip(field, stream);
    }
    // Formulas wait until all values are read, since they may use fields that come later in the
    // stream. They run before the refresh, so that the controls show their results.
    if (after.testFlag(TFieldValuesLoad::flRecalculate))
        RecalculateFormulas();
    RefreshAfterChange(after.testFlag(TFieldValuesLoad::flRefresh), after.testFlag(TFieldValuesLoad::flFireChange));
}

void TCustomQXDBRecord::LoadItemFieldValues(TObjectStream &stream, TStreamableObject *item, TFieldValuesLoads after)
{
    WithRecordItem(*this, item, true, [&]() { LoadFieldValues(stream, after); });
}

void TCustomQXDBRecord::StoreFieldValuesByName(TObjectStream &stream)
{
    WriteFieldValues(*this, stream, [](TCustomQXField *field) { return field->GetStoreEnabled(); },
                     [&stream](TCustomQXField *field) {
                         stream.WriteString(field->objectName());
                         field->WriteValue(stream);
                     });
}

// The counterpart of StoreFieldValuesByName. It neither recalculates formulas nor refreshes; that
// is left to the caller.
void TCustomQXDBRecord::LoadFieldValuesByName(TObjectStream &stream)
{
    // A value takes at least the name's count (2 bytes) and the tag.
    const qint32 count = ReadValueCount(stream, *this, 3);
    for (qint32 i = 0; i < count; ++i) {
        const QString name = stream.ReadString();
        TCustomQXField *field = i < GetFieldCount() ? GetField(i) : nullptr;
        // The quick test wants the exact name. The look-up that follows also finds a name that
        // differs only in case.
        if (!field || field->objectName() != name)
            field = FindFieldByNameIndexed(name);
        ReadOrSkip(field, stream);
    }
}

void TCustomQXDBRecord::StoreEmptyFieldValues(TObjectStream &stream)
{
    // The same count that WriteFieldValues puts in front, so LoadFieldValues reads this as a list
    // without values.
    stream.WriteInteger(0);
}

void TCustomQXDBRecord::SkipEmptyFieldValues(TObjectStream &stream)
{
    // Reads the count alone and no values, so it fits only a list written by
    // StoreEmptyFieldValues.
    stream.ReadInteger();
}

// ---- checks

namespace {

// Hidden fields take part unless visibleOnly is set; read-only fields take part only with
// includeReadOnly.
bool TakesPart(const TCustomQXField *field, bool visibleOnly, bool includeReadOnly)
{
    if (!field)
        return false;
    if (field->GetReadOnly() && !includeReadOnly)
        return false;
    return !visibleOnly || field->GetVisible();
}

} // namespace

bool TCustomQXDBRecord::CheckFieldData(qint32 msgNumber, qint32 itemNumber, const QString &param, bool visibleOnly,
                                       bool includeReadOnly)
{
    bool valid = true;
    ForEachField(*this, [&](TCustomQXField *field) {
        if (TakesPart(field, visibleOnly, includeReadOnly))
            valid = field->CheckData(msgNumber, itemNumber, param) && valid;
    });
    return valid;
}

bool TCustomQXDBRecord::CheckFieldItemData(qint32 msgNumber, qint32 itemNumber, const TSymbolParam &symbol,
                                           const QVariantList &args, bool visibleOnly, bool includeReadOnly)
{
    bool valid = true;
    ForEachField(*this, [&](TCustomQXField *field) {
        if (TakesPart(field, visibleOnly, includeReadOnly))
            valid = field->CheckItemData(msgNumber, itemNumber, symbol, args) && valid;
    });
    return valid;
}

bool TCustomQXDBRecord::CheckItemData(TStreamableObject *item, qint32 msgNumber, qint32 itemNumber,
                                      const QString &param, TFieldChecks checks)
{
    bool valid = false;
    WithRecordItem(*this, item, false, [&]() {
        // The change events run first and with the item linked, so the check sees what the
        // handlers have set.
        if (checks.testFlag(TFieldCheck::fcFireChange))
            FireChangeEvents();
        valid = CheckFieldData(msgNumber, itemNumber, param, checks.testFlag(TFieldCheck::fcVisibleOnly),
                               checks.testFlag(TFieldCheck::fcIncludeReadOnly));
    });
    return valid;
}

bool TCustomQXDBRecord::CheckInstItemData(TStreamableObject *item, qint32 msgNumber, qint32 itemNumber,
                                          const TSymbolParam &symbol, const QVariantList &args, TFieldChecks checks)
{
    bool valid = false;
    WithRecordItem(*this, item, false, [&]() {
        if (checks.testFlag(TFieldCheck::fcFireChange))
            FireChangeEvents();
        valid = CheckFieldItemData(msgNumber, itemNumber, symbol, args, checks.testFlag(TFieldCheck::fcVisibleOnly),
                                   checks.testFlag(TFieldCheck::fcIncludeReadOnly));
    });
    return valid;
}

// The record is empty when no field that counts holds a value, so one without fields is empty too.
// Fields with GetDontCheckIsEmpty do not count; Boolean and invisible ones count only on request.
bool TCustomQXDBRecord::AreFieldsEmpty(bool includeBooleans, bool includeInvisible)
{
    return !FirstField(*this, [&](TCustomQXField *field) {
        if (field->GetDontCheckIsEmpty())
            return false;
        if (!includeBooleans && field->GetDataKind() == QXDataKind::Boolean)
            return false;
        if (!includeInvisible && !field->GetVisible())
            return false;
        return !field->IsEmpty();
    });
}

bool TCustomQXDBRecord::AreItemFieldsEmpty(TStreamableObject *item, bool includeBooleans, bool includeInvisible)
{
    bool empty = true;
    PushLinkedObject();
    try {
        // Without an item the object already linked is examined. The push above takes place in
        // both cases, so the pop below has its match.
        if (item)
            LinkObjectSilently(item);
        empty = AreFieldsEmpty(includeBooleans, includeInvisible);
    } catch (...) {
        PopLinkedObject();
        throw;
    }
    PopLinkedObject();
    return empty;
}

bool TCustomQXDBRecord::CheckControlTexts(bool mode)
{
    // Stops at the first visible field that refuses its text, so the fields behind it are not
    // asked, unlike in CheckFieldData.
    return !FirstField(*this,
                       [mode](TCustomQXField *field) { return field->GetVisible() && !field->CheckControlTexts(mode); });
}

qint32 TCustomQXDBRecord::GetRecordKey() const
{
    // Takes the owner's class and not its object name, so records of the same name in two windows
    // of one class share a key.
    const QString owner = parent() ? QString::fromLatin1(parent()->metaObject()->className()) : QString();
    return ComponentKey(owner, objectName());
}

bool TCustomQXDBRecord::FocusFieldByKey(qint32 key)
{
    TCustomQXField *field = FindFieldByKey(key);
    return field && field->FocusControl();
}

bool TCustomQXDBRecord::GoToErrorItem(const TErrorItem *item)
{
    if (!item)
        return false;
    // The table goes to the row before the field is focused, so the field is already on the item
    // in error. A negative row leaves the tables where they are.
    if (item->Row() >= 0 && FindFieldByKey(item->FieldKey())) {
        for (QObject *table : RegisteredTables()) {
            auto *data = TQXDBTable::Of(table);
            if (!data)
                continue;
            if (item->Row() < data->GetRowCount())
                data->GoToRow(item->Row());
            // Only the first registered table that TQXDBTable::Of recognises is moved, even when
            // the row lies beyond its end.
            break;
        }
    }
    return FocusFieldByKey(item->FieldKey());
}

// ---- columns, widths and comparing

namespace {

// The devices that have lists of their own, both ends included. Device 2 uses slot 0 of Columns
// and Shown, device 5 uses slot 3.
constexpr int KFirstDevice = 2;
constexpr int KLastDevice = 5;

TStreamableObject *LineObjectOf(TStreamableObject *object)
{
    // An item of lines is replaced by its line object, since the fields read that one; any other
    // object is used as it is.
    if (auto *item = dynamic_cast<TLinesItem *>(object))
        return item->GetLineObject();
    return object;
}

int Sign(qint64 value)
{
    // Brings a 64-bit difference down to -1, 0 or 1; cutting it to int could lose the sign.
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// CompareFieldValues compares the kinds accepted here as doubles and the rest as texts.
bool IsRealKind(int kind)
{
    return (kind >= 2 && kind <= 5) || (kind >= 7 && kind <= 10);
}

double VariantToReal(const QVariant &value)
{
    bool ok = false;
    const double real = value.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (Double)")
                                .arg(QString::fromLatin1(value.typeName() ? value.typeName() : "Empty")));
    return real;
}

// The column Step places from Field; none at either end, when Field is no column or without columns.
TCustomQXField *NeighbourColumn(const QList<TCustomQXField *> *columns, TCustomQXField *field, int step)
{
    if (!columns)
        return nullptr;
    const qsizetype at = columns->indexOf(field);
    const qsizetype neighbour = at + step;
    // The place of the field needs its own test: for a field that is not listed it is -1, and a
    // step of 1 would then lead to the first column.
    return at >= 0 && neighbour >= 0 && neighbour < columns->size() ? columns->at(neighbour) : nullptr;
}

// Reads both values through the same field by linking one object after the other, so the first
// value has to be copied out before the second link. The former link comes back at the end and
// also when reading throws.
int CompareFieldValues(TCustomQXDBRecord &record, TStreamableObject *obj1, TStreamableObject *obj2,
                       TCustomQXField &field, bool displayTexts, bool &comparing)
{
    TStreamableObject *first = LineObjectOf(obj1);
    TStreamableObject *second = LineObjectOf(obj2);
    TStreamableObject *remembered = record.LinkedObject();
    // Stays set as long as the links belong to the comparison, and is cleared on both ways out.
    comparing = true;
    int result = 0;
    try {
        if (IsRealKind(field.GetDataKind())) {
            record.LinkObjectF(first);
            const double a = VariantToReal(field.GetAsVariant());
            record.LinkObjectF(second);
            const double b = VariantToReal(field.GetAsVariant());
            result = a > b ? 1 : (a == b ? 0 : -1);
        } else {
            record.LinkObjectF(first);
            const QString a = displayTexts ? field.GetDisplayText() : field.GetText();
            record.LinkObjectF(second);
            const QString b = displayTexts ? field.GetDisplayText() : field.GetText();
            // Each step decides only what the one before left equal: symbol order, then length,
            // then collation. With LenCompare, B2 comes before B10 because 2 - 3 gives -1, and the
            // characters are not looked at.
            if (field.HasFlag(QXFieldFlags::BuildingItemNoCompare))
                result = CompareSymbols(a, b, false);
            if (result == 0 && field.HasFlag(QXFieldFlags::LenCompare))
                result = Sign(qint64(a.size()) - qint64(b.size()));
            if (result == 0) {
                result = CollateTexts(a, b, Qt::CaseSensitive);
            }
        }
    } catch (...) {
        comparing = false;
        record.LinkObjectF(remembered);
        throw;
    }
    comparing = false;
    record.LinkObjectF(remembered);
    return result;
}

} // namespace

void TCustomQXDBRecord::SetHasViewFormat(bool value)
{
    if (value == GetHasViewFormat())
        return;
    if (value) {
        FViewFormat = new TDBRecordViewFormat(this, UndefInt, UndefInt, 0);
    } else {
        delete FViewFormat;
        FViewFormat = nullptr;
    }
    // Needed in both cases: a new format gets the links to the fields' formats, and the lists of
    // shown fields are dropped.
    RebuildViewFormat();
}

TDBRecordViewFormat *TCustomQXDBRecord::GetViewFormat()
{
    // Called for its effect: building the lists gives the columns their formats and links them, so
    // that the format handed out includes them.
    HasVisibleFieldLists();
    return FViewFormat;
}

// Replaces an existing format and owns the new one from here on; null just removes it. A record
// without a format ignores the call, and the given object then stays with the caller.
void TCustomQXDBRecord::SetViewFormat(TDBRecordViewFormat *format)
{
    if (!FViewFormat || format == FViewFormat)
        return;
    delete FViewFormat;
    FViewFormat = format;
    if (format)
        format->SetOwnerComponent(this);
    RebuildViewFormat();
}

int TCustomQXDBRecord::GetDisplayDevice() const
{
    return FViewFormat ? FViewFormat->GetDisplayDevice() : 2;
}

bool TCustomQXDBRecord::IsShownOnDevice(int device) const
{
    return GetVisible() && (!FViewFormat || FViewFormat->IsVisibleOn(device));
}

// Builds two lists for each device: the columns and, out of these, the fields shown on it. While
// the record loads nothing is created, so HasVisibleFieldLists answers false and callers fall back
// on the whole field list. During an update, lists that already exist stay as they are.
void TCustomQXDBRecord::BuildVisibleFieldLists()
{
    if (IsLoading())
        return;
    if (!FFieldLists)
        FFieldLists = new TRecordFieldLists;
    if (IsLoading() || IsUpdating())
        return;
    FFieldLists->Clear();
    if (!GetVisible())
        return;
    // Built aside: reading the fields may rebuild what the lists depend on.
    TRecordFieldLists built;
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (!field || !field->GetVisible() || !field->GetColumnVisible())
            continue;
        if (!field->GetHasViewFormat()) {
            field->SetHasViewFormat(true);
            // A field that a container brings in from another record is not linked into this
            // record's format.
            if (FViewFormat && field->Record() == this)
                FViewFormat->AddLink(field->GetViewFormat());
        }
        for (int device = KFirstDevice; device <= KLastDevice; ++device) {
            auto &columns = built.Columns[device - KFirstDevice];
            // Created only with the first field, so a device without fields keeps an unset slot.
            if (!columns) {
                columns.emplace();
                columns->reserve(GetFieldCount());
            }
            // Added for each device alike; only the Shown lists below ask whether the field is
            // visible on that device.
            columns->append(field);
            if (field->IsVisibleOnDevice(device)) {
                auto &shown = built.Shown[device - KFirstDevice];
                if (!shown) {
                    shown.emplace();
                    shown->reserve(GetFieldCount());
                }
                shown->append(field);
            }
        }
    }
    // Preparing the fields may have dropped the lists in the meantime, so the pointer is tested
    // once more before the result moves in.
    if (!FFieldLists)
        FFieldLists = new TRecordFieldLists;
    *FFieldLists = std::move(built);
}

// Builds the lists on first use after a drop. The answer is false only while the record is
// loading.
bool TCustomQXDBRecord::HasVisibleFieldLists()
{
    if (!FFieldLists)
        BuildVisibleFieldLists();
    return FFieldLists != nullptr;
}

// Empties the lists but keeps the object, so the next use does not build them.
// DropVisibleFieldLists is the one that leads to a rebuild.
void TCustomQXDBRecord::ClearVisibleFieldLists()
{
    if (FFieldLists)
        FFieldLists->Clear();
}

void TCustomQXDBRecord::DropVisibleFieldLists()
{
    delete FFieldLists;
    FFieldLists = nullptr;
}

int TCustomQXDBRecord::GetShownCountOn(int device)
{
    if (!HasVisibleFieldLists())
        return GetFieldCount();
    const QList<TCustomQXField *> *list = FFieldLists->ShownOn(device);
    return list ? int(list->size()) : 0;
}

// The index has to lie below GetShownCountOn for the same device, which falls back on the whole
// field list under the same condition, namely while loading.
TCustomQXField *TCustomQXDBRecord::GetShownFieldOn(int device, int index)
{
    const QList<TCustomQXField *> *list = HasVisibleFieldLists() ? FFieldLists->ShownOn(device) : nullptr;
    if (!list)
        return GetField(index);
    return list->at(index);
}

int TCustomQXDBRecord::GetColumnCountOn(int device)
{
    if (!HasVisibleFieldLists())
        return GetFieldCount();
    const QList<TCustomQXField *> *list = FFieldLists->ColumnsOn(device);
    return list ? int(list->size()) : 0;
}

TCustomQXField *TCustomQXDBRecord::GetColumnFieldOn(int device, int index)
{
    const QList<TCustomQXField *> *list = HasVisibleFieldLists() ? FFieldLists->ColumnsOn(device) : nullptr;
    if (!list)
        return GetField(index);
    return list->at(index);
}

int TCustomQXDBRecord::ShownIndexOfField(TCustomQXField *field)
{
    if (!HasVisibleFieldLists())
        return IndexOfField(field);
    const QList<TCustomQXField *> *list = FFieldLists->ShownOn(GetDisplayDevice());
    return list ? int(list->indexOf(field)) : -1;
}

TCustomQXField *TCustomQXDBRecord::GetPrevColumnField(int index)
{
    if (!HasVisibleFieldLists() || index < 0 || index >= GetShownCount())
        return nullptr;
    // The index counts shown fields, but the step is taken in the column list, so the neighbour
    // can be a column that is not shown on this device.
    return NeighbourColumn(FFieldLists->ColumnsOn(GetDisplayDevice()), GetShownField(index), -1);
}

TCustomQXField *TCustomQXDBRecord::GetNextColumnField(int index)
{
    if (!HasVisibleFieldLists() || index < 0 || index >= GetShownCount())
        return nullptr;
    return NeighbourColumn(FFieldLists->ColumnsOn(GetDisplayDevice()), GetShownField(index), 1);
}

// Counts the columns it passes, so the answer is a column number and not a place in the field
// list: a property in the third column gives 2. Names are compared trimmed and in upper case.
// Without a match the answer is -1.
int TCustomQXDBRecord::ColumnIndexOfProperty(const QString &name)
{
    const QString wanted = name.trimmed().toUpper();
    int column = -1;
    const int count = GetShownCount();
    for (int i = 0; i < count; ++i) {
        TCustomQXField *field = GetShownField(i);
        if (!field || !field->GetColumnVisible())
            continue;
        ++column;
        if (field->IsPropertyField() &&
            field->property("ValueProperty").toString().trimmed().toUpper() == wanted)
            return column;
    }
    return -1;
}

qint32 TCustomQXDBRecord::GetTotalWidth()
{
    const int count = GetShownCount();
    qint32 total = 0;
    for (int i = 0; i < count; ++i)
        if (TCustomQXField *field = GetShownField(i))
            total += field->GetDesignedColumnWidth();
    // One unit stands between neighbouring columns: widths 10, 8 and 5 give 23 + 2 = 25.
    return count > 0 ? total + count - 1 : 0;
}

// The same sum as GetTotalWidth, but over the widths now in use instead of the designed ones.
qint32 TCustomQXDBRecord::GetCurrentTotalWidth()
{
    const int count = GetShownCount();
    qint32 total = 0;
    for (int i = 0; i < count; ++i)
        if (TCustomQXField *field = GetShownField(i))
            total += field->TabDisplayLength();
    return count > 0 ? total + count - 1 : 0;
}

// Shares the difference to the wanted width among the columns in proportion to their designed
// widths. Widths 10, 8 and 5 take 25 in total; for 31 there are 6 to give: 6 * 10 / 23 rounds to
// 3, 6 * 8 / 23 to 2, and the last column takes the remaining 1. The result is 13, 10 and 6.
void TCustomQXDBRecord::FitToWidth(qint32 width, const QList<TCustomQXField *> &fields)
{
    if (width == GetCurrentTotalWidth())
        return;
    bool givenShown = false;
    for (TCustomQXField *field : fields)
        givenShown = givenShown || (field && field->IsVisibleByViewFormat());
    // Measured from the designed widths, to which the loop below first resets the shown fields.
    // Fitting again and again therefore does not pile up rounding.
    qint32 remaining = width - GetTotalWidth();
    const qint32 diff = remaining;
    QList<TCustomQXField *> shown;
    for (int i = 0; i < GetShownCount(); ++i)
        if (TCustomQXField *field = GetShownField(i)) {
            field->SetCurrentColumnWidth(field->GetDesignedColumnWidth());
            shown.append(field);
        }

    QList<TCustomQXField *> takers;
    // When a given field is visible, the given ones that are shown as columns share the difference
    // and the others keep their designed widths. Otherwise all shown fields share it.
    if (givenShown) {
        for (TCustomQXField *field : fields)
            if (field && field->IsColumnShown())
                takers.append(field);
    } else {
        takers = shown;
    }
    qint64 sum = 0;
    for (TCustomQXField *field : std::as_const(takers))
        sum += field->GetDesignedColumnWidth();
    TCustomQXField *last = takers.isEmpty() ? nullptr : takers.last();
    // Nothing can be shared in proportion to a sum of 0; this also covers an empty list of takers.
    if (sum == 0)
        return;

    auto give = [&](TCustomQXField *field, bool isLast) {
        qint32 q = isLast ? remaining
                          : qint32(std::nearbyint(double(field->GetDesignedColumnWidth()) / double(sum) * diff));
        // Rounding must not hand out more than is left. With four equal columns and 6 to give,
        // each share of 1.5 becomes 2, so three columns use up everything and the last gets
        // nothing. Absolute values make the test hold for shrinking too.
        if (std::abs(qint64(remaining)) < std::abs(qint64(q)))
            q = remaining;
        const qint32 current = field->TabDisplayLength();
        // A column keeps a width of at least 1. With a current width of 3 and a share of -5, q
        // becomes -2, and the missing -3 stays in remaining for the columns that follow.
        if (current + q <= 0)
            q = 1 - current;
        field->SetCurrentColumnWidth(current + q);
        remaining -= q;
    };
    for (qsizetype i = 0; i + 1 < takers.size() && remaining != 0; ++i)
        give(takers[i], false);
    if (remaining != 0 && last)
        give(last, true);
}

qint32 TCustomQXDBRecord::GetMaxRecordWidth(const QList<TCustomQXDBRecord *> &records)
{
    qint32 widest = 0;
    for (TCustomQXDBRecord *record : records)
        if (record)
            widest = std::max(widest, record->GetTotalWidth());
    return widest;
}

// Pairs the fields by index, so both records must list them in the same order; further fields of
// dest stay as they are. The shown lists of dest depend on these flags and are built anew at the
// end.
void TCustomQXDBRecord::CopyFieldLayout(TCustomQXDBRecord *dest, bool copyDesignedWidths)
{
    if (!dest || dest->GetFieldCount() < GetFieldCount())
        throw Exception(QStringLiteral("Not enough number of DesRecord.FieldsCount."));
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *source = GetField(i);
        TCustomQXField *target = dest->GetField(i);
        if (!source || !target)
            continue;
        target->SetVisibleFlag(source->GetVisible());
        target->SetColumnVisible(source->HasFlag(QXFieldFlags::ColumnVisible));
        target->SetVisibleByViewFormat(source->IsVisibleByViewFormat());
        if (copyDesignedWidths)
            target->SetTabDisplayLength(source->GetDesignedColumnWidth());
        target->SetCurrentColumnWidth(source->TabDisplayLength());
        target->SetDisplayLength(source->DisplayLength());
    }
    dest->BuildVisibleFieldLists();
}

// Compares by the field's text, whereas CompareObjectsByField goes by the display text. Without a
// field the objects count as equal.
int TCustomQXDBRecord::CompareByField(TStreamableObject *obj1, TStreamableObject *obj2, TCustomQXField *field)
{
    return field ? CompareFieldValues(*this, obj1, obj2, *field, false, FComparing) : 0;
}

int TCustomQXDBRecord::CompareObjectsByField(TStreamableObject *obj1, TStreamableObject *obj2, TCustomQXField *field)
{
    if (!field)
        return 0;
    // The objects themselves: no line-object step.
    return CompareFieldValues(*this, obj1, obj2, *field, true, FComparing);
}

int TCustomQXDBRecord::CompareByFieldIndex(TStreamableObject *obj1, TStreamableObject *obj2, bool shown, int index)
{
    // An index outside the list counts as equal, so a sort by a column that does not exist finds
    // no differences.
    if (index < 0 || index >= (shown ? GetShownCount() : GetFieldCount()))
        return 0;
    return CompareByField(obj1, obj2, shown ? GetShownField(index) : GetField(index));
}

int TCustomQXDBRecord::CompareObjectsByFieldIndex(TStreamableObject *obj1, TStreamableObject *obj2, bool shown,
                                                  int index)
{
    if (index < 0 || index >= (shown ? GetShownCount() : GetFieldCount()))
        return 0;
    return CompareObjectsByField(obj1, obj2, shown ? GetShownField(index) : GetField(index));
}

// Adds one line for each field, with the hint cut at its first carriage return. A hidden field
// gets %- in front: caption Width and hint Beam width give %-Width - Beam width. Without a hint
// the caption stands on both sides.
void TCustomQXDBRecord::GetFieldDescriptions(QStringList &list)
{
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (!field)
            continue;
        const QString caption = field->GetCaption();
        QString description = field->Hint().isEmpty() ? caption : field->Hint();
        const qsizetype cr = description.indexOf(QLatin1Char('\r'));
        if (cr >= 0)
            description.truncate(cr);
        const QString prefix = field->GetVisible() ? QString() : QStringLiteral("%-");
        list.append(prefix + caption + QStringLiteral(" - ") + description);
    }
}

// Option 0 takes each field; any other value is a bit mask. With option 2, a field whose export
// options are 3 is taken and one with 1 is not.
QString TCustomQXDBRecord::GetRecordValuesText(quint8 option)
{
    QString text = QLatin1Char('#') + IntToShortText(GetRecordKey()) + QLatin1Char(';');
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (field && (option == 0 || (field->ExportOptions() & option)))
            text += field->GetExportValueText().trimmed() + QLatin1Char(';');
    }
    return text;
}

// Chooses the visible columns instead of asking the export options, and keeps the blanks around a
// value.
QString TCustomQXDBRecord::GetShownValuesText()
{
    QString text = QLatin1Char('#') + IntToShortText(GetRecordKey()) + QLatin1Char(';');
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (field && field->GetVisible() && field->GetColumnVisible())
            text += field->GetExportValueText() + QLatin1Char(';');
    }
    return text;
}

// Chooses fields by the same test as GetRecordValuesText, so for the same option captions and
// values come in the same order.
QString TCustomQXDBRecord::GetFieldListText(quint8 option)
{
    QString text = (parent() ? parent()->objectName() : QString()) + QLatin1Char('.') + objectName() +
                   QLatin1Char(';');
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (field && (option == 0 || (field->ExportOptions() & option)))
            text += field->GetExportCaption();
    }
    return text;
}

bool TCustomQXDBRecord::AnyFieldNull(const QList<TCustomQXField *> &fields)
{
    for (TCustomQXField *field : fields)
        if (field && field->IsNull())
            return true;
    return false;
}

bool TCustomQXDBRecord::TakeNthShown(qint32 &line, TCustomQXDBRecord *&record)
{
    if (!IsShown())
        return false;
    if (line == 0) {
        record = this;
        return true;
    }
    --line;
    return false;
}

// ---- view format of TQXDBRecord0

void TQXDBRecord0::RemoveFieldFormats()
{
    if (!FViewFormat)
        return;
    // Collects the formats of the listed items first; links to other nodes in the record's format
    // are kept.
    QList<TCustomItemViewFormat *> formats;
    for (TQXField0 *item : std::as_const(FItems))
        if (TCustomQXField *field = item->AsField(); field && field->GetViewFormat())
            formats.append(field->GetViewFormat());
    // A link whose node is gone is dropped too.
    FViewFormat->RemoveLinksIf([&formats](TCustomItemViewFormat *node) { return !node || formats.contains(node); });
}

void TQXDBRecord0::RebuildViewFormat()
{
    // Comes before the early return, because the shown lists depend on the items even in a record
    // without a view format.
    DropVisibleFieldLists();
    if (!FViewFormat || IsLoading() || FDestroying)
        return;
    // The old links go first, or each rebuild would add the same formats again. The new links
    // follow the order of the items.
    RemoveFieldFormats();
    for (TQXField0 *item : std::as_const(FItems))
        if (TCustomQXField *field = item->AsField(); field && field->GetViewFormat())
            FViewFormat->AddLink(field->GetViewFormat());
}
