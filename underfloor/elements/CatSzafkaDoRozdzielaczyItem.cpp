/*
 * Picks the cabinet for a manifold by its number of heating circuits and passes one piece of it on
 * as the result. The search compares the circuits with one of two capacities in each row,
 * depending on whether they run with or without mixing, and keeps the smallest that suffices.
 * Result making repeats the test for a single kind of circuits, so that it can warn when the count
 * is clear but no row holds it. The cabinet type is stored and copied but plays no part in the
 * choice.
 */
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "underfloor/elements/ElementMatSetResults.h"

ZRG_STREAM_CLASS_INHERITED(TSzafkaDoRozdzielaczySizeItem, TCustomUFElementSizeItem)
ZRG_STREAM_CLASS(TCatSzafkaDoRozdzielaczyItem, TCustomCatUFSystemElementSizesItem, 593)

namespace {
constexpr qint64 KTooManyCircuitsWarning = 199474; // no cabinet row takes the manifold's circuits
constexpr qint32 KDefaultTyp = 2;
constexpr qint32 KPiecesUsage = 1;

bool Def(double v) { return !IsUndefinedReal(v); }
} // namespace

// ------------------------------------------------------------------ TSzafkaDoRozdzielaczySizeItem

TSzafkaDoRozdzielaczySizeItem::TSzafkaDoRozdzielaczySizeItem()
    : FH(UndefReal), FL(UndefReal), FW(UndefReal), FWithout(UndefInt), FWith(UndefInt), FRadiator(UndefInt)
{
}

TSzafkaDoRozdzielaczySizeItem::~TSzafkaDoRozdzielaczySizeItem() = default;

QString TSzafkaDoRozdzielaczySizeItem::GetSize() const
{
    // The three formats are for metres, centimetres and millimetres in turn. Height leads here,
    // while the unique symbol starts with the width.
    return UFRowSizeText(*this, {FH, FW, FL}, "%.3n×%.3n×%.3n", "%.2n×%.2n×%.2n", "%.0n×%.0n×%.0n");
}

QString TSzafkaDoRozdzielaczySizeItem::GetUniqueSymbol() const
{
    return UFRowUniqueSymbol(*this, {FW, FH, FL});
}

void TSzafkaDoRozdzielaczySizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row,
                                                 double need)
{
    CalcPackagesByPieces(instance, row, need);
}

// Stream order, which differs from the declaration order of the members: width comes first, and
// circuits with mixing come before those without. Changing it would make stored rows load into the
// wrong fields.
const TStreamField<TSzafkaDoRozdzielaczySizeItem> TSzafkaDoRozdzielaczySizeItem::KFields[] = {
    &TSzafkaDoRozdzielaczySizeItem::FW, &TSzafkaDoRozdzielaczySizeItem::FH, &TSzafkaDoRozdzielaczySizeItem::FL,
    &TSzafkaDoRozdzielaczySizeItem::FWith, &TSzafkaDoRozdzielaczySizeItem::FWithout,
    &TSzafkaDoRozdzielaczySizeItem::FRadiator};

bool TSzafkaDoRozdzielaczySizeItem::IsEmpty() const
{
    // A row holding nothing but a radiator circuit count is therefore still empty.
    return IsBaseEmpty() && !Def(FW) && !Def(FH) && !Def(FL) && IsUndefinedInt(FWith) && IsUndefinedInt(FWithout);
}

// ------------------------------------------------------------------ TCatSzafkaDoRozdzielaczyItem

TCatSzafkaDoRozdzielaczyItem::TCatSzafkaDoRozdzielaczyItem() : FD_TypSzafki(UndefInt) { SetTyp(KTyp); }
TCatSzafkaDoRozdzielaczyItem::~TCatSzafkaDoRozdzielaczyItem() = default;

qint32 TCatSzafkaDoRozdzielaczyItem::GetTypSzafki() const
{
    // The default is applied on reading only. The field stays undefined, so storing and copying
    // keep the fact that no type was entered.
    return IsUndefinedInt(FD_TypSzafki) ? KDefaultTyp : FD_TypSzafki;
}

qint32 TCatSzafkaDoRozdzielaczyItem::GetItemUnit() const
{
    const qint32 unit = GetD_ItemUnit();
    return IsUndefinedInt(unit) ? UFUnit::Pieces : unit;
}

