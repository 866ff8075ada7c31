// Page layout, printing settings, print jobs, documents, groups and line pagination.
#include "MessageCapture.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SystemLookUps.h"
#include "tables/DM_Printing.h"
#include "tables/LinesPrintData.h"
#include "tables/PageLayOut.h"
#include "tables/PrintData.h"
#include "tables/TabData.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A printer that reports fixed metrics and records what is written to it.
class TFakePrinters : public TPrinterService {
public:
    QStringList Names{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")};
    // Sizes are in tenths of a millimetre: 2100 by 2970 is an A4 sheet. With the offset and the
    // printable area below, 2970 - 2870 - 50 = 50 tenths remain unprintable at the bottom.
    QSize Page{2100, 2970};
    QPoint Offset{42, 50};
    QSize Printable{2016, 2870};
    int Selects = 0;
    int Writes = 0;
    QList<QList<qint32>> Written;
    QStringList PrinterNames() const override { return Names; }
    qint32 CurrentPrinter() const override { return -1; }
    // Selecting is only counted, so a test can show that a call left the printer alone.
    void SelectPrinter(qint32) override { ++Selects; }
    bool WritePaper(qint32 o, qint32 s, qint32 t) override
    {
        ++Writes;
        Written << QList<qint32>{o, s, t};
        return true;
    }
    void CheckPrinter() override {}
    QSize PageSize() const override { return Page; }
    QPoint PrinterOffset() const override { return Offset; }
    QSize PrintableSize() const override { return Printable; }
};

// Installs the fake as the global printer service for the length of one test. The service owns the
// fake and the fixture merely borrows it, so the pointer must not be used after the destructor has
// removed the service.
struct PrinterFixture : ::testing::Test {
    PrinterFixture()
    {
        auto service = std::make_unique<TFakePrinters>();
        // Taken before the move, which leaves the local pointer empty.
        printers = service.get();
        SetPrinterService(std::move(service));
    }
    ~PrinterFixture() override { SetPrinterService(nullptr); }
    TFakePrinters *printers = nullptr;
};
} // namespace

// UpdateFromPrinter lifts a margin to the strip the printer cannot reach but does not lower a
// larger one. The left offset of 42 tenths of a millimetre is 0.42 cm, so 0.3 rises to 0.42 while
// 2.0 stays.
TEST_F(PrinterFixture, MarginsRiseToWhatThePrinterCanPrint)
{
    TPageLayOut layout;
    layout.SetMargL(0.3);
    layout.UpdateFromPrinter();
    EXPECT_DOUBLE_EQ(layout.MargL(), 0.42);
    EXPECT_EQ(layout.PageWidth, 2100);
    layout.SetMargL(2.0);
    layout.UpdateFromPrinter();
    EXPECT_DOUBLE_EQ(layout.MargL(), 2.0);
    // An absurd value is ignored by the setter itself, without a printer update, and the last
    // margin stays.
    layout.SetMargL(-1e17);
    EXPECT_DOUBLE_EQ(layout.MargL(), 2.0);
    // Right: 2100 - 2016 - 42 = 42 tenths of a millimetre.
    layout.SetMargR(0.1);
    layout.UpdateFromPrinter();
    EXPECT_DOUBLE_EQ(layout.MargR(), 0.42);
}

// The three printer names give the valid indices 0 to 2. Both 7 and -5 end as -1, the default
// printer, whereas NoPrinterIndex is kept as a value of its own.
TEST_F(PrinterFixture, PrinterIndexOutsideTheListTakesTheDefault)
{
    TPageLayOut layout;
    layout.SetPrinterIndex(7);
    EXPECT_EQ(layout.PrinterIndex(), -1);
    layout.SetPrinterIndex(2);
    EXPECT_EQ(layout.PrinterIndex(), 2);
    layout.SetPrinterIndex(-5);
    EXPECT_EQ(layout.PrinterIndex(), -1);
    // The counts are taken here because the calls above may have used the printer. From now on
    // neither may grow: with NoPrinterIndex the update must not touch a printer.
    const int writes = printers->Writes;
    const int selects = printers->Selects;
    layout.SetPrinterIndex(NoPrinterIndex);
    EXPECT_EQ(layout.PrinterIndex(), NoPrinterIndex);
    layout.UpdateFromPrinter();
    EXPECT_EQ(printers->Writes, writes);
    EXPECT_EQ(printers->Selects, selects);
}

TEST_F(PrinterFixture, PaperArgumentsTakeTheirDefaults)
{
    // 0xFFFF means "not given" and is replaced by 1, 9 and 1 for the three arguments in turn. The
    // first argument 0x80000001, negative as a qint32, also becomes 1, while the 11 beside it is
    // passed on as it is.
    const struct {
        qint32 o, s, t;
        QList<qint32> written;
    } cases[] = {{0xFFFF, 0xFFFF, 0xFFFF, {1, 9, 1}}, {2, 8, 3, {2, 8, 3}}, {qint32(0x80000001), 11, 0xFFFF, {1, 11, 1}}};
    for (const auto &c : cases) {
        printers->Written.clear();
        SetPrinterPaper(c.o, c.s, c.t);
        ASSERT_EQ(printers->Written.size(), 1);
        EXPECT_EQ(printers->Written[0], c.written);
    }
}

