/*
 * Derives quantities from what the group already holds, so the rows followed here must be added
 * first. The foil pin multiplies the foil row's quantity by the usage count of its own first size
 * row and adds nothing while there is no foil. The universal element chooses between a board-edge
 * and a joint formula by its type and usage unit, and falls back on the room area when no board
 * row exists. Both build a result row, pack it and only then hand it to the group.
 */
#include "underfloor/elements/CatUFFollowerElementItems.h"

#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "underfloor/elements/ElementMatSetResults.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TKolekFoliaSizeItem, TCustomUFElementSizeItem)
ZRG_STREAM_CLASS(TCatKolekFoliaItem, TCustomCatUFDefaultsElementItem, 592)
ZRG_STREAM_CLASS(TCatUniwersalnyItem, TCustomCatUFSystemElementItem, 638)

namespace {
// This and the next constant are looked up with FindRowByTyp, so they must stay equal to the type
// numbers those elements carry.
constexpr qint32 KFoliaTyp = 11;
constexpr qint32 KProfilBoardTyp = 9;
constexpr qint32 KPiecesPerM2 = 3;
constexpr qint32 KPiecesPerJointMetre = 13;
// The area of one board when there are no PROFIL boards to count.
constexpr double KDefaultBoardArea = 0.96;

bool Def(double v) { return !IsUndefinedReal(v); }
double OrZero(double v) { return Def(v) ? v : 0.0; }
qint32 Or(qint32 entered, qint32 fallback) { return IsUndefinedInt(entered) ? fallback : entered; }

// Metres of board edge of the group: a length and a width for every PROFIL board, or for every
// 0.96 m2 of area without PROFIL boards.
double BoardEdges(const TElementMatSetSelectionParams &params, const TElementMatSetSingleGroupResult *group)
{
    const TElementMatSetResultItem *boards = group ? group->FindRowByTyp(KProfilBoardTyp) : nullptr;
    // The factor 2 is length plus width, in metres, of one assumed board. An area of 10 m2 gives
    // 10.4, cut to 10 boards and 20 m of edge; less than 0.96 m2 gives none.
    if (!boards)
        return 2 * std::trunc(params.Area / KDefaultBoardArea);
    double length = 0, width = 0;
    // A board row without a usable size gives no edges; the area estimate is not used in its
    // place.
    if (!UFBoardSize(*boards, length, width))
        return 0;
    double count = 0;
    if (boards->ItemUnit == UFUnit::Pieces) {
        count = std::trunc(boards->CountRequired);
    } else {
        // Unlike a count in pieces, this one keeps its fraction: 10 m2 of 1.2 × 0.8 m boards is
        // 10.42 boards and 20.83 m of edge.
        count = boards->CountRequired / (length * width);
        // Part of one board is a board.
        if (count > 0 && count < 1)
            count = 1;
    }
    return (length + width) * count;
}
} // namespace

// ------------------------------------------------------------------ foil pin

TKolekFoliaSizeItem::TKolekFoliaSizeItem() : FD_L(UndefReal), FD_Dnz(UndefReal) {}
TKolekFoliaSizeItem::~TKolekFoliaSizeItem() = default;

QString TKolekFoliaSizeItem::GetSize() const
{
    return UFRowSizeText(*this, {FD_Dnz}, "%.3n", "%.2n", "%.0n");
}

QString TKolekFoliaSizeItem::GetUniqueSymbol() const
{
    return UFRowUniqueSymbol(*this, {FD_L, FD_Dnz});
}

void TKolekFoliaSizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    // A need below one pin was already cut to 0 by MakeResultItem and ends here.
    if (need == 0)
        return;
    CalcPackagesByPieces(instance, row, need);
}

// Both fields are reals, so exchanging them would load old data without an error but with length
// and diameter swapped.
const TStreamField<TKolekFoliaSizeItem> TKolekFoliaSizeItem::KFields[] = {
    &TKolekFoliaSizeItem::FD_L, &TKolekFoliaSizeItem::FD_Dnz};

