/*
 * Works out how much tape, edge strip, joint profile, profile tape and foam roll a room needs, and
 * how many packages cover it. In each element MakeResultItem takes the first size row through
 * ChooseSize and derives a need from the room or, for the tape, from the board row in the group.
 * The row's virtual CalcPackages then fills in packages and price before the result row is moved
 * into the group. The row classes also fix the size text, the unique symbol and the stored field
 * order. The tape relies on call order: the system board's result must already be in the group.
 */
#include "underfloor/elements/CatUFRoomElementItems.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "underfloor/elements/CatUFBoardElementItems.h"
#include "underfloor/elements/ElementMatSetResults.h"

#include <cmath>

// The number given with an element class is its code from the header, not its KTyp: the adhesive
// tape has type 6 and code 579. Row classes name only their base.
ZRG_STREAM_CLASS_INHERITED(TCustomCatUFDefaultsElementItem, TCustomCatUFSystemElementSizesItem)
ZRG_STREAM_CLASS_INHERITED(TCustomUFLengthSizeItem, TCustomUFElementSizeItem)
ZRG_STREAM_CLASS_INHERITED(TCustomUFDnzSizeItem, TCustomUFElementSizeItem)
ZRG_STREAM_CLASS_INHERITED(TCustomUFLengthDnzSizeItem, TCustomUFLengthSizeItem)
ZRG_STREAM_CLASS_INHERITED(TCustomUFStripSizeItem, TCustomUFLengthSizeItem)
ZRG_STREAM_CLASS_INHERITED(TTasmaKlejacaSizeItem, TCustomUFLengthSizeItem)
ZRG_STREAM_CLASS(TCatTasmaKlejacaItem, TCustomCatUFDefaultsElementItem, 579)
ZRG_STREAM_CLASS_INHERITED(TTasmaBrzegowaSizeItem, TCustomUFStripSizeItem)
ZRG_STREAM_CLASS(TCatTasmaBrzegowaItem, TCustomCatUFDefaultsElementItem, 585)
ZRG_STREAM_CLASS_INHERITED(TProfilDylatacyjnySizeItem, TCustomUFStripSizeItem)
ZRG_STREAM_CLASS(TCatProfilDylatacyjnyItem, TCustomCatUFDefaultsElementItem, 588)
ZRG_STREAM_CLASS_INHERITED(TTasmaIzolacyjnaDoProfiluSizeItem, TCustomUFStripSizeItem)
ZRG_STREAM_CLASS(TCatTasmaIzolacyjnaDoProfiluItem, TCustomCatUFDefaultsElementItem, 636)
ZRG_STREAM_CLASS_INHERITED(TWalekPiankiPESizeItem, TCustomUFLengthSizeItem)
ZRG_STREAM_CLASS(TCatWalekPiankiPEItem, TCustomCatUFDefaultsElementItem, 641)

namespace {
constexpr qint64 KPieceSizeWarning = 199472; // piece size of an element not positive
// The type the adhesive tape searches for in the group. It has to stay equal to the type of the
// system board, because the tape's need is computed from that row's link and count.
constexpr qint32 KSystemBoardTyp = 4;

// Undefined is a marker value inside an ordinary double, so it has to be tested before a value
// enters a sum, a product or a comparison.
bool Def(double v) { return !IsUndefinedReal(v); }
qint32 Or(qint32 entered, qint32 fallback) { return IsUndefinedInt(entered) ? fallback : entered; }

// Integer part, plus 1 when a fraction remains.
double WholeUp(double value)
{
    const double whole = std::trunc(value);
    return value - whole > 0 ? whole + 1 : whole;
}

// The side of a square room once per joint between its active coils, at least once.
double JointLength(const TElementMatSetSelectionParams &params)
{
    return RoundToDecimals(2, std::sqrt(params.Area) * MaxDefinedReal(params.ActiveCoilCount - 1, 1));
}
} // namespace

// Fills in only what is known before packaging. The caller still has to run CalcPackages on the
// result and add it to a group. A null link is allowed and leaves the catalogue number empty.
std::unique_ptr<TElementMatSetResultItem> NewUFElementResultRow(const TCustomCatElementMatItem &element,
                                                                IElementSizeItem *link, double need)
{
    auto result = std::make_unique<TElementMatSetResultItem>();
    result->Link = link;
    result->Typ = element.GetTyp();
    result->TypCaption = UFElementTypeCaption(element.GetTyp());
    result->ElementSymbol = element.GetDisplaySymbol();
    result->CountRequired = need;
    result->ItemUnit = element.GetItemUnit();
    result->CatNumber = link ? link->SizeCatSymbol() : QString();
    return result;
}

