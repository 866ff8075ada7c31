// Shell item paths: the item operations, special folders, new-folder names, renaming, copying and
// moving without unasked overwriting, and the checks on clipboard data from other processes.
#include "controls/ShellItems.h"

#include "TestSupport.h"
#include "lib/messages/MessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

// Tests the shell path type and the file operations built on it. The path tests work on text
// alone, while the folder, rename and transfer tests run against real files in a temporary
// directory and look at the disk afterwards, since a refused operation must leave everything as it
// was. The trash and the question before overwriting are replaced by lambdas that record their
// calls. The clipboard tests feed raw bytes through QMimeData and compare the paths that survive
// the checks. Printing a null path as "<null>" keeps it apart from an empty text in failure
// messages.
void PrintTo(const TShellPath &path, std::ostream *os)
{
    *os << (path.IsNull() ? std::string("<null>") : path.Text().toStdString());
}

namespace {

TShellPath P(const char *text) { return TShellPath::FromText(QString::fromUtf8(text)); }

// ASSERT_TRUE needs a function returning void and leaves only this helper, so after a failed open
// the calling test still runs on, already marked as failed.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Answers "<missing>" when the file can't be opened, so a comparison can tell a lost file from an
// empty one.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(ShellPathTest, ItemOperations)
{
    // The Result column is computed while the table is built, so each operation has already run
    // before the loop compares anything. The rows fix three rules: a null path has no ancestor and
    // is none, ancestry goes by whole names (/a is not above /ab), and text is normalised before
    // comparing, so /a//b/./c/.. equals /a/b.
    const struct {
        const char *Case;
        bool Result;
        bool Expected;
    } cases[] = {
        {"two empty paths are equal", PidlEqual(TShellPath(), TShellPath()), true},
        {"an empty path and a path are not", PidlEqual(TShellPath(), P("/a")), false},
        {"a path and an empty one are not", PidlEqual(P("/a"), TShellPath()), false},
        {"a path is its own ancestor", PidlIsAncestor(P("/a/b"), P("/a/b")), true},
        {"/a is an ancestor of /a/b", PidlIsAncestor(P("/a"), P("/a/b")), true},
        {"/a is no ancestor of /ab", PidlIsAncestor(P("/a"), P("/ab")), false},
        {"/a/b is no ancestor of /a", PidlIsAncestor(P("/a/b"), P("/a")), false},
        {"the top is everyone's ancestor", PidlIsAncestor(PidlDesktop(), P("/x/y")), true},
        {"no ancestor with an empty path", PidlIsAncestor(TShellPath(), P("/a")), false},
        {"no ancestor of an empty path", PidlIsAncestor(P("/a"), TShellPath()), false},
        {"/a/b/ equals /a/b", PidlEqual(P("/a/b/"), P("/a/b")), true},
        {"/a//b/./c/.. equals /a/b", PidlEqual(P("/a//b/./c/.."), P("/a/b")), true},
        {"names differ in case", PidlEqual(P("/a/B"), P("/a/b")), false},
        {"absolute and relative differ", PidlEqual(P("/a"), P("a")), false},
        {"concatenating onto no parent copies", PidlEqual(PidlConcat(TShellPath(), P("b/c")), P("b/c")), true},
        {"concatenating onto the top", PidlEqual(PidlConcat(PidlDesktop(), P("b")), P("/b")), true},
        {"concatenating onto a folder", PidlEqual(PidlConcat(P("/a"), P("b/c")), P("/a/b/c")), true},
        {"the top is the desktop", PidlIsDesktop(P("/")), true},
        {"a folder is not", PidlIsDesktop(P("/a")), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Result, c.Expected) << c.Case;

    TShellPath path = P("/a/b");
    // Truncating keeps the given number of leading items. Keeping 0 of an absolute path leaves the
    // root, which is not the same as the null path.
    PidlTruncate(path, 0);
    EXPECT_EQ(path, PidlDesktop()) << "truncating to 0 items gives the root";
    EXPECT_EQ(path.Text(), QStringLiteral("/"));
    path = P("/a/b");
    PidlTruncate(path, 5);
    EXPECT_EQ(path, P("/a/b")) << "truncating to more items changes nothing";
    PidlStripLast(path);
    EXPECT_EQ(path, P("/a"));
    TShellPath none;
    // A null path stays null here; it must not turn into the root.
    PidlTruncate(none, 0);
    EXPECT_TRUE(none.IsNull());

    EXPECT_EQ(PidlCount(P("/a/b/c")), 3);
    EXPECT_EQ(PidlCount(TShellPath()), 0);
    // The last item comes back as a relative path, "c" and not "/c", so it can be joined to
    // another parent.
    EXPECT_EQ(PidlLast(P("/a/b/c")), P("c"));
    // Drops the first item and answers the rest as a relative path.
    EXPECT_EQ(PidlNext(P("/a/b/c")), P("b/c"));
    // The chain lists every step down to the path itself, outermost first. The root is not part of
    // it, which is why the chain of the desktop is empty.
    EXPECT_EQ(PidlChain(P("/a/b")), (QList<TShellPath>{P("/a"), P("/a/b")}));
    EXPECT_TRUE(PidlChain(PidlDesktop()).isEmpty());
    EXPECT_EQ(P("/a/b/").Text(), QStringLiteral("/a/b"));
    EXPECT_TRUE(TShellPath::FromFileSystem(QStringLiteral("relative/path")).IsNull());
}

TEST(ShellPathTest, RootNamesAndSpecialFolders)
{
    // Turns each number into its name and back, so a name that is missing or used twice in the
    // table shows up at its index.
    for (int i = 0; i < RootSpecialCount; ++i) {
        TRootSpecial value = rsDesktop;
        ASSERT_TRUE(RootSpecialFromName(RootSpecialName(TRootSpecial(i)), value)) << i;
        EXPECT_EQ(int(value), i);
    }
    EXPECT_EQ(RootSpecialName(rsHistory), QStringLiteral("rsHistory"));
    // These two numbers pin the order of the enumeration; inserting a value before them would
    // shift them and fail here.
    EXPECT_EQ(int(rsHistory), 29);
    EXPECT_EQ(int(rsCommonStartMenu), 18);
    TRootSpecial value;
    // The lookup respects case: "rsdesktop" does not find rsDesktop.
    EXPECT_FALSE(RootSpecialFromName(QStringLiteral("rsdesktop"), value));
    EXPECT_EQ(PidlSpecialFolder(rsDesktop), PidlDesktop());
    // Folders this system does not have answer none.
    EXPECT_TRUE(PidlSpecialFolder(rsPrinters).IsNull());
    EXPECT_TRUE(SpecialFolderPath(rsCookies).isEmpty());
}

TEST_F(TempDirTest, PathsFromTextAndAttributes)
{
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("f/sub")));
    WriteFile(Path(QStringLiteral("file.txt")), "abc");
    // The trailing slash is given on purpose; the text read back must come without it.
    const TShellPath folder = PidlFromPath(Path(QStringLiteral("f")) + QStringLiteral("/"));
    EXPECT_EQ(folder.Text(), Path(QStringLiteral("f")));
    EXPECT_EQ(PidlDisplayName(folder), QStringLiteral("f"));
    EXPECT_EQ(PidlTypeName(folder), QStringLiteral("Ordner"));
    EXPECT_TRUE(PidlIsFileFolder(folder));
    // Both flags have to be present. The folder has the subfolder "sub", which accounts for the
    // first one.
    EXPECT_TRUE(PidlHasAttributes(folder, SFGAO_HASSUBFOLDER | SFGAO_CANRENAME));
    const TShellPath file = PidlFromPath(Path(QStringLiteral("file.txt")));
    EXPECT_FALSE(PidlIsFileFolder(file));
    EXPECT_FALSE(PidlHasAttributes(file, SFGAO_HASSUBFOLDER));
    // With no attributes set, a mask asking for all of them must fail.
    EXPECT_FALSE(HasAllFlags(0, 0xFFFFFFFF));
    // Relative and unknown paths are refused: the current directory is never used.
    EXPECT_THROW(PidlFromPath(QStringLiteral("f")), EShellError);
    EXPECT_THROW(PidlFromPath(Path(QStringLiteral("missing"))), EShellError);
    // FromFileSystem accepts an absolute path without looking at the disk, so a missing item can
    // be represented; it then simply has no attributes.
    EXPECT_EQ(PidlAttributes(TShellPath::FromFileSystem(Path(QStringLiteral("missing")))), 0u);
}

