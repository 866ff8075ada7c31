/*
 * Tests the modal windows that host item editors, the tabbed editors and the panels that draw an
 * item's blocks. A modal call returns only after its window closes, so each such test first
 * registers a callback with WhenShown, which clicks a button from inside, while TBoxAnswers
 * replies to the questions. The container fixture records in Modes and Selections what the editing
 * code asks of its catalogue. The block tests swap the installed drawing services for a fake and
 * put the old ones back afterwards.
 */
#include "BoxAnswers.h"
#include "CatRecordItems.h"
#include "FakeDrawingServices.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatItemBlocks.h"
#include "catalogue/gui/CatItemContainers.h"
#include "catalogue/gui/CatItemEditors.h"
#include "catalogue/gui/CatItemTabEditors.h"
#include "catalogue/items/CatItem.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/settings/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace {

void SaveScreenshot(QWidget &window, const QString &name)
{
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull());
    // A picture of the same name from an earlier run is overwritten.
    EXPECT_TRUE(picture.save(QDir::temp().filePath(name + QStringLiteral(".png"))));
}

// A producer-editor with nothing of its own.
class TTestEditor : public TF_CustomSDPCatItem {
public:
    TTestEditor(QObject *owner, qint32 mode, TCustomCat *cat) : TF_CustomSDPCatItem(owner, mode, cat)
    {
        setObjectName(QStringLiteral("F_TestEditor"));
        // The container window takes over this title as its own.
        setWindowTitle(QStringLiteral("Testelement"));
        FormCreate();
    }
};

TTestProductItem *Product(const QString &symbol, bool predefined = false)
{
    auto *item = new TTestProductItem;
    item->SetTyp(1);
    item->SetSymbol(symbol);
    item->SetPredefinied(predefined);
    return item;
}

// Standard holds A, PRE and B at the positions 0, 1 and 2 and is followed by User with U. PRE is
// predefined and so may not be replaced. Modes collects the mode of each editor request,
// Selections each item announced together with its store flag.
class CatItemContainerTest : public ::testing::Test {
protected:
    CatItemContainerTest()
    {
        RegisterCatRecordItems();
        for (TCat *cat : {&Standard, &User}) {
            cat->SetSorted(false);
            cat->SetNotLoaded(false);
        }
        Standard.setObjectName(QStringLiteral("Standard"));
        User.setObjectName(QStringLiteral("User"));
        Standard.SetNextCat(&User);
        Standard.AddItem(Product(QStringLiteral("A")), true);
        Standard.AddItem(Product(QStringLiteral("PRE"), true), true);
        Standard.AddItem(Product(QStringLiteral("B")), true);
        User.AddItem(Product(QStringLiteral("U")), true);
        Standard.OnGetFormEx = [this](QObject *sender, qint32 mode, QObject *&form, TCatItem *) {
            Modes << mode;
            // One editor serves all requests until it is destroyed; the QPointer is then null and
            // the next request builds a new one.
            if (!Editor)
                Editor = new TTestEditor(sender, mode, &Standard);
            form = Editor;
        };
        Standard.OnItemSelChange = [this](QObject *, TCatItem *item, bool store) { Selections << qMakePair(item, store); };
        // Gives ViewEx a known start value, so a test can see that a window switches it on and
        // puts it back.
        Standard.SetViewEx(false);
    }
    // The body runs before the members are destroyed, so the editor goes while its catalogues
    // still exist. If it is already gone, the QPointer yields null and delete does nothing.
    ~CatItemContainerTest() override { delete Editor.data(); }

    // A working copy of an item of the standard catalogue under a new symbol.
    std::unique_ptr<TTestProductItem> CopyAs(const QString &symbol)
    {
        auto copy = std::make_unique<TTestProductItem>();
        copy->SetTyp(1);
        copy->SetSymbol(symbol);
        // Marks the copy, so a test can tell whose contents ended up in the catalogue.
        copy->SetDescription(QStringLiteral("bearbeitet"));
        return copy;
    }

