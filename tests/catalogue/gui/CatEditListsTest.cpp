/*
 * Drives the catalogue's edit list box and edit tree on small in-memory catalogues, then checks
 * the items, the boxes raised and the files written. The fixture fills one catalogue with A, B and
 * C and lends its callbacks to the further catalogues that tests build. Answers to boxes are
 * scripted through TBoxAnswers, whose Asked list records the box numbers in order, and file
 * dialogs are replaced through a program-wide runner. The list edits a working copy that is
 * settled when its row is left, whereas the tree works on the catalogue's own item and can restore
 * it from a backup.
 */
#include "TestSupport.h"
#include "lib/gui/BoxAnswers.h"

#include "catalogue/modules/CatDlgTreeList.h"
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/catalogues/CatItemsFile.h"
#include "CatRecordItems.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatEditTreeList.h"
#include "catalogue/gui/EditCatListBox.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/system/CustomClipboard.h"
#include "lib/text/Symbols.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Items that keep their tree level (stored as the registered kind).
class TLevelItem : public TTestProducerItem {
public:
    quint16 GetTreeLevel() const override { return FLevel; }
    void SetTreeLevel(quint16 v) override { FLevel = v; }

private:
    // Starts at 0, the same level NewItem uses by default, so an item stands at the top unless a
    // test passes a deeper level.
    quint16 FLevel = 0;
};

// Label-style items take imported clashing items as renamed copies.
class TLabelItem : public TTestProducerItem {
public:
    // The label test puts items of this class into the catalogue, while its import file is written
    // from TLevelItem, so the consent to a renamed copy sits with the items already there.
    bool AcceptsImportedCopy() const override { return true; }
};

// Returns a heap item without a catalogue; each call here passes it straight to AddItem. The text
// is derived from the symbol, so a later check can tell an untouched item ("Text B") from an
// edited or imported one.
TCatItem *NewItem(const QString &symbol, int level = 0)
{
    auto *item = new TLevelItem();
    item->SetSymbol(symbol);
    item->SetDescription(QStringLiteral("Text ") + symbol);
    item->SetTreeLevel(quint16(level));
    return item;
}

// Lists the symbols in catalogue order, so comparing the result also checks positions. Tests for
// which the place of an item does not matter sort the list first.
QStringList SymbolsOf(TCustomCat &cat)
{
    QStringList symbols;
    for (int i = 0; i < cat.GetCount(); ++i)
        symbols << cat.GetCatItem(i)->GetDisplaySymbol();
    return symbols;
}

class CatEditListsTest : public ::testing::Test {
protected:
    // The item classes are registered once for the suite, before a test writes items to a file or
    // the clipboard and has them created again on reading.
    static void SetUpTestSuite() { RegisterCatRecordItems(); }

    void SetUp() override
    {
        Cat.SetCaption("Testkatalog");
        // Unsorted catalogues keep the insertion order, so the tests can rely on index 0, 1 and 2
        // being A, B and C.
        Cat.SetSorted(false);
        Cat.SetEditCatDlg(&Dlg);
        Cat.SetSelectCatDlg(&Dlg);
        Cat.SetViewCatDlg(&Dlg);
        Cat.SetDisplayMode(cdmEditItems);
        // Supplies the item for an inserted row. It comes with a blank symbol, which is how the
        // tests recognise a row that has not been named yet.
        Cat.OnGetNewItem = [](QObject *, TCatItem *&item) { item = new TTestProducerItem(); };
        // Leaving the flag as it was passed in lets the insert go through; a test that wants a
        // refusal sets it to false.
        Cat.OnInsertItemQuery = [](QObject *, TCatItem *, bool &) {};
        for (const char *symbol : {"A", "B", "C"})
            Cat.AddItem(NewItem(symbol), true);
    }

    void Fill(TCustomCat &cat, const QStringList &symbols)
    {
        for (const QString &symbol : symbols)
            cat.AddItem(NewItem(symbol), true);
    }