TEST_F(TempDirTest, NewFolderNamesCountOnFromOne)
{
    const struct {
        QStringList Existing;
        const char *Expected;
    } cases[] = {
        {{}, "Neuer Ordner (1)"},
        {{QStringLiteral("Neuer Ordner (1)"), QStringLiteral("Neuer Ordner (2)")}, "Neuer Ordner (3)"},
        {{QStringLiteral("Neuer Ordner"), QStringLiteral("Neuer Ordner (2)")}, "Neuer Ordner (1)"},
    };
    int n = 0;
    for (const auto &c : cases) {
        // Every case gets its own numbered folder, so the names made for one case can't influence
        // the next.
        const QString folder = Path(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString &name : c.Existing)
            ASSERT_TRUE(QDir(folder).mkdir(name));
        // The number is the first free one, not the highest plus one: with "Neuer Ordner" and
        // "Neuer Ordner (2)" present, (1) is still free and is taken.
        EXPECT_EQ(NextNewFolderPath(folder), folder + QLatin1Char('/') + QString::fromUtf8(c.Expected));
    }
    // A file of the candidate's name is no folder: it is chosen, and making it fails with the
    // system's message.
    WriteFile(Path(QStringLiteral("Neuer Ordner (1)")), "x");
    const QString candidate = NextNewFolderPath(Dir.path());
    EXPECT_EQ(candidate, Path(QStringLiteral("Neuer Ordner (1)")));
    const QString message = MessageOf<EShellError>([&] { CreateFolder(candidate); });
    EXPECT_TRUE(message.contains(QString::fromLocal8Bit(std::strerror(EEXIST)))) << message.toStdString();
    // The failed creation must not have touched the file that holds the name.
    EXPECT_EQ(ReadFile(candidate), QByteArray("x"));
}

