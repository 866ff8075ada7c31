/*
 * Lays the template's bands out in two runs of the same TPass code, so the page count of the first
 * holds for the second while the data stays the same. Run opens a page and sends master and
 * summary bands through DataBand and Print; Print changes pages through EndPage and StartPage.
 * Place turns objects into items, but only when the pass has pages to fill. The tables' current
 * rows are shared by the whole walk: texts, pictures and visibility conditions read the row
 * DataBand last moved to. TCancelled unwinds a run from any depth to Prepare.
 */
#include "results/ReportRenderer.h"

#include "results/ReportMemTable.h"

#include <QPointer>
#include <algorithm>

namespace {
// A run never makes more pages than this (a template that loops is stopped).
constexpr int KMaxPages = 100000;

// Thrown by StartPage at the page limit and by EndPage on a cancel; Prepare turns both into a
// false result.
struct TCancelled {};
} // namespace

// State of one pass. Prepare builds a new one each time, so page number, position and TitleDone
// start over. It must not be copied: the lambdas in Context hold the address of the pass that made
// them.
struct TReportRenderer::TPass {
    TReportRenderer &R;
    int Pass = 1;
    int TotalPages = 0;
    TPreparedPages *Pages = nullptr; // null in the first pass
    QSizeF Paper;
    int PageNo = 0;
    // Y is the top of the next band and Bottom the lowest edge it may reach, both in mm from the
    // top of the paper.
    double Y = 0, Bottom = 0;
    // PageHasData is set by Print only, so a page with just its header and title still counts as
    // empty.
    bool PageOpen = false, PageHasData = false, TitleDone = false;
    TReportExpressionContext Context;
    std::vector<TReportMemTable *> Walking; // data sets of the enclosing data bands

    explicit TPass(TReportRenderer &r) : R(r)
    {
        Paper = R.FReport.Page.PaperSize();
        Context.Field = [this](const QString &dataSet, const QString &column) -> QVariant {
            TReportMemTable *table = R.FDataSets ? R.FDataSets(dataSet) : nullptr;
            return table ? table->Value(column) : QVariant();
        };
        // A UserFunction set on the renderer replaces CallReportUserFunction; when it returns
        // false, the other is not tried.
        Context.Call = [this](const QString &name, const QVariantList &args, QVariant &result) {
            return R.UserFunction ? R.UserFunction(name, args, result) : CallReportUserFunction(name, args, result);
        };
    }

    // Depends on PageNo, so StartPage must raise the number before it places anything. With
    // margins 20 left and 10 right, mirrored page 2 starts at 10 and page 3 at 20 again.
    double Left() const
    {
        const TReportPageSettings &p = R.FReport.Page;
        const bool mirror = (p.MirrorMargins || R.MirrorMargins) && PageNo % 2 == 0;
        return mirror ? p.MarginRight : p.MarginLeft;
    }

    bool Visible(const TReportBand &band) const { return Visible(band.Visible); }

    // Reads the column in the table's current row. An empty condition, an unknown data set or an
    // unknown column shows the item, with or without the "!". For "!A.B" and a true B the last
    // line compares true with true and hides it.
    bool Visible(const QString &condition) const
    {
        if (condition.isEmpty())
            return true;
        // "!DataSet.Column": shown while the column is not true.
        const bool negated = condition.startsWith(QLatin1Char('!'));
        const QString reference = negated ? condition.mid(1) : condition;
        const QString dataSet = reference.section(QLatin1Char('.'), 0, 0);
        const QString column = reference.section(QLatin1Char('.'), 1);
        TReportMemTable *table = R.FDataSets ? R.FDataSets(dataSet) : nullptr;
        if (!table || !table->HasField(column))
            return true;
        return table->Value(column).toBool() != negated;
    }

    double FooterHeight() const
    {
        double h = 0;
        for (const TReportBand &band : R.FReport.Bands)
            if (band.Type == TBandType::PageFooter && Visible(band))
                h += band.Height;
        return h;
    }

    // Returns at once in the first pass, so texts are expanded in the second only. Callers advance
    // by the band's height, not by what is placed here, which keeps both passes in step.
    void Place(const TReportBand &band, double top)
    {
        if (!Pages)
            return;
        TPreparedPage &page = Pages->LastPage();
        Context.Page = PageNo;
        Context.TotalPages = TotalPages;
        const double left = Left();
        for (const TReportObject &object : band.Objects) {
            if (!Visible(object.Visible))
                continue;
            TPreparedItem item;
            item.Rect = object.Rect.translated(left, top);
            item.LineWidth = object.LineWidth;
            switch (object.Type) {
            case TReportObjectType::Text:
            case TReportObjectType::Marker:
                item.Kind = object.Type == TReportObjectType::Marker ? TPreparedItem::KindMarker : TPreparedItem::KindText;
                Context.Decimals = object.Decimals;
                item.Text = ExpandReportText(object.Text, Context);
                Context.Decimals = -1;
                item.FontName = object.FontName;
                item.FontSize = object.FontSize;
                item.Bold = object.Bold;
                item.Italic = object.Italic;
                item.Align = object.Align;
                item.Framed = object.Framed;
                break;
            case TReportObjectType::Picture: {
                item.Kind = TPreparedItem::KindPicture;
                const QVariant v = Context.Field(object.Picture.section(QLatin1Char('.'), 0, 0),
                                                 object.Picture.section(QLatin1Char('.'), 1));
                item.Image = v.value<QImage>();
                break;
            }
            case TReportObjectType::Line: item.Kind = TPreparedItem::KindLine; break;
            case TReportObjectType::Frame: item.Kind = TPreparedItem::KindFrame; break;
            }
            page.Items.push_back(std::move(item));
        }
    }

