// The plot dialog, the plot format dialog, the abort window and the plot preview.
#include "controls/gui/edits/NumEdit.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "records/fields/QXFieldCore.h"
#include "graph/plotting/CustomPicturePlotData.h"
#include "graph/module/DM_Graph.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LineObject.h"
#include "graph/plotting/PictureLayOut.h"
#include "graph/document/VectPicture.h"
#include "graph/plotting/VectPicturesPlotData.h"
#include "graph/gui/PlotDialogs.h"
#include "graph/gui/PlotPrev.h"
#include "MessageCapture.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SystemLookUps.h"
#include "tables/DM_Printing.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace {

class TPrinters : public TPrinterService {
public:
    QStringList Names{QStringLiteral("Plotter A0"), QStringLiteral("Laser A4")};
    qint32 Current = -1;
    QStringList PrinterNames() const override { return Names; }
    qint32 CurrentPrinter() const override { return Current; }
    void SelectPrinter(qint32 index) override { Current = index; }
    bool WritePaper(qint32, qint32, qint32) override { return false; }
    void CheckPrinter() override {}
    QSize PageSize() const override { return {2100, 2970}; }
    QPoint PrinterOffset() const override { return {50, 50}; }
    QSize PrintableSize() const override { return {2000, 2870}; }
};

