#pragma once
// A circulation pump of the pump catalogue ("Pompy.pum"): the catalogue item with its
// characteristics (one per control mode, each with its speeds and their curves), the speed
// selection for a design point, and the reference to a pump by symbol used by pump modules.
//
// Stored after the item part (symbol, description, producer, blocks, picture, catalogue symbol,
// price): int32 count and that many characteristics.
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/items/SeriesItems.h"

#include <memory>

class TFileVerInfo;
class TObjectCollection;
class TPumpCharacteristic;
class TPumpSpeedCharacteristic;
struct TPumpSelectionWeights;

// Pump catalogue files: "TOVCDPUM1.61" (newest) and "TOVCDPUM1.60".
TFileVerInfo &PumpCatalogueVerInfo();

// Kinds of pumps (Typ).
enum TPumpKind : qint32 {
    pkGlandless = 0,
    pkGlandlessTwin = 1,
    pkHand = 2,
    pkPiston = 3,
    pkVirtual = 254, // only fixes the working point
};

// What the speed selection answers for a pump.
struct TPumpSpeedChoice {
    TPumpSpeedCharacteristic *Speed = nullptr;
    double Error = 0;
    double SystemWorkQ = 0;
    double SystemWorkH = 0;
    double PumpNominalWorkH = 0;
    bool InPolygon = false;
    qint32 DMaxSpeed = 0;
    double SystemPointDistance = 0;
    double EfficiencyDistance = 0;
};

class TCatPumpItem : public TSDPPicBloCatSymbolCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatPumpItem();
    ~TCatPumpItem() override;

    int GetCharacteristicCount() const;
    TPumpCharacteristic *GetCharacteristic(int index) const;
    // Appends a characteristic (owned) and makes this its owner.
    TPumpCharacteristic *AddCharacteristic(std::unique_ptr<TPumpCharacteristic> characteristic);
    void DeleteCharacteristic(int index);

    // The speed selection for the design flow and head: a virtual pump (kind 254) answers the
    // design point itself; an undefined flow or head fails; otherwise the best speed whose
    // working field takes the point, false when none does. The weights default to those of the
    // pump-selection settings.
    bool SelectSpeed(double qd, double hd, TPumpSpeedChoice &choice) const;
    bool SelectSpeed(double qd, double hd, const TPumpSelectionWeights &weights, TPumpSpeedChoice &choice) const;

    bool IsEmpty() const override;
    void Compact() override;
    // The item check by the pump module's record (heading 461001); a predefined item passes.
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    bool LocateError(TErrorItem *errorItem) override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void AdoptCharacteristics();
    std::unique_ptr<TObjectCollection> FCharacteristics;
};

// A pump named by its symbol, with the cached link to its catalogue item.
class TPumpSymbolAndCatItem : public TSymbolAnd_CatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TPumpSymbolAndCatItem();
    ~TPumpSymbolAndCatItem() override;
};
