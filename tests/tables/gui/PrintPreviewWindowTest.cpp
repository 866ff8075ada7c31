// The print, abort, go-to-page and page-format dialogs and the print preview window.
#include "controls/gui/forms/ApplProgress.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/lists/VisibilityFormatForm.h"
#include "MessageCapture.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SystemLookUps.h"
#include "records/record/QXDBRecord.h"
#include "tables/DM_Printing.h"
#include "tables/gui/PageRecording.h"
#include "tables/gui/PrintDialogs.h"
#include "tables/gui/PrintFormat.h"
#include "tables/gui/PrintPrev.h"
#include "tables/gui/TableTestModel.h"
#include "lib/settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QStackedWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Printers whose page follows the written orientation; a printer can be made to fail.
class TPrinters : public TPrinterService {
public:
    QStringList Names{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")};
    // -1 stands for no particular printer; the format dialog test expects to fall back to it.
    qint32 Current = -1;
    qint32 Orientation = 1;
    bool Fail = false;
    // -100 equals no index used here, not even the -1 of Current, so by default no single printer
    // fails.
    qint32 FailingPrinter = -100;
    QStringList PrinterNames() const override { return Names; }
    qint32 CurrentPrinter() const override { return Current; }
    void SelectPrinter(qint32 index) override
    {
        if (index != -1)
            Current = index;
        else
            Current = -1;
    }
    // Keeps the orientation alone and ignores the other two values. PageSize and PrintableSize
    // follow it from the next call on.
    bool WritePaper(qint32 orientation, qint32, qint32) override
    {
        Orientation = orientation;
        return true;
    }
    void CheckPrinter() override
    {
        // Fail breaks whichever printer is selected, FailingPrinter just the one with that index.
        // The tests look for "antwortet nicht" from this text.
        if (Fail || Current == FailingPrinter)
            throw EPrinter(QStringLiteral("Drucker %1 antwortet nicht").arg(Current));
    }
    QSize PageSize() const override { return Orientation == 2 ? QSize(2970, 2100) : QSize(2100, 2970); }
    QPoint PrinterOffset() const override { return {42, 50}; }
    QSize PrintableSize() const override
    {
        // In portrait this leaves the offset free on both sides: 2100 - 2 * 42 = 2016 and 2970 - 2
        // * 50 = 2870.
        return Orientation == 2 ? QSize(2886, 2016) : QSize(2016, 2870);
    }
};

// A document of a fixed number of pages, each carrying its number; an optional call per page.
class TNumberedPages : public TDocPrintData {
public:
    TNumberedPages(int pages, TPageLayOut *layout) : Pages(pages) { SetPageLayOut(layout); }
    bool BeginPrint(QPainter &canvas, bool preview, bool paginate) override
    {
        const bool ok = TDocPrintData::BeginPrint(canvas, preview, paginate);
        // The fixed number replaces whatever the base class worked out, so tests can rely on exact
        // page counts without measuring content.
        if (paginate)
            PageCount = Pages;
        return ok;
    }
    void DrawBody(qint32 pageIndex) override
    {
        Canvas->drawText(0, LineHeight, QStringLiteral("Inhalt der Seite %1").arg(pageIndex + 1));
        // Runs after the page's text is drawn, while the job is still inside this page. The abort
        // test clicks its button from here.
        if (OnPage)
            OnPage(pageIndex);
    }
    int Pages;
    std::function<void(qint32)> OnPage;
};

// Gives each test a fake printer service, a registered printing module and a table long enough for
// several pages. The members are destroyed in reverse order, so module goes before penWidths and
// lines before layout, the objects whose addresses they were given.
struct PrintWindows : ::testing::Test, TableModel {
    PrintWindows()
    {
        auto service = std::make_unique<TPrinters>();
        // Taken before the move, which leaves service empty. The tests steer the fake printers
        // through this pointer.
        printers = service.get();
        SetPrinterService(std::move(service));
        // The look-ups of printers, paper sizes and trays see the same printers.
        savedSource = PrinterSource();
        // Reads Names at the time of the call, so a changed list is seen. The lambda holds the
        // fixture's address, which is why the destructor has to put the saved source back.
        PrinterSource().Printers = [this] { return printers->Names; };
        PrinterSource().SelectPrinter = [](int) { return true; };
        PrinterSource().PaperSizes = [] { return QList<TPrinterPaper>{{QStringLiteral("A4"), 9}, {QStringLiteral("A3"), 8}}; };
        PrinterSource().PaperSources = [] {
            return QList<TPrinterPaper>{{QStringLiteral("Fach 1"), 1}, {QStringLiteral("Fach 2"), 7}};
        };
        SetDM_Printing(&module);
        // The options module's pen widths.
        for (int width : {0, 1, 2})
            penWidths.AddNewItem(QString::number(width), QString(), width, QString());
        module.SetPenWidthLookUp(&penWidths);
        // Comes after the printer source has been replaced and the module registered, so the
        // refresh meets the fake printers and not those of the machine.
        module.RefreshPrinters();
        layout.SetDefaults();
        // The rows are numbered 0 to 149 and padded to four places, for example "   7". The key
        // test needs at least three pages of them, and the printout test looks for 149.
        for (int i = 0; i < 150; ++i)
            rows << Line({QString::number(i).rightJustified(4).toUtf8().constData(), "Raum      ", "  12.50"});
        table.SetTabTitle(QStringLiteral("!BRäume!b des Hauses"));
        lines.setObjectName(QStringLiteral("Rooms"));
        lines.SetPageLayOut(&layout);
        lines.SetLinesData(&table);
        lines.SetHeader(QStringLiteral("Räume des Hauses"));
    }
    ~PrintWindows() override
    {
        // The source goes back first because its lambdas point into this fixture. After the last
        // call the printers pointer must not be used.
        PrinterSource() = savedSource;
        SetDM_Printing(nullptr);
        SetPrinterService(nullptr);
    }
    static void Shot(QWidget &widget, const QString &name)
    {
        // Without the environment variable nothing is written, so a normal run leaves no pictures
        // behind.
        const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
        if (!dir.isEmpty())
            widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    TPrinters *printers = nullptr;
    TPrinterSource savedSource;
    TLookUp penWidths;
    TDM_Printing module;
    TPageLayOut layout;
    TLinesPrintData lines;
};

QString PdfText(const QString &file)
{
    QProcess process;
    // The "-" sends the text to standard output. If the tool cannot run, the result is an empty
    // string, so callers first ask HavePoppler.
    process.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool HavePoppler()
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
    // Waiting fails when the program could not be started. The exit code is not looked at; ending
    // without a crash is enough.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit;
}

// Runs of blanks and line breaks shrink to one blank, so two texts can be compared by their words,
// whatever their spacing.
QStringList Words(const QString &text) { return text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Replaces the print dialog's run for one scope.
struct TDialogAnswer {
    // The old runner is saved before the new one replaces it, and the destructor puts it back.
    // Declare the answer after the locals its function captures by reference, so that it goes
    // first.
    explicit TDialogAnswer(std::function<bool(TF_Print &)> answer) : Saved(PrintDialogRunner())
    {
        PrintDialogRunner() = std::move(answer);
    }
    ~TDialogAnswer() { PrintDialogRunner() = Saved; }
    TPrintDialogRunner Saved;
};
} // namespace

// ------------------------------------------------------------------------------------ print dialog

TEST_F(PrintWindows, PrintDialogChecksRangeAndCopiesBeforeClosing)
{
    // Each row breaks one rule at most. In "copies checked after the range" the range 2 to 4 is
    // good, so the 101 copies are what gets refused.
    const struct {
        const char *Name;
        bool Pages;
        const char *From, *To, *Copies;
        qint64 Message; // 0: the dialog closes
        const char *Words;
    } cases[] = {
        {"last below first", true, "7", "3", "1", 3149, "Seite 3 darf nicht kleiner sein, als die Nummer der ersten zu druckenden Seite 7."},
        {"no copies", false, "1", "1", "0", 3146, "Kopien !B0!b befindet sich nicht im Bereich 1 ..  100."},
        {"page beyond 9999", true, "1", "10000", "1", 3148, "Seitennummer 10000"},
        {"copies checked after the range", true, "2", "4", "101", 3146, "Kopien !B101!b"},
        {"a good range", true, "2", "4", "2", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TF_Print dialog;
        dialog.SetStartPageNo(1);
        (c.Pages ? dialog.PrintPages : dialog.PrintAll)->setChecked(true);
        dialog.FirstPage->setText(QString::fromLatin1(c.From));
        dialog.LastPage->setText(QString::fromLatin1(c.To));
        dialog.Copies->setText(QString::fromLatin1(c.Copies));
        TSilentMessageCapture silent;
        TMessageCapture &capture = silent.Capture;
        // Stands for pressing OK. CloseQuery is then called directly, so the check runs without a
        // modal loop.
        dialog.SetModalResult(mrOk);
        const bool closes = dialog.CloseQuery();
        EXPECT_EQ(closes, c.Message == 0);
        if (c.Message == 0) {
            EXPECT_TRUE(capture.Requests.isEmpty());
            continue;
        }
        ASSERT_EQ(capture.OnlyEntry(), c.Message);
        // The expected words are a part of the message, so a row can name just the number that
        // matters.
        EXPECT_TRUE(capture.LastText().contains(QString::fromUtf8(c.Words))) << capture.LastText().toStdString();
        // A refused close has to clear the result; otherwise the dialog would still count as ended
        // with OK.
        EXPECT_EQ(dialog.ModalResult(), 0);
        // When the range is the wrong way round, the cursor is expected in the edit of the last
        // page, the value to correct.
        if (c.Message == 3149) {
            EXPECT_EQ(dialog.ActiveControl, dialog.LastPage);
        }
    }
}

TEST_F(PrintWindows, PageEditsShowThePrintedNumberOutsideTheEdit)
{
    TF_Print dialog;
    // With start page 5, page n of the document is printed as n + 5 - 1: page 1 as 5, page 12 as
    // 16, page 3 as 7 and page 13 as 17.
    dialog.SetStartPageNo(5);
    dialog.FirstPage->SetValue(1);
    dialog.LastPage->SetValue(12);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.FirstPage->text(), QStringLiteral("1  (5)"));
    EXPECT_EQ(dialog.LastPage->text(), QStringLiteral("12  (16)"));
    // Entering the edit strips the printed number so that the plain page can be typed; leaving it
    // adds the number again.
    dialog.FirstPage->DoEnter();
    EXPECT_EQ(dialog.FirstPage->text(), QStringLiteral("1"));
    dialog.FirstPage->setText(QStringLiteral("3"));
    dialog.FirstPage->DoExit();
    EXPECT_EQ(dialog.FirstPage->text(), QStringLiteral("3  (7)"));
    // The annotated texts still give the pages of the job.
    dialog.PrintPages->setChecked(true);
    // The edits now read "3  (7)" and "12  (16)". The options must take the number before the
    // bracket.
    const TPrintJobOptions options = dialog.Options();
    EXPECT_EQ(options.From, 3);
    EXPECT_EQ(options.To, 12);
    // A refused close puts the annotations back; start page 1 shows none.
    dialog.FirstPage->setText(QStringLiteral("13"));
    {
        TSilentMessageCapture silent;
        dialog.SetModalResult(mrOk);
        // Refused because the first page 13 lies behind the last page 12.
        EXPECT_FALSE(dialog.CloseQuery());
    }
    EXPECT_EQ(dialog.FirstPage->text(), QStringLiteral("13  (17)"));
    TF_Print plain;
    plain.SetStartPageNo(1);
    plain.FirstPage->SetValue(4);
    // With start page 1 the printed number equals the page, 4 + 1 - 1 = 4, so there is nothing to
    // add.
    plain.FirstPage->AddAnnotation();
    EXPECT_EQ(plain.FirstPage->text(), QStringLiteral("4"));
    Shot(dialog, QStringLiteral("print-dialog"));
    dialog.hide();
}

TEST_F(PrintWindows, PrinterSetUpKeepsThePrintDialogOpen)
{
    TF_Print dialog;
    int setups = 0;
    dialog.PrinterSetUp = [&setups] { ++setups; };
    bool stillOpen = false;
    // Queued before ShowModal, which blocks; the call runs inside the dialog's own event loop.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.Btn_PrinterSetUp->click();
        QApplication::processEvents();
        // Noted here because after Cancel the dialog is hidden and the question could no longer be
        // answered.
        stillOpen = dialog.isVisible();
        // Ends the modal loop, without which ShowModal would not return.
        dialog.Btn_Cancel->click();
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(setups, 1);
    EXPECT_TRUE(stillOpen);
}

TEST_F(PrintWindows, TheDialogsRangeSelectionAndCopiesReachTheJob)
{
    QTemporaryDir dir;
    // Selection 0 prints the whole range, 1 its odd and 2 its even pages. Two copies of 2 and 4
    // come as 2, 2, 4, 4 when not collated, while the collated range 2 to 3 comes as 2, 3, 2, 3.
    // The rows with All set carry the range 1 to 1, which must then be ignored.
    const struct {
        const char *Name;
        bool All;
        int From, To, Selection, Copies;
        bool Collate;
        std::vector<qint32> Pages;
    } cases[] = {
        {"all pages", true, 1, 1, 0, 1, false, {1, 2, 3, 4, 5}},
        {"odd pages", true, 1, 1, 1, 1, false, {1, 3, 5}},
        {"even pages twice", true, 1, 1, 2, 2, false, {2, 2, 4, 4}},
        {"a range collated", false, 2, 3, 0, 2, true, {2, 3, 2, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TNumberedPages document(5, &layout);
        int shownLast = 0;
        TDialogAnswer answer([&](TF_Print &dialog) {
            dialog.LastPage->RemoveAnnotation();
            // Read before the answer overwrites the edit: the dialog has to arrive with the
            // document's last page, 5, already filled in.
            shownLast = dialog.LastPage->GetIntValue();
            (c.All ? dialog.PrintAll : dialog.PrintPages)->setChecked(true);
            dialog.FirstPage->SetValue(c.From);
            dialog.LastPage->SetValue(c.To);
            dialog.Print->setCurrentIndex(c.Selection);
            dialog.Copies->SetValue(c.Copies);
            dialog.SortCopies->setChecked(c.Collate);
            // True stands for OK and false for Cancel, as in the answer at the end of this test.
            return true;
        });
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The output goes to a PDF in the temporary folder, so the job needs no real printer.
        printer.setOutputFileName(dir.filePath(QStringLiteral("job.pdf")));
        EXPECT_EQ(RunPrintDialogJob(document, printer), c.Pages);
        EXPECT_EQ(shownLast, 5);
    }
    TNumberedPages document(5, &layout);
    TDialogAnswer cancel([](TF_Print &) { return false; });
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("none.pdf")));
    // A cancelled dialog gives an empty list of pages.
    EXPECT_TRUE(RunPrintDialogJob(document, printer).empty());
}

TEST_F(PrintWindows, TheAbortButtonStopsTheJobBeforeItsNextPage)
{
    QTemporaryDir dir;
    TNumberedPages document(5, &layout);
    document.OnPage = [](qint32 page) {
        // Index 1 is the second page. The click comes while that page is being drawn, so it is
        // still finished and counted, and pages 3 to 5 are left out. The window is asked for first
        // because there is none outside a running job.
        if (page == 1 && RunningPrintAbortWindow())
            RunningPrintAbortWindow()->BitBtn1->click();
    };
    TDialogAnswer answer([](TF_Print &) { return true; });
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("abort.pdf")));
    EXPECT_EQ(RunPrintDialogJob(document, printer), (std::vector<qint32>{1, 2}));
    // After an abort the window must be gone and the document free again, or the next job would
    // start from a stale state.
    EXPECT_EQ(RunningPrintAbortWindow(), nullptr);
    EXPECT_FALSE(document.Printing);
}

