#include "underfloor/elements/CatUFPipeGuideElementItems.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "underfloor/elements/ElementMatSetResults.h"

ZRG_STREAM_CLASS_INHERITED(TPeszelSizeItem, TCustomUFLengthSizeItem)
ZRG_STREAM_CLASS(TCatPeszelItem, TCustomCatUFDefaultsElementItem, 637)
ZRG_STREAM_CLASS_INHERITED(TProwadnicaRurySizeItem, TCustomUFElementSizeItem)
ZRG_STREAM_CLASS(TCatProwadnicaRuryItem, TCustomCatUFDefaultsElementItem, 642)

namespace {
bool Def(double v) { return !IsUndefinedReal(v); }

// The narrowest fitting range, of equal ranges the last; no tolerance.
template <class Row> Row *RowOfDiameter(const TCustomCatElementMatWithSizesItem &element, double dnz)
{
    Row *taken = nullptr;
    for (qint32 i = 0; i < element.GetSizeCount(); ++i) {
        auto *row = static_cast<Row *>(element.GetSize(i));
        if (!Def(row->GetDnzMax()) || !(row->GetDnzMin() <= dnz && dnz <= row->GetDnzMax()))
            continue;
        if (!taken || (row->GetDnzMin() >= taken->GetDnzMin() && row->GetDnzMax() <= taken->GetDnzMax()))
            taken = row;
    }
    return taken;
}
} // namespace

// ------------------------------------------------------------------ conduit

TPeszelSizeItem::TPeszelSizeItem() : FDnzMax(UndefReal), FDnzMin(UndefReal) {}
TPeszelSizeItem::~TPeszelSizeItem() = default;

QString TPeszelSizeItem::GetSize() const
{
    return UFRowSizeText(*this, {FDnzMax, GetL()}, "%.3n×%.2n", "%.2n×%.2n", "%.0n×%.0n");
}

QString TPeszelSizeItem::GetUniqueSymbol() const
{
    return UFRowUniqueSymbol(*this, {GetL(), FDnzMin, FDnzMax});
}

void TPeszelSizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    CalcPackagesByPieces(instance, row, need);
}

const TStreamField<TPeszelSizeItem> TPeszelSizeItem::KFields[] = {&TPeszelSizeItem::FDnzMax, &TPeszelSizeItem::FDnzMin};

bool TPeszelSizeItem::IsEmpty() const
{
    return TCustomUFLengthSizeItem::IsEmpty() && FieldTableUndefined(*this, KFields);
}

void TPeszelSizeItem::Load(TObjectStream &stream)
{
    TCustomUFLengthSizeItem::Load(stream);
    LoadFieldTable(stream, *this, KFields);
}

void TPeszelSizeItem::Store(TObjectStream &stream)
{
    TCustomUFLengthSizeItem::Store(stream);
    StoreFieldTable(stream, *this, KFields);
}

void TPeszelSizeItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomUFLengthSizeItem::CopyFieldsTo(target);
    CopyFieldTable(*this, static_cast<TPeszelSizeItem &>(target), KFields);
}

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

TProwadnicaRurySizeItem::TProwadnicaRurySizeItem() : FDnzMin(UndefReal), FDnzMax(UndefReal) {}
TProwadnicaRurySizeItem::~TProwadnicaRurySizeItem() = default;

QString TProwadnicaRurySizeItem::GetSize() const
{
    return UFRowSizeText(*this, {FDnzMin, FDnzMax}, "%.3n×%.3n", "%.2n×%.2n", "%.0n×%.0n");
}

QString TProwadnicaRurySizeItem::GetUniqueSymbol() const
{
    return UFRowUniqueSymbol(*this, {FDnzMin, FDnzMax});
}

void TProwadnicaRurySizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    CalcPackagesByPieces(instance, row, need);
}

const TStreamField<TProwadnicaRurySizeItem> TProwadnicaRurySizeItem::KFields[] = {
    &TProwadnicaRurySizeItem::FDnzMin, &TProwadnicaRurySizeItem::FDnzMax};

TCatProwadnicaRuryItem::TCatProwadnicaRuryItem() : TUFRowsElementItem(KTyp, UFUnit::Pieces, 2, UFUnit::M)
{
}

TCatProwadnicaRuryItem::~TCatProwadnicaRuryItem() = default;

TProwadnicaRurySizeItem *TCatProwadnicaRuryItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    TProwadnicaRurySizeItem *row = RowOfDiameter<TProwadnicaRurySizeItem>(*this, params.PipeDnz);
    if (!row)
        return nullptr;
    ClearSpacingTexts();
    for (double spacing = 0.05; spacing <= 0.301; spacing += 0.05)
        AddSpacingText(UFSpacingText(spacing));
    return row;
}

IElementSizeItem *TCatProwadnicaRuryItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                         TElementMatSetSingleGroupResult *group)
{
    TProwadnicaRurySizeItem *row = ChooseSize(params);
    SetMatched(row != nullptr);
    if (!row)
        return nullptr;
    const double need = row->GetD_UsageUnitsCount();
    std::unique_ptr<TElementMatSetResultItem> result = NewUFElementResultRow(*this, row, need);
    result->Size = row->GetSize();
    row->CalcPackages(row, *result, need);
    if (group)
        group->AddRow(std::move(result));
    return row;
}
