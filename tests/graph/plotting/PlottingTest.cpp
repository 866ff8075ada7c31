/*
 * Checks how drawings are divided into pages and printed. The first part computes page grids on a
 * made-up A4 printer; the second runs print jobs against a target that counts documents and pages,
 * with ranges, copies, abort and the dialogs replaced by functions. The third part uses real
 * drawings: joining and leaving a plot data, editing layers, texts, chaining, and a PDF measured
 * after rendering. Lengths are in tenths of a millimetre, and the layout's plot rectangle has to
 * be set before Recompute derives scale and pages from it.
 */
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/plotting/CustomPicturePlotData.h"
#include "graph/plotting/PictureLayOut.h"
#include "graph/plotting/PlotTarget.h"
#include "graph/plotting/VectPicturesPlotData.h"
#include "graph/shapes/LineObject.h"
#include "lib/text/NumberedTexts.h"
#include "MessageCapture.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// An A4 portrait printer: page 2100 x 2970, printable 2000 x 2870, offsets 50.
class TA4Printer : public TPrinterService {
public:
    QSize Page{2100, 2970};
    QSize Printable{2000, 2870};
    QPoint Offset{50, 50};
    QStringList Names{QStringLiteral("A4")};
    QStringList PrinterNames() const override { return Names; }
    qint32 CurrentPrinter() const override { return 0; }
    void SelectPrinter(qint32) override {}
    bool WritePaper(qint32, qint32, qint32) override { return false; }
    void CheckPrinter() override {}
    QSize PageSize() const override { return Page; }
    QPoint PrinterOffset() const override { return Offset; }
    QSize PrintableSize() const override { return Printable; }
};

struct TPrinterFixture : ::testing::Test {
    // Points into the service that SetPrinterService takes over, so a test can change the
    // printer's sizes; valid until the destructor removes the service.
    TA4Printer *Printer = nullptr;
    TPictureLayOut LayOut;
    TPrinterFixture()
    {
        auto service = std::make_unique<TA4Printer>();
        Printer = service.get();
        SetPrinterService(std::move(service));
    }
    ~TPrinterFixture() override { SetPrinterService(nullptr); }
    // Sets the plot rectangle from its size and left-top corner and recomputes, so scale settings
    // must be made before the call.
    void Grid(qint32 width, qint32 height, qint32 left = 0, qint32 top = 0)
    {
        LayOut.SetPlotRect(left, top, left + width, top + height);
        LayOut.Recompute();
    }
};

using TPageGrid = TPrinterFixture;

TEST_F(TPageGrid, ColumnsCoverTheDrawingWithOverlappingPages)
{
    const struct {
        qint32 Width;
        qint32 Columns, SheetWidth;
    } cases[] = {
        {5000, 3, 6000}, {1000, 1, 2100}, {1850, 1, 2100}, {1851, 2, 4050}, {3800, 2, 4050}, {3801, 3, 6000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Width);
        // The first page covers 50 + 2000 - 200 = 1850, from the left margin to the printable
        // right edge; each further one covers 2000 less the overlap of 50. For 3801 two pages
        // reach only 1850 + 1950 = 3800, so a third is needed. The left of -700 shows that only
        // the size counts, not the position.
        Grid(c.Width, 100, -700);
        EXPECT_EQ(LayOut.GridX.FirstCover, 1850);
        EXPECT_EQ(LayOut.GridX.NextCover, 1950);
        EXPECT_EQ(LayOut.Columns(), c.Columns);
        // The sheet is one whole page plus 1950 for each further column: 2100 + 2 x 1950 = 6000.
        EXPECT_EQ(LayOut.GridX.Total, c.SheetWidth);
        EXPECT_EQ(LayOut.Rows(), 1);
        EXPECT_EQ(LayOut.GridY.Total, 2970);
    }
    // Rows run the same way with the top margin: 2720 on the first page, 2820 on each further one.
    Grid(100, 5600);
    EXPECT_EQ(LayOut.GridY.FirstCover, 2720);
    EXPECT_EQ(LayOut.GridY.NextCover, 2820);
    // Two rows reach 2720 + 2820 = 5540, which is short of 5600.
    EXPECT_EQ(LayOut.Rows(), 3);
    EXPECT_EQ(LayOut.PageCount(), 3);
    // Division lines: the first at the page's printable right edge, then every printable width
    // less the overlap.
    EXPECT_EQ(LayOut.GridX.FirstLine, 2050);
    EXPECT_EQ(LayOut.GridX.LineStep, 1950);
}

