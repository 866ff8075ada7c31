/*
 * Drives the catalogue window TF_CatEx and its search panel TF_CatSearch with a real TCatDlg and a
 * chain of two catalogues. The fixture puts forty items into Std and leaves User empty, so a test
 * that needs user items adds them before it builds a form. Window tests usually build a TF_CatEx
 * on the stack, call FormActivate by hand, act on its widgets and read back the list, the result
 * or the dialog. The stored settings and the CatExFormPdfMode hook outlive a test, so SetUp clears
 * the first and TearDown the second.
 */
#include "TestSupport.h"

#include "catalogue/modules/CatDlg.h"
#include "records/lookups/LookUp.h"
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/lists/CatListModel.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatEx.h"
#include "catalogue/gui/CatSearch.h"
#include "catalogue/gui/EditCatListBox.h"
#include "controls/gui/panes/OxSplit.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every item gets type 1, so only the symbol, the description and the producer tell two of them
// apart.
class TExItem : public TSDPCatItem {
public:
    TExItem(const QString &symbol, const QString &description, const QString &producer)
    {
        SetTyp(1);
        SetSymbol(symbol);
        SetDescription(description);
        SetProducer(producer);
    }
};

// An item editor that shows the description; it asks its window for room when made.
class TExEditor : public TdxBar_Form {
public:
    explicit TExEditor(QObject *owner) : TdxBar_Form(owner)
    {
        auto *layout = new QVBoxLayout(this);
        Text = new QPlainTextEdit(this);
        layout->addWidget(new QLabel(QStringLiteral("Beschreibung"), this));
        layout->addWidget(Text);
    }
    QPlainTextEdit *Text;
};

// The ASSERT leaves only this helper, so the calling test goes on after a null picture. The helper
// has to stay void, because a fatal gtest assertion returns without a value.
void SaveScreenshot(QWidget &window, const QString &name)
{
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QDir::temp().filePath(name + QStringLiteral(".png"))));
}

class CatExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Panels store their switches under this section, whose name joins the object names set
        // below: DM_Heizung, an underscore, CatDlgHK. Removing the group keeps the switches of an
        // earlier test from deciding how this one starts.
        if (QSettings *store = SettingsStore(skUserVersion))
            store->remove(QStringLiteral("DM_Heizung_CatDlgHK"));
        Owner.setObjectName("DM_Heizung");
        Dlg = new TCatDlg(&Owner);
        Dlg->setObjectName("CatDlgHK");
        Dlg->SetOptions(Dlg->GetOptions() | CatOption(voInfoItemBtn) | CatOption(voSelProd) | CatOption(voSeltyp));
        Dlg->SetCat(&Std);
        // The ids 0 to 3 are also the rows of the panel's field list, which lets the search tests
        // address a field by its row.
        Dlg->SearchFieldsLookUp = {{"Symbol", 0}, {"Beschreibung", 1}, {"Hersteller", 2}, {"Bemerkung", 3}};
        Std.setObjectName("Cat_HK");
        Std.SetCaption("Standard");
        User.setObjectName("Cat_HKUser");
        User.SetCaption("Benutzer");
        // Unsorted catalogues keep the order of insertion, so a row can be turned into a symbol:
        // row 8 of Std is HK-09.
        for (TCat *cat : {&Std, &User})
            cat->SetSorted(false);
        // The dialog was given Std alone; User is reached through this link.
        Std.SetNextCat(&User);
        // i % 3 is zero for 3, 6 and so on up to 39, which gives 13 items described as
        // Röhrenradiator, the count the search test expects. Odd numbers come from Alfa, even ones
        // from Beta.
        for (int i = 1; i <= 40; ++i)
            Add(Std, QStringLiteral("HK-%1").arg(i, 2, 10, QLatin1Char('0')),
                i % 3 ? QStringLiteral("Plattenheizkörper") : QStringLiteral("Röhrenradiator"), i % 2 ? "Alfa" : "Beta");
        Std.SetDisplayMode(cdmSelectItem);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, so User goes before Std. Cutting the link first
        // keeps Std from holding a pointer to a destroyed catalogue.
        Std.SetNextCat(nullptr);
        // The hook is global; left set, it would change the forms of the tests that follow.
        CatExFormPdfMode() = nullptr;
    }
    void Add(TCat &cat, const QString &symbol, const QString &description, const QString &producer)
    {
        cat.AddItem(new TExItem(symbol, description, producer), true);
    }
    QString CurrentSymbol(const TF_CatEx &form) const
    {
        // Without a current line the result is an empty string, so a comparison fails with a
        // readable message instead of crashing on a null item.
        const TCatItem *item = form.LB_Items->CurrentItem();
        return item ? item->GetSymbol() : QString();
    }

    QObject Owner;
    TCatDlg *Dlg = nullptr;
    TCat Std, User;
};

} // namespace