qint32 TCatSzafkaDoRozdzielaczyItem::GetUsageUnit() const
{
    const qint32 unit = GetD_UsageUnit();
    return IsUndefinedInt(unit) ? KPiecesUsage : unit;
}

qint32 TCatSzafkaDoRozdzielaczyItem::GetUnitSize() const { return UFUnit::Mm; }

TSzafkaDoRozdzielaczySizeItem *TCatSzafkaDoRozdzielaczyItem::ChooseSize(const TElementMatSetSelectionParams &params)
{
    // Exactly one kind of circuits must be present: 5 without and 0 with mixing is searched, while
    // 5 and 3, or 0 and 0, give no row.
    const bool without = params.CircuitsWithoutMixing > 0 && params.CircuitsWithMixing == 0;
    const bool with = params.CircuitsWithMixing > 0 && params.CircuitsWithoutMixing == 0;
    if (!without && !with)
        return nullptr;
    const double circuits = without ? params.CircuitsWithoutMixing : params.CircuitsWithMixing;
    TSzafkaDoRozdzielaczySizeItem *taken = nullptr;
    for (qint32 i = 0; i < GetSizeCount(); ++i) {
        TSzafkaDoRozdzielaczySizeItem *row = GetSizeItem(i);
        const qint32 holds = without ? row->GetD_LiczbaObwGrzBezUklMiesz() : row->GetD_LiczbaObwGrzUklMiesz();
        // An undefined capacity is ruled out before the comparison, so its marker value can't pass
        // for a real number of circuits.
        if (IsUndefinedInt(holds) || holds < circuits)
            continue;
        const qint32 takenHolds =
            !taken ? 0 : without ? taken->GetD_LiczbaObwGrzBezUklMiesz() : taken->GetD_LiczbaObwGrzUklMiesz();
        // The strict comparison keeps the first of equal rows. For 5 circuits and capacities 4, 8,
        // 6, 6, the 4 is skipped, 8 is taken, the first 6 replaces it and the second 6 changes
        // nothing.
        if (!taken || holds < takenHolds)
            taken = row;
    }
    return taken;
}

IElementSizeItem *TCatSzafkaDoRozdzielaczyItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                               TElementMatSetSingleGroupResult *group)
{
    TSzafkaDoRozdzielaczySizeItem *row = ChooseSize(params);
    // The search returns null both for an unclear count and for too many circuits; this test tells
    // them apart, so it must stay in step with the conditions in ChooseSize. An element without
    // rows also leads to the warning.
    const bool oneCount = (params.CircuitsWithoutMixing > 0 && params.CircuitsWithMixing == 0) ||
                          (params.CircuitsWithMixing > 0 && params.CircuitsWithoutMixing == 0);
    if (!row && oneCount) {
        // A smaller cabinet would not take the manifold: say so instead of picking one.
        const double circuits = qMax(params.CircuitsWithoutMixing, params.CircuitsWithMixing);
        // One of the two counts is 0 here, so the larger is the one searched for. The cap at 2e9
        // keeps the conversion inside the range of qint32, which ends at 2147483647.
        WarningBoxFmt(KTooManyCircuitsWarning, {GetDisplaySymbol(), qint32(qMin(circuits, 2e9))});
    }
    return AddResultRow(row, 1, group);
}

// This single integer must be read exactly as StoreOwnFields writes it, or the rows that follow in
// the stream would be misread.
void TCatSzafkaDoRozdzielaczyItem::LoadOwnFields(TObjectStream &stream) { FD_TypSzafki = stream.ReadInteger(); }

void TCatSzafkaDoRozdzielaczyItem::StoreOwnFields(TObjectStream &stream) { stream.WriteInteger(FD_TypSzafki); }

void TCatSzafkaDoRozdzielaczyItem::CopyFieldsTo(TStreamableObject &target)
{
    // The base copies its part first. The cast after it is unchecked, so the target must be an
    // element of this same class.
    TCustomCatUFSystemElementSizesItem::CopyFieldsTo(target);
    static_cast<TCatSzafkaDoRozdzielaczyItem &>(target).FD_TypSzafki = FD_TypSzafki;
}
