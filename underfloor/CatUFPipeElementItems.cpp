/*
 * Chooses the size row of holders, metal profiles and protective sleeves for a pipe and turns it
 * into a result row with the quantity needed. MakeResultItem asks ChooseSize for a row by the
 * pipe's outer diameter and hands it to AddResultRow with the need: a rounded count for holders,
 * the pipe length for profiles and a fixed amount per coil for sleeves. The size rows of profiles
 * and sleeves also form their size texts and symbols, count packages, and read and write their
 * fields through one field table each.
 */
#include "underfloor/CatUFPipeElementItems.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "underfloor/ElementMatSetResults.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TUchwytSizeItem, TKlipsDoTakeraSizeItem)
ZRG_STREAM_CLASS(TCatUchwytItem, TCustomCatUFSystemElementSizesItem, 580)
ZRG_STREAM_CLASS_INHERITED(TProfilMetalowySizeItem, TCustomUFElementSizeItem)
ZRG_STREAM_CLASS(TCatProfilMetalowyItem, TCustomCatUFSystemElementSizesItem, 583)
ZRG_STREAM_CLASS_INHERITED(TTulejaOchronnaSizeItem, TCustomUFElementSizeItem)
ZRG_STREAM_CLASS(TCatTulejaOchronnaItem, TCustomCatUFSystemElementSizesItem, 590)

namespace {
constexpr qint64 KNoConsumptionWarning = 199471; // a size row without its own consumption
// Slack in the comparison of diameters, so that rounding noise in a stored limit does not shut out
// a pipe that lies exactly on it.
constexpr double KDnzTolerance = 0.00001;

bool Def(double v) { return !IsUndefinedReal(v); }
// An entered 0 counts as entered; only the undefined integer gives way to the fallback.
qint32 Or(qint32 entered, qint32 fallback) { return IsUndefinedInt(entered) ? fallback : entered; }
} // namespace

// ------------------------------------------------------------------ holder

TUchwytSizeItem::TUchwytSizeItem() = default;
TUchwytSizeItem::~TUchwytSizeItem() = default;

TCatUchwytItem::TCatUchwytItem() { SetTyp(KTyp); }
TCatUchwytItem::~TCatUchwytItem() = default;

// The three unit getters give the item's own entry first and the holder's usual unit when none is
// entered.
qint32 TCatUchwytItem::GetItemUnit() const { return Or(GetD_ItemUnit(), UFUnit::Pieces); }
qint32 TCatUchwytItem::GetUsageUnit() const { return Or(GetD_UsageUnit(), 2); }
qint32 TCatUchwytItem::GetUnitSize() const { return Or(GetD_UnitSize(), UFUnit::M); }

TUchwytSizeItem *TCatUchwytItem::GetSizeItem(qint32 index) const
{
    // The cast holds because NewSize makes the rows of this item as TUchwytSizeItem; the two have
    // to change together.
    return static_cast<TUchwytSizeItem *>(GetSize(index));
}

std::unique_ptr<TCustomElementMatItemSize> TCatUchwytItem::NewSize() const
{
    return std::make_unique<TUchwytSizeItem>();
}

// Takes the narrowest fitting row in one pass and null when none fits. For a pipe of 16 and the
// rows 10 to 20, 14 to 18 and 14 to 20, the first is taken, the second replaces it because both
// its limits lie inside, and the third does not.
TUchwytSizeItem *TCatUchwytItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    TUchwytSizeItem *taken = nullptr;
    for (qint32 i = 0; i < GetSizeCount(); ++i) {
        TUchwytSizeItem *row = GetSizeItem(i);
        // Without a pipe diameter no row is ruled out, and only the nesting of the ranges decides.
        if (Def(params.PipeDnz) &&
            !IsRealInRangeTol(params.PipeDnz, row->GetDnzMin(), row->GetDnzMax(), KDnzTolerance))
            continue;
        // Both limits must lie inside by more than the tolerance, so of rows with equal ranges, or
        // ranges that share a limit, the earlier one stays.
        if (!taken || (row->GetDnzMin() - KDnzTolerance > taken->GetDnzMin() &&
                       row->GetDnzMax() + KDnzTolerance < taken->GetDnzMax()))
            taken = row;
    }
    return taken;
}

IElementSizeItem *TCatUchwytItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                 TElementMatSetSingleGroupResult *group)
{
    TUchwytSizeItem *row = ChooseSize(params);
    // Set on every call, so that the mark of an earlier selection does not remain; a missing row
    // returns null without a message.
    SetMatched(row != nullptr);
    if (!row)
        return nullptr;
    const double perMetre = row->GetD_UsageUnitsCount();
    // A matching row is not enough: with the consumption or the pipe length undefined, the product
    // below would be built on the undefined value.
    if (!Def(perMetre) || !Def(params.PipeLength)) {
        // Without its own consumption the row cannot say how many holders are needed.
        SetMatched(false);
        // Names both the item and the row, so that the user can find the entry to complete.
        WarningBoxFmt(KNoConsumptionWarning, {GetDisplaySymbol(), row->GetCatSymbol()});
        return nullptr;
    }
    // Rounding comes before the cut to a whole number, which alone would lose a piece: 2 per metre
    // over 50.3 m is 100.6 and gives 101, not 100.
    return AddResultRow(row, std::trunc(RoundToDecimals(0, perMetre * params.PipeLength)), group);
}

