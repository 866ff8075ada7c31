// The folder tree over a temporary folder: history, navigation and re-rooting, filling on demand,
// refreshing with F5 and Alt+F5, new folders, renaming, deleting into the trash, cut marks and
// keeping current with changes on disk.
#include "controls/gui/files/ShellTree.h"

#include "ShellTestFolders.h"
#include "controls/VisualServices.h"
#include "controls/gui/files/ShellVerbs.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>

#include <cerrno>
#include <cstring>

namespace {

// Each test starts with its own tree and has to give it a root before nodes can be looked up.
class ShellTreeTest : public ShellFolders {
protected:
    ShellTreeTest()
    {
        tree.resize(300, 400);
        // With no delay a selection takes effect at once, so most tests can check results without
        // waiting. The test for delayed clicks sets its own value.
        tree.ChangeDelay = 0;
    }
    // Looks through the children loaded so far and does not trigger loading. A null node or an
    // unknown name gives null, so callers assert the result before using it.
    QTreeWidgetItem *Child(QTreeWidgetItem *node, const QString &name) const
    {
        for (int i = 0; node && i < node->childCount(); ++i)
            if (node->child(i)->text(0) == name)
                return node->child(i);
        return nullptr;
    }
    // The names in display order, or an empty list for a null node.
    QStringList Children(QTreeWidgetItem *node) const
    {
        QStringList names;
        for (int i = 0; node && i < node->childCount(); ++i)
            names.append(node->child(i)->text(0));
        return names;
    }
    QTreeWidgetItem *Root() const { return tree.topLevelItem(0); }
    // Dereferences the optional history, so StartHistory must have been called before.
    QList<TShellPath> HistoryPaths() const
    {
        QList<TShellPath> paths;
        for (const THistoryItem &item : *tree.History())
            paths.append(item.Path);
        return paths;
    }

    TShellTree tree;
};

} // namespace

TEST_F(ShellTreeTest, HistoryTakesEachNewSelectionOnce)
{
    MakeDir(QStringLiteral("a"));
    MakeDir(QStringLiteral("b"));
    tree.SetRootName(Top());
    EXPECT_FALSE(tree.History().has_value());
    int fired = 0;
    // Installed before StartHistory, because the first entry already fires the event.
    tree.OnHistory = [&](QObject *sender) {
        EXPECT_EQ(sender, &tree);
        ++fired;
    };
    tree.StartHistory();
    ASSERT_TRUE(tree.History().has_value());
    // Starting the history records the folder selected at that moment, here the root.
    EXPECT_EQ(HistoryPaths(), QList<TShellPath>{TopPidl()});

    // The same folder selected again (the tree rebuilt) adds nothing.
    tree.Rebuild();
    EXPECT_EQ(tree.History()->size(), 1);
    tree.Navigate(TopPidl(QStringLiteral("a")));
    // One event came from StartHistory and one from going to a; the rebuild in between fired none.
    EXPECT_EQ(fired, 2);
    // Navigating to the selected folder does nothing at all.
    tree.Navigate(TopPidl(QStringLiteral("a")));
    // A trailing slash still names the selected folder, so this counts as no change.
    tree.SetPath(Top(QStringLiteral("a")) + QStringLiteral("/"));
    EXPECT_EQ(fired, 2);
    tree.Navigate(TopPidl(QStringLiteral("b")));
    tree.Navigate(TopPidl(QStringLiteral("a")));
    // Folder a appears twice because b was visited in between. Just an immediate repeat of the
    // same folder is left out.
    EXPECT_EQ(HistoryPaths(), (QList<TShellPath>{TopPidl(), TopPidl(QStringLiteral("a")), TopPidl(QStringLiteral("b")),
                                                  TopPidl(QStringLiteral("a"))}));
    // Two events so far plus one each for going to b and back to a.
    EXPECT_EQ(fired, 4);
    // An entry also stores the root name that was in force, not just the folder.
    EXPECT_EQ(tree.History()->last().RootName, Top());
    // An unknown path raises and keeps the selection.
    EXPECT_THROW(tree.SetPath(Top(QStringLiteral("missing"))), EShellError);
    EXPECT_EQ(tree.SelectedPidl(), TopPidl(QStringLiteral("a")));
}