TEST_F(PrintWindows, GoToPageRefusesNumbersOutsideItsRange)
{
    TF_GoToPage dialog;
    dialog.show();
    QApplication::processEvents();
    dialog.ED_pageNo->setText(QStringLiteral("10001"));
    {
        TSilentMessageCapture silent;
        TMessageCapture &capture = silent.Capture;
        dialog.SetModalResult(mrOk);
        EXPECT_FALSE(dialog.CloseQuery());
        // The range box first, then the edit's own error text.
        ASSERT_EQ(capture.Requests.size(), 2);
        EXPECT_TRUE(capture.LastText().startsWith(QStringLiteral("Die angegebene Seitennummer 10001 ")))
            << capture.LastText().toStdString();
    }
    EXPECT_EQ(dialog.ActiveControl, dialog.ED_pageNo);
    EXPECT_EQ(dialog.ModalResult(), 0);
    dialog.ED_pageNo->setText(QStringLiteral("17"));
    dialog.SetModalResult(mrOk);
    // 17 lies inside the range, so the same dialog closes after its earlier refusal.
    EXPECT_TRUE(dialog.CloseQuery());
    dialog.SetModalResult(mrCancel);
    dialog.ED_pageNo->setText(QStringLiteral("0"));
    // 0 would be out of range, but Cancel closes without checking the number.
    EXPECT_TRUE(dialog.CloseQuery());
    dialog.hide();
}