void CalcPackagesByRolls(IElementSizeItem *instance, TElementMatSetResultItem &row, double need, double length)
{
    // Leaving here keeps the packages, count and prices of the result row as the caller had them.
    if (!CheckElementSizeItem(instance))
        return;
    const double n = PiecesPerPackage(*instance);
    const qint32 packageUnit = instance->SizePackageUnit();
    const qint32 itemUnit = instance->SizeItemUnit();
    // True when packages are counted in pieces but the element is measured in something else, such
    // as metres. The need must then be turned into rolls before it can be turned into packages.
    const bool byRolls = packageUnit == UFUnit::Pieces && packageUnit != itemUnit;
    // These starting values also stand when the package unit is neither pieces nor the item unit:
    // one package, nothing delivered, and the length is not looked at.
    double k = 1, count = 0;
    if (byRolls || packageUnit == itemUnit) {
        if (!Def(length) || !(length > 0)) {
            // Rolls of no length never cover the need.
            const TCustomCatElementMatItem *element = instance->SizeElement();
            WarningBoxFmt(KPieceSizeWarning, {element ? element->GetDisplaySymbol() : QString()});
        } else if (byRolls) {
            // Two steps, since a roll cannot be split: first whole rolls for the need, then
            // packages of n rolls. With k = 2 packages of n = 4 rolls of 50 m, the delivered count
            // is 4 * 2 * 50 = 400 m.
            k = PackagesFor(WholePiecesFor(need, length), n);
            count = n * k * length;
        } else {
            // Package and need share one unit here, so the need is divided directly by the content
            // of a package: n = 2 lengths of 50 make 100, and three packages deliver 300.
            k = PackagesFor(need, length * n);
            count = n * k * length;
        }
    }
    // An undefined price counts as zero, which keeps the marker value out of the multiplication
    // below.
    const double price = Def(instance->SizePrice()) ? instance->SizePrice() : 0.0;
    row.PackagesCalculated = k;
    row.CountCalculated = count;
    row.ItemPrice = price;
    // The price is one of a package.
    row.TotalPrice = RoundToDecimals(2, k * price);
    // Both totals are the price of whole packages; the price is not scaled down to the part of a
    // roll that is really needed.
    row.TotalPriceByCountRequired = row.TotalPrice;
}

bool UFBoardSize(const TElementMatSetResultItem &boardRow, double &length, double &width)
{
    // A null link and a link to another kind of row both end as a null board. Length and width are
    // written in either case, as undefined, so a caller must test the return value before
    // calculating with them.
    const auto *board = dynamic_cast<const TCustomUFBoardSizeItem *>(boardRow.Link);
    length = board ? board->GetL() : UndefReal;
    width = board ? board->GetW() : UndefReal;
    return Def(length) && Def(width) && length * width > 0;
}

// ------------------------------------------------------------------ row and element bases

TCustomCatUFDefaultsElementItem::TCustomCatUFDefaultsElementItem(qint32 typ, qint32 itemUnit, qint32 usageUnit,
                                                                 qint32 unitSize)
    : FItemUnit(itemUnit), FUsageUnit(usageUnit), FUnitSize(unitSize)
{
    // The type is the key for the caption, the row sort keys and the lookup of rows in a group, so
    // it is set before the element can be used.
    SetTyp(typ);
}

TCustomCatUFDefaultsElementItem::~TCustomCatUFDefaultsElementItem() = default;

// A unit entered for the element wins over the default of its kind. The entry itself is not
// changed, so an undefined one stays undefined when read through GetD_ItemUnit.
qint32 TCustomCatUFDefaultsElementItem::GetItemUnit() const { return Or(GetD_ItemUnit(), FItemUnit); }
qint32 TCustomCatUFDefaultsElementItem::GetUsageUnit() const { return Or(GetD_UsageUnit(), FUsageUnit); }
qint32 TCustomCatUFDefaultsElementItem::GetUnitSize() const { return Or(GetD_UnitSize(), FUnitSize); }

// ------------------------------------------------------------------ length and strip rows

TCustomUFLengthSizeItem::TCustomUFLengthSizeItem() : FD_L(UndefReal) {}
TCustomUFLengthSizeItem::~TCustomUFLengthSizeItem() = default;