    // Leaves the current row of the list for another one.
    static void MoveTo(TEditCatListBox &list, int row)
    {
        // The two calls together settle the pending edit of the row left and take a working copy
        // of the row reached. If the edit is refused, the list returns to the old row, so
        // ItemIndex() may differ from the row asked for.
        list.SetItemIndex(row);
        list.ChangeItem();
    }

    TCat Cat;
    TCatDlgTreeList Dlg;
    // Tests assign their own lambdas to DialogRunner() without putting the former runner back;
    // that is left to this member. Those lambdas can refer to locals of the test, so they must not
    // stay installed after it.
    TScopedValue<TCatFileDialogRunner> Runner{TCatItemsFile::DialogRunner()};
};

// ---------------------------------------------------------------- list

TEST_F(CatEditListsTest, ListCommitsTheWorkingCopyWhenTheRowIsLeft)
{
    struct TCase {
        const char *name;
        bool newRow;          // edit a freshly inserted row instead of A
        QString symbol;       // the symbol typed in the editor
        QList<int> answers;   // answers to the boxes
        QList<qint64> asked;
        QStringList symbols;  // the catalogue afterwards
        QString current;      // the symbol of the row current afterwards; blank: the user stays
    };
    // Every case then moves to row 2, counted in the list before the edit is settled. In A, B, C
    // that is C, even when N is added in front meanwhile; with a blank new row in front it is B,
    // which explains the different symbols in the last column.
    const QList<TCase> cases = {
        {"new unique symbol adds an item, the old one stays", false, "N", {}, {}, {"N", "A", "B", "C"}, "C"},
        {"same symbol writes the copy back", false, "A", {}, {}, {"A", "B", "C"}, "C"},
        {"a new row takes its first symbol in place", true, "X", {}, {}, {"X", "A", "B", "C"}, "B"},
        {"No to a clash drops the edit of a named item", false, "b", {mrNo}, {2322}, {"A", "B", "C"}, "C"},
        {"No to a clash keeps the user on an unnamed item", true, "B", {mrNo}, {2322}, {"", "A", "B", "C"}, ""},
        {"a blank symbol is refused and the user stays", false, " ", {}, {2319}, {"A", "B", "C"}, ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own catalogue, because a commit changes the items and would shift the
        // starting point of the next case.
        TCat cat;
        cat.SetSorted(false);
        cat.SetDisplayMode(cdmEditItems);
        cat.OnGetNewItem = Cat.OnGetNewItem;
        cat.OnInsertItemQuery = Cat.OnInsertItemQuery;
        Fill(cat, {"A", "B", "C"});
        TEditCatListBox list;
        list.SetCat(&cat);
        MoveTo(list, 0);
        if (c.newRow) {
            // The new row is inserted at the current row 0 and becomes current itself, so the
            // working copy below belongs to the unnamed item and A moves to index 1.
            list.InsertNewRow();
            ASSERT_EQ(cat.GetCount(), 4);
            ASSERT_TRUE(cat.GetCatItem(0)->GetSymbol().isEmpty());
        }
        ASSERT_NE(list.WorkingCopy(), nullptr);
        // Remembered before the move, as a refused edit must leave the list on exactly this row.
        const int edited = list.ItemIndex();
        list.WorkingCopy()->SetSymbol(c.symbol);
        list.WorkingCopy()->SetDescription("geändert");
        // Set up just before the move, so Asked holds the boxes raised by leaving the edited row
        // and nothing from the preparation.
        TBoxAnswers boxes(c.answers);
        MoveTo(list, 2);
        EXPECT_EQ(boxes.Asked, c.asked);
        EXPECT_EQ(SymbolsOf(cat), c.symbols);
        if (c.current.isEmpty()) {
            EXPECT_EQ(list.ItemIndex(), edited);
            ASSERT_NE(list.WorkingCopy(), nullptr);
            // Staying must not reload the copy from the catalogue, or the user would lose what was
            // typed.
            EXPECT_EQ(list.WorkingCopy()->GetDescription(), "geändert") << "the edit is kept while the user stays";
        } else {
            ASSERT_NE(list.CurrentItem(), nullptr);
            EXPECT_EQ(list.CurrentItem()->GetSymbol(), c.current);
            ASSERT_NE(list.WorkingCopy(), nullptr);
            EXPECT_EQ(list.WorkingCopy()->GetSymbol(), c.current) << "a copy of the row moved to";
            // The edit counts as stored when the typed symbol is in the final list and no box came
            // up. For "b" the upper-case B is in the list, but 2322 was asked and answered No, so
            // kept is false and B must still have its old text.
            const bool kept = c.symbols.contains(c.symbol.toUpper()) && c.asked.isEmpty();
            // The lookup is tested before its description is read, since a dropped symbol may not
            // be found at all.
            EXPECT_EQ(cat.FindBySymbol(c.symbol, false) && cat.FindBySymbol(c.symbol, false)->GetDescription() == "geändert",
                      kept) << "the edit is stored unless it was dropped";
        }
    }
}

TEST_F(CatEditListsTest, ListYesToAClashReplacesTheOtherItem)
{
    TEditCatListBox list;
    list.SetCat(&Cat);
    MoveTo(list, 0);
    list.WorkingCopy()->SetSymbol("C");
    list.WorkingCopy()->SetDescription("von A");
    // Yes lets the edited copy take over C: index 2 then carries "von A". A keeps "Text A",
    // because the typing went into the working copy and was stored under the other symbol.
    TBoxAnswers boxes({mrYes});
    MoveTo(list, 1);
    EXPECT_EQ(boxes.Asked, QList<qint64>({2322}));
    EXPECT_EQ(SymbolsOf(Cat), QStringList({"A", "B", "C"})) << "no second C";
    EXPECT_EQ(Cat.GetCatItem(2)->GetDescription(), "von A");
    EXPECT_EQ(Cat.GetCatItem(0)->GetDescription(), "Text A");
}

TEST_F(CatEditListsTest, ListDragMovesTheSelectedBlockInUnsortedListsOnly)
{
    Fill(Cat, {"D", "E"});
    TEditCatListBox list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.SetCat(&Cat);
    // The list is asked about itself as the source; moving rows within one list is what an
    // unsorted catalogue permits.
    EXPECT_TRUE(list.AcceptsDropFrom(&list));
    TEditCatListBox other;
    EXPECT_FALSE(list.AcceptsDropFrom(&other)) << "rows of another list";
    // Starts from an empty selection, so that the block moved is exactly rows 0 and 1.
    list.DeselectAll();
    list.SelectRow(0);
    list.SelectRow(1);
    // The target counts rows before the block is taken out. Row 4 is E, so A and B land in front
    // of E: A, B, C, D, E becomes C, D, A, B, E, with the block now at rows 2 and 3. Selection and
    // current row must follow it there.
    list.MoveSelectedTo(4);
    EXPECT_EQ(SymbolsOf(Cat), QStringList({"C", "D", "A", "B", "E"}));
    EXPECT_EQ(list.SelectedRows(), QList<int>({2, 3}));
    EXPECT_EQ(list.CurrentItem()->GetSymbol(), "A");

    // Sorting fixes the order of the rows, so a drop within the same list would have no place to
    // keep.
    Cat.SetSorted(true);
    EXPECT_FALSE(list.AcceptsDropFrom(&list)) << "a sorted list does not take its own rows";
}

TEST_F(CatEditListsTest, ListDeleteAsksAndHonoursTheVeto)
{
    TEditCatListBox list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.SetCat(&Cat);
    QStringList asked;
    Cat.OnDeleteItemQuery = [&](QObject *, TCatItem *item, bool &canDoIt) {
        asked << item->GetSymbol();
        // Vetoes B alone, so one pass shows both outcomes: A goes and B stays although both were
        // selected and confirmed.
        canDoIt = item->GetSymbol() != "B";
    };
    list.SelectRow(0);
    list.SelectRow(1);
    {
        // The inner block ends this set of answers before the next one is created. After No the
        // veto query is not called either, which the later check of asked proves: it holds one B
        // and one A, not two of each.
        TBoxAnswers boxes({mrNo});
        list.DeleteSelected();
        EXPECT_EQ(boxes.Asked, QList<qint64>({2321}));
        EXPECT_EQ(SymbolsOf(Cat), QStringList({"A", "B", "C"}));
    }
    TBoxAnswers boxes({mrYes});
    list.DeleteSelected();
    // Working from the last row upwards keeps the indexes of the rows still to be handled valid
    // while items disappear.
    EXPECT_EQ(asked, QStringList({"B", "A"})) << "from the last row to the first";
    EXPECT_EQ(SymbolsOf(Cat), QStringList({"B", "C"}));
}

TEST_F(CatEditListsTest, ReadOnlyModeKeepsTheListFromEditing)
{
    TEditCatListBox list;
    list.SetCat(&Cat);
    MoveTo(list, 0);
    list.SelectRow(0);
    EXPECT_TRUE(list.CanInsert());
    EXPECT_TRUE(list.CanDelete());
    EXPECT_NE(list.WorkingCopy(), nullptr);
    // The working copy is taken on reaching a row, so after each change of the mode the test moves
    // to another row before it looks at the copy.
    Cat.SetReadOnlyMode(true);
    MoveTo(list, 1);
    list.SelectRow(1);
    EXPECT_FALSE(list.CanInsert());
    EXPECT_FALSE(list.CanDelete());
    EXPECT_FALSE(list.CanOpen());
    EXPECT_EQ(list.WorkingCopy(), nullptr) << "no item is taken for editing";
    Cat.SetReadOnlyMode(false);
    MoveTo(list, 2);
    list.SelectRow(2);
    EXPECT_TRUE(list.CanDelete());
    EXPECT_NE(list.WorkingCopy(), nullptr);
}

TEST_F(CatEditListsTest, ListImportReplacesOnlyWhatTheCatalogueLetsGo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("import.cat");
    {
        // This catalogue serves just to write the file. Its B gets a different text, by which the
        // imported B can later be told from the existing one.
        TCat file;
        file.SetSorted(false);
        Fill(file, {"B", "Z"});
        file.GetCatItem(0)->SetDescription("aus der Datei");
        ASSERT_TRUE(file.StoreToFile(path, &StandardFileVerInfo(), true));
    }
    struct TCase {
        const char *name;
        bool veto;
        QList<qint64> asked;
        QString descriptionOfB;
    };
    // Both cases answer Yes to replacing B. Without a veto the file's B takes over. With it the
    // old B cannot be removed, box 2329 follows, and the file's B is dropped; Z has no clash and
    // arrives in both.
    for (const TCase &c : {TCase{"replaced", false, {2325}, "aus der Datei"},
                           TCase{"vetoed: the old item stays, the new one is dropped", true, {2325, 2329}, "Text B"}}) {
        SCOPED_TRACE(c.name);
        TCat cat;
        cat.SetSorted(false);
        cat.SetDisplayMode(cdmEditItems);
        cat.OnInsertItemQuery = Cat.OnInsertItemQuery;
        // Leaves the file name and version as they were passed in, so the path given to
        // LoadItemsFromFile is the one read.
        cat.OnLoadItems = [](QObject *, QString &, TFileVerInfo *&, bool &) {};
        cat.OnDeleteItemQuery = [&](QObject *, TCatItem *, bool &canDoIt) { canDoIt = !c.veto; };
        Fill(cat, {"A", "B", "C"});
        TEditCatListBox list;
        list.SetCat(&cat);
        TBoxAnswers boxes({mrYes});
        list.LoadItemsFromFile(0, path);
        EXPECT_EQ(boxes.Asked, c.asked);
        // Sorted before comparing, because the check is about one B being left and not about where
        // the imported rows are placed.
        QStringList sorted = SymbolsOf(cat);
        sorted.sort();
        EXPECT_EQ(sorted, QStringList({"A", "B", "C", "Z"})) << "one B only";
        EXPECT_EQ(cat.FindBySymbol("B", false)->GetDescription(), c.descriptionOfB);
        EXPECT_EQ(cat.ImportFileName, path);
    }
}

// ---------------------------------------------------------------- files

TEST_F(CatEditListsTest, StoredSelectionArrivesEqualInAnotherCatalogue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("auswahl.cat");
    // Gives B a value that NewItem does not set, so the comparison after loading covers more than
    // symbol and description.
    Cat.GetCatItem(1)->SetProducer("Werk");
    TEditCatListBox list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.SetCat(&Cat);
    // Clears the selection first, otherwise A could be stored along with B and C.
    list.DeselectAll();
    list.SelectRow(1);
    list.SelectRow(2);
    // A blank name asks; the chosen name is used.
    QList<bool> saves;
    // Serves both the save and the later load. It returns true with a file name filled in, as an
    // accepted dialog would, and notes the direction, which must come out as true, then false.
    TCatItemsFile::DialogRunner() = [&](TCatFileDialogRequest &request) {
        saves << request.Save;
        request.FileName = path;
        return true;
    };
    list.StoreItemsToFile(QString());
    EXPECT_EQ(SymbolsOf(Cat), QStringList({"A", "B", "C"})) << "the stored items stay the catalogue's";

    TCat target;
    target.SetSorted(false);
    target.SetDisplayMode(cdmEditItems);
    target.OnInsertItemQuery = Cat.OnInsertItemQuery;
    // X takes index 0, so the loaded B and C land at 1 and 2, the same indexes they have in Cat.
    // The loop below relies on that to compare them pairwise.
    Fill(target, {"X"});
    TCatEditTreeList tree;
    tree.SetCat(&target);
    tree.LoadItemsFromFile(-1, QString());
    EXPECT_EQ(saves, QList<bool>({true, false}));
    ASSERT_EQ(SymbolsOf(target), QStringList({"X", "B", "C"}));
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(target.GetCatItem(i)->GetDescription(), Cat.GetCatItem(i)->GetDescription());
        EXPECT_EQ(target.GetCatItem(i)->GetProducer(), Cat.GetCatItem(i)->GetProducer());
        // A loaded item must belong to the catalogue it was read into, not to the one it was
        // stored from.
        EXPECT_EQ(target.GetCatItem(i)->GetOwnerCat(), &target);
    }
    EXPECT_EQ(target.GetInitialDir(), dir.path()) << "the tree takes the folder of the chosen file";
}