TEST_F(TPageGrid, AScaleHalvesOrDoublesTheCoverage)
{
    LayOut.StandardScale = 200;
    Grid(5000, 100);
    EXPECT_EQ(LayOut.Scale, 200);
    EXPECT_EQ(LayOut.GridX.FirstCover, 3700);
    // At 1:200 each page covers twice as much: 3700 + 3900 = 7600 is enough for 5000.
    EXPECT_EQ(LayOut.Columns(), 2);
    LayOut.StandardScale = 50;
    Grid(5000, 100);
    EXPECT_EQ(LayOut.GridX.FirstCover, 925);
    EXPECT_EQ(LayOut.GridX.NextCover, 975);
    // At 1:50 five columns reach 925 + 4 x 975 = 4825, so 5000 needs a sixth.
    EXPECT_EQ(LayOut.Columns(), 6);
}

TEST_F(TPageGrid, FittingScaleRoundsUpSoTheDrawingFitsOnOnePage)
{
    // A standard scale of -2 makes Recompute choose the scale that fits the drawing on one page.
    // Both margins come off the page here, which leaves 2100 - 400 = 1700 by 2970 - 400 = 2570.
    LayOut.StandardScale = -2;
    const struct {
        qint32 Width, Height, Scale;
    } cases[] = {
        // 30000 x 100 / 1700 = 1764.7 (+0.5, rounded): 1765; the height asks less.
        {30000, 10000, 1765},
        // The height decides: 20000 x 100 / 2570 = 778.2.
        {1000, 20000, 779},
        // An exact quotient plus a half ties to the even neighbour, which still fits.
        {1700, 100, 100},
        {1632, 100, 96},
        {1, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Width);
        Grid(c.Width, c.Height);
        EXPECT_EQ(LayOut.Scale, c.Scale);
        EXPECT_EQ(LayOut.PageCount(), 1);
    }
}

TEST_F(TPageGrid, ScaleStaysAtOneOrMore)
{
    // With -1 the entered scale is used but raised to at least 1; 0 gives 1 whatever was entered,
    // and a positive standard scale replaces the entered one.
    const struct {
        qint32 Standard, Entered, Used;
    } cases[] = {{-1, 0, 1}, {-1, -40, 1}, {-1, 250, 250}, {0, 100, 1}, {500, 7, 500}};
    for (const auto &c : cases) {
        LayOut.StandardScale = c.Standard;
        LayOut.Scale = c.Entered;
        // Recompute writes the scale it used back into Scale, so Entered has to be set again for
        // each case.
        Grid(1000, 1000);
        EXPECT_EQ(LayOut.Scale, c.Used) << c.Standard << " " << c.Entered;
    }
}

TEST(PictureLayOut, ColourModeIsClampedToSix)
{
    TPictureLayOut layout;
    // Values above 6 become 6 and negative ones become 0.
    for (const auto &[set, got] : {std::pair{7, 6}, std::pair{8, 6}, std::pair{6, 6}, std::pair{0, 0}, std::pair{-3, 0}}) {
        layout.SetColorMode(set);
        EXPECT_EQ(layout.GetColorMode(), got) << set;
    }
}

