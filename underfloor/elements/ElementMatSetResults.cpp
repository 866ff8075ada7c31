/*
 * Turns the material rows of room groups into package counts and prices. Rows that share a Link
 * are merged by adding up their CountRequired, inside one group by MergeGroupRows and across the
 * groups by CalcSummary. Only when the sums are finished does ReworkResultRow work out the
 * packages, by handing the row and its need to the linked item. The package rules at the end turn
 * a need into packages, delivered count and prices. Links are compared by address and not owned,
 * so the linked items must outlive the rows being reworked.
 */
#include "underfloor/elements/ElementMatSetResults.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "underfloor/elements/ElementMatItems.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TElementMatSetResultItem, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TElementMatSetSingleGroupResult, TLinesItem)

namespace {
constexpr qint64 KPieceSizeWarning = 199472; // piece size of an element not positive

bool Def(double v) { return !IsUndefinedReal(v); }

// Quantity rows are re-worked on their size row (kinds with rows) or on the element.
bool TypOfSizeRow(qint32 typ)
{
    // Together with TypWithoutRows this covers 1 to 29, with no number in both; a new element type
    // has to be added to one of them or ReworkResultRow warns.
    return (typ >= 1 && typ <= 7) || (typ >= 9 && typ <= 12) || typ == 14 || (typ >= 16 && typ <= 22) ||
           (typ >= 24 && typ <= 29);
}

bool TypWithoutRows(qint32 typ) { return typ == 8 || typ == 13 || typ == 15 || typ == 23; }

std::unique_ptr<TElementMatSetResultItem> MergedCopy(const TElementMatSetResultItem &row)
{
    // Calculated counts, packages and prices are not copied: they stay undefined until the row is
    // reworked, because they belong to the need before merging.
    auto merged = std::make_unique<TElementMatSetResultItem>();
    merged->Link = row.Link;
    merged->Typ = row.Typ;
    merged->TypCaption = row.TypCaption;
    merged->ElementSymbol = row.ElementSymbol;
    merged->CountRequired = row.CountRequired;
    merged->ItemUnit = row.ItemUnit;
    merged->CatNumber = row.CatNumber;
    merged->Size = row.Size;
    return merged;
}

void AddRequired(TElementMatSetResultItem &to, double count)
{
    // An undefined need adds nothing, and an undefined sum is replaced by the first defined need,
    // so the undefined marker never enters the arithmetic.
    if (!Def(count))
        return;
    to.CountRequired = Def(to.CountRequired) ? to.CountRequired + count : count;
}

void SetPrices(IElementSizeItem &instance, TElementMatSetResultItem &row, double need)
{
    // CountCalculated must be set before this call. With a price of 1.5, 30 delivered and 25
    // needed, the totals are 45.00 and 37.50; an undefined price counts as 0.
    const double price = Def(instance.SizePrice()) ? instance.SizePrice() : 0.0;
    row.ItemPrice = price;
    row.TotalPrice = RoundToDecimals(2, row.CountCalculated * price);
    row.TotalPriceByCountRequired = Def(need) ? RoundToDecimals(2, need * price) : 0.0;
}
} // namespace

// ------------------------------------------------------------------ rows

TElementMatSetResultItem::TElementMatSetResultItem()
    : CountRequired(UndefReal), CountCalculated(UndefReal), PackagesCalculated(UndefReal), ItemPrice(UndefReal),
      TotalPrice(UndefReal), Typ(UndefInt), ItemUnit(UndefInt)
{
}

TElementMatSetResultItem::~TElementMatSetResultItem() = default;

bool TElementMatSetResultItem::IsEmpty() const
{
    // TotalPriceByCountRequired is not tested, since it starts at 0 and not as undefined.
    return TLinesItem::IsEmpty() && ElementSymbol.trimmed().isEmpty() && !Def(CountRequired) && !Def(CountCalculated) &&
           !Def(PackagesCalculated) && !Def(TotalPrice) && !Def(ItemPrice);
}

TElementMatSetSingleGroupResult::TElementMatSetSingleGroupResult() = default;
TElementMatSetSingleGroupResult::~TElementMatSetSingleGroupResult() = default;

TElementMatSetResultItem *TElementMatSetSingleGroupResult::GetRow(qint32 index) const
{
    return index >= 0 && index < GetRowCount() ? Rows[size_t(index)].get() : nullptr;
}

TElementMatSetResultItem *TElementMatSetSingleGroupResult::FindRowByTyp(qint32 typ) const
{
    for (const auto &row : Rows)
        if (row->Typ == typ)
            return row.get();
    return nullptr;
}

TElementMatSetResultItem *TElementMatSetSingleGroupResult::FindMergeRowByLink(const IElementSizeItem *link) const
{
    for (TElementMatSetResultItem *row : MergeRows)
        if (row->Link == link)
            return row;
    return nullptr;
}

void ReworkResultRow(TElementMatSetResultItem &row)
{
    if ((TypOfSizeRow(row.Typ) || TypWithoutRows(row.Typ)) && row.Link) {
        row.Link->CalcPackages(row.Link, row, row.CountRequired);
        return;
    }
    if (TypOfSizeRow(row.Typ) || TypWithoutRows(row.Typ)) {
        // Called with null only to show the missing-interface box; the row is left as it is.
        CheckElementSizeItem(nullptr);
        return;
    }
    WarningBoxText(QString::fromUtf8("Typ elementu nie obsłużony!"));
}

