#include "records/values/RecordChecks.h"

#include "lib/messages/CheckResult.h"
#include "lib/text/TextChecksums.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "records/record/QXDBTable.h"
#include "records/values/ErrorsWriter.h"

namespace {

bool TakesPart(const TCustomQXField *field, bool visibleOnly, bool includeReadOnly)
{
    if (!field)
        return false;
    if (field->GetReadOnly() && !includeReadOnly)
        return false;
    return !visibleOnly || field->GetVisible();
}

} // namespace

qint32 ComponentKey(const QString &ownerClassName, const QString &name)
{
    return Crc32OfText(ownerClassName + name);
}

bool TCustomQXDBRecord::CheckFieldData(qint32 msgNumber, qint32 itemNumber, const QString &param, bool visibleOnly,
                                       bool includeReadOnly)
{
    bool valid = true;
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (TakesPart(field, visibleOnly, includeReadOnly))
            valid = field->CheckData(msgNumber, itemNumber, param) && valid;
    }
    return valid;
}

bool TCustomQXDBRecord::CheckFieldItemData(qint32 msgNumber, qint32 itemNumber, const TSymbolParam &symbol,
                                           const QVariantList &args, bool visibleOnly, bool includeReadOnly)
{
    bool valid = true;
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (TakesPart(field, visibleOnly, includeReadOnly))
            valid = field->CheckItemData(msgNumber, itemNumber, symbol, args) && valid;
    }
    return valid;
}

bool TCustomQXDBRecord::CheckItemData(TStreamableObject *item, qint32 msgNumber, qint32 itemNumber,
                                      const QString &param, TFieldChecks checks)
{
    bool valid = false;
    WithRecordItem(*this, item, false, [&]() {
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

bool TCustomQXDBRecord::AreFieldsEmpty(bool includeBooleans, bool includeInvisible)
{
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (!field || field->GetDontCheckIsEmpty())
            continue;
        if (!includeBooleans && field->GetDataKind() == QXDataKind::Boolean)
            continue;
        if (!includeInvisible && !field->GetVisible())
            continue;
        if (!field->IsEmpty())
            return false;
    }
    return true;
}

bool TCustomQXDBRecord::AreItemFieldsEmpty(TStreamableObject *item, bool includeBooleans, bool includeInvisible)
{
    bool empty = true;
    PushLinkedObject();
    try {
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
    for (int i = 0; i < GetFieldCount(); ++i) {
        TCustomQXField *field = GetField(i);
        if (field && field->GetVisible() && !field->CheckControlTexts(mode))
            return false;
    }
    return true;
}

qint32 TCustomQXDBRecord::GetRecordKey() const
{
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
    if (item->Row() >= 0 && FindFieldByKey(item->FieldKey())) {
        for (QObject *table : RegisteredTables()) {
            auto *data = TQXDBTable::Of(table);
            if (!data)
                continue;
            if (item->Row() < data->GetRowCount())
                data->GoToRow(item->Row());
            break;
        }
    }
    return FocusFieldByKey(item->FieldKey());
}
