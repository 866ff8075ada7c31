/*
 * Works out how much of each fixing a room group needs and passes it on as a result row. The rail
 * picks a size row by pipe diameter and takes its metres from the area. The clip and the band read
 * the group's rail and mesh rows, so those must be in the group before they run; the clamp depends
 * on the pipe length alone. These three kinds share AddOwnRow, which treats the element as its own
 * size, packs the need and adds the row only when the caller wants it.
 */
#include "underfloor/elements/CatUFFixingElementItems.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "underfloor/elements/CatUFMeshElementItems.h"
#include "underfloor/elements/ElementMatSetResults.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TListwaSizeItem, TCustomUFLengthDnzSizeItem)
ZRG_STREAM_CLASS(TCatListwaItem, TCustomCatUFDefaultsElementItem, 578)
ZRG_STREAM_CLASS_INHERITED(TCustomCatUFFixingElementItem, TCustomCatUFSystemElementItem)
ZRG_STREAM_CLASS(TCatSpinkaDoListwyItem, TCustomCatUFFixingElementItem, 589)
ZRG_STREAM_CLASS(TCatPrzewiazkaItem, TCustomCatUFFixingElementItem, 581)
ZRG_STREAM_CLASS(TCatOpaskaItem, TCustomCatUFFixingElementItem, 587)

namespace {
constexpr qint64 KNoSpacingStepWarning = 199480; // rail row without a positive spacing step
constexpr double KDnzTolerance = 0.00001;

bool Def(double v) { return !IsUndefinedReal(v); }
double OrZero(double v) { return Def(v) ? v : 0.0; }
// Only the undefined marker falls back; an entered 0 is kept as a value.
qint32 Or(qint32 entered, qint32 fallback) { return IsUndefinedInt(entered) ? fallback : entered; }
} // namespace

// ------------------------------------------------------------------ TListwaSizeItem

TListwaSizeItem::TListwaSizeItem() = default;
TListwaSizeItem::~TListwaSizeItem() = default;

QString TListwaSizeItem::GetSize() const
{
    // The values must stand in placeholder order, length first, then the largest diameter.
    return UFRowSizeText(*this, {GetL(), FDnzMax}, "%.2n×%.3n", "%.2n×%.2n", "%.0n×%.0n");
}

void TListwaSizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    // The need comes in metres, so the row's length is what turns it into pieces.
    CalcPackagesByUnits(instance, row, need, GetL());
}

// This is the stored order, with TMax before TMin. All three are reals, so a swapped pair would
// load without an error and exchange the values.
const TStreamField<TListwaSizeItem> TListwaSizeItem::KFields[] = {&TListwaSizeItem::FTMax, &TListwaSizeItem::FTMin,
                                                                  &TListwaSizeItem::FTStep};

// ------------------------------------------------------------------ TCatListwaItem

TCatListwaItem::TCatListwaItem() : TUFRowsElementItem(KTyp, UFUnit::M, KPerAreaUsage, UFUnit::M) {}
TCatListwaItem::~TCatListwaItem() = default;

TListwaSizeItem *TCatListwaItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    TListwaSizeItem *taken = ChooseInnermostByDnz<TListwaSizeItem>(*this, params.PipeDnz, KDnzTolerance);
    // The spacings belong to the row just taken. When no range holds the diameter, the method
    // returns null and publishes none.
    if (taken)
        ListUFRowSpacings(*this, *taken, taken->GetTMin(), taken->GetTMax(), taken->GetTStep(), KNoSpacingStepWarning);
    return taken;
}

double TCatListwaItem::MetresFor(double area) const
{
    const double entered = GetD_UsageUnitsCount();
    // An entered count applies only together with the m/m2 unit; under another unit it is ignored.
    // So 20 m2 needs 14 m by default and 18 m with an entered 0.9, while an entered 0 gives 0 m.
    const bool perArea = GetUsageUnit() == KPerAreaUsage && Def(entered);
    return area * (perArea ? entered : KMetresPerArea);
}

IElementSizeItem *TCatListwaItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                 TElementMatSetSingleGroupResult *group)
{
    // Metres, as the item unit says; the packages count the rails out of them.
    return AddResultRow(ChooseSize(params), MetresFor(params.Area), group);
}

// ------------------------------------------------------------------ TCustomCatUFFixingElementItem

TCustomCatUFFixingElementItem::TCustomCatUFFixingElementItem() = default;
TCustomCatUFFixingElementItem::~TCustomCatUFFixingElementItem() = default;

qint32 TCustomCatUFFixingElementItem::GetItemUnit() const { return Or(GetD_ItemUnit(), UFUnit::Pieces); }

void TCustomCatUFFixingElementItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row,
                                                 double need)
{
    CalcPackagesByPieces(instance, row, need);
}

double TCustomCatUFFixingElementItem::Consumption() const { return OrZero(GetD_UsageUnitsCount()); }