TEST_F(PrinterFixture, APageTooSmallFallsBackToTheDefaults)
{
    TPageLayOut layout;
    layout.Orientation = 2;
    layout.SetMargT(5);
    // A page of one tenth of a millimetre cannot hold the margins. The update then resets the
    // layout as a whole: orientation 2 goes back to 1 and the top margin of 5 cm to 2 cm.
    printers->Page = QSize(1, 1);
    layout.UpdateFromPrinter();
    EXPECT_EQ(layout.Orientation, 1);
    EXPECT_DOUBLE_EQ(layout.MargT(), 2.0);
}

// The range is first cut to the existing pages, so 3 to 99 of five pages gives 3, 4, 5. Asking for
// all pages overrides the range, a copy count below 1 still prints one copy, and a document
// without pages gives an empty sequence.
TEST(PrintPageSequence, RangesSelectionsCopiesAndCollation)
{
    // The options read in this order: all pages, first page, last page, 0 for both or 1 for odd or
    // 2 for even pages, copies, collate. Three copies of pages 1 and 2 come as 1, 1, 1, 2, 2, 2
    // and collated as 1, 2, 1, 2, 1, 2.
    const struct {
        qint32 pages;
        TPrintJobOptions options;
        std::vector<qint32> expected;
    } cases[] = {
        {5, {false, 3, 99, 0, 1, false}, {3, 4, 5}},
        {8, {false, 2, 6, 1, 1, false}, {3, 5}},
        {8, {false, 2, 6, 2, 1, false}, {2, 4, 6}},
        {5, {false, 1, 2, 0, 3, false}, {1, 1, 1, 2, 2, 2}},
        {5, {false, 1, 2, 0, 3, true}, {1, 2, 1, 2, 1, 2}},
        {3, {true, 7, 9, 0, -2, false}, {1, 2, 3}},
        {0, {true, 1, 1, 0, 1, false}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PrintPageSequence(c.pages, c.options), c.expected);
}

TEST(PrintingSettings, NewModuleAndOrientationSwitches)
{
    TDM_Printing module;
    EXPECT_DOUBLE_EQ(module.PLO_Print->MargL(), 2.0);
    EXPECT_DOUBLE_EQ(module.PLO_Print->MargB(), 2.0);
    EXPECT_EQ(module.PLO_Print->PaperSize, 9);
    EXPECT_TRUE(module.PLO_Print->WaterMark().isEmpty());
    module.PF_LandscapeSetValue(true);
    EXPECT_EQ(module.PLO_Print->Orientation, 2);
    EXPECT_FALSE(module.PF_PortraitGetValue());
    module.PF_PortraitSetValue(true);
    EXPECT_EQ(module.PLO_Print->Orientation, 1);
    // Portrait and landscape are two views of one Orientation, 1 or 2, so switching portrait off
    // has to select landscape.
    module.PF_PortraitSetValue(false);
    EXPECT_EQ(module.PLO_Print->Orientation, 2);
    module.PLO_Print->PrintFooter = false;
    EXPECT_FALSE(module.PageNumberFieldsEnabled());
    // With no printer to list, the look-up still gets one item, whose caption says so.
    module.RefreshPrinters();
    EXPECT_TRUE(module.NoPrinter);
    ASSERT_EQ(module.LUp_Printer->GetCount(), 1);
    EXPECT_EQ(module.LUp_Printer->GetItem(0)->GetCaption(), QStringLiteral("Keine Drucker"));
}

// Works through the record's fields instead of calling the module's handlers directly, so the
// binding of field, handler and linked layout is tested as well.
TEST(PrintingSettings, TheRecordEditsTheLinkedLayout)
{
    TDM_Printing module;
    // A new module shows 2.00 cm margins through its record.
    EXPECT_EQ(module.PF_MargL->GetText().trimmed(), QStringLiteral("2,00"));
    EXPECT_EQ(module.PF_MargT->GetUnits(), QStringLiteral("cm"));
    // Checking landscape sets orientation 2; portrait then reads unchecked.
    module.PF_Landscape->SetAsBoolean(true);
    EXPECT_EQ(module.PLO_Print->Orientation, 2);
    EXPECT_FALSE(module.PF_Portrait->GetAsBoolean());
    module.PF_Portrait->SetAsBoolean(false);
    EXPECT_EQ(module.PLO_Print->Orientation, 2);
    module.PF_Portrait->SetAsBoolean(true);
    EXPECT_EQ(module.PLO_Print->Orientation, 1);
    // Switching the footer off disables the page-number fields.
    module.PF_PrintFooter->SetAsBoolean(false);
    EXPECT_FALSE(module.PLO_Print->PrintFooter);
    EXPECT_FALSE(module.PF_PrintPageNumber->GetEnabled());
    EXPECT_FALSE(module.PF_StartPageNo->GetEnabled());
    module.PF_PrintFooter->SetAsBoolean(true);
    EXPECT_TRUE(module.PF_StartPageNo->GetEnabled());
    // Another layout: the fields follow it; none: they have nothing to read.
    TPageLayOut other;
    other.SetMargR(3.5);
    module.LinkLayOut(&other);
    EXPECT_EQ(module.PF_MargR->GetText().trimmed(), QStringLiteral("3,50"));
    // The write must reach the linked layout alone: the module's own layout keeps start page 1.
    module.PF_StartPageNo->SetAsInteger(7);
    EXPECT_EQ(other.StartPageNo, 7);
    EXPECT_EQ(module.PLO_Print->StartPageNo, 1);
    // Without a layout the getters have to cope with null, and portrait reads as unchecked. The
    // module also lets go of the local layout here, which is destroyed before it.
    module.LinkLayOut(nullptr);
    EXPECT_FALSE(module.PF_PortraitGetValue());
    // The print file name is the run's, not the layout's.
    module.PF_PrintToFileName->SetText(QStringLiteral("/tmp/plan.prn"));
    EXPECT_EQ(module.LastPrintFileName, QStringLiteral("/tmp/plan.prn"));
}

TEST_F(PrinterFixture, PaperLookUpsFollowThePrinterKeepingSizeAndTray)
{
    struct Printer {
        QList<TPrinterPaper> sizes, trays;
    };
    // This list hides the fixture's printers pointer. The second printer lacks size 8 and tray 2,
    // and the third has no trays, so each switch below meets a different fallback.
    const QList<Printer> printers = {
        {{{QStringLiteral("A4"), 9}, {QStringLiteral("A3"), 8}}, {{QStringLiteral("Fach 1"), 1}, {QStringLiteral("Fach 2"), 2}}},
        {{{QStringLiteral("A4"), 9}, {QStringLiteral("Letter"), 1}}, {{QStringLiteral("Auto"), 7}}},
        {{{QStringLiteral("A4"), 9}}, {}},
    };
    // Both globals are put back when the test ends. The inner block destroys the module earlier,
    // while the replaced source can still answer.
    const TScopedValue restorePrinters(PrinterSource());
    const TScopedValue restoreNoPrinter(NoPrinterFlag());
    int current = 0;
    PrinterSource().Printers = [] { return QStringList{QStringLiteral("P0"), QStringLiteral("P1"), QStringLiteral("P2")}; };
    PrinterSource().SelectPrinter = [&current, &printers](int index) {
        // A negative index stands for the default printer and selects the first entry; an index
        // past the list reports failure.
        current = index < 0 ? 0 : index;
        return current < printers.size();
    };
    PrinterSource().PaperSizes = [&] { return printers[current].sizes; };
    PrinterSource().PaperSources = [&] { return printers[current].trays; };
    {
        TDM_Printing module;
        module.RefreshPrinters();
        EXPECT_FALSE(module.NoPrinter);
        // The three printers and the leading entry for the default printer make four items.
        ASSERT_EQ(module.LUp_Printer->GetCount(), 4);
        EXPECT_EQ(module.LUp_Printer->GetItem(0)->GetCaption(), QStringLiteral("Standarddrucker"));
        // Size 8 and tray 2 both exist on printer 0, so the switch to it must keep them.
        module.PLO_Print->PaperSize = 8;
        module.PLO_Print->SetPaperSource(2);
        module.PF_PrinterIndex->SetAsInteger(0);
        EXPECT_EQ(module.LUp_PaperSize->GetCount(), 2);
        EXPECT_EQ(module.PLO_Print->PaperSize, 8);
        EXPECT_EQ(module.PLO_Print->PaperSource(), 2); // the new printer has that tray
        module.PF_PrinterIndex->SetAsInteger(1);
        EXPECT_EQ(module.PLO_Print->PaperSource(), 7); // otherwise its first tray
        EXPECT_TRUE(module.PF_PaperSource->GetVisible());
        EXPECT_TRUE(module.PF_PaperSource->GetRequired());
        module.PF_PrinterIndex->SetAsInteger(2);
        EXPECT_EQ(module.PLO_Print->PaperSource(), 1); // no trays: the default tray, hidden
        EXPECT_FALSE(module.PF_PaperSource->GetVisible());
        EXPECT_FALSE(module.PF_PaperSource->GetRequired());
        // A printer index below -1 leaves both lists as they were.
        const int sizes = module.LUp_PaperSize->GetCount();
        module.PLO_Print->SetPrinterIndex(NoPrinterIndex);
        module.UpdatePaperLookUps();
        EXPECT_EQ(module.LUp_PaperSize->GetCount(), sizes);
    }
}

// ------------------------------------------------------------------------------------ pagination

namespace {
// Ties a table of generated rows to a line printer for the pagination tests. The count is captured
// by value, since the event is called long after the constructor has returned, and table stands
// before printer because printer is given its address.
struct RowsSource {
    RowsSource(int rows, int headers)
    {
        QStringList lines;
        for (int i = 0; i < headers; ++i)
            lines << QStringLiteral("Kopf %1").arg(i);
        table.SetHeaderLines(lines);
        table.OnGetCount = [rows](QObject *, qint32 &count) { count = rows; };
        table.OnGetLine = [](QObject *, qint32 row, QString &line) { line = QStringLiteral("Zeile %1").arg(row); };
        printer.SetLinesData(&table);
        // A table always holds a header line: without header lines the printout shows none.
        printer.Showheader = headers > 0;
    }
    TTabData table;
    TLinesPrintData printer;
};
} // namespace

TEST(LinePagination, PagesStartAfterTheHeaderLines)
{
    RowsSource s(100, 3);
    // The argument is the number of lines on a page. Three header lines leave 37 of the 40 for
    // rows, so pages start at rows 0, 37 and 74, and the last one holds 26 rows.
    ASSERT_TRUE(s.printer.Paginate(40));
    EXPECT_EQ(s.printer.PageTable(), (std::vector<qint32>{0, 37, 74}));
    EXPECT_EQ(s.printer.PageCount, 3);
}

TEST(LinePagination, ProgressReportsPagesAndRows)
{
    RowsSource s(100, 3);
    QList<qint32> positions;
    QStringList texts;
    const TScopedValue restoreSaved(PrintProgress());
    // Starting from an empty set of hooks leaves just the two assigned below active.
    PrintProgress() = TPrintProgress();
    PrintProgress().SetPosition = [&](qint32 p) { positions << p; };
    PrintProgress().SetText = [&](const QString &t) { texts << t; };
    s.printer.ProgressTotal = 100;
    ASSERT_TRUE(s.printer.Paginate(40));
    // The position after each page is the number of rows placed so far, which ends at the total of
    // 100.
    EXPECT_EQ(positions, (QList<qint32>{37, 74, 100}));
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[2], QStringLiteral("Aufteilung des Ausdrucks in Seiten, Seite !B3!b"));
}