// ------------------------------------------------------------------------------------ the preview

TEST(PrintPrevFit, PagesFitTheClientAreaWithAFreeBorder)
{
    // A border of 7 stays free at each side and the tighter direction decides. For 800 x 600 the
    // height is 600 - 14 = 586, the width 586 * 2100 / 2970 = 414 and the left edge (800 - 414) /
    // 2 = 193. In the last row (1400 - 687) / 2 = 356.5 becomes 356.
    const struct {
        const char *Name;
        QSize Client, Page;
        QRect Sheet;
    } cases[] = {
        {"A4 portrait in a wide window", {800, 600}, {2100, 2970}, {193, 7, 414, 586}},
        {"A4 landscape in a tall window: by width", {600, 900}, {2970, 2100}, {7, 243, 586, 414}},
        {"A4 landscape in a wide window: by height", {1400, 500}, {2970, 2100}, {356, 7, 687, 486}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The cast makes the ratio a real number; 2100 / 2970 in integers would be 0.
        EXPECT_EQ(TPrintPrev::FitSheet(c.Client, double(c.Page.width()) / c.Page.height()), c.Sheet);
    }
}

TEST_F(PrintWindows, TheSheetFollowsTheOrientationOfTheLayout)
{
    TPrintPrev preview;
    preview.resize(420, 800);
    preview.show();
    // Set before the document is attached, so that the first layout of the pages already uses
    // landscape.
    layout.Orientation = 2;
    preview.SetPrintData(&lines);
    // grab() paints the widget at once, without waiting for a paint event. The sheet and the page
    // count are read after it for that reason.
    preview.grab();
    const QRect sheet = preview.SheetRect();
    // A landscape page in a tall window is limited by its width, less the border of 7 on the left
    // and on the right.
    EXPECT_EQ(sheet.width(), preview.viewport()->width() - 14);
    EXPECT_LT(sheet.height(), sheet.width());
    EXPECT_GT(preview.PageCount(), 1);
    preview.hide();
}

TEST_F(PrintWindows, KeysAndTheWheelMoveThroughThePages)
{
    TPrintPrev preview;
    preview.resize(500, 700);
    QList<qint32> changes;
    preview.OnPageChange = [&changes](QObject *, qint32 page) { changes << page; };
    preview.SetPrintData(&lines);
    preview.show();
    preview.grab();
    const qint32 last = preview.PageCount() - 1;
    // Three pages are the least for the steps below: with fewer, the End key or the wheel would
    // have no move of its own to show.
    ASSERT_GE(last, 2);
    const auto wheel = [&](int dy) {
        // Sent to the viewport, where a scroll area receives its wheel events. 120 is one notch of
        // the wheel; a negative value turns towards the next page.
        QWheelEvent event(QPointF(50, 50), preview.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, dy), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(preview.viewport(), &event);
    };
    // The steps build on one another: each starts on the page the step before it left, so their
    // order matters.
    const struct {
        const char *Name;
        std::function<void()> Act;
        qint32 Page;
    } steps[] = {
        {"Page Down", [&] { QTest::keyClick(&preview, Qt::Key_PageDown); }, 1},
        {"End", [&] { QTest::keyClick(&preview, Qt::Key_End); }, last},
        {"Page Down on the last page", [&] { QTest::keyClick(&preview, Qt::Key_PageDown); }, last},
        {"wheel down on the last page", [&] { wheel(-120); }, last},
        {"wheel up", [&] { wheel(120); }, last - 1},
        {"Ctrl+Page Up", [&] { QTest::keyClick(&preview, Qt::Key_PageUp, Qt::ControlModifier); }, 0},
        {"Page Up on the first page", [&] { QTest::keyClick(&preview, Qt::Key_PageUp); }, 0},
        {"Ctrl+Page Down", [&] { QTest::keyClick(&preview, Qt::Key_PageDown, Qt::ControlModifier); }, last},
        {"Home", [&] { QTest::keyClick(&preview, Qt::Key_Home); }, 0},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.Name);
        s.Act();
        EXPECT_EQ(preview.CurrentPage(), s.Page);
        // The scroller counts in pages, so its position has to equal the page index.
        EXPECT_EQ(preview.Scroller()->YPos, s.Page);
    }
    // The page changes were reported once each; no report without a move.
    EXPECT_EQ(changes, (QList<qint32>{0, 1, last, last - 1, 0, last, 0}));
    preview.hide();
}