struct PlotWindows : ::testing::Test {
    PlotWindows()
    {
        // The raw pointer is taken before the move because the unique_ptr is empty afterwards.
        // Tests use it to change Names while the service is installed.
        auto service = std::make_unique<TPrinters>();
        printers = service.get();
        SetPrinterService(std::move(service));
        // Copied before the hooks below overwrite the shared source, so that the destructor can
        // put it back.
        savedSource = PrinterSource();
        // Reads Names on each call, so a test that clears the list empties this source and the
        // service alike. It captures the fixture and must not stay installed after it is gone.
        PrinterSource().Printers = [this] { return printers->Names; };
        PrinterSource().SelectPrinter = [](int) { return true; };
        PrinterSource().PaperSizes = [] {
            return QList<TPrinterPaper>{{QStringLiteral("A4"), 9}, {QStringLiteral("A3"), 8}};
        };
        PrinterSource().PaperSources = [] {
            return QList<TPrinterPaper>{{QStringLiteral("Fach 1"), 1}, {QStringLiteral("Fach 2"), 7}};
        };
        SetDM_Printing(&printing);
        for (int width : {0, 1, 2})
            penWidths.AddNewItem(QString::number(width), QString(), width, QString());
        // The pen widths and all printer hooks are in place before the printers are refreshed.
        printing.SetPenWidthLookUp(&penWidths);
        printing.RefreshPrinters();
        layout.SetDefaults();
    }
    // The body runs before the members are destroyed, so the globals let go of printing and the
    // capturing hooks while these objects still exist.
    ~PlotWindows() override
    {
        PrinterSource() = savedSource;
        SetDM_Printing(nullptr);
        SetPrinterService(nullptr);
    }
    // Saves a picture only if ZRG_SCREENSHOTS names a folder; otherwise it does nothing, so
    // ordinary runs write no files.
    static void Shot(QWidget &widget, const QString &name)
    {
        const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
        if (!dir.isEmpty())
            widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // Not owned: the object belongs to the installed printer service and goes when the destructor
    // replaces that.
    TPrinters *printers = nullptr;
    TPrinterSource savedSource;
    TLookUp penWidths;
    TDM_Printing printing;
    TDM_Graph graph;
    TPictureLayOut layout;
};

// Plot data over drawings of given page counts (a drawing of n pages is n columns wide).
struct TPagesData : TCustomPicturePlotData {
    std::vector<qint32> Pages;
    std::vector<QObject *> Pictures;
    // Builds one named dummy object per drawing and answers the plot data's questions from the two
    // vectors. The objects are children of the plot data, which deletes them.
    TPagesData(TPictureLayOut *layout, std::vector<qint32> pages, const QString &caption) : Pages(std::move(pages))
    {
        Caption = caption;
        SetPictureLayOut(layout);
        for (size_t i = 0; i < Pages.size(); ++i) {
            Pictures.push_back(new QObject(this));
            // Names count from 1: the caption "Daten" gives "Daten1", "Daten2" and so on.
            Pictures.back()->setObjectName(caption + QString::number(i + 1));
        }
        OnGetPictureCount = [this] { return qint32(Pages.size()); };
        // An index outside the list, such as -1, yields null instead of reaching into the vector.
        OnGetPicture = [this](qint32 i) { return i >= 0 && i < qint32(Pictures.size()) ? Pictures[size_t(i)] : nullptr; };
        OnGetPictureRect = [this](qint32 i, QRect &rect, bool) {
            // The first page takes 1850 units and each further one 1950, so 4 pages end at 1850 +
            // 3 * 1950 = 7700. The height of 1000 stays within one row, which makes pages equal to
            // columns.
            rect = QRect(QPoint(0, 0), QPoint(1850 + 1950 * (Pages[size_t(i)] - 1), 1000));
        };
        OnPaintPage = [](QPainter &, qint32) {};
    }
    QString GetPictureText(qint32 index, quint8) const override { return Pictures[size_t(index)]->objectName(); }
};

// ------------------------------------------------------------------------------------- plot dialog

TEST_F(PlotWindows, PlotDialogChecksPagesAndCopiesBeforeClosing)
{
    // Each row breaks at most one rule. The last two rows enclose the limit for copies: 101 is
    // refused and 100 goes through.
    const struct {
        const char *Name;
        const char *From, *To, *Copies;
        qint64 Message; // 0: the dialog closes
    } cases[] = {
        {"first page 0", "0", "3", "1", 3148},
        {"last below first", "5", "3", "1", 3149},
        {"101 copies", "1", "3", "101", 3146},
        {"a good range", "2", "4", "100", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TF_Plot dialog;
        dialog.show();
        QApplication::processEvents();
        dialog.RB_PlotPages->setChecked(true);
        dialog.ED_FirstPage->setText(QString::fromLatin1(c.From));
        dialog.ED_LastPage->setText(QString::fromLatin1(c.To));
        dialog.ED_Copies->setText(QString::fromLatin1(c.Copies));
        // In place before CloseQuery, so that a message raised there is recorded in Capture.
        TSilentMessageCapture silent;
        dialog.SetModalResult(mrOk);
        EXPECT_EQ(dialog.CloseQuery(), c.Message == 0);
        if (c.Message == 0) {
            EXPECT_TRUE(silent.Capture.Requests.isEmpty());
            const TPlotJobOptions options = dialog.Options();
            EXPECT_TRUE(options.PageRange);
            EXPECT_EQ(options.FirstPage, 2);
            EXPECT_EQ(options.LastPage, 4);
            EXPECT_EQ(options.Copies, 100);
            continue;
        }
        EXPECT_EQ(silent.Capture.OnlyEntry(), c.Message);
        // A refused OK must take the modal result back to 0, or the dialog would count as
        // finished.
        EXPECT_EQ(dialog.ModalResult(), 0);
        if (c.Message == 3149)
            EXPECT_EQ(dialog.ActiveControl, dialog.ED_LastPage);
        dialog.hide();
    }
}

// Two drawings of 4 and 2 pages plus the extra entry make three items in the box. Choosing the
// extra entry must offer 4 + 2 = 6 as the last page.
TEST_F(PlotWindows, AllDrawingsOffersTheTotalOfTheChosenTab)
{
    TPagesData data(&layout, {4, 2}, QStringLiteral("Daten"));
    TPagesData results(&layout, {3}, QStringLiteral("Ergebnisse"));
    data.SetNextPicturePlotData(&results);
    TF_Plot dialog;
    dialog.AttachPlotData(&data);
    // The dialog has not been shown, so isVisible() would be false here in any case. isVisibleTo()
    // asks whether the tabs would appear along with the dialog.
    EXPECT_TRUE(dialog.TS_DataRes->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.TS_DataRes->count(), 2);
    ASSERT_EQ(dialog.CB_Pictures->count(), 3);
    EXPECT_EQ(dialog.CB_Pictures->itemText(2), QStringLiteral("Alle Zeichnungen"));
    // The current drawing comes first with its own pages.
    EXPECT_EQ(dialog.ED_LastPage->GetIntValue(), 4);
    EXPECT_TRUE(dialog.SinglePicture());
    dialog.CB_Pictures->setCurrentIndex(2);
    // The handler is called directly after the index is set, so the check does not depend on which
    // signal of the combo box it hangs on.
    dialog.PictureChosen(2);
    EXPECT_EQ(dialog.ED_LastPage->GetIntValue(), 6);
    EXPECT_FALSE(dialog.SinglePicture());
    // -1 stands for all drawings; a single one is reported by its index.
    EXPECT_EQ(dialog.ChosenPicture(), -1);
    dialog.CB_Pictures->setCurrentIndex(1);
    dialog.PictureChosen(1);
    EXPECT_EQ(dialog.ED_LastPage->GetIntValue(), 2);
    EXPECT_EQ(dialog.ChosenPicture(), 1);
    // The results tab: one drawing, no "all drawings" entry.
    qint32 groupChange = -1;
    // The callback is set on the first plot data of the chain, though the tab chosen next belongs
    // to the second. Starting from -1, a value of 1 proves that it ran.
    data.OnPictureGroupChange = [&groupChange](QObject *, qint32 index) { groupChange = index; };
    dialog.TS_DataRes->setCurrentIndex(1);
    EXPECT_EQ(groupChange, 1);
    EXPECT_EQ(dialog.SelectedData(), &results);
    EXPECT_EQ(dialog.CB_Pictures->count(), 1);
    EXPECT_EQ(dialog.ED_LastPage->GetIntValue(), 3);
}

TEST_F(PlotWindows, APlotDataOfOneDrawingShowsNoTabsAndNoAllDrawings)
{
    TPagesData data(&layout, {2}, QStringLiteral("Daten"));
    TF_Plot dialog;
    dialog.PloterName->setText(QStringLiteral("Plotter A0"));
    dialog.AttachPlotData(&data);
    EXPECT_FALSE(dialog.TS_DataRes->isVisibleTo(&dialog));
    ASSERT_EQ(dialog.CB_Pictures->count(), 1);
    EXPECT_NE(dialog.CB_Pictures->itemText(0), QStringLiteral("Alle Zeichnungen"));
    EXPECT_EQ(dialog.ED_LastPage->GetIntValue(), 2);
    dialog.show();
    QApplication::processEvents();
    Shot(dialog, QStringLiteral("plot-dialog"));
    dialog.hide();
}

TEST_F(PlotWindows, AbortButtonSetsTheFlagAndCloses)
{
    TF_PlotAbort window;
    window.ShowJob(QStringLiteral("Plotter A0"), QStringLiteral("LPT1"));
    window.ShowPage(QStringLiteral("Seite 3 wird geplottet."));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.Aborted());
    // click() runs the connected slots before it returns, so flag and visibility can be checked at
    // once.
    window.Btn_Abort->click();
    EXPECT_TRUE(window.Aborted());
    EXPECT_FALSE(window.isVisible());
}

// ------------------------------------------------------------------------------------ format dialog

TEST_F(PlotWindows, CancellingTheFormatDialogKeepsPrinterPaperAndSource)
{
    // These values must be set before the dialog is created, as they are the ones that Cancel has
    // to bring back.
    layout.SetPrinterIndex(0);
    layout.PaperSize = 8;
    layout.SetPaperSource(1);
    TF_PlotFormat dialog(&layout, true);
    dialog.show();
    QApplication::processEvents();
    Shot(dialog, QStringLiteral("plot-format-dialog"));
    // Changes the layout behind the open dialog, as choices made in it would. All three values
    // differ from the earlier ones, so each check below can fail on its own.
    layout.SetPrinterIndex(1);
    layout.PaperSize = 9;
    layout.SetPaperSource(7);
    // The modal result tells CloseQuery that this is a cancel, so it has to be set first.
    dialog.SetModalResult(mrCancel);
    EXPECT_TRUE(dialog.CloseQuery());
    EXPECT_EQ(layout.PrinterIndex(), 0);
    EXPECT_EQ(layout.PaperSize, 8);
    EXPECT_EQ(layout.PaperSource(), 1);
    dialog.hide();
}

TEST_F(PlotWindows, TheScaleLabelShowsOnlyWithTheScaleEdit)
{
    ASSERT_NE(DM_Graph(), nullptr);
    TCustomQXField *standard = DM_Graph()->Field(DM_Graph()->R_PLO_Plot, "PF_StandardScale");
    ASSERT_NE(standard, nullptr);
    // Runs the switch in both directions: from 100 to -1 the scale edit appears, from -1 to 50 it
    // vanishes. Only -1 stands for a freely typed scale.
    for (qint32 start : {100, -1}) {
        SCOPED_TRACE(start);
        layout.StandardScale = start;
        TF_PlotFormat dialog(&layout, true);
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.ED_PlotScale->isVisible(), start == -1);
        EXPECT_EQ(dialog.L_Scale->isVisible(), start == -1);
        // Choosing the other kind of scale switches both.
        standard->SetAsInteger(start == -1 ? 50 : -1);
        QApplication::processEvents();
        EXPECT_EQ(dialog.ED_PlotScale->isVisible(), start != -1);
        EXPECT_EQ(dialog.L_Scale->isVisible(), start != -1);
        dialog.SetModalResult(mrCancel);
        dialog.CloseQuery();
        dialog.hide();
    }
}