TEST_F(CatExTest, TabsForAnEmptyUserCatalogueOnlyInTheEditModes)
{
    // Two things bring up the tabs: an edit mode, or at least one user item. The last row shows
    // that a single user item is enough in cdmSelectItem, where an empty user catalogue shows
    // none.
    const struct {
        TCatDisplayMode Mode;
        bool UserItems;
        bool Tabs;
    } cases[] = {
        {cdmSelectItem, false, false}, {cdmViewItems, false, false}, {cdmEditItems, false, true},
        {cdmEditandSelectItems, false, true}, {cdmSelectItem, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.Mode) << " user items " << c.UserItems);
        // User lives through all rows of the table, so the item of an earlier row has to go before
        // the next one counts.
        User.Clear(false);
        if (c.UserItems)
            Add(User, "U-1", "Eigener", "Gamma");
        Std.SetDisplayMode(c.Mode);
        TF_CatEx form(Dlg, 0, Dlg);
        form.show();
        form.FormActivate();
        EXPECT_EQ(form.TabsShown(), c.Tabs);
        EXPECT_EQ(form.QXTabControl->count(), c.Tabs ? 2 : 0);
        if (!c.Tabs)
            EXPECT_EQ(form.LB_Items->y(), 17) << "the list moves up under its label";
    }
}

TEST_F(CatExTest, StartSymbolSelectsItsLineOrTheFirst)
{
    // In cdmSelectItem the tabs exist only when User has items; without these two there would be
    // no second tab for U-2 to switch to.
    Add(User, "U-1", "Eigener", "Gamma");
    Add(User, "U-2", "Eigener", "Gamma");
    // A symbol found further down the chain also switches the catalogue: U-2 makes User current
    // and selects tab 1. An unknown or empty start symbol ends on the first line of Std.
    const struct {
        const char *Start;
        const char *Current;
        TCustomCat *Cat;
    } cases[] = {{"HK-07", "HK-07", &Std}, {"NICHT-DA", "HK-01", &Std}, {"", "HK-01", &Std}, {"U-2", "U-2", &User}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Start);
        TF_CatEx form(Dlg, 0, Dlg);
        form.SelSymbol = c.Start;
        form.FormActivate();
        EXPECT_EQ(CurrentSymbol(form), c.Current);
        EXPECT_EQ(form.Cat(), c.Cat);
        EXPECT_EQ(form.QXTabControl->currentIndex(), c.Cat == &User ? 1 : 0);
    }
}

TEST_F(CatExTest, DisplayModeDecidesTheMenuAndTheButtons)
{
    // The menu and the buttons do not follow the same rule. In cdmEditItems the menu offers
    // M_Select, although Btn_Select is hidden there, because only the two selecting modes show
    // that button.
    const struct {
        TCatDisplayMode Mode;
        bool Editing, Select, Toolbar;
    } cases[] = {{cdmSelectItem, false, true, false},
                 {cdmViewItems, false, false, false},
                 {cdmEditItems, true, true, true},
                 {cdmEditandSelectItems, true, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Mode));
        Std.SetDisplayMode(c.Mode);
        TF_CatEx form(Dlg, 0, Dlg);
        form.FormActivate();
        const QList<QAction *> menu = form.PopupMenu->actions();
        for (QAction *a : {form.M_Ok, form.M_Cancel, form.M_Insert, form.M_Delete, form.M_OpenFile, form.M_SaveFile,
                           form.M_SelectAll})
            EXPECT_EQ(menu.contains(a), c.Editing) << a->objectName().toStdString();
        EXPECT_EQ(menu.contains(form.M_Select), c.Select);
        // The form is never shown here, so isVisible would be false for every child. isHidden
        // reads the widget's own flag and works without a window on screen.
        EXPECT_EQ(!form.P_ToolBar->isHidden(), c.Toolbar);
        const bool selecting = c.Mode == cdmSelectItem || c.Mode == cdmEditandSelectItems;
        EXPECT_EQ(!form.Btn_Select->isHidden(), selecting);
        EXPECT_EQ(form.Btn_Cancel->text(), selecting ? "Abbrechen" : "Schließen");
    }
}

