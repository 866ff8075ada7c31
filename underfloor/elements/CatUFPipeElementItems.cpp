/*
 * Chooses rows by the coil's pipe diameter for the holder, the metal profile and the protective
 * sleeve, then passes each row on with its need. The holder uses the tacker clip rule, while the
 * other two share ChooseInnermostByDnz with different tolerances. Pipe length drives the need of
 * the holder and the profile; the sleeve's need is a constant per coil. No MakeResultItem here
 * tests the chosen row, so a null goes on to the helper that adds the result.
 */
#include "underfloor/elements/CatUFPipeElementItems.h"

#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "underfloor/elements/ElementMatSetResults.h"


ZRG_STREAM_CLASS_INHERITED(TUchwytSizeItem, TKlipsDoTakeraSizeItem)
ZRG_STREAM_CLASS(TCatUchwytItem, TCustomCatUFDefaultsElementItem, 580)
ZRG_STREAM_CLASS_INHERITED(TProfilMetalowySizeItem, TCustomUFLengthDnzSizeItem)
ZRG_STREAM_CLASS(TCatProfilMetalowyItem, TCustomCatUFDefaultsElementItem, 583)
ZRG_STREAM_CLASS_INHERITED(TTulejaOchronnaSizeItem, TCustomUFLengthDnzSizeItem)
ZRG_STREAM_CLASS(TCatTulejaOchronnaItem, TCustomCatUFDefaultsElementItem, 590)

namespace {
// In metres: 0.016005 still fits a range ending at 0.016, but 0.01602 does not.
constexpr double KDnzTolerance = 0.00001;

bool Def(double v) { return !IsUndefinedReal(v); }
} // namespace

// ------------------------------------------------------------------ holder

TUchwytSizeItem::TUchwytSizeItem() = default;
TUchwytSizeItem::~TUchwytSizeItem() = default;

TCatUchwytItem::TCatUchwytItem() : TUFRowsElementItem(KTyp, UFUnit::Pieces, 2, UFUnit::M) {}
TCatUchwytItem::~TCatUchwytItem() = default;

TUchwytSizeItem *TCatUchwytItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    // The cast is unchecked and relies on this element holding only TUchwytSizeItem rows.
    return static_cast<TUchwytSizeItem *>(ChooseClipRow(*this, params.PipeDnz));
}

IElementSizeItem *TCatUchwytItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                 TElementMatSetSingleGroupResult *group)
{
    // The count per metre comes from the chosen row, so 2 per metre on 60 m of pipe needs 120
    // holders.
    return AddPerMetreResultRow(ChooseSize(params), params.PipeLength, group);
}

// ------------------------------------------------------------------ metal profile

TProfilMetalowySizeItem::TProfilMetalowySizeItem() : FW(UndefReal), FD(UndefReal), FH(UndefReal) {}
TProfilMetalowySizeItem::~TProfilMetalowySizeItem() = default;

// Can still be undefined, when neither the height nor the upper diameter was entered.
double TProfilMetalowySizeItem::GetH() const { return Def(FH) ? FH : FDnzMax; }

QString TProfilMetalowySizeItem::GetSize() const
{
    return UFRowSizeText(*this, {GetL(), FW, FD}, "%.2n×%.2n×%.4n", "%.2n×%.2n×%.2n", "%.0n×%.0n×%.0n");
}

QString TProfilMetalowySizeItem::GetUniqueSymbol() const
{
    return UFRowUniqueSymbol(*this, {GetL(), FW, FD});
}

void TProfilMetalowySizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    // The need is in metres and so is L: 60 m in pieces of 2 m makes 30 pieces.
    CalcPackagesByUnits(instance, row, need, GetL());
}

const TStreamField<TProfilMetalowySizeItem> TProfilMetalowySizeItem::KFields[] = {
    &TProfilMetalowySizeItem::FW, &TProfilMetalowySizeItem::FD, &TProfilMetalowySizeItem::FH};

TCatProfilMetalowyItem::TCatProfilMetalowyItem() : TUFRowsElementItem(KTyp, UFUnit::M, 20, UFUnit::M) {}
TCatProfilMetalowyItem::~TCatProfilMetalowyItem() = default;

TProfilMetalowySizeItem *TCatProfilMetalowyItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    // Handled apart because the template accepts every row when the diameter is undefined and
    // could move on to a later, nested range instead of keeping the first row.
    if (!Def(params.PipeDnz))
        return GetSizeCount() > 0 ? GetSizeItem(0) : nullptr;
    // For 0.016, a row 0.014–0.018 replaces an earlier 0.012–0.020, but a following 0.015–0.022
    // does not, since its upper bound lies outside.
    return ChooseInnermostByDnz<TProfilMetalowySizeItem>(*this, params.PipeDnz, 0);
}

IElementSizeItem *TCatProfilMetalowyItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                         TElementMatSetSingleGroupResult *group)
{
    return AddResultRow(ChooseSize(params), params.PipeLength, group);
}

// ------------------------------------------------------------------ protective sleeve

TTulejaOchronnaSizeItem::TTulejaOchronnaSizeItem() = default;
TTulejaOchronnaSizeItem::~TTulejaOchronnaSizeItem() = default;

TCatTulejaOchronnaItem::TCatTulejaOchronnaItem() : TUFRowsElementItem(KTyp, UFUnit::M, 10, UFUnit::M) {}
TCatTulejaOchronnaItem::~TCatTulejaOchronnaItem() = default;

TTulejaOchronnaSizeItem *TCatTulejaOchronnaItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    // An undefined diameter gets no special case here: every row then qualifies and the nesting
    // rule alone decides.
    return ChooseInnermostByDnz<TTulejaOchronnaSizeItem>(*this, params.PipeDnz, KDnzTolerance);
}

IElementSizeItem *TCatTulejaOchronnaItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                         TElementMatSetSingleGroupResult *group)
{
    // The pass asks once for every coil, so each coil orders its own pair only.
    return AddResultRow(ChooseSize(params), KPerCoil, group);
}