TEST_F(TPageGrid, MarginsWithoutPrintableRoomAreRefused)
{
    const QString wrongMargins = LoadNumberedText(3191);
    const struct {
        double Left, Right, Top;
    } cases[] = {{100, 2, 2}, {11, 10, 2}, {2, 2, 100}, {20.5, 0.5, 2}};
    // Margins are in centimetres on a page 21 wide: 11 + 10 and 20.5 + 0.5 use it up exactly, and
    // 100 goes far beyond it. Leaving no room at all must be refused just like less than none.
    for (const auto &c : cases) {
        TPictureLayOut layout;
        layout.SetMargL(c.Left);
        layout.SetMargR(c.Right);
        layout.SetMargT(c.Top);
        layout.StandardScale = -2;
        layout.SetPlotRect(0, 0, 5000, 5000);
        try {
            layout.Recompute();
            // Reached only when Recompute did not throw.
            ADD_FAILURE() << c.Left << " " << c.Right << " " << c.Top;
        } catch (const EPrinter &e) {
            EXPECT_EQ(e.Message(), wrongMargins);
        }
    }
    // A printer whose printable width is no wider than the overlap covers nothing on further pages.
    Printer->Printable = {40, 2870};
    Printer->Offset = {0, 50};
    // Without side margins the first page still covers 40, so the refusal comes from the further
    // pages: 40 - 50 = -10.
    LayOut.SetMargL(0);
    LayOut.SetMargR(0);
    LayOut.SetPlotRect(0, 0, 5000, 100);
    EXPECT_THROW(LayOut.Recompute(), EPrinter);
}

TEST_F(TPageGrid, AHugeDrawingAtTheSmallestScaleStopsAtThePageCap)
{
    LayOut.StandardScale = -1;
    LayOut.Scale = 1;
    // At scale 1 a page covers not quite 20 units, so 128000 units would ask for more than 6500
    // columns. The cap bounds each axis separately.
    Grid(128000, 128000, -64000, -64000);
    EXPECT_EQ(LayOut.Columns(), TPictureLayOut::KMaxPagesPerAxis);
    EXPECT_EQ(LayOut.Rows(), TPictureLayOut::KMaxPagesPerAxis);
}

// ------------------------------------------------------------------------------------- plot job

// A printer that records its print documents.
class TRecordingTarget : public TPlotTarget {
public:
    QImage Device{100, 100, QImage::Format_ARGB32_Premultiplied};
    // Declared after Device and so destroyed before it, as a QPainter must not outlive the device
    // it paints on.
    QPainter Painter;
    qint32 Begun = 0, Ended = 0, NewPages = 0;
    QStringList Titles;
    // Clears the counters between cases that share one target.
    void Reset()
    {
        Begun = Ended = NewPages = 0;
        Titles.clear();
    }
    TRecordingTarget()
    {
        // 254 dots per inch: one dot a tenth of a millimetre.
        Device.setDotsPerMeterX(10000);
        Device.setDotsPerMeterY(10000);
    }
    QString PrinterName() const override { return QStringLiteral("A4"); }
    QString Port() const override { return QStringLiteral("LPT1"); }
    // Starts painting on the one image for each document; EndDoc must end the painter before the
    // next document can begin on it.
    QPainter &BeginDoc(const QString &title) override
    {
        ++Begun;
        Titles << title;
        Painter.begin(&Device);
        return Painter;
    }
    // Only counts: all pages of a document are painted onto the same image.
    void NewPage() override { ++NewPages; }
    void EndDoc() override
    {
        ++Ended;
        Painter.end();
    }
};

// Asks for the abort as soon as the given number of pages has been announced: 1 lets the first
// page through and stops before the second. A negative number never aborts.
class TAbortAfter : public TPlotAbortView {
public:
    explicit TAbortAfter(qint32 pages) : FPages(pages) {}
    QStringList Shown;
    QString Job;
    void ShowJob(const QString &printer, const QString &port) override { Job = printer + QLatin1Char('/') + port; }
    void ShowPage(const QString &text) override { Shown << text; }
    bool Aborted() const override { return FPages >= 0 && Shown.size() >= FPages; }

private:
    qint32 FPages;
};

