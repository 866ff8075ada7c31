/*
 * Works out how much screed plasticiser a coil needs and puts it into a result row with its
 * packages. The element takes its first size row and multiplies that row's usage count by the
 * screed volume or by the area, as the row's usage unit says. The same row then splits the need
 * into pieces by their mass and volume. The result must be complete before it is moved into the
 * group, because the move leaves the local pointer empty.
 */
#include "underfloor/elements/CatPlastyfikatorItem.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "underfloor/elements/CatUFRoomElementItems.h"
#include "underfloor/elements/ElementMatSetResults.h"

ZRG_STREAM_CLASS_INHERITED(TPlastyfikatorSizeItem, TCustomElementMatItemSize)
ZRG_STREAM_CLASS(TCatPlastyfikatorItem, TCustomCatUFSystemElementSizesItem, 576)

namespace {
// Usage units of the plasticiser.
constexpr qint32 KKgPerM3 = 5, KKgPerM2 = 6, KLPerM3 = 7, KLPerM2 = 8;

bool Def(double v) { return !IsUndefinedReal(v); }
} // namespace

TPlastyfikatorSizeItem::TPlastyfikatorSizeItem() : FD_M(UndefReal), FD_V(UndefReal) {}
TPlastyfikatorSizeItem::~TPlastyfikatorSizeItem() = default;

double TPlastyfikatorSizeItem::GetPieceSize() const
{
    // A piece given by its mass or its volume alone is not counted as undefined plus the other.
    if (!Def(FD_M))
        return FD_V;
    // With M = 5 and V undefined the piece is 5. With both undefined the branch above has already
    // returned the undefined V, so the size comes out undefined and not zero.
    return Def(FD_V) ? FD_M + FD_V : FD_M;
}

QString TPlastyfikatorSizeItem::GetDescription() const
{
    return GetElement() ? GetElement()->GetDescription() : QString();
}

qint32 TPlastyfikatorSizeItem::GetItemUnit() const
{
    return IsUndefinedInt(GetD_ItemUnit()) ? UFUnit::Kg : GetD_ItemUnit();
}

qint32 TPlastyfikatorSizeItem::GetUnitSize() const
{
    return IsUndefinedInt(GetD_UnitSize()) ? GetItemUnit() : GetD_UnitSize();
}

qint32 TPlastyfikatorSizeItem::GetUsageUnit() const
{
    const qint32 unit = GetD_UsageUnit();
    return IsUndefinedInt(unit) ? KLPerM2 : unit;
}

QString TPlastyfikatorSizeItem::GetSize() const
{
    // An entered text wins over the numbers, and mass over volume. Unlike the piece size, the text
    // never combines the two.
    if (!IsBlankText(GetD_Size()))
        return GetD_Size();
    if (Def(FD_M))
        return FloatToGeneral(FD_M);
    return Def(FD_V) ? FloatToGeneral(FD_V) : QString();
}

QString TPlastyfikatorSizeItem::GetUniqueSymbol() const
{
    return UFRowUniqueSymbol(*this, {FD_M, FD_V});
}

void TPlastyfikatorSizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    CalcPackagesByUnits(instance, row, need, GetPieceSize());
}

// The order is the stream order: swapping the pointers would read stored masses as volumes.
const TStreamField<TPlastyfikatorSizeItem> TPlastyfikatorSizeItem::KFields[] = {
    &TPlastyfikatorSizeItem::FD_M, &TPlastyfikatorSizeItem::FD_V};

TCatPlastyfikatorItem::TCatPlastyfikatorItem() { SetTyp(KTyp); }
TCatPlastyfikatorItem::~TCatPlastyfikatorItem() = default;

TPlastyfikatorSizeItem *TCatPlastyfikatorItem::ChooseSize(const TElementMatSetSelectionParams &)
{
    return GetSizeItem(0);
}

IElementSizeItem *TCatPlastyfikatorItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                        TElementMatSetSingleGroupResult *group)
{
    if (!params.NeedPlastyfikator)
        return nullptr;
    TPlastyfikatorSizeItem *row = ChooseSize(params);
    SetMatched(row != nullptr);
    if (!row)
        return nullptr;
    // An undefined usage count is taken as 0, so the undefined marker never enters the product;
    // the row is still added, with a need of 0.
    const double perUnit = Def(row->GetD_UsageUnitsCount()) ? row->GetD_UsageUnitsCount() : 0.0;
    double need = 0;
    // Kilograms and litres share a formula because nothing is converted: 0.2 l/m2 on 50 m2 gives
    // 10, and 1.5 kg/m3 in 4 m3 gives 6. An entered unit outside these four leaves the need at 0.
    switch (row->GetUsageUnit()) {
    case KKgPerM3:
    case KLPerM3: need = params.ScreedVolume * perUnit; break;
    case KKgPerM2:
    case KLPerM2: need = params.Area * perUnit; break;
    default: break;
    }
    std::unique_ptr<TElementMatSetResultItem> result = NewUFElementResultRow(*this, row, need);
    result->ItemUnit = row->GetItemUnit();
    row->CalcPackages(row, *result, need);
    // Without a group the result is dropped when the method ends. In both cases the caller gets
    // the chosen size row, not the result row.
    if (group)
        group->AddRow(std::move(result));
    return row;
}