// ------------------------------------------------------------------ metal profile

TProfilMetalowySizeItem::TProfilMetalowySizeItem()
    : FL(UndefReal), FDnzMax(UndefReal), FDnzMin(UndefReal), FW(UndefReal), FD(UndefReal), FH(UndefReal)
{
}

TProfilMetalowySizeItem::~TProfilMetalowySizeItem() = default;

// Without a height of its own the profile counts as high as the largest pipe it takes: with
// FDnzMax 20 and FH undefined the answer is 20. FH itself stays undefined, so IsEmpty and Store
// still see what was entered.
double TProfilMetalowySizeItem::GetH() const { return Def(FH) ? FH : FDnzMax; }

QString TProfilMetalowySizeItem::GetSize() const
{
    return UFRowSizeText(*this, {FL, FW, FD}, "%.2n×%.2n×%.4n", "%.2n×%.2n×%.2n", "%.0n×%.0n×%.0n");
}

QString TProfilMetalowySizeItem::GetUniqueSymbol() const
{
    // The pipe range is not among the fields passed, so rows that differ only in FDnzMin or
    // FDnzMax pass the same values.
    return UFRowUniqueSymbol(*this, {FL, FW, FD});
}

void TProfilMetalowySizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    // Profiles are needed by length, so the row's own length FL is handed on as the unit of the
    // package count.
    CalcPackagesByUnits(instance, row, need, FL);
}

// IsEmpty, Load, Store and CopyFieldsTo all work from this table. A new field left out of it would
// be neither saved nor copied, and changing the entries changes the stream layout of the row.
const TUFRowField<TProfilMetalowySizeItem> TProfilMetalowySizeItem::KFields[] = {
    &TProfilMetalowySizeItem::FL, &TProfilMetalowySizeItem::FDnzMax, &TProfilMetalowySizeItem::FDnzMin,
    &TProfilMetalowySizeItem::FW, &TProfilMetalowySizeItem::FD, &TProfilMetalowySizeItem::FH};

bool TProfilMetalowySizeItem::IsEmpty() const
{
    return IsBaseEmpty() && UFRowFieldsUndefined(*this, KFields);
}

void TProfilMetalowySizeItem::Load(TObjectStream &stream)
{
    // The order is base, description, table fields, and it must match Store step by step, or every
    // later value is read from the wrong place.
    TCustomElementMatItemSize::Load(stream);
    SetD_Description(stream.ReadString());
    LoadUFRowFields(stream, *this, KFields);
}

void TProfilMetalowySizeItem::Store(TObjectStream &stream)
{
    TCustomElementMatItemSize::Store(stream);
    stream.WriteString(GetD_Description());
    StoreUFRowFields(stream, *this, KFields);
}

void TProfilMetalowySizeItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomElementMatItemSize::CopyFieldsTo(target);
    CopyUFRowFields(*this, static_cast<TProfilMetalowySizeItem &>(target), KFields);
}

TCatProfilMetalowyItem::TCatProfilMetalowyItem() : FLambda(UndefReal) { SetTyp(KTyp); }
TCatProfilMetalowyItem::~TCatProfilMetalowyItem() = default;

qint32 TCatProfilMetalowyItem::GetItemUnit() const { return Or(GetD_ItemUnit(), UFUnit::M); }
qint32 TCatProfilMetalowyItem::GetUsageUnit() const { return Or(GetD_UsageUnit(), 20); }
qint32 TCatProfilMetalowyItem::GetUnitSize() const { return Or(GetD_UnitSize(), UFUnit::M); }

TProfilMetalowySizeItem *TCatProfilMetalowyItem::GetSizeItem(qint32 index) const
{
    return static_cast<TProfilMetalowySizeItem *>(GetSize(index));
}

std::unique_ptr<TCustomElementMatItemSize> TCatProfilMetalowyItem::NewSize() const
{
    return std::make_unique<TProfilMetalowySizeItem>();
}

TProfilMetalowySizeItem *TCatProfilMetalowyItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    // With no diameter to compare, the first row stands in, and null is returned when the item has
    // no rows.
    if (!Def(params.PipeDnz))
        return GetSizeCount() > 0 ? GetSizeItem(0) : nullptr;
    // The tolerance is 0 here, unlike for holders and sleeves.
    return ChooseInnermostByDnz<TProfilMetalowySizeItem>(*this, params.PipeDnz, 0);
}

