#pragma once
// The storeys module, whose record edits the current storey, and the project part with the
// project-wide storey defaults (room height, window-sill height, storey type) and their checks.
// A window sill above the room height (beyond 0.01 m) is refused with message code 11 and stops
// the calculation of the storey, or of the whole project when it is the defaults that disagree.
// The message prefix of a storey's field checks and the window-sill message have no number of their
// own: they travel as message code 12, whose text is the first text parameter.
#include "catalogue/modules/CatDataModule.h"
#include "project/document/CustomDatItem.h"
#include "project/parts/PartFields.h"

#include <memory>

class TCustomLookUp;
class TDataFloatField;
class TDataLookUpField;
class TDatCatPart;
class TDatCustomFloor;
class TDatFloor;
class TEventLookUpField;
class TGlobalFloor;
class TLookUp;
class TNumLookUp;
class TPropertyFloatField;
class TPropertyLookUpField;
class TPropertyStringField;
class TQXDBRecord;
class TSubLookUp;

// The message of a window sill above the room height (window sill first, room height second).
QString WindowSillAboveRoomHeightText();
// Whether a window-sill height is above the room height by more than the tolerance of 0.01 m.
bool WindowSillAboveRoomHeight(double hpar, double roomHeight);

// ------------------------------------------------------------------ project defaults

class TDM_DatFloorsCommon : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatFloorsCommon(QObject *owner = nullptr);
    ~TDM_DatFloorsCommon() override;

    // The project defaults as a storey without values of its own reads them.
    double DefRoomHeight() const;
    double DefHpar() const;
    qint32 DefStoreyTyp() const;

    // Set by every change of the state or of a default height; cleared by a failing check of a
    // default height.
    bool GetCanCalc() const { return FCanCalc; }
    void SetCanCalc(bool value) { FCanCalc = value; }

    void LoadPart(TObjectStream &stream) override;
    void StorePart(TObjectStream &stream) override;
    void StoreResultPart(TObjectStream &stream) override;
    void ClearData(quint8 flag) override;
    void RecalculateFormulas() override;

    TQXDBRecord *R_CalcData = nullptr;
    TQXDBRecord *R_DefData = nullptr;
    TQXDBRecord *R_DrawData = nullptr;
    TEventLookUpField *PF_DefState = nullptr;
    TDataFloatField *PF_DefRoomHeight = nullptr;
    TDataFloatField *PF_DefHpar = nullptr;
    TDataLookUpField *PF_DefStoreyTyp = nullptr;

    TLookUp *LUp_ItemState = nullptr;
    TNumLookUp *LUp_Height = nullptr;
    TNumLookUp *LUp_HPar = nullptr;
    TLookUp *LUp_StoreyTypes = nullptr;
    TSubLookUp *SLUp_StoreyTypes = nullptr;

private:
    void ChangeCheckGlobalData(QObject *sender);

    qint32 FDefState = 0;
    bool FCanCalc = true;
};

// The project's storey defaults (none before the part is made or after it is gone).
TDM_DatFloorsCommon *DM_DatFloorsCommon();

// ------------------------------------------------------------------ storeys module

class TDM_DatFloors : public TDM_CustomDatCat, public THeatLoadResultFields {
    Q_OBJECT
public:
    explicit TDM_DatFloors(QObject *owner = nullptr);
    ~TDM_DatFloors() override;

    TFileVerInfo &GetFileVerInfo() const override;

    // The project part of the module (owned by the module).
    TDatCatPart *Part() const { return FPart; }
    // The project-wide default storey.
    TGlobalFloor *DefaultFloor() const { return FDefaultFloor.get(); }
    // The record's current item when it is a storey.
    TDatFloor *GetCurrentFloor() const;

    // The storey types and the look-up of storey kinds (one kind, 0 "Etage").
    TLookUp *LUp_Types = nullptr;
    TPropertyStringField *PF_Symbol = nullptr;
    TPropertyStringField *PF_Description = nullptr;
    TPropertyLookUpField *PF_StoreyTyp = nullptr;
    TPropertyFloatField *PF_DefRoomHeight = nullptr;
    TPropertyFloatField *PF_DefHpar = nullptr;
    TNumLookUp *LUp_Height = nullptr;
    TNumLookUp *LUp_HPar = nullptr;

private:
    TDatCatPart *FPart = nullptr;
    std::unique_ptr<TGlobalFloor> FDefaultFloor;
};

// The storeys module of the run (none before it is made or after it is gone).
TDM_DatFloors *DM_DatFloors();