TEST_F(PrintWindows, PageDisplayShowsPrintedNumbersAndTakesTypedPages)
{
    TNumberedPages document(5, &layout);
    // Pages are printed from 3 on, so page 1 shows as 3 and page 5 as 5 + 3 - 1 = 7.
    layout.StartPageNo = 3;
    TF_PrintPrev window;
    window.SetDocument(&document);
    window.resize(900, 700);
    window.show();
    QApplication::processEvents();
    // Painting lays out the pages; the display is refreshed afterwards so that it knows their
    // number.
    window.PrintPrev->grab();
    window.UpdatePageDisplay();
    EXPECT_EQ(window.dxBSE_PageNo->text(), QStringLiteral("1 (3)"));
    EXPECT_EQ(window.dxBS_PageCount->text(), QStringLiteral("/ 5 (7)"));
    window.PrintPrev->setFocus();
    window.PrintPrev->ShowPagePosition();
    EXPECT_EQ(window.P_Position->text(), QStringLiteral("Seite: 1 (3)"));
    window.dxBSE_PageNo->setFocus();
    QFocusEvent focusIn(QEvent::FocusIn);
    // The focus event is also sent by hand, so the test does not depend on the window really
    // becoming active.
    QApplication::sendEvent(window.dxBSE_PageNo, &focusIn);
    EXPECT_EQ(window.dxBSE_PageNo->text(), QStringLiteral("1"));
    // A letter is not accepted, so the text stays as it was.
    QTest::keyClicks(window.dxBSE_PageNo, QStringLiteral("x"));
    EXPECT_EQ(window.dxBSE_PageNo->text(), QStringLiteral("1"));
    window.dxBSE_PageNo->clear();
    QTest::keyClicks(window.dxBSE_PageNo, QStringLiteral("99"));
    QTest::keyClick(window.dxBSE_PageNo, Qt::Key_Return);
    // 99 lies beyond the five pages and is cut to the last one, index 4. There the forward command
    // is off and the way back is on.
    EXPECT_EQ(window.PrintPrev->CurrentPage(), 4);
    EXPECT_FALSE(window.act_PageDown->isEnabled());
    EXPECT_TRUE(window.act_FirstPage->isEnabled());
    window.close();
}