    TCat Standard, User;
    QPointer<TTestEditor> Editor;
    QList<qint32> Modes;
    QList<QPair<TCatItem *, bool>> Selections;
};

TEST_F(CatItemContainerTest, KeepingTheSymbolClosesWithOkWithoutAQuestion)
{
    // No answers are prepared: a question would show up in Asked and fail the test.
    TBoxAnswers answers({});
    TCatItem *a = Standard.GetCatItem(0);
    WhenShown<TF_CatItemEditContainer>([](TF_CatItemEditContainer &c) {
        EXPECT_TRUE(c.Editor()->isVisible());
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Testelement"));
        c.Btn_OK->click();
    });
    // Source and edited item are the same object, so its symbol cannot clash with another holder.
    // The result is 1 for OK, 2 for Cancel and 0 when no window came up.
    EXPECT_EQ(EditCatItemModal(nullptr, a, a, nullptr), 1);
    EXPECT_TRUE(answers.Asked.isEmpty());
    EXPECT_EQ(Modes, QList<qint32>{2});
    EXPECT_FALSE(Standard.GetViewExSetting()) << "ViewEx restored";
    ASSERT_FALSE(Selections.isEmpty());
    // The sequence is a frame around the work: a null item without storing first, the edited item
    // in between, and a null item with storing last.
    EXPECT_EQ(Selections.first(), qMakePair(static_cast<TCatItem *>(nullptr), false));
    EXPECT_EQ(Selections.last(), qMakePair(static_cast<TCatItem *>(nullptr), true)) << "ends storing pending edits";
    EXPECT_TRUE(Selections.contains(qMakePair(a, false)));
}

TEST_F(CatItemContainerTest, SymbolClashesAskOrRefuseAndDecideWhetherTheWindowCloses)
{
    struct Case {
        const char *name, *symbol;
        QList<int> answers;
        QList<qint64> asked;
        // Code 0 keeps the window open. The others let it close: 1 for a free symbol, 3 when the
        // holder is in the same catalogue, 4 when it is in the user catalogue.
        int checkCode;
        bool closes;
    };
    // The catalogues are not rebuilt between the rows, so the order matters: B is refused before
    // it is replaced. A predefined holder only brings message 2328, while other holders raise
    // question 2322, answered with 6 for yes or 7 for no.
    const QList<Case> cases{
        {"predefined holder", "PRE", {}, {2328}, 0, false},
        {"user catalogue, yes", "U", {6}, {2322}, 4, true},
        {"same catalogue, no", "B", {7}, {2322}, 0, false},
        {"same catalogue, yes", "B", {6}, {2322}, 3, true},
        {"new symbol", "NEU", {}, {}, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBoxAnswers answers(c.answers);
        auto edited = CopyAs(QLatin1String(c.symbol));
        TCatItem *source = Standard.GetCatItem(0);
        // Starts at a value no row expects, so a callback that never ran is noticed.
        int checkCode = -1;
        bool stayedOpen = false;
        WhenShown<TF_CatItemEditContainer>([&](TF_CatItemEditContainer &container) {
            container.Btn_OK->click();
            checkCode = container.LastCheckCode;
            stayedOpen = container.isVisible();
            // A refused OK leaves the window open, and the modal call would then never return;
            // Cancel ends it with result 2.
            if (stayedOpen)
                container.Btn_Cancel->click();
        });
        // The catalogue is passed explicitly because the working copy has not been added to one.
        const qint32 result = EditCatItemModal(nullptr, source, edited.get(), &Standard);
        EXPECT_EQ(answers.Asked, c.asked);
        EXPECT_EQ(checkCode, c.checkCode);
        EXPECT_EQ(stayedOpen, !c.closes);
        EXPECT_EQ(result, c.closes ? 1 : 2);
    }
    EXPECT_EQ(User.FindBySymbol(QStringLiteral("U"), false), nullptr) << "yes removed the user's item";
    TCatItem *b = Standard.FindBySymbol(QStringLiteral("B"), false);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetDescription(), QStringLiteral("bearbeitet")) << "the holder took the edited contents";
    EXPECT_EQ(Standard.GetCatItem(2), b) << "and kept its place";
    // The row with NEU closed with OK, yet the count is still three: the window checks a new
    // symbol but leaves adding the item to its caller.
    EXPECT_EQ(Standard.GetCount(), 3);
}