IElementSizeItem *TCustomCatUFFixingElementItem::AddOwnRow(double need, TElementMatSetSingleGroupResult *group,
                                                           bool wanted)
{
    auto result = std::make_unique<TElementMatSetResultItem>();
    // The element stands in for a size row, so it is both the link and the instance given to the
    // packing.
    result->Link = this;
    result->Typ = GetTyp();
    result->TypCaption = UFElementTypeCaption(GetTyp());
    result->ElementSymbol = GetDisplaySymbol();
    result->CountRequired = need;
    result->ItemUnit = GetItemUnit();
    result->CatNumber = GetCatSymbol();
    // This is a virtual call, so the clip's override decides here whether a need of 0 is packed at
    // all.
    CalcPackages(this, *result, need);
    // An unwanted row is freed on return. The caller gets the element either way, so the result
    // pointer does not tell whether a row was added; the matched flag does.
    if (group && wanted)
        group->AddRow(std::move(result));
    return this;
}

// ------------------------------------------------------------------ rail clip

TCatSpinkaDoListwyItem::TCatSpinkaDoListwyItem() { SetTyp(KTyp); }
TCatSpinkaDoListwyItem::~TCatSpinkaDoListwyItem() = default;

qint32 TCatSpinkaDoListwyItem::GetUsageUnit() const { return Or(GetD_UsageUnit(), 2); }

IElementSizeItem *TCatSpinkaDoListwyItem::MakeResultItem(const TElementMatSetSelectionParams &,
                                                         TElementMatSetSingleGroupResult *group)
{
    const TElementMatSetResultItem *rail = group ? group->FindRowByTyp(TCatListwaItem::KTyp) : nullptr;
    SetMatched(rail != nullptr);
    // The rail's CountRequired is in metres, not in rails. Rounding comes before the cut, so 2
    // clips per metre on 13.8 m give 27.6 and then 28.
    const double need = rail ? std::trunc(RoundToDecimals(0, Consumption() * OrZero(rail->CountRequired))) : 0.0;
    return AddOwnRow(need, group, rail != nullptr);
}

void TCatSpinkaDoListwyItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    // MakeResultItem passes a whole number, so an exact comparison with 0 is enough.
    if (need == 0)
        return;
    CalcPackagesByPieces(instance, row, need);
}

// ------------------------------------------------------------------ NET band

TCatPrzewiazkaItem::TCatPrzewiazkaItem() { SetTyp(KTyp); }
TCatPrzewiazkaItem::~TCatPrzewiazkaItem() = default;

qint32 TCatPrzewiazkaItem::GetUsageUnit() const { return Or(GetD_UsageUnit(), 3); }

IElementSizeItem *TCatPrzewiazkaItem::MakeResultItem(const TElementMatSetSelectionParams &,
                                                     TElementMatSetSingleGroupResult *group)
{
    const TElementMatSetResultItem *mesh = group ? group->FindRowByTyp(TCatSiatkaNetItem::KTyp) : nullptr;
    SetMatched(mesh != nullptr);
    double need = 0;
    if (mesh) {
        // If the link is not a NET size row, both sides stay 0 and so does the need, but the band
        // is still matched and gets its row.
        const auto *size = dynamic_cast<const TSiatkaNetSizeItem *>(mesh->Link);
        const double l = size ? OrZero(size->GetL()) : 0.0;
        const double w = size ? OrZero(size->GetW()) : 0.0;
        const double required = OrZero(mesh->CountRequired);
        double meshes = 0;
        // A mesh row in pieces is counted as it stands; in another unit its quantity is taken as
        // an area. So 25 m2 of 2 × 1 m meshes is 12.5, cut to 12 meshes.
        if (mesh->ItemUnit == UFUnit::Pieces)
            meshes = std::trunc(required);
        else if (l * w > 0)
            // A mesh without an area counts none rather than dividing by it.
            meshes = std::trunc(required / (l * w));
        // Each mesh counts one length and one width: 12 meshes of 2 × 1 m make 36 m, and 1.4 bands
        // per metre give 50.4, cut to 50. Unlike the clip's need, this one is never rounded up.
        need = std::trunc((w + l) * meshes * Consumption());
    }
    return AddOwnRow(need, group, mesh != nullptr);
}

// ------------------------------------------------------------------ NET clamp

TCatOpaskaItem::TCatOpaskaItem() { SetTyp(KTyp); }
TCatOpaskaItem::~TCatOpaskaItem() = default;

qint32 TCatOpaskaItem::GetUsageUnit() const { return Or(GetD_UsageUnit(), 2); }

IElementSizeItem *TCatOpaskaItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                 TElementMatSetSingleGroupResult *group)
{
    SetMatched(true);
    // No other row is consulted, so the clamp is added whenever there is a group, even with a need
    // of 0. An undefined pipe length counts as 0; 2 clamps per metre on 85.3 m give 170.6, rounded
    // to 171.
    return AddOwnRow(std::trunc(RoundToDecimals(0, Consumption() * OrZero(params.PipeLength))), group, true);
}