void MergeGroupRows(TElementMatSetSingleGroupResult &group)
{
    // MergeRows points at the heap rows held by merged, so the pointers survive when that vector
    // grows.
    group.MergeRows.clear();
    std::vector<std::unique_ptr<TElementMatSetResultItem>> merged;
    for (const auto &row : group.Rows) {
        if (TElementMatSetResultItem *to = group.FindMergeRowByLink(row->Link)) {
            AddRequired(*to, row->CountRequired);
            continue;
        }
        merged.push_back(MergedCopy(*row));
        group.MergeRows.push_back(merged.back().get());
    }
    // This destroys the original rows, so pointers taken from GetRow or FindRowByTyp before the
    // merge are no longer valid.
    group.Rows = std::move(merged);
    group.MergeRows.clear();
    for (const auto &row : group.Rows)
        ReworkResultRow(*row);
}

// ------------------------------------------------------------------ all groups

TZRGAllGroupsResult::TZRGAllGroupsResult(QObject *owner) : QObject(owner) {}
TZRGAllGroupsResult::~TZRGAllGroupsResult() = default;

TZRGSingleGroupResult *TZRGAllGroupsResult::AddGroup(const QString &symbol)
{
    // Groups are held by pointer, so the returned address stays valid while further groups are
    // added.
    GroupResults.push_back(std::make_unique<TZRGSingleGroupResult>());
    GroupResults.back()->Symbol = symbol;
    return GroupResults.back().get();
}

TZRGSingleGroupResult *TZRGAllGroupsResult::GetGroupResult(qint32 index) const
{
    return index >= 0 && index < GetGroupCount() ? GroupResults[size_t(index)].get() : nullptr;
}

TElementMatSetResultItem *TZRGAllGroupsResult::GetSummaryRow(qint32 index) const
{
    return index >= 0 && index < GetSummaryCount() ? SummaryRows[size_t(index)].get() : nullptr;
}

TElementMatSetResultItem *TZRGAllGroupsResult::FindSummaryRow(const IElementSizeItem *link) const
{
    for (const auto &row : SummaryRows)
        if (row->Link == link)
            return row.get();
    return nullptr;
}

void TZRGAllGroupsResult::CalcSummary()
{
    // Pointers from GetSummaryRow and FindSummaryRow end here. The groups' own rows are only read,
    // so the summary can be worked out again.
    SummaryRows.clear();
    for (const auto &group : GroupResults)
        for (const auto &row : group->Rows) {
            if (TElementMatSetResultItem *to = FindSummaryRow(row->Link)) {
                AddRequired(*to, row->CountRequired);
                continue;
            }
            SummaryRows.push_back(MergedCopy(*row));
        }
    // Packages are rounded up after summing: two groups needing 4 each from packages of 10 give
    // one package, not two.
    for (const auto &row : SummaryRows)
        ReworkResultRow(*row);
}

// ------------------------------------------------------------------ package rules

bool CheckElementSizeItem(const IElementSizeItem *instance)
{
    if (instance)
        return true;
    ErrorBoxText(QStringLiteral("Brak implementacji interfejsu IElementSizeItem!"));
    return false;
}

double PiecesPerPackage(const IElementSizeItem &instance)
{
    const double n = instance.SizePiecesInPackage();
    return Def(n) && n > 0 ? n : 1.0;
}

double PackagesFor(double need, double n)
{
    // One package is the minimum, also for a need that is zero, undefined or not finite.
    if (!Def(need) || !std::isfinite(need) || need <= n || n <= 0)
        return 1.0;
    // A need of 25 with 10 per package gives 3 packages, a need of 30 also 3.
    return WholePiecesFor(need, n);
}

void CalcPackagesByPieces(IElementSizeItem *instance, TElementMatSetResultItem &row, double need)
{
    if (!CheckElementSizeItem(instance))
        return;
    const double n = PiecesPerPackage(*instance);
    const double k = PackagesFor(need, n);
    // The whole content of the packages counts as delivered: need 25 with 10 per package gives 3
    // packages and 30 pieces.
    row.PackagesCalculated = k;
    row.CountCalculated = k * n;
    SetPrices(*instance, row, need);
}

void CalcPackagesByUnits(IElementSizeItem *instance, TElementMatSetResultItem &row, double need, double pieceSize)
{
    if (!CheckElementSizeItem(instance))
        return;
    const double n = PiecesPerPackage(*instance);
    const qint32 packageUnit = instance->SizePackageUnit();
    const qint32 itemUnit = instance->SizeItemUnit();
    // These values stand when the units differ and the package is not counted in pieces: one
    // package, nothing delivered.
    double k = 1, count = 0;
    if (packageUnit == UFUnit::Pieces && packageUnit != itemUnit) {
        // The negated comparison also catches NaN.
        if (!Def(pieceSize) || !(pieceSize > 0)) {
            // No piece size: nothing can be counted out of it.
            const TCustomCatElementMatItem *element = instance->SizeElement();
            WarningBoxFmt(KPieceSizeWarning, {element ? element->GetDisplaySymbol() : QString()});
        } else {
            // Rounds up twice, first to pieces, then to packages. A need of 25 m with pieces of 2
            // m and 5 per package gives 13 pieces, 3 packages and 5 * 3 * 2 = 30 m delivered.
            k = PackagesFor(WholePiecesFor(need, pieceSize), n);
            count = n * k * pieceSize;
        }
    } else if (packageUnit == itemUnit) {
        // Package and item share a unit, so n is already in the unit of the need and the piece
        // size plays no part.
        k = PackagesFor(need, n);
        count = k * n;
    }
    row.PackagesCalculated = k;
    row.CountCalculated = count;
    SetPrices(*instance, row, need);
}
