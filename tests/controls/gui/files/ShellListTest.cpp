// The file list and its folder watcher over a temporary folder: size texts, sorting and the sort
// arrow, columns, type-ahead, what is listed, opening, renaming, deleting into the trash, cut
// marks, pasting, and watching the folder (also while the list goes away).
#include "controls/gui/files/ShellList.h"

#include "ShellTestFolders.h"
#include "controls/gui/files/FileNotifyWatcher.h"
#include "controls/gui/files/ShellTree.h"
#include "controls/gui/files/ShellVerbs.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QTimer>

namespace {

// The list starts with no folder, so each test populates it directly or through a tree. As a
// member of the derived fixture it is destroyed before the ShellFolders part.
class ShellListTest : public ShellFolders {
protected:
    // A fixed size keeps the header positions that ClickHeader works out independent of the
    // default widget size.
    ShellListTest() { list.resize(500, 300); }
    // Reads the rows top to bottom as the list holds them now, so a comparison with the result
    // checks the sort order as well as the content.
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < list.Count(); ++i)
            names.append(list.Item(i).Name);
        return names;
    }
    // Turns the selected rows into file names, because row numbers change when the list is sorted
    // or a file is added.
    QStringList SelectedNames() const
    {
        QStringList names;
        for (int row : list.SelectedRows())
            names.append(list.Item(row).Name);
        return names;
    }
    // Sorts the way a user does, with a real click on the header section. The kind is first mapped
    // to its present column, since removing a column shifts those after it. A failed ASSERT leaves
    // just this helper: the calling test records the failure and goes on.
    void ClickHeader(int kind)
    {
        const int column = list.ColumnOf(kind);
        ASSERT_GE(column, 0);
        // The middle of the section, away from its edges, where a press could start a resize
        // instead of a click. A section that starts at 150 and is 70 wide is clicked at 185.
        const int x = list.header()->sectionViewportPosition(column) + list.header()->sectionSize(column) / 2;
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, QPoint(x, list.header()->height() / 2));
    }

    TCustomShellList list;
};

} // namespace

TEST(ShellListSizeTest, SizesInKilobytes)
{
    // Sizes are rounded up to units of 1024 bytes, so a single byte already shows as 1 while an
    // empty file stays 0. 1536 bytes are 1.5 units and give 2. 1048576 bytes are 1024 units,
    // written "1.024" with a dot between the thousands.
    const struct {
        qint64 Size;
        const char *Text;
    } cases[] = {
        {0, "0"}, {1, "1"}, {1023, "1"}, {1024, "1"}, {1536, "2"}, {2047, "2"}, {1048576, "1.024"}, {10737418240LL, "10.485.760"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatSizeKB(c.Size), QString::fromLatin1(c.Text)) << c.Size;
    // SizeText gives the same number with the unit added, which is the form shown in the size
    // column.
    EXPECT_EQ(SizeText(1048576), QStringLiteral("1.024 KB"));
}

TEST_F(ShellListTest, ListsOnlyPlainFiles)
{
    MakeDir(QStringLiteral("only/sub"));
    MakeFile(QStringLiteral("target.txt"));
    // The link points to an existing file, so it is left out for being a link and not because its
    // target is missing.
    ASSERT_TRUE(QFile::link(Top(QStringLiteral("target.txt")), Top(QStringLiteral("only/link.txt"))));
    MakeFile(QStringLiteral("only/.hidden"));
    list.Populate(TopPidl(QStringLiteral("only")));
    // The folder holds a sub-folder, a link and a dot file, and none of them may count. The item
    // count and the model's row count are checked separately because they must agree.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.model()->rowCount(), 0);

    // The upper-case extension is deliberate: the filter further down is given as "bmp" and must
    // still match it.
    MakeFile(QStringLiteral("files/a.BMP"), 3);
    MakeFile(QStringLiteral("files/b.txt"), 2000);
    list.Populate(TopPidl(QStringLiteral("files")));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("a.BMP"), QStringLiteral("b.txt")}));
    const int b = list.IndexOf(QStringLiteral("b.txt"));
    // 2000 bytes are about 1.95 units of 1024 and are rounded up to 2.
    EXPECT_EQ(list.model()->index(b, list.ColumnOf(scSize)).data().toString(), QStringLiteral("2 KB"));
    // The filter takes extensions without the dot. The folder is populated again afterwards so
    // that the listing is made with the filter in force.
    list.ExtensionFilter = QStringList{QStringLiteral("bmp")};
    list.Populate(TopPidl(QStringLiteral("files")));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("a.BMP")});
    // A null path is a valid argument that empties the list: the rows go, the folder becomes null
    // and no watcher is left behind.
    list.Populate(TShellPath());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Folder().IsNull());
    EXPECT_EQ(list.Watcher(), nullptr);
}