TEST_F(CatItemContainerTest, NoEditorNoWindow)
{
    // The handler answers but supplies no editor. The result is 0, ViewEx is restored and the
    // closing selection is still announced, so an early exit cleans up like a normal one.
    Standard.OnGetFormEx = [](QObject *, qint32, QObject *&form, TCatItem *) { form = nullptr; };
    TCatItem *a = Standard.GetCatItem(0);
    EXPECT_EQ(EditCatItemModal(nullptr, a, a, nullptr), 0);
    EXPECT_FALSE(Standard.GetViewExSetting());
    EXPECT_EQ(Selections.last(), qMakePair(static_cast<TCatItem *>(nullptr), true));
    Standard.OnGetFormEx = nullptr;
    EXPECT_EQ(EditCatItemModal(nullptr, a, a, nullptr), 0);

    // Information for an item without catalogue, none given: nothing at all.
    TTestProductItem loose;
    // Drops the entries of the calls above, so that whatever remains must come from the loose
    // item.
    Selections.clear();
    ShowCatItemInfo(nullptr, &loose, nullptr);
    EXPECT_TRUE(Selections.isEmpty());
}

TEST_F(CatItemContainerTest, TheEditorInViewModeHasNoDiagnosticsOrHelp)
{
    TCatItem *a = Standard.GetCatItem(0);
    Standard.SetDisplayMode(cdmViewItems);
    // Both start as true, so the checks for false also fail when the callback never ran.
    bool diagnostics = true, help = true;
    WhenShown<TF_CatItemInfoContainer>([&](TF_CatItemInfoContainer &c) {
        diagnostics = Editor->P_Error != nullptr;
        help = Editor->P_Help != nullptr;
        EXPECT_TRUE(Standard.GetViewExSetting()) << "ViewEx is on while the window is open";
        c.Btn_Close->click();
    });
    a->ShowInfo(nullptr); // through the installed item windows
    // Information asks the catalogue for mode 1, whereas editing in the earlier test asked for
    // mode 2.
    EXPECT_EQ(Modes, QList<qint32>{1});
    EXPECT_FALSE(diagnostics);
    EXPECT_FALSE(help);
    EXPECT_FALSE(Standard.GetViewExSetting());

    // An editor of an editable catalogue keeps them.
    delete Editor.data();
    // The editor built for viewing has just been deleted; otherwise the handler would reuse it and
    // its panels would still be absent.
    Standard.SetDisplayMode(cdmEditItems);
    WhenShown<TF_CatItemEditContainer>([&](TF_CatItemEditContainer &c) {
        diagnostics = Editor->P_Error != nullptr;
        help = Editor->P_Help != nullptr;
        const QList<QWidget *> header{Editor->L_Symbol, Editor->ED_Symbol, Editor->L_Description,
                                      Editor->MB_Description, Editor->L_Producer, Editor->ED_Producer,
                                      Editor->SB_ProducerInfo};
        // Neither optional panel may cover a control of the header. A missing panel is skipped
        // here, because the checks after the window report it.
        for (QWidget *panel : {static_cast<QWidget *>(Editor->P_Help), static_cast<QWidget *>(Editor->P_Error)})
            for (QWidget *control : header)
                if (panel)
                    EXPECT_FALSE(panel->geometry().intersects(control->geometry()))
                        << panel->objectName().toStdString() << " covers " << control->objectName().toStdString();
        SaveScreenshot(c, QStringLiteral("CatItemEditContainer"));
        c.Btn_Cancel->click();
    });
    EXPECT_EQ(a->Edit(nullptr), 2);
    EXPECT_TRUE(diagnostics);
    EXPECT_TRUE(help);
}

// ------------------------------------------------------------------ tabs

