/*
 * Runs the results page over a small calculated house. SetUpResultsPage builds a window for the
 * module inside Host, showing it prepares the report, and the tree's check marks decide, once
 * applied, which sections the prepared pages contain. The tests read those pages back as text or
 * by page number. The module remembers its current window, so setting the page up again replaces
 * the old window, and the fixture can free the last one.
 */
#include "TestSupport.h"

#include "ProjectTestHouse.h"
#include "lib/settings/SettingsStore.h"
#include "project/DesignWindowSeam.h"
#include "results/PrnZRGResults.h"
#include "results/Report.h"
#include "results/ReportMemTable.h"
#include "results/ReportTemplate.h"
#include "results/gui/F_PrintPreviewKelvo.h"
#include "results/gui/F_ResPrnZRG.h"
#include "results/gui/PrintEngine.h"
#include "results/gui/ReportPreviewControl.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The calculated test house, its template in a reports folder of its own and a settings store;
// the results page goes into Host.
class ResPrnZRGPage : public TempDirTest {
protected:
    // The reports folder in use is remembered in the initialiser list, before the body points it
    // to the temporary folder. The house is built and calculated before the module is fetched, and
    // the layout belongs to Host once it is created on it.
    ResPrnZRGPage() : SavedFolder(ReportsFolder())
    {
        SetSettingsFolders(Path(QStringLiteral("user")), Path(QStringLiteral("machine")));
        CreateSettingsStores(QStringLiteral("E"), QStringLiteral("V"));
        SetReportsFolder(Dir.path());
        QFile::copy(QStringLiteral(":/reports/PrintoutZRGresults.json"), Path(QStringLiteral("PrintoutZRGresults.json")));
        House.Build(2, 2, 4);
        House.Calculate();
        Module = DM_PrnZRGResults();
        Host.resize(1100, 720);
        new QVBoxLayout(&Host);
    }
    // The window goes first, while the reports folder and the settings stores it works with still
    // exist. Only the window is deleted; the module itself is not freed here.
    ~ResPrnZRGPage() override
    {
        if (Module)
            delete Module->ResultsWindow.data();
        SetReportsFolder(SavedFolder);
        FreeSettingsStores();
    }

    // Showing Host starts the preparation, and processing the events lets it finish, so callers
    // get a window whose report is ready.
    TF_ResPrnZRG *Open()
    {
        TF_ResPrnZRG *window = SetUpResultsPage(Module, &Host);
        Host.show();
        QApplication::processEvents();
        return window;
    }
    static TReport &ReportOf(TF_ResPrnZRG &window) { return *window.Engine()->Report(); }
    // Joins the text of all pages, so that a search does not depend on where the page breaks fall.
    static QString AllText(TF_ResPrnZRG &window)
    {
        QString text;
        const TPreparedPages &pages = ReportOf(window).PreparedPages();
        for (int i = 0; i < pages.Count(); ++i)
            text += pages.PageText(i);
        return text;
    }

    QString SavedFolder;
    TProjectTestHouse House;
    TDM_PrnZRGResults *Module = nullptr;
    QWidget Host;
};

} // namespace

TEST_F(ResPrnZRGPage, ShowingThePagePreparesTheReportWithTheTreeBeside)
{
    ASSERT_NE(Module, nullptr);
    TF_ResPrnZRG *window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &Host);
    EXPECT_TRUE(window->Engine()->Prepared);
    EXPECT_GT(ReportOf(*window).PreparedPages().Count(), 1);
    EXPECT_EQ(window->Engine()->PreviewForm()->parentWidget(), window->pnlDock);
    EXPECT_TRUE(window->Engine()->PreviewForm()->isVisible());
    int rows = 0;
    // The iterator also visits rows inside collapsed branches, so the count covers the whole tree.
    for (QTreeWidgetItemIterator it(window->dbtUstawienia); *it; ++it)
        ++rows;
    EXPECT_EQ(rows, 24);
    EXPECT_EQ(window->dbtUstawienia->topLevelItemCount(), 7);
    EXPECT_FALSE(window->act_ApplyChanges->isEnabled());
    EXPECT_FALSE(window->ProgressActive());
    // The next set-up frees the window and its engine.
    QPointer<TF_ResPrnZRG> first = window;
    QPointer<TPrintEngine> engine = window->Engine();
    // Setting the page up again frees the engine along with the window, whereas deleting just the
    // window leaves the engine alive, as the next test shows.
    TF_ResPrnZRG *second = SetUpResultsPage(Module, &Host);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(engine.isNull());
    EXPECT_EQ(Module->ResultsWindow.data(), second);

    // The picture is saved only when this environment variable names a folder.
    const QString shots = qEnvironmentVariable("ZRG_SCREENSHOTS");
    QApplication::processEvents();
    if (!shots.isEmpty())
        Host.grab().save(shots + QStringLiteral("/F_ResPrnZRG.png"));
}

