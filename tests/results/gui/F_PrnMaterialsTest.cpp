/*
 * Drives the materials printout page from opening to closing. A check mark in the tree goes into
 * the table mdParamsTree, applying turns the checked rows into SelectedGroups, and the engine
 * prepares the report again from them. The tests see what was printed by searching the prepared
 * pages for FIND_TEXT followed by a group's number. Open() has to come first, because Row, Report
 * and Preview all go through the window it creates.
 */
#include "ReportsTestFolder.h"
#include "TestSupport.h"

#include "BillFixture.h"
#include "MessageCapture.h"
#include "controls/VisualServices.h"
#include "lib/settings/SettingsStore.h"
#include "results/PrnMaterials.h"
#include "results/Report.h"
#include "results/ReportMemTable.h"
#include "results/ReportTemplate.h"
#include "results/gui/F_PrintPreviewKelvo.h"
#include "results/gui/F_PrnMaterials.h"
#include "results/gui/PrintEngine.h"
#include "results/gui/ReportPreviewControl.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

// The materials page in a plain host window, over the fixture bill and the shipped templates.
namespace {

class F_PrnMaterialsTest : public ::testing::Test {
protected:
    F_PrnMaterialsTest()
    {
        // The tables are filled and filtered before any window exists, because the report is
        // already prepared from them when Open() returns.
        FillFixtureBill(Prn, true);
        Prn.SetTablesFiltered();
        Host.resize(1200, 800);
    }
    // Frees the window while Prn and Host still exist. A test may have deleted it already; the
    // QPointer is null then and the delete does nothing.
    ~F_PrnMaterialsTest() override { delete Window; }
    TF_PrnMaterials &Open()
    {
        Window = ShowMaterialsPrintout(&Host);
        Host.show();
        return *Window;
    }
    QTreeWidgetItem *Row(int id)
    {
        // Id 0 is the building, the single top row, and the groups are its children counted from
        // 1, so Row(2) is child(1).
        QTreeWidgetItem *building = Window->dbtUstawienia->topLevelItem(0);
        return id == 0 ? building : building->child(id - 1);
    }
    // Reads the table and not the widget, so a test sees whether a click reached the data. The
    // order is building, first group, second group.
    QList<bool> TreeValues()
    {
        QList<bool> values;
        for (int row = 0; row < Prn.mdParamsTree->RecordCount(); ++row)
            values << Prn.mdParamsTree->ValueAt(row, Prn.mdParamsTree->FieldIndex(QStringLiteral("VALUE"))).toBool();
        return values;
    }
    TReport &Report() { return *Window->Engine()->Report(); }
    TF_PrintPreviewKelvo &Preview() { return *Window->Engine()->PreviewForm(); }

    TReportsTestFolder Reports{"Rep_Materials", "Rep_Materials_Simple"};
    TMessageCapture Boxes;
    TDM_PrnMaterials Prn;
    QWidget Host;
    QPointer<TF_PrnMaterials> Window;
};

} // namespace

TEST_F(F_PrnMaterialsTest, OpeningPreparesTheReportOnceAndShowsEveryGroup)
{
    TF_PrnMaterials &form = Open();
    ASSERT_TRUE(form.Engine()->Prepared);
    EXPECT_EQ(form.dbtUstawienia->topLevelItemCount(), 1);
    EXPECT_EQ(Row(0)->childCount(), 2);
    EXPECT_EQ(Row(1)->text(0), "Erdgeschoss");
    EXPECT_EQ(Preview().parentWidget(), form.pnlDock);
    EXPECT_GT(Report().PreparedPages().Count(), 0);
    // FindText answers a page number counted from 1, and 0 when the text is on no page.
    EXPECT_GT(Report().PreparedPages().FindText(QStringLiteral("FIND_TEXT0")), 0);
    // Only the building is checked: the other groups do not print.
    EXPECT_EQ(Report().PreparedPages().FindText(QStringLiteral("FIND_TEXT1")), 0);
    EXPECT_EQ(Prn.SelectedGroups, QStringList{"0"});
    // Pages added by a second preparation would raise this count.
    const int pages = Report().PreparedPages().Count();
    form.PrepareAndShow();
    EXPECT_EQ(Report().PreparedPages().Count(), pages) << "the second call finds the engine prepared";
    EXPECT_TRUE(Boxes.Requests.isEmpty());

    const QImage shot = Host.grab().toImage();
    shot.save(QStringLiteral("/tmp/iss81-materials-page.png"));
    EXPECT_FALSE(shot.isNull());
}