TEST_F(CatEditListsTest, CancelledFileDialogsChangeNothing)
{
    // Returns false and leaves the file name untouched, as a cancelled dialog does.
    TCatItemsFile::DialogRunner() = [](TCatFileDialogRequest &) { return false; };
    Cat.OnLoadItems = [](QObject *, QString &, TFileVerInfo *&, bool &) {};
    TEditCatListBox list;
    list.SetCat(&Cat);
    list.SelectRow(0);
    list.LoadItemsFromFile(-1, QString());
    TCatEditTreeList tree;
    tree.SetCat(&Cat);
    tree.LoadItemsFromFile(-1, QString());
    EXPECT_EQ(SymbolsOf(Cat), QStringList({"A", "B", "C"}));
    // The folder is taken over from a chosen file, so after a cancel it must still be blank.
    EXPECT_EQ(Cat.GetInitialDir(), QString());
}

TEST_F(CatEditListsTest, SixteenBitFilesGoThroughTheSixteenBitReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("alt.ka#");
    // Static, because the two objects are linked to each other and handed out by pointer, and so
    // must outlive the callbacks and streams that use them.
    static TFileVerInfo older({QStringLiteral("ZRGEDIT16B01")}, false);
    static TFileVerInfo current({QStringLiteral("ZRGEDIT32B01")});
    // Through this link a reader that is given the current version also knows the older one, whose
    // stamp the file below carries.
    current.SetOlderFormat(&older);
    {
        TCat file;
        file.SetSorted(false);
        Fill(file, {"ALT"});
        bool failed = false;
        auto s = TObjectStream::CreateFileEx(0, path, &older, fmCreate, failed, false, false);
        // The 16-bit writer has to go with the older version passed to CreateFileEx, since the
        // stamp decides how the items are read back.
        file.StoreToStream16(*s);
        // Closed before the import opens the same path, so that the file is complete by then.
        s->Close();
    }
    // Hands over the current version although the file has the older one; the import must find the
    // match by way of the older format.
    Cat.OnLoadItems = [](QObject *, QString &, TFileVerInfo *&info, bool &) { info = &current; };
    TCatEditTreeList tree;
    tree.SetCat(&Cat);
    tree.LoadItemsFromFile(-1, path);
    EXPECT_EQ(Cat.GetCount(), 4);
    ASSERT_NE(Cat.FindBySymbol("ALT", false), nullptr);
    EXPECT_EQ(Cat.FindBySymbol("ALT", false)->GetDescription(), "Text ALT");
}

