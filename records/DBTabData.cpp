#include "records/DBTabData.h"

#include "records/QXDBRecord.h"

TCustomDBTabData::TCustomDBTabData(QObject *owner) : QObject(owner) {}

TCustomDBTabData::~TCustomDBTabData()
{
    SetQXDBRecord(nullptr);
}

void TCustomDBTabData::SetQXDBRecord(TCustomQXDBRecord *record)
{
    if (record == FQXDBRecord.data())
        return;
    if (TCustomQXDBRecord *old = FQXDBRecord.data())
        old->UnregisterTable(this);
    FQXDBRecord = record;
    if (record)
        record->RegisterTable(this);
}
