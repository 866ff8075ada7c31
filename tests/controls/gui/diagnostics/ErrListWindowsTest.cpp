/*
 * Tests the path of a diagnostic from a data set, through a view that filters and numbers its
 * rows, to the widgets that show it: a list, a toolbar, a tabbed window and a pull-down. The
 * fixture joins one view to the current data and another to data read from a file. Tests put items
 * into a set, refresh it and then look at the view and the widgets, which share the view's focused
 * row and its callbacks. Two tests need no fixture: the placement of the pull-down, and a form
 * that keeps its own copy of a diagnostic.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "controls/gui/diagnostics/CustomErrorHandlingForm.h"
#include "controls/gui/diagnostics/ErrList.h"
#include "controls/gui/diagnostics/ErrListExt.h"
#include "controls/gui/diagnostics/ErrListItemsVisibility.h"
#include "controls/gui/tabs/TabControls.h"
#include "lib/text/NumberedTexts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

constexpr qint32 KFatal = 0x7061D;
constexpr qint32 KWarning = 0x50001;
constexpr qint32 KSerious = 0x60001;

class ErrListWindowsTest : public ::testing::Test {
protected:
    ErrListWindowsTest()
    {
        ItemView.SetErrData(&ItemData);
        GlobalView.SetErrData(&FileData);
    }
    // Builds one item and hands its ownership to the set. It does not refresh the set, so the
    // caller adds all the items it wants and then calls Refresh() once, as FillItemData does.
    void Add(TErrData &data, qint32 msgId, const QString &text, quint16 depth = 0, qint32 help = 0)
    {
        auto item = std::make_unique<TErrorItem>(12);
        item->AddStr(text);
        const int level = MessageLevelOfId(msgId);
        // Level 4 is stored as 8 and other levels are kept as they are. The list test depends on
        // the stored form: opening the KFatal row reports 8.
        item->Level = quint8(level == 4 ? 8 : level);
        item->Depth = depth;
        item->HelpContext = help;
        data.Append(std::move(item));
    }
    // The tests count on this order and on these four rows. Row 2 is the only one with a depth,
    // and row 1 before it is back at depth 0, so row 2 does not belong to row 0. Row 1 is the only
    // one with a help context.
    void FillItemData()
    {
        Add(ItemData, KFatal, QStringLiteral("Im Raum !B1.02!b fehlt die Innentemperatur."));
        Add(ItemData, KWarning, QStringLiteral("Der Heizkörper !BHK 3!b ist kleiner als der Bedarf."), 0, 100);
        Add(ItemData, KSerious, QStringLiteral("Die Leitung ist zu lang für den gewählten Durchmesser."), 1);
        Add(ItemData, 0x40001, QStringLiteral("Hinweis: die Berechnung nutzt die Normwerte."));
        ItemData.Refresh();
    }
    static void Save(QWidget *w, const QString &name)
    {
        const QString folder = QDir::tempPath() + QStringLiteral("/zrg-screens");
        // Creates the folder when it is missing and succeeds when it exists, so the tests can save
        // in any order.
        QDir().mkpath(folder);
        w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    TMessageCapture Boxes;
    // The two sets are declared before the views that point to them. Members are destroyed in
    // reverse order, so a view never outlives its data.
    TErrData ItemData;
    TErrFileData FileData;
    TErrListData ItemView;
    TErrListData GlobalView;
};

TEST(PullDownListPlacement, FollowsTheScreenEdges)
{
    const QRect screen(0, 0, 1200, 900);
    struct Case {
        const char *name;
        QRect control, expected;
    };
    // Screen width 1200 gives a list of 396, which is 33 percent, unless the control is wider.
    // Normally it starts at the control's left edge and at 100 + 20 = 120. At the right edge 1000
    // + 396 would pass 1200, so it ends with the control: 1150 - 396 = 754. At the bottom 820 +
    // 280 would pass 900, so it goes above: 800 - 280 = 520. A width of 1250 fits neither way and
    // is centred: (1200 - 1250) / 2 = -25.
    const Case cases[] = {
        {"under the control, a third of the screen wide", QRect(100, 100, 200, 20), QRect(100, 120, 396, 280)},
        {"a wide control keeps its width", QRect(100, 100, 500, 20), QRect(100, 120, 500, 280)},
        {"right edge: right-aligned with the control", QRect(1000, 100, 150, 20), QRect(754, 120, 396, 280)},
        {"bottom edge: above the control", QRect(100, 800, 200, 20), QRect(100, 520, 396, 280)},
        {"too wide either way: centred", QRect(-10, 100, 1250, 20), QRect(-25, 120, 1250, 280)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PullDownListPlacement(c.control, screen), c.expected);
    }
}

TEST_F(ErrListWindowsTest, TheListControlTicksMovesAndShows)
{
    FillItemData();
    TErrList list;
    list.resize(420, 300);
    list.SetErrListData(&ItemView);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QList<qint32> shown;
    // Compares pointers to prove that the callback gets another object than the one in the set.
    // Using the focused row as the item's index works only while no row is filtered out, which
    // holds until the end of this test.
    ItemView.OnShowError = [&](QObject *sender, TErrorItem *item) {
        EXPECT_EQ(sender, &list);
        EXPECT_NE(item, ItemData.ItemAt(ItemView.FocusedRow)) << "a copy is handed on";
        shown << item->Level;
    };
    int entered = 0;
    ItemView.OnRowEnter = [&](QObject *, TErrorItem *) { ++entered; };

    // A click on the first row's check box ticks it and the deeper rows after the next one.
    const int h = list.RowHeight(0);
    // Finds the check box by asking the list what lies under each point, so the test does not
    // depend on its exact place. Both loops stop as soon as the part matches.
    int part = -1;
    QPoint box;
    for (int x = 0; x < 30 && part != TCustomErrList::hpCheckBox; ++x)
        for (int y = 0; y < h && part != TCustomErrList::hpCheckBox; ++y)
            if (list.RowAt(QPoint(x, y), &part) == 0 && part == TCustomErrList::hpCheckBox)
                box = QPoint(x, y);
    // Without a hit the point would still be (0, 0) and the click would test something else, so
    // the test ends here.
    ASSERT_EQ(part, TCustomErrList::hpCheckBox);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box);
    EXPECT_TRUE(ItemData.ItemAt(0)->IsChecked());
    EXPECT_FALSE(ItemData.ItemAt(2)->IsChecked()) << "the next row has depth 0";
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(list.hasFocus());

    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(ItemView.FocusedRow, 1);
    QTest::keyClick(&list, Qt::Key_End, Qt::ControlModifier);
    // Four rows are visible, so the last one has index 3.
    EXPECT_EQ(ItemView.FocusedRow, 3);
    QTest::keyClick(&list, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(ItemView.FocusedRow, 0);
    QTest::keyClick(&list, Qt::Key_Return);
    // Only the Return key opened an error. The click and the moves before it must not have added
    // an entry.
    EXPECT_EQ(shown, QList<qint32>({8}));
    EXPECT_EQ(TCustomErrList::SpareErrorItem()->GetText(), ItemData.ItemAt(0)->GetText());

    list.CopyAll();
    // The copied text starts with the row's number, and the marks around 1.02 are gone: "!B1.02!b"
    // becomes "1.02".
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("1) Im Raum 1.02 fehlt")));
    Save(&list, QStringLiteral("errlist"));

    // All classes hidden: no rows, the list says why.
    ItemView.SetErrorLevelsVisiblity(TMsgLevelSet{});
    EXPECT_EQ(list.RowAt(QPoint(5, 5)), -1);
    Save(&list, QStringLiteral("errlist-filtered"));
}

TEST_F(ErrListWindowsTest, TheToolbarFollowsItsView)
{
    FillItemData();
    TF_ErrListItemsVisibility bar;
    bar.SetListData(&ItemView);
    EXPECT_TRUE(ItemView.HasViewFormat());
    EXPECT_TRUE(bar.act_msglHelp->isChecked());
    EXPECT_TRUE(bar.act_ShowOnlyFatalErrors->isEnabled());
    EXPECT_TRUE(bar.act_Errors->isVisible());
    EXPECT_TRUE(bar.act_CopyWholeErrorList->isEnabled());

    bar.act_msglHelp->trigger();
    EXPECT_FALSE(bar.act_msglHelp->isChecked());
    // One of the four rows is hidden. Row numbers start at 1, so the row at index 2 carries number
    // 3.
    EXPECT_EQ(ItemView.RowCount(), 3);
    EXPECT_EQ(ItemView.LinkAt(2)->RowNumber, 3);

    bar.act_ShowOnlyFatalErrors->trigger();
    EXPECT_EQ(ItemView.RowCount(), 1);
    EXPECT_TRUE(bar.act_msglFatalError->isChecked());
    EXPECT_FALSE(bar.act_msglWarning->isChecked());

    // Brings back all four rows, including the one switched off separately before the fatal
    // filter.
    bar.act_ShowAll->trigger();
    EXPECT_EQ(ItemView.RowCount(), 4);

    // A set without critical errors: the indicator goes, the filter action is disabled; a set with
    // only a notice offers nothing to show or copy.
    ItemData.Items.clear();
    Add(ItemData, KWarning, QStringLiteral("w"));
    // Nothing is called on the toolbar here. It has to learn of the new content through the view.
    ItemData.Refresh();
    EXPECT_FALSE(bar.act_ShowOnlyFatalErrors->isEnabled());
    EXPECT_FALSE(bar.act_Errors->isVisible());
    FileData.SetFilename(QString());
    // Moves the toolbar to the other view. Its actions must at once reflect that view and no
    // longer the warning in the first one.
    bar.SetListData(&GlobalView);
    EXPECT_FALSE(bar.act_ShowError->isEnabled());
    EXPECT_FALSE(bar.act_CopyError->isEnabled());
}

TEST_F(ErrListWindowsTest, TheDiagnoseWindowAsANewUserSeesIt)
{
    FillItemData();
    // Created on the heap because the test deletes it while the window is still open.
    auto *anchor = new QToolButton;
    anchor->setCheckable(true);
    anchor->setChecked(true);
    anchor->show();
    int firstGlobal = 0, gone = 0;
    auto *window = new TF_ErrListExt(nullptr, anchor, &ItemView, &GlobalView);
    // Runs when the second tab is first opened, so the file is not read before it is needed. The
    // file named here does not exist, and the view then holds one row that reports message 265433.
    window->OnFirstGlobal = [&] {
        ++firstGlobal;
        FileData.SetFilename(QDir::tempPath() + QStringLiteral("/keine-solche-datei.zre"));
    };
    window->OnAnchorGone = [&] {
        ++gone;
        ItemData.Clear();
    };
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Diagnose"));
    EXPECT_TRUE(window->QXTabControl->isVisible());
    EXPECT_EQ(window->QXTabControl->count(), 2);
    EXPECT_EQ(window->QXTabControl->tabText(0), QStringLiteral("Aktuelle Daten"));
    EXPECT_EQ(window->Tab(), 0);
    EXPECT_EQ(window->Visibility->ListData(), &ItemView);
    EXPECT_EQ(window->Btn_Help->text(), QStringLiteral("Hilfe"));
    Save(window, QStringLiteral("diagnose-current"));

    window->QXTabControl->setCurrentIndex(1);
    EXPECT_EQ(window->Tab(), 1);
    EXPECT_EQ(firstGlobal, 1);
    EXPECT_EQ(window->Visibility->ListData(), &GlobalView);
    ASSERT_EQ(GlobalView.RowCount(), 1);
    EXPECT_EQ(GlobalView.LinkAt(0)->Item->MsgId(), 265433);
    EXPECT_EQ(GlobalView.LinkAt(0)->RowNumber, 1);
    QApplication::processEvents();
    Save(window, QStringLiteral("diagnose-project"));
    window->QXTabControl->setCurrentIndex(0);
    window->QXTabControl->setCurrentIndex(1);
    EXPECT_EQ(firstGlobal, 1) << "the file is read on the first opening only";

    delete anchor;
    // Deleting the anchor runs the callback exactly once, and the callback empties the current
    // data. The window itself survives this and is deleted separately, before the fixture's views
    // go.
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(ItemData.Count(), 0);
    delete window;

    // Without a project view the tabs are hidden.
    TF_ErrListExt single(nullptr, nullptr, &ItemView, nullptr);
    single.show();
    EXPECT_FALSE(single.QXTabControl->isVisible());
}

TEST_F(ErrListWindowsTest, ThePullDownOpensUnderItsControlAndClosesOnEscape)
{
    FillItemData();
    QWidget host;
    host.resize(300, 80);
    host.move(40, 40);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // A QPointer turns null when its object is destroyed, so the check at the end can be made
    // without touching freed memory.
    QPointer<TF_ErrorListPullDown> pull = new TF_ErrorListPullDown(&host, &ItemView);
    const QRect control(host.mapToGlobal(QPoint(0, 0)), host.size());
    // QRect::bottom() is the last row inside the rectangle. A control at y 40 with height 80 ends
    // at 119, so the pull-down starts at 120.
    EXPECT_EQ(pull->geometry().top(), control.bottom() + 1);
    EXPECT_GE(pull->width(), host.width());
    pull->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pull));
    Save(pull, QStringLiteral("pulldown"));
    QTest::keyClick(pull, Qt::Key_Escape);
    QApplication::processEvents();
    // With no event loop running, processEvents() leaves objects marked by deleteLater() alone, so
    // their deletion is requested explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pull.isNull()) << "closing frees it";
}

// Overrides the step that locates an error and notes the error number, which lets the test see
// when the base class calls it and with what.
class TPagedForm : public TF_CustomErrorHandlingForm {
public:
    QList<int> Located;

protected:
    void LocateErrorItem(TErrorItem *item) override { Located << item->ErrNo; }
};

TEST(CustomErrorHandlingForm, KeepsACopyAndLocatesIt)
{
    TPagedForm form;
    auto item = std::make_unique<TErrorItem>(quint16(210), 1, 2, 3, 3200);
    form.SetErrorItem(item.get());
    // The original is freed before the form is asked for its item, so a form that had kept only
    // the pointer could not pass.
    item.reset();
    ASSERT_NE(form.ErrorItem(), nullptr);
    EXPECT_EQ(form.ErrorItem()->ErrNo, 210);
    form.SetErrorItem(nullptr);
    EXPECT_EQ(form.ErrorItem(), nullptr);
    EXPECT_EQ(form.Located, QList<int>({210})) << "no diagnostic, nothing located";
}

} // namespace
