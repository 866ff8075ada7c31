/*
 * Drives the two catalogue selection windows, the simple TF_Cat and the tree window TF_CatTree,
 * through their controls and checks what they show and return. The fixture chains a standard
 * catalogue of twelve items to a user catalogue that starts empty and fills only where a test adds
 * to it. Most tests build a window directly and call FormActivate themselves, because that is
 * where the start symbol and the stored tab take effect; both must be set before it. Others run
 * the window through ExecuteSelect and operate it from a queued timer. Window settings are shared
 * through the settings store, so SetUp clears the sections used here.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatFilterCombos.h"
#include "catalogue/gui/CatListBox.h"
#include "catalogue/gui/CatPictureWnd.h"
#include "catalogue/gui/CatSelectionForms.h"
#include "catalogue/gui/CatTreeList.h"
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/lists/CatListModel.h"
#include "catalogue/modules/CatDlgTreeList.h"
#include "controls/DrawingServices.h"
#include "lib/settings/SettingsStore.h"
#include "MessageCapture.h"
#include "records/values/ErrorsWriter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace {

// Answers the virtual queries of a catalogue item from public fields, so a test can change an item
// after it has been added. Located counts the calls of LocateError.
class TWinItem : public TSDPCatItem {
public:
    TWinItem(const QString &symbol, const QString &producer, int level = 0) : FLevel(quint16(level))
    {
        SetTyp(1);
        SetSymbol(symbol);
        SetDescription(QStringLiteral("Heizkörper ") + symbol);
        SetProducer(producer);
    }
    quint16 GetTreeLevel() const override { return FLevel; }
    void SetTreeLevel(quint16 v) override { FLevel = v; }
    bool GetNotUpdated() const override { return NotUpdated; }
    TLinesItem *GetPictureItem() const override { return Picture; }
    QString GetAddDescription() const override { return AddText; }
    bool LocateError(TErrorItem *) override
    {
        ++Located;
        return true;
    }
    bool NotUpdated = false;
    TLinesItem *Picture = nullptr;
    QString AddText;
    int Located = 0;

private:
    quint16 FLevel;
};

// Draws a block as a filled circle, so that the picture window shows something.
class TBlockDrawing : public TDrawingServices {
public:
    // The block is compared by address and not owned, so it has to outlive the drawing services.
    explicit TBlockDrawing(const TLinesItem *block) : FBlock(block) {}
    bool IsBlockItem(const TLinesItem *item) const override { return item == FBlock; }
    void DrawBlockItem(const TLinesItem *, QPainter &painter, const QRect &rect) const override
    {
        painter.setBrush(QColor(200, 60, 60));
        painter.drawEllipse(rect.adjusted(4, 4, -4, -4));
    }

private:
    const TLinesItem *FBlock;
};

// The ASSERT ends this helper and not the calling test. The picture stays in the temporary
// directory, and a later run overwrites it under the same name.
void SaveScreenshot(QWidget &window, const QString &name)
{
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QDir::temp().filePath(name + QStringLiteral(".png"))));
}

class CatBrowserWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied before the installation below replaces the runners, so that TearDown can put back
        // the earlier ones.
        FRunners = CatWindowRunners();
        InstallCatSelectionWindows();
        // Each test starts without the window settings of the one before.
        if (QSettings *store = SettingsStore(skUserVersion))
            for (const char *section : {"DM_Heizung_CatDlgHK", "DM_Heizung_HeadDlg", "DM_Heizung_LooseDlg",
                                        "DM_Heizung_PlainDlg"})
                store->remove(QString::fromLatin1(section));
        // The object names are part of the behaviour under test: owner and dialog name together
        // form the settings section, here DM_Heizung_CatDlgHK, and the list layout key is built
        // from names too.
        Owner.setObjectName("DM_Heizung");
        Dlg = new TCatDlgTreeList(&Owner);
        Dlg->setObjectName("CatDlgHK");
        Dlg->SetOptions(Dlg->GetOptions() | CatOption(voInfoItemBtn) | CatOption(voProd) | CatOption(voSelProd)
                        | CatOption(voSeltyp) | CatOption(voNoHideNotUpdated));
        Std.setObjectName("Cat_HK");
        Std.setParent(&Owner);
        Std.SetCaption("Standard");
        User.setObjectName("Cat_HKUser");
        User.SetCaption("Benutzer");
        UserDlg = new TCatDlgTreeList(&Owner);
        UserDlg->setObjectName("CatDlgHKUser");
        UserDlg->SetOptions(Dlg->GetOptions());
        Std.SetSelectCatDlg(Dlg);
        Std.SetViewCatDlg(Dlg);
        User.SetSelectCatDlg(UserDlg);
        User.SetViewCatDlg(UserDlg);
        // Unsorted catalogues keep the order of insertion, on which the tests rely when they
        // address items by position: index 3 is HK-04.
        for (TCat *cat : {&Std, &User})
            cat->SetSorted(false);
        Std.SetNextCat(&User);
        // The number is padded to two digits. Odd numbers go to Alfa and even ones to Beta, which
        // gives each producer six items.
        for (int i = 1; i <= 12; ++i)
            Add(Std, QStringLiteral("HK-%1").arg(i, 2, 10, QLatin1Char('0')), i % 2 ? "Alfa" : "Beta");
        Std.SetDisplayMode(cdmSelectItem);
    }
    void TearDown() override
    {
        CatWindowRunners() = FRunners;
        // User is declared after Std and so destroyed before it; without this step Std would still
        // point to it. Std is also a member, so its tie to Owner, which deletes its children, is
        // cut as well.
        Std.SetNextCat(nullptr);
        Std.setParent(nullptr);
    }
    TWinItem *Add(TCat &cat, const QString &symbol, const QString &producer, int level = 0)
    {
        auto *item = new TWinItem(symbol, producer, level);
        cat.AddItem(item, true);
        return item;
    }
    QString Section() const { return QStringLiteral("DM_Heizung_CatDlgHK"); }
    // Built for Std but not yet activated. Options and settings that affect the construction must
    // therefore be in place before the call, while a start symbol can still be set afterwards.
    std::unique_ptr<TF_CatTree> NewTree()
    {
        auto form = std::make_unique<TF_CatTree>(Dlg, Dlg);
        form->Construct(&Std);
        return form;
    }

    QObject Owner;
    TCatDlgTreeList *Dlg = nullptr;
    TCatDlgTreeList *UserDlg = nullptr;
    TCat Std, User;

private:
    TCatWindowRunners FRunners;
};

} // namespace

// ------------------------------------------------------------------ simple window

TEST_F(CatBrowserWindowsTest, SimpleWindowShowsTabsOnlyForAFilledUserCatalogue)
{
    // User is still empty here, so the window has no tabs. The positions measured now are the
    // baseline for the second window.
    TF_Cat without(Dlg, Dlg);
    without.show();
    EXPECT_TRUE(without.QXTabControl->isHidden());
    EXPECT_EQ(without.QXTabControl->count(), 0);
    const int listTop = without.LB_Items->y();
    const int memoTop = without.Mem_Opis->y();
    const int comboTop = without.CB_SelTyp->y();
    without.FormActivate();
    // Setting the index is followed by an explicit ChangeItem, which brings the fields beside the
    // list up to date. The counter is one-based: index 2 of twelve items reads "3 : 12".
    without.LB_Items->SetItemIndex(2);
    without.LB_Items->ChangeItem();
    EXPECT_EQ(without.L_ElNo->text(), "3 : 12");

    Add(User, "U-1", "Gamma");
    TF_Cat with(Dlg, Dlg);
    with.show();
    ASSERT_FALSE(with.QXTabControl->isHidden());
    EXPECT_EQ(with.QXTabControl->count(), 2);
    EXPECT_EQ(with.QXTabControl->tabText(1), "Benutzer");
    const int moved = with.TabsOffset();
    EXPECT_GT(moved, 0);
    EXPECT_EQ(with.LB_Items->y() - listTop, moved) << "the controls below the tabs move by the tab height";
    EXPECT_EQ(with.Mem_Opis->y() - memoTop, moved);
    EXPECT_EQ(with.CB_SelTyp->y() - comboTop, moved);
}

TEST_F(CatBrowserWindowsTest, SimpleWindowFindsTheStartSymbolInTheUserCatalogueAndCounts)
{
    Add(User, "U-1", "Gamma");
    Add(User, "U-2", "Gamma");
    TF_Cat form(Dlg, Dlg);
    // The window opens on Std, so finding U-2 makes the activation move on along the chain and
    // switch the tab with it.
    form.ChosenSymbol = "U-2";
    form.FormActivate();
    EXPECT_EQ(form.Cat(), &User);
    EXPECT_EQ(form.QXTabControl->currentIndex(), 1);
    ASSERT_NE(form.LB_Items->CurrentItem(), nullptr);
    EXPECT_EQ(form.LB_Items->CurrentItem()->GetSymbol(), "U-2");
    EXPECT_TRUE(form.LB_Items->isVisibleTo(&form)) << "the list replaces the loading label";

    form.QXTabControl->setCurrentIndex(0);
    EXPECT_EQ(form.Cat(), &Std);
    form.LB_Items->SetItemIndex(2);
    form.LB_Items->ChangeItem();
    // The total is 12 items of Std plus 2 of User, although the Std tab is active. Index 2 is
    // HK-03, an odd number, hence Alfa below.
    EXPECT_EQ(form.L_ElNo->text(), "3 : 14") << "the list box shows the whole chain";
    EXPECT_EQ(form.ED_Producer->text(), "Alfa");
    EXPECT_TRUE(form.SB_ProdInfo->isEnabled());
}

TEST_F(CatBrowserWindowsTest, SimpleWindowReactivationAppliesTheStoredTabAndResetsTheFilters)
{
    Add(User, "U-1", "Gamma");
    WriteSettingInt(1, Section(), "CatTabIndex", skUserVersion);
    TF_Cat form(Dlg, Dlg);
    form.FormActivate();
    EXPECT_EQ(form.QXTabControl->currentIndex(), 1);
    EXPECT_EQ(form.Cat(), &User);
    form.QXTabControl->setCurrentIndex(0);
    // Changing the combo box from code does not filter by itself; ApplySelection does. Six of the
    // thirteen entries remain, as many as one of the two larger producers has.
    form.CB_SelProducer->setCurrentIndex(2);
    form.CB_SelProducer->ApplySelection();
    ASSERT_EQ(form.LB_Items->Count(), 6) << "the producer filter is on";
    form.FormActivate();
    EXPECT_EQ(form.QXTabControl->currentIndex(), 1) << "the stored tab again";
    EXPECT_EQ(form.CB_SelProducer->currentText(), "Alle");
    EXPECT_EQ(form.CB_SelTyp->currentText(), "Alle");
}

TEST_F(CatBrowserWindowsTest, SimpleWindowChoosingAnEmptyListKeepsTheStartSymbol)
{
    TCat empty;
    TCatDlg plain(&Owner);
    plain.setObjectName("PlainDlg");
    empty.SetSelectCatDlg(&plain);
    {
        // The button is disabled for an empty list, but the menu action still works and ends with
        // OK and an empty symbol. The caller has to tell this apart from a real choice.
        TF_Cat form(&plain, &plain);
        form.ChosenSymbol = "ALT";
        form.FormActivate();
        EXPECT_FALSE(form.Btn_Select->isEnabled());
        form.M_Select->trigger();
        EXPECT_EQ(form.ModalResult(), mrOk);
        EXPECT_TRUE(form.ChosenSymbol.isEmpty());
    }
    // Through the dialog: the window ends with OK and no symbol, the caller's value stays.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TF_Cat *>(w); form && form->isVisible()) {
                form->FormActivate();
                form->M_Select->trigger();
            }
    });
    QString result;
    EXPECT_FALSE(plain.ExecuteSelect("ALT", result));
    EXPECT_EQ(result, "ALT");
}

TEST_F(CatBrowserWindowsTest, SimpleWindowResultsThroughTheDialog)
{
    TCatDlg plain(&Owner);
    plain.setObjectName("PlainDlg");
    // Swaps the tree dialog of the fixture for a plain one, so that ExecuteSelect opens the simple
    // window.
    Std.SetSelectCatDlg(&plain);
    struct TCase {
        const char *button;
        bool chosen;
        QString result;
    };
    // Both runs start at HK-05 and move to the first item. Select returns that item, HK-01, while
    // Cancel gives back the start symbol despite the move.
    for (const TCase &c : {TCase{"Btn_Select", true, "HK-01"}, TCase{"Btn_Cancel", false, "HK-05"}}) {
        SCOPED_TRACE(c.button);
        // Capturing the case by reference works because ExecuteSelect returns only after the
        // window has closed, still within the same pass of the loop.
        QTimer::singleShot(0, [&c] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<TF_Cat *>(w); form && form->isVisible()) {
                    form->FormActivate();
                    form->LB_Items->SetItemIndex(0);
                    form->LB_Items->ChangeItem();
                    form->findChild<QPushButton *>(c.button)->click();
                }
        });
        QString result;
        EXPECT_EQ(plain.ExecuteSelect("HK-05", result), c.chosen);
        EXPECT_EQ(result, c.result);
    }
}

TEST_F(CatBrowserWindowsTest, SimpleWindowShowsThePictureAndTheSecondDescription)
{
    TCat blocks;
    blocks.setObjectName("Blocks");
    auto *block = new TSDPCatItem;
    block->SetSymbol("BLK");
    blocks.AddItem(block, true);
    const auto previous = InstallDrawingServices(std::make_unique<TBlockDrawing>(block));
    Add(User, "U-1", "Gamma");
    // Index 1 is HK-02, the start symbol below. Its neighbour HK-03 gets neither picture nor text,
    // so moving there must hide both controls again.
    auto *pictured = static_cast<TWinItem *>(Std.GetCatItem(1));
    pictured->Picture = block;
    pictured->AddText = "Anschluss unten mittig";
    TF_Cat form(Dlg, Dlg);
    form.ChosenSymbol = "HK-02";
    form.show();
    form.FormActivate();
    EXPECT_TRUE(form.PicWnd->isVisibleTo(&form));
    EXPECT_EQ(form.PicWnd->Symbol(), "BLK");
    EXPECT_EQ(form.PicWnd->BlockItem(), block);
    EXPECT_EQ(form.Mem_AddDescription->toPlainText(), "Anschluss unten mittig");
    // Lets pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    SaveScreenshot(form, "zrg_cat_simple_window");
    form.LB_Items->LocateSymbol("HK-03");
    EXPECT_TRUE(form.PicWnd->isHidden());
    EXPECT_TRUE(form.Mem_AddDescription->isHidden());
    InstallDrawingServices(nullptr);
}

// ------------------------------------------------------------------ tree window

TEST_F(CatBrowserWindowsTest, TreeWindowMarksAProducerThatIsNotUpdated)
{
    // Index 3 is HK-04, which is why the window is started on that symbol.
    static_cast<TWinItem *>(Std.GetCatItem(3))->NotUpdated = true;
    auto form = NewTree();
    form->SetSelSymbol("HK-04");
    form->FormActivate();
    ASSERT_EQ(form->GetCurrentCatItem(), Std.GetCatItem(3));
    EXPECT_TRUE(form->L_NotUpdated->isVisibleTo(form.get()) || !form->L_NotUpdated->isHidden());
    EXPECT_EQ(form->L_NotUpdated->text(), "nicht aktualisiert");
    EXPECT_FALSE(form->Sbtn_NotUpdated->isHidden());
    EXPECT_EQ(form->ED_Producer->palette().color(QPalette::Base), QColor(Qt::red));
    // Collects the message that the click raises, so its text can be compared.
    TMessageCapture boxes;
    form->Sbtn_NotUpdated->click();
    ASSERT_EQ(boxes.Requests.size(), 1);
    EXPECT_EQ(boxes.Requests[0].Text, "Hersteller aktualisiert die Katalogdaten für seine Produkte nicht.\n ");

    // HK-01 is up to date, so the label and the red field must go away again and not stick from
    // the item before.
    form->TL_Items->FocusAbsolute(0);
    EXPECT_TRUE(form->L_NotUpdated->isHidden());
    EXPECT_NE(form->ED_Producer->palette().color(QPalette::Base), QColor(Qt::red));
}

TEST_F(CatBrowserWindowsTest, TreeWindowMovesSelectAndCancelOnceAtTheFirstActivation)
{
    auto form = NewTree();
    form->resize(700, 500);
    form->show();
    form->FormActivate();
    EXPECT_TRUE(form->Btn_Help->isHidden());
    // Stacked upwards from the help button's place (2 apart), then 29 pixels down.
    const int help = form->Btn_Help->y();
    // Each step up is a button height of 25 plus the gap of 2. With the help button at 400, Cancel
    // lands at 400 - 27 + 29 = 402 and Select at 400 - 54 + 29 = 375.
    EXPECT_EQ(form->Btn_Cancel->y(), help - 2 - 25 + 29);
    EXPECT_EQ(form->Btn_Select->y(), help - 2 * (2 + 25) + 29);
    // Cancel sits 2 pixels below the top of the help button after one shift; a second shift would
    // make it 31. The resize makes sure that the distance, and not the old position, is kept.
    form->FormActivate();
    form->resize(720, 520);
    QApplication::processEvents();
    EXPECT_EQ(form->Btn_Cancel->y(), form->Btn_Help->y() - 2 - 25 + 29) << "a later activation does not move them again";
}

TEST_F(CatBrowserWindowsTest, TreeWindowDisplayModesCycleAndListOnlyPutsTheButtonsInOneRow)
{
    auto form = NewTree();
    form->resize(760, 520);
    form->show();
    form->FormActivate();
    ASSERT_EQ(form->DisplayMode, TCatFormDisplayMode::cfdm_ListLeft);
    const QStringList shots = {"zrg_cat_tree_list_left", "zrg_cat_tree_list_top", "zrg_cat_tree_list_all"};
    // Captions of the cycling command, offset by one from the mode: in mode 0, list left, it
    // offers list top, and in mode 2 it leads back to the start.
    const QStringList nextCaptions = {"Liste oben", "Nur Liste", "Liste links"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(int(form->DisplayMode), i);
        EXPECT_EQ(form->M_ListPos->text(), nextCaptions[i]) << "the caption names the next mode";
        EXPECT_TRUE(form->ModeAction(form->DisplayMode)->isChecked());
        QApplication::processEvents();
        SaveScreenshot(*form, shots[i]);
        // The bottom panel is hidden in this mode and would take its buttons with it, so they move
        // to the form itself and return to the panel in the other modes.
        if (form->DisplayMode == TCatFormDisplayMode::cfdm_ListAll) {
            EXPECT_TRUE(form->P_Bottom->isHidden()) << "no item page";
            EXPECT_EQ(form->Btn_Select->parentWidget(), form.get());
            EXPECT_EQ(form->Btn_Select->y(), form->Btn_Cancel->y());
            EXPECT_EQ(form->Btn_Select->y(), form->Btn_Info->y());
            // QRect::bottom() is the last pixel row inside the button, so height - 3 leaves two
            // free rows below it.
            EXPECT_EQ(form->Btn_Select->geometry().bottom(), form->height() - 3) << "the row at the bottom";
            EXPECT_GT(form->Btn_Select->x(), form->Btn_Info->x());
        } else {
            EXPECT_EQ(form->Btn_Select->parentWidget(), form->P_Bottom);
        }
        form->M_ListPos->trigger();
    }
    EXPECT_EQ(form->DisplayMode, TCatFormDisplayMode::cfdm_ListLeft) << "three presses: back at the start";
}

TEST_F(CatBrowserWindowsTest, CommandGroupsFollowTheModesAndTheDialogsOptions)
{
    auto form = NewTree();
    // A fresh action in each group shows the effect of that group alone, independent of the
    // commands the window puts there itself.
    QAction selectOnly(form.get()), viewOnly(form.get()), editOnly(form.get()), leftOnly(form.get()),
        notOnListAll(form.get()), open(form.get()), save(form.get()), producer(form.get());
    form->G_OnlySelectMode.append(&selectOnly);
    form->G_OnlyViewMode.append(&viewOnly);
    form->G_OnlyEditMode.append(&editOnly);
    form->G_OnlyListLeft.append(&leftOnly);
    form->G_HideOnListAll.append(&notOnListAll);
    form->G_OnlyOpenVisible.append(&open);
    form->G_OnlySaveVisible.append(&save);
    form->G_OnlyProdVisible.append(&producer);
    // An empty handler is enough to make the catalogue count as able to open. Nothing similar is
    // set for storing, so the save command stays hidden even where its option is given.
    Std.OnLoadItems = [](QObject *, QString &, TFileVerInfo *&, bool &) {};
    // Clears the five button options, whatever the fixture has set. The second set adds four of
    // them back and leaves out voSortBtn, so the sort command is expected hidden in every row.
    const TCatDisplayOptions plain = Dlg->GetOptions() & ~(CatOption(voOpenBtn) | CatOption(voSaveBtn) |
                                                           CatOption(voFormatBtn) | CatOption(voSortBtn) |
                                                           CatOption(voInfoProdBtn));
    const TCatDisplayOptions buttons = plain | CatOption(voOpenBtn) | CatOption(voSaveBtn) | CatOption(voFormatBtn) |
                                       CatOption(voInfoProdBtn);
    // The rows pair the three catalogue modes with the three window modes. Edit-and-select
    // switches on the select, view and edit groups together, and the list-only window hides the
    // group that needs the item page.
    const struct {
        TCatDisplayMode catMode;
        TCatFormDisplayMode formMode;
        TCatDisplayOptions options;
        bool select, view, edit, left, notAll, open, save, format, sort, prod;
    } cases[] = {
        {cdmSelectItem, TCatFormDisplayMode::cfdm_ListLeft, plain, true, false, false, true, true, false, false, false,
         false, false},
        {cdmViewItems, TCatFormDisplayMode::cfdm_ListTop, buttons, false, true, false, false, true, true, false, true,
         false, true},
        {cdmEditandSelectItems, TCatFormDisplayMode::cfdm_ListAll, buttons, true, true, true, false, false, true, false,
         true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.catMode));
        // Catalogue mode, dialog options and window mode all feed into the groups, so they are set
        // before UpdateCommandGroups evaluates them.
        Std.SetDisplayMode(c.catMode);
        Dlg->SetOptions(c.options);
        form->SetDisplayMode(c.formMode);
        form->UpdateCommandGroups();
        EXPECT_EQ(selectOnly.isVisible(), c.select);
        EXPECT_EQ(viewOnly.isVisible(), c.view);
        EXPECT_EQ(editOnly.isVisible(), c.edit);
        EXPECT_EQ(leftOnly.isVisible(), c.left);
        EXPECT_EQ(notOnListAll.isVisible(), c.notAll);
        EXPECT_EQ(open.isVisible(), c.open) << "the catalogue can open and the dialog offers it";
        EXPECT_EQ(save.isVisible(), c.save) << "the catalogue cannot store";
        EXPECT_EQ(form->M_Format->isVisible(), c.format);
        EXPECT_EQ(form->M_Sort->isVisible(), c.sort);
        EXPECT_EQ(producer.isVisible(), c.prod);
    }
    Std.SetDisplayMode(cdmSelectItem);
}

TEST_F(CatBrowserWindowsTest, ListOnlyModeFreesTheCataloguesEditor)
{
    auto form = NewTree();
    form->FormActivate();
    // QPointer turns null when the widget is deleted, which lets the test see the deletion without
    // touching a dead pointer.
    QPointer<QWidget> editor = new QWidget;
    Std.SetItemForm(editor);
    form->M_ListTop->trigger();
    EXPECT_FALSE(editor.isNull()) << "the item page stays in the top mode";
    EXPECT_FALSE(form->P_Bottom->isHidden());
    // List-only mode has no item page, so the editor is deleted and the catalogue must drop its
    // pointer to it as well.
    form->M_ListAll->trigger();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(Std.GetItemForm(), nullptr);
    EXPECT_TRUE(form->P_Bottom->isHidden());
}

TEST_F(CatBrowserWindowsTest, DisplayModeSettingsComeBackFromTheDialogsSection)
{
    {
        // This window lives in its own block so that it is closed and destroyed before the
        // settings are read back.
        auto form = NewTree();
        form->FormActivate();
        form->M_ListTop->trigger();
        form->P_Top->resize(form->P_Top->width(), 210);
    }
    EXPECT_EQ(ReadSettingInt(Section(), "CatFormDisplayMode", skUserVersion, -1), 1);
    EXPECT_TRUE(ReadSettingBool(Section(), "LeftListVisible", skUserVersion, true) == false);
    EXPECT_GT(ReadSettingInt(Section(), "LeftListWidth", skUserVersion, -1), 0);
    EXPECT_GT(ReadSettingInt(Section(), "LeftListHeight", skUserVersion, -1), 0);
    {
        auto form = NewTree();
        EXPECT_EQ(form->DisplayMode, TCatFormDisplayMode::cfdm_ListTop) << "the stored mode";
        EXPECT_FALSE(form->M_ListPos->isVisible() && form->DisplayModeFixed);
    }
    // With this option the dialog's default mode wins over the stored one. The mode commands
    // disappear, and a later SetDisplayMode has no effect.
    Dlg->SetOptions(Dlg->GetOptions() | CatOption(voDontChangeFormDisplayMode));
    Dlg->SetDefaultCatFormDisplayMode(TCatFormDisplayMode::cfdm_ListAll);
    auto fixed = NewTree();
    EXPECT_EQ(fixed->DisplayMode, TCatFormDisplayMode::cfdm_ListAll) << "the stored mode is ignored";
    EXPECT_TRUE(fixed->DisplayModeFixed);
    for (QAction *action : {fixed->M_ListLeft, fixed->M_ListTop, fixed->M_ListAll, fixed->M_ListPos})
        EXPECT_FALSE(action->isVisible());
    fixed->SetDisplayMode(TCatFormDisplayMode::cfdm_ListLeft);
    EXPECT_EQ(fixed->DisplayMode, TCatFormDisplayMode::cfdm_ListAll);
}

TEST_F(CatBrowserWindowsTest, EmptyHeadCatalogueLosesItsTabAndStoredTabAppliesOnlyWithoutAChosenTab)
{
    TCat head, user;
    head.SetCaption("Kopf");
    user.SetCaption("Eigen");
    head.SetNextCat(&user);
    TCatDlgTreeList dlg(&Owner);
    dlg.setObjectName("HeadDlg");
    head.SetSelectCatDlg(&dlg);
    Add(user, "E-1", "Alfa");
    {
        TF_CatTree form(&dlg, &dlg);
        form.Construct(&head);
        // The tab of the empty head catalogue is gone, so the remaining one stands at position 0
        // but carries catalogue index 1 in its data. Position and index must not be mixed up when
        // a tab is turned into a catalogue.
        ASSERT_EQ(form.QXTabControl->count(), 1);
        EXPECT_EQ(form.QXTabControl->tabData(0).toInt(), 1) << "the second keeps its stable index";
        EXPECT_EQ(form.QXTabControl->tabText(0), "Eigen");
        form.FormActivate();
        EXPECT_EQ(form.Cat, &user);
    }
    // The window that used this chain no longer exists. The link is cut because user is destroyed
    // before head.
    head.SetNextCat(nullptr);

    Add(User, "U-1", "Gamma");
    WriteSettingInt(1, Section(), "CatTabIndex", skUserVersion);
    auto form = NewTree();
    form->FormActivate();
    EXPECT_EQ(form->QXTabControl->currentIndex(), 1);
    EXPECT_EQ(form->Cat, &User);
    // Choosing a tab by hand outranks the stored index 1: setting a start symbol afterwards must
    // leave the window on Std.
    form->QXTabControl->setCurrentIndex(0);
    EXPECT_EQ(form->Cat, &Std);
    form->SetSelSymbol("HK-02");
    EXPECT_EQ(form->QXTabControl->currentIndex(), 0) << "a chosen tab is not replaced by the stored one";
    head.SetNextCat(nullptr);
}

TEST_F(CatBrowserWindowsTest, DiagnosticItemBringsTheWindowToItsCatalogueAndNode)
{
    TWinItem *target = Add(User, "U-7", "Gamma");
    Add(User, "U-8", "Gamma");
    auto form = NewTree();
    // The diagnostic refers to its item by the ident. The target sits in the user catalogue, so
    // the window has to change the catalogue as well as the node.
    TErrorItem error(1, target->GetIdent(), 0, 0, 100);
    form->ShowErrorItem(&error);
    EXPECT_EQ(target->Located, 0) << "nothing before the activation";
    form->FormActivate();
    EXPECT_EQ(form->Cat, &User);
    EXPECT_EQ(form->QXTabControl->currentIndex(), 1);
    EXPECT_EQ(form->GetCurrentCatItem(), target);
    EXPECT_EQ(target->Located, 1) << "the item locates the field of the diagnostic";
}

TEST_F(CatBrowserWindowsTest, TreeWindowResults)
{
    auto form = NewTree();
    form->SetSelSymbol("HK-03");
    form->FormActivate();
    // Positions are zero-based, so 4 is the fifth item, HK-05. The selection follows the focus and
    // replaces the start symbol HK-03.
    form->TL_Items->FocusAbsolute(4);
    form->act_Select->trigger();
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_EQ(form->SelSymbol, "HK-05");
    form->TL_Items->FocusAbsolute(6);
    // The info button closes the window with mrRetry, which differs from both OK and Cancel, and
    // still hands over the focused symbol.
    form->Btn_Info->click();
    EXPECT_EQ(form->ModalResult(), mrRetry);
    EXPECT_EQ(form->SelSymbol, "HK-07");

    // Cancel through the dialog gives the start symbol back.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *tree = qobject_cast<TF_CatTree *>(w); tree && tree->isVisible()) {
                tree->FormActivate();
                tree->TL_Items->FocusAbsolute(8);
                tree->Btn_Cancel->click();
            }
    });
    QString result;
    EXPECT_FALSE(Dlg->ExecuteSelect("HK-02", result));
    EXPECT_EQ(result, "HK-02");
    // A single shot fires once, so the second ExecuteSelect needs a timer of its own. Position 8
    // is HK-09, which Select returns and Cancel discarded.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *tree = qobject_cast<TF_CatTree *>(w); tree && tree->isVisible()) {
                tree->FormActivate();
                tree->TL_Items->FocusAbsolute(8);
                tree->Btn_Select->click();
            }
    });
    EXPECT_TRUE(Dlg->ExecuteSelect("HK-02", result));
    EXPECT_EQ(result, "HK-09");
}

TEST_F(CatBrowserWindowsTest, SelectableLevelsAndDeepItems)
{
    Add(Std, "TIEF", "Alfa", 32);
    Add(Std, "EINS", "Alfa", 1);
    struct TCase {
        quint32 levels;
        const char *symbol;
        bool selectable;
    };
    // The setting works as a bit mask with one bit per tree level, and 0 means no restriction.
    // With 1u << 0 only level 0 can be chosen, so EINS at level 1 is refused. Level 32 has no bit
    // in a 32-bit mask, so TIEF is refused even with all bits set; shifting by 32 would be
    // undefined in C++ and needs a check beforehand.
    const TCase cases[] = {
        {0, "TIEF", true},        {0xFFFFFFFFu, "TIEF", false}, {0xFFFFFFFFu, "EINS", true},
        {1u << 0, "EINS", false}, {1u << 0, "HK-01", true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.symbol);
        Dlg->SetSelectableMaxLevelItems(c.levels);
        auto form = NewTree();
        form->SetSelSymbol(c.symbol);
        form->FormActivate();
        // An item that cannot be chosen can still be focused; only the select command is switched
        // off.
        ASSERT_EQ(form->GetCurrentCatItem()->GetSymbol(), c.symbol);
        EXPECT_EQ(form->act_Select->isEnabled(), c.selectable);
        EXPECT_EQ(form->Btn_Select->isEnabled(), c.selectable);
    }
}

TEST_F(CatBrowserWindowsTest, ListLayoutKeyAndIncrementalSearchReset)
{
    auto form = NewTree();
    form->FormActivate();
    EXPECT_EQ(form->ListLayoutKey(), "DM_Heizung_Cat_HK_Left");
    form->M_ListTop->trigger();
    EXPECT_EQ(form->ListLayoutKey(), "DM_Heizung_Cat_HK_Top");
    // List-only mode has no key of its own and shares the layout of the top mode.
    form->M_ListAll->trigger();
    EXPECT_EQ(form->ListLayoutKey(), "DM_Heizung_Cat_HK_Top");

    // This catalogue has no owner, so the key starts with its file name instead. Slash, space and
    // dot become underscores: "/daten/Grzejniki 2.rad" gives "_daten_Grzejniki_2_rad".
    TCat loose;
    loose.setObjectName("Cat_Lose");
    loose.SetFileName("/daten/Grzejniki 2.rad");
    TCatDlgTreeList dlg(&Owner);
    dlg.setObjectName("LooseDlg");
    loose.SetSelectCatDlg(&dlg);
    TF_CatTree other(&dlg, &dlg);
    other.Construct(&loose);
    other.FormActivate();
    EXPECT_EQ(other.ListLayoutKey(), "_daten_Grzejniki_2_rad_Cat_Lose_Left");

    TCatTreeList *list = form->TL_Items;
    list->setFocus();
    QTest::keyClicks(list, "hk-1");
    EXPECT_EQ(list->SearchPrefix(), "hk-1");
    EXPECT_TRUE(form->IncSerchResetTimer->isActive());
    // Raises the timeout at once instead of waiting for the interval. The handler has to clear the
    // typed prefix and stop the timer itself, since raising the signal this way does not stop it.
    QMetaObject::invokeMethod(form->IncSerchResetTimer, "timeout", Qt::DirectConnection);
    EXPECT_TRUE(list->SearchPrefix().isEmpty());
    EXPECT_FALSE(form->IncSerchResetTimer->isActive());
}

TEST_F(CatBrowserWindowsTest, DialogHooksLocateInTheShownWindow)
{
    auto form = NewTree();
    form->FormActivate();
    // The dialog's locate calls act on the window registered here. It is deregistered at the end
    // because the dialog outlives the window.
    Dlg->SetShownForm(form.get());
    Dlg->LocateSymbol("HK-06");
    EXPECT_EQ(form->GetCurrentCatItem()->GetSymbol(), "HK-06");
    // Goes further than LocateSymbol: after finding the item it also runs the default action,
    // which fills SelSymbol and ends with OK.
    Dlg->LocateSymbolOfClass("HK-08", &TSDPCatItem::staticMetaObject);
    EXPECT_EQ(form->SelSymbol, "HK-08");
    EXPECT_EQ(form->ModalResult(), mrOk) << "the default action selects";
    // Reset to a known value, so that a wrong match would show. HK-09 exists, but it is no
    // TCatDlg, so the class test must reject it.
    form->SelSymbol = "HK-01";
    Dlg->LocateSymbolOfClass("HK-09", &TCatDlg::staticMetaObject);
    EXPECT_NE(form->SelSymbol, "HK-09") << "no item of that class";
    Dlg->SetShownForm(nullptr);
}