TEST_F(ShellListTest, SortingBySizeBreaksTiesByNameBothWays)
{
    // Two files share the size 10, and b is created before a, so the order a, b cannot come from
    // the order of creation.
    MakeFile(QStringLiteral("f/b"), 10);
    MakeFile(QStringLiteral("f/a"), 10);
    MakeFile(QStringLiteral("f/c"), 5);
    MakeFile(QStringLiteral("f/d"), 20);
    list.Populate(TopPidl(QStringLiteral("f")));
    // Shown so that the header is laid out before ClickHeader asks for section positions.
    list.show();
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    // Selected before any sorting, so that the check after two sorts can tell a selection tied to
    // the file from one tied to the row.
    list.SelectRow(list.IndexOf(QStringLiteral("b")));

    // The first click on another column sorts it ascending: 5 for c, then 10 for a and b in name
    // order, then 20 for d.
    ClickHeader(scSize);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    EXPECT_EQ(list.SortArrowColumn(), list.ColumnOf(scSize));
    EXPECT_EQ(list.SortArrow(), QStyleOptionHeader::SortUp);
    // A second click on the same column reverses the direction. The tie is reversed too, so the
    // result d, b, a, c is the exact mirror of the ascending order.
    ClickHeader(scSize);
    EXPECT_TRUE(list.Descending());
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("d"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(list.SortArrowColumn(), list.ColumnOf(scSize));
    EXPECT_EQ(list.SortArrow(), QStyleOptionHeader::SortDown);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("b")}) << "the selection follows its file";

    // Changing the column starts ascending again; the descending direction of the size column is
    // not carried over.
    ClickHeader(scName);
    EXPECT_FALSE(list.Descending());
    EXPECT_EQ(list.SortColumn(), int(scName));
    EXPECT_EQ(list.SortArrowColumn(), list.ColumnOf(scName));
    EXPECT_EQ(list.SortArrow(), QStyleOptionHeader::SortUp);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
}

TEST_F(ShellListTest, ARemovedColumnComesBackInMenuOrderWithItsWidth)
{
    EXPECT_EQ(list.ColumnKinds(), (QList<int>{scName, scSize, scType, scModified}));
    QMenu *menu = list.ColumnMenu();
    // The menu's actions can be indexed by column kind. The name column's action is disabled, so
    // the user cannot switch that column off.
    EXPECT_FALSE(menu->actions()[scName]->isEnabled());
    // An odd width, so that the value found after the column returns can be recognised as this one
    // and not a default.
    list.setColumnWidth(list.ColumnOf(scSize), 77);
    // Triggering the action toggles the column: it disappears here, and the same action brings it
    // back below.
    menu->actions()[scSize]->trigger();
    EXPECT_EQ(list.ColumnKinds(), (QList<int>{scName, scType, scModified}));
    EXPECT_FALSE(menu->actions()[scSize]->isChecked());
    // With the size column gone, the type column is one place further left. Its new width must
    // move along with it when the size column is put back in front of it.
    list.setColumnWidth(list.ColumnOf(scType), 61);
    menu->actions()[scSize]->trigger();
    EXPECT_EQ(list.ColumnKinds(), (QList<int>{scName, scSize, scType, scModified}));
    EXPECT_TRUE(menu->actions()[scSize]->isChecked());
    EXPECT_EQ(list.columnWidth(list.ColumnOf(scSize)), 77);
    EXPECT_EQ(list.columnWidth(list.ColumnOf(scType)), 61);
    // Column 1 carries the size heading again, so the header texts follow the columns that are
    // present and not a fixed numbering.
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Größe"));
    // Even a direct call, past the disabled menu entry, leaves the name column in first place.
    list.HideColumn(scName);
    EXPECT_EQ(list.ColumnKinds().first(), int(scName));
}

