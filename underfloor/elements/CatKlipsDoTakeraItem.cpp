#include "underfloor/elements/CatKlipsDoTakeraItem.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "underfloor/elements/ElementMatSetResults.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TKlipsDoTakeraSizeItem, TCustomUFElementSizeItem)
ZRG_STREAM_CLASS(TCatKlipsDoTakeraItem, TCustomCatUFDefaultsElementItem, 574)

namespace {
constexpr qint64 KNoConsumptionWarning = 199471; // a size row without its own consumption
constexpr double KDnzTolerance = 0.00001;

bool Def(double v) { return !IsUndefinedReal(v); }
double Key(double v) { return Def(v) ? v : 0.0; }
} // namespace

// ------------------------------------------------------------------ TKlipsDoTakeraSizeItem

TKlipsDoTakeraSizeItem::TKlipsDoTakeraSizeItem() : FDnzMin(UndefReal), FDnzMax(UndefReal) {}
TKlipsDoTakeraSizeItem::~TKlipsDoTakeraSizeItem() = default;

TCatKlipsDoTakeraItem *TKlipsDoTakeraSizeItem::GetKlipsElement() const
{
    return static_cast<TCatKlipsDoTakeraItem *>(GetElement());
}

QString TKlipsDoTakeraSizeItem::GetSize() const
{
    return UFRowSizeText(*this, {FDnzMin, FDnzMax}, "%.3n×%.3n", "%.2n×%.2n", "%.0n×%.0n");
}

QString TKlipsDoTakeraSizeItem::GetUniqueSymbol() const
{
    return UFRowUniqueSymbol(*this, {FDnzMin, FDnzMax});
}

void TKlipsDoTakeraSizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    CalcPackagesByPieces(instance, row, need);
}

const TStreamField<TKlipsDoTakeraSizeItem> TKlipsDoTakeraSizeItem::KFields[] = {
    &TKlipsDoTakeraSizeItem::FDnzMin, &TKlipsDoTakeraSizeItem::FDnzMax};

// ------------------------------------------------------------------ TCatKlipsDoTakeraItem

TCatKlipsDoTakeraItem::TCatKlipsDoTakeraItem() : TUFRowsElementItem(KTyp, UFUnit::Pieces, 2, UFUnit::M) {}
TCatKlipsDoTakeraItem::~TCatKlipsDoTakeraItem() = default;

bool TCatKlipsDoTakeraItem::SizeLess(const TCustomElementMatItemSize &a, const TCustomElementMatItemSize &b) const
{
    const auto &ra = static_cast<const TKlipsDoTakeraSizeItem &>(a);
    const auto &rb = static_cast<const TKlipsDoTakeraSizeItem &>(b);
    const double ka = Key(ra.GetDnzMin()), kb = Key(rb.GetDnzMin());
    if (ka != kb)
        return ka < kb;
    return ra.IsEmpty() && !rb.IsEmpty();
}

TKlipsDoTakeraSizeItem *TCatKlipsDoTakeraItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    TKlipsDoTakeraSizeItem *taken = nullptr;
    for (qint32 i = 0; i < GetSizeCount(); ++i) {
        TKlipsDoTakeraSizeItem *row = GetSizeItem(i);
        if (Def(params.PipeDnz) &&
            !IsRealInRangeTol(params.PipeDnz, row->GetDnzMin(), row->GetDnzMax(), KDnzTolerance))
            continue;
        if (!taken || (row->GetDnzMin() - KDnzTolerance > taken->GetDnzMin() &&
                       row->GetDnzMax() + KDnzTolerance < taken->GetDnzMax()))
            taken = row;
    }
    if (!taken)
        return nullptr;
    ClearSpacingTexts();
    for (double spacing = 0.05; spacing <= 0.301; spacing += 0.05)
        AddSpacingText(UFSpacingText(spacing));
    return taken;
}

IElementSizeItem *TCatKlipsDoTakeraItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                        TElementMatSetSingleGroupResult *group)
{
    TKlipsDoTakeraSizeItem *row = ChooseSize(params);
    SetMatched(row != nullptr);
    if (!row)
        return nullptr;
    const double perMetre = row->GetD_UsageUnitsCount();
    if (!Def(perMetre) || !Def(params.PipeLength)) {
        // Without its own consumption the row cannot say how many clips are needed.
        SetMatched(false);
        WarningBoxFmt(KNoConsumptionWarning, {GetDisplaySymbol(), row->GetCatSymbol()});
        return nullptr;
    }
    const double need = std::trunc(RoundToDecimals(0, perMetre * params.PipeLength));
    return AddResultRow(row, need, group);
}
