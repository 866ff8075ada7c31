/*
 * Makes named records, look-ups and sub-look-ups for project parts. A record is built in stages:
 * NewPartRecord puts it into loading, the caller adds the fields, and FinishPartRecord ends the
 * loading.
 */
#include "project/PartFields.h"

#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"

TQXDBRecord *NewPartRecord(QObject *owner, const char *name)
{
    auto *record = new TQXDBRecord(owner);
    record->setObjectName(QString::fromLatin1(name));
    // Loading begins before a field can be added, so every record made here needs a later
    // FinishPartRecord.
    record->BeginLoading();
    return record;
}

void FinishPartRecord(TCustomQXDBRecord *record)
{
    // The fields finish first and the record last, so the record's own Loaded step meets fields
    // that are ready.
    for (int i = 0; i < record->GetFieldCount(); ++i)
        if (TCustomQXField *field = record->GetField(i))
            field->Loaded();
    record->Loaded();
}

TLookUp *NewPartLookUp(QObject *owner, const char *name, std::initializer_list<TPartLookUpEntry> entries)
{
    auto *lookUp = new TLookUp(owner);
    lookUp->setObjectName(QString::fromLatin1(name));
    for (const TPartLookUpEntry &entry : entries)
        lookUp->AddNewItem(entry.Caption, entry.IdStr, entry.Id, entry.Hint);
    return lookUp;
}

TSubLookUp *NewPartSubLookUp(QObject *owner, const char *name, TLookUp *source, std::initializer_list<qint32> ids)
{
    auto *subLookUp = new TSubLookUp(owner);
    subLookUp->setObjectName(QString::fromLatin1(name));
    // The source is set before the ids, which refer to its entries.
    subLookUp->SetLookUp(source);
    for (qint32 id : ids)
        subLookUp->IncludeId(id);
    return subLookUp;
}