// Checking a group checks the building; unchecking leaves it; applying prints what is checked.
TEST_F(F_PrnMaterialsTest, LeavingThePageFreesItsPreviewAndLeavesNoHiddenWindow)
{
    Open();
    // QPointers turn null when their object dies, so they can tell what went with the window and
    // what outlived it.
    QPointer<TPrintEngine> engine = Window->Engine();
    QPointer<TF_PrintPreviewKelvo> preview = &Preview();
    delete Window.data();
    ASSERT_FALSE(engine.isNull());
    EXPECT_TRUE(preview.isNull());
    // The engine and its report live on after the window, so the report must have let go of the
    // preview; otherwise it would keep a pointer to a freed widget.
    EXPECT_EQ(engine->Report()->Preview(), nullptr);
    // A preview that had lost its parent but was still alive would be listed here even while
    // hidden.
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TF_PrintPreviewKelvo *>(top), nullptr);
}

TEST_F(F_PrnMaterialsTest, CheckMarksSelectGroupsToPrint)
{
    TF_PrnMaterials &form = Open();
    EXPECT_FALSE(Row(0)->flags() & Qt::ItemIsUserCheckable) << "the building row cannot be unchecked";
    // Column 1 carries the check mark; column 0 is the caption.
    Row(2)->setCheckState(1, Qt::Checked);
    EXPECT_EQ(TreeValues(), QList<bool>({true, false, true}));
    EXPECT_TRUE(form.act_ApplyChanges->isEnabled());
    EXPECT_EQ(Report().PreparedPages().FindText(QStringLiteral("FIND_TEXT2")), 0) << "only after applying";
    form.act_ApplyChanges->trigger();
    EXPECT_FALSE(form.act_ApplyChanges->isEnabled());
    // The ids of the checked rows, building included, become the selection when the changes are
    // applied.
    EXPECT_EQ(Prn.SelectedGroups, QStringList({"0", "2"}));
    EXPECT_GT(Report().PreparedPages().FindText(QStringLiteral("FIND_TEXT2")), 0);
    EXPECT_EQ(Report().PreparedPages().FindText(QStringLiteral("FIND_TEXT1")), 0);

    Row(2)->setCheckState(1, Qt::Unchecked);
    EXPECT_EQ(TreeValues(), QList<bool>({true, false, false}));

    form.act_SelectAll->trigger();
    EXPECT_EQ(TreeValues(), QList<bool>({true, true, true}));
    // Unselecting all clears the groups but leaves the building checked, so the selection does not
    // become empty.
    form.act_UnselectAll->trigger();
    EXPECT_EQ(TreeValues(), QList<bool>({true, false, false}));
    form.act_ApplyChanges->trigger();
    EXPECT_EQ(Prn.SelectedGroups, QStringList{"0"}) << "with every group unchecked the building prints";
    EXPECT_EQ(Prn.mdGrupaPomieszczen->RecordCount(), 1);
}

TEST_F(F_PrnMaterialsTest, ChoosingAGroupShowsItsFirstPage)
{
    TF_PrnMaterials &form = Open();
    // With only the building checked the last group has no page to jump to, so everything is
    // selected and applied first.
    form.act_SelectAll->trigger();
    form.act_ApplyChanges->trigger();
    const int page = Report().PreparedPages().FindText(QStringLiteral("FIND_TEXT2"));
    // The preview has to move away from page 1 for the jump to prove anything.
    ASSERT_GT(page, 1) << "the fixture's last group starts on a later page";
    form.dbtUstawienia->setCurrentItem(Row(2));
    EXPECT_EQ(Preview().frPreview->PageNo(), page);
    form.dbtUstawienia->setCurrentItem(Row(0));
    EXPECT_EQ(Preview().frPreview->PageNo(), 1);
}

TEST_F(F_PrnMaterialsTest, SimpleViewCannotBePrinted)
{
    TF_PrnMaterials &form = Open();
    EXPECT_TRUE(Preview().acnPrint->isEnabled());
    const int full = Report().PreparedPages().Count();
    form.act_SimpleReport->trigger();
    EXPECT_TRUE(form.SimpleView());
    EXPECT_TRUE(form.Engine()->Prepared);
    EXPECT_FALSE(Preview().acnPrint->isEnabled());
    // Calling Print() directly is refused as well, so the lock does not rest on the disabled
    // action alone.
    EXPECT_FALSE(Preview().Print());
    EXPECT_LE(Report().PreparedPages().Count(), full);
    Host.grab().toImage().save(QStringLiteral("/tmp/iss81-materials-simple.png"));
    // The action is a toggle: a second trigger returns to the full view and allows printing again.
    form.act_SimpleReport->trigger();
    EXPECT_TRUE(Preview().acnPrint->isEnabled());
}