// The results fit a factor of 1.4 cut to whole units: 24 gives 33.6 and becomes 33. The products
// for 25 and 15 are exactly 35 and 21, where a result a hair too small would be cut to 34 or 20.
TEST(LinePagination, RowHeightIsTruncatedInExtendedPrecision)
{
    EXPECT_EQ(TLinesPrintData::PrintedRowHeight(25), 35);
    EXPECT_EQ(TLinesPrintData::PrintedRowHeight(24), 33);
    EXPECT_EQ(TLinesPrintData::PrintedRowHeight(15), 21);
}

TEST(LinePagination, RowsThatMustStayTogetherMove)
{
    RowsSource s(10, 0);
    // Rows of 3 lines on pages of 8: rows 0, 1 fit (6 lines), row 2 needs 3 and moves.
    s.table.OnGetRowPrnLinesNo = [](QObject *, qint32, qint32, qint32, qint32, qint32, qint32 &n) { n = 3; };
    ASSERT_TRUE(s.printer.Paginate(8));
    EXPECT_EQ(s.printer.PageTable(), (std::vector<qint32>{0, 2, 4, 6, 8}));
    // One-line rows whose minimum is 4: with 3 lines left the row moves.
    s.table.OnGetRowPrnLinesNo = nullptr;
    s.table.OnGetMinPrnLines = [](QObject *, qint32 row, qint32 &m) { m = row == 5 ? 4 : 1; };
    // With nine lines, rows 0 to 4 leave four, enough for the minimum of row 5, and the page fills
    // up to row 8. With eight lines only three are left, so row 5 opens the second page.
    ASSERT_TRUE(s.printer.Paginate(9));
    EXPECT_EQ(s.printer.PageTable(), (std::vector<qint32>{0, 9}));
    ASSERT_TRUE(s.printer.Paginate(8));
    EXPECT_EQ(s.printer.PageTable(), (std::vector<qint32>{0, 5}));
    // A row longer than a page is cut to the page.
    s.table.OnGetMinPrnLines = nullptr;
    s.table.OnGetRowPrnLinesNo = [](QObject *, qint32 row, qint32, qint32, qint32, qint32, qint32 &n) {
        n = row == 1 ? 50 : 1;
    };
    // Row 0 uses one of the eight lines, and row 1 does not fit into the other seven. It takes a
    // page of its own, and rows 2 to 9 fill the third page exactly.
    ASSERT_TRUE(s.printer.Paginate(8));
    EXPECT_EQ(s.printer.PageTable(), (std::vector<qint32>{0, 1, 2}));
}