TEST_F(PrintWindows, ADocumentShownInOnePreviewIsRefusedByAnother)
{
    TPrintPrev first, second;
    second.setObjectName(QStringLiteral("ZweiteVorschau"));
    first.SetPrintData(&lines);
    TLinesPrintData other;
    other.SetPageLayOut(&layout);
    // The second preview gets a document of its own first, to show that the refused one does not
    // push it out.
    second.SetPrintData(&other);
    try {
        second.SetPrintData(&lines);
        // Reached just when no exception came; without it a missing refusal would pass unnoticed.
        FAIL() << "no error";
    } catch (const EPrinter &e) {
        // The message names the preview that was refused, which is why it got an object name
        // above.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("ZweiteVorschau"))) << e.Message().toStdString();
    }
    EXPECT_EQ(second.PrintData(), &other);
    // Released by the first preview, it can be shown in the second.
    first.SetPrintData(nullptr);
    second.SetPrintData(&lines);
    EXPECT_EQ(second.PrintData(), &lines);
    // Replacing a document has to release it, so that another preview may take it.
    EXPECT_FALSE(other.InUse);
}

TEST_F(PrintWindows, AFailingPrinterIsCheckedOnAttachingAndOnlyNotedWhilePainting)
{
    // The layout asks for printer 1, and the next line makes exactly that one fail.
    layout.SetPrinterIndex(1);
    printers->FailingPrinter = 1;
    TPrintPrev preview;
    preview.resize(500, 700);
    preview.show();
    TSilentMessageCapture silent;
    TMessageCapture &capture = silent.Capture;
    preview.SetPrintData(&lines);
    // Attaching does not throw. The printer's message is kept as text in the preview, where it can
    // be read.
    EXPECT_TRUE(preview.PrinterError().contains(QStringLiteral("antwortet nicht")));
    for (int i = 0; i < 3; ++i)
        preview.grab();
    // Painting opened no box, however often it ran.
    EXPECT_TRUE(capture.Requests.isEmpty());
    EXPECT_EQ(preview.PageCount(), 0);
    // Working again: applying the layout anew checks again and paginates.
    printers->FailingPrinter = -100;
    // Detached first, so that the next call attaches the document afresh and checks the printer
    // again.
    preview.SetPrintData(nullptr);
    preview.SetPrintData(&lines);
    preview.grab();
    EXPECT_TRUE(preview.PrinterError().isEmpty());
    EXPECT_GT(preview.PageCount(), 1);
    EXPECT_TRUE(capture.Requests.isEmpty());
    preview.hide();
}

