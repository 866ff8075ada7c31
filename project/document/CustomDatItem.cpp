/*
 * Supplies the neutral behaviour of a project part: each store pass writes a single integer 0 and
 * the matching load pass reads one integer back, so the stream stays in step for a part that
 * overrides neither. A part that overrides a store must override its load too, or the parts read
 * after it start at the wrong position.
 */
#include "project/document/CustomDatItem.h"

#include "lib/streams/ObjectStream.h"
#include "project/document/CustomDat.h"

TDM_CustomDatItem::TDM_CustomDatItem(QObject *owner) : QObject(owner) {}

TDM_CustomDatItem::~TDM_CustomDatItem() = default;

void TDM_CustomDatItem::StoreEmptyList(TObjectStream &stream) { stream.WriteInteger(0); }

void TDM_CustomDatItem::SkipEmptyList(TObjectStream &stream) { stream.ReadInteger(); }

void TDM_CustomDatItem::LoadPart(TObjectStream &stream) { SkipEmptyList(stream); }
void TDM_CustomDatItem::LoadResultPart(TObjectStream &stream) { SkipEmptyList(stream); }
void TDM_CustomDatItem::StorePart(TObjectStream &stream) { StoreEmptyList(stream); }
void TDM_CustomDatItem::StoreResultPart(TObjectStream &stream) { StoreEmptyList(stream); }
void TDM_CustomDatItem::LoadPart2(TObjectStream &stream) { SkipEmptyList(stream); }
void TDM_CustomDatItem::StorePart2(TObjectStream &stream) { StoreEmptyList(stream); }
void TDM_CustomDatItem::LoadPart3(TObjectStream &stream) { SkipEmptyList(stream); }
void TDM_CustomDatItem::StorePart3(TObjectStream &stream) { StoreEmptyList(stream); }
void TDM_CustomDatItem::LoadPart4(TObjectStream &stream) { SkipEmptyList(stream); }
void TDM_CustomDatItem::StorePart4(TObjectStream &stream) { StoreEmptyList(stream); }

void TDM_CustomDatItem::RecheckPage()
{
    if (TDM_CustomDat *document = ProjectDocument())
        document->CheckGeneralData();
}

// The kind mask is ignored here: the base recalculates the formulas and answers true.
bool TDM_CustomDatItem::CheckAllItemsData(qint32)
{
    RecalculateFormulas();
    return true;
}

void TDM_CustomDatItem::OnChangeCheckGlobalData(QObject *) { RecheckPage(); }
