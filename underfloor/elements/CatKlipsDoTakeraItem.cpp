/*
 * Chooses the clip row for a pipe diameter and turns it into a result row for the pipe length. The
 * search over the rows is a free function, so it also serves other elements holding rows of this
 * kind. Choosing through the element also rewrites its allowed spacings, so asking for a result
 * row changes the element as well.
 */
#include "underfloor/elements/CatKlipsDoTakeraItem.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "underfloor/elements/ElementMatSetResults.h"

ZRG_STREAM_CLASS_INHERITED(TKlipsDoTakeraSizeItem, TCustomUFDnzSizeItem)
ZRG_STREAM_CLASS(TCatKlipsDoTakeraItem, TCustomCatUFDefaultsElementItem, 574)

namespace {
constexpr double KDnzTolerance = 0.00001;

bool Def(double v) { return !IsUndefinedReal(v); }
double Key(double v) { return Def(v) ? v : 0.0; }
} // namespace

// ------------------------------------------------------------------ TKlipsDoTakeraSizeItem

TKlipsDoTakeraSizeItem::TKlipsDoTakeraSizeItem() = default;
TKlipsDoTakeraSizeItem::~TKlipsDoTakeraSizeItem() = default;

TCatKlipsDoTakeraItem *TKlipsDoTakeraSizeItem::GetKlipsElement() const
{
    return static_cast<TCatKlipsDoTakeraItem *>(GetElement());
}

TKlipsDoTakeraSizeItem *ChooseClipRow(const TCustomCatElementMatWithSizesItem &element, double dnz)
{
    TKlipsDoTakeraSizeItem *taken = nullptr;
    for (qint32 i = 0; i < element.GetSizeCount(); ++i) {
        // The cast is unchecked: the element must hold only tacker-clip rows.
        auto *row = static_cast<TKlipsDoTakeraSizeItem *>(element.GetSize(i));
        if (Def(dnz) && !IsRealInRangeTol(dnz, row->GetDnzMin(), row->GetDnzMax(), KDnzTolerance))
            continue;
        // Both ends must lie inside by more than the tolerance. After 0.014 to 0.020 a row 0.016
        // to 0.018 takes over, but 0.014 to 0.018 does not, as it shares the lower end; among
        // equal ranges the first row stays.
        if (!taken || (row->GetDnzMin() - KDnzTolerance > taken->GetDnzMin() &&
                       row->GetDnzMax() + KDnzTolerance < taken->GetDnzMax()))
            taken = row;
    }
    return taken;
}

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
    // Two empty rows are not less than each other, which keeps the order consistent for sorting.
    return ra.IsEmpty() && !rb.IsEmpty();
}

TKlipsDoTakeraSizeItem *TCatKlipsDoTakeraItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    TKlipsDoTakeraSizeItem *taken = ChooseClipRow(*this, params.PipeDnz);
    // Leaves before the spacings are cleared, so a failed choice keeps the earlier ones.
    if (!taken)
        return nullptr;
    ClearSpacingTexts();
    // Six steps from 0.05 to 0.30; the limit lies slightly above 0.30 because the repeated
    // addition of 0.05 is not exact and could otherwise lose the last step.
    for (double spacing = 0.05; spacing <= 0.301; spacing += 0.05)
        AddSpacingText(UFSpacingText(spacing));
    return taken;
}

IElementSizeItem *TCatKlipsDoTakeraItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                        TElementMatSetSingleGroupResult *group)
{
    return AddPerMetreResultRow(ChooseSize(params), params.PipeLength, group);
}
