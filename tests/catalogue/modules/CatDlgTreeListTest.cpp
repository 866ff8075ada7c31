/*
 * Exercises the tree-style catalogue dialog and the pop-up tree of a catalogue without opening a
 * real window. The entries of the program-wide CatWindowRunners() are replaced by lambdas that log
 * the call and hand back a prepared answer, so a test can check both what the dialog asked for and
 * what it made of the reply. The fixture saves that shared table before a test and restores it
 * afterwards. The last test needs no runners and works through Qt's property system instead.
 */
#include "CatalogueTestItems.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDlgTreeList.h"

#include <QStringList>

namespace {

class CatDlgTreeListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the next line empties the table, which is shared by the whole program;
        // TearDown depends on this copy.
        FSaved = CatWindowRunners();
        CatWindowRunners() = {};
        // The log prefix tells which window kind was asked for. Next is read when the runner is
        // called, so a test can change it between two runs.
        CatWindowRunners().Simple = [this](TCatDlg &, const QString &symbol) {
            Log << "list:" + symbol;
            return Next;
        };
        CatWindowRunners().TreeSimple = [this](TCatDlg &, const QString &symbol) {
            Log << "tree:" + symbol;
            return Next;
        };
        Cat.AddItem(new TTestCatItem("A"), true);
        Cat.SetSelectEx(false);
        Cat.SetSelectCatDlg(&Dlg);
        Cat.SetViewCatDlg(&Dlg);
    }
    void TearDown() override { CatWindowRunners() = FSaved; }

    QStringList Log;
    TCatWindowRun Next;
    // Declared before Dlg, so the dialog is destroyed first, while its catalogue still exists.
    TCat Cat;
    TCatDlgTreeList Dlg;

private:
    TCatWindowRunners FSaved;
};

} // namespace

TEST_F(CatDlgTreeListTest, ListStyleChoosesTheWindowAndCancelKeepsTheValue)
{
    // The dialog is started with " old ". The runner gets "old" without the spaces, while a
    // cancelled run returns the text with its spaces untouched. Confirming a blank choice, as in
    // the third row, counts as a cancel.
    struct Case {
        TCatItemsListStyle Style;
        int ModalResult;
        QString Chosen;
        const char *Window;
        bool Ok;
        QString Result;
    } cases[] = {
        {TCatItemsListStyle::clisTree, KCatOk, "A", "tree:old", true, "A"},
        {TCatItemsListStyle::clisTree, KCatCancel, "A", "tree:old", false, " old "},
        {TCatItemsListStyle::clisTree, KCatOk, "  ", "tree:old", false, " old "},
        {TCatItemsListStyle::clisStandard, KCatOk, "A", "list:old", true, "A"},
    };
    for (const Case &c : cases) {
        // Emptied so that the comparison below also proves that exactly one window was opened in
        // this round.
        Log.clear();
        Dlg.SetItemsListStyle(c.Style);
        Next = {c.ModalResult, c.Chosen};
        QString result;
        EXPECT_EQ(Dlg.ExecuteSelect(" old ", result), c.Ok) << c.Window << c.ModalResult;
        EXPECT_EQ(result, c.Result) << c.Window << c.ModalResult;
        EXPECT_EQ(Log, QStringList({c.Window})) << "symbol handed over trimmed";
    }
    // With the tree runner gone, the tree style must fall back to the list runner. Next still
    // holds the answer of the last row, so just the log is checked.
    CatWindowRunners().TreeSimple = nullptr;
    Dlg.SetItemsListStyle(TCatItemsListStyle::clisTree);
    Log.clear();
    QString result;
    Dlg.ExecuteSelect("A", result);
    EXPECT_EQ(Log, QStringList({"list:A"})) << "without tree windows the list window opens";
}

TEST_F(CatDlgTreeListTest, ExpandLevelIsAppliedToTheShownWindowOnChange)
{
    // With no form shown, level 3 is stored but not applied. Once a form is set, -5 is limited to
    // -1 and applied, the following -1 changes nothing and is skipped, and 0 is applied, which
    // leaves {-1, 0}.
    QList<int> applied;
    CatWindowRunners().ApplyExpandLevel = [&](QObject *, int level) { applied << level; };
    Dlg.SetExpandLevel(3);
    EXPECT_TRUE(applied.isEmpty()) << "no window shown";
    QObject form;
    Dlg.SetShownForm(&form);
    Dlg.SetExpandLevel(-5);
    Dlg.SetExpandLevel(-1);
    Dlg.SetExpandLevel(0);
    EXPECT_EQ(applied, QList<int>({-1, 0})) << "-5 and -1 are the same level";
    // The level is looked up through the dialog attached to the catalogue, hence the 0 set last.
    EXPECT_EQ(TCatDlgTreeList::ExpandLevelFor(&Cat), 0);
    TCatDlg plain;
    // Both attachments are replaced, so no tree dialog is left on the catalogue to supply a level.
    Cat.SetSelectCatDlg(&plain);
    Cat.SetViewCatDlg(&plain);
    EXPECT_EQ(TCatDlgTreeList::ExpandLevelFor(&Cat), -1) << "a list dialog's trees expand fully";
    EXPECT_EQ(TCatDlgTreeList::ExpandLevelFor(nullptr), -1);
}

