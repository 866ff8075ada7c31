#pragma once
// Elements the underfloor material set asks directly per coil or per room group, chosen by a layer
// thickness: screed (type 26, code 644), additional thermal insulation (27, 645), damp-proof
// insulation (28, 646) and the smooth VPK system board (29, 649), whose need comes from a table of
// usage parameters keyed by the number of coils sharing it. All have board size rows.
//
// Streams after the element fields: screed NeedPlastyfikator (1 byte), then the rows; smooth
// board the rows, an int32 count and the usage rows (catalogue item fields, D_NumberOfCircuits
// int32, D_UsageNumber 8-byte real).
#include "underfloor/elements/CatUFBoardElementItems.h"
#include "underfloor/UFElementSizeFields.h"

#include <memory>
#include <vector>

class TCatPlytaVPKGladkaItem;

class TJastrychSizeItem : public TCustomUFBoardSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TJastrychSizeItem();
    ~TJastrychSizeItem() override;
};

class TCatJastrychItem : public TUFRowsElementItem<TJastrychSizeItem, TCustomCatUFBoardElementItem> {
    Q_GADGET
    Q_PROPERTY(bool NeedPlastyfikator READ GetNeedPlastyfikator WRITE SetNeedPlastyfikator)
    Q_PROPERTY(bool IsAnhydrite READ GetIsAnhydrite)
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 26;
    // Usage unit "m3/m3": the screed is counted by volume.
    static constexpr qint32 KVolumeUsage = 19;
    TCatJastrychItem();
    ~TCatJastrychItem() override;
    bool GetNeedPlastyfikator() const { return FNeedPlastyfikator; }
    void SetNeedPlastyfikator(bool value) { FNeedPlastyfikator = value; }
    // An anhydrite screed needs no plasticiser.
    bool GetIsAnhydrite() const { return !FNeedPlastyfikator; }
    // By volume the first row; else the first row of the screed thickness (none for thickness 0).
    TJastrychSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    // Need: ScreedVolume by volume, else Area, to 2 decimals.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;

protected:
    void LoadOwnFields(TObjectStream &stream) override;
    void StoreOwnFields(TObjectStream &stream) override;
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    bool FNeedPlastyfikator = false;
};

class TIzolacjaDodatkowaSizeItem : public TCustomUFBoardSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TIzolacjaDodatkowaSizeItem();
    ~TIzolacjaDodatkowaSizeItem() override;
};

class TCatIzolacjaDodatkowaItem : public TUFRowsElementItem<TIzolacjaDodatkowaSizeItem, TCustomCatUFBoardElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 27;
    TCatIzolacjaDodatkowaItem();
    ~TCatIzolacjaDodatkowaItem() override;
    // The first row of exactly InsulationThickness.
    TIzolacjaDodatkowaSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    // Need: Area to 2 decimals.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};

class TIzolacjaPrzeciwwilgotnosciowaSizeItem : public TCustomUFBoardSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TIzolacjaPrzeciwwilgotnosciowaSizeItem();
    ~TIzolacjaPrzeciwwilgotnosciowaSizeItem() override;
};

class TCatIzolacjaPrzeciwwilgotnosciowaItem : public TUFRowsElementItem<TIzolacjaPrzeciwwilgotnosciowaSizeItem, TCustomCatUFBoardElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 28;
    TCatIzolacjaPrzeciwwilgotnosciowaItem();
    ~TCatIzolacjaPrzeciwwilgotnosciowaItem() override;
    // The first row of exactly DampInsulationThickness.
    TIzolacjaPrzeciwwilgotnosciowaSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    // Need: Area to 2 decimals.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};

class TPlytaVPKGladkaSizeItem : public TCustomUFBoardSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TPlytaVPKGladkaSizeItem();
    ~TPlytaVPKGladkaSizeItem() override;
};

// How much smooth board a room group needs when a number of its coils use the board.
class TPlytaVPKGladkaUsageParamsItem : public TSDPPicBloCatItem {
    Q_GADGET
    Q_PROPERTY(qint32 D_NumberOfCircuits READ GetD_NumberOfCircuits WRITE SetD_NumberOfCircuits)
    Q_PROPERTY(qint32 NumberOfCircuits READ GetNumberOfCircuits)
    Q_PROPERTY(double D_UsageNumber READ GetD_UsageNumber WRITE SetD_UsageNumber)
    Q_PROPERTY(double UsageNumber READ GetUsageNumber)
    ZRG_LINES_ITEM()
public:
    TPlytaVPKGladkaUsageParamsItem();
    ~TPlytaVPKGladkaUsageParamsItem() override;
    qint32 GetD_NumberOfCircuits() const { return FNumberOfCircuits; }
    void SetD_NumberOfCircuits(qint32 value) { FNumberOfCircuits = value; }
    qint32 GetNumberOfCircuits() const { return FNumberOfCircuits; }
    double GetD_UsageNumber() const { return FUsageNumber; }
    void SetD_UsageNumber(double value) { FUsageNumber = value; }
    double GetUsageNumber() const { return FUsageNumber; }
    // The board the row belongs to; set when read or added, not stored.
    TCatPlytaVPKGladkaItem *GetOwnerElement() const { return FOwnerElement; }
    void SetOwnerElement(TCatPlytaVPKGladkaItem *element) { FOwnerElement = element; }

    // Empty as soon as the count or the quantity is undefined.
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FNumberOfCircuits;
    double FUsageNumber;
    TCatPlytaVPKGladkaItem *FOwnerElement = nullptr;
};

class TCatPlytaVPKGladkaItem : public TUFRowsElementItem<TPlytaVPKGladkaSizeItem, TCustomCatUFBoardElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 29;
    TCatPlytaVPKGladkaItem();
    ~TCatPlytaVPKGladkaItem() override;
    // Usage "m2/Verteiler" unless entered.
    qint32 GetUsageUnit() const override;

    qint32 GetUsageParamsCount() const override { return qint32(FUsageParams.size()); }
    TStreamableObject *GetUsageParams(qint32 index) const override { return GetUsageParamsItem(index); }
    TPlytaVPKGladkaUsageParamsItem *GetUsageParamsItem(qint32 index) const;
    // A new usage row at the end, owned by the board.
    TPlytaVPKGladkaUsageParamsItem *AddUsageParams();

    // With a board thickness the last row of exactly it; else the last row.
    TPlytaVPKGladkaSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    // Need: the quantity of the first usage row for SmoothBoardCoilCount coils, 0 without one.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
    double UsageFor(qint32 coils) const;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::vector<std::unique_ptr<TPlytaVPKGladkaUsageParamsItem>> FUsageParams;
};