// ---------------------------------------------------------------- tree

TEST_F(CatEditListsTest, TreePastesRenamedCopies)
{
    struct TCase {
        int maxLength;
        QString symbol;
        QStringList pasted;
    };
    // With length 0 the symbol is not shortened: PUMPE becomes 1_PUMPE, then 2_PUMPE. With length
    // 4 the prefix 1_ uses two characters and leaves two for the symbol, so ABCD becomes 1_AB.
    for (const TCase &c : {TCase{0, "PUMPE", {"1_PUMPE", "2_PUMPE"}}, TCase{4, "ABCD", {"1_AB", "2_AB"}}}) {
        SCOPED_TRACE(c.symbol.toStdString());
        TCat source;
        source.SetSorted(false);
        source.SetDisplayMode(cdmEditItems);
        // Source and target register the same format number and name, so that the target takes
        // what the source put on the clipboard.
        source.RegisterClipboardFormat(71090, "Editierbar", QString());
        Fill(source, {c.symbol});
        TCat target;
        target.SetSorted(false);
        target.SetDisplayMode(cdmEditItems);
        target.SetMaxSymbolLength(c.maxLength);
        target.RegisterClipboardFormat(71090, "Editierbar", QString());
        target.OnInsertItemQuery = Cat.OnInsertItemQuery;
        Fill(target, {"Q"});
        TCatEditTreeList from, to;
        from.SetCat(&source);
        to.SetCat(&target);
        from.FocusAbsolute(0);
        ASSERT_TRUE(from.CanCopy());
        from.CopyToClipboard();
        ASSERT_TRUE(to.CanPaste());
        to.PasteFromClipboard();
        // The second paste finds 1_ already taken and has to count on to 2_.
        to.PasteFromClipboard();
        QStringList symbols = SymbolsOf(target);
        // Skips Q at index 0, which was there before the pastes.
        EXPECT_EQ(symbols.mid(1), c.pasted) << "a free symbol is renamed too";
        for (int i = 1; i < target.GetCount(); ++i) {
            EXPECT_EQ(target.GetCatItem(i)->GetOwnerCat(), &target);
            EXPECT_NE(target.GetCatItem(i)->GetTreeNode(), nullptr);
        }
        EXPECT_EQ(SymbolsOf(source), QStringList({c.symbol})) << "the copied item stays";
        // The clipboard is shared by the whole program, so it is emptied to keep this case's item
        // out of the next one.
        ProgramClipboard().Clear();
    }
}