// Plot data over drawings of given page counts: a drawing of n pages is n columns wide.
struct TPlotJob : TPrinterFixture {
    // The callbacks below capture this fixture and read Pages when they are called, so a test can
    // set the page counts after construction.
    TCustomPicturePlotData Data;
    std::vector<qint32> Pages;
    // The drawing and its left-top drawing position mapped to the device, per painted page.
    std::vector<std::pair<qint32, QPointF>> Painted;
    TPlotJob()
    {
        Data.SetPictureLayOut(&LayOut);
        Data.JobTitle = QStringLiteral("Plan");
        Data.OnGetPictureCount = [this] { return qint32(Pages.size()); };
        // Makes the drawing fill its columns exactly: 4 pages give 1850 + 1950 x 3 = 7700. The
        // height of 1000 stays within the first row's 2720.
        Data.OnGetPictureRect = [this](qint32 index, QRect &rect, bool) {
            // 1850 on the first page, 1950 on every further one.
            rect = QRect(QPoint(0, 0), QPoint(1850 + 1950 * (Pages[size_t(index)] - 1), 1000));
        };
        // Nothing is painted; the transform alone tells where the drawing's origin would land on
        // the page.
        Data.OnPaintPage = [this](QPainter &painter, qint32 index) {
            Painted.emplace_back(index, painter.worldTransform().map(QPointF(0, 0)));
        };
    }
    std::vector<TPlottedPage> Run(const TPlotJobOptions &options, TPlotAbortView *abort = nullptr)
    {
        return Data.PlotPictures(Target, abort, options);
    }
    TRecordingTarget Target;
};

// Builds the expected list from pairs of page number and document. The document counts the print
// documents of the run from 0 and is not the drawing's index, so a range that touches only the
// second drawing has document 0.
std::vector<TPlottedPage> Printed(std::initializer_list<std::pair<qint32, qint32>> pages)
{
    std::vector<TPlottedPage> list;
    for (const auto &[page, document] : pages)
        list.push_back({page, document});
    return list;
}

TEST_F(TPlotJob, PageRangesCopiesAndCollationOverTheDrawings)
{
    const struct {
        const char *Name;
        std::vector<qint32> Drawings;
        TPlotJobOptions Options;
        std::vector<TPlottedPage> Expected;
        qint32 Documents;
    } cases[] = {
        {"range 3..5", {4, 4}, {.PageRange = true, .FirstPage = 3, .LastPage = 5}, Printed({{3, 0}, {4, 0}, {5, 1}}), 2},
        {"range past the end", {4, 4}, {.PageRange = true, .FirstPage = 7, .LastPage = 30}, Printed({{7, 0}, {8, 0}}), 1},
        {"copies", {4, 4}, {.PageRange = true, .FirstPage = 1, .LastPage = 2, .Copies = 2},
         Printed({{1, 0}, {1, 0}, {2, 0}, {2, 0}}), 1},
        {"collated", {4, 4}, {.PageRange = true, .FirstPage = 1, .LastPage = 2, .Copies = 2, .Collate = true},
         Printed({{1, 0}, {2, 0}, {1, 0}, {2, 0}}), 1},
        {"no copies is one", {2}, {.Copies = 0}, Printed({{1, 0}, {2, 0}}), 1},
        {"all pages", {4, 2}, {}, Printed({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 1}}), 2},
    };
    // Pages are numbered through all drawings: with {4, 4} the second drawing holds 5 to 8, so the
    // range 3 to 5 takes two pages of the first and one of the second. Each drawing that has a
    // page in the range gets a document of its own.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Pages = c.Drawings;
        Target.Reset();
        EXPECT_EQ(Run(c.Options), c.Expected);
        EXPECT_EQ(Target.Begun, c.Documents);
        EXPECT_EQ(Target.Ended, c.Documents);
        // A document opens with its first page, so NewPage is called once less per document: three
        // pages in two documents need one call.
        EXPECT_EQ(Target.NewPages, qint32(c.Expected.size()) - c.Documents);
        EXPECT_EQ(Target.Titles, QStringList(size_t(c.Documents), QStringLiteral("Plan")));
        EXPECT_FALSE(Data.Busy());
    }
}

TEST_F(TPlotJob, OnlyTheChosenDrawingNumbersItsOwnPages)
{
    Pages = {4, 3};
    Data.SetCurrentIndex(1);
    // The numbering starts at 1 for the chosen drawing, although it comes second and its pages
    // would be 5 to 7 in a full run.
    EXPECT_EQ(Run({.SinglePicture = true}), Printed({{1, 0}, {2, 0}, {3, 0}}));
    for (const auto &painted : Painted)
        EXPECT_EQ(painted.first, 1);
    EXPECT_EQ(Data.CurrentIndex(), 1);
}

