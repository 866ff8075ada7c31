/*
 * Drives the print preview window over a small prepared report and checks what a user would see:
 * zoom, page moves, thumbnails, toolbar, exports, printing and the drawn page. The fixture feeds
 * its tables and a template into the engine's report, and ShowPrepared then shows the window and
 * has the report prepare its pages into it. Tests that need other data or another template change
 * them before that call. Actions are triggered directly, and dialogs are replaced by callbacks on
 * the form, so no test waits for a person.
 */
#include "ReportFixture.h"
#include "TestSupport.h"

#include "results/gui/F_PrintPreviewKelvo.h"
#include "results/gui/PrintEngine.h"
#include "results/gui/ReportPreviewControl.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QScrollBar>
#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

// The engine over the fixture's tables, prepared, its window shown.
class PrintPreview : public ::testing::Test {
protected:
    // The tables are handed to the report as plain pointers, so F keeps owning them. They are
    // added before the template text is loaded.
    PrintPreview() : Engine(nullptr, {}, {})
    {
        Report().AddDataSet(F.Rooms.get());
        Report().AddDataSet(F.Items.get());
        Report().LoadFromText(FixtureTemplateText());
    }
    TReport &Report() { return *Engine.Report(); }
    TF_PrintPreviewKelvo &Form() { return *Engine.PreviewForm(); }
    // The size is set before showing because the page-width zoom is worked out from the width of
    // the view. Pages are prepared from the data and template as they stand at this call, so later
    // edits need a further ShowPreparedReport.
    void ShowPrepared()
    {
        Form().resize(900, 700);
        Form().show();
        Report().ShowPreparedReport();
    }
    QString ZoomText() const { return Engine.PreviewForm()->cmbZoom->currentText(); }
    // Answers only whether the action belongs to the bar. A hidden action still counts, so
    // visibility has to be checked separately.
    bool OnToolbar(QAction *action) { return Form().Menu->actions().contains(action); }

    // Must stay above Engine: members are destroyed in reverse order, so the tables outlive the
    // report that points to them.
    TReportFixture F;
    TPrintEngine Engine;
    QTemporaryDir Dir;
};

} // namespace

// Checks the fixed ladder of zoom steps behind the two actions and that the zoom box follows each
// step.
TEST_F(PrintPreview, ZoomStepsInAndOut)
{
    ShowPrepared();
    // Each row starts at one zoom and triggers the action once per listed step. A repeated last
    // value proves a limit: zooming out from 1.0 takes six triggers to reach 0.25, and the seventh
    // stays there. Zooming in from 4.5 reaches 5.0 and stays at it.
    const struct {
        bool in;
        double from;
        QList<double> steps;
    } cases[] = {
        {true, 1.0, {1.2, 1.4, 1.7, 2.0}},
        {false, 1.0, {0.8, 0.6, 0.5, 0.4, 0.3, 0.25, 0.25}},
        {true, 4.5, {5.0, 5.0}},
        {true, 5.0, {5.0}},
    };
    for (const auto &c : cases) {
        Form().SetZoom(c.from);
        for (double step : c.steps) {
            (c.in ? Form().acnZoomIn : Form().acnZoomOut)->trigger();
            EXPECT_DOUBLE_EQ(Form().GetZoom(), step) << c.in << " from " << c.from;
            // The box shows whole percents, so a zoom of 1.7 is compared as "170%". Rounding keeps
            // a tiny binary error in the product from cutting it down to 169.
            EXPECT_EQ(ZoomText(), QString::number(qRound(step * 100)) + QLatin1Char('%'));
        }
    }
}