TEST_F(CatEditListsTest, TreeDeletesCollapsedSubtreesThroughTheQuery)
{
    QTemporaryDir dir;
    TCat cat;
    cat.SetSorted(false);
    cat.SetDisplayMode(cdmEditItems);
    TCatDlgTreeList dlg;
    // Two levels are displayed, so K1 and K2 at level 1 become child nodes of P instead of
    // standing beside it.
    dlg.SetMaxDisplayTreeLevel(2);
    cat.SetEditCatDlg(&dlg);
    cat.AddItem(NewItem("P"), true);
    cat.AddItem(NewItem("K1", 1), true);
    cat.AddItem(NewItem("K2", 1), true);
    cat.AddItem(NewItem("Q"), true);
    QStringList asked;
    cat.OnDeleteItemQuery = [&](QObject *, TCatItem *item, bool &canDoIt) {
        asked << item->GetSymbol();
        canDoIt = item->GetSymbol() != "K2";
    };
    int deletedEvents = 0;
    cat.OnDeletedItems = [&](QObject *) { ++deletedEvents; };
    TCatEditTreeList tree;
    tree.SetCat(&cat);
    ASSERT_EQ(tree.Root().Count(), 2) << "K1 and K2 hang under P";
    tree.collapseAll();
    tree.FocusAbsolute(0);
    // P is closed as well on the level of its node, so its children have no visible row when it is
    // deleted and must be reached through P.
    tree.AbsoluteItem(0)->Expanded = false;
    TBoxAnswers boxes({mrYes});
    tree.DeleteSelected(true);
    // One question covers the whole subtree, while the query is still called for P, K1 and K2
    // singly.
    EXPECT_EQ(boxes.Asked, QList<qint64>({2321}));
    // The order of the queries within the subtree is left open here, hence the sort.
    asked.sort();
    EXPECT_EQ(asked, QStringList({"K1", "K2", "P"}));
    EXPECT_EQ(deletedEvents, 1);
    // Q is the one node left. K2 lost its node together with P but was vetoed, so it remains in
    // the catalogue without being shown.
    EXPECT_EQ(tree.AbsoluteCount(), 1);
    EXPECT_EQ(SymbolsOf(cat), QStringList({"K2", "Q"})) << "the vetoed item stays in the catalogue";
    const QString path = dir.filePath("nach.cat");
    ASSERT_TRUE(cat.StoreToFile(path, &StandardFileVerInfo(), true));
    TCat reread;
    ASSERT_TRUE(reread.LoadFromFile(path, &StandardFileVerInfo(), false, false));
    EXPECT_EQ(SymbolsOf(reread), QStringList({"K2", "Q"})) << "and in its next save";
}

