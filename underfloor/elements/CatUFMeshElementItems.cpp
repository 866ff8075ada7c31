/*
 * Chooses a catalogue row for the heat sheet and for the NET mesh and turns the coil's area into a
 * result row. Both MakeResultItem methods hand the row from ChooseSize and params.Area to
 * AddResultRow, without testing for a missing row first. The sheet's choice ignores the selection
 * parameters, while the mesh's choice compares spacing and also rewrites the element's spacing
 * texts, so calling it changes the element.
 */
#include "underfloor/elements/CatUFMeshElementItems.h"

#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "underfloor/elements/ElementMatSetResults.h"

ZRG_STREAM_CLASS_INHERITED(TBlachaSizeItem, TCustomUFBoardSizeItem)
ZRG_STREAM_CLASS(TCatBlachaItem, TCustomCatUFBoardElementItem, 635)
ZRG_STREAM_CLASS_INHERITED(TSiatkaNetSizeItem, TCustomUFElementSizeItem)
ZRG_STREAM_CLASS(TCatSiatkaNetItem, TCustomCatUFDefaultsElementItem, 591)

namespace {
bool Def(double v) { return !IsUndefinedReal(v); }
} // namespace

// ------------------------------------------------------------------ heat sheet

TBlachaSizeItem::TBlachaSizeItem() = default;
TBlachaSizeItem::~TBlachaSizeItem() = default;

QString TBlachaSizeItem::GetUniqueSymbol() const
{
    return UFRowUniqueSymbol(*this, {GetL(), GetW()});
}

TCatBlachaItem::TCatBlachaItem() { SetTyp(KTyp); }
TCatBlachaItem::~TCatBlachaItem() = default;

TBlachaSizeItem *TCatBlachaItem::GetFirstSizeItem() const { return static_cast<TBlachaSizeItem *>(GetSize(0)); }

TBlachaSizeItem *TCatBlachaItem::ChooseSize(const TElementMatSetSelectionParams &) { return GetFirstSizeItem(); }

IElementSizeItem *TCatBlachaItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                 TElementMatSetSingleGroupResult *group)
{
    return AddResultRow(ChooseSize(params), params.Area, group);
}

// ------------------------------------------------------------------ NET mesh

TSiatkaNetSizeItem::TSiatkaNetSizeItem() : FL(UndefReal), FW(UndefReal), FT(UndefReal) {}
TSiatkaNetSizeItem::~TSiatkaNetSizeItem() = default;

QString TSiatkaNetSizeItem::GetDescription() const { return TCustomElementMatItemSize::GetDescription(); }

QString TSiatkaNetSizeItem::GetSize() const
{
    return UFRowSizeText(*this, {FL, FW, FT}, "%.2n×%.2n×%.2n", "%.2n×%.2n×%.2n", "%.0n×%.0n×%.0n");
}

QString TSiatkaNetSizeItem::GetUniqueSymbol() const
{
    return UFRowUniqueSymbol(*this, {FL, FW});
}

void TSiatkaNetSizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    // One piece covers L × W, so a 2 m by 1 m mesh counts as 2 m2. If either side is undefined,
    // the unit size is passed as undefined instead of being multiplied out.
    CalcPackagesByUnits(instance, row, need, Def(FL) && Def(FW) ? FL * FW : UndefReal);
    if (!instance)
        return;
    // Must follow the shared calculation, because it replaces the total set there: 3 pieces at
    // 10.333 stay 30.999.
    row.TotalPrice = row.CountCalculated * row.ItemPrice;
    row.TotalPriceByCountRequired = 0;
}

const TStreamField<TSiatkaNetSizeItem> TSiatkaNetSizeItem::KFields[] = {
    &TSiatkaNetSizeItem::FL, &TSiatkaNetSizeItem::FW, &TSiatkaNetSizeItem::FT};

TCatSiatkaNetItem::TCatSiatkaNetItem() : TUFRowsElementItem(KTyp, UFUnit::M2, 9, UFUnit::M) {}
TCatSiatkaNetItem::~TCatSiatkaNetItem() = default;

TSiatkaNetSizeItem *TCatSiatkaNetItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    TSiatkaNetSizeItem *taken = nullptr;
    // The loop ends at the first hit. A spacing that is not above zero accepts row 0; otherwise
    // the comparison is exact, with no tolerance.
    for (qint32 i = 0; i < GetSizeCount() && !taken; ++i)
        if (!(params.Spacing > 0) || GetSizeItem(i)->GetT() == params.Spacing)
            taken = GetSizeItem(i);
    // Without a match the earlier spacing texts stay. A matched row with undefined T clears them
    // and adds none.
    if (taken) {
        ClearSpacingTexts();
        if (Def(taken->GetT()))
            AddSpacingText(UFSpacingText(taken->GetT()));
    }
    return taken;
}

IElementSizeItem *TCatSiatkaNetItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                    TElementMatSetSingleGroupResult *group)
{
    return AddResultRow(ChooseSize(params), params.Area, group);
}