TEST_F(ShellListTest, TypeAheadEndsAfterOnePass)
{
    // Mixed case on purpose: the rows come out as Alpha 0, beta 1, Gamma 2, and the searches below
    // use the other case.
    for (const char *name : {"Alpha", "beta", "Gamma"})
        MakeFile(QStringLiteral("f/") + QString::fromLatin1(name));
    list.Populate(TopPidl(QStringLiteral("f")));
    ASSERT_EQ(list.Count(), 3);
    // A text that matches nothing must give -1 after one pass, wherever the search starts, instead
    // of circling for ever. "al" from row 1 looks at beta and Gamma and reaches Alpha at row 0 if
    // it may wrap, otherwise it finds nothing. "b" from row 1 finds row 1 itself, so the start row
    // is included in the search.
    const struct {
        const char *Text;
        int Start;
        bool Wrap;
        int Expected;
    } cases[] = {
        {"zz", 0, true, -1}, {"zz", 2, true, -1}, {"zz", 1, false, -1}, {"al", 1, true, 0},
        {"al", 1, false, -1}, {"GA", 0, false, 2}, {"b", 1, false, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(list.FindItem(QString::fromLatin1(c.Text), c.Start, c.Wrap), c.Expected) << c.Text << " " << c.Start;
}

TEST_F(ShellListTest, EnterOpensUnlessAltIsHeld)
{
    MakeFile(QStringLiteral("f/a.txt"));
    MakeFile(QStringLiteral("f/b.txt"));
    // Declared before the replacement handler that refers to it, so that it outlives the handler.
    QStringList opened;
    // The opening service is replaced by one that notes the path, so that no program is started by
    // the test.
    TScopedValue open(ShellServices().Open, std::function<bool(const QString &)>([&](const QString &path) {
                          opened.append(path);
                          return true;
                      }));
    list.Populate(TopPidl(QStringLiteral("f")));
    list.selectAll();
    // Alt+Enter must not open anything, even with both files selected.
    QTest::keyClick(&list, Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(opened.isEmpty());
    // Enter opens the whole selection, one call for each file with its full path, in row order.
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(opened, (QStringList{Top(QStringLiteral("f/a.txt")), Top(QStringLiteral("f/b.txt"))}));
}

TEST_F(ShellListTest, RenamingKeepsThePlaceOrRefuses)
{
    MakeFile(QStringLiteral("f/a.txt"));
    MakeFile(QStringLiteral("f/b.txt"));
    MakeFile(QStringLiteral("f/c.txt"));
    list.Populate(TopPidl(QStringLiteral("f")));
    ASSERT_EQ(list.Count(), 3);
    // The three refusals differ: a name already used by a neighbour, a name with a path separator
    // and the folder's own dot entry. Each returns false, shows one error box and leaves the item
    // as it was.
    for (const char *name : {"c.txt", "x/y", "."}) {
        EXPECT_FALSE(list.RenameItem(0, QString::fromLatin1(name))) << name;
        EXPECT_EQ(list.Item(0).Name, QStringLiteral("a.txt"));
    }
    EXPECT_EQ(BoxTexts(MB_ICONERROR).size(), 3);
    EXPECT_TRUE(QFileInfo::exists(Top(QStringLiteral("f/a.txt"))));
    EXPECT_TRUE(list.RenameItem(0, QStringLiteral("z.txt")));
    // The renamed item stays in row 0 although z.txt would sort last, so the row does not jump
    // away under the user.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("z.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}));
    EXPECT_TRUE(QFileInfo::exists(Top(QStringLiteral("f/z.txt"))));
    EXPECT_TRUE(list.Watcher() && list.Watcher()->Active()) << "the watcher runs again after renaming";
}

TEST_F(ShellListTest, DeleteAsksAndMovesToTheTrash)
{
    // The files differ in size, so each can be recognised in the trash by its length.
    MakeFile(QStringLiteral("f/a.txt"), 1);
    MakeFile(QStringLiteral("f/b.txt"), 2);
    MakeFile(QStringLiteral("f/keep.txt"), 3);
    list.Populate(TopPidl(QStringLiteral("f")));
    list.SelectRow(list.IndexOf(QStringLiteral("a.txt")));
    // The second argument adds the row to the selection instead of replacing it.
    list.SelectRow(list.IndexOf(QStringLiteral("b.txt")), true);
    // Answer is what the message boxes return in these tests. It has to be set before the key is
    // sent, because the question is put and answered while the key is handled.
    Answer = mrNo;
    QTest::keyClick(&list, Qt::Key_Delete);
    // One question covers both selected files.
    ASSERT_EQ(BoxTexts(MB_ICONQUESTION).size(), 1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(QFileInfo::exists(Top(QStringLiteral("f/a.txt"))));
    Answer = mrYes;
    QTest::keyClick(&list, Qt::Key_Delete);
    // The rows are gone as soon as the key has been handled, without waiting for a folder
    // notification.
    EXPECT_EQ(Names(), QStringList{QStringLiteral("keep.txt")});
    EXPECT_EQ(QFileInfo(TrashFile(QStringLiteral("a.txt"))).size(), 1);
    EXPECT_EQ(QFileInfo(TrashFile(QStringLiteral("b.txt"))).size(), 2);
}

TEST_F(ShellListTest, ClipboardItemsShowTheCutLookUntilItChanges)
{
    MakeFile(QStringLiteral("f/a.txt"));
    MakeFile(QStringLiteral("f/b.txt"));
    list.Populate(TopPidl(QStringLiteral("f")));
    list.SelectRow(list.IndexOf(QStringLiteral("a.txt")));
    // Copying marks the item just as cutting does, so both keys run through the same checks.
    for (Qt::Key key : {Qt::Key_C, Qt::Key_X}) {
        QTest::keyClick(&list, key, Qt::ControlModifier);
        EXPECT_TRUE(list.Item(list.IndexOf(QStringLiteral("a.txt"))).Cut) << key;
        EXPECT_FALSE(list.Item(list.IndexOf(QStringLiteral("b.txt"))).Cut) << key;
    }
    // A re-read keeps the marks.
    list.Populate(list.Folder());
    EXPECT_TRUE(list.Item(list.IndexOf(QStringLiteral("a.txt"))).Cut);
    // Any other clipboard content ends the mark at once; the list is not populated again here.
    QGuiApplication::clipboard()->setText(QStringLiteral("other"));
    EXPECT_FALSE(list.Item(list.IndexOf(QStringLiteral("a.txt"))).Cut);
}

TEST_F(ShellListTest, PasteThroughTheTreeAsksBeforeReplacing)
{
    // The sizes 5 and 9 tell which of the two files named a.txt is in place after each paste.
    MakeFile(QStringLiteral("from/a.txt"), 5);
    MakeFile(QStringLiteral("to/a.txt"), 9);
    TShellTree tree;
    // Without a delay the list follows Navigate immediately, which the check straight after it
    // relies on.
    tree.ChangeDelay = 0;
    tree.SetRootName(Top());
    tree.SetShellList(&list);
    tree.Navigate(TopPidl(QStringLiteral("to")));
    EXPECT_EQ(list.Folder(), TopPidl(QStringLiteral("to")));
    // The last argument is false for a copy and true for a cut, which decides whether the source
    // survives the paste.
    PutItemsOnClipboard({TopPidl(QStringLiteral("from/a.txt"))}, false);
    Answer = mrNo;
    // The answer No leaves the target untouched. The clipboard keeps its items, so the same paste
    // can be repeated with Yes.
    QTest::keyClick(&list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(QFileInfo(Top(QStringLiteral("to/a.txt"))).size(), 9);
    Answer = mrYes;
    QTest::keyClick(&list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(QFileInfo(Top(QStringLiteral("to/a.txt"))).size(), 5);
    EXPECT_EQ(QFileInfo(Top(QStringLiteral("from/a.txt"))).size(), 5) << "copied, not moved";
    // The replaced file is not lost: its 9 bytes are found in the trash.
    EXPECT_EQ(QFileInfo(TrashFile(QStringLiteral("a.txt"))).size(), 9);
    EXPECT_EQ(BoxTexts(MB_ICONQUESTION).size(), 2);
}

TEST_F(ShellListTest, TheTreeAndTheListFollowEachOther)
{
    MakeFile(QStringLiteral("a/in-a.txt"));
    MakeFile(QStringLiteral("b/in-b.txt"));
    // Held by pointer so that it can be destroyed while the list lives on.
    auto tree = std::make_unique<TShellTree>();
    tree->ChangeDelay = 0;
    tree->SetRootName(Top());
    tree->SetShellList(&list);
    EXPECT_EQ(list.ShellTree(), tree.get());
    tree->Navigate(TopPidl(QStringLiteral("b")));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("in-b.txt")});
    tree->Navigate(TopPidl(QStringLiteral("a")));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("in-a.txt")});
    // A tree that goes leaves an empty list behind.
    tree.reset();
    // The list drops its link to the tree as well as its items, so no pointer to the destroyed
    // tree remains.
    EXPECT_EQ(list.ShellTree(), nullptr);
    EXPECT_EQ(list.Count(), 0);
    // A list that goes is forgotten by its tree.
    TShellTree other;
    {
        TCustomShellList shortLived;
        other.SetShellList(&shortLived);
    }
    EXPECT_EQ(other.ShellList(), nullptr);
}

TEST_F(ShellListTest, AFileCopiedInAppearsAndTheSelectionStays)
{
    MakeFile(QStringLiteral("f/b.txt"));
    MakeFile(QStringLiteral("f/d.txt"));
    list.Populate(TopPidl(QStringLiteral("f")));
    list.SelectRow(list.IndexOf(QStringLiteral("d.txt")));
    // The watcher must already be running, otherwise the copy below could go unnoticed and the
    // wait would fail.
    ASSERT_TRUE(list.Watcher() && list.Watcher()->Active());
    QSignalSpy notified(list.Watcher(), &TFileNotifyWatcher::Notified);
    ASSERT_TRUE(QFile::copy(Top(QStringLiteral("f/b.txt")), Top(QStringLiteral("f/a.txt"))));
    ASSERT_TRUE(WaitFor(notified, [&] { return list.Count() == 3; }));
    // The new file is sorted in at the front. That moves d.txt from row 1 to row 2, and both the
    // selection and the current row have to move with it.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("d.txt")}));
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("d.txt")});
    EXPECT_EQ(list.currentIndex().row(), 2);
}