TEST(LinePagination, SeparatorsNeitherStartNorEndPages)
{
    RowsSource s(12, 0);
    // Rows 4 and 11 are empty separator lines.
    s.table.OnGetMinPrnLines = [](QObject *, qint32 row, qint32 &m) { m = (row == 4 || row == 11) ? -1 : 1; };
    ASSERT_TRUE(s.printer.Paginate(4));
    // Page 1: rows 0-3; row 4 would start page 2 and is skipped there.
    const auto &pages = s.printer.PageTable();
    ASSERT_GE(pages.size(), 2u);
    // Row 4 stays the recorded start of page 2 although it is not drawn. It uses no line there, so
    // rows 5 to 8 fill the page and page 3 starts at row 9.
    EXPECT_EQ(pages, (std::vector<qint32>{0, 4, 9}));
    std::vector<qint32> drawnFirst;
    for (size_t p = 0; p < pages.size(); ++p) {
        std::vector<qint32> placed;
        // The page table holds starts only, so each page is fitted again and the callback collects
        // the rows that are really placed.
        s.printer.FitRows(pages[p], 4, [&](qint32 row, qint32) { placed.push_back(row); });
        ASSERT_FALSE(placed.empty());
        drawnFirst.push_back(placed.front());
        EXPECT_NE(placed.front(), 4);
        // The last page ends with row 10, because separator 11 has nothing after it.
        EXPECT_NE(placed.back(), 11);
    }
    EXPECT_EQ(drawnFirst[1], 5);
}

