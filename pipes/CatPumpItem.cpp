/*
 * Keeps the characteristics of one pump in an owned collection, next to the inherited item data,
 * and picks the speed that suits a design point. Characteristics enter through AddCharacteristic
 * or in bulk through Load, and both ways end with this item set as their owner. SelectSpeed
 * gathers the usable speeds of every characteristic, hands them to a TPumpSelector and copies its
 * first result into the caller's choice. Load and Store handle the inherited part first, then the
 * characteristics.
 */
#include "pipes/CatPumpItem.h"

#include "catalogue/modules/CatWithDocModules.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "pipes/PumpCharacteristics.h"
#include "pipes/PumpSelection.h"
#include "pipes/PumpSelectionSettings.h"

ZRG_STREAM_CLASS(TCatPumpItem, TSDPPicBloCatSymbolCatItem, 860)
ZRG_STREAM_CLASS_INHERITED(TPumpSymbolAndCatItem, TSymbolAnd_CatItem)

namespace {
constexpr qint32 KCheckHeading = 461001; // "Pumpenkatalog !B%S!b, Feld !B%S!b:"
} // namespace

TFileVerInfo &PumpCatalogueVerInfo()
{
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDPUM1.61"), QStringLiteral("TOVCDPUM1.60")});
    return info;
}

// ------------------------------------------------------------------ TCatPumpItem

TCatPumpItem::TCatPumpItem()
    : FCharacteristics(std::make_unique<TObjectCollection>(2, &TPumpCharacteristic::StaticClass()))
{
}

// Defined here because the header only forward-declares TObjectCollection, and the unique_ptr
// needs the complete type to delete it.
TCatPumpItem::~TCatPumpItem() = default;

int TCatPumpItem::GetCharacteristicCount() const { return FCharacteristics->Count(); }

TPumpCharacteristic *TCatPumpItem::GetCharacteristic(int index) const
{
    return index >= 0 && index < FCharacteristics->Count() ? FCharacteristics->ItemAs<TPumpCharacteristic>(index)
                                                           : nullptr;
}

TPumpCharacteristic *TCatPumpItem::AddCharacteristic(std::unique_ptr<TPumpCharacteristic> characteristic)
{
    if (!characteristic)
        return nullptr;
    // The owner is set while the unique_ptr still holds the object; after release() the collection
    // is responsible for it, and the returned pointer is only for access.
    characteristic->SetOwner(this);
    TPumpCharacteristic *raw = characteristic.release();
    FCharacteristics->Insert(raw);
    return raw;
}

void TCatPumpItem::DeleteCharacteristic(int index)
{
    if (index >= 0 && index < FCharacteristics->Count())
        FCharacteristics->FreeAt(index);
}

// LoadOfClass fills the collection without passing through AddCharacteristic, so the owner has to
// be set afterwards for each loaded characteristic.
void TCatPumpItem::AdoptCharacteristics()
{
    for (int i = 0; i < GetCharacteristicCount(); ++i)
        if (TPumpCharacteristic *characteristic = GetCharacteristic(i))
            characteristic->SetOwner(this);
}

bool TCatPumpItem::SelectSpeed(double qd, double hd, TPumpSpeedChoice &choice) const
{
    return SelectSpeed(qd, hd, CurrentPumpSelectionWeights(), choice);
}

bool TCatPumpItem::SelectSpeed(double qd, double hd, const TPumpSelectionWeights &weights,
                               TPumpSpeedChoice &choice) const
{
    // Clears the values of an earlier call, so a false return leaves the defaults and a null
    // Speed.
    choice = TPumpSpeedChoice();
    // Tested before the undefined check, so a virtual pump answers true for any input. With qd 1.2
    // and hd 3.0 it gives SystemWorkQ 1.2 and both heads 3.0, while Speed stays null; callers must
    // allow for that.
    if (GetTyp() == pkVirtual) {
        choice.SystemWorkQ = qd;
        choice.SystemWorkH = hd;
        choice.PumpNominalWorkH = hd;
        choice.InPolygon = true;
        return true;
    }
    if (IsUndefinedReal(qd) || IsUndefinedReal(hd))
        return false;
    std::vector<TPumpSpeedCharacteristic *> candidates;
    for (int c = 0; c < GetCharacteristicCount(); ++c) {
        TPumpCharacteristic *characteristic = GetCharacteristic(c);
        // Compacting comes before the speeds are counted and their pointers collected. It changes
        // the characteristic even though this method is const.
        characteristic->CompactSpeeds();
        for (int s = 0; s < characteristic->GetSpeedCount(); ++s)
            if (TPumpSpeedCharacteristic *speed = characteristic->GetSpeed(s);
                speed && !speed->IsEmpty() && speed->MainSplineHasPoints())
                candidates.push_back(speed);
    }
    TPumpSelector selector(std::move(candidates), qd, hd);
    selector.Weights = weights;
    std::vector<std::unique_ptr<TPumpSpeedSelectionResult>> results;
    selector.Run(results, false);
    if (results.empty())
        return false;
    // Relies on Run placing the best result first. The results are destroyed on return, hence the
    // copy field by field.
    const TPumpSpeedSelectionResult &best = *results.front();
    choice.Speed = best.SpeedCharacterictic;
    choice.Error = best.Error;
    choice.SystemWorkQ = best.SystemWorkQ;
    choice.SystemWorkH = best.SystemWorkH;
    choice.PumpNominalWorkH = best.PumpNominalWorkH;
    choice.InPolygon = best.InPolygon;
    choice.DMaxSpeed = best.DMaxSpeed;
    choice.SystemPointDistance = best.SystemPointDistance;
    choice.EfficiencyDistance = best.EfficiencyDistance;
    return true;
}

bool TCatPumpItem::IsEmpty() const { return TSDPPicBloCatSymbolCatItem::IsEmpty() && FCharacteristics->Count() == 0; }

void TCatPumpItem::Compact()
{
    TSDPPicBloCatSymbolCatItem::Compact();
    FCharacteristics->Compact();
}

bool TCatPumpItem::CheckData(bool &ok, TCheckCounts &counts) { return CheckCatItemByModule(*this, KCheckHeading, ok, counts); }

bool TCatPumpItem::LocateError(TErrorItem *errorItem) { return LocateCatItemError(*this, errorItem); }

void TCatPumpItem::Load(TObjectStream &stream)
{
    TSDPPicBloCatSymbolCatItem::Load(stream);
    // Frees what the item held before, so loading into a used item does not mix old and new
    // characteristics.
    FCharacteristics->FreeAll();
    FCharacteristics->LoadOfClass(&TPumpCharacteristic::StaticClass(), stream);
    AdoptCharacteristics();
}

void TCatPumpItem::Store(TObjectStream &stream)
{
    TSDPPicBloCatSymbolCatItem::Store(stream);
    FCharacteristics->StorePlain(stream);
}

// Makes deep copies, each owned by the target through AddCharacteristic. The target must be a
// different TCatPumpItem, since its characteristics are freed before this item's are read.
void TCatPumpItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatSymbolCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TCatPumpItem &>(target);
    t.FCharacteristics->FreeAll();
    for (int i = 0; i < GetCharacteristicCount(); ++i)
        t.AddCharacteristic(std::unique_ptr<TPumpCharacteristic>(CopyOf(*GetCharacteristic(i))));
}

// ------------------------------------------------------------------ TPumpSymbolAndCatItem

TPumpSymbolAndCatItem::TPumpSymbolAndCatItem() = default;
TPumpSymbolAndCatItem::~TPumpSymbolAndCatItem() = default;