TEST_F(ShellListTest, ADeletedFolderEndsItsWatcherAndTheItemsStay)
{
    MakeFile(QStringLiteral("f/a.txt"));
    list.Populate(TopPidl(QStringLiteral("f")));
    // The pointer is kept to follow this one watcher through its end. It must not be used after
    // the list is populated with another folder.
    TFileNotifyWatcher *watcher = list.Watcher();
    ASSERT_TRUE(watcher && watcher->Active());
    QSignalSpy ended(watcher, &TFileNotifyWatcher::Ended);
    QSignalSpy notified(watcher, &TFileNotifyWatcher::Notified);
    ASSERT_TRUE(QDir(Top(QStringLiteral("f"))).removeRecursively());
    ASSERT_TRUE(WaitFor(ended, [&] { return ended.count() == 1; }));
    EXPECT_FALSE(watcher->Active());
    // The loss of the folder is reported through Ended alone. A Notified here would make the list
    // re-read a folder that is gone, and the items would vanish.
    EXPECT_EQ(notified.count(), 0);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("a.txt")});
    // Another folder: the ended watcher is simply dropped.
    MakeFile(QStringLiteral("g/x.txt"));
    list.Populate(TopPidl(QStringLiteral("g")));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("x.txt")});
    // The new folder gets a running watcher, so an ended one does not stop later folders from
    // being watched.
    ASSERT_TRUE(list.Watcher());
    EXPECT_TRUE(list.Watcher()->Active());
}