TEST_F(PrintWindows, ThePreviewShowsThePagesAndTheTextOfThePrintout)
{
    if (!HavePoppler())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    // The printout written here is the reference against which the preview's own recording is
    // compared.
    const QString job = dir.filePath(QStringLiteral("job.pdf"));
    {
        QPdfWriter writer(job);
        // Resolution, page size and margins are the same for both writers, so that the two PDFs
        // differ in how the page was made and in nothing else.
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The writer ends with this block, which completes the file before pdftotext reads it.
        lines.Print(writer, TPrintJobOptions());
    }
    // pdftotext ends each page with a form feed. The empty piece after the last one is dropped, so
    // the number of pieces is the number of pages.
    const QStringList jobPages = PdfText(job).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    TPrintPrev preview;
    preview.resize(500, 700);
    preview.show();
    preview.SetPrintData(&lines);
    preview.grab();
    ASSERT_GT(jobPages.size(), 1);
    EXPECT_EQ(preview.PageCount(), jobPages.size());
    // Index 1 is the second page, the one compared with jobPages[1] below.
    preview.SetCurrentPage(1);
    std::unique_ptr<TPageRecording> page = preview.RecordCurrentPage();
    ASSERT_NE(page, nullptr);
    const QString recorded = dir.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(recorded);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Declared after the writer and so destroyed before it: painting ends first, then the file
        // is finished.
        QPainter painter(&writer);
        DrawRecording(painter, *page, QRectF(0, 0, writer.width(), writer.height()));
    }
    const QStringList words = Words(PdfText(recorded));
    // Guards the comparison below, which two empty texts would also pass.
    EXPECT_TRUE(words.contains(QStringLiteral("149")) || words.contains(QStringLiteral("Raum")));
    EXPECT_EQ(words.join(QLatin1Char(' ')).toStdString(), Words(jobPages[1]).join(QLatin1Char(' ')).toStdString());
    preview.hide();
}

// ------------------------------------------------------------------------------------ the format dialog

TEST_F(PrintWindows, FormatDialogCancelRestoresPrinterPaperAndTray)
{
    // These three values, set before the dialog is built, are the ones Cancel has to bring back.
    layout.SetPrinterIndex(0);
    layout.PaperSize = 8;
    layout.SetPaperSource(1);
    TF_PrintFormat dialog(nullptr, nullptr, nullptr, &lines);
    dialog.show();
    QApplication::processEvents();
    // Without view format the printouts tab is hidden; the dialog opens on the page layout.
    EXPECT_FALSE(dialog.QXTabSet->isTabVisible(0));
    EXPECT_EQ(dialog.QXTabSet->currentIndex(), 1);
    EXPECT_EQ(dialog.QXNotebook->currentWidget(), dialog.PageLayOutPage);
    EXPECT_EQ(module.LinkedLayOut(), &layout);
    // The layout is changed directly, in place of edits made in the dialog. Size 9 is "A4" and 8
    // is "A3" in the fixture's list.
    layout.SetPrinterIndex(2);
    layout.PaperSize = 9;
    layout.SetPaperSource(7);
    dialog.SetModalResult(mrCancel);
    EXPECT_TRUE(dialog.CloseQuery());
    EXPECT_EQ(layout.PrinterIndex(), 0);
    EXPECT_EQ(layout.PaperSize, 8);
    EXPECT_EQ(layout.PaperSource(), 1);
    Shot(dialog, QStringLiteral("print-format-dialog"));
    dialog.hide();
}