TEST_F(ResPrnZRGPage, LeavingThePageFreesItsPreviewAndLeavesNoHiddenWindow)
{
    TF_ResPrnZRG *window = Open();
    ASSERT_NE(window, nullptr);
    QPointer<TPrintEngine> engine = window->Engine();
    QPointer<TF_PrintPreviewKelvo> preview = engine->PreviewForm();
    ASSERT_FALSE(preview.isNull());
    // The design window frees the page when another tab opens; the engine stays with the module.
    delete window;
    ASSERT_FALSE(engine.isNull());
    EXPECT_TRUE(preview.isNull());
    // The engine outlives the page, so its report must not keep pointing at the freed preview.
    EXPECT_EQ(engine->Report()->Preview(), nullptr);
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TF_PrintPreviewKelvo *>(top), nullptr);
}

TEST_F(ResPrnZRGPage, WrappedCaptionsGetTheHeightTheirIndentedWidthNeeds)
{
    TF_ResPrnZRG *window = Open();
    ASSERT_NE(window, nullptr);
    QTreeWidget *tree = window->dbtUstawienia;
    // Rows in collapsed branches have an empty rectangle, so everything is expanded before
    // measuring.
    tree->expandAll();
    QApplication::processEvents();
    ASSERT_TRUE(tree->wordWrap());
    const QFontMetrics metrics(tree->font());
    int wrapped = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString caption = (*it)->text(0);
        // The row's rect leaves out the indentation; without the check column it is still more
        // than the text gets (the cell has margins).
        const QRect cell = tree->visualItemRect(*it);
        const int width = cell.width() - tree->columnWidth(1);
        // The rectangle is made very tall so that only the width limits the wrapping. As that
        // width is a little more than the text really gets, the result is a lower bound for the
        // row's height.
        const int needed = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, caption).height();
        // Counts the captions that need more than one line; without any, the height check would
        // prove nothing about wrapping.
        if (needed > metrics.height())
            ++wrapped;
        EXPECT_GE(cell.height(), needed) << caption.toStdString() << " in " << width;
    }
    EXPECT_GT(wrapped, 0) << "the panel's width leaves some captions more than one line";
    // Without word wrap every row has one line again.
    window->act_MultiLine->trigger();
    QApplication::processEvents();
    // Rows carry some margin, so the limit is two text lines and not one: with a line of 15 pixels
    // a row must stay below 30.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        EXPECT_LT(tree->visualItemRect(*it).height(), 2 * metrics.height()) << (*it)->text(0).toStdString();
}

TEST_F(ResPrnZRGPage, ChangingAnOptionEnablesApplyAndApplyingDropsTheSection)
{
    TF_ResPrnZRG *window = Open();
    ASSERT_TRUE(AllText(*window).contains(QStringLiteral("Legende")));
    // Nodes are looked up by the id of their table row, not by their position in the tree.
    QTreeWidgetItem *legend = window->NodeOfId(20);
    ASSERT_NE(legend, nullptr);
    legend->setCheckState(1, Qt::Unchecked);
    EXPECT_TRUE(window->act_ApplyChanges->isEnabled());
    // The children followed in the tree and in the table.
    for (qint32 id : {21, 22, 24})
        EXPECT_EQ(window->NodeOfId(id)->checkState(1), Qt::Unchecked) << id;
    // The prepared pages stay as they were until the changes are applied; only the marks have
    // moved.
    EXPECT_TRUE(AllText(*window).contains(QStringLiteral("Legende"))) << "nothing changes before applying";
    window->act_ApplyChanges->trigger();
    EXPECT_FALSE(window->act_ApplyChanges->isEnabled());
    EXPECT_FALSE(AllText(*window).contains(QStringLiteral("Legende")));
    EXPECT_TRUE(window->Engine()->Prepared);

    // Selecting everything and applying brings the section back, which shows that unchecking did
    // not remove its data.
    window->act_SelectAll->trigger();
    EXPECT_TRUE(window->act_ApplyChanges->isEnabled());
    EXPECT_EQ(window->NodeOfId(22)->checkState(1), Qt::Checked);
    window->act_ApplyChanges->trigger();
    EXPECT_TRUE(AllText(*window).contains(QStringLiteral("Legende")));
    EXPECT_FALSE(window->act_ApplyChanges->isEnabled());
}

