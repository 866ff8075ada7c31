#include "underfloor/elements/CatUFPipeElementItems.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "underfloor/elements/ElementMatSetResults.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TUchwytSizeItem, TKlipsDoTakeraSizeItem)
ZRG_STREAM_CLASS(TCatUchwytItem, TCustomCatUFDefaultsElementItem, 580)
ZRG_STREAM_CLASS_INHERITED(TProfilMetalowySizeItem, TCustomUFElementSizeItem)
ZRG_STREAM_CLASS(TCatProfilMetalowyItem, TCustomCatUFDefaultsElementItem, 583)
ZRG_STREAM_CLASS_INHERITED(TTulejaOchronnaSizeItem, TCustomUFElementSizeItem)
ZRG_STREAM_CLASS(TCatTulejaOchronnaItem, TCustomCatUFDefaultsElementItem, 590)

namespace {
constexpr qint64 KNoConsumptionWarning = 199471; // a size row without its own consumption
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
    TUchwytSizeItem *taken = nullptr;
    for (qint32 i = 0; i < GetSizeCount(); ++i) {
        TUchwytSizeItem *row = GetSizeItem(i);
        if (Def(params.PipeDnz) &&
            !IsRealInRangeTol(params.PipeDnz, row->GetDnzMin(), row->GetDnzMax(), KDnzTolerance))
            continue;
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
    SetMatched(row != nullptr);
    if (!row)
        return nullptr;
    const double perMetre = row->GetD_UsageUnitsCount();
    if (!Def(perMetre) || !Def(params.PipeLength)) {
        // Without its own consumption the row cannot say how many holders are needed.
        SetMatched(false);
        WarningBoxFmt(KNoConsumptionWarning, {GetDisplaySymbol(), row->GetCatSymbol()});
        return nullptr;
    }
    return AddResultRow(row, std::trunc(RoundToDecimals(0, perMetre * params.PipeLength)), group);
}

// ------------------------------------------------------------------ metal profile

TProfilMetalowySizeItem::TProfilMetalowySizeItem()
    : FL(UndefReal), FDnzMax(UndefReal), FDnzMin(UndefReal), FW(UndefReal), FD(UndefReal), FH(UndefReal)
{
}

TProfilMetalowySizeItem::~TProfilMetalowySizeItem() = default;

double TProfilMetalowySizeItem::GetH() const { return Def(FH) ? FH : FDnzMax; }

QString TProfilMetalowySizeItem::GetSize() const
{
    return UFRowSizeText(*this, {FL, FW, FD}, "%.2n×%.2n×%.4n", "%.2n×%.2n×%.2n", "%.0n×%.0n×%.0n");
}

QString TProfilMetalowySizeItem::GetUniqueSymbol() const
{
    return UFRowUniqueSymbol(*this, {FL, FW, FD});
}

void TProfilMetalowySizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    CalcPackagesByUnits(instance, row, need, FL);
}

const TStreamField<TProfilMetalowySizeItem> TProfilMetalowySizeItem::KFields[] = {
    &TProfilMetalowySizeItem::FL, &TProfilMetalowySizeItem::FDnzMax, &TProfilMetalowySizeItem::FDnzMin,
    &TProfilMetalowySizeItem::FW, &TProfilMetalowySizeItem::FD, &TProfilMetalowySizeItem::FH};

TCatProfilMetalowyItem::TCatProfilMetalowyItem()
    : TUFRowsElementItem(KTyp, UFUnit::M, 20, UFUnit::M), FLambda(UndefReal)
{
}
TCatProfilMetalowyItem::~TCatProfilMetalowyItem() = default;

TProfilMetalowySizeItem *TCatProfilMetalowyItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    if (!Def(params.PipeDnz))
        return GetSizeCount() > 0 ? GetSizeItem(0) : nullptr;
    return ChooseInnermostByDnz<TProfilMetalowySizeItem>(*this, params.PipeDnz, 0);
}

IElementSizeItem *TCatProfilMetalowyItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                         TElementMatSetSingleGroupResult *group)
{
    return AddResultRow(ChooseSize(params), params.PipeLength, group);
}

void TCatProfilMetalowyItem::LoadOwnFields(TObjectStream &stream) { FLambda = stream.ReadDouble(); }
void TCatProfilMetalowyItem::StoreOwnFields(TObjectStream &stream) { stream.WriteDouble(FLambda); }

void TCatProfilMetalowyItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomCatUFDefaultsElementItem::CopyFieldsTo(target);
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
    return UFRowUniqueSymbol(*this, {FL, FDnzMin, FDnzMax});
}

void TTulejaOchronnaSizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    CalcPackagesByPieces(instance, row, need);
}

const TStreamField<TTulejaOchronnaSizeItem> TTulejaOchronnaSizeItem::KFields[] = {
    &TTulejaOchronnaSizeItem::FL, &TTulejaOchronnaSizeItem::FDnzMax, &TTulejaOchronnaSizeItem::FDnzMin};

TCatTulejaOchronnaItem::TCatTulejaOchronnaItem() : TUFRowsElementItem(KTyp, UFUnit::M, 10, UFUnit::M) {}
TCatTulejaOchronnaItem::~TCatTulejaOchronnaItem() = default;

TTulejaOchronnaSizeItem *TCatTulejaOchronnaItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    return ChooseInnermostByDnz<TTulejaOchronnaSizeItem>(*this, params.PipeDnz, KDnzTolerance);
}

IElementSizeItem *TCatTulejaOchronnaItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                         TElementMatSetSingleGroupResult *group)
{
    // The pass asks once for every coil, so each coil orders its own pair only.
    return AddResultRow(ChooseSize(params), KPerCoil, group);
}