TEST_F(CatDlgTreeListTest, ShownFormIsFoundAlongTheChain)
{
    TCat user;
    TCatDlgTreeList userDlg;
    user.SetSelectCatDlg(&userDlg);
    // Links Cat to user, so that a dialog without a form of its own can find one held by a dialog
    // of the other catalogue.
    Cat.SetNextCat(&user);
    EXPECT_EQ(Dlg.GetShownForm(), nullptr);
    QObject userForm;
    userDlg.SetShownForm(&userForm);
    EXPECT_EQ(Dlg.GetShownForm(), &userForm) << "found after it in the chain";
    EXPECT_EQ(userDlg.GetShownForm(), &userForm);
    QObject own;
    // The roles are swapped: now the earlier catalogue's dialog has the form, so the search has to
    // work backwards as well.
    Dlg.SetShownForm(&own);
    userDlg.SetShownForm(nullptr);
    EXPECT_EQ(userDlg.GetShownForm(), &own) << "found before it in the chain";
    // The local user dies before the fixture's Cat, so the link to it is cut first.
    Cat.SetNextCat(nullptr);
}

TEST_F(CatDlgTreeListTest, PopupTreeUsesTheLargerIndexAndTheOwnersKey)
{
    QObject owner;
    // The key handed to the runner joins the owner's and the catalogue's object names: "DM_Test"
    // and "Cat" give "DM_Test_Cat".
    owner.setObjectName("DM_Test");
    auto *cat = new TCat(&owner);
    cat->setObjectName("Cat");
    cat->AddItem(new TTestCatItem("A"), true);
    QString key;
    TCustomCat *shown = nullptr;
    // An empty optional stands for closing the tree without a choice. The runner captures it by
    // reference, so later assignments change its next reply.
    std::optional<QString> answer = QStringLiteral("A");
    CatWindowRunners().PopupTree = [&](TCustomCat &c, QWidget *, const QString &k, const QString &, const QString &,
                                       const TIntSet *, const QStringList *) {
        shown = &c;
        key = k;
        return answer;
    };
    QStringList set;
    auto setText = [&](QWidget *, QObject *, const QString &text) { set << text; };
    EXPECT_TRUE(cat->PopupTree(nullptr, "x", "", nullptr, nullptr, setText, nullptr));
    EXPECT_EQ(key, "DM_Test_Cat");
    EXPECT_EQ(shown, cat);
    EXPECT_EQ(set, QStringList({"A"}));

    answer.reset();
    EXPECT_FALSE(cat->PopupTree(nullptr, "x", "", nullptr, nullptr, setText, nullptr));
    EXPECT_EQ(set.size(), 1) << "nothing chosen, nothing set";

    auto *ind = new TIndCat(&owner);
    ind->setObjectName("IndCat");
    TCat pictures;
    cat->SetPicturesCat(&pictures);
    cat->SetIndCat(ind);
    // The index now has one item, as many as cat, and cat is still shown. Adding "C" makes it two
    // against one, and the index takes over together with its own key.
    ind->AddItem(new TTestCatItem("B"), true);
    answer = QStringLiteral("B");
    EXPECT_TRUE(cat->PopupTree(nullptr, "x", "", nullptr, nullptr, setText, nullptr));
    EXPECT_EQ(shown, cat) << "an index of as many items is not used";
    ind->AddItem(new TTestCatItem("C"), true);
    EXPECT_TRUE(cat->PopupTree(nullptr, "x", "", nullptr, nullptr, setText, nullptr));
    EXPECT_EQ(shown, ind);
    EXPECT_EQ(key, "DM_Test_IndCat");
    EXPECT_EQ(ind->GetPicturesCat(), &pictures) << "the index takes the pictures catalogue";
    cat->SetIndCat(nullptr);
}

// The window settings are published: read and written by name, with the defaults of the dialog.
TEST(CatDlgTreeListProperties, WindowSettingsAreReadAndWrittenByName)
{
    TCatDlgTreeList dlg;
    const struct {
        const char *name;
        int initial;
        int written;
    } cases[] = {
        {"ItemsListStyle", int(TCatItemsListStyle::clisTree), int(TCatItemsListStyle::clisStandard)},
        {"GraphPaintStyle", int(tlgp_Glyph), int(tlgp_No)},
        {"DefaultCatFormDisplayMode", int(TCatFormDisplayMode::cfdm_ListLeft), int(TCatFormDisplayMode::cfdm_ListAll)},
        {"TreeListDisplayOptions", int(TCatDlgTreeList::KDefaultTreeListDisplayOptions),
         int(TreeListOption(tlWordWrap) | TreeListOption(tlEditing))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant initial = dlg.property(c.name);
        // Qt returns an invalid QVariant for an unknown property name, so a misspelt or
        // unpublished setting stops the test here.
        ASSERT_TRUE(initial.isValid());
        // Tells a real 0 from a failed conversion, which would also give 0.
        bool ok = false;
        EXPECT_EQ(initial.toInt(&ok), c.initial);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(dlg.setProperty(c.name, c.written));
        EXPECT_EQ(dlg.property(c.name).toInt(), c.written);
    }
    // The typed getters show that the writes by name reached the dialog itself. Writing the
    // options replaces the whole set, so tlAutosize, which is not among the two written, reads as
    // off.
    EXPECT_EQ(dlg.GetItemsListStyle(), TCatItemsListStyle::clisStandard);
    EXPECT_EQ(dlg.GetGraphPaintStyle(), tlgp_No);
    EXPECT_EQ(dlg.GetDefaultCatFormDisplayMode(), TCatFormDisplayMode::cfdm_ListAll);
    EXPECT_TRUE(dlg.HasTreeListDisplayOption(tlEditing));
    EXPECT_FALSE(dlg.HasTreeListDisplayOption(tlAutosize));
}