// A table without rows still gives one page, starting at row 0, so that its header is printed.
// Four header lines on a page of four leave no line for a row: Paginate then returns false and the
// page table stays empty.
TEST(LinePagination, EmptySourcePrintsOneHeaderPageAndFullHeadersFail)
{
    RowsSource empty(0, 2);
    ASSERT_TRUE(empty.printer.Paginate(10));
    EXPECT_EQ(empty.printer.PageTable(), (std::vector<qint32>{0}));
    RowsSource full(5, 4);
    EXPECT_FALSE(full.printer.Paginate(4));
    EXPECT_TRUE(full.printer.PageTable().empty());
    RowsSource one(1, 0);
    ASSERT_TRUE(one.printer.Paginate(3));
    EXPECT_EQ(one.printer.PageCount, 1);
}

// ----------------------------------------------------------------------------- documents and PDFs

namespace {
// A document of a fixed number of pages that draws only its frame.
class TPagesDoc : public TDocPrintData {
public:
    TPagesDoc(int pages, TPageLayOut *layout) : Pages(pages)
    {
        SetPageLayOut(layout);
    }
    bool BeginPrint(QPainter &canvas, bool preview, bool paginate) override
    {
        // The base class goes first, so its own count is replaced by the fixed one. Passes that do
        // not paginate leave PageCount as it was.
        const bool ok = TDocPrintData::BeginPrint(canvas, preview, paginate);
        if (paginate)
            PageCount = Pages;
        return ok;
    }
    void DrawBody(qint32 pageIndex) override
    {
        // The painter's horizontal shift tells where the body of this page starts, in device
        // units, with one entry for each page drawn.
        Lefts << Canvas->transform().dx();
    }
    int Pages;
    QList<double> Lefts;
};

// A form feed divides the pages in the extracted text. Empty parts are skipped, which drops the
// rest after the last form feed but would also drop a page without text.
QStringList PdfPages(const QString &file)
{
    return PdfLayoutText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

// Tries to run pdftotext and ignores what it prints. If the program is missing the start fails and
// waitForFinished returns false, so the callers can skip their test.
bool HavePoppler()
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit;
}
} // namespace

TEST(PrintDocuments, GroupPagesNumberOnAndOnlyTheFirstCarriesTheTitleLine)
{
    if (!HavePoppler())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("group.pdf"));
    TPageLayOut layout;
    layout.StartPageNo = 10;
    // The provider is global, so the end of the test replaces it with one that gives an empty
    // text.
    FirstPageLineProvider() = [] { return QStringLiteral("ZRG-Titelzeile"); };
    TGroupPrintData group;
    group.SetPageLayOut(&layout);
    TPagesDoc a(3, &layout), b(2, &layout);
    group.AddPrintData(&a);
    group.AddPrintData(&b);
    // A document can be in the group once; adding it a second time throws.
    EXPECT_THROW(group.AddPrintData(&a), EPrinter);
    QPdfWriter writer(file);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const auto printed = group.Print(writer, TPrintJobOptions());
    EXPECT_EQ(printed, (std::vector<qint32>{1, 2, 3, 4, 5}));
    const QStringList pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 5);
    for (int i = 0; i < 5; ++i) {
        // The page number starts at the layout's 10 and runs on across the members, so the first
        // page of b is number 13.
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Seite %1").arg(10 + i))) << i;
        EXPECT_EQ(pages[i].contains(QStringLiteral("ZRG-Titelzeile")), i == 0) << i;
    }
    // The members stay attached to their group after the job, also after printing one alone.
    EXPECT_TRUE(a.InUse);
    EXPECT_FALSE(group.InUse);
    QPdfWriter alone(dir.filePath(QStringLiteral("alone.pdf")));
    // InUse marks membership and outlasts this job, while Printing ends with it.
    a.Print(alone, TPrintJobOptions());
    EXPECT_TRUE(a.InUse);
    EXPECT_FALSE(a.Printing);
    FirstPageLineProvider() = [] { return QString(); };
}

