#pragma once
// The project defaults of room groups (DM_DatRoomGroupsCommon): three records (R_CalcData,
// R_DefData, R_DrawData), none with a field yet, written in this order as field-value lists in
// pass 1 (an int32 0 each), and the item state pick list LUp_ItemState. The default item state
// (PF_DefState) is kept by the module; no field is bound to it.
#include "project/document/CustomDatItem.h"

#include "lib/numbers/UndefinedValues.h"

class TLookUp;
class TQXDBRecord;

class TDM_DatRoomGroupsCommon : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatRoomGroupsCommon(QObject *owner = nullptr);
    ~TDM_DatRoomGroupsCommon() override;

    void LoadPart(TObjectStream &stream) override;
    void StorePart(TObjectStream &stream) override;
    void StoreResultPart(TObjectStream &stream) override;
    void ClearData(quint8 flag) override;
    void RecalculateFormulas() override;

    // The default item state.
    qint32 PF_DefStateGetValue() const { return FDefState; }
    void PF_DefStateSetValue(qint32 value) { FDefState = value; }

    TQXDBRecord *R_CalcData = nullptr;
    TQXDBRecord *R_DefData = nullptr;
    TQXDBRecord *R_DrawData = nullptr;
    TLookUp *LUp_ItemState = nullptr;

private:
    qint32 FDefState = UndefInt;
};