TEST_F(F_PrnMaterialsTest, TheViewButtonOfTheBarSwitchesBetweenFullAndSimple)
{
    TF_PrnMaterials &form = Open();
    // The button is found by its object name, so renaming it in the form breaks this lookup.
    auto *button = form.findChild<QToolButton *>(QStringLiteral("M_SimpleReport"));
    ASSERT_NE(button, nullptr);
    // The narrow bar may fold the button into its extension menu: click it directly.
    button->click();
    EXPECT_TRUE(form.SimpleView());
    button->click();
    EXPECT_FALSE(form.SimpleView());
}

TEST_F(F_PrnMaterialsTest, StoredSplitterPositionBelowThePanelWidthIsNotUsed)
{
    // A stored position narrower than the panel (at least 220) is not used; a wider one is, up to
    // half the window, so that a position stored from a wider window leaves the preview visible.
    enum TUse { Widened, Used, Capped };
    // With the limit of 220 and a window about 1200 wide, 150 is too narrow and gets widened, 400
    // lies below the half of about 600 and is kept, and 5000 is cut down to that half at most.
    for (const auto &[stored, use] : {std::pair{150, Widened}, std::pair{400, Used}, std::pair{5000, Capped}}) {
        // The position has to be stored before Open(), since the window takes it over while it is
        // being set up. Section and key must match the form's spelling exactly.
        WriteSettingInt(stored, QStringLiteral("F_PrnMaterials"), QStringLiteral("SpliterPositionBeforeClose"), 1);
        TF_PrnMaterials &form = Open();
        const int position = form.cxS_Left->sizes().value(0);
        const int whole = form.cxS_Left->width();
        if (use == Used)
            EXPECT_EQ(position, stored);
        else if (use == Widened)
            EXPECT_GE(position, 220) << stored;
        else
            EXPECT_LE(position, std::max(220, whole / 2)) << stored << " in " << whole;
        EXPECT_EQ(form.P_Left->width(), position) << stored;
        // Each round needs a new window, as the stored position is only looked at on opening.
        delete Window;
    }
}