// A document of fixed pages with a view format of its own.
class TFormattedDoc : public TPagesDoc {
public:
    // Part hangs below Format, so looking up its page means climbing to the document's main
    // format. It is declared after Format and therefore destroyed before its parent.
    TFormattedDoc(int pages, TPageLayOut *layout, const char *name) : TPagesDoc(pages, layout), Format(this, 1)
    {
        setObjectName(QLatin1String(name));
        Format.SetIsMainFormat(true);
        Part.SetParentFormat(&Format);
    }
    TCustomItemViewFormat *GetViewFormat() override { return &Format; }
    TCustomItemViewVisibilityFormat Format;
    TCustomItemViewVisibilityFormat Part{this, 2};
};

TEST(PrintDocuments, GroupViewFormatListsTheMembersAndFindsTheirFirstPages)
{
    TPageLayOut layout;
    TGroupPrintData group;
    group.SetHeader(QStringLiteral("!BWyniki!b"));
    group.SetPageLayOut(&layout);
    // The pages that count are three of a, two of b and one of unlisted: six in all, at offsets 0,
    // 3 and 5. The other two documents must not shift these offsets.
    TFormattedDoc a(3, &layout, "A"), b(2, &layout, "B"), hidden(4, &layout, "Hidden"), unlisted(1, &layout, "Unlisted");
    TPagesDoc invisible(5, &layout);
    invisible.Visible = false;
    hidden.Format.SetIVNo(true);
    // Adds one bit to the existing set, so the format's other visibility settings stay.
    unlisted.Format.SetVisibilityInFormatControl(unlisted.Format.VisibilityInFormatControl() |
                                                 IvBit(iv_NoVsibleInFormat));
    for (TPrintData *member : std::initializer_list<TPrintData *>{&a, &hidden, &invisible, &b, &unlisted})
        group.AddPrintData(member);
    group.UpdatePrintable();

    TCustomItemViewFormat *format = group.GetViewFormat();
    ASSERT_NE(format, nullptr);
    // The marks !B and !b in the header do not reach the caption.
    EXPECT_EQ(format->GetCaption(), QStringLiteral("Wyniki"));
    EXPECT_TRUE(format->HasFormatControl(iv_DontAddSelf)) << "only the members show in the dialog";
    // Every listable member's format, printable or not; the unlisted one is left out.
    ASSERT_EQ(format->ChildCount(), 3);
    EXPECT_EQ(format->ChildFormat(0), &a.Format);
    EXPECT_EQ(format->ChildFormat(1), &hidden.Format);
    EXPECT_EQ(format->ChildFormat(2), &b.Format);
    group.UpdatePrintable();
    EXPECT_EQ(format->ChildCount(), 3) << "the links are made anew, not added twice";

    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath(QStringLiteral("group.pdf")));
    const auto printed = group.Print(writer, TPrintJobOptions());
    EXPECT_EQ(printed.size(), 6u) << "a hidden format and an invisible document are not printed";
    // Offsets count from 0, unlike the page numbers that Print returns, which count from 1.
    EXPECT_EQ(group.FirstPageOf(&a.Format), 0);
    EXPECT_EQ(group.FirstPageOf(&b.Format), 3);
    EXPECT_EQ(group.FirstPageOf(&b.Part), 3) << "a node below a member's format";
    EXPECT_EQ(group.FirstPageOf(&unlisted.Format), 5) << "printed, only not listed";
    {
        // Passes that only renew the metrics (every preview paint) keep the count and the offsets.
        QPdfWriter again(dir.filePath(QStringLiteral("again.pdf")));
        QPainter painter(&again);
        // Two passes are made because a count that adds up would show on repetition: it must stay
        // 6 and not grow with each pass.
        for (int pass = 0; pass < 2; ++pass)
            group.BeginPrint(painter, false, false);
        EXPECT_EQ(group.PageCount, 6);
        EXPECT_EQ(group.FirstPageOf(&b.Format), 3);
    }
    // -1 is the answer for a format without pages in the job: a hidden member, the group's own
    // format, or null.
    EXPECT_EQ(group.FirstPageOf(&hidden.Format), -1);
    EXPECT_EQ(group.FirstPageOf(format), -1);
    EXPECT_EQ(group.FirstPageOf(nullptr), -1);

    // A member that goes away leaves no dangling link; the next update drops its place.
    {
        TFormattedDoc gone(1, &layout, "Gone");
        group.AddPrintData(&gone);
        group.UpdatePrintable();
        EXPECT_EQ(format->ChildFormat(3), &gone.Format);
    }
    EXPECT_EQ(format->ChildFormat(3), nullptr);
    group.UpdatePrintable();
    EXPECT_EQ(format->ChildCount(), 3);
    // No new job has run since, and b still has the offset from the one above.
    EXPECT_EQ(group.FirstPageOf(&b.Format), 3);
}