TEST_F(CatEditListsTest, TreeCancelRestoresTheBackupAndBlankSymbolsBlockLeaving)
{
    TCatEditTreeList tree;
    tree.SetCat(&Cat);
    tree.FocusAbsolute(1);
    // The tree has no separate working copy: the edited item is the catalogue's own, so a change
    // to it is visible there at once and must be undone from the backup.
    ASSERT_EQ(tree.EditedItem(), Cat.GetCatItem(1));
    ASSERT_TRUE(tree.CanCancel());
    Cat.GetCatItem(1)->SetDescription("verdorben");
    EXPECT_TRUE(tree.CancelEdit());
    EXPECT_EQ(Cat.GetCatItem(1)->GetDescription(), "Text B");
    // The backup is copied back into the same place, so node and item must still point at each
    // other after the cancel.
    EXPECT_EQ(Cat.GetCatItem(1)->GetTreeNode(), tree.AbsoluteItem(1)) << "the item keeps its node";

    Cat.GetCatItem(1)->SetSymbol(QString());
    TBoxAnswers boxes({});
    // A blank symbol raises box 2319 and keeps the user on the node. The same state passes once
    // the catalogue allows empty symbols.
    EXPECT_FALSE(tree.CanMoveOn());
    EXPECT_EQ(boxes.Asked, QList<qint64>({2319}));
    Cat.SetAllowEmptySymbols(true);
    EXPECT_TRUE(tree.CanMoveOn());
}