TEST_F(CatExTest, SelectAndSimpleViewEndWithTheirResultAndTheSymbol)
{
    {
        // SelSymbol is both input and output: it names the start line and, once a button ends the
        // window, the current one. Started on HK-05 and moved to row 8, the form leaves HK-09.
        // Btn_CloseInfo offers the simple view in this mode and ends with mrRetry, which keeps it
        // apart from a selection with mrOk.
        TF_CatEx form(Dlg, 0, Dlg);
        form.SelSymbol = "HK-05";
        form.FormActivate();
        form.LB_Items->SetItemIndex(8);
        form.Btn_CloseInfo->click();
        EXPECT_EQ(form.ModalResult(), mrRetry);
        EXPECT_EQ(form.SelSymbol, "HK-09");
        EXPECT_EQ(form.Btn_CloseInfo->text(), "Vereinfachte Ansicht");
    }
    TF_CatEx form(Dlg, 0, Dlg);
    form.FormActivate();
    form.LB_Items->SetItemIndex(3);
    form.Btn_Select->click();
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(form.SelSymbol, "HK-04");
}

TEST_F(CatExTest, RunnerSwitchesFromTheExtendedToTheSimpleWindow)
{
    // The runners are global, and the Simple lambda below captures a local by reference. The saved
    // set has to be put back before the test ends, or a later call would write to a dead string.
    const TCatWindowRunners saved = CatWindowRunners();
    InstallCatExWindows();
    QString simpleStart;
    // Takes the place of the simple window: it notes the start symbol and cancels at once, which
    // is why ExecuteSelect returns false.
    CatWindowRunners().Simple = [&](TCatDlg &, const QString &symbol) {
        simpleStart = symbol;
        return TCatWindowRun{KCatCancel, symbol};
    };
    Std.SetSelectEx(true);
    // ExecuteSelect does not return while its window is open, so the clicks are queued beforehand.
    // The timer fires when the window's event loop runs and finds the form among the top-level
    // widgets. Row 5 is HK-06, which differs from the start symbol HK-02 and so proves that the
    // current line is handed over.
    QTimer::singleShot(0, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TF_CatEx *>(top); form && form->isVisible()) {
                form->FormActivate();
                form->LB_Items->SetItemIndex(5);
                form->SimpleViewClick();
            }
    });
    QString result;
    EXPECT_FALSE(Dlg->ExecuteSelect("HK-02", result));
    EXPECT_EQ(simpleStart, "HK-06") << "the simple window starts on the symbol of the extended one";
    CatWindowRunners() = saved;
}

TEST_F(CatExTest, PdfFormModeNarrowsTheListWhileAnEditorAsks)
{
    // A list width of 300 is remembered as a splitter position of 304. With the hook returning
    // true, a notification of 1 narrows the list to 91 and a 0 brings back 304; with false,
    // neither notification moves the splitter.
    Dlg->SetItemsListBoxWidth(300);
    for (bool pdf : {false, true}) {
        SCOPED_TRACE(pdf);
        // pdf is captured by value, because the hook is stored globally and outlives this pass of
        // the loop.
        CatExFormPdfMode() = [pdf] { return pdf; };
        TF_CatEx form(Dlg, 0, Dlg);
        ASSERT_EQ(form.RememberedListWidth(), 304);
        EXPECT_EQ(form.oxSplit1->PositionX(), 304);
        form.NotifyOwnerForm(1);
        EXPECT_EQ(form.oxSplit1->PositionX(), pdf ? 91 : 304);
        form.NotifyOwnerForm(0);
        EXPECT_EQ(form.oxSplit1->PositionX(), 304);
    }
}