TEST_F(PlotWindows, FormatDialogOffersTheWindowChoiceOnlyForTheCurrentDrawing)
{
    // The second constructor argument alone decides this. Enabled states hold without showing the
    // dialog, so show() is not needed.
    for (bool choice : {true, false}) {
        TF_PlotFormat dialog(&layout, choice);
        EXPECT_EQ(dialog.RB_PlotWindow->isEnabled(), choice);
        EXPECT_EQ(dialog.RB_PlotAll->isEnabled(), choice);
    }
}

// ------------------------------------------------------------------------------------------ preview

TEST(PlotPreview, ZoomStepsThroughItsLevels)
{
    // 500 is the top and 97 the bottom, and steps beyond them change nothing. A start between
    // levels goes to the next one in the chosen direction: 160 zooms out to 150. ZoomAll goes
    // straight to 97.
    const struct {
        qint32 From;
        void (TPlotPrev::*Step)();
        qint32 To;
    } cases[] = {
        {450, &TPlotPrev::ZoomIn, 500},  {500, &TPlotPrev::ZoomIn, 500},  {97, &TPlotPrev::ZoomIn, 150},
        {97, &TPlotPrev::ZoomOut, 97},   {160, &TPlotPrev::ZoomOut, 150}, {450, &TPlotPrev::ZoomAll, 97},
    };
    for (const auto &c : cases) {
        TPlotPrev preview;
        preview.SetScale(c.From);
        (preview.*c.Step)();
        EXPECT_EQ(preview.GetScale(), c.To) << c.From;
    }
    TPlotPrev preview;
    // SetScale limits to 97 .. 500 but does not snap to the zoom levels: 50 and 96 become 97, 900
    // becomes 500.
    for (const auto &[set, got] : {std::pair{50, 97}, std::pair{96, 97}, std::pair{250, 250}, std::pair{900, 500}}) {
        preview.SetScale(set);
        EXPECT_EQ(preview.GetScale(), got) << set;
    }
}