TEST_F(ShellListTest, NoCallbackReachesAWatcherOrListThatIsGone)
{
    MakeDir(QStringLiteral("f"));
    int gone = 0;
    int staying = 0;
    // Three watchers look at the same folder: this one, the witness and the one inside the doomed
    // list. The first and the last are destroyed during the test.
    auto watcher = std::make_unique<TFileNotifyWatcher>(Top(QStringLiteral("f")), [&] { ++gone; });
    // The witness stays alive and proves that the change was really delivered. Without it, a count
    // of zero for the destroyed watcher could simply mean that nothing had happened yet.
    TFileNotifyWatcher witness(Top(QStringLiteral("f")), [&] { ++staying; });
    auto doomed = std::make_unique<TCustomShellList>();
    doomed->Populate(TopPidl(QStringLiteral("f")));
    QSignalSpy seen(&witness, &TFileNotifyWatcher::Notified);

    MakeFile(QStringLiteral("f/new.txt"));
    // The change has reached the watcher; its callback is pending when both go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->Pending() && doomed->Watcher()->Pending(); }));
    // Both go in the short time between noticing the change and calling back, which is when a late
    // callback would reach a destroyed object.
    watcher.reset();
    doomed.reset();
    ASSERT_TRUE(WaitFor(seen, [&] { return staying > 0; }));
    EXPECT_EQ(gone, 0);
}