TEST_F(TPlotJob, AbortClosesTheDocumentAndPlotsNothingOfTheNextDrawing)
{
    Pages = {4, 2};
    TAbortAfter abort(1);
    // The abort is noticed after page 1, so neither the other three pages nor the second drawing's
    // document appear, while the open document is still ended.
    EXPECT_EQ(Run({}, &abort), Printed({{1, 0}}));
    EXPECT_EQ(abort.Job, QStringLiteral("A4/LPT1"));
    EXPECT_EQ(abort.Shown, QStringList{LoadNumberedTextFmt(2567, {1})});
    EXPECT_EQ(Target.Begun, 1);
    EXPECT_EQ(Target.Ended, 1);
    EXPECT_FALSE(Data.Busy());
}

TEST_F(TPlotJob, EachPageShowsItsPartOfTheDrawingAtTheScale)
{
    // Two columns: the first page starts 2 cm from the paper edge (150 past the printable edge),
    // the second at its printable edge with the drawing going on 50 tenths of a millimetre before
    // the end of the first page's coverage.
    Pages = {2};
    LayOut.StandardScale = 100;
    Run({});
    ASSERT_EQ(Painted.size(), 2u);
    // 254 dpi: a device pixel is a tenth of a millimetre, 100 pixels a centimetre of 100 units.
    const double perUnit = 1.0;
    // The left margin of 200 from the paper edge less the printer's offset of 50.
    EXPECT_NEAR(Painted[0].second.x(), 150, 0.01);
    EXPECT_NEAR(Painted[0].second.y(), 150, 0.01);
    // Drawing position 1800 meets the printable edge at device 0, so the strip from 1800 to 1850
    // is on both pages.
    EXPECT_NEAR(Painted[1].second.x(), -(1850 - 50) * perUnit, 0.01);
    EXPECT_NEAR(Painted[1].second.y(), 150, 0.01);
}

TEST_F(TPlotJob, PlotWithoutPrintersOrDrawingsOnlyReports)
{
    bool dialog = false;
    // Answers false like a cancelled dialog and notes that it was called.
    TCustomPicturePlotData::PlotDialogRunner() = [&dialog](auto &, auto &, auto *&, qint32 &) {
        dialog = true;
        return false;
    };
    // Removes the runner on each way out of the test, because it refers to the local flag. It is
    // declared after that flag and so goes first.
    struct TReset {
        ~TReset() { TCustomPicturePlotData::PlotDialogRunner() = nullptr; }
    } reset;
    {
        TMessageCapture capture;
        EXPECT_FALSE(Data.Plot());
        EXPECT_EQ(capture.OnlyEntry(), 2557);
    }
    Pages = {1};
    // With a drawing and a printer the dialog is reached, and its false answer makes Plot answer
    // false without a message.
    EXPECT_FALSE(Data.Plot());
    EXPECT_TRUE(dialog);
    dialog = false;
    // Without printers both calls must report and return before the dialog; the cleared flag shows
    // that it was not run again.
    Printer->Names.clear();
    TMessageCapture capture;
    EXPECT_FALSE(Data.Plot());
    EXPECT_FALSE(Data.PlotFormat());
    ASSERT_EQ(capture.Requests.size(), 2);
    EXPECT_EQ(capture.Requests[0].Number & 0xFFFF, 3475);
    EXPECT_EQ(capture.Requests[1].Number & 0xFFFF, 3475);
    EXPECT_FALSE(dialog);
}

TEST_F(TPlotJob, PlotRunsTheChosenOptionsOnTheInstalledTarget)
{
    Pages = {3, 1};
    qint32 shownCurrent = -1;
    // Plays a user who picks the first drawing alone, although the second is the current one.
    TCustomPicturePlotData::PlotDialogRunner() = [](TCustomPicturePlotData &, TPlotJobOptions &options,
                                                    TCustomPicturePlotData *&, qint32 &picture) {
        options.SinglePicture = true;
        picture = 0;
        return true;
    };
    std::vector<TPlottedPage> printed;
    // Stands in for opening a real printer: the job it receives does the printing on whatever
    // target it is called with. The current index is read before that, to show that the choice
    // from the dialog is already in force.
    TCustomPicturePlotData::PlotTargetRunner() = [&](const TPlotJobOptions &, TPictureLayOut &, const auto &job) {
        shownCurrent = Data.CurrentIndex();
        job(Target);
    };
    struct TReset {
        ~TReset()
        {
            TCustomPicturePlotData::PlotDialogRunner() = nullptr;
            TCustomPicturePlotData::PlotTargetRunner() = nullptr;
        }
    } reset;
    Data.SetCurrentIndex(1);
    EXPECT_TRUE(Data.Plot());
    EXPECT_EQ(shownCurrent, 0);
    EXPECT_EQ(Target.Begun, 1);
    // The chosen drawing has three pages: one opened with the document and two new ones.
    EXPECT_EQ(Target.NewPages, 2);
    // The former current drawing comes back.
    EXPECT_EQ(Data.CurrentIndex(), 1);
}