TEST_F(CatEditListsTest, TreeInsertsBeforeOrAfterTheFocusedNode)
{
    for (bool before : {false, true}) {
        SCOPED_TRACE(before);
        // A program-wide setting, not one of the tree, which is why it is put back to false after
        // the loop.
        SetInsertNewItemBefore(before);
        TCat cat;
        cat.SetSorted(false);
        cat.SetDisplayMode(cdmEditItems);
        cat.OnGetNewItem = Cat.OnGetNewItem;
        cat.OnInsertItemQuery = Cat.OnInsertItemQuery;
        Fill(cat, {"A", "B", "C"});
        TCatEditTreeList tree;
        tree.SetCat(&cat);
        tree.FocusAbsolute(1);
        const int at = tree.InsertItem(1, nullptr);
        // Node 1 is B. Inserting before it puts the new node at 1 and pushes B to 2; inserting
        // after it gives 2.
        EXPECT_EQ(at, before ? 1 : 2);
        EXPECT_TRUE(static_cast<TCatItem *>(tree.AbsoluteItem(at)->Item())->GetSymbol().isEmpty());
        EXPECT_EQ(cat.GetCount(), 4);
        cat.OnInsertItemQuery = [](QObject *, TCatItem *, bool &canDoIt) { canDoIt = false; };
        // A refusal is reported as -1 instead of a node index, and the catalogue stays at the four
        // items it had.
        EXPECT_EQ(tree.InsertItem(0, nullptr), -1) << "a refused new item is freed";
        EXPECT_EQ(cat.GetCount(), 4);
    }
    SetInsertNewItemBefore(false);
}

