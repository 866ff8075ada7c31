/*
 * Chooses the conduit and the pipe guide by pipe diameter, both through RowOfDiameter, and reports
 * what the coil needs. The conduit leaves its result row to AddResultRow with a fixed count per
 * coil. The pipe guide builds its own result, taking the quantity from the chosen row, and its
 * ChooseSize also rewrites the element's spacing texts.
 */
#include "underfloor/elements/CatUFPipeGuideElementItems.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "underfloor/elements/ElementMatSetResults.h"

ZRG_STREAM_CLASS_INHERITED(TPeszelSizeItem, TCustomUFLengthDnzSizeItem)
ZRG_STREAM_CLASS(TCatPeszelItem, TCustomCatUFDefaultsElementItem, 637)
ZRG_STREAM_CLASS_INHERITED(TProwadnicaRurySizeItem, TCustomUFDnzSizeItem)
ZRG_STREAM_CLASS(TCatProwadnicaRuryItem, TCustomCatUFDefaultsElementItem, 642)

namespace {
bool Def(double v) { return !IsUndefinedReal(v); }

// The narrowest fitting range, of equal ranges the last; no tolerance.
template <class Row> Row *RowOfDiameter(const TCustomCatElementMatWithSizesItem &element, double dnz)
{
    Row *taken = nullptr;
    for (qint32 i = 0; i < element.GetSizeCount(); ++i) {
        auto *row = static_cast<Row *>(element.GetSize(i));
        // Rows without an upper diameter never match. Both bounds are inclusive, so 0.016 fits
        // 0.014–0.016.
        if (!Def(row->GetDnzMax()) || !(row->GetDnzMin() <= dnz && dnz <= row->GetDnzMax()))
            continue;
        // A later row replaces the taken one only if its range lies inside it, whatever its width:
        // for 0.016, after 0.010–0.020 the slightly narrower 0.015–0.024 is passed over.
        if (!taken || (row->GetDnzMin() >= taken->GetDnzMin() && row->GetDnzMax() <= taken->GetDnzMax()))
            taken = row;
    }
    return taken;
}
} // namespace

// ------------------------------------------------------------------ conduit

TPeszelSizeItem::TPeszelSizeItem() = default;
TPeszelSizeItem::~TPeszelSizeItem() = default;

TCatPeszelItem::TCatPeszelItem() : TUFRowsElementItem(KTyp, UFUnit::M, 10, UFUnit::M) {}
TCatPeszelItem::~TCatPeszelItem() = default;

TPeszelSizeItem *TCatPeszelItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    return RowOfDiameter<TPeszelSizeItem>(*this, params.PipeDnz);
}

IElementSizeItem *TCatPeszelItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                 TElementMatSetSingleGroupResult *group)
{
    // Asked once per coil: the coil's own two, not two per coil for every coil of the room.
    return AddResultRow(ChooseSize(params), KPerCoil, group);
}

// ------------------------------------------------------------------ pipe guide

TProwadnicaRurySizeItem::TProwadnicaRurySizeItem() = default;
TProwadnicaRurySizeItem::~TProwadnicaRurySizeItem() = default;

TCatProwadnicaRuryItem::TCatProwadnicaRuryItem() : TUFRowsElementItem(KTyp, UFUnit::Pieces, 2, UFUnit::M)
{
}

TCatProwadnicaRuryItem::~TCatProwadnicaRuryItem() = default;

TProwadnicaRurySizeItem *TCatProwadnicaRuryItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    TProwadnicaRurySizeItem *row = RowOfDiameter<TProwadnicaRurySizeItem>(*this, params.PipeDnz);
    // Leaving before the clear keeps the earlier spacing texts when no row fits.
    if (!row)
        return nullptr;
    ClearSpacingTexts();
    // Gives six texts, 0.05 to 0.30 m. The limit sits just above 0.30 so that rounding in the
    // repeated addition cannot drop the last step.
    for (double spacing = 0.05; spacing <= 0.301; spacing += 0.05)
        AddSpacingText(UFSpacingText(spacing));
    return row;
}

IElementSizeItem *TCatProwadnicaRuryItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                         TElementMatSetSingleGroupResult *group)
{
    TProwadnicaRurySizeItem *row = ChooseSize(params);
    // Set before the early return, so that a failed choice is recorded too.
    SetMatched(row != nullptr);
    if (!row)
        return nullptr;
    // The row's own quantity is the whole need; neither pipe length nor area enters.
    const double need = row->GetD_UsageUnitsCount();
    std::unique_ptr<TElementMatSetResultItem> result = NewUFElementResultRow(*this, row, need);
    result->Size = row->GetSize();
    // Has to run before the move below, which leaves result empty.
    row->CalcPackages(row, *result, need);
    // Without a group the result is discarded, yet the chosen row is still returned.
    if (group)
        group->AddRow(std::move(result));
    return row;
}