QString TCustomUFLengthSizeItem::GetSize() const
{
    return UFRowSizeText(*this, {FD_L}, "%.2n", "%.2n", "%.0n");
}

QString TCustomUFLengthSizeItem::GetUniqueSymbol() const
{
    return UFRowUniqueSymbol(*this, {FD_L});
}

void TCustomUFLengthSizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    // Deriving classes inherit this rule unless they override it: the strips, the profiles and the
    // foam roll keep it, the adhesive tape and the conduit row do not.
    CalcPackagesByUnits(instance, row, need, FD_L);
}

const TStreamField<TCustomUFLengthSizeItem> TCustomUFLengthSizeItem::KFields[] = {&TCustomUFLengthSizeItem::FD_L};

TCustomUFDnzSizeItem::TCustomUFDnzSizeItem() = default;
TCustomUFDnzSizeItem::~TCustomUFDnzSizeItem() = default;

QString TCustomUFDnzSizeItem::GetSize() const
{
    // Metres need three decimals to tell pipe diameters apart: a range of 16 to 20 mm reads
    // 0.016×0.020 in m, 1.60×2.00 in cm and 16×20 in mm.
    return UFRowSizeText(*this, {FDnzMin, FDnzMax}, "%.3n×%.3n", "%.2n×%.2n", "%.0n×%.0n");
}

QString TCustomUFDnzSizeItem::GetUniqueSymbol() const { return UFRowUniqueSymbol(*this, {FDnzMin, FDnzMax}); }

void TCustomUFDnzSizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    CalcPackagesByPieces(instance, row, need);
}

// DnzMin comes before DnzMax here, the reverse of TCustomUFLengthDnzSizeItem. Both are doubles, so
// a swapped order would still read stored rows without an error but exchange the two limits.
const TStreamField<TCustomUFDnzSizeItem> TCustomUFDnzSizeItem::KFields[] = {&TCustomUFDnzSizeItem::FDnzMin,
                                                                            &TCustomUFDnzSizeItem::FDnzMax};

TCustomUFLengthDnzSizeItem::TCustomUFLengthDnzSizeItem() = default;
TCustomUFLengthDnzSizeItem::~TCustomUFLengthDnzSizeItem() = default;

QString TCustomUFLengthDnzSizeItem::GetSize() const
{
    return UFRowSizeText(*this, {FDnzMax, GetL()}, "%.3n×%.2n", "%.2n×%.2n", "%.0n×%.0n");
}

QString TCustomUFLengthDnzSizeItem::GetUniqueSymbol() const
{
    return UFRowUniqueSymbol(*this, {GetL(), FDnzMin, FDnzMax});
}

void TCustomUFLengthDnzSizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    // Replaces the length rule of the base class: the need of such a row is a number of pieces,
    // for example two per coil for the conduit, and L only describes the piece.
    CalcPackagesByPieces(instance, row, need);
}

// L is missing because TCustomUFLengthSizeItem already has it in its own table, ahead of these two
// in the stream.
const TStreamField<TCustomUFLengthDnzSizeItem> TCustomUFLengthDnzSizeItem::KFields[] = {
    &TCustomUFLengthDnzSizeItem::FDnzMax, &TCustomUFLengthDnzSizeItem::FDnzMin};

TCustomUFStripSizeItem::TCustomUFStripSizeItem() : FD_H(UndefReal), FD_D(UndefReal) {}
TCustomUFStripSizeItem::~TCustomUFStripSizeItem() = default;

QString TCustomUFStripSizeItem::GetSize() const
{
    return UFRowSizeText(*this, {FD_H, GetL()}, "%.2n×%.2n", "%.2n×%.2n", "%.0n×%.0n");
}

QString TCustomUFStripSizeItem::GetUniqueSymbol() const
{
    // L comes before H here, while the size text above puts H first. The two orders are
    // independent, and the symbol identifies the row.
    return UFRowUniqueSymbol(*this, {GetL(), FD_H});
}

bool TCustomUFStripSizeItem::IsEmpty() const { return TCustomUFLengthSizeItem::IsEmpty() && !Def(FD_H) && !Def(FD_D); }

// Starts from TCustomElementMatItemSize and passes over the length row's own loading, because H is
// stored between the description and L. Going through the length row would read L from the place
// of H. Store has to keep exactly the same order.
void TCustomUFStripSizeItem::Load(TObjectStream &stream)
{
    TCustomElementMatItemSize::Load(stream);
    SetD_Description(stream.ReadString());
    FD_H = stream.ReadDouble();
    SetD_L(stream.ReadDouble());
    FD_D = stream.ReadDouble();
}