TEST_F(ShellTreeTest, ClickingTwiceAppliesTheDelayedChangeOnce)
{
    MakeDir(QStringLiteral("a"));
    tree.SetRootName(Top());
    tree.StartHistory();
    tree.ChangeDelay = 100000;  // the change would come only with the next click
    // Shown so that the nodes have a place on screen for the clicks below.
    tree.show();
    QTreeWidgetItem *a = Child(Root(), QStringLiteral("a"));
    ASSERT_TRUE(a);
    const QPoint point = tree.visualItemRect(a).center();
    // The first click moves the current node at once, but the history still holds just the root
    // because the change is waiting for its delay.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(tree.currentItem(), a);
    EXPECT_EQ(tree.History()->size(), 1);
    // The second click on the same node applies the waiting change at once and adds a single
    // entry, not one for each click.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(HistoryPaths(), (QList<TShellPath>{TopPidl(), TopPidl(QStringLiteral("a"))}));
}

TEST_F(ShellTreeTest, NavigatingOutsideTheRootReRootsAtTheTop)
{
    MakeDir(QStringLiteral("a/inner"));
    MakeDir(QStringLiteral("b/deep"));
    tree.SetRootName(Top(QStringLiteral("a")));
    EXPECT_TRUE(tree.rootIsDecorated());
    EXPECT_EQ(tree.GetSelectedPath(), Top(QStringLiteral("a")));
    // A folder below the present root is reached without changing the root.
    tree.Navigate(TopPidl(QStringLiteral("a/inner")));
    EXPECT_EQ(tree.RootName(), Top(QStringLiteral("a")));

    // The target lies beside the root folder a, so it cannot be reached from there. The tree takes
    // the desktop as its root and is filled down to the target.
    tree.Navigate(TopPidl(QStringLiteral("b/deep")));
    EXPECT_EQ(tree.RootName(), QStringLiteral("rsDesktop"));
    EXPECT_EQ(TCustomShellTree::NodePidl(Root()), PidlDesktop());
    // Root decoration goes with an ordinary folder as root and is switched off for the desktop.
    EXPECT_FALSE(tree.rootIsDecorated());
    EXPECT_EQ(tree.SelectedPidl(), TopPidl(QStringLiteral("b/deep")));
    EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("deep"));

    // An unknown root name leaves the name empty and raises.
    EXPECT_THROW(tree.SetRootName(Top(QStringLiteral("missing"))), EShellError);
    EXPECT_TRUE(tree.RootName().isEmpty());
}