TEST_F(PrintPreview, ZoomBoxRowsAndTypedTexts)
{
    ShowPrepared();
    EXPECT_EQ(Form().cmbZoom->count(), 12);
    EXPECT_EQ(ZoomText(), QStringLiteral("100%"));
    // cmbZoomChange takes the row index. Row 0 is the lowest fixed zoom, row 9 the highest, and
    // the last two rows fit the page to the view.
    Form().cmbZoomChange(0);
    EXPECT_DOUBLE_EQ(Form().GetZoom(), 0.25);
    Form().cmbZoomChange(9);
    EXPECT_DOUBLE_EQ(Form().GetZoom(), 5);
    // Page width: the page fills the view's width, the zoom rounded to hundredths.
    Form().cmbZoomChange(10);
    const double width = Form().GetZoom();
    EXPECT_DOUBLE_EQ(width, std::round(width * 100) / 100);
    // 210 mm divided by 25.4 and multiplied by the dots per inch is the page width in pixels at
    // zoom 1, about 794 at 96 dpi. Rounding the zoom to hundredths shifts that by about 4 pixels
    // at most; the rest of the 60 leaves room for space around the page.
    EXPECT_NEAR(210 / 25.4 * Form().frPreview->logicalDpiX() * width, Form().frPreview->viewport()->width(), 60);
    Form().cmbZoomChange(11);
    EXPECT_LT(Form().GetZoom(), width) << "a whole A4 page is narrower than the page width in a wide view";

    // Typed numbers are percents with or without the sign. 700 is held to 500% and 10 to 25%. The
    // last two texts are entered while the zoom is 25% and must leave it there, with the box
    // showing a proper percentage again.
    const struct {
        const char *typed;
        double zoom;
        const char *shown;
    } typed[] = {{"130%", 1.3, "130%"}, {"700", 5, "500%"}, {"10", 0.25, "25%"}, {"abc", 0.25, "25%"}, {"12,5", 0.25, "25%"}};
    for (const auto &t : typed) {
        Form().cmbZoom->lineEdit()->setText(QString::fromLatin1(t.typed));
        // Return is what commits the text; setText alone only changes what the box displays.
        QTest::keyClick(Form().cmbZoom->lineEdit(), Qt::Key_Return);
        EXPECT_DOUBLE_EQ(Form().GetZoom(), t.zoom) << t.typed;
        EXPECT_EQ(ZoomText(), QString::fromLatin1(t.shown)) << t.typed;
    }
}

// The wheel has its own steps: from 1 it goes to 1.25, where the toolbar action goes to 1.2. Both
// stop at 5.
TEST_F(PrintPreview, CtrlWheelZoomsByTheControlsStepsUpToFive)
{
    ShowPrepared();
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWidget *viewport = Form().frPreview->viewport();
        // The event goes to the viewport because a scroll area gets its wheel events there. An
        // angle delta of 120 is one notch of an ordinary wheel. sendEvent delivers at once, so the
        // checks can follow directly.
        QWheelEvent event(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    Form().SetZoom(1);
    wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Form().GetZoom(), 1.25);
    EXPECT_EQ(ZoomText(), QStringLiteral("125%"));
    Form().SetZoom(5);
    wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Form().GetZoom(), 5);
    // Without Ctrl the page scrolls.
    Form().SetZoom(2);
    wheel(-120, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(Form().GetZoom(), 2);
    // At zoom 2 the page is taller than the window, so the scroll bar has room to move. At a small
    // zoom its value could stay 0.
    EXPECT_GT(Form().frPreview->verticalScrollBar()->value(), 0);
}

TEST_F(PrintPreview, PageMovesAndThePageBox)
{
    ShowPrepared();
    const int count = Report().PreparedPages().Count();
    // The moves below visit page 3 and then the last page; with more than three pages these are
    // different, so a wrong jump is noticed.
    ASSERT_GT(count, 3);
    EXPECT_EQ(Form().dxBS_PageCount->text(), QStringLiteral("/ %1").arg(count));
    // The rows form one chain, each starting where the row before ended. Next on the last page and
    // previous on page 1 must stay put, so the order cannot be changed without new page numbers.
    const struct {
        QAction *action;
        int page;
    } moves[] = {{Form().acnNextPage, 2}, {Form().acnNextPage, 3}, {Form().acnPriorPage, 2},
                 {Form().acnLastPage, count}, {Form().acnNextPage, count}, {Form().acnFirstPage, 1},
                 {Form().acnPriorPage, 1}};
    for (const auto &m : moves) {
        m.action->trigger();
        EXPECT_EQ(Form().frPreview->PageNo(), m.page) << m.action->objectName().toStdString();
        EXPECT_EQ(Form().dxBSE_PageNo->value(), m.page);
    }
    // The box's arrows move one page; a typed number moves to that page.
    Form().dxBSE_PageNo->stepDown();
    EXPECT_EQ(Form().frPreview->PageNo(), 1);
    Form().dxBSE_PageNo->stepUp();
    EXPECT_EQ(Form().frPreview->PageNo(), 2);
    // The box still holds 2. Selecting it lets the typed digits replace the old number instead of
    // being added to it.
    Form().dxBSE_PageNo->selectAll();
    QTest::keyClicks(Form().dxBSE_PageNo, QString::number(count));
    QTest::keyClick(Form().dxBSE_PageNo, Qt::Key_Return);
    EXPECT_EQ(Form().frPreview->PageNo(), count);
    // The keys of the moves.
    Form().activateWindow();
    // Shortcuts and key focus need an active window, so the test stops here if the platform does
    // not grant one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    Form().acnFirstPage->trigger();
    // Takes the focus out of the page box, where the typing above left it, so that the keys reach
    // the page view.
    Form().frPreview->setFocus();
    QTest::keyClick(Form().frPreview, Qt::Key_PageDown);
    EXPECT_EQ(Form().frPreview->PageNo(), 2);
    QTest::keyClick(Form().frPreview, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Form().frPreview->PageNo(), count);
}