TEST(PrintDocuments, MembersThatTakeTheGroupsLayoutFollowItsEffectiveLayout)
{
    TPageLayOut outerLayout, innerLayout, ownLayout;
    TGroupPrintData outer, inner;
    outer.SetPageLayOut(&outerLayout);
    inner.SetPageLayOut(&innerLayout);
    outer.AddPrintData(&inner);
    TPrintData following, independent;
    following.SetParentPageLayOut(true);
    independent.SetPageLayOut(&ownLayout);
    inner.AddPrintData(&following);
    inner.AddPrintData(&independent);

    // The group's own layout is set aside, not replaced: it comes back as soon as the flag is
    // cleared. Meanwhile the outer layout has to pass through inner to its follower, two levels
    // down.
    inner.SetParentPageLayOut(true);
    EXPECT_EQ(inner.GetPageLayOut(), &outerLayout);
    EXPECT_EQ(following.PageLayOut(), &outerLayout) << "the group passes its effective layout on";
    EXPECT_EQ(independent.PageLayOut(), &ownLayout);
    inner.SetParentPageLayOut(false);
    EXPECT_EQ(following.PageLayOut(), &innerLayout);
    EXPECT_EQ(following.GetPageLayOut(), &innerLayout);
    TPageLayOut newLayout;
    // A new layout has to reach the followers at once, without another call on them.
    inner.SetPageLayOut(&newLayout);
    EXPECT_EQ(following.PageLayOut(), &newLayout);
    EXPECT_EQ(independent.PageLayOut(), &ownLayout);
    // The members are declared after the groups and would be destroyed before them, so they are
    // taken out first.
    inner.Clear();
    outer.Clear();
}

TEST_F(PrinterFixture, PreviewAndFormatCommandsAskForPrintersAndTheDocumentsHandler)
{
    // The window hooks are shared by all print data, and the ones set below refer to local
    // variables, so the old ones are restored at the end.
    const TScopedValue restoreHooks(TPrintData::WindowHooks());
    TPrintData document;
    QObject extraPage;
    QList<QObject *> formatControls;
    int previews = 0, changes = 0;
    bool dialogOk = true;
    TPrintData::WindowHooks().Preview = [&](TPrintData &shown) { previews += &shown == &document; };
    TPrintData::WindowHooks().Format = [&](TPrintData &, QObject *control) {
        formatControls << control;
        return dialogOk;
    };
    document.OnFormatChanged = [&](QObject *) { ++changes; };

    // Without printers neither window opens: error box 3475.
    const QStringList names = printers->Names;
    printers->Names.clear();
    // This handler would let the format window open, so a refusal below can only come from the
    // missing printers.
    document.OnPrintFormat = [](QObject *, bool &useDefault, QObject *&) { useDefault = true; };
    for (const auto &command : {std::function<bool()>([&] { return document.PreviewCommand(); }),
                                std::function<bool()>([&] { return document.FormatCommand(); })}) {
        // A new capture for each command makes sure that each one shows exactly one box.
        TMessageCapture capture;
        EXPECT_FALSE(command());
        EXPECT_EQ(capture.OnlyEntry(), 3475);
    }
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(formatControls.isEmpty());
    // The names have to come back, or the commands below would end in the same error box.
    printers->Names = names;

    EXPECT_TRUE(document.PreviewCommand());
    EXPECT_EQ(previews, 1);

    struct TCase {
        const char *Name;
        bool HasHandler;
        bool UseDefault;
        bool DialogOk;
        bool Shown;
        int Changes;
    } cases[] = {
        {"no handler: nothing shown", false, false, true, false, 0},
        {"handler keeps the default off", true, false, true, false, 0},
        {"dialog ended with OK", true, true, true, true, 1},
        {"dialog cancelled", true, true, false, true, 0},
    };
    for (const TCase &c : cases) {
        formatControls.clear();
        changes = 0;
        dialogOk = c.DialogOk;
        document.OnPrintFormat = nullptr;
        if (c.HasHandler)
            document.OnPrintFormat = [&, c](QObject *sender, bool &useDefault, QObject *&control) {
                EXPECT_EQ(sender, &document);
                // The handler is entered with the default off; unless it switches it on, no window
                // opens, just as without a handler.
                EXPECT_FALSE(useDefault);
                useDefault = c.UseDefault;
                control = &extraPage;
            };
        EXPECT_EQ(document.FormatCommand(), c.Shown) << c.Name;
        EXPECT_EQ(formatControls, c.Shown ? QList<QObject *>{&extraPage} : QList<QObject *>{}) << c.Name;
        // The change event follows an accepted dialog, not a shown one: cancelling shows the
        // window but counts no change.
        EXPECT_EQ(changes, c.Changes) << c.Name;
    }
}

TEST(PrintDocuments, GutterShiftsTheBodyOnOddPages)
{
    TPageLayOut layout;
    layout.SetGutter(1.0);
    TPagesDoc doc(5, &layout);
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath(QStringLiteral("gutter.pdf")));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    doc.Print(writer, TPrintJobOptions());
    ASSERT_EQ(doc.Lefts.size(), 5);
    // A gutter of 1 cm is 100 tenths of a millimetre, and an inch has 254. At 1200 dpi, for
    // example, 1200 / 254 * 100 rounds to 472 device units.
    const double shift = std::nearbyint(writer.logicalDpiX() / 254.0 * 100);
    // Entry 0 belongs to page 1, so the even entries are the odd pages with the shifted body.
    EXPECT_DOUBLE_EQ(doc.Lefts[0] - doc.Lefts[1], shift);
    EXPECT_DOUBLE_EQ(doc.Lefts[2], doc.Lefts[0]);
    EXPECT_DOUBLE_EQ(doc.Lefts[4], doc.Lefts[0]);
    EXPECT_DOUBLE_EQ(doc.Lefts[3], doc.Lefts[1]);
}