TCatKolekFoliaItem::TCatKolekFoliaItem() : TUFRowsElementItem(KTyp, UFUnit::Pieces, 3, UFUnit::M) {}
TCatKolekFoliaItem::~TCatKolekFoliaItem() = default;

TKolekFoliaSizeItem *TCatKolekFoliaItem::ChooseSize(const TElementMatSetSelectionParams &) { return GetSizeItem(0); }

IElementSizeItem *TCatKolekFoliaItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                     TElementMatSetSingleGroupResult *group)
{
    TKolekFoliaSizeItem *row = ChooseSize(params);
    SetMatched(row != nullptr);
    if (!row)
        return nullptr;
    const TElementMatSetResultItem *foil = group ? group->FindRowByTyp(KFoliaTyp) : nullptr;
    SetMatched(foil != nullptr);
    // The chosen row is returned although nothing was added; the matched flag set above tells the
    // two cases apart.
    if (!foil)
        return row;
    // The fraction is dropped: 12.5 of foil at 3 pins each is 37.5, so 37. An undefined usage
    // count gives 0, and the row is still added, without packages.
    const double need = std::trunc(foil->CountRequired * OrZero(row->GetD_UsageUnitsCount()));
    std::unique_ptr<TElementMatSetResultItem> result = NewUFElementResultRow(*this, row, need);
    row->CalcPackages(row, *result, need);
    // The group needs no null test here, since the foil row could only come from one. Packing has
    // to come before this line, because the move gives the row away.
    group->AddRow(std::move(result));
    return row;
}

// ------------------------------------------------------------------ universal element

TCatUniwersalnyItem::TCatUniwersalnyItem() { SetTyp(KTyp); }
TCatUniwersalnyItem::~TCatUniwersalnyItem() = default;

qint32 TCatUniwersalnyItem::GetItemUnit() const { return Or(GetD_ItemUnit(), UFUnit::Pieces); }
qint32 TCatUniwersalnyItem::GetUsageUnit() const { return Or(GetD_UsageUnit(), 2); }

IElementSizeItem *TCatUniwersalnyItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                      TElementMatSetSingleGroupResult *group)
{
    SetMatched(true);
    const double perUnit = OrZero(GetUsageUnitsCount());
    // Stays 0 unless type and usage unit fit together. The default unit 2 fits neither formula, so
    // an element without an entered unit gets a row with a need of 0.
    double need = 0;
    // The joint formula takes the room as a square and counts one joint fewer than the active
    // coils, but at least one. With 25 m2, 3 coils and 2 pieces per metre that is 2 × 5 × 2 = 20;
    // a single coil gives 10. Neither formula rounds its result.
    if (GetUsageUnit() == KPiecesPerM2 && FUniwersalnyTyp == KBoardConnector)
        need = perUnit * BoardEdges(params, group);
    else if (GetUsageUnit() == KPiecesPerJointMetre && FUniwersalnyTyp == KJointConnector)
        need = perUnit * std::sqrt(params.Area) * MaxDefinedReal(params.ActiveCoilCount - 1, 1);
    std::unique_ptr<TElementMatSetResultItem> result = NewUFElementResultRow(*this, this, need);
    CalcPackages(this, *result, need);
    if (group)
        group->AddRow(std::move(result));
    return this;
}

void TCatUniwersalnyItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    CalcPackagesByPieces(instance, row, need);
}

void TCatUniwersalnyItem::Load(TObjectStream &stream)
{
    TCustomCatUFSystemElementItem::Load(stream);
    // The value is kept as read; one that is neither connector type leads to a need of 0. It must
    // stay after the base fields, as Store writes it.
    FUniwersalnyTyp = stream.ReadInteger();
}

void TCatUniwersalnyItem::Store(TObjectStream &stream)
{
    TCustomCatUFSystemElementItem::Store(stream);
    stream.WriteInteger(FUniwersalnyTyp);
}

void TCatUniwersalnyItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomCatUFSystemElementItem::CopyFieldsTo(target);
    // The cast is unchecked, so the target must be of this class.
    static_cast<TCatUniwersalnyItem &>(target).FUniwersalnyTyp = FUniwersalnyTyp;
}