TEST_F(CatExTest, EditorOfTheCurrentItemFillsTheItemPane)
{
    QPointer<TExEditor> made;
    // The editor is made on the first call and refilled on later ones. The QPointer becomes null
    // when the editor is destroyed, so the handler never hands out a dead object.
    Std.OnGetFormEx = [&made](QObject *sender, qint32, QObject *&form, TCatItem *item) {
        if (!made)
            made = new TExEditor(sender);
        made->Text->setPlainText(item ? item->GetDescription() : QString());
        form = made;
    };
    TF_CatEx form(Dlg, 0, Dlg);
    form.FormActivate();
    ASSERT_TRUE(made);
    EXPECT_EQ(form.CurrentEditor(), made.data());
    // The handler never mentions P_Item, so it is the form that moves the editor into its pane.
    EXPECT_EQ(made->parentWidget(), form.P_Item);
    EXPECT_EQ(Std.GetItemForm(), made.data());
    EXPECT_EQ(User.GetItemForm(), made.data()) << "every catalogue of the chain knows the editor";
    // Row 2 is HK-03, the first item whose number divides by three, hence the other description.
    // The text can change only through another call of the handler.
    form.LB_Items->SetItemIndex(2);
    form.LB_Items->ChangeItem();
    EXPECT_EQ(made->Text->toPlainText(), "Röhrenradiator");
}

// ------------------------------------------------------------------ search panel

TEST_F(CatExTest, HistoryKeepsTenTextsNewestFirstWithoutDuplicates)
{
    // Each ApplySearchOptions puts the panel's text at the head of the history, which lives in the
    // dialog and not in the panel. Eleven texts against a limit of ten leave T11 down to T2.
    TF_CatSearch panel(nullptr);
    panel.BindSearchDlg(Dlg);
    for (int i = 1; i <= 11; ++i) {
        panel.SetSearchText(QStringLiteral("T%1").arg(i));
        panel.ApplySearchOptions();
    }
    ASSERT_EQ(Dlg->SearchHistory.size(), 10);
    EXPECT_EQ(Dlg->SearchHistory.first(), "T11");
    EXPECT_EQ(Dlg->SearchHistory.last(), "T2") << "the eleventh text pushes the oldest out";
    // Starting from T11 to T2, the full list first drops T2, then T5 moves from the middle to the
    // front. Nine texts remain, so repeating a text shortens a full history by one.
    panel.SetSearchText("T5");
    panel.ApplySearchOptions();
    // A full history loses its oldest text before the search text is moved up.
    EXPECT_EQ(Dlg->SearchHistory, QStringList({"T5", "T11", "T10", "T9", "T8", "T7", "T6", "T4", "T3"}));
    EXPECT_EQ(Dlg->SearchHistory.count("T5"), 1);
    // The history holds nine texts at this point, so the new spelling fits without pushing one
    // out.
    panel.SetSearchText("t5");
    panel.ApplySearchOptions();
    EXPECT_EQ(Dlg->SearchHistory.mid(0, 2), QStringList({"t5", "T5"})) << "texts compare exactly";
}

TEST_F(CatExTest, NewDialogSearchesWholeWordsInFieldsZeroOneThree)
{
    TCatDlg fresh;
    fresh.SearchFieldsLookUp = Dlg->SearchFieldsLookUp;
    TF_CatSearch panel(nullptr);
    panel.BindSearchDlg(&fresh);
    EXPECT_TRUE(panel.CB_WholeWordsOnly->isChecked());
    EXPECT_FALSE(panel.CB_CaseSensitive->isChecked());
    EXPECT_FALSE(panel.CB_IgnoreSpaces->isChecked());
    QList<int> checked;
    for (int i = 0; i < panel.LB_Items->count(); ++i)
        if (panel.LB_Items->item(i)->checkState() == Qt::Checked)
            checked << i;
    EXPECT_EQ(checked, QList<int>({0, 1, 3}));
    EXPECT_FALSE(panel.Btn_Search->isEnabled()) << "no text yet";
    panel.SetSearchText("x");
    EXPECT_TRUE(panel.Btn_Search->isEnabled());
    panel.ApplySearchOptions();
    // Whole words as the only checked switch is stored as the value 2.
    EXPECT_EQ(fresh.SearchFlags, 2);
}