TEST_F(PrintPreview, GoToTextShowsTheFirstPagePrintingTheText)
{
    // The marker text is posted before the pages are prepared, otherwise it would not be in them.
    F.Rooms->Locate(QStringLiteral("ID"), {17});
    F.Rooms->Edit();
    F.Rooms->SetValue(QStringLiteral("Name"), QStringLiteral("FIND_TEXT2"));
    F.Rooms->Post();
    ShowPrepared();
    // The expected page is found by reading the page texts rather than fixed in the test. Page
    // texts are indexed from 0 and page numbers from 1, so 0 can mean "not found". The loop stops
    // at the first hit.
    int expected = 0;
    for (int i = 0; i < Report().PreparedPages().Count() && expected == 0; ++i)
        if (Report().PreparedPages().PageText(i).contains(QStringLiteral("FIND_TEXT2")))
            expected = i + 1;
    // The text must lie beyond page 1, where the preview starts; otherwise the page check would
    // pass without any move.
    ASSERT_GT(expected, 1);
    // The search ignores case: the lower-case text finds the upper-case name. The result is the
    // page number, or 0 when nothing matches.
    EXPECT_EQ(Form().GoToText(QStringLiteral("find_text2")), expected);
    EXPECT_EQ(Form().frPreview->PageNo(), expected);
    EXPECT_EQ(Form().dxBSE_PageNo->value(), expected);
    EXPECT_EQ(Form().GoToText(QStringLiteral("find_text3")), 0);
    EXPECT_EQ(Form().frPreview->PageNo(), expected) << "an absent text leaves the page";
}