TEST_F(ShellTreeTest, FillingOnDemandDropsAButtonWithoutSubFolders)
{
    MakeDir(QStringLiteral("a/sub"));
    MakeDir(QStringLiteral("empty"));
    tree.SetRootName(Top());
    QTreeWidgetItem *a = Child(Root(), QStringLiteral("a"));
    QTreeWidgetItem *empty = Child(Root(), QStringLiteral("empty"));
    ASSERT_TRUE(a && empty);
    // The button is decided by looking for sub-folders without loading them: a has a button but no
    // child nodes yet.
    EXPECT_EQ(a->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(empty->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    EXPECT_EQ(a->childCount(), 0);
    // The sub-folder goes before the first expansion: the button goes at that expansion.
    ASSERT_TRUE(QDir(Top(QStringLiteral("a"))).rmdir(QStringLiteral("sub")));
    a->setExpanded(true);
    EXPECT_EQ(a->childCount(), 0);
    EXPECT_EQ(a->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
}

TEST_F(ShellTreeTest, F5RevalidatesAndAltF5DropsCollapsedChildren)
{
    MakeDir(QStringLiteral("a/x"));
    MakeDir(QStringLiteral("a/y"));
    tree.SetRootName(Top());
    QTreeWidgetItem *a = Child(Root(), QStringLiteral("a"));
    ASSERT_TRUE(a);
    // Opening loads the children and closing keeps them, which gives a collapsed node with loaded
    // children for both kinds of refresh.
    a->setExpanded(true);
    a->setExpanded(false);
    EXPECT_EQ(Children(a), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    ASSERT_TRUE(QDir(Top(QStringLiteral("a"))).rmdir(QStringLiteral("y")));
    MakeDir(QStringLiteral("a/z"));
    // F5 compares the loaded children with the disk, even below a collapsed node: y goes, z comes
    // and x stays. The node is not opened by it.
    QTest::keyClick(&tree, Qt::Key_F5);
    EXPECT_EQ(Children(a), (QStringList{QStringLiteral("x"), QStringLiteral("z")}));
    EXPECT_FALSE(a->isExpanded());

    // Alt+F5 throws the loaded children of a collapsed node away but leaves its button, so the
    // next expansion reads the folder afresh.
    QTest::keyClick(&tree, Qt::Key_F5, Qt::AltModifier);
    EXPECT_EQ(a->childCount(), 0);
    EXPECT_EQ(a->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    a->setExpanded(true);
    EXPECT_EQ(Children(a), (QStringList{QStringLiteral("x"), QStringLiteral("z")}));
}

TEST_F(ShellTreeTest, NewFolderTakesTheNextFreeNumber)
{
    // An empty folder starts at number 1. With 1 and 2 taken, the next is 3.
    const struct {
        QStringList Existing;
        const char *Expected;
    } cases[] = {
        {{}, "Neuer Ordner (1)"},
        {{QStringLiteral("Neuer Ordner (1)"), QStringLiteral("Neuer Ordner (2)")}, "Neuer Ordner (3)"},
    };
    int n = 0;
    for (const auto &c : cases) {
        // Each round works in its own folder, f1 and then f2, so that one case cannot use up
        // numbers for the next.
        const QString folder = QStringLiteral("f%1").arg(++n);
        MakeDir(folder);
        for (const QString &name : c.Existing)
            MakeDir(folder + QLatin1Char('/') + name);
        // Set again in each round so that the tree shows the folder just made on disk.
        tree.SetRootName(Top());
        QTreeWidgetItem *node = Child(Root(), folder);
        ASSERT_TRUE(node);
        tree.NewFolder(node);
        const QString expected = QString::fromUtf8(c.Expected);
        EXPECT_TRUE(QFileInfo(Top(folder + QLatin1Char('/') + expected)).isDir()) << c.Expected;
        ASSERT_GT(node->childCount(), 0);
        // The new folder is put first, even in f2 where folders numbered 1 and 2 exist, and is not
        // sorted in.
        EXPECT_EQ(node->child(0)->text(0), expected);
        EXPECT_TRUE(node->isExpanded());
        EXPECT_TRUE(tree.IsEditing()) << "the new folder's name is edited";
        // Opening the node reads the disk, where the new folder already exists. It must not be
        // added a second time.
        EXPECT_EQ(Children(node).count(expected), 1);
        // The number is part of the name from the first folder on; the bare name is not used.
        EXPECT_FALSE(QFileInfo::exists(Top(folder + QStringLiteral("/Neuer Ordner"))));
    }
}

TEST_F(ShellTreeTest, NewFolderBeepsOrShowsTheSystemsMessage)
{
    MakeDir(QStringLiteral("gone"));
    MakeDir(QStringLiteral("full"));
    // A file, not a folder, holds the first name. The search for a free number does not skip it,
    // so creating the folder fails with the system's "already exists" error.
    MakeFile(QStringLiteral("full/Neuer Ordner (1)"));
    tree.SetRootName(Top());
    int beeps = 0;
    // The beep is replaced by a counter, which also keeps the test silent.
    TScopedValue beep(VisualServices().Beep, std::function<void()>([&] { ++beeps; }));

    QTreeWidgetItem *gone = Child(Root(), QStringLiteral("gone"));
    ASSERT_TRUE(gone);
    // Removed on disk while its node is still in the tree, as when another program deletes it.
    ASSERT_TRUE(QDir(Top()).rmdir(QStringLiteral("gone")));
    tree.NewFolder(gone);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(gone->childCount(), 0);

    QTreeWidgetItem *full = Child(Root(), QStringLiteral("full"));
    ASSERT_TRUE(full);
    // A direct call lets the error out as an exception. Its text is kept to compare with the box
    // shown for the key.
    const QString message = MessageOf<EShellError>([&] { tree.NewFolder(full); });
    // The reason is taken from strerror and converted from the local encoding, so the check does
    // not depend on the system's language.
    EXPECT_TRUE(message.contains(QString::fromLocal8Bit(std::strerror(EEXIST)))) << message.toStdString();
    EXPECT_EQ(full->childCount(), 0);
    // With the Insert key the message is shown.
    tree.setCurrentItem(full);
    // The key handler catches the same error and shows it in a box, since an exception must not
    // escape into the event loop.
    QTest::keyClick(&tree, Qt::Key_Insert);
    EXPECT_EQ(BoxTexts(MB_ICONERROR), QStringList{message});
    EXPECT_EQ(full->childCount(), 0);
    EXPECT_EQ(beeps, 1);
}

TEST_F(ShellTreeTest, RenamingKeepsTheNodeWhenRefused)
{
    MakeDir(QStringLiteral("a/inner"));
    // The folder b has an inner too, so that a refused rename of a to b can be seen to have left
    // b's content alone.
    MakeDir(QStringLiteral("b/inner"));
    tree.SetRootName(Top());
    QTreeWidgetItem *a = Child(Root(), QStringLiteral("a"));
    ASSERT_TRUE(a);
    // Opened so that a child node is loaded; its path has to change along with that of its parent.
    a->setExpanded(true);
    QList<QTreeWidgetItem *> renamed;
    tree.OnRenamed = [&](QObject *, QTreeWidgetItem *node) { renamed.append(node); };
    // A name already taken, a name with a separator and the parent entry. Each is refused with one
    // error box, and the node keeps its text and its path.
    for (const char *name : {"b", "x/y", ".."}) {
        EXPECT_FALSE(tree.RenameNode(a, QString::fromUtf8(name))) << name;
        EXPECT_EQ(a->text(0), QStringLiteral("a"));
        EXPECT_EQ(TCustomShellTree::NodePidl(a), TopPidl(QStringLiteral("a")));
    }
    EXPECT_EQ(BoxTexts(MB_ICONERROR).size(), 3);
    EXPECT_TRUE(renamed.isEmpty());
    EXPECT_TRUE(QFileInfo(Top(QStringLiteral("b/inner"))).isDir());

    // Through the editor, as the user does it.
    tree.setCurrentItem(a);
    QTest::keyClick(&tree, Qt::Key_F2);
    // The line edit is created inside the viewport while editing, so it can be found just after
    // F2.
    auto *editor = tree.viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("c"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::sendPostedEvents();  // the editor commits through a queued call
    EXPECT_EQ(a->text(0), QStringLiteral("c"));
    EXPECT_EQ(TCustomShellTree::NodePidl(a), TopPidl(QStringLiteral("c")));
    // The child's stored path has to follow the new name, otherwise it would point to a folder
    // that no longer exists.
    EXPECT_EQ(TCustomShellTree::NodePidl(a->child(0)), TopPidl(QStringLiteral("c/inner")));
    // One event for the one successful rename; the three refusals fired none.
    EXPECT_EQ(renamed, QList<QTreeWidgetItem *>{a});
    EXPECT_TRUE(QFileInfo(Top(QStringLiteral("c/inner"))).isDir());
    // The top can never be renamed.
    EXPECT_FALSE(tree.CanEdit(nullptr));
}

TEST_F(ShellTreeTest, DeleteAsksAndMovesToTheTrash)
{
    MakeDir(QStringLiteral("keep"));
    // The folder has content, so the test shows that a whole branch goes to the trash with its
    // structure kept.
    MakeDir(QStringLiteral("old/file"));
    tree.SetRootName(Top());
    QTreeWidgetItem *old = Child(Root(), QStringLiteral("old"));
    ASSERT_TRUE(old);
    tree.setCurrentItem(old);
    Answer = mrNo;
    QTest::keyClick(&tree, Qt::Key_Delete);
    EXPECT_EQ(BoxTexts(MB_ICONQUESTION).size(), 1);
    EXPECT_TRUE(QFileInfo(Top(QStringLiteral("old/file"))).isDir());
    // The same node object is still there after No, not one rebuilt for the same folder.
    EXPECT_EQ(Child(Root(), QStringLiteral("old")), old);

    Answer = mrYes;
    QTest::keyClick(&tree, Qt::Key_Delete);
    EXPECT_FALSE(QFileInfo::exists(Top(QStringLiteral("old"))));
    EXPECT_TRUE(QFileInfo(TrashFile(QStringLiteral("old/file"))).isDir());
    EXPECT_EQ(Children(Root()), QStringList{QStringLiteral("keep")});
    // When the selected node goes, the selection moves to its parent.
    EXPECT_EQ(tree.SelectedPidl(), TopPidl());
}

TEST_F(ShellTreeTest, ClipboardItemsShowTheCutLookUntilItChanges)
{
    MakeDir(QStringLiteral("a"));
    MakeDir(QStringLiteral("b"));
    tree.SetRootName(Top());
    QTreeWidgetItem *a = Child(Root(), QStringLiteral("a"));
    QTreeWidgetItem *b = Child(Root(), QStringLiteral("b"));
    tree.setCurrentItem(a);
    QTest::keyClick(&tree, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(TCustomShellTree::IsCutNode(a));
    EXPECT_FALSE(TCustomShellTree::IsCutNode(b));
    // Filled without using the tree's own keys. The tree still notices it, and the mark moves from
    // a to b.
    PutItemsOnClipboard({TopPidl(QStringLiteral("b"))}, true);
    EXPECT_FALSE(TCustomShellTree::IsCutNode(a));
    EXPECT_TRUE(TCustomShellTree::IsCutNode(b));
    // Plain text holds no items, so no node may keep the mark.
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    EXPECT_FALSE(TCustomShellTree::IsCutNode(b));
}

TEST_F(ShellTreeTest, PasteMovesCutFoldersAndAsksBeforeReplacing)
{
    // Both folders named a hold a differently named file, which makes a replaced folder
    // distinguishable from a merged one.
    MakeDir(QStringLiteral("from/a"));
    MakeFile(QStringLiteral("from/a/new.txt"));
    MakeDir(QStringLiteral("to/a"));
    MakeFile(QStringLiteral("to/a/old.txt"));
    tree.SetRootName(Top());
    PutItemsOnClipboard({TopPidl(QStringLiteral("from/a"))}, true);
    tree.setCurrentItem(Child(Root(), QStringLiteral("to")));
    // After No both folders are as before and the cut items are still on the clipboard, so the
    // second paste needs no new cut.
    Answer = mrNo;
    QTest::keyClick(&tree, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(Top(QStringLiteral("to/a/old.txt"))));
    EXPECT_TRUE(QFileInfo::exists(Top(QStringLiteral("from/a/new.txt"))));
    ASSERT_EQ(BoxTexts(MB_ICONQUESTION).size(), 1);
    Answer = mrYes;
    QTest::keyClick(&tree, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(Top(QStringLiteral("to/a/new.txt"))));
    // The items were cut, so the source folder is gone after the paste, where a copy would have
    // left it.
    EXPECT_FALSE(QFileInfo::exists(Top(QStringLiteral("from/a"))));
    // The old folder went to the trash as a whole before the new one took its place; its file was
    // not mixed into the new folder.
    EXPECT_TRUE(QFileInfo::exists(TrashFile(QStringLiteral("a/old.txt"))));
}

TEST_F(ShellTreeTest, ChangesOnDiskKeepTheTreeCurrent)
{
    MakeDir(QStringLiteral("a/inner"));
    tree.SetRootName(Top());
    QTreeWidgetItem *a = Child(Root(), QStringLiteral("a"));
    ASSERT_TRUE(a);
    a->setExpanded(true);
    QList<QTreeWidgetItem *> renamed;
    tree.OnRenamed = [&](QObject *, QTreeWidgetItem *node) { renamed.append(node); };
    // Created before anything changes on disk, so that no signal is missed while waiting.
    QSignalSpy changes(&tree.Watcher(), &QFileSystemWatcher::directoryChanged);

    // Renamed behind the tree's back, directly on disk. The tree has to recognise this as a rename
    // and not as one folder lost and another found.
    ASSERT_TRUE(QDir(Top()).rename(QStringLiteral("a"), QStringLiteral("renamed")));
    ASSERT_TRUE(WaitFor(changes, [&] { return a->text(0) == QStringLiteral("renamed"); }));
    EXPECT_EQ(Child(Root(), QStringLiteral("renamed")), a) << "the node is renamed in place";
    // The loaded child gets its new path without being loaded again.
    EXPECT_EQ(TCustomShellTree::NodePidl(a->child(0)), TopPidl(QStringLiteral("renamed/inner")));
    // A rename noticed on disk fires the same event as one made in the tree.
    EXPECT_EQ(renamed, QList<QTreeWidgetItem *>{a});

    // The tree must go on watching the folder under its new name to see this one. The new node is
    // sorted in before inner.
    MakeDir(QStringLiteral("renamed/added"));
    ASSERT_TRUE(WaitFor(changes, [&] { return a->childCount() == 2; }));
    EXPECT_EQ(Children(a), (QStringList{QStringLiteral("added"), QStringLiteral("inner")}));
}

TEST_F(ShellTreeTest, DeletedRootReRootsWithItsParentsSelected)
{
    MakeDir(QStringLiteral("root/inner"));
    // The folder used as root is the one deleted below, so nothing in the present tree is left to
    // select.
    tree.SetRootName(Top(QStringLiteral("root")));
    QSignalSpy changes(&tree.Watcher(), &QFileSystemWatcher::directoryChanged);
    ASSERT_TRUE(QDir(Top(QStringLiteral("root"))).removeRecursively());
    // The tree falls back to the desktop as its root and selects the nearest folder that remains,
    // the deleted root's parent.
    ASSERT_TRUE(WaitFor(changes, [&] { return tree.RootName() == QStringLiteral("rsDesktop"); }));
    EXPECT_EQ(tree.SelectedPidl(), TopPidl());
}

TEST_F(ShellTreeTest, DroppedFilesGoIntoTheFolderUnderThePoint)
{
    // The sizes 3, 4 and 7 show which file ends up in the target: a.txt has no counterpart there,
    // while b.txt has one of 7 bytes.
    MakeFile(QStringLiteral("from/a.txt"), 3);
    MakeDir(QStringLiteral("to"));
    MakeFile(QStringLiteral("to/b.txt"), 7);
    MakeFile(QStringLiteral("from/b.txt"), 4);
    tree.SetRootName(Top());
    tree.show();
    QTreeWidgetItem *to = Child(Root(), QStringLiteral("to"));
    ASSERT_TRUE(to);
    const QPoint point = tree.visualItemRect(to).center();
    // Makes sure the point really hits the node before the drop is judged by it.
    EXPECT_EQ(tree.itemAt(point), to);
    // The events hold a pointer to this data and do not own it, so it has to outlive all of them.
    QMimeData data;
    WriteClipboardItems(data, {TopPidl(QStringLiteral("from/a.txt")), TopPidl(QStringLiteral("from/b.txt"))}, false);
    // No holds back just the file that would be replaced; the rest of the drop still goes through.
    Answer = mrNo;
    // A real drop is preceded by an enter event, so the test sends one first and checks that the
    // tree accepts the data.
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(tree.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(tree.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(QFileInfo(Top(QStringLiteral("to/a.txt"))).size(), 3);
    EXPECT_EQ(QFileInfo(Top(QStringLiteral("to/b.txt"))).size(), 7) << "not replaced: the answer was No";
    // One question for b.txt; a.txt is copied without asking because nothing stands in its way.
    EXPECT_EQ(BoxTexts(MB_ICONQUESTION).size(), 1);
    EXPECT_TRUE(QFileInfo::exists(Top(QStringLiteral("from/a.txt"))));
    // Outside every node nothing is dropped.
    const QPoint nowhere(5, tree.viewport()->height() - 2);
    // The point is near the bottom of the viewport, below the few nodes, so there is no target
    // folder and the drop has to stay unaccepted.
    QDragEnterEvent enterOutside(nowhere, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(tree.viewport(), &enterOutside);
    QDropEvent outside(nowhere, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(tree.viewport(), &outside);
    EXPECT_FALSE(outside.isAccepted());
}
