#pragma once
// Prepares a template's pages in two passes: the first lays the bands out and counts the pages,
// the second lays them out again with the total known (for "[TotalPages#]") and fills the page
// model. Every finished page raises the progress event with its pass (1 or 2) and number; a
// cancel there stops the run between pages and leaves no pages.
//
// Layout: the page header at the top margin, the report title below it on the first page, the
// data bands flowing down, the page footer ending at the bottom margin; a band that does not fit
// above the footer starts a new page (one taller than a whole page is printed alone, clipped).
// A master band prints once per row of its data set, each row followed by its inner bands: the
// detail bands over the rows of their data sets (linked to the master's current row when the
// band names link columns), then the group footers. With mirror margins, even pages swap the
// left and right margin.
#include "results/PreparedPages.h"
#include "results/ReportFunctions.h"
#include "results/ReportTemplate.h"

#include <functional>

class TReportMemTable;

class TReportRenderer {
public:
    using TDataSetLookup = std::function<TReportMemTable *(const QString &name)>;
    using TProgressEvent = std::function<void(int pass, int page, bool &cancel)>;
    using TFunctionCall = std::function<bool(const QString &name, const QVariantList &args, QVariant &result)>;

    TReportRenderer(const TReportTemplate &report, TDataSetLookup dataSets);

    TFunctionCall UserFunction;
    TProgressEvent OnProgress;
    // Applies mirror margins whatever the template says (the printout's own option).
    bool MirrorMargins = false;
    // Runs both passes into Pages; false (and no pages) when cancelled.
    bool Prepare(TPreparedPages &pages);

private:
    struct TPass;
    const TReportTemplate &FReport;
    TDataSetLookup FDataSets;
};
