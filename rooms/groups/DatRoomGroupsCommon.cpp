/*
 * Keeps the project-wide records for room groups and passes each file, clear and recalculation
 * request on to them. Loading and storing go through the three records in the same fixed order.
 */
#include "rooms/groups/DatRoomGroupsCommon.h"

#include "project/parts/PartFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"

TDM_DatRoomGroupsCommon::TDM_DatRoomGroupsCommon(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatRoomGroupsCommon"));
    R_CalcData = NewPartRecord(this, "R_CalcData");
    R_DefData = NewPartRecord(this, "R_DefData");
    R_DrawData = NewPartRecord(this, "R_DrawData");
    for (TQXDBRecord *record : {R_CalcData, R_DefData, R_DrawData})
        FinishPartRecord(record);
    // The blank first row carries UndefInt, which is also the initial default state, so an
    // undecided state has its own entry in the list.
    LUp_ItemState = NewPartLookUp(this, "LUp_ItemState",
                                  {{QString(), {}, UndefInt, {}},
                                   {QStringLiteral("Geplant"), QStringLiteral("P"), 0, {}},
                                   {QStringLiteral("Vorhanden"), QStringLiteral("I"), 1, {}}});
}

TDM_DatRoomGroupsCommon::~TDM_DatRoomGroupsCommon() = default;

void TDM_DatRoomGroupsCommon::LoadPart(TObjectStream &stream)
{
    // The lists follow each other without names, so this order must match StorePart.
    R_CalcData->LoadFieldValues(stream);
    R_DefData->LoadFieldValues(stream);
    R_DrawData->LoadFieldValues(stream);
}

void TDM_DatRoomGroupsCommon::StorePart(TObjectStream &stream)
{
    for (TQXDBRecord *record : {R_CalcData, R_DefData, R_DrawData}) {
        record->PostControlEdits();
        record->StoreFieldValues(stream);
    }
}

// Only R_CalcData takes part in storing results; the other two records write nothing here.
void TDM_DatRoomGroupsCommon::StoreResultPart(TObjectStream &stream) { R_CalcData->StoreResultFieldValues(stream); }

void TDM_DatRoomGroupsCommon::ClearData(quint8 flag)
{
    TDM_CustomDatItem::ClearData(flag);
    // Clears the records only; the default item state keeps its value.
    for (TQXDBRecord *record : {R_CalcData, R_DefData, R_DrawData})
        record->ClearFields(false, false);
}

void TDM_DatRoomGroupsCommon::RecalculateFormulas()
{
    TDM_CustomDatItem::RecalculateFormulas();
    for (TQXDBRecord *record : {R_CalcData, R_DefData, R_DrawData})
        record->RecalculateFormulas();
}