// An owner window that notes what its editors tell it.
class TNotedOwner : public TdxBar_Form {
public:
    // Keeps every value in order of arrival, so a test can look at the first and the last one.
    QList<int> Notes;
    void NotifyOwnerForm(int value) override { Notes << value; }
};

class TTestPagedEditor : public TF_CustomCatItem {
public:
    TTestPagedEditor(QObject *owner, TCustomCat *cat) : TF_CustomCatItem(owner, 0, cat)
    {
        // The name, the tabs and their pages are in place before FormCreate, since the name is the
        // settings section that holds the tab index. Tabs and pages share their order, so tab 2
        // belongs to page 2.
        setObjectName(QStringLiteral("F_TestPagedEditor"));
        for (const char *tab : {"Daten", "Bild", "Ganz"})
            QXTabSet->Tabs().Add(QLatin1String(tab));
        Notebook = new QStackedWidget(this);
        for (int i = 0; i < 3; ++i)
            Notebook->addWidget(new QWidget(Notebook));
        FormCreate();
    }
};

TEST(CatItemTabsTest, AStoredFullPageTabOpensTheFullPageAndTellsTheOwner)
{
    // Index 2 is the tab Ganz, the one that takes the full page.
    WriteSettingByte(2, QStringLiteral("F_TestPagedEditor"), QStringLiteral("TabIndex"), skUserVersion);
    TNotedOwner owner;
    {
        TTestPagedEditor editor(&owner, nullptr);
        editor.resize(400, 300);
        EXPECT_EQ(editor.Notebook->currentIndex(), 2);
        EXPECT_EQ(editor.Notebook->y(), 0) << "the full page starts at the top";
        EXPECT_FALSE(editor.QXTabSet->TabObjectOfIndex(2)->Visible());
        // Opening the stored tab may have left notes already; clearing them ties the following
        // values to the two changes made here: 1 for the full page, 0 for an ordinary one.
        owner.Notes.clear();
        editor.QXTabSetChange(2);
        EXPECT_EQ(owner.Notes.value(0), 1);
        editor.QXTabSetChange(0);
        EXPECT_EQ(owner.Notes.last(), 0);
        EXPECT_EQ(editor.Notebook->currentIndex(), 0);
        // QRect::bottom() is the last row covered, so + 1 would touch the description and + 2
        // leaves one pixel free.
        EXPECT_EQ(editor.Notebook->y(), editor.MB_Description->geometry().bottom() + 2)
            << "another page starts a pixel under the description";
        EXPECT_EQ(editor.Notebook->geometry().bottom(), editor.QXTabSet->y() - 1) << "and reaches to the tab set";
    }
    // The editor's block has ended, so its index is stored. The default 9 is no valid tab and
    // would reveal a missing entry.
    EXPECT_EQ(ReadSettingByte(QStringLiteral("F_TestPagedEditor"), QStringLiteral("TabIndex"), skUserVersion, 9), 0)
        << "the page left is stored";
}

class TTestTabEditor : public TF_CustomSDPPicBloTabCatItem {
public:
    explicit TTestTabEditor(TCustomCat *cat) : TF_CustomSDPPicBloTabCatItem(nullptr, 0, cat)
    {
        setObjectName(QStringLiteral("F_TestTabEditor"));
        setWindowTitle(QStringLiteral("Element mit Blöcken"));
        FormCreate();
    }
};