TEST_F(TempDirTest, RenamingRefusesBadNamesAndExistingItems)
{
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("a")));
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("b/inside")));
    const TShellPath a = TShellPath::FromFileSystem(Path(QStringLiteral("a")));
    // The names cover a separator, the two dot entries, an empty name and a folder that exists and
    // has contents. After each refusal the source must still be in place.
    for (const char *name : {"x/y", ".", "..", "", "b"}) {
        EXPECT_THROW(RenameItem(a, QString::fromUtf8(name)), EShellError) << name;
        EXPECT_TRUE(QFileInfo(Path(QStringLiteral("a"))).isDir()) << name;
    }
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("b/inside"))).isDir());
    // An empty folder is not replaced either.
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("empty")));
    EXPECT_THROW(RenameItem(a, QStringLiteral("empty")), EShellError);
    // The new name is relative to the item's own folder, and the returned path is the one to use
    // from here on, because the old one no longer exists.
    const TShellPath renamed = RenameItem(a, QStringLiteral("c"));
    EXPECT_EQ(renamed.Text(), Path(QStringLiteral("c")));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("c"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("a"))));
}

TEST_F(TempDirTest, TransfersReplaceOnlyWhenAskedYes)
{
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("from")));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("to")));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("trash")));
    WriteFile(Path(QStringLiteral("from/a.txt")), "new");
    WriteFile(Path(QStringLiteral("to/a.txt")), "old");
    QStringList trashed;
    // Stands in for the trash by moving the file into a folder of the test, so the replaced
    // content can be read back later. The list shows whether it was called at all.
    TScopedValue trash(ShellServices().MoveToTrash, [&](const QString &path, QString &) {
        trashed.append(path);
        return QFile::rename(path, Path(QStringLiteral("trash/") + QFileInfo(path).fileName()));
    });
    TTransfer transfer;
    transfer.Sources = {TShellPath::FromFileSystem(Path(QStringLiteral("from/a.txt")))};
    transfer.Target = TShellPath::FromFileSystem(Path(QStringLiteral("to")));
    QStringList asked;
    int answer = mrNo;
    // Reads answer at the time of the call because it is captured by reference; changing the
    // variable below changes the reply without assigning a new handler.
    transfer.Ask = [&](const QString &existing) {
        asked.append(existing);
        return answer;
    };
    // Anything but mrYes counts as a refusal, including 0. The result is then empty, the target
    // keeps "old" and nothing reaches the trash.
    for (int refused : {int(mrNo), int(mrCancel), 0}) {
        answer = refused;
        EXPECT_TRUE(TransferItems(transfer).isEmpty()) << refused;
        EXPECT_EQ(ReadFile(Path(QStringLiteral("to/a.txt"))), QByteArray("old")) << refused;
    }
    // One question for each of the three runs: an earlier refusal is not remembered.
    EXPECT_EQ(asked.size(), 3);
    EXPECT_TRUE(trashed.isEmpty());

    answer = mrYes;
    transfer.Move = true;
    EXPECT_EQ(TransferItems(transfer).size(), 1);
    EXPECT_EQ(ReadFile(Path(QStringLiteral("to/a.txt"))), QByteArray("new"));
    // The replaced file went to the trash instead of being overwritten, so its old content is
    // still there.
    EXPECT_EQ(ReadFile(Path(QStringLiteral("trash/a.txt"))), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("from/a.txt"))));

    // A copy onto itself gets a free name; a folder never goes into itself.
    transfer.Sources = {TShellPath::FromFileSystem(Path(QStringLiteral("to/a.txt")))};
    // Copying needs Move switched off again. Source and target folder are now the same, which
    // calls for a new name, "a (1).txt" with the number before the extension, and for no question.
    transfer.Move = false;
    asked.clear();
    const QList<TShellPath> made = TransferItems(transfer);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].Text(), Path(QStringLiteral("to/a (1).txt")));
    EXPECT_TRUE(asked.isEmpty());
    // The target folder "to" lies inside this source, so the copy would have to contain itself.
    transfer.Sources = {TShellPath::FromFileSystem(Dir.path())};
    EXPECT_THROW(TransferItems(transfer), EShellError);
}