TEST_F(PrintWindows, FormatDialogFallsBackFromAnUnusablePrinter)
{
    // Printer 2 will fail, and the other settings differ from the expected fallback, so that each
    // one is seen to be reset.
    layout.SetPrinterIndex(2);
    layout.PaperSize = 8;
    layout.Orientation = 2;
    layout.SetPaperSource(3);
    printers->FailingPrinter = 2;
    TMessageCapture capture;
    TF_PrintFormat dialog(nullptr, nullptr, nullptr, &lines);
    // Called directly instead of showing the window, so the check of the printer runs at a known
    // moment.
    dialog.FormShow();
    EXPECT_EQ(layout.PrinterIndex(), -1);
    EXPECT_EQ(layout.PaperSize, 9);
    EXPECT_EQ(layout.Orientation, 1);
    EXPECT_EQ(layout.PaperSource(), 1);
    // The printer service must follow the layout, or the two would disagree about the selected
    // printer.
    EXPECT_EQ(printers->Current, -1);
}

TEST_F(PrintWindows, ApplyInThePanelRepaginatesTheShownDocument)
{
    TF_PrintPrev window;
    window.SetDocument(&lines);
    window.resize(1100, 800);
    window.show();
    QApplication::processEvents();
    window.PrintPrev->grab();
    // Noted with the default margins, for comparison after the change.
    const qint32 before = window.PrintPrev->PageCount();
    ASSERT_GT(before, 1);
    window.ShowFormatPanel();
    QApplication::processEvents();
    ASSERT_NE(window.FormatDialog(), nullptr);
    EXPECT_TRUE(window.FormatPanelOpen());
    EXPECT_TRUE(window.act_Format->isChecked());
    // Inside the preview the dialog is a panel that can be applied or closed, so it shows Close in
    // place of OK.
    EXPECT_FALSE(window.FormatDialog()->Btn_Ok->isVisible());
    EXPECT_TRUE(window.FormatDialog()->Btn_Close->isVisible());
    Shot(window, QStringLiteral("print-preview-format-panel"));
    // Larger margins at the top and bottom leave less room for rows, so the same table has to need
    // more pages.
    window.FormatDialog()->ED_MargT->setText(QStringLiteral("8"));
    window.FormatDialog()->ED_MargB->setText(QStringLiteral("8"));
    {
        TSilentMessageCapture silent;
        window.FormatDialog()->Btn_ApplyClick();
        // Applying good values should open no message; if one comes, its text is reported as the
        // failure.
        for (const auto &r : silent.Capture.Requests)
            ADD_FAILURE() << r.Text.toStdString();
    }
    window.PrintPrev->grab();
    EXPECT_DOUBLE_EQ(layout.MargT(), 8.0);
    EXPECT_GT(window.PrintPrev->PageCount(), before);
    EXPECT_TRUE(window.CloseFormatPanel());
    EXPECT_FALSE(window.FormatPanelOpen());
    EXPECT_FALSE(window.act_Format->isChecked());
    window.close();
}