    void StartPage()
    {
        if (PageNo >= KMaxPages)
            throw TCancelled();
        ++PageNo;
        PageOpen = true;
        PageHasData = false;
        if (Pages)
            Pages->AddPage(Paper);
        Y = R.FReport.Page.MarginTop;
        // An A4 page of 297 mm with a bottom margin of 10 and footers of 12 leaves Bottom at 275.
        Bottom = Paper.height() - R.FReport.Page.MarginBottom - FooterHeight();
        for (const TReportBand &band : R.FReport.Bands)
            if (band.Type == TBandType::PageHeader && Visible(band)) {
                Place(band, Y);
                Y += band.Height;
            }
        if (!TitleDone) {
            TitleDone = true;
            for (const TReportBand &band : R.FReport.Bands)
                if (band.Type == TBandType::ReportTitle && Visible(band)) {
                    Place(band, Y);
                    Y += band.Height;
                }
        }
    }

    void EndPage()
    {
        double y = Paper.height() - R.FReport.Page.MarginBottom - FooterHeight();
        for (const TReportBand &band : R.FReport.Bands)
            if (band.Type == TBandType::PageFooter && Visible(band)) {
                Place(band, y);
                y += band.Height;
            }
        PageOpen = false;
        bool cancel = false;
        if (R.OnProgress)
            R.OnProgress(Pass, PageNo, cancel);
        if (cancel)
            throw TCancelled();
    }

    void Print(const TReportBand &band)
    {
        if (!Visible(band))
            return;
        if (!PageOpen)
            StartPage();
        // With Bottom at 275, a band of 8 mm at Y 268 would end at 276 and moves to a new page.
        // The small tolerance lets a band that fits exactly stay despite rounding. Without
        // PageHasData, a band too tall for any page would first leave an empty page behind.
        if (Y + band.Height > Bottom + 1e-9 && PageHasData) {
            EndPage();
            StartPage();
        }
        Place(band, Y);
        Y += band.Height;
        PageHasData = true;
    }

    // Walks the band's table from its first row and calls itself for inner detail bands; other
    // inner bands print once per row, in template order. An unknown data set prints nothing. The
    // table is left at its end.
    void DataBand(const TReportBand &band)
    {
        TReportMemTable *table = R.FDataSets ? R.FDataSets(band.DataSet) : nullptr;
        // A data set that an enclosing band walks is not walked again inside it (its rows
        // would start over with every inner row, without end).
        if (!table || std::find(Walking.begin(), Walking.end(), table) != Walking.end())
            return;
        Walking.push_back(table);
        // Pops in a destructor, so the list is also right when TCancelled passes through.
        struct TPop {
            std::vector<TReportMemTable *> &List;
            ~TPop() { List.pop_back(); }
        } pop{Walking};
        // Details that name link columns follow this band's rows for the run (the link is set
        // once: a detail indexes its rows by link key); their own links come back afterwards.
        struct TLink {
            QPointer<TReportMemTable> Detail, Master;
            QString MasterFields, DetailFields;
        };
        struct TLinks {
            std::vector<TLink> Saved;
            ~TLinks()
            {
                // Goes backwards because one detail may be saved twice: its second entry holds the
                // link set for the first, and only the first entry holds the link from before the
                // walk.
                for (auto it = Saved.rbegin(); it != Saved.rend(); ++it)
                    if (it->Detail)
                        it->Detail->SetMasterLink(it->Master, it->MasterFields, it->DetailFields);
            }
        } links;
        for (const TReportBand &inner : band.Bands) {
            TReportMemTable *detail = inner.Type == TBandType::DetailData && R.FDataSets ? R.FDataSets(inner.DataSet) : nullptr;
            if (detail && std::find(Walking.begin(), Walking.end(), detail) == Walking.end() &&
                !inner.MasterFields.isEmpty() && !inner.DetailFields.isEmpty()) {
                links.Saved.push_back({detail, detail->Master(), detail->MasterFields(), detail->DetailFields()});
                detail->SetMasterLink(table, inner.MasterFields, inner.DetailFields);
            }
        }
        for (table->First(); !table->Eof(); table->Next()) {
            Print(band);
            for (const TReportBand &inner : band.Bands) {
                if (inner.Type != TBandType::DetailData) {
                    Print(inner);
                    continue;
                }
                DataBand(inner);
            }
        }
    }

    void Run()
    {
        // The first page header shows the first rows, not where an earlier walk left the tables.
        if (R.FDataSets)
            for (const TReportBand &band : R.FReport.Bands)
                if (band.Type == TBandType::MasterData)
                    if (TReportMemTable *table = R.FDataSets(band.DataSet))
                        table->First();
        // Opened before any band is looked at, so a report without rows still gets one page with
        // header, title and footer.
        StartPage();
        for (const TReportBand &band : R.FReport.Bands) {
            if (band.Type == TBandType::MasterData)
                DataBand(band);
            else if (band.Type == TBandType::ReportSummary)
                Print(band);
        }
        if (!PageOpen)
            StartPage();
        EndPage();
    }
};

// Keeps a reference to the template, which must outlive the renderer.
TReportRenderer::TReportRenderer(const TReportTemplate &report, TDataSetLookup dataSets)
    : FReport(report), FDataSets(std::move(dataSets))
{
}

bool TReportRenderer::Prepare(TPreparedPages &pages)
{
    pages.Clear();
    try {
        TPass first(*this);
        first.Run();
        TPass second(*this);
        second.Pass = 2;
        // PageNo of the finished first pass is the number of its last page, hence the total.
        second.TotalPages = first.PageNo;
        second.Pages = &pages;
        second.Run();
    } catch (const TCancelled &) {
        pages.Clear();
        return false;
    }
    return true;
}