TEST(ShellClipboardTest, OnlyCheckedLocalPathsAreRead)
{
    // Both line endings separate entries, and %20 is decoded to a space. Comments, other schemes,
    // relative names and files on a named server are dropped singly, while the valid line beside
    // them is kept: /tmp/../etc/x arrives as /etc/x. The explicit length of 16 keeps the zero byte
    // inside the text, and that entry is refused. /tmp/a and /tmp/a/ are one path and are listed
    // once.
    const struct {
        const char *Format;
        QByteArray Data;
        QStringList Paths;
        // Only the x-special/gnome-copied-files format carries this mark, as the word "cut" or
        // "copy" on its first line. A plain text/uri-list always reads as a copy.
        bool Cut;
    } cases[] = {
        {"text/uri-list", "file:///tmp/a.txt\r\nfile:///tmp/b%20c.txt\r\n", {"/tmp/a.txt", "/tmp/b c.txt"}, false},
        {"text/uri-list", "# comment\nhttp://host/x\nrelative/name\nfile://server/share/x\nfile:///tmp/../etc/x\n",
         {"/etc/x"}, false},
        {"text/uri-list", QByteArray("file:///tmp/a\0b\n", 16), {}, false},
        {"text/uri-list", "\xff\xfe\x00\x01garbage", {}, false},
        {"text/uri-list", "file:///tmp/a\nfile:///tmp/a/\n", {"/tmp/a"}, false},
        {"x-special/gnome-copied-files", "cut\nfile:///tmp/a\nfile://localhost/tmp/b", {"/tmp/a", "/tmp/b"}, true},
        {"x-special/gnome-copied-files", "copy\nfile:///tmp/a", {"/tmp/a"}, false},
        {"x-special/gnome-copied-files", "", {}, false},
        {"application/octet-stream", "file:///tmp/a", {}, false},
    };
    for (const auto &c : cases) {
        QMimeData data;
        data.setData(QString::fromLatin1(c.Format), c.Data);
        const TClipboardItems items = ReadClipboardItems(&data);
        QStringList paths;
        for (const TShellPath &item : items.Items)
            paths.append(item.Text());
        EXPECT_EQ(paths, c.Paths) << c.Data.toStdString();
        EXPECT_EQ(items.Cut, c.Cut) << c.Data.toStdString();
    }
    EXPECT_TRUE(ReadClipboardItems(nullptr).Items.isEmpty());

    // What the program writes it reads back, with the cut mark.
    QMimeData written;
    // The null path in the list is left out when writing, so a single item comes back. The space
    // in the name checks that encoding and decoding match.
    WriteClipboardItems(written, {TShellPath::FromFileSystem(QStringLiteral("/tmp/x y")), TShellPath()}, true);
    const TClipboardItems back = ReadClipboardItems(&written);
    EXPECT_EQ(back.Items, (QList<TShellPath>{TShellPath::FromFileSystem(QStringLiteral("/tmp/x y"))}));
    EXPECT_TRUE(back.Cut);
}

TEST(ShellClipboardTest, LongListsAreCut)
{
    QByteArray list;
    // Ten entries more than the limit, each with a different name, so that dropping duplicates
    // can't be what shortens the list.
    for (int i = 0; i < MaxClipboardItems + 10; ++i)
        list += "file:///f" + QByteArray::number(i) + "\n";
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), list);
    EXPECT_EQ(ReadClipboardItems(&data).Items.size(), MaxClipboardItems);
}
