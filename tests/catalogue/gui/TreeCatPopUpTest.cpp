/*
 * Builds a small six-item catalogue tree and drives the pull-down tree window over it, first
 * directly and then through the catalogue's own PopupTree call. The fixture puts two-level items
 * into Cat, attaches the tree dialog Dlg, and installs the window runners that PopupTree goes
 * through. Most tests then create a pull-down, reach its list by way of CatTree(), and act on rows
 * by their absolute index, which follows the order the items were added in. Choices come back
 * through a callback, while sizes and layout come back through the settings store. The runners are
 * shared state, so they are saved before a test and restored after it.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatTreeList.h"
#include "catalogue/gui/TreeCatPopUp.h"
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/lists/CatListModel.h"
#include "catalogue/modules/CatDlgTreeList.h"
#include "lib/settings/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSettings>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

namespace {

// Saves a picture of a window for looking at it; the picture must not be empty.
void SaveScreenshot(QWidget &window, const QString &name)
{
    // A fatal assertion leaves just this helper, so the calling test carries on after a failed
    // grab.
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QDir::temp().filePath(name + QStringLiteral(".png"))));
}

// The pull-down frees itself when closed; the holder frees it when it is still there.
class TPopupHolder {
public:
    // The QPointer turns null when the pull-down has destroyed itself, so the delete below then
    // does nothing. The dereference has no such check and needs a living window.
    explicit TPopupHolder(TF_TreeCatPopUp *popup) : P(popup) {}
    ~TPopupHolder() { delete P.data(); }
    TF_TreeCatPopUp &operator*() const { return *P; }
    QPointer<TF_TreeCatPopUp> P;
};

// Carries its own tree level, which is what makes the tree: an item of level 1 becomes a child of
// the level 0 item added before it.
class TTreeItem : public TSDPCatItem {
public:
    TTreeItem(const QString &symbol, const QString &description, const QString &producer, int level = 0)
        : FLevel(quint16(level))
    {
        SetTyp(1);
        SetSymbol(symbol);
        SetDescription(description);
        SetProducer(producer);
    }
    quint16 GetTreeLevel() const override { return FLevel; }
    void SetTreeLevel(quint16 v) override { FLevel = v; }

private:
    quint16 FLevel;
};

class TreeCatPopUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CatWindowRunners() hands out one shared object, so the copy has to be taken before the
        // installation overwrites it.
        FSaved = CatWindowRunners();
        InstallCatTreeWindows();
        Dlg.SetMaxDisplayTreeLevel(1);
        Cat.SetSelectCatDlg(&Dlg);
        Cat.SetViewCatDlg(&Dlg);
        Cat.SetCaption("Heizkörper");
        Cat.setObjectName("Cat");
        // Returns the new item so that a flag can be set in the same statement as the add.
        auto add = [this](const char *s, const char *d, const char *p, int level) {
            auto *item = new TTreeItem(s, d, p, level);
            Cat.AddItem(item, true);
            return item;
        };
        // Without sorting the absolute indexes stay in the order of the adds: P-10 is 0, P-10-300
        // is 1, P-10-500 is 2, P-22 is 3, P-22-600 is 4 and R-1 is 5. The tests use these numbers
        // directly.
        Cat.SetSorted(false);
        add("P-10", "Plattenheizkörper Typ 10", "Alfa", 0);
        add("P-10-300", "Höhe 300 mm", "Alfa", 1)->SetRecommended(true);
        add("P-10-500", "Höhe 500 mm", "Alfa", 1)->SetRemoved(true);
        add("P-22", "Plattenheizkörper Typ 22", "Beta", 0);
        add("P-22-600", "Höhe 600 mm", "Beta", 1)->SetNeedOrder(true);
        add("R-1", "Röhrenradiator", "Gamma", 0);
    }
    void TearDown() override { CatWindowRunners() = FSaved; }

    TCat Cat;
    TCatDlgTreeList Dlg;

private:
    TCatWindowRunners FSaved;
};

} // namespace

TEST_F(TreeCatPopUpTest, PopUpShowsTheTreeAndLocatesTheText)
{
    {
        // Lives in its own block so that it is gone before the expand level changes; it shows the
        // state with the level untouched.
        TPopupHolder closedHolder(new TF_TreeCatPopUp(nullptr, false, "", "", nullptr, &Cat, {}));
    TF_TreeCatPopUp &closed = *closedHolder;
        TCatTreeList *list = closed.CatTree()->TL_CatItems();
        EXPECT_FALSE(list->isExpanded(list->IndexOfAbsolute(0))) << "expand level 0: nothing expanded";
    }
    Dlg.SetExpandLevel(-1);
    QStringList chosen;
    // The start text names a child node, absolute index 4. Locating it makes it the current item,
    // and the counter, which starts at one, reads "5 : 6".
    TPopupHolder popupHolder(new TF_TreeCatPopUp(nullptr, false, "P-22-600", "", nullptr, &Cat,
                          [&](QObject *, const QString &text, const QString &) { chosen << text; }));
    TF_TreeCatPopUp &popup = *popupHolder;
    TCatTreeList *list = popup.CatTree()->TL_CatItems();
    EXPECT_EQ(list->AbsoluteCount(), 6);
    // The root level holds P-10, P-22 and R-1; the other three of the six items hang below the
    // first two.
    EXPECT_EQ(list->Model()->rowCount(), 3) << "sub-items are child nodes";
    EXPECT_TRUE(list->rootIsDecorated());
    EXPECT_TRUE(popup.CatTree()->GetTextLocated());
    ASSERT_NE(list->CurrentCatItem(), nullptr);
    EXPECT_EQ(list->CurrentCatItem()->GetSymbol(), "P-22-600");
    EXPECT_EQ(popup.CatTree()->L_ItemsNo()->text(), "5 : 6");
    // Gives the index of P-22 itself and not of P-22-600 at 4, which merely begins with the same
    // text.
    EXPECT_EQ(list->LocateSymbol("p-22"), 3) << "found as the catalogue finds, ignoring case";
    EXPECT_EQ(list->LocateSymbol("X"), -1);
    EXPECT_TRUE(list->isExpanded(list->IndexOfAbsolute(0))) << "expand level -1: everything";
    popup.show();
    // Runs the event loop for a moment so that the window is laid out and painted before its
    // picture is taken.
    QTest::qWait(20);
    SaveScreenshot(popup, "tree-cat-popup");
}

TEST_F(TreeCatPopUpTest, SelectingALeafClosesAParentDoesNot)
{
    Dlg.SetExpandLevel(-1);
    QStringList chosen;
    TPopupHolder popupHolder(new TF_TreeCatPopUp(nullptr, false, "", "", nullptr, &Cat,
                          [&](QObject *, const QString &text, const QString &) { chosen << text; }));
    TF_TreeCatPopUp &popup = *popupHolder;
    TF_DocableCatTree *tree = popup.CatTree();
    EXPECT_TRUE(tree->GetCloseOnSelect()) << "docked into a pull-down place";
    popup.show();
    TCatTreeList *list = tree->TL_CatItems();
    list->setCurrentIndex(list->IndexOfAbsolute(0));
    // P-10 has two children, so the choice is reported through the callback although the window
    // stays open.
    tree->Select();
    EXPECT_EQ(chosen, QStringList({"P-10"}));
    EXPECT_TRUE(popup.isVisible()) << "a node with children keeps the pull-down open";
    list->setCurrentIndex(list->IndexOfAbsolute(1));
    tree->Select();
    EXPECT_EQ(chosen, QStringList({"P-10", "P-10-300"}));
    // No events are processed between Select() and this read. Once the pull-down has freed itself,
    // the references to it and its tree would dangle.
    EXPECT_EQ(popup.ModalResult(), KCatOk);
}

TEST_F(TreeCatPopUpTest, OpeningClickAndMultiSelectDoNotSelect)
{
    QStringList chosen;
    TPopupHolder popupHolder(new TF_TreeCatPopUp(nullptr, false, "", "", nullptr, &Cat,
                          [&](QObject *, const QString &text, const QString &) { chosen << text; }));
    TF_TreeCatPopUp &popup = *popupHolder;
    TF_DocableCatTree *tree = popup.CatTree();
    // Both options are switched on here so that the multi-select part further down has something
    // to switch off.
    tree->SetSelectOnClick(true);
    tree->SetHotTrack(true);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    TCatTreeList *list = tree->TL_CatItems();
    const QPoint row = list->visualRect(list->IndexOfAbsolute(3)).center();
    // Showing the window starts this timer, and clicks are ignored while it runs. That keeps the
    // click which opened the pull-down from also choosing the row under the mouse.
    ASSERT_TRUE(tree->StartTimer->isActive());
    EXPECT_EQ(tree->StartTimer->interval(), 500);
    QTest::mouseMove(list->viewport(), row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::qWait(10);
    EXPECT_TRUE(chosen.isEmpty()) << "the click that opened the pull-down";
    // Ends the waiting time at once instead of sitting through the 500 ms; the same click on the
    // same row now counts. P-22 has children, so the window stays open for the clicks that follow.
    tree->StartTimer->stop();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::qWait(10);
    EXPECT_EQ(chosen, QStringList({"P-22"}));
    // The rectangle of a tree item begins right of its indentation, so half an indentation to the
    // left of it lies on the expand button.
    const QRect parent = list->visualRect(list->IndexOfAbsolute(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(parent.left() - list->indentation() / 2, parent.center().y()));
    QTest::qWait(10);
    EXPECT_EQ(chosen, QStringList({"P-22"})) << "a click on an expand button does not select";

    // Multi-select clears both options and also refuses to take SelectOnClick back, so the click
    // on R-1 below adds no second choice.
    tree->SetMultiSelect(true);
    EXPECT_FALSE(tree->GetHotTrack());
    EXPECT_FALSE(tree->GetSelectOnClick());
    tree->SetSelectOnClick(true);
    EXPECT_FALSE(tree->GetSelectOnClick()) << "locked by the multi-select mode";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->IndexOfAbsolute(5)).center());
    QTest::qWait(10);
    EXPECT_EQ(chosen.size(), 1);
}

TEST_F(TreeCatPopUpTest, CataloguePullDownHandsTheSymbolToTheFieldAndKeepsItsSize)
{
    QObject owner;
    owner.setObjectName("DM_Popup");
    // The settings key is put together from the parent's and the catalogue's object names:
    // "DM_Popup" and "Cat" give "DM_Popup_Cat".
    Cat.setParent(&owner);
    QLineEdit field;
    field.setObjectName("E_Field");
    field.show();
    QString set;
    // PopupTree does not return until the pull-down is closed, so the user's part is queued
    // beforehand and runs from the event loop inside that call.
    QTimer::singleShot(50, [&] {
        // Falls back to the visible top-level windows in case the pull-down is not the active
        // modal one.
        auto *popup = qobject_cast<TF_TreeCatPopUp *>(QApplication::activeModalWidget());
        if (!popup)
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<TF_TreeCatPopUp *>(w); p && p->isVisible())
                    popup = p;
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->SettingsKey, "DM_Popup_Cat");
        popup->resize(333, 222);
        TCatTreeList *list = popup->CatTree()->TL_CatItems();
        list->setFocus();
        // R-1 has no children, so Return both chooses it and closes the window, which lets
        // PopupTree return true.
        list->setCurrentIndex(list->IndexOfAbsolute(5));
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_TRUE(Cat.PopupTree(&field, "P-10", "", nullptr, nullptr,
                              [&](QWidget *, QObject *, const QString &text) { set = text; }, nullptr));
    EXPECT_EQ(set, "R-1");
    EXPECT_EQ(ReadSettingInt("DM_Popup_Cat", "Width", skUserVersion, 0), 333);
    EXPECT_EQ(ReadSettingInt("DM_Popup_Cat", "Height", skUserVersion, 0), 222);
    // The owner is a local object and would delete its children when it goes, but Cat belongs to
    // the fixture.
    Cat.setParent(nullptr);

    // The second round closes the window with nothing chosen: PopupTree returns false and the
    // callback is not run, so the marker text stays.
    QTimer::singleShot(50, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<TF_TreeCatPopUp *>(w); p && p->isVisible())
                p->close();
    });
    set = "unchanged";
    EXPECT_FALSE(Cat.PopupTree(&field, "P-10", "", nullptr, nullptr,
                               [&](QWidget *, QObject *, const QString &text) { set = text; }, nullptr));
    EXPECT_EQ(set, "unchanged") << "closed without a choice";
}

TEST_F(TreeCatPopUpTest, ExpandLevelReachesTheTreeOfTheShownWindow)
{
    QWidget form;
    auto *list = new TCatTreeList(&form);
    list->SetCat(&Cat);
    EXPECT_FALSE(list->isExpanded(list->IndexOfAbsolute(0)));
    // The dialog reaches the list through the form it is told about, so the form must be set
    // before the level; the new level then acts at once, without a rebuild.
    Dlg.SetShownForm(&form);
    Dlg.SetExpandLevel(2);
    EXPECT_TRUE(list->isExpanded(list->IndexOfAbsolute(0)));
    EXPECT_TRUE(list->isExpanded(list->IndexOfAbsolute(3)));
    list->collapseAll();
    Dlg.SetExpandLevel(0);
    list->Rebuild();
    EXPECT_FALSE(list->isExpanded(list->IndexOfAbsolute(0))) << "level 0 leaves the tree as the fill made it";
    TCatDlg plain;
    // The expand level belongs to the tree dialog. With a plain dialog attached, the level 0 still
    // set in Dlg no longer counts.
    Cat.SetSelectCatDlg(&plain);
    list->Rebuild();
    EXPECT_TRUE(list->isExpanded(list->IndexOfAbsolute(0))) << "a list dialog's catalogue expands fully";
    // The form ends with this test while Dlg lives on in the fixture, so the pointer is taken back
    // first.
    Dlg.SetShownForm(nullptr);
}

TEST_F(TreeCatPopUpTest, PullDownShowsTheLargerIndexedChildUnderItsKey)
{
    const TCatWindowRunners saved = CatWindowRunners();
    const TCustomCat *shown = nullptr;
    QString key;
    // Replaces the window with a recorder that notes which catalogue and key arrive; returning no
    // value stands for a pull-down closed without a choice. It refers to locals of this test, so
    // the saved runners go back at the end.
    CatWindowRunners().PopupTree = [&](TCustomCat &cat, QWidget *, const QString &k, const QString &, const QString &,
                                       const TIntSet *, const QStringList *) -> std::optional<QString> {
        shown = &cat;
        key = k;
        return std::nullopt;
    };
    QObject owner;
    owner.setObjectName("DM_Pick");
    // Cat holds six items: an index of 10 is larger and is shown in its place, one of 4 is not.
    for (int size : {10, 4}) {
        SCOPED_TRACE(size);
        TIndCat index;
        index.setObjectName("Ind");
        index.setParent(&owner);
        for (int i = 0; i < size; ++i)
            index.AddItem(new TTreeItem(QStringLiteral("I-%1").arg(i), "Index", "Alfa"), true);
        Cat.setParent(&owner);
        Cat.SetIndCat(&index);
        Cat.PopupTree(nullptr, "", "", nullptr, nullptr, {}, nullptr);
        const bool larger = size > Cat.GetCount();
        EXPECT_EQ(shown, larger ? static_cast<TCustomCat *>(&index) : &Cat);
        EXPECT_EQ(key, larger ? "DM_Pick_Ind" : "DM_Pick_Cat") << "the owner's and the catalogue's names";
        // The index ends with each pass, so Cat must let go of it here. Cat also leaves the owner,
        // which is destroyed before the fixture.
        Cat.SetIndCat(nullptr);
        Cat.setParent(nullptr);
        index.setParent(nullptr);
    }
    CatWindowRunners() = saved;
}

TEST_F(TreeCatPopUpTest, SizeAndTreeLayoutAreKeptUnderTheKey)
{
    const QString key = "DM_Pick_Cat";
    // The store outlives a test run, so values left by an earlier run are removed; otherwise they
    // could satisfy the checks below.
    if (QSettings *store = SettingsStore(skUserVersion)) {
        store->remove(key);
        store->remove(key + "\\TreeListState");
    }
    {
        // Leaving the block destroys the pull-down without closing it, and by then its size and
        // list layout must be in the store.
        TPopupHolder holder(new TF_TreeCatPopUp(nullptr, true, "", key, nullptr, &Cat, {}));
        (*holder).resize(345, 234);
        (*holder).CatTree()->TL_CatItems()->CellAutoHeight = true;
    }
    EXPECT_EQ(ReadSettingInt(key, "Width", skUserVersion, 0), 345);
    EXPECT_EQ(ReadSettingInt(key, "Height", skUserVersion, 0), 234);
    EXPECT_TRUE(ReadSettingBool(key + "\\TreeListState", "CellAutoHeight", skUserVersion, false));
    TPopupHolder again(new TF_TreeCatPopUp(nullptr, true, "", key, nullptr, &Cat, {}));
    EXPECT_EQ((*again).size(), QSize(345, 234));
    EXPECT_TRUE((*again).CatTree()->TL_CatItems()->CellAutoHeight) << "the layout is read back";
}

TEST_F(TreeCatPopUpTest, UnknownStartTextLeavesTheFocusWhereTheListPutIt)
{
    TPopupHolder plain(new TF_TreeCatPopUp(nullptr, false, "", "", nullptr, &Cat, {}));
    const QModelIndex before = (*plain).CatTree()->TL_CatItems()->currentIndex();
    TPopupHolder unknown(new TF_TreeCatPopUp(nullptr, false, "!BX-404!b", "", nullptr, &Cat, {}));
    TCatTreeList *list = (*unknown).CatTree()->TL_CatItems();
    // True although no symbol matches, so this flag does not tell whether the text was found.
    EXPECT_TRUE((*unknown).CatTree()->GetTextLocated());
    // The two pull-downs have separate models and their indexes would never compare equal, so row
    // and depth are compared instead.
    EXPECT_EQ(list->currentIndex().row(), before.row());
    EXPECT_EQ(list->currentIndex().parent().isValid(), before.parent().isValid());
}

TEST_F(TreeCatPopUpTest, PickerDropsDownUnderItsField)
{
    QWidget window;
    window.resize(420, 120);
    auto *field = new QLineEdit("P-22", &window);
    field->setObjectName("E_Typ");
    field->setGeometry(20, 20, 180, 24);
    window.move(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Dlg.SetExpandLevel(-1);
    TPopupHolder holder(new TF_TreeCatPopUp(field, false, "P-22", "", nullptr, &Cat, {}));
    TF_TreeCatPopUp &popup = *holder;
    popup.resize(380, 260);
    popup.show();
    QTest::qWait(20);
    // The field's lower left corner on the screen: at y 20 with a height of 24, it lies 44 pixels
    // below the top of the window's contents.
    const QPoint under = field->mapToGlobal(QPoint(0, field->height()));
    EXPECT_EQ(popup.pos().x(), under.x());
    // One pixel of overlap with the field's lower edge is accepted.
    EXPECT_GE(popup.pos().y(), under.y() - 1);
    EXPECT_TRUE(popup.CatTree()->GetCloseOnSelect());
    // The field's window and the pull-down in one picture, as the screen shows them.
    QPixmap picture(window.width() + 40, popup.geometry().bottom() - window.y() + 20);
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, window.grab());
    painter.drawPixmap(popup.pos() - window.pos(), popup.grab());
    // The painter has to let go of the pixmap before it is saved.
    painter.end();
    EXPECT_TRUE(picture.save(QDir::temp().filePath("tree-cat-picker-under-field.png")));
}
