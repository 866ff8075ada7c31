#include "records/viewformats/RecordColumns.h"

#include "lib/items/LinesItem.h"
#include "lib/messages/Exceptions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/Symbols.h"
#include "lib/text/TextCollator.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "records/viewformats/RecordViewFormats.h"
#include "records/viewformats/SortFormatDialog.h"

#include <QLocale>
#include <cmath>

namespace {

constexpr int KFirstDevice = 2;
constexpr int KLastDevice = 5;
constexpr qint64 KFormatCaptionText = 68910;
constexpr qint64 KSortCaptionText = 68911;

TStreamableObject *LineObjectOf(TStreamableObject *object)
{
    if (auto *item = dynamic_cast<TLinesItem *>(object))
        return item->GetLineObject();
    return object;
}

int Sign(qint64 value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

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

} // namespace

// ------------------------------------------------------------------ view format of the record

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
    RebuildViewFormat();
}

TDBRecordViewFormat *TCustomQXDBRecord::GetViewFormat()
{
    HasVisibleFieldLists();
    return FViewFormat;
}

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

void TQXDBRecord0::RemoveFieldFormats()
{
    if (!FViewFormat)
        return;
    QList<TCustomItemViewFormat *> formats;
    for (TQXField0 *item : std::as_const(FItems))
        if (TCustomQXField *field = item->AsField(); field && field->GetViewFormat())
            formats.append(field->GetViewFormat());
    // A link whose node is gone is dropped too.
    FViewFormat->RemoveLinksIf([&formats](TCustomItemViewFormat *node) { return !node || formats.contains(node); });
}

void TQXDBRecord0::RebuildViewFormat()
{
    DropVisibleFieldLists();
    if (!FViewFormat || IsLoading() || FDestroying)
        return;
    RemoveFieldFormats();
    for (TQXField0 *item : std::as_const(FItems))
        if (TCustomQXField *field = item->AsField(); field && field->GetViewFormat())
            FViewFormat->AddLink(field->GetViewFormat());
}

// ------------------------------------------------------------------ lists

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
            if (FViewFormat && field->Record() == this)
                FViewFormat->AddLink(field->GetViewFormat());
        }
        for (int device = KFirstDevice; device <= KLastDevice; ++device) {
            auto &columns = built.Columns[device - KFirstDevice];
            if (!columns)
                columns.emplace();
            columns->append(field);
            if (field->IsVisibleOnDevice(device)) {
                auto &shown = built.Shown[device - KFirstDevice];
                if (!shown)
                    shown.emplace();
                shown->append(field);
            }
        }
    }
    if (!FFieldLists)
        FFieldLists = new TRecordFieldLists;
    *FFieldLists = std::move(built);
}

bool TCustomQXDBRecord::HasVisibleFieldLists()
{
    if (!FFieldLists)
        BuildVisibleFieldLists();
    return FFieldLists != nullptr;
}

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

namespace {

// The column Step places from Field; none at either end, when Field is no column or without columns.
TCustomQXField *NeighbourColumn(const QList<TCustomQXField *> *columns, TCustomQXField *field, int step)
{
    if (!columns)
        return nullptr;
    const qsizetype at = columns->indexOf(field);
    const qsizetype neighbour = at + step;
    return at >= 0 && neighbour >= 0 && neighbour < columns->size() ? columns->at(neighbour) : nullptr;
}

} // namespace

TCustomQXField *TCustomQXDBRecord::GetPrevColumnField(int index)
{
    if (!HasVisibleFieldLists() || index < 0 || index >= GetShownCount())
        return nullptr;
    return NeighbourColumn(FFieldLists->ColumnsOn(GetDisplayDevice()), GetShownField(index), -1);
}

TCustomQXField *TCustomQXDBRecord::GetNextColumnField(int index)
{
    if (!HasVisibleFieldLists() || index < 0 || index >= GetShownCount())
        return nullptr;
    return NeighbourColumn(FFieldLists->ColumnsOn(GetDisplayDevice()), GetShownField(index), 1);
}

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