// ------------------------------------------------------------------------------- drawings as data

struct TDrawingPlotData : TPrinterFixture {
    // Freed before the layout and the printer service, which belong to the base.
    TVectPicturesPlotData Data;
    TDrawingPlotData() { Data.SetPictureLayOut(&LayOut); }
};

TEST_F(TDrawingPlotData, DrawingsJoinOnePlotDataOnly)
{
    TVectPicture a, b, empty;
    a.setObjectName(QStringLiteral("Plan_A"));
    BoxOn(*BoxLayer(a, QStringLiteral("L"), 0), 0, 0, 5000, 100);
    BoxOn(*BoxLayer(b, QStringLiteral("L"), 0), 0, 0, 100, 100);
    Data.AddPicture(&a);
    // Adding the same drawing twice leaves it in the list once, and an empty drawing is not taken
    // at all, so four calls give a count of 2.
    Data.AddPicture(&a);
    Data.AddPicture(&empty);
    Data.AddPicture(&b);
    EXPECT_EQ(Data.GetPictureCount(), 2);
    EXPECT_EQ(Data.GetPicture(0), &a);
    EXPECT_EQ(TVectPicturesPlotData::PlotDataOf(&empty), nullptr);
    EXPECT_EQ(TVectPicturesPlotData::PlotDataOf(&a), &Data);
    // A width of 5000 takes three columns and the small drawing one page, hence the total of 4.
    EXPECT_EQ(Data.GetPageCount(0), 3);
    EXPECT_EQ(Data.GetTotalPageCount(), 4);
    TVectPicturesPlotData other;
    try {
        // A drawing belongs to at most one plot data. The refusal names the drawing and must leave
        // the second list unchanged.
        other.AddPicture(&a);
        ADD_FAILURE();
    } catch (const EPrinter &e) {
        EXPECT_EQ(e.Message(), LoadNumberedTextFmt(3144, {QStringLiteral("Plan_A")}));
    }
    EXPECT_EQ(other.GetPictureCount(), 0);
    Data.SetCurrentIndex(1);
    Data.RemovePicture(&b);
    // The removed drawing was the current one and the last, so the index moves down to 0.
    EXPECT_EQ(Data.CurrentIndex(), 0);
    EXPECT_EQ(TVectPicturesPlotData::PlotDataOf(&b), nullptr);
    // Once removed from Data, the drawing is free to join another plot data.
    other.AddPicture(&b);
    EXPECT_EQ(other.GetPictureCount(), 1);
}