struct PlotPreviewWindow : PlotWindows {
    TVectPicture Plan;
    // Declared after Plan and therefore destroyed before it, since it refers to the drawing. The
    // layout in the base class outlives both.
    TVectPicturesPlotData Data;
    PlotPreviewWindow()
    {
        Plan.setObjectName(QStringLiteral("Erdgeschoss"));
        TLayer *walls = BoxLayer(Plan, QStringLiteral("W"), 0x000000);
        // A plan of 4500 x 4200 units at 1:100: three columns and two rows.
        for (const QRect &room : {QRect(0, 0, 2000, 1800), QRect(2000, 0, 2500, 1800), QRect(0, 1800, 1500, 2400),
                                  QRect(1500, 1800, 3000, 2400)}) {
            // Corners are computed from the width and height because QRect::right() and bottom()
            // lie one unit short: the first room would end at 1999 instead of 2000, and
            // neighbouring walls would not meet.
            const QPoint a = room.topLeft(), b(room.x() + room.width(), room.y()),
                         c(room.x() + room.width(), room.y() + room.height()), d(room.x(), room.y() + room.height());
            // Draws the four sides as a closed loop. Walls shared by two rooms are drawn twice on
            // the same spot, wholly or in part.
            for (const auto &[from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, d}, std::pair{d, a}})
                walls->AddObject(new TLineObject(from.x(), from.y(), to.x(), to.y()));
        }
        // Both pipes cross the page division lines. The colour has no share in its low byte, which
        // is the red one, so the pipes do not disturb the count of red pixels below.
        TLayer *pipes = BoxLayer(Plan, QStringLiteral("R"), 0xC00000);
        pipes->AddObject(new TLineObject(200, 900, 4300, 900));
        pipes->AddObject(new TLineObject(200, 3000, 4300, 3000));
        Data.Caption = QStringLiteral("Daten");
        Data.SetPictureLayOut(&layout);
        Data.AddPicture(&Plan);
    }
};

