#include "records/record/QXDBRecord.h"

#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/ObjectIds.h"
#include "lib/system/LibHooks.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextCollator.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextLayout.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBTable.h"
#include "records/viewformats/RecordColumns.h"
#include "records/viewformats/RecordViewFormats.h"

#include <QLocale>

namespace {

struct TRecordsUnitState {
    int RefreshSuspendCount = 0;
    int ChangeSuppressCount = 0;
    int ControlRefreshOverrideCount = 0;
    quint8 TableRefreshMode = 0;
    bool LettersBuilt = false;
    QString BooleanLetters;
    QSet<QChar> BooleanLetterSet;
};

TRecordsUnitState &UnitState()
{
    static TRecordsUnitState state;
    return state;
}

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

[[noreturn]] void ListIndexError(int index)
{
    throw EListError(Format(QStringLiteral("List index out of bounds (%d)"), {index}));
}

} // namespace

// ------------------------------------------------------------------ program-wide state

void SuspendRecordRefresh()
{
    ++UnitState().RefreshSuspendCount;
}

void ResumeRecordRefresh()
{
    int &count = UnitState().RefreshSuspendCount;
    if (count > 0)
        --count;
}

bool RecordRefreshSuspended()
{
    return UnitState().RefreshSuspendCount > 0;
}

int RecordRefreshSuspendCount()
{
    return UnitState().RefreshSuspendCount;
}

void SuppressChangeEvents()
{
    ++UnitState().ChangeSuppressCount;
}

void ResumeChangeEvents()
{
    int &count = UnitState().ChangeSuppressCount;
    if (count > 0)
        --count;
}

bool ChangeEventsSuppressed()
{
    return UnitState().ChangeSuppressCount > 0;
}

void RaiseControlRefreshOverride()
{
    ++UnitState().ControlRefreshOverrideCount;
}

void LowerControlRefreshOverride()
{
    int &count = UnitState().ControlRefreshOverrideCount;
    if (count > 0)
        --count;
}

int ControlRefreshOverride()
{
    return UnitState().ControlRefreshOverrideCount;
}

quint8 TableRefreshMode()
{
    return UnitState().TableRefreshMode;
}

void SetTableRefreshMode(quint8 mode)
{
    UnitState().TableRefreshMode = mode;
}

const QString &BooleanLetters()
{
    if (!UnitState().LettersBuilt)
        BuildBooleanLetters();
    return UnitState().BooleanLetters;
}

const QSet<QChar> &BooleanLetterSet()
{
    if (!UnitState().LettersBuilt)
        BuildBooleanLetters();
    return UnitState().BooleanLetterSet;
}

void InitRecordsUnit()
{
    SharedValidatingData() = TValidatingData();
    TRecordsUnitState &state = UnitState();
    state.RefreshSuspendCount = 0;
    state.TableRefreshMode = 0;
    state.ChangeSuppressCount = 0;
    state.ControlRefreshOverrideCount = 0;
    BuildBooleanLetters();
    SetHintTextResolver(ResolveRecordHintText);
}

QString ResolveRecordHintText(const QString &text)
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

void NotifyVarCatModify(TFieldCatalogue *varCat, const QList<QObject *> &fields)
{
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

TCustomQXDBRecord::~TCustomQXDBRecord()
{
    FDestroying = true;
    const QList<QPointer<QObject>> tables = FTables;
    for (const QPointer<QObject> &table : tables) {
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
    const QString lower = name.toLower();
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (field && field->objectName().toLower() == lower)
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
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (field && field->GetNameId() == id)
            return field;
    }
    return nullptr;
}

TCustomQXField *TCustomQXDBRecord::FindFieldByShortId(quint16 id) const
{
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (field && field->GetShortNameId() == id)
            return field;
    }
    return nullptr;
}

TCustomQXField *TCustomQXDBRecord::FindFieldByKey(qint32 key) const
{
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (field && field->GetFieldKey() == key)
            return field;
    }
    return nullptr;
}

TCustomQXField *TCustomQXDBRecord::FindFieldByPath(const QString &path) const
{
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (!field)
            continue;
        const QString fieldPath = OwnerName(field) + QLatin1Char('\\') + field->objectName();
        if (CollateTexts(fieldPath, path, Qt::CaseInsensitive) == 0)
            return field;
    }
    return nullptr;
}

// ---- links