TEST_F(CatEditListsTest, TreeImportSkipsClashesExceptInLabelCatalogues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("etiketten.cat");
    {
        TCat file;
        file.SetSorted(false);
        Fill(file, {"A", "NEU", "B"});
        ASSERT_TRUE(file.StoreToFile(path, &StandardFileVerInfo(), true));
    }
    struct TCase {
        bool labels;
        QList<int> answers;
        QList<qint64> asked;
        QStringList symbols;
    };
    // The file brings A, NEU and B into a catalogue with A and B. Plain items skip both clashes
    // without asking. For labels, Yes to all at A also covers B, No is asked for each clash and
    // still lets NEU in, and Cancel at A ends the import before NEU is reached.
    const QList<TCase> cases = {
        {false, {}, {}, {"A", "B", "NEU"}},
        {true, {mrYesToAll}, {2324}, {"1_A", "1_B", "A", "B", "NEU"}},
        {true, {mrNo, mrNo}, {2324, 2324}, {"A", "B", "NEU"}},
        {true, {mrCancel}, {2324}, {"A", "B"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.asked.size());
        TCat cat;
        cat.SetSorted(false);
        cat.SetDisplayMode(cdmEditItems);
        cat.OnInsertItemQuery = Cat.OnInsertItemQuery;
        for (const char *symbol : {"A", "B"}) {
            // The cast gives both branches of the conditional one common type.
            TCatItem *item = c.labels ? static_cast<TCatItem *>(new TLabelItem()) : new TTestProducerItem();
            item->SetSymbol(symbol);
            cat.AddItem(item, true);
        }
        TCatEditTreeList tree;
        tree.SetCat(&cat);
        TBoxAnswers boxes(c.answers);
        tree.LoadItemsFromFile(-1, path);
        EXPECT_EQ(boxes.Asked, c.asked);
        QStringList symbols = SymbolsOf(cat);
        // Sorting puts the digits first, so the renamed 1_A and 1_B come before A in the expected
        // lists.
        symbols.sort();
        EXPECT_EQ(symbols, c.symbols);
    }
}

} // namespace