TEST_F(F_PrnMaterialsTest, PreviewGaebButtonRunsTheExport)
{
    Open();
    const QString file = Reports.FilePath(QStringLiteral("Haus.X81"));
    // The chooser is shared by the whole program, so the guard puts the old one back even when an
    // ASSERT leaves the test early.
    auto saved = GaebFileChooser();
    GaebFileChooser() = [&](QWidget *) { return file; };
    const auto restore = qScopeGuard([&] { GaebFileChooser() = saved; });
    ASSERT_TRUE(Preview().acnExportX81->isVisible());
    Preview().acnExportX81->trigger();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The export begins with the three bytes of the UTF-8 byte order mark, directly followed by
    // the XML declaration.
    EXPECT_TRUE(written.readAll().startsWith("\xEF\xBB\xBF<?xml"));
    // Cancelling the dialog writes nothing.
    QFile::remove(file);
    // An empty name stands for a cancelled dialog. The first export was removed just before, so a
    // file found afterwards could only come from this second trigger.
    GaebFileChooser() = [](QWidget *) { return QString(); };
    Preview().acnExportX81->trigger();
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(F_PrnMaterialsTest, PreparationRunsUnderTheProgressWindowWhichCanCancelIt)
{
    TF_PrnMaterials &form = Open();
    ASSERT_TRUE(form.Engine()->Prepared);
    EXPECT_FALSE(form.ProgressActive());
    EXPECT_TRUE(form.CloseQuery());
    EXPECT_EQ(form.pgrProgress->windowTitle(), QStringLiteral("Materialzusammenstellung"));
    const int pages = Report().PreparedPages().Count();
    ASSERT_GT(pages, 0);

    // Every finished page of the next runs is watched; while cancelling, the user cancels at
    // the first page.
    bool cancelling = false;
    QStringList labels;
    QList<bool> closable;
    int maximum = 0;
    // Keeps the form's own handler, because the replacement below still has to call it: that
    // handler updates the progress window and passes a cancel on to the renderer.
    const TReportRenderer::TProgressEvent own = Report().OnProgress;
    ASSERT_TRUE(own);
    Report().OnProgress = [&](int pass, int page, bool &cancel) {
        // The cancel comes before the form's handler runs, so that the handler can notice it at
        // this same page. Label and maximum are read after it, once they are up to date.
        if (cancelling && pass == 1 && page == 1)
            form.pgrProgress->cancel();
        own(pass, page, cancel);
        labels << form.pgrProgress->labelText();
        closable << form.CloseQuery();
        maximum = form.pgrProgress->maximum();
    };

    // Triggering a disabled action does nothing. Marking changes as pending enables it without
    // altering the selection, so the run yields the same number of pages.
    form.SetChangesPending(true);
    form.act_ApplyChanges->trigger();
    // The report runs twice over its pages, first counting and then generating. With 3 pages there
    // are 6 labels: 0 to 2 from the first pass, 3 to 5 from the second, and the maximum ends at 6.
    ASSERT_EQ(labels.size(), 2 * pages);
    EXPECT_EQ(labels.first(), QStringLiteral("Die Seite wird vorbereitet 1"));
    EXPECT_EQ(labels[pages - 1], QStringLiteral("Die Seite wird vorbereitet %1").arg(pages));
    EXPECT_EQ(labels[pages], QStringLiteral("Generierung der Seite 1"));
    EXPECT_EQ(labels.last(), QStringLiteral("Generierung der Seite %1").arg(pages));
    EXPECT_EQ(maximum, 2 * pages) << "the final pass runs over the counted pages";
    EXPECT_FALSE(closable.contains(true)) << "no closing while the report is prepared";
    EXPECT_FALSE(form.ProgressActive());
    EXPECT_TRUE(form.pgrProgress->isHidden());
    EXPECT_TRUE(form.CloseQuery());
    EXPECT_TRUE(form.Engine()->Prepared);
    EXPECT_FALSE(form.act_ApplyChanges->isEnabled());

    // A cancel while the other view is prepared leaves the engine unprepared and the preview
    // empty; the next activation prepares it.
    cancelling = true;
    labels.clear();
    form.act_SimpleReport->trigger();
    EXPECT_TRUE(form.SimpleView());
    EXPECT_FALSE(form.Engine()->Prepared);
    EXPECT_TRUE(Report().PreparedPages().IsEmpty());
    EXPECT_EQ(Preview().frPreview->PageCount(), 0);
    EXPECT_EQ(labels.size(), 1) << "the run stops at the cancelled page";
    EXPECT_FALSE(form.ProgressActive());
    EXPECT_TRUE(form.CloseQuery());

    // Must be reset before activating, or the new run would be cancelled at its first page too.
    cancelling = false;
    form.FormActivate();
    EXPECT_TRUE(form.Engine()->Prepared);
    EXPECT_FALSE(Report().PreparedPages().IsEmpty());
    EXPECT_GT(Preview().frPreview->PageCount(), 0);
}

TEST_F(F_PrnMaterialsTest, CheckCellsTakeTheColoursOfTheSelectedAndUnselectedStyles)
{
    // The colour function is shared by the whole program, so it is copied here and put back by the
    // guard.
    const auto saved = VisualServices().StyleColor;
    auto restore = qScopeGuard([&] { VisualServices().StyleColor = saved; });
    const QColor on(0x11, 0x22, 0x33), off(0x44, 0x55, 0x66);
    VisualServices().StyleColor = [&](const QString &style) -> quint32 {
        // rgb() carries the alpha value in its top byte; the mask drops it, which leaves 0x112233
        // for the first colour.
        return style == QLatin1String("St_FormatSelected") ? on.rgb() & 0xFFFFFF
               : style == QLatin1String("St_FormatUnselected") ? off.rgb() & 0xFFFFFF
                                                               : 0;
    };
    // Opened only after the colour function is replaced, so the rows are coloured by it from the
    // start.
    Open();
    const auto colours = [&] {
        QList<QColor> list;
        for (int id : {0, 1, 2})
            list << Row(id)->background(1).color();
        return list;
    };
    EXPECT_EQ(TreeValues(), QList<bool>({true, false, false}));
    EXPECT_EQ(colours(), (QList<QColor>{on, off, off}));
    Row(2)->setCheckState(1, Qt::Checked);
    EXPECT_EQ(colours(), (QList<QColor>{on, off, on})) << "a changed mark recolours its cell";
    Window->act_UnselectAll->trigger();
    EXPECT_EQ(colours(), (QList<QColor>{on, off, off}));
}