TEST_F(PrintPreview, ToolbarOffersTheBuiltOutputsAndMirrorMarginsOnlyWithACallBack)
{
    QList<bool> mirrored;
    // Set before the window is shown. The second engine at the end has no such callback, and its
    // mirror margins action must be missing from both bar and menu.
    Form().OnMirrorMargins = [&](bool on) { mirrored << on; };
    ShowPrepared();
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("Druckvorschau"));
    EXPECT_EQ(Form().Menu->windowTitle(), QStringLiteral("Menü"));
    for (QAction *action : {Form().acnPrint, Form().acnExportPDF, Form().acnExportBMP, Form().acnExportJPG,
                            Form().acnExportRTF, Form().acnExportHTML, Form().acnShowThumbnails, Form().acnZoomIn, Form().acnZoomOut, Form().acnFirstPage, Form().acnLastPage, Form().act_Help})
        EXPECT_TRUE(OnToolbar(action) && action->isVisible()) << action->objectName().toStdString();
    EXPECT_TRUE(OnToolbar(Form().acnExportX81));
    EXPECT_FALSE(Form().acnExportX81->isVisible()) << "the GAEB button waits for a printout window";
    for (QAction *action : Form().Menu->actions())
        EXPECT_FALSE(action->text().contains(QStringLiteral("XLS"))) << "no spreadsheet program to export to";
    ASSERT_TRUE(OnToolbar(Form().acnMirrorMargins));
    // The bar's buttons, named and in the bar's order, each bound to its action.
    QStringList buttons;
    // Walks the bar in display order and collects the object names of its widgets. Separators are
    // skipped, and nameless widgets drop out below, as do the zoom and page fields, which are no
    // buttons.
    for (QAction *action : Form().Menu->actions())
        if (auto *button = Form().Menu->widgetForAction(action); button && !action->isSeparator())
            buttons << button->objectName();
    buttons.removeAll(QString());
    buttons.removeAll(QStringLiteral("cmbZoom"));
    buttons.removeAll(QStringLiteral("L_Scale"));
    buttons.removeAll(QStringLiteral("dxBSE_PageNo"));
    buttons.removeAll(QStringLiteral("dxBS_PageCount"));
    EXPECT_EQ(buttons, (QStringList{"M_Print", "bbnExportPDF", "bbnExportRTF", "bbnExportX81", "bbnExportBMP",
                                    "bbnExportJPG", "bbnExportHTML", "bbnThumbnails", "bbnMirrorMargins", "bbnZoomOut",
                                    "bbnZoomIn", "M_PrintPrevFirstPage", "M_PrintPrevPageUp", "M_PrintPrevPageDown",
                                    "M_PrintPrevLastPage", "M_HelpOnHelp"}));
    auto *last = Form().Menu->findChild<QToolButton *>(QStringLiteral("M_PrintPrevLastPage"));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->defaultAction(), Form().acnLastPage);
    // The action is a switch: the first trigger reports true and the second false.
    Form().acnMirrorMargins->trigger();
    Form().acnMirrorMargins->trigger();
    EXPECT_EQ(mirrored, (QList<bool>{true, false}));

    // The pop-up menu offers the same commands.
    QStringList popup;
    // The list takes in hidden actions too, so acnExportX81 appears here although its button is
    // not visible.
    for (QAction *action : Form().dxBarPopupMenuContainer->actions())
        popup << action->objectName();
    EXPECT_EQ(popup, (QStringList{"act_Help", "acnFirstPage", "acnPriorPage", "acnNextPage", "acnLastPage", "acnZoomIn",
                                  "acnZoomOut", "acnShowThumbnails", "acnMirrorMargins", "acnPrint", "acnExportPDF",
                                  "acnExportRTF", "acnExportX81", "acnExportBMP", "acnExportJPG", "acnExportHTML"}));
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(20, 20));
    // The menu has to open without waiting for a choice; a blocking menu would keep sendEvent from
    // returning and the next check from running.
    QApplication::sendEvent(Form().frPreview, &request);
    EXPECT_TRUE(Form().dxBarPopupMenuContainer->isVisible()) << "a right click on the page opens it";
    Form().dxBarPopupMenuContainer->close();

    TPrintEngine other(nullptr, {}, {});
    other.PreviewForm()->show();
    EXPECT_FALSE(other.PreviewForm()->Menu->actions().contains(other.PreviewForm()->acnMirrorMargins));
    EXPECT_FALSE(other.PreviewForm()->dxBarPopupMenuContainer->actions().contains(other.PreviewForm()->acnMirrorMargins));
}

// Follows the thumbnail list through being switched on, clicked, kept in step with page moves,
// refilled and switched off.
TEST_F(PrintPreview, ThumbnailsAreHiddenAtStartAndShowAndMoveToEachPage)
{
    ShowPrepared();
    QListWidget &thumbnails = *Form().Thumbnails;
    const int pages = Report().PreparedPages().Count();
    // Item 2, the third page, is clicked below, so it must exist.
    ASSERT_GT(pages, 2);
    EXPECT_TRUE(thumbnails.isHidden());
    EXPECT_FALSE(Form().acnShowThumbnails->isChecked());
    EXPECT_EQ(Form().acnShowThumbnails->toolTip(), QStringLiteral("Schaltet die Anzeige der Miniaturvorschau von Seiten ein."));

    Form().acnShowThumbnails->trigger();
    ASSERT_TRUE(thumbnails.isVisible());
    EXPECT_TRUE(Form().acnShowThumbnails->isChecked());
    ASSERT_EQ(thumbnails.count(), pages);
    EXPECT_EQ(thumbnails.item(pages - 1)->text(), QString::number(pages));
    EXPECT_FALSE(thumbnails.item(0)->icon().isNull());
    EXPECT_EQ(thumbnails.currentRow(), 0);
    // The added 1 lets the list's right edge touch the left edge of the page view without
    // overlapping it.
    EXPECT_LT(thumbnails.x() + thumbnails.width(), Form().frPreview->x() + 1) << "beside the page";
    // Names a folder for pictures to look at by eye. When it is unset or empty no picture is
    // written, and the checks do not depend on it.
    const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!dir.isEmpty())
        Form().grab().save(dir + QStringLiteral("/report-preview-thumbnails.png"));

    // A click on a thumbnail shows its page; a page move marks its thumbnail.
    thumbnails.scrollToItem(thumbnails.item(2));
    // visualItemRect is relative to the viewport, so the item was scrolled into view first; a
    // click outside the visible part would miss it. Row 2 stands for page 3.
    QTest::mouseClick(thumbnails.viewport(), Qt::LeftButton, {}, thumbnails.visualItemRect(thumbnails.item(2)).center());
    EXPECT_EQ(Form().frPreview->PageNo(), 3);
    EXPECT_EQ(Form().dxBSE_PageNo->value(), 3);
    Form().acnLastPage->trigger();
    EXPECT_EQ(thumbnails.currentRow(), pages - 1);

    // A report prepared again (fewer pages) gets new thumbnails.
    Report().LoadFromText(R"({"bands": [{"type": "reportTitle", "height": 20, "objects": [
        {"type": "text", "left": 0, "top": 0, "width": 100, "height": 10, "text": "Eins"}]}]})");
    // The new template has a single title band and no data, hence one page. The list is open
    // during this run and must end with 1 entry, so old thumbnails have to be removed.
    Report().ShowPreparedReport();
    EXPECT_EQ(thumbnails.count(), 1);

    Form().acnShowThumbnails->trigger();
    EXPECT_TRUE(thumbnails.isHidden());
    EXPECT_FALSE(Form().acnShowThumbnails->isChecked());
}