TEST_F(PlotPreviewWindow, ThePreviewShowsTheGluedSheetWithPageDivisionAndNumbers)
{
    TF_CustomPlotPrev window(&Data);
    window.resize(900, 700);
    window.show();
    QApplication::processEvents();
    QApplication::processEvents();
    TPlotPrev *preview = window.PlotPrev;
    EXPECT_EQ(layout.Columns(), 3);
    EXPECT_EQ(layout.Rows(), 2);
    // Each page after the first adds 50 less than the printable size: 2000 - 50 = 1950 across and
    // 2870 - 50 = 2820 down. Three columns and two rows make 6000 x 5790.
    EXPECT_EQ(preview->SheetSize(), QSize(2100 + 2 * 1950, 2970 + 2820));
    // The canvas keeps the sheet's proportions.
    const QSize canvas = preview->Canvas()->size();
    // The cast avoids integer division. The expected ratio is about 1.036, and the tolerance
    // absorbs the rounding of the canvas to whole pixels.
    EXPECT_NEAR(double(canvas.width()) / canvas.height(), 6000.0 / 5790, 0.01);
    const QImage image = preview->Canvas()->grab().toImage();
    // The first vertical division line is red.
    const int x = int(layout.GridX.FirstLine * double(canvas.width()) / 6000);
    // Looks one pixel to each side as well, because scaling the line's position to the canvas can
    // be off by one. qBound keeps the column inside the image. Up to three pixels per row can
    // count, and a quarter of the height is enough.
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor colour = image.pixelColor(qBound(0, x + dx, image.width() - 1), y);
            red += colour.red() > 200 && colour.green() < 80 && colour.blue() < 80;
        }
    EXPECT_GT(red, image.height() / 4);
    Shot(window, QStringLiteral("plot-preview"));
    // Without page division no red line is left there (the page numbers lie elsewhere).
    preview->SetPagination(false);
    // The numbers are switched off too, so that nothing but the drawing itself can put colour on
    // the checked column.
    preview->SetPageNumbers(false);
    QApplication::processEvents();
    const QImage plain = preview->Canvas()->grab().toImage();
    int plainRed = 0;
    for (int y = 0; y < plain.height(); ++y) {
        const QColor colour = plain.pixelColor(x, y);
        plainRed += colour.red() > 200 && colour.green() < 80 && colour.blue() < 80;
    }
    EXPECT_EQ(plainRed, 0);
    window.hide();
}

TEST_F(PlotPreviewWindow, ADrawingNarrowerThanAPageIsOnePageSheet)
{
    // The box of 800 x 600 is far smaller than a page, yet the sheet must measure a full page of
    // 2100 x 2970.
    TVectPicture small;
    BoxOn(*BoxLayer(small, QStringLiteral("W"), 0), 0, 0, 800, 600);
    TVectPicturesPlotData data;
    data.SetPictureLayOut(&layout);
    data.AddPicture(&small);
    TPlotPrev preview;
    preview.resize(400, 400);
    preview.SetPlotData(&data);
    QImage image(preview.Canvas()->size(), QImage::Format_ARGB32_Premultiplied);
    // Declared after the image so that the painter ends before its paint device is destroyed.
    QPainter painter(&image);
    // Paints straight into an image, without showing a window. The layout must be computed by the
    // end of this call, which the cleared NeedsRecompute confirms.
    preview.PaintSheet(painter, image.size());
    EXPECT_FALSE(layout.NeedsRecompute);
    EXPECT_EQ(layout.GridX.Total, 2100);
    EXPECT_EQ(preview.SheetSize(), QSize(2100, 2970));
    EXPECT_EQ(layout.PageCount(), 1);
}

TEST_F(PlotPreviewWindow, PlotFromThePreviewReportsMissingPrintersAndEmptyDrawings)
{
    TVectPicturesPlotData empty;
    empty.SetPictureLayOut(&layout);
    TPlotPrev preview;
    preview.SetPlotData(&empty);
    {
        // The block ends this capture before the next one starts, so that each sees just the one
        // message of its own case.
        TMessageCapture capture;
        ASSERT_NE(preview.PagePicture(), nullptr);
        preview.PagePicture()->Plot();
        EXPECT_EQ(capture.OnlyEntry(), 2557);
    }
    // Acts on the service and on PrinterSource() together, as both read this list. The plot data
    // set next has a drawing, so the message for an empty plot cannot come first.
    printers->Names.clear();
    TMessageCapture capture;
    preview.SetPlotData(&Data);
    preview.PagePicture()->Plot();
    EXPECT_EQ(capture.OnlyEntry(), 3475);
}

TEST_F(PlotPreviewWindow, ADrawingOfAnotherPlotDataIsRefused)
{
    TVectPicturesPlotData other;
    try {
        // Plan already belongs to the fixture's Data, so adding it again must throw. ADD_FAILURE
        // is reached only if nothing was thrown; the message names the drawing by its object name.
        other.AddPicture(&Plan);
        ADD_FAILURE();
    } catch (const EPrinter &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("!BErdgeschoss!b ist bereits an einer anderen Stelle angeschlossen."));
    }
}

} // namespace