// The tree and the list side by side, a file being renamed and the tree's context menu open; saved
// to $ZRG_SHOTS when set.
TEST_F(ShellListTest, TreeAndListSideBySide)
{
    for (const char *folder : {"Bilder/Symbole", "Bilder/Werkzeuge", "Vorlagen"})
        MakeDir(QString::fromLatin1(folder));
    MakeFile(QStringLiteral("Bilder/Symbole/heizkoerper.bmp"), 822);
    MakeFile(QStringLiteral("Bilder/Symbole/ventil.bmp"), 1536);
    MakeFile(QStringLiteral("Bilder/Symbole/rohr.bmp"), 4000);
    MakeFile(QStringLiteral("Bilder/Symbole/liesmich.txt"), 120);
    // The window lives on the stack and owns the tree and the list as child widgets, so they are
    // created with new and never deleted here.
    QWidget window;
    window.resize(760, 320);
    auto *layout = new QHBoxLayout(&window);
    auto *tree = new TShellTree(&window);
    layout->addWidget(tree, 2);
    auto *files = new TCustomShellList(&window);
    layout->addWidget(files, 5);
    tree->ChangeDelay = 0;
    tree->SetRootName(Top());
    tree->SetShellList(files);
    tree->Navigate(TopPidl(QStringLiteral("Bilder/Symbole")));
    files->setColumnWidth(0, 150);
    files->setColumnWidth(1, 70);
    files->setColumnWidth(2, 130);
    files->setColumnWidth(3, 130);
    window.show();
    // Put on the clipboard as cut, so that one file in the picture shows the cut look.
    PutItemsOnClipboard({TopPidl(QStringLiteral("Bilder/Symbole/rohr.bmp"))}, true);
    files->SelectRow(files->IndexOf(QStringLiteral("ventil.bmp")));
    files->BeginRenameFocused();
    EXPECT_TRUE(files->IsEditing());

    QStringList entries;
    QImage shot;
    // Set up before the event is sent, because the context menu runs its own event loop and
    // sendEvent does not return until the menu is closed. The timer fires inside that loop, while
    // the menu is open.
    QTimer::singleShot(0, [&] {
        // If no menu is open, the picture stays null and the assertion after the event fails.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                entries.append(action->text());
        // The menu is a window of its own and is missing from this grab, so it is painted on top
        // at its position converted to the window's coordinates.
        shot = window.grab().toImage();
        QPainter painter(&shot);
        painter.drawPixmap(window.mapFromGlobal(menu->pos()), menu->grab());
        // Closing the menu ends its event loop and lets the test go on; without this the test
        // would hang.
        menu->close();
    });
    // The point lies on the current node, 4 pixels from its left edge and at half its height, so
    // that the menu opens for that folder.
    const QRect rect = tree->visualItemRect(tree->currentItem());
    const QPoint point(rect.left() + 4, rect.center().y());
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, tree->viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(tree->viewport(), &event);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Öffnen"), QStringLiteral("Ausschneiden"), QStringLiteral("Kopieren"),
                                    QStringLiteral("Einfügen"), QStringLiteral("Neuer Ordner"), QStringLiteral("Umbenennen"),
                                    QStringLiteral("Löschen")}));
    ASSERT_FALSE(shot.isNull());
    const QString folder = qEnvironmentVariable("ZRG_SHOTS");
    if (!folder.isEmpty())
        shot.save(folder + QStringLiteral("/shell-tree-and-list.png"));
}