// ------------------------------------------------------------------ widths

qint32 TCustomQXDBRecord::GetTotalWidth()
{
    const int count = GetShownCount();
    qint32 total = 0;
    for (int i = 0; i < count; ++i)
        if (TCustomQXField *field = GetShownField(i))
            total += field->GetDesignedColumnWidth();
    return count > 0 ? total + count - 1 : 0;
}

qint32 TCustomQXDBRecord::GetCurrentTotalWidth()
{
    const int count = GetShownCount();
    qint32 total = 0;
    for (int i = 0; i < count; ++i)
        if (TCustomQXField *field = GetShownField(i))
            total += field->TabDisplayLength();
    return count > 0 ? total + count - 1 : 0;
}

void TCustomQXDBRecord::FitToWidth(qint32 width, const QList<TCustomQXField *> &fields)
{
    if (width == GetCurrentTotalWidth())
        return;
    bool givenShown = false;
    for (TCustomQXField *field : fields)
        givenShown = givenShown || (field && field->IsVisibleByViewFormat());
    qint32 remaining = width - GetTotalWidth();
    const qint32 diff = remaining;
    QList<TCustomQXField *> shown;
    for (int i = 0; i < GetShownCount(); ++i)
        if (TCustomQXField *field = GetShownField(i)) {
            field->SetCurrentColumnWidth(field->GetDesignedColumnWidth());
            shown.append(field);
        }

    QList<TCustomQXField *> takers;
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
    if (sum == 0)
        return;

    auto give = [&](TCustomQXField *field, bool isLast) {
        qint32 q = isLast ? remaining
                          : qint32(std::nearbyint(double(field->GetDesignedColumnWidth()) / double(sum) * diff));
        if (std::abs(qint64(remaining)) < std::abs(qint64(q)))
            q = remaining;
        const qint32 current = field->TabDisplayLength();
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

// ------------------------------------------------------------------ comparison

namespace {

int CompareFieldValues(TCustomQXDBRecord &record, TStreamableObject *obj1, TStreamableObject *obj2,
                       TCustomQXField &field, bool displayTexts, bool &comparing)
{
    TStreamableObject *first = LineObjectOf(obj1);
    TStreamableObject *second = LineObjectOf(obj2);
    TStreamableObject *remembered = record.LinkedObject();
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

// ------------------------------------------------------------------ texts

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

// ------------------------------------------------------------------ lines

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

// ------------------------------------------------------------------ sort and format dialog

qint64 ShowSortFormatDialog(QObject *listData, TCustomQXDBRecord *record, const QString &title, quint8 mode,
                            qint64 value)
{
    TSortFormatRequest request;
    request.ListData = listData;
    request.Mode = mode;
    request.ValueLow = quint32(quint64(value));
    request.ValueHigh = quint32(quint64(value) >> 32);
    if (record)
        record->GetFieldDescriptions(request.Items);
    request.Caption = title;
    if (!title.trimmed().isEmpty())
        request.Caption += QStringLiteral(" - ");
    if (mode == 0)
        request.Caption += LoadNumberedText(KFormatCaptionText);
    else if (mode == 1)
        request.Caption += LoadNumberedText(KSortCaptionText);
    const TSortFormatRunner &runner = SortFormatDialogRunner();
    quint32 low = 0;
    quint32 high = 0;
    if (!runner || !runner(request, low, high))
        return value;
    return qint64((quint64(high) << 32) | low);
}

qint64 ShowFormatDialog(QObject *listData, TCustomQXDBRecord *record, const QString &title, qint64 value)
{
    return ShowSortFormatDialog(listData, record, title, 0, value);
}

qint32 ShowSortDialog(QObject *listData, TCustomQXDBRecord *record, const QString &title, qint32 value)
{
    return qint32(quint32(quint64(ShowSortFormatDialog(listData, record, title, 1, qint64(value)))));
}