// Editing the layers of a plotted drawing goes through the plot data: its event may take over;
// otherwise the module's dialog edits the drawing and the other drawings take the settings of the
// layers they share by name; the preview repaints in any case.
TEST_F(TDrawingPlotData, LayersEditedInAPlottedDrawingReachTheOtherDrawingsAndThePreview)
{
    // Declared before the drawings: a freed drawing still repaints the preview.
    int repaints = 0, ends = 0, dialogs = 0, labelEnds = 0;
    TVectPicture a, b;
    TLayer *edited = BoxLayer(a, QStringLiteral("ROHRE"), 0x000000);
    TLayer *shared = BoxLayer(b, QStringLiteral("ROHRE"), 0x000000);
    TLayer *alone = BoxLayer(b, QStringLiteral("EIGEN"), 0x000000);
    BoxOn(*edited, 0, 0, 100, 100);
    BoxOn(*shared, 0, 0, 100, 100);
    BoxOn(*alone, 0, 0, 100, 100);
    Data.AddPicture(&a);
    Data.AddPicture(&b);
    Data.PreviewRepaint = [&repaints] { ++repaints; };
    Data.OnEditLayersEnd = [&ends](QObject *) { ++ends; };
    TScopedValue<std::function<TCustomLayer *(TVectPicture &, const QString &, qint32)>> module(
        TVectPicture::DefaultLayersEditor(), [&](TVectPicture &picture, const QString &, qint32) -> TCustomLayer * {
            ++dialogs;
            TLayer *layer = picture.FindLayerByName(QStringLiteral("ROHRE"));
            layer->SetPenColor(0x0000FF);
            return layer;
        });
    EXPECT_EQ(a.EditLayers(QStringLiteral("ROHRE"), 1), edited);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(shared->GetPenColor(), 0x0000FF);
    // The edited drawing has no layer of this name, so there is nothing to take over.
    EXPECT_EQ(alone->GetPenColor(), 0x000000);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(repaints, 1);

    // The plot data's event answers alone.
    Data.OnEditLayers = [&](QObject *, const QString &, qint32, bool &useDefault, TCustomLayer *&chosen) {
        chosen = alone;
        useDefault = false;
    };
    // The answer is the layer the event chose, though it lies in the other drawing. The dialog
    // count stays at 1, while the end event and the repaint still follow.
    EXPECT_EQ(a.EditLayers(QStringLiteral("ROHRE"), 1), alone);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(repaints, 2);

    // Labels: the event, its end and the preview.
    Data.OnEditLabelsEnd = [&labelEnds](QObject *) { ++labelEnds; };
    a.EditLabels(nullptr);
    EXPECT_EQ(labelEnds, 1);
    EXPECT_EQ(repaints, 3);
}

TEST_F(TDrawingPlotData, AFreedDrawingLeavesTheList)
{
    auto gone = std::make_unique<TVectPicture>();
    TVectPicture kept;
    BoxOn(*BoxLayer(*gone, QStringLiteral("L"), 0), 0, 0, 10, 10);
    BoxOn(*BoxLayer(kept, QStringLiteral("L"), 0), 0, 0, 10, 10);
    Data.AddPicture(&kept);
    Data.AddPicture(gone.get());
    Data.SetCurrentIndex(1);
    // Destroying the drawing must take it out of the list without a call to RemovePicture. It was
    // the current one at index 1, so the index falls back to 0.
    gone.reset();
    EXPECT_EQ(Data.GetPictureCount(), 1);
    EXPECT_EQ(Data.CurrentIndex(), 0);
    Data.DetachAll();
    EXPECT_EQ(TVectPicturesPlotData::PlotDataOf(&kept), nullptr);
    EXPECT_EQ(Data.GetPictureCount(), 0);
}

TEST_F(TDrawingPlotData, PictureTextsByOptions)
{
    TVectPicture data, results;
    data.setObjectName(QStringLiteral("EG"));
    results.setObjectName(QStringLiteral("OG"));
    // Decides which drawing counts as one with results. It captures a local drawing by reference
    // and therefore has to be removed before the test ends.
    TVectPicturesPlotData::ResultsDrawingSource() = [&results](const TVectPicture *p) { return p == &results; };
    struct TReset {
        ~TReset() { TVectPicturesPlotData::ResultsDrawingSource() = nullptr; }
    } reset;
    // An empty drawing would not join the plot data, so both get a box.
    BoxOn(*BoxLayer(data, QStringLiteral("L"), 0), 0, 0, 10, 10);
    BoxOn(*BoxLayer(results, QStringLiteral("L"), 0), 0, 0, 10, 10);
    Data.AddPicture(&data);
    Data.AddPicture(&results);
    // Option 1 puts the kind behind the drawing's name, 2 puts it in front and 3 gives the name
    // alone. An index out of range gives an empty text.
    EXPECT_EQ(Data.GetPictureText(0, 1), QStringLiteral("EG mit Berechnungsdaten"));
    EXPECT_EQ(Data.GetPictureText(1, 1), QStringLiteral("OG mit Berechnungsergebnissen"));
    EXPECT_EQ(Data.GetPictureText(0, 2), QStringLiteral("Daten Zeichnung: EG"));
    EXPECT_EQ(Data.GetPictureText(1, 2), QStringLiteral("Ergebnisse Zeichnung: OG"));
    EXPECT_EQ(Data.GetPictureText(1, 3), QStringLiteral("OG"));
    EXPECT_EQ(Data.GetPictureText(-1, 3), QString());
}