QList<TCustomQXDBRecord *> TCustomQXDBRecord::DependentRecords() const
{
    QList<TCustomQXDBRecord *> records;
    for (const QPointer<TCustomQXDBRecord> &record : FDependentRecords)
        if (record)
            records.append(record.data());
    return records;
}

void TCustomQXDBRecord::AddDependentRecord(TCustomQXDBRecord *record)
{
    if (!record || record == this)
        return;
    for (const QPointer<TCustomQXDBRecord> &known : std::as_const(FDependentRecords))
        if (known == record)
            return;
    FDependentRecords.append(record);
}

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

void TCustomQXDBRecord::LinkObjectQuiet(TStreamableObject *object)
{
    if (object == FLinkedObject)
        return;
    TGuardScope guard(FLinkGuard);
    FLinkedObject = object;
    for (TCustomQXDBRecord *record : DependentRecords())
        record->LinkObjectQuiet(object);
}

void TCustomQXDBRecord::LinkObjectSilently(TStreamableObject *object)
{
    if (FLinkGuard || object == FLinkedObject)
        return;
    TGuardScope guard(FLinkGuard);
    FLinkedObject = object;
    for (TCustomQXDBRecord *record : DependentRecords())
        record->LinkObjectSilently(object);
}

void TCustomQXDBRecord::PushLinkedObject()
{
    FLinkStack.append(FLinkedObject);
    for (TCustomQXDBRecord *record : DependentRecords())
        record->PushLinkedObject();
}

void TCustomQXDBRecord::PopLinkedObject()
{
    LinkObjectF(FLinkStack.isEmpty() ? nullptr : FLinkStack.takeLast());
    for (TCustomQXDBRecord *record : DependentRecords())
        record->PopLinkedObject();
}

void TCustomQXDBRecord::RestoreLinkedObject()
{
    LinkObjectSilently(FLinkStack.isEmpty() ? nullptr : FLinkStack.takeLast());
    for (TCustomQXDBRecord *record : DependentRecords())
        record->RestoreLinkedObject();
}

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
    FTables.append(table);
}

void TCustomQXDBRecord::UnregisterTable(QObject *table)
{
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
    if (RecordRefreshSuspended())
        return;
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
        for (int i = 0; i < GetFieldCount(); ++i)
            GetRawItem(i)->UpdateControls();
    } else if (fieldIndex < GetFieldCount()) {
        GetRawItem(fieldIndex)->UpdateControls();
    }
}

void TCustomQXDBRecord::FireChangeEvents()
{
    for (int i = 0; i < GetFieldCount(); ++i)
        if (TCustomQXField *field = GetField(i))
            field->DoChange();
}

void TCustomQXDBRecord::FireChangeEventsAndRefresh()
{
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (!field)
            continue;
        field->DoChange();
        if (RecordRefreshSuspendCount() == 0)
            field->UpdateControls();
    }
}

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
        TRecordRefreshSuspension suspension;
        for (int i = 0; i < GetFieldCount(); ++i) {
            TCustomQXField *field = GetField(i);
            if (!field)
                continue;
            const bool wasMarked = field->HasState(QXFieldState::InternallyChanged);
            field->ChangeState(QXFieldState::InternallyChanged, true);
            try {
                field->Clear();
            } catch (...) {
                field->ChangeState(QXFieldState::InternallyChanged, wasMarked);
                throw;
            }
            field->ChangeState(QXFieldState::InternallyChanged, wasMarked);
        }
    }
    RefreshAfterChange(refresh, fireChange);
}

void TCustomQXDBRecord::ClearItem(TStreamableObject *item, bool refresh, bool fireChange)
{
    WithItem(item, false, [&]() { ClearFields(refresh, fireChange); });
}

void TCustomQXDBRecord::PostControlEdits()
{
    TRecordRefreshSuspension suspension;
    for (int i = 0; i < GetFieldCount(); ++i)
        if (TCustomQXField *field = GetField(i))
            field->PostControlEdits();
}

void TCustomQXDBRecord::RecalculateFormulas()
{
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (field && field->GetFormulaEnabled())
            field->UpdateFieldFromFormula();
    }
}

void TCustomQXDBRecord::RecalculateItemFormulas(TStreamableObject *item)
{
    WithItem(item, true, [&]() { RecalculateFormulas(); });
}