void TCustomUFStripSizeItem::Store(TObjectStream &stream)
{
    TCustomElementMatItemSize::Store(stream);
    stream.WriteString(GetD_Description());
    stream.WriteDouble(FD_H);
    stream.WriteDouble(GetD_L());
    stream.WriteDouble(FD_D);
}

void TCustomUFStripSizeItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomUFLengthSizeItem::CopyFieldsTo(target);
    // L has been copied by the base call. The cast is unchecked, so the target must be a strip row
    // or a class derived from it.
    auto &t = static_cast<TCustomUFStripSizeItem &>(target);
    t.FD_H = FD_H;
    t.FD_D = FD_D;
}

// ------------------------------------------------------------------ adhesive tape

TTasmaKlejacaSizeItem::TTasmaKlejacaSizeItem() = default;
TTasmaKlejacaSizeItem::~TTasmaKlejacaSizeItem() = default;

void TTasmaKlejacaSizeItem::CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    // Tape is bought in whole rolls priced per package, so the rule for plain lengths inherited
    // from the base is replaced.
    CalcPackagesByRolls(instance, row, need, GetL());
}

TCatTasmaKlejacaItem::TCatTasmaKlejacaItem() : TUFRowsElementItem(KTyp, UFUnit::M, 4, UFUnit::M) {}
TCatTasmaKlejacaItem::~TCatTasmaKlejacaItem() = default;

TTasmaKlejacaSizeItem *TCatTasmaKlejacaItem::ChooseSize(const TElementMatSetSelectionParams &)
{
    // The parameters play no part: the first row in the list is the choice, and its position
    // therefore matters. MakeResultItem takes null to mean that there is no row.
    return static_cast<TTasmaKlejacaSizeItem *>(GetSize(0));
}

IElementSizeItem *TCatTasmaKlejacaItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                       TElementMatSetSingleGroupResult *group)
{
    TTasmaKlejacaSizeItem *row = ChooseSize(params);
    SetMatched(row != nullptr);
    if (!row)
        return nullptr;
    const TElementMatSetResultItem *boards = group ? group->FindRowByTyp(KSystemBoardTyp) : nullptr;
    // Overwrites the match set above: having a size row is not enough without a board. The chosen
    // row is still returned in that case, but nothing is added to the group.
    SetMatched(boards != nullptr);
    if (!boards)
        return row;
    double need = 0, length = 0, width = 0;
    // A board without a usable area leaves the need at 0, and the tape still gets its result row.
    if (UFBoardSize(*boards, length, width)) {
        // Boards counted in pieces are taken as they are; any other amount is divided by the area
        // of one board and rounded up. For an amount of 10 and a board of 1.2 by 0.8, 10 / 0.96 =
        // 10.42 gives 11 boards and (1.2 + 0.8) * 11 = 22.00 m of tape.
        const double count = boards->ItemUnit == UFUnit::Pieces ? std::trunc(boards->CountRequired)
                                                                : WholeUp(boards->CountRequired / (length * width));
        need = RoundToDecimals(2, (length + width) * count);
    }
    std::unique_ptr<TElementMatSetResultItem> result = NewUFElementResultRow(*this, row, need);
    result->ItemUnit = UFUnit::M;
    row->CalcPackages(row, *result, need);
    // The group needs no null test here, since a board row can only have come from an existing
    // group.
    group->AddRow(std::move(result));
    return row;
}

// ------------------------------------------------------------------ edge strip

TTasmaBrzegowaSizeItem::TTasmaBrzegowaSizeItem() = default;
TTasmaBrzegowaSizeItem::~TTasmaBrzegowaSizeItem() = default;

TCatTasmaBrzegowaItem::TCatTasmaBrzegowaItem() : TUFRowsElementItem(KTyp, UFUnit::M, 10, UFUnit::M) {}
TCatTasmaBrzegowaItem::~TCatTasmaBrzegowaItem() = default;

TTasmaBrzegowaSizeItem *TCatTasmaBrzegowaItem::ChooseSize(const TElementMatSetSelectionParams &)
{
    return static_cast<TTasmaBrzegowaSizeItem *>(GetSize(0));
}

IElementSizeItem *TCatTasmaBrzegowaItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                        TElementMatSetSingleGroupResult *group)
{
    return AddResultRow(ChooseSize(params), RoundToDecimals(2, params.RoomPerimeter), group);
}