TEST_F(PrintPreview, ExportsWriteTheChosenFileFromTheDefaultName)
{
    ShowPrepared();
    QStringList offered;
    QString target;
    // Replaces the file dialog: it records the suggested name and answers with whatever target
    // holds at that moment, so target is set before each trigger.
    Form().ChooseExportFile = [&](const QString &name, const QString &) {
        offered << name;
        return target;
    };
    // A zoom other than 1 makes it noticeable if an export changes the zoom for its own drawing
    // and does not put it back.
    Form().SetZoom(1.4);
    target = Dir.filePath(QStringLiteral("Kunde.pdf"));
    Form().acnExportPDF->trigger();
    target = Dir.filePath(QStringLiteral("Kunde.jpg"));
    Form().acnExportJPG->trigger();
    target = Dir.filePath(QStringLiteral("Kunde.bmp"));
    Form().acnExportBMP->trigger();
    target = Dir.filePath(QStringLiteral("Kunde.html"));
    Form().acnExportHTML->trigger();
    target = Dir.filePath(QStringLiteral("Kunde.rtf"));
    Form().acnExportRTF->trigger();
    // An empty answer stands for a cancelled dialog. The name is still offered, which is why
    // NoName.pdf appears twice in the list.
    target.clear();
    Form().acnExportPDF->trigger();
    // The comparison is exact, including the different spelling of the JPG name.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("NoName.pdf"), QStringLiteral("Noname.jpg"),
                                    QStringLiteral("NoName.bmp"), QStringLiteral("NoName.html"),
                                    QStringLiteral("NoName.rtf"), QStringLiteral("NoName.pdf")}));
    QFile html(Dir.filePath(QStringLiteral("Kunde.html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    // Each page gets its own block in the HTML and its own section in the RTF, so counting the
    // markers counts the pages.
    EXPECT_EQ(html.readAll().count("class=\"page\""), Report().PreparedPages().Count());
    QFile rtf(Dir.filePath(QStringLiteral("Kunde.rtf")));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    EXPECT_EQ(rtf.readAll().count("\\sectd"), Report().PreparedPages().Count());
    QFile pdf(Dir.filePath(QStringLiteral("Kunde.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_FALSE(QImage(Dir.filePath(QStringLiteral("Kunde.jpg"))).isNull());
    // The bitmap export writes more than one file, with a number placed before the suffix of the
    // chosen name.
    EXPECT_FALSE(QImage(Dir.filePath(QStringLiteral("Kunde.2.bmp"))).isNull());
    EXPECT_DOUBLE_EQ(Form().GetZoom(), 1.4) << "the zoom is kept";
    EXPECT_TRUE(Form().isEnabled());
}

TEST_F(PrintPreview, PrintUsesTheTemplatesPageLayoutOnThePrinterService)
{
    Report().LoadFromText(R"({ "page": { "paper": 11, "orientation": "landscape" }, "bands": [
        { "type": "masterData", "dataSet": "Rooms", "height": 30, "objects": [
          { "type": "text", "left": 0, "top": 0, "width": 50, "height": 5, "text": "[Rooms.Name]" } ] } ] })");
    ShowPrepared();
    const QString file = Dir.filePath(QStringLiteral("printed.pdf"));
    int dialogs = 0;
    // Takes the place of the print dialog. The printer arrives with the template's page layout
    // already set: paper 11 in landscape must come out as A5 landscape. Output is then sent to a
    // PDF file, so no real printer is needed, and true stands for the user accepting.
    Form().ExecPrintDialog = [&](QPrinter &printer) {
        ++dialogs;
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    };
    EXPECT_TRUE(Form().Print());
    EXPECT_EQ(dialogs, 1);
    // QFile reports size 0 for a file that does not exist, so this also proves that something was
    // written.
    EXPECT_GT(QFile(file).size(), 1000);
    // Not allowed: nothing happens.
    Form().PrintingAllowed = false;
    EXPECT_FALSE(Form().Print());
    // The count stays at 1, so permission is checked before the dialog is opened.
    EXPECT_EQ(dialogs, 1);
}

TEST_F(PrintPreview, EngineWiresModesAndRepaintToItsModule)
{
    QStringList copied;
    // A separate engine is built because the fixture's own one is given no copy callback.
    TPrintEngine engine(nullptr, [&](const QString &text) { copied << text; }, {});
    EXPECT_FALSE(engine.Prepared);
    // The form's callbacks are called directly, as the window would call them, to show that the
    // engine passes both modes on to its data module.
    engine.PreviewForm()->OnEditMode(true);
    engine.PreviewForm()->OnCopyMode(true);
    EXPECT_TRUE(engine.DataModule()->EditMode);
    EXPECT_TRUE(engine.DataModule()->CopyMode);
    ASSERT_TRUE(engine.DataModule()->OnCopyValue);
    engine.DataModule()->OnCopyValue(QStringLiteral("x"));
    EXPECT_EQ(copied, QStringList{QStringLiteral("x")});
    EXPECT_EQ(engine.Report()->Preview(), static_cast<TReportPreviewTarget *>(engine.PreviewForm()));
}

TEST_F(PrintPreview, TheEndOfTheEventLoopFreesThePreviewWhileTheWindowSystemLives)
{
    // A QPointer turns null by itself when its object is destroyed, so it can be asked after the
    // window is gone.
    QPointer<TF_PrintPreviewKelvo> preview = Engine.PreviewForm();
    ASSERT_FALSE(preview.isNull());
    // The quit is queued before the loop starts, so exec returns almost at once, yet a full start
    // and end of the loop has taken place.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_TRUE(preview.isNull());
    // Engine and report must both drop their pointers. From here on Form() may not be used, as it
    // dereferences this null pointer.
    EXPECT_EQ(Engine.PreviewForm(), nullptr);
    EXPECT_EQ(Report().Preview(), nullptr);
    // The engine still repaints safely without it.
    Engine.RepaintPreview();
}

TEST_F(PrintPreview, ScreenshotShowsToolbarAndTheFirstPage)
{
    ShowPrepared();
    Form().cmbZoomChange(10);
    // Lets pending layout and paint events run, so the picture shows the page at its new zoom.
    QApplication::processEvents();
    const QImage shot = Form().grab().toImage();
    const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!dir.isEmpty())
        shot.save(dir + QStringLiteral("/report-preview.png"));
    ASSERT_FALSE(shot.isNull());
    // The page (white) lies below the toolbar, on the grey of the view.
    const QRect page = Form().frPreview->viewport()->geometry().translated(Form().frPreview->pos());
    const QPoint inside = page.topLeft() + QPoint(page.width() / 2, 200);
    EXPECT_GT(Form().frPreview->y(), Form().Menu->y());
    int white = 0, grey = 0, dark = 0;
    // Samples one pixel row 200 pixels below the top of the view and counts exact colours; each
    // comparison adds 0 or 1. Two pixels at each side are left out to keep clear of the edges.
    for (int x = page.left() + 2; x < page.right() - 2; ++x) {
        const QRgb p = shot.pixel(x, inside.y());
        white += p == qRgb(255, 255, 255);
        grey += p == qRgb(128, 128, 128);
    }
    // Something printed (the header's text and rule) near the page's top.
    for (int y = page.top() + 10; y < page.top() + 120; ++y)
        for (int x = page.left() + 40; x < page.left() + 400; x += 3)
            dark += qGray(shot.pixel(x, y)) < 80;
    // At page width, white paper must cover over half of the row, with some grey beside it. The
    // dark count looks at 110 rows of 120 points, 13200 in all, so 20 dark ones are enough to show
    // that something is printed.
    EXPECT_GT(white, page.width() / 2);
    EXPECT_GT(grey, 0);
    EXPECT_GT(dark, 20);
}
