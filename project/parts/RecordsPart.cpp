/*
 * Walks the records a derived part returns from PartRecords and passes loading, storing, clearing
 * and recalculating on to them. Loading and storing go through the records in the same order and
 * then call the part's own hook, so both hooks must keep to the same layout after the record
 * values.
 */
#include "project/parts/RecordsPart.h"

#include "records/record/QXDBRecord.h"

TDM_CustomDatRecordsItem::TDM_CustomDatRecordsItem(QObject *owner) : TDM_CustomDatItem(owner) {}

TDM_CustomDatRecordsItem::~TDM_CustomDatRecordsItem() = default;

void TDM_CustomDatRecordsItem::LoadPart(TObjectStream &stream)
{
    for (TQXDBRecord *record : PartRecords())
        record->LoadFieldValues(stream);
    LoadOwnPart(stream);
}

void TDM_CustomDatRecordsItem::StorePart(TObjectStream &stream)
{
    // Posting finishes for the whole list before the first value is written, so a change that one
    // record's edits cause in another still reaches the stream.
    const QList<TQXDBRecord *> records = PartRecords();
    if (FPostEditsOnStore)
        for (TQXDBRecord *record : records)
            record->PostControlEdits();
    for (TQXDBRecord *record : records)
        record->StoreFieldValues(stream);
    StoreOwnPart(stream);
}

void TDM_CustomDatRecordsItem::StoreResultPart(TObjectStream &stream)
{
    // constFirst needs a non-empty list, so PartRecords must give at least one record.
    PartRecords().constFirst()->StoreResultFieldValues(stream);
}

void TDM_CustomDatRecordsItem::ClearData(quint8 flag)
{
    TDM_CustomDatItem::ClearData(flag);
    for (TQXDBRecord *record : PartRecords())
        record->ClearFields(true, false);
}

void TDM_CustomDatRecordsItem::RecalculateFormulas()
{
    TDM_CustomDatItem::RecalculateFormulas();
    for (TQXDBRecord *record : PartRecords())
        record->RecalculateFormulas();
}

void TDM_CustomDatRecordsItem::RefreshFields()
{
    for (TQXDBRecord *record : PartRecords())
        record->FireChangeEventsAndRefresh();
}