// ------------------------------------------------------------------ expansion-joint profile

TProfilDylatacyjnySizeItem::TProfilDylatacyjnySizeItem() = default;
TProfilDylatacyjnySizeItem::~TProfilDylatacyjnySizeItem() = default;

QString TProfilDylatacyjnySizeItem::GetSize() const
{
    // L×H, the reverse of the other strip rows. The unique symbol is not overridden and keeps the
    // inherited order.
    return UFRowSizeText(*this, {GetL(), GetH()}, "%.2n×%.2n", "%.2n×%.2n", "%.0n×%.0n");
}

TCatProfilDylatacyjnyItem::TCatProfilDylatacyjnyItem() : TUFRowsElementItem(KTyp, UFUnit::M, 2, UFUnit::M)
{
}

TCatProfilDylatacyjnyItem::~TCatProfilDylatacyjnyItem() = default;

TProfilDylatacyjnySizeItem *TCatProfilDylatacyjnyItem::ChooseSize(const TElementMatSetSelectionParams &)
{
    return static_cast<TProfilDylatacyjnySizeItem *>(GetSize(0));
}

IElementSizeItem *TCatProfilDylatacyjnyItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                            TElementMatSetSingleGroupResult *group)
{
    TProfilDylatacyjnySizeItem *row = ChooseSize(params);
    SetMatched(row != nullptr);
    if (!row)
        return nullptr;
    const double need = JointLength(params);
    std::unique_ptr<TElementMatSetResultItem> result = NewUFElementResultRow(*this, row, need);
    // The need is a length in metres, so the result says metres even if another item unit was
    // entered for the element. This is the reason for not using AddResultRow, which takes the
    // element's own unit.
    result->ItemUnit = UFUnit::M;
    row->CalcPackages(row, *result, need);
    // Without a group the result row is dropped, and the caller still gets the chosen size row and
    // the match state.
    if (group)
        group->AddRow(std::move(result));
    return row;
}

// ------------------------------------------------------------------ insulating tape for the profile

TTasmaIzolacyjnaDoProfiluSizeItem::TTasmaIzolacyjnaDoProfiluSizeItem() = default;
TTasmaIzolacyjnaDoProfiluSizeItem::~TTasmaIzolacyjnaDoProfiluSizeItem() = default;

TCatTasmaIzolacyjnaDoProfiluItem::TCatTasmaIzolacyjnaDoProfiluItem()
    : TUFRowsElementItem(KTyp, UFUnit::M, 10, UFUnit::M)
{
}

TCatTasmaIzolacyjnaDoProfiluItem::~TCatTasmaIzolacyjnaDoProfiluItem() = default;

TTasmaIzolacyjnaDoProfiluSizeItem *TCatTasmaIzolacyjnaDoProfiluItem::ChooseSize(const TElementMatSetSelectionParams &)
{
    return static_cast<TTasmaIzolacyjnaDoProfiluSizeItem *>(GetSize(0));
}

IElementSizeItem *TCatTasmaIzolacyjnaDoProfiluItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                                   TElementMatSetSingleGroupResult *group)
{
    // Uses the same joint length as the profile, so both cover the same joints. Unlike the
    // profile, its result keeps the element's item unit.
    return AddResultRow(ChooseSize(params), JointLength(params), group);
}

// ------------------------------------------------------------------ PE foam roll

TWalekPiankiPESizeItem::TWalekPiankiPESizeItem() = default;
TWalekPiankiPESizeItem::~TWalekPiankiPESizeItem() = default;

TCatWalekPiankiPEItem::TCatWalekPiankiPEItem() : TUFRowsElementItem(KTyp, UFUnit::M, 4, UFUnit::M) {}
TCatWalekPiankiPEItem::~TCatWalekPiankiPEItem() = default;

TWalekPiankiPESizeItem *TCatWalekPiankiPEItem::ChooseSize(const TElementMatSetSelectionParams &)
{
    return static_cast<TWalekPiankiPESizeItem *>(GetSize(0));
}

IElementSizeItem *TCatWalekPiankiPEItem::MakeResultItem(const TElementMatSetSelectionParams &params,
                                                        TElementMatSetSingleGroupResult *group)
{
    // The perimeter goes in as it is, whereas the edge strip rounds it to 2 decimals first. A null
    // row is handled inside AddResultRow.
    return AddResultRow(ChooseSize(params), params.RoomPerimeter, group);
}