// A dialog without search fields of its own offers the program's default search fields.
TEST_F(CatExTest, ADialogWithoutItsOwnFieldsOffersTheDefaultSearchFields)
{
    // The default lookup is a global pointer and is aimed at this local, so it has to be null
    // again before the test returns.
    TLookUp defaults;
    for (const auto &[caption, id] : {std::pair{"Symbol", 0}, std::pair{"Beschreibung", 1}, std::pair{"Hersteller", 2},
                                      std::pair{"Bestellnummer", 3}})
        defaults.AddNewItem(QString::fromUtf8(caption), QString(), id);
    TCatDlg::DefaultSearchFieldsLookUp() = &defaults;
    TCatDlg fresh;
    TF_CatSearch panel(nullptr);
    panel.BindSearchDlg(&fresh);
    // The rows are filled during binding, so the pointer can go before they are read.
    TCatDlg::DefaultSearchFieldsLookUp() = nullptr;
    QStringList captions;
    QList<int> checked;
    for (int i = 0; i < panel.LB_Items->count(); ++i) {
        captions << panel.LB_Items->item(i)->text();
        if (panel.LB_Items->item(i)->checkState() == Qt::Checked)
            checked << i;
    }
    EXPECT_EQ(captions, QStringList({"Symbol", "Beschreibung", "Hersteller", "Bestellnummer"}));
    EXPECT_EQ(checked, QList<int>({0, 1, 3}));
    // Its own fields win over the default ones.
    TCatDlg::DefaultSearchFieldsLookUp() = &defaults;
    // Both sets have four entries, so the size alone does not tell them apart. The caption at 3
    // does: Bemerkung belongs to the dialog, Bestellnummer to the defaults.
    EXPECT_EQ(Dlg->OfferedSearchFields().size(), Dlg->SearchFieldsLookUp.size());
    EXPECT_EQ(Dlg->OfferedSearchFields().value(3).Caption, QStringLiteral("Bemerkung"));
    TCatDlg::DefaultSearchFieldsLookUp() = nullptr;
}