TEST(CatItemTabsTest, AStoredHiddenDocumentationTabOpensTheFirstAndOneDocumentsWindowIsMade)
{
    // Index 2 is the documentation tab, which is hidden at the start, so the editor falls back to
    // the basic data.
    WriteSettingByte(2, QStringLiteral("F_TestTabEditor"), QStringLiteral("TabIndex"), skUserVersion);
    TTestTabEditor editor(nullptr);
    editor.resize(500, 360);
    EXPECT_EQ(editor.SelectedTabId(), TF_CustomSDPTabCatItem::KBasicDataTab);
    EXPECT_FALSE(editor.IsDocTabSelected());
    // The documents window is made only when its tab is first selected.
    EXPECT_EQ(editor.DocItemsWindow(), nullptr);

    const int docTab = editor.TabOfId(TF_CustomSDPTabCatItem::KDocTab);
    editor.QXTabSet->TabObjectOfIndex(docTab)->SetVisible(true);
    editor.QXTabSet->SetTabIndex(docTab);
    ASSERT_TRUE(editor.IsDocTabSelected());
    TdxBar_Form *docs = editor.DocItemsWindow();
    ASSERT_NE(docs, nullptr);
    editor.QXTabSet->SetTabIndex(0);
    // The editor itself was never shown, so isVisible would be false in any case; isVisibleTo asks
    // only about the levels below the editor.
    EXPECT_FALSE(docs->isVisibleTo(&editor));
    editor.QXTabSet->SetTabIndex(docTab);
    // Coming back to the tab has to reuse the window; a second one would leave two lists as
    // children of the editor.
    EXPECT_EQ(editor.DocItemsWindow(), docs);
    EXPECT_EQ(editor.findChildren<TF_CatDocList *>().size(), 1);
    // Four pixels are free at each side and two at the top. The height ends at y - 4 of the tab
    // set, since 2 + (y - 6) = y - 4.
    EXPECT_EQ(docs->geometry(), QRect(4, 2, editor.width() - 8, editor.QXTabSet->y() - 6));
}

// ------------------------------------------------------------------ blocks

// A product whose picture and blocks are given.
class TBlockedProduct : public TTestProductItem {
public:
    // The getters ignore their arguments and return these pointers, so a view always gets the
    // prepared block; null means the product has none.
    TLinesItem *Picture = nullptr, *Diagram = nullptr, *Plan = nullptr;
    TLinesItem *GetPictureItem() const override { return Picture; }
    TLinesItem *GetDiagramBlockItem(bool, bool, const QString &) const override { return Diagram; }
    TLinesItem *GetPlanBlockItem(bool, bool, const QString &) const override { return Plan; }
};

class CatItemBlocksTest : public ::testing::Test {
protected:
    CatItemBlocksTest()
    {
        auto services = std::make_unique<TFakeDrawingServices>();
        // The plain pointer is taken before ownership moves into the installation, so tests can
        // still read what the fake has drawn.
        Services = services.get();
        FSaved = InstallDrawingServices(std::move(services));
        // Only items entered here count as blocks for the fake. The 0.5 makes the diagram taller
        // than wide, which the zoom test relies on.
        Services->Blocks.insert(&PictureBlock, 1.5);
        Services->Blocks.insert(&DiagramBlock, 0.5);
        Services->Blocks.insert(&PlanBlock, 2.0);
    }
    // The fake refers to the block members by address, and this body runs before they are
    // destroyed.
    ~CatItemBlocksTest() override { InstallDrawingServices(std::move(FSaved)); }
    TFakeDrawingServices *Services = nullptr;
    TTestProductItem PictureBlock, DiagramBlock, PlanBlock;

private:
    std::unique_ptr<TDrawingServices> FSaved;
};

TEST_F(CatItemBlocksTest, ThePicturePanelShowsOnlyForAPictureThatIsABlock)
{
    TF_CatItemBlocks blocks;
    blocks.resize(420, 320);
    TBlockedProduct item;
    item.Diagram = &DiagramBlock;
    item.Plan = &PlanBlock;
    TTestProductItem notABlock;
    struct Case {
        const char *name;
        TLinesItem *picture;
        bool shown;
    };
    // One panel goes through all cases, so the last one also shows that the picture is hidden
    // again after a real block.
    for (const Case &c : {Case{"no picture", nullptr, false}, Case{"a block", &PictureBlock, true},
                          Case{"no block", &notABlock, false}}) {
        item.Picture = c.picture;
        blocks.ShowItemBlocks(&item);
        EXPECT_EQ(blocks.P_Picture->isVisibleTo(&blocks), c.shown) << c.name;
        EXPECT_EQ(blocks.DWnd_Diagram->Drawing(), &DiagramBlock) << c.name;
        EXPECT_EQ(blocks.DWnd_Plan->Drawing(), &PlanBlock) << c.name;
    }
    // Without an item the drawings of the previous one have to go as well.
    blocks.ShowItemBlocks(nullptr);
    EXPECT_FALSE(blocks.DWnd_Diagram->HasDrawing());
    EXPECT_FALSE(blocks.P_Picture->isVisibleTo(&blocks));
}