TEST_F(ResPrnZRGPage, FocusingARowShowsThePageHoldingItsText)
{
    TF_ResPrnZRG *window = Open();
    TReportPreviewControl *preview = window->Engine()->PreviewForm()->frPreview;
    const int expected =
        ReportOf(*window).PreparedPages().FindText(QStringLiteral("PP_POMIESZCZENIA_MIESZKANIE_OGRZEWANIE_PODLOGOWE"));
    // The text must lie beyond page 1, where the preview is put next, or the jump would not be
    // visible.
    ASSERT_GT(expected, 1);
    preview->First();
    QTreeWidgetItem *floor = window->NodeOfId(14);
    // Makes sure that id 14 is still the row whose section text is searched above.
    ASSERT_EQ(floor->text(0), QStringLiteral("Fußbodenheizung"));
    window->dbtUstawienia->setCurrentItem(floor);
    EXPECT_EQ(preview->PageNo(), expected);
}

TEST_F(ResPrnZRGPage, ACancelDuringTheFirstPreparationLeavesTheReportUnprepared)
{
    // Open() would already show the window and prepare the report, so the page is set up by hand
    // to install the hook before the first preparation.
    TF_ResPrnZRG *window = SetUpResultsPage(Module, &Host);
    // The user cancels at the first page of every preparation while this is set (showing and
    // activating the window both prepare).
    bool cancelling = true;
    window->OnPreparePage = [&](int, int) {
        if (cancelling)
            window->pgrProgress->cancel();
    };
    Host.show();
    QApplication::processEvents();
    EXPECT_FALSE(window->Engine()->Prepared);
    // A cancelled run leaves no pages behind, not even the one at which it stopped.
    EXPECT_EQ(ReportOf(*window).PreparedPages().Count(), 0);
    EXPECT_FALSE(window->ProgressActive());
    cancelling = false;
    // An unprepared engine makes the next showing start over, and this time nothing cancels it.
    window->ShowReport();
    EXPECT_TRUE(window->Engine()->Prepared) << "the next showing prepares it";
    EXPECT_GT(ReportOf(*window).PreparedPages().Count(), 0);
}

TEST_F(ResPrnZRGPage, ReopeningRestoresThePanelWidthAndTheZoom)
{
    {
        TF_ResPrnZRG *window = Open();
        // The width of 340 lies above the panel's 220, so it can be told apart from a panel that
        // was never resized.
        window->cxS_Left->setSizes({340, 700});
        window->P_LeftResize();
        window->Engine()->PreviewForm()->SetZoom(1.5);
        // The page must be gone before it is opened again, so that width and zoom have to come
        // from what was kept of them.
        delete window;
    }
    TF_ResPrnZRG *window = Open();
    EXPECT_EQ(window->P_Left->width(), 340);
    EXPECT_DOUBLE_EQ(window->Engine()->PreviewForm()->GetZoom(), 1.5);

    // A stored width below the panel's current one does not make it narrower.
    delete window;
    // Written after the old window is deleted and before the next one opens, so that 100 is the
    // width the new window finds.
    WriteSettingInt(100, QStringLiteral("F_ResPrnZRG"), QStringLiteral("SpliterPositionBeforeClose"), skUserVersion);
    TF_ResPrnZRG *third = Open();
    EXPECT_EQ(third->P_Left->width(), 220);
}

TEST_F(ResPrnZRGPage, TheDesignWindowsResultsTabGetsThePage)
{
    // Starts from an empty set of services, so a builder found afterwards was put there by
    // InstallResultsPage.
    TDesignWindowServicesScope scope{TDesignWindowServices{}};
    InstallResultsPage();
    ASSERT_TRUE(DesignWindowServices().BuildResultsPreview);
    QWidget *page = DesignWindowServices().BuildResultsPreview(&Host);
    EXPECT_NE(qobject_cast<TF_ResPrnZRG *>(page), nullptr);
    // The module knows the page built through the service too, which is how the fixture's
    // destructor finds and frees it.
    EXPECT_EQ(Module->ResultsWindow.data(), page);
}