TEST(PrintDocuments, MissingLayoutAndMarginsLeavingNoBody)
{
    TPagesDoc doc(1, nullptr);
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath(QStringLiteral("x.pdf")));
    const QString missing = MessageOf<EPrinter>([&] { doc.Print(writer, TPrintJobOptions()); });
    EXPECT_TRUE(missing.contains(QStringLiteral("hat keine Angaben über die Seitenanordnung")));
    TPageLayOut layout;
    // Top and bottom margins together take 40 cm, more than the 29.7 cm height of an A4 page, so
    // nothing is left for the body.
    layout.SetMargT(20);
    layout.SetMargB(20);
    doc.SetPageLayOut(&layout);
    const QString margins = MessageOf<EPrinter>([&] { doc.Print(writer, TPrintJobOptions()); });
    EXPECT_EQ(margins, QStringLiteral("Es wurden falsche Seitenränder angegeben."));
    // Print has thrown, yet the document must not be left marked as printing.
    EXPECT_FALSE(doc.Printing);
}

TEST(PrintDocuments, TablePrintoutHasHeaderFooterWatermarkAndRows)
{
    if (!HavePoppler())
        GTEST_SKIP() << "pdftotext is not installed";
    // The broken bar, U+00A6, separates the columns in the header lines and in the rows alike.
    const QString S(QChar(0xA6));
    TTabData table;
    table.SetTabTitle(QStringLiteral("Heizkörper"));
    // A doubled percent sign prints as a single one, which the text search below relies on.
    table.SetHeaderLines({QStringLiteral("Nr ") + S + QStringLiteral("Raum          ") + S + QStringLiteral("%%Leistung"),
                          QStringLiteral("   ") + S + QStringLiteral("              ") + S + QStringLiteral("   [W]    ")});
    // 80 rows need more than one page, so the repeated header can be checked on the second.
    table.OnGetCount = [](QObject *, qint32 &count) { count = 80; };
    table.OnGetLine = [S](QObject *, qint32 row, QString &line) {
        // A negative field width pads the number on its right, so a blank follows it.
        line = QString::number(row + 1).rightJustified(3) + S + QStringLiteral("Raum %1").arg(row + 1, -14) + S +
               (row % 9 == 0 ? QStringLiteral("%H") : QString()) + QString::number(1000 + row).rightJustified(10);
    };
    TPageLayOut layout;
    layout.SetWaterMark(QStringLiteral("ENTWURF"));
    TLinesPrintData printer;
    printer.SetLinesData(&table);
    printer.SetPageLayOut(&layout);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("table.pdf"));
    QPdfWriter writer(file);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    const auto printed = printer.Print(writer, TPrintJobOptions());
    ASSERT_GE(printed.size(), 2u);
    const QStringList pages = PdfPages(file);
    // The text must have as many pages as Print reports, or the indices below would point at the
    // wrong page.
    ASSERT_EQ(pages.size(), int(printed.size()));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Heizkörper")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Seite 1")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Seite 2")));
    EXPECT_EQ(pages[0].count(QStringLiteral("ENTWURF")), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("%Leistung")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("%Leistung"))); // header lines repeat
    // The trailing blank keeps "Raum 10" and its like from matching.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Raum 1 ")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1000")));
    // The first page as a picture: grid lines and text are black, the watermark is grey.
    const QString png = dir.filePath(QStringLiteral("page"));
    // Renders page 1 alone at 60 dpi. pdftoppm adds the page number to the given name, which is
    // why the picture is looked up by pattern afterwards.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                    QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                    QStringLiteral("1"), file, png});
    const QStringList images = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
    ASSERT_EQ(images.size(), 1);
    const QImage image(dir.filePath(images[0]));
    ASSERT_FALSE(image.isNull());
    int dark = 0, grey = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Lightness runs from 0 to 255. Values below 60 count as print and 151 to 214 as
            // watermark, while white paper at 255 falls into neither group.
            const int l = image.pixelColor(x, y).lightness();
            dark += l < 60;
            grey += l > 150 && l < 215;
        }
    EXPECT_GT(dark, 1000);
    EXPECT_GT(grey, 500);
    // With this variable set to a folder, the picture and the PDF are copied there, since the
    // temporary folder is deleted when the test ends.
    const QString shots = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!shots.isEmpty()) {
        image.save(QDir(shots).filePath(QStringLiteral("table-print.png")));
        QFile::copy(file, QDir(shots).filePath(QStringLiteral("table-print.pdf")));
    }
}