TEST_F(PrintWindows, ThePrintoutsPageEditsTheGroupsFormatAndGoesToTheChosenPart)
{
    // Two parts of a printout, each with a format of its own.
    struct TCaptioned : TCustomItemViewVisibilityFormat {
        using TCustomItemViewVisibilityFormat::TCustomItemViewVisibilityFormat;
        QString GetCaption() const override { return Caption; }
        QString Caption;
    };
    // A numbered document that carries its own format. The format is a member and is built after
    // the base class, which is complete by the time the constructor body names the part.
    struct TPart : TNumberedPages {
        TPart(int pages, TPageLayOut *layout, const char *name, const char *caption)
            : TNumberedPages(pages, layout), Format(this, 1)
        {
            setObjectName(QLatin1String(name));
            Format.SetIsMainFormat(true);
            Format.Caption = QString::fromUtf8(caption);
        }
        // With this the part can be listed and switched on or off on the printouts page.
        TCustomItemViewFormat *GetViewFormat() override { return &Format; }
        TCaptioned Format;
    };
    TGroupPrintData group;
    group.setObjectName(QStringLiteral("Results"));
    group.SetHeader(QStringLiteral("Wyniki"));
    group.SetPageLayOut(&layout);
    TPart first(3, &layout, "First", "Räume"), second(2, &layout, "Second", "Heizkörper");
    group.AddPrintData(&first);
    group.AddPrintData(&second);
    // Called once both parts are in the group, so that it takes account of both.
    group.UpdatePrintable();

    TF_PrintPrev window;
    window.SetDocument(&group);
    window.resize(1100, 800);
    window.show();
    QApplication::processEvents();
    window.PrintPrev->grab();
    // Three pages of the first part and two of the second. The second part therefore starts at
    // index 3.
    ASSERT_EQ(window.PrintPrev->PageCount(), 5);
    window.ShowFormatPanel();
    QApplication::processEvents();
    TF_PrintFormat *dialog = window.FormatDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->VisibilityFormat, nullptr);
    // The counterpart of the cancel test, where a document without view format hides this tab.
    EXPECT_TRUE(dialog->QXTabSet->isTabVisible(0));
    EXPECT_FALSE(dialog->VisibilityFormat->ToolBar->actions().contains(dialog->VisibilityFormat->act_applyFormat))
        << "the page's own apply command is removed";
    QTreeWidget *tree = dialog->VisibilityFormat->QXcx_TreeList;
    ASSERT_EQ(tree->topLevelItemCount(), 2) << "the group's node lends its row to the parts";
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Räume"));
    dialog->QXTabSet->setCurrentIndex(0);
    Shot(window, QStringLiteral("print-preview-printouts"));

    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_EQ(window.PrintPrev->CurrentPage(), 3) << "the first page of the second part";
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_EQ(window.PrintPrev->CurrentPage(), 0);

    // Switching the second part off and applying leaves the first part's pages only.
    second.Format.SetIVNo(true);
    // The page's own command is gone, so the handler is called in its place.
    dialog->VisibilityFormat->OnApply(dialog->VisibilityFormat);
    window.PrintPrev->grab();
    EXPECT_EQ(window.PrintPrev->PageCount(), 3);
    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_EQ(window.PrintPrev->CurrentPage(), 0) << "a part without pages moves nothing";
    EXPECT_TRUE(window.CloseFormatPanel());
    window.close();
}

TEST_F(PrintWindows, ThePanelTheFontAndThePageLayoutComeBack)
{
    {
        // The name is the key under which the window keeps its settings; the two windows further
        // down use the same one to find them again.
        TF_PrintPrev window(nullptr, QStringLiteral("TestPrint"));
        window.resize(1100, 800);
        window.show();
        QApplication::processEvents();
        window.ShowFormatPanel();
        window.cxSplitter->setSizes({360, 700});
        TPageLayOut *shown = window.PrintPrev->PrintData()->GetPageLayOut();
        // No document was set, so the window shows one of its own that uses the default layout.
        // Changes made to it are changes to DefPageLayOut.
        ASSERT_EQ(shown, window.DefPageLayOut);
        shown->SetMargL(3.5);
        QFont font = shown->Font();
        font.setPointSizeF(14);
        shown->SetFont(font);
        // The settings have to be stored by the time this block ends, since the next window reads
        // them.
        window.close();
    }
    TF_PrintPrev again(nullptr, QStringLiteral("TestPrint"));
    // Checked before the window is shown: margin and font are already there after construction,
    // while the panel is checked after showing.
    EXPECT_DOUBLE_EQ(again.DefPageLayOut->MargL(), 3.5);
    EXPECT_DOUBLE_EQ(again.DefPageLayOut->Font().pointSizeF(), 14.0);
    again.resize(1100, 800);
    again.show();
    QApplication::processEvents();
    EXPECT_TRUE(again.FormatPanelOpen());
    EXPECT_EQ(again.cxSplitter->sizes().value(0), 360);
    again.close();
    // A stored size of 0 reads as 10.
    WriteSettingReal(0, QStringLiteral("TestPrintFont"), QStringLiteral("Size"), 1);
    TF_PrintPrev third(nullptr, QStringLiteral("TestPrint"));
    EXPECT_DOUBLE_EQ(third.DefPageLayOut->Font().pointSizeF(), 10.0);
    // Puts the stored state of the panel back to closed, so that a later window does not open it
    // because of this test.
    WriteSettingBool(false, third.objectName(), QStringLiteral("SpliterOpened"), 1);
}

TEST_F(PrintWindows, TheTablesPreviewIsThePreviewWindow)
{
    // The table reaches the preview through this hook; without it there would be no window to look
    // for.
    ASSERT_TRUE(TCustomTabData::PreviewRunner());
    qint32 pages = 0;
    QString title;
    // Queued before PrintPreview, which does not return until its window is closed. The window is
    // not handed out, so it is searched for among the visible top-level windows.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<TF_PrintPrev *>(w); window && window->isVisible()) {
                window->PrintPrev->grab();
                // Page count and title are copied out before closing, because the window cannot be
                // relied on afterwards.
                pages = window->PrintPrev->PageCount();
                title = window->PrintPrev->PrintData()->GetHeader();
                window->close();
            }
    });
    EXPECT_TRUE(table.PrintPreview(true, QStringLiteral("Tab_Rooms")));
    EXPECT_GT(pages, 1);
    EXPECT_EQ(title, QStringLiteral("Räume des Hauses"));
}