TEST_F(CatExTest, SwitchesAreWrittenWhenThePanelGoesAndReadOnFirstBinding)
{
    {
        // The inner block is needed because the switches are written when the panel is destroyed;
        // the reads below would otherwise come too early.
        TF_CatSearch panel(nullptr);
        panel.BindSearchDlg(Dlg);
        panel.CB_CaseSensitive->setChecked(true);
        panel.CB_WholeWordsOnly->setChecked(false);
        panel.LB_Items->item(2)->setCheckState(Qt::Checked);
        panel.LB_Items->item(0)->setCheckState(Qt::Unchecked);
    }
    const QString section = "DM_Heizung_CatDlgHK";
    // Each default passed here is the opposite of the expected value, so a key that was not
    // written fails the check.
    EXPECT_TRUE(ReadSettingBool(section, "Search\\CaseSensitive", skUserVersion, false));
    EXPECT_FALSE(ReadSettingBool(section, "Search\\WholeWordsOnly", skUserVersion, true));
    EXPECT_TRUE(ReadSettingBool(section, "Search\\SerchChecked2", skUserVersion, false));

    TCatDlg other(&Owner);
    other.setObjectName("OtherDlg");
    other.SearchFieldsLookUp = Dlg->SearchFieldsLookUp;
    TF_CatSearch panel(nullptr);
    panel.BindSearchDlg(Dlg);
    EXPECT_TRUE(panel.CB_CaseSensitive->isChecked()) << "the dialog's flags are overridden by the settings";
    EXPECT_FALSE(panel.CB_WholeWordsOnly->isChecked());
    EXPECT_EQ(panel.LB_Items->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(panel.LB_Items->item(2)->checkState(), Qt::Checked);
    // The same panel is bound a second time, so the settings are not consulted again: case
    // sensitivity and field 0 return to the untouched state of the other dialog.
    panel.BindSearchDlg(&other);
    EXPECT_FALSE(panel.CB_CaseSensitive->isChecked()) << "a later binding takes the dialog's own state";
    EXPECT_EQ(panel.LB_Items->item(0)->checkState(), Qt::Checked);
    if (QSettings *store = SettingsStore(skUserVersion))
        store->remove(QStringLiteral("DM_Heizung_OtherDlg"));
}

TEST_F(CatExTest, SearchNarrowsTheListAndClosingRestoresItWithTheCurrentLine)
{
    QPointer<TExEditor> made;
    Std.OnGetFormEx = [&made](QObject *sender, qint32, QObject *&form, TCatItem *item) {
        if (!made)
            made = new TExEditor(sender);
        made->Text->setPlainText(item ? item->GetDescription() : QString());
        form = made;
    };
    TF_CatEx form(Dlg, 0, Dlg);
    form.resize(900, 620);
    form.show();
    form.FormActivate();
    // The action has two meanings: without a panel it opens one, and with the panel open, as in
    // the second trigger, it runs the search.
    form.M_Search->trigger();
    ASSERT_NE(form.SearchPanel(), nullptr);
    EXPECT_TRUE(form.SB_Search->isChecked());
    EXPECT_FALSE(form.M_Insert->isEnabled());
    form.SearchPanel()->SetSearchText("Röhrenradiator");
    form.M_Search->trigger();
    EXPECT_EQ(form.LB_Items->Count(), 13) << "every third item";
    EXPECT_EQ(form.LB_Items->ItemIndex(), -1) << "no line selected after a search";
    EXPECT_EQ(Dlg->SearchHistory.value(0), "Röhrenradiator");
    EXPECT_GT(form.LB_Items->y() + form.LB_Items->height(), 0);
    // QRect::bottom() is the last row covered, y + height - 1, so this demands at least three free
    // pixels between the list and the panel.
    EXPECT_LE(form.LB_Items->geometry().bottom() + 4, form.SearchPanel()->y())
        << "the list ends above the panel";
    // Row 4 of the narrowed list is the fifth hit, after HK-03, 06, 09 and 12, so HK-15. Closing
    // the panel has to keep the item and not the row, which in the full list would be HK-05.
    form.LB_Items->SetItemIndex(4);
    form.LB_Items->ChangeItem();
    SaveScreenshot(form, "cat-ex-search");
    form.SearchPanel()->SB_Close->click();
    EXPECT_EQ(form.SearchPanel(), nullptr);
    EXPECT_FALSE(form.SB_Search->isChecked());
    EXPECT_EQ(form.LB_Items->Count(), 40);
    EXPECT_EQ(CurrentSymbol(form), "HK-15");
    EXPECT_EQ(form.LB_Items->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(form.M_Insert->isEnabled());
}

TEST_F(CatExTest, StartWithSearchOpensThePanelWithTheSymbol)
{
    TF_CatEx form(Dlg, 0, Dlg);
    form.SelSymbol = "HK-07";
    // With this flag the start symbol becomes the search text and the search runs during
    // activation, so one line is left without any click.
    form.StartWithSearch = true;
    form.FormActivate();
    ASSERT_NE(form.SearchPanel(), nullptr);
    EXPECT_EQ(form.SearchPanel()->SearchText(), "HK-07");
    EXPECT_EQ(form.LB_Items->Count(), 1);
}

TEST_F(CatExTest, DragScrollingGrowsWithTheDistanceOfThePointer)
{
    // The sign follows the side, but the step is not proportional to the distance: 10 pixels give
    // one line, 30 give three and 60 give ten. A pointer inside the list does not scroll.
    const struct {
        int Offset; // above (<0) or below the list (>0)
        int Lines;
    } cases[] = {{-60, -10}, {30, 3}, {-10, -1}, {0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Offset);
        TF_CatEx form(Dlg, 0, Dlg);
        form.show();
        form.FormActivate();
        // A low list is needed so that forty lines give the bar a range. QScrollBar clamps its
        // value, so the ASSERT on 20 proves there is room before the steps are measured.
        form.LB_Items->resize(200, 200);
        QScrollBar *bar = form.LB_Items->verticalScrollBar();
        bar->setValue(20);
        ASSERT_EQ(bar->value(), 20);
        const int height = form.LB_Items->viewport()->height();
        // The position is relative to the viewport: negative lies above it, beyond its height lies
        // below, and offset 0 is placed in the middle.
        const int y = c.Offset < 0 ? c.Offset : (c.Offset > 0 ? height + c.Offset : height / 2);
        form.DragPointer = [y] { return QPoint(10, y); };
        form.StartDragScroll();
        EXPECT_TRUE(form.Timer->isActive());
        EXPECT_EQ(form.Timer->interval(), 50);
        // One tick is fired by hand. No event loop runs in between, so the real timer adds no
        // second step to the count.
        QMetaObject::invokeMethod(form.Timer, "timeout");
        EXPECT_EQ(bar->value(), 20 + c.Lines);
        form.EndDragScroll();
        EXPECT_FALSE(form.Timer->isActive());
    }
}