IElementSizeItem *TCatProfilMetalowyItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                         TElementMatSetSingleGroupResult *group)
{
    // The need is the pipe length itself. A null choice is passed on as well, so AddResultRow has
    // to keep accepting one.
    return AddResultRow(ChooseSize(params), params.PipeLength, group);
}

// One double is read and one written; the pair must stay alike for the item to be read back.
void TCatProfilMetalowyItem::LoadOwnFields(TObjectStream &stream) { FLambda = stream.ReadDouble(); }
void TCatProfilMetalowyItem::StoreOwnFields(TObjectStream &stream) { stream.WriteDouble(FLambda); }

void TCatProfilMetalowyItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomCatUFSystemElementSizesItem::CopyFieldsTo(target);
    static_cast<TCatProfilMetalowyItem &>(target).FLambda = FLambda;
}

// ------------------------------------------------------------------ protective sleeve

TTulejaOchronnaSizeItem::TTulejaOchronnaSizeItem() : FL(UndefReal), FDnzMax(UndefReal), FDnzMin(UndefReal) {}
TTulejaOchronnaSizeItem::~TTulejaOchronnaSizeItem() = default;

QString TTulejaOchronnaSizeItem::GetSize() const
{
    return UFRowSizeText(*this, {FDnzMax, FL}, "%.3n×%.2n", "%.2n×%.2n", "%.0n×%.0n");
}

QString TTulejaOchronnaSizeItem::GetUniqueSymbol() const
{
    // Unlike the profile's symbol, this one takes in the pipe range, so sleeves of equal length
    // for different pipes pass different values.
    return UFRowUniqueSymbol(*this, {FL, FDnzMin, FDnzMax});
}

void TTulejaOchronnaSizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    // The need is already a number of pieces, so the length FL plays no part in the packages.
    CalcPackagesByPieces(instance, row, need);
}

// Serves the sleeve row as the profile's table serves the profile: emptiness, streaming and
// copying follow it.
const TUFRowField<TTulejaOchronnaSizeItem> TTulejaOchronnaSizeItem::KFields[] = {
    &TTulejaOchronnaSizeItem::FL, &TTulejaOchronnaSizeItem::FDnzMax, &TTulejaOchronnaSizeItem::FDnzMin};

bool TTulejaOchronnaSizeItem::IsEmpty() const
{
    return IsBaseEmpty() && UFRowFieldsUndefined(*this, KFields);
}

void TTulejaOchronnaSizeItem::Load(TObjectStream &stream)
{
    TCustomElementMatItemSize::Load(stream);
    SetD_Description(stream.ReadString());
    LoadUFRowFields(stream, *this, KFields);
}

void TTulejaOchronnaSizeItem::Store(TObjectStream &stream)
{
    TCustomElementMatItemSize::Store(stream);
    stream.WriteString(GetD_Description());
    StoreUFRowFields(stream, *this, KFields);
}

void TTulejaOchronnaSizeItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomElementMatItemSize::CopyFieldsTo(target);
    CopyUFRowFields(*this, static_cast<TTulejaOchronnaSizeItem &>(target), KFields);
}

TCatTulejaOchronnaItem::TCatTulejaOchronnaItem() { SetTyp(KTyp); }
TCatTulejaOchronnaItem::~TCatTulejaOchronnaItem() = default;

qint32 TCatTulejaOchronnaItem::GetItemUnit() const { return Or(GetD_ItemUnit(), UFUnit::M); }
qint32 TCatTulejaOchronnaItem::GetUsageUnit() const { return Or(GetD_UsageUnit(), 10); }
qint32 TCatTulejaOchronnaItem::GetUnitSize() const { return Or(GetD_UnitSize(), UFUnit::M); }

TTulejaOchronnaSizeItem *TCatTulejaOchronnaItem::GetSizeItem(qint32 index) const
{
    return static_cast<TTulejaOchronnaSizeItem *>(GetSize(index));
}

std::unique_ptr<TCustomElementMatItemSize> TCatTulejaOchronnaItem::NewSize() const
{
    return std::make_unique<TTulejaOchronnaSizeItem>();
}

TTulejaOchronnaSizeItem *TCatTulejaOchronnaItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    // An undefined diameter gets no branch of its own here, unlike in the profile, and goes to the
    // search as it is.
    return ChooseInnermostByDnz<TTulejaOchronnaSizeItem>(*this, params.PipeDnz, KDnzTolerance);
}

// The need does not depend on PipeLength: a coil of 50 m and one of 120 m order the same amount.
IElementSizeItem *TCatTulejaOchronnaItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                         TElementMatSetSingleGroupResult *group)
{
    // The pass asks once for every coil, so each coil orders its own pair only.
    return AddResultRow(ChooseSize(params), KPerCoil, group);
}