void TCustomQXDBRecord::SetFieldsReadOnly(bool readOnly, bool refresh)
{
    bool changed = false;
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (field && field->GetDataKind() != QXDataKind::CalculatedFloat)
            changed = field->ChangeFlag(QXFieldFlags::ReadOnly, readOnly) || changed;
    }
    if (refresh && changed)
        RefreshViews(-1, false);
}

void TCustomQXDBRecord::DisableFields()
{
    for (int i = 0; i < GetFieldCount(); ++i)
        if (TCustomQXField *field = GetField(i))
            field->SetEnabled(false);
}

void TCustomQXDBRecord::DoVarCatModify(TFieldCatalogue *varCat)
{
    if (OnVarCatModify)
        OnVarCatModify(this, varCat);
}

// ---- settings

QString TCustomQXDBRecord::SettingsPath(const QString &key) const
{
    return key.trimmed().isEmpty() ? objectName() : key + QLatin1Char('\\') + objectName();
}

void TCustomQXDBRecord::LoadFromSettings(const QString &key, quint8 kind)
{
    const QString path = SettingsPath(key);
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (field && field->GetStoreEnabled())
            field->LoadFromSettings(path, kind);
    }
}

void TCustomQXDBRecord::SaveToSettings(const QString &key, quint8 kind)
{
    const QString path = SettingsPath(key);
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (field && field->GetStoreEnabled())
            field->SaveToSettings(path, kind);
    }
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
    return GetVisible() ? DoGetLinesCount() : 0;
}

qint32 TCustomQXDBRecord::DoGetLinesCount()
{
    if (!OnGetLinesCount)
        return 1;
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

TQXDBRecord0::~TQXDBRecord0()
{
    FDestroying = true;
    FNameIndex.clear();
    FNameIndexBuilt = false;
    while (!FItems.isEmpty()) {
        TQXField0 *field = FItems.takeLast();
        field->AssignRecord(nullptr);
        delete field;
    }
}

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

void TQXDBRecord0::BuildNameIndex()
{
    FNameIndex.clear();
    for (TQXField0 *item : std::as_const(FItems)) {
        const QString key = item->objectName().toLower();
        if (!FNameIndex.contains(key))
            FNameIndex.insert(key, item);
    }
    FNameIndexBuilt = true;
}

void TQXDBRecord0::InvalidateNameIndex()
{
    FNameIndex.clear();
    FNameIndexBuilt = false;
}

TCustomQXField *TQXDBRecord0::FindFieldByNameIndexed(const QString &name)
{
    if (!FNameIndexBuilt)
        BuildNameIndex();
    TQXField0 *item = FNameIndex.value(name.toLower());
    if (!item || qobject_cast<TQXFieldContainer *>(item))
        return nullptr;
    return item->AsField();
}

void TQXDBRecord0::InsertField(TQXField0 *field)
{
    if (!field)
        return;
    if (FindFieldByName(field->objectName())) {
        HookErrorBoxFmt(67451, {OwnerName(field) + QLatin1Char('.') + field->objectName()});
    } else {
        FItems.append(field);
        field->AssignRecord(this);
        if (FNameIndexBuilt) {
            const QString key = field->objectName().toLower();
            if (!FNameIndex.contains(key))
                FNameIndex.insert(key, field);
        }
        if (!IsLoading()) {
            if (auto *container = qobject_cast<TQXFieldContainer *>(field); container && container->QXField())
                AddDependentRecord(container->QXField()->Record());
        }
    }
    RebuildViewFormat();
}

void TQXDBRecord0::RemoveField(TQXField0 *field)
{
    RemoveFieldFormats();
    const qsizetype index = FItems.indexOf(field);
    if (index >= 0) {
        FItems.removeAt(index);
        field->AssignRecord(nullptr);
        if (FNameIndexBuilt) {
            // Another item of the same Name may take over the entry.
            BuildNameIndex();
        }
    }
    RebuildViewFormat();
}

void TQXDBRecord0::MoveItem(int from, int to)
{
    if (from < 0 || from >= FItems.size())
        ListIndexError(from);
    if (to < 0 || to >= FItems.size())
        ListIndexError(to);
    FItems.move(from, to);
}

void TQXDBRecord0::Loaded()
{
    TCustomQXDBRecord::Loaded();
    for (TQXField0 *item : std::as_const(FItems)) {
        if (auto *container = qobject_cast<TQXFieldContainer *>(item); container && container->QXField())
            AddDependentRecord(container->QXField()->Record());
    }
    RebuildViewFormat();
}