TEST_F(CatItemBlocksTest, ABlockItemsDrawingIsZoomedToItsExtents)
{
    TCat cat;
    TF_CatBlockItem editor(nullptr, 0, &cat, nullptr);
    editor.resize(500, 400);
    editor.ItemSelChange(&cat, &DiagramBlock, false);
    EXPECT_EQ(editor.DrawWnd->Drawing(), &DiagramBlock);
    EXPECT_TRUE(editor.DrawWnd->ZoomedToExtents());
    EXPECT_DOUBLE_EQ(editor.DrawWnd->Margin(), 0.02);
    const QRect area = editor.DrawWnd->rect();
    const QRect drawn = editor.DrawWnd->DrawingRect();
    // The margin is rounded for one side and then taken off twice: an area 300 pixels high loses 6
    // at the top and 6 at the bottom, leaving 288.
    EXPECT_EQ(drawn.height(), area.height() - 2 * qRound(area.height() * 0.02))
        << "a tall block fills the height less the margins";
    EXPECT_FALSE(editor.P_Help && editor.P_Help->isVisibleTo(&editor));
    TTestProductItem plain;
    // An item that is no block clears the view just like a null item; otherwise the old diagram
    // would stay beside the new data.
    editor.ItemSelChange(&cat, &plain, false);
    EXPECT_FALSE(editor.DrawWnd->HasDrawing());
    editor.ItemSelChange(&cat, nullptr, false);
    EXPECT_FALSE(editor.DrawWnd->HasDrawing());
}

TEST_F(CatItemBlocksTest, TheTabbedEditorShowsItsBlocksOnTheBlocksTab)
{
    TTestTabEditor editor(nullptr);
    editor.resize(560, 420);
    const int blocksTab = editor.TabOfId(TF_CustomSDPTabCatItem::KBlocksTab);
    // This tab has to be made visible before the test can switch to it.
    editor.QXTabSet->TabObjectOfIndex(blocksTab)->SetVisible(true);
    QStringList captions;
    // Captions are read by position on screen, so the index of each tab is translated first.
    for (const QString &id : {TF_CustomSDPTabCatItem::KBasicDataTab, TF_CustomSDPTabCatItem::KBlocksTab,
                              TF_CustomSDPTabCatItem::KDocTab})
        captions << editor.QXTabSet->CaptionAt(editor.QXTabSet->OriginalIndexToPosition(editor.TabOfId(id)));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Allgemeine Daten"), QStringLiteral("Zeichnungen"),
                                     QStringLiteral("Dokumentation")}));
    TBlockedProduct item;
    item.Picture = &PictureBlock;
    item.Diagram = &DiagramBlock;
    item.Plan = &PlanBlock;
    editor.ItemSelChange(nullptr, &item, false);
    ASSERT_NE(editor.BlocksPanel(), nullptr);
    // The panel already exists once an item is set, but it stays hidden until its tab is selected.
    EXPECT_FALSE(editor.BlocksPanel()->isVisibleTo(&editor));
    editor.QXTabSet->SetTabIndex(blocksTab);
    EXPECT_TRUE(editor.IsBlocksTabSelected());
    EXPECT_TRUE(editor.BlocksPanel()->isVisibleTo(&editor));
    EXPECT_TRUE(editor.BlocksPanel()->P_Picture->isVisibleTo(&editor));
    // Drawing happens while painting, so the window is shown and its events are processed; the
    // later grab renders it as well. Without that the fake would have no drawn blocks to report.
    editor.show();
    QApplication::processEvents();
    SaveScreenshot(editor, QStringLiteral("CatItemTabEditorBlocks"));
    EXPECT_FALSE(Services->DrawnBlocks.isEmpty());
}

} // namespace
