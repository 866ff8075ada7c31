/*
 * Collects the elements chosen for room groups as counted rows and merges the groups into one
 * summary. A row is identified by the address of its element, and for a bar that is the size row,
 * so bars of two sizes stay apart. CalcSummary reads the group rows as they stand, so it has to
 * run after the groups are filled. Rows don't own their elements, which must stay alive while
 * Element is followed.
 */
#include "underfloor/automation/AutomationSelection.h"

#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/ConnectionBarMatSet.h"

// ------------------------------------------------------------------ TASESingleGroupResult

TASESingleGroupResult::TASESingleGroupResult() = default;
TASESingleGroupResult::~TASESingleGroupResult() = default;

TASESelectionResult *TASESingleGroupResult::GetRow(qint32 index) const
{
    return index >= 0 && index < GetRowCount() ? Rows[size_t(index)].get() : nullptr;
}

TASESelectionResult *TASESingleGroupResult::AddRow()
{
    // Each row is its own heap object, so the returned pointer stays valid when the vector grows.
    Rows.push_back(std::make_unique<TASESelectionResult>());
    return Rows.back().get();
}

TASESelectionResult *TASESingleGroupResult::FindRow(const TLinesItem *element) const
{
    for (const auto &row : Rows)
        if (row->Element == element)
            return row.get();
    return nullptr;
}

void TASESingleGroupResult::AddConnectionBars(const TConnectionBarMatSet &bars)
{
    const TListwaPolaczeniowa *bar = bars.GetBarElement();
    for (qint32 i = 0; i < bars.GetBarCount(); ++i) {
        const TWielkoscListwy *size = bars.GetBar(i)->Size;
        if (!size || !bar)
            continue;
        // Entries with sizes A, A and B give A with Count 2 and B with Count 1. Calling this again
        // for the same group adds to those counts.
        if (TASESelectionResult *row = FindRow(size)) {
            ++row->Count;
            continue;
        }
        TASESelectionResult *row = AddRow();
        row->Element = size;
        row->Count = 1;
        row->Producer = bar->GetDisplayProducer();
        row->Description = bar->GetDescription();
        row->Picture = bar->GetPictureBMP();
        row->DisplaySymbol = bar->GetDisplaySymbol();
        row->PiecesInPackage = bar->GetPiecesInPackage();
        row->Price = size->GetPrice();
        row->PriceCurrency = size->GetPriceCurrency();
        row->Size = size->GetSize();
        row->CatSymbol = size->GetCatSymbol();
    }
}

// ------------------------------------------------------------------ TASEAllGroupsResult

TASEAllGroupsResult::TASEAllGroupsResult() = default;
TASEAllGroupsResult::~TASEAllGroupsResult() = default;

TASESingleGroupResult *TASEAllGroupsResult::AddGroup(const QString &symbol)
{
    GroupResults.push_back(std::make_unique<TASESingleGroupResult>());
    GroupResults.back()->SymbolGrupy = symbol;
    return GroupResults.back().get();
}

TASESingleGroupResult *TASEAllGroupsResult::GetGroupResult(qint32 index) const
{
    return index >= 0 && index < GetGroupCount() ? GroupResults[size_t(index)].get() : nullptr;
}

TASESelectionResult *TASEAllGroupsResult::GetSummaryRow(qint32 index) const
{
    return index >= 0 && index < GetSummaryCount() ? SummaryRows[size_t(index)].get() : nullptr;
}

TASESelectionResult *TASEAllGroupsResult::FindSummaryRow(const TLinesItem *element) const
{
    for (const auto &row : SummaryRows)
        if (row->Element == element)
            return row.get();
    return nullptr;
}

void TASEAllGroupsResult::CalcSummary()
{
    // Without this a second run would add the counts twice. Summary row pointers handed out
    // earlier dangle from here on.
    SummaryRows.clear();
    for (const auto &group : GroupResults)
        for (const auto &row : group->Rows) {
            // Counts 2 and 3 of one element in two groups give 5, while price and texts stay those
            // of the first row met. The summary row is a separate copy, so adding to it leaves the
            // group's row unchanged.
            if (TASESelectionResult *sum = FindSummaryRow(row->Element))
                sum->Count += row->Count;
            else
                SummaryRows.push_back(std::make_unique<TASESelectionResult>(*row));
        }
}