TEST_F(TDrawingPlotData, ChainedPlotDataNumberDrawingsOnAndPaintThem)
{
    TVectPicturesPlotData next;
    TVectPicture a, b;
    BoxOn(*BoxLayer(a, QStringLiteral("L"), 0), 0, 0, 10, 10);
    BoxOn(*BoxLayer(b, QStringLiteral("L"), 0), 0, 0, 10, 10);
    Data.AddPicture(&a);
    next.AddPicture(&b);
    Data.SetNextPicturePlotData(&next);
    // Indices run on into the next plot data: a has 0 and b has 1, and past the end the answer is
    // null.
    EXPECT_EQ(Data.GetPicture(1), &b);
    EXPECT_EQ(Data.GetPicture(2), nullptr);
    std::vector<qint32> painted;
    next.OnPaintPage = [&painted](QPainter &, qint32 index) { painted.push_back(index); };
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    Data.SetCurrentIndex(1);
    Data.PaintPage(painter);
    // Index 1 of the chain is index 0 in the second plot data, and its own handler gets that local
    // number.
    EXPECT_EQ(painted, std::vector<qint32>{0});
    EXPECT_EQ(Data.Chain(), (std::vector<TCustomPicturePlotData *>{&Data, &next}));
}

// A tool that cannot be started counts as missing; the exit code is not looked at.
bool HavePoppler()
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {QStringLiteral("-v")});
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit;
}

TEST_F(TDrawingPlotData, APdfHoldsThePagesOfTheGridAndTheLineAtItsScale)
{
    if (!HavePoppler())
        GTEST_SKIP() << "pdfinfo is not installed";
    TVectPicture picture;
    TLayer *layer = BoxLayer(picture, QStringLiteral("L"), 0);
    // Lies within the first page and is 1000 long, the length measured at the end.
    layer->AddObject(new TLineObject(0, 500, 1000, 500));
    // A mark far right and below: two columns and two rows.
    BoxOn(*layer, 3000, 4000, 10, 10);
    Data.AddPicture(&picture);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan.pdf"));
    LayOut.StandardScale = 100;
    std::vector<TPlottedPage> printed;
    {
        // Brings the page size and offsets up to date before they are read for the PDF's page
        // layout. The scope ends the target and the writer before other programs open the file.
        LayOut.Recompute();
        QPdfWriter writer(file);
        writer.setPageLayout(PlotPageLayout(LayOut.PageWidth, LayOut.PageHeight, LayOut.OffsetLeft, LayOut.OffsetTop,
                                            LayOut.OffsetRight(), LayOut.OffsetBottom()));
        TPagedPlotTarget target(writer, true, QStringLiteral("PDF"), file);
        printed = Data.PlotPictures(target, nullptr, {});
    }
    EXPECT_EQ(printed.size(), 4u);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    ASSERT_TRUE(info.waitForFinished(10000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n")))) << text.toStdString();
    const QString png = dir.filePath(QStringLiteral("page"));
    // Renders only page 1, at 254 dots per inch, so that one pixel is a tenth of a millimetre. The
    // program adds a page number to the given name, hence the pattern in the search below.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("254"),
                                                    QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                    QStringLiteral("1"), file, png});
    const QStringList images = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
    ASSERT_EQ(images.size(), 1);
    const QImage image(dir.filePath(images[0]));
    ASSERT_FALSE(image.isNull());
    // The longest run of dark pixels in a row: the line.
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            // A light pixel sets the run back to 0, so only an unbroken stretch counts.
            run = image.pixelColor(x, y).lightness() < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    // At scale 100 one drawing unit is one pixel here; the tolerance allows for pen width and
    // smoothed ends.
    EXPECT_NEAR(longest, 1000, 2);
    const QString shots = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!shots.isEmpty())
        image.save(QDir(shots).filePath(QStringLiteral("plot-page1.png")));
}

} // namespace
