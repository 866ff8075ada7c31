/*
 * Runs the safe-save functions against a real temporary folder and checks the file contents,
 * folder listings and error boxes they leave behind, also when the system refuses an operation.
 * Small helpers write files and read them back, and the fixture turns the captured boxes into
 * comparable pairs of text number and file name. The first tests take the name, attribute, delete,
 * replace and backup functions one at a time. A table of faults then drives SaveFileSafely through
 * a single test body, with each fault set up before the call or inside the writer callback. The
 * closing tests look at the moment before the replacement, the choice of temporary names and
 * SaveStreamSafely.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "lib/messages/Exceptions.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/SafeSaving.h"
#include "lib/streams/StreamErrors.h"
#include "lib/system/LibHooks.h"
#include "lib/text/NumberedTexts.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// ------------------------------------------------------------------ real failures of the file system

// Limits the size of files this process may write, as a full disk does: writes past the limit
// fail with EFBIG (the signal that would otherwise stop the process is ignored meanwhile).
class TFileSizeLimit {
public:
    // The limit holds for the whole process, not for one file, so an object of this type should
    // live no longer than the write under test.
    explicit TFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        // The signal is ignored before the limit drops; in the other order a write in between
        // could stop the process.
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        // Only the soft limit is lowered. An unprivileged process cannot raise a lowered hard
        // limit again, so touching that one would make the restore in the destructor fail.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Goes back in the reverse order: the limit is restored while the signal is still ignored, and
    // the old handler returns last.
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

// Stands for a file that cannot be opened, so that the tests can tell a missing file from an empty
// one, which gives an empty array.
const QByteArray KMissing = QByteArrayLiteral("<missing>");

// A folder cannot be opened as a file either, so it also yields KMissing. The cases with a folder
// in the place of the target or the backup rely on this.
QByteArray Contents(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return KMissing;
    return f.readAll();
}

// Replaces whatever the file held before, because WriteOnly truncates. The data is on disk once
// the local QFile is destroyed at the end. A failed ASSERT_TRUE leaves only this helper; the
// calling test is marked as failed but goes on.
void Put(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

void MakeReadOnly(const QString &path) { QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup); }

// One captured error box in a form that whole vectors can be compared with; the defaulted
// operator== is what EXPECT_EQ uses for the elements.
struct TMessage {
    qint64 Number;
    QString FileName;
    bool operator==(const TMessage &) const = default;
};
// Google Test finds this overload through argument-dependent lookup, so it has to stay in the
// namespace of TMessage. Without it a failed comparison would print raw bytes.
void PrintTo(const TMessage &m, std::ostream *os) { *os << m.Number << " " << m.FileName.toStdString(); }

class FileHelpersTest : public TempDirTest {
protected:
    // The error boxes shown: text number and file name.
    std::vector<TMessage> Messages() const
    {
        // Numbers and Args run in parallel, one entry per box. A box without arguments gives an
        // empty file name, since value(0) returns a default value when the list is empty.
        std::vector<TMessage> messages;
        for (qsizetype i = 0; i < Boxes.Numbers.size(); ++i)
            messages.push_back({Boxes.Numbers[i], Boxes.Args[i].value(0).toString()});
        return messages;
    }

    // The names in the folder, sorted.
    QStringList Names(const QString &folder = {}) const
    {
        // Hidden and System entries are listed too, so that no leftover of a save goes unnoticed.
        // An empty argument means the test's own folder.
        return QDir(folder.isEmpty() ? Dir.path() : folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Collects boxes over the whole test, so Messages() also returns those of earlier steps unless
    // Clear() is called in between.
    TBoxCapture Boxes;
};

// ------------------------------------------------------------------ names

TEST(SafeSavingNames, BackupNames)
{
    // The backup's extension is a tilde followed by at most three characters of the old one: "zrg"
    // becomes "~zrg", "pipe" is cut to "~pip", and no extension gives a lone "~". A dot in a
    // folder name must not be taken for the start of an extension, which the "Old.zrg" rows check.
    const struct {
        const char *File;
        const char *Backup;
    } cases[] = {
        {"/p/Plan.zrg", "/p/Plan.~zrg"},
        {"/p/Rury.pipe", "/p/Rury.~pip"},
        {"/p/Plan.ab", "/p/Plan.~ab"},
        {"/p/Plan", "/p/Plan.~"},
        {"/p/Old.zrg/Plan.zrg", "/p/Old.zrg/Plan.~zrg"},
        {"/p/Old.zrg/Plan", "/p/Old.zrg/Plan.~"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BackupFileName(QString::fromUtf8(c.File)), QString::fromUtf8(c.Backup)) << c.File;
}

// The number overwrites the end of "TMP" and the extension keeps its three characters: after TMP
// come TM1 to TM9, and 10 needs two places, which gives T10.
TEST_F(FileHelpersTest, TemporaryNamesCountOverTheEndOfTheExtension)
{
    Put(Path("Plan.TMP"), "a");
    Put(Path("Plan.TM1"), "b");
    EXPECT_EQ(UniqueTempFileName(Path("Plan.zrg")), Path("Plan.TM2"));
    // Fills the remaining one-digit names; TMP and TM1 exist already, so the next free number is
    // 10.
    for (int i = 2; i <= 9; ++i)
        Put(Path(QStringLiteral("Plan.TM%1").arg(i)), "c");
    EXPECT_EQ(UniqueTempFileName(Path("Plan.zrg")), Path("Plan.T10"));
}

// ------------------------------------------------------------------ attributes, sizes, deleting

TEST_F(FileHelpersTest, AttributesAndReadOnlyChecks)
{
    Put(Path("plain"), "x");
    Put(Path("locked"), "x");
    MakeReadOnly(Path("locked"));
    Put(Path(".hidden"), "x");
    QDir(Dir.path()).mkdir(QStringLiteral("folder"));
    // The link's target does not exist. The table still expects the entry to exist with faSymLink,
    // so the attributes must come from the link itself and not from what it points to.
    QFile::link(Path("nowhere"), Path("dangling"));
    const struct {
        const char *Name;
        bool Exists;
        quint32 Attr;
    } cases[] = {
        {"missing", false, 0},
        {"plain", true, 0},
        {"locked", true, faReadOnly},
        {".hidden", true, faHidden},
        {"folder", true, faDirectory},
        {"dangling", true, faSymLink},
    };
    for (const auto &c : cases) {
        // Starts with a value that no row expects, so the check also fails if the function leaves
        // attr untouched, as it might for a missing file, where 0 is required.
        quint32 attr = 0xFFFF;
        EXPECT_EQ(GetFileAttr(Path(c.Name), attr), c.Exists) << c.Name;
        EXPECT_EQ(attr, c.Attr) << c.Name;
        EXPECT_EQ(IsFileReadOnly(Path(c.Name)), (c.Attr & faReadOnly) != 0) << c.Name;
        EXPECT_EQ(ReportReadOnlyFile(Path(c.Name)), (c.Attr & faReadOnly) != 0) << c.Name;
    }
    // One box for six files: IsFileReadOnly answers silently, and ReportReadOnlyFile shows text
    // 69020 only when the file really is read-only.
    EXPECT_EQ(Messages(), (std::vector<TMessage>{{69020, Path("locked")}}));
}

TEST_F(FileHelpersTest, DeletingKeepsReadOnlyFiles)
{
    Put(Path("plain"), "x");
    Put(Path("locked"), "x");
    MakeReadOnly(Path("locked"));
    // A missing file gives false without a box, whereas a read-only file gives false with text
    // 69021. The return value alone does not tell the two apart.
    EXPECT_FALSE(DeleteFileChecked(Path("missing")));
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(DeleteFileChecked(Path("plain")));
    EXPECT_FALSE(DeleteFileChecked(Path("locked")));
    EXPECT_EQ(Messages(), (std::vector<TMessage>{{69021, Path("locked")}}));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("locked")});
}

TEST_F(FileHelpersTest, SizesBeyondFourGigabytes)
{
    // 5 * 2^30 is 5368709120. Cut to 32 bits it would become 1073741824, so a size that passes
    // through a 32-bit variable anywhere is noticed.
    const qint64 five = 5LL << 30;
    QFile big(Path("big"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(five)); // sparse: no disk space taken
    big.close();
    EXPECT_EQ(GetFileSize64(Path("big")), five);
    Put(Path("small"), "12345");
    EXPECT_EQ(GetFileSize64(Path("small")), 5);
    // The result for a missing file is -1, because 0 is the valid size of an empty file.
    EXPECT_EQ(GetFileSize64(Path("missing")), -1);
}

// ------------------------------------------------------------------ long path names

TEST_F(FileHelpersTest, LongPathElements)
{
    QDir(Dir.path()).mkpath(QStringLiteral("Alpha/Beta"));
    Put(Path("Alpha/Beta/Plan.zrg"), "x");
    const struct {
        QString Path;
        bool NotFound;
    } cases[] = {
        {Path("Alpha/Beta/Plan.zrg"), false},
        {Path("Alpha/Beta/"), false},
        {QStringLiteral("/"), false},
        {Path("Alpha/Gamma"), true},
        {Path("Alpha/Gamma/"), true},
    };
    for (const auto &c : cases) {
        // Preset to the opposite of the expected answer, so the function has to write the flag in
        // both directions.
        bool notFound = !c.NotFound;
        EXPECT_EQ(ExpandLongPathElement(c.Path, notFound), c.Path) << c.Path.toStdString();
        EXPECT_EQ(notFound, c.NotFound) << c.Path.toStdString();
    }
    // Paths come back unchanged even when a folder in the middle or the last element does not
    // exist; a trailing slash stays as well.
    for (const QString &path : {Path("Alpha/Beta/Plan.zrg"), Path("Alpha/Beta/"), Path("Alpha/Missing/Plan.zrg"),
                                Path("Alpha/Beta/Missing"), QStringLiteral("/")})
        EXPECT_EQ(ExpandLongPathName(path), path);
}

// ------------------------------------------------------------------ replacing and backups

TEST_F(FileHelpersTest, ReplaceFileWith)
{
    enum TTarget { tgMissing, tgFile, tgReadOnly, tgFolder };
    // Each row states what both files hold afterwards. In the failing rows with a source, the
    // source must still hold "new" and the target must be as before, so a refused replacement
    // costs no data.
    const struct {
        const char *Name;
        bool SourceExists;
        TTarget Target;
        bool Result;
        QByteArray SourceAfter;
        QByteArray TargetAfter;
    } cases[] = {
        {"onto a file", true, tgFile, true, KMissing, "new"},
        {"onto nothing", true, tgMissing, true, KMissing, "new"},
        {"onto a read-only file", true, tgReadOnly, false, "new", "old"},
        {"onto a folder with files", true, tgFolder, false, "new", KMissing},
        {"from a missing source", false, tgFile, false, KMissing, "old"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Every row gets a folder of its own, so read-only files and folders from one row cannot
        // influence the next.
        QTemporaryDir dir;
        const QString source = dir.filePath("Plan.TMP");
        const QString target = dir.filePath("Plan.zrg");
        if (c.SourceExists)
            Put(source, "new");
        if (c.Target == tgFolder) {
            // The inner folder makes the target non-empty, so it could not be replaced even by a
            // rename that accepts empty folders.
            QDir(dir.path()).mkpath(QStringLiteral("Plan.zrg/inner"));
        } else if (c.Target != tgMissing) {
            Put(target, "old");
            if (c.Target == tgReadOnly)
                MakeReadOnly(target);
        }
        // All rows share the fixture's capture; without clearing, the boxes of earlier failing
        // rows would be counted again.
        Boxes.Clear();
        EXPECT_EQ(ReplaceFileWith(source, target), c.Result);
        EXPECT_EQ(Contents(source), c.SourceAfter);
        EXPECT_EQ(Contents(target), c.TargetAfter);
        // A failure is reported under the target's name in every case, even when it is the source
        // that is missing.
        const std::vector<TMessage> expected =
            c.Result ? std::vector<TMessage>{} : std::vector<TMessage>{{69020, target}};
        EXPECT_EQ(Messages(), expected);
    }
}

// The steps build on each other: the backup made in the second part is the one that is locked in
// the third.
TEST_F(FileHelpersTest, MoveToBackupFile)
{
    Put(Path("Plan.~zrg"), "older");
    // Having nothing to back up counts as success, so a first save is not stopped by it.
    EXPECT_TRUE(MoveToBackupFile(Path("Plan.zrg")));
    EXPECT_EQ(Contents(Path("Plan.~zrg")), "older"); // nothing to move: the older backup stays

    Put(Path("Plan.zrg"), "old");
    EXPECT_TRUE(MoveToBackupFile(Path("Plan.zrg")));
    EXPECT_EQ(Contents(Path("Plan.~zrg")), "old");
    EXPECT_EQ(Contents(Path("Plan.zrg")), KMissing);

    Put(Path("Plan.zrg"), "old");
    // Now the backup holds "old" from the step before and is locked. The move has to be refused
    // with the original left in place, and the box names the backup, since that is the file in the
    // way.
    MakeReadOnly(Path("Plan.~zrg"));
    EXPECT_FALSE(MoveToBackupFile(Path("Plan.zrg")));
    EXPECT_EQ(Contents(Path("Plan.zrg")), "old");
    EXPECT_EQ(Messages(), (std::vector<TMessage>{{69020, Path("Plan.~zrg")}}));
}

// ------------------------------------------------------------------ the safe-save operation

enum TFault {
    // Faults of the target, the backup and the folder are prepared before the save. Those of the
    // writer, the full disk and the temporary file are raised inside the writer, because the
    // temporary file does not exist any earlier.
    fNone,
    fReadOnlyTarget,
    fWriterThrows,
    fDiskFull,
    fParentIsFile,
    fBackupIsFolder,
    fBackupReadOnly,
    fTempImmutable,   // the finished temporary file cannot be renamed
    fTargetImmutable, // the old file can neither be renamed nor replaced
    fFolderImmutable, // no file can be created in the folder
};

// One row of the table: the files before the save, the fault, and everything that must hold
// afterwards. TargetAfter and BackupAfter use KMissing for a name that must not be readable as a
// file.
struct TSaveCase {
    const char *Name;
    bool OldExists;
    bool OlderBackup; // a backup from an earlier save exists
    bool KeepBackup;
    TFault Fault;
    TSafeSaveFailure Failure;
    QByteArray TargetAfter;
    QByteArray BackupAfter;
    bool NewKept;          // the new contents wait in KeptFile
    // Write failures leave this empty because they reach the user through the ReportWriteError
    // callback and not through a box.
    const char *Message;   // the file named by 69020, relative; empty for none
};

void PrintTo(const TSaveCase &c, std::ostream *os) { *os << c.Name; }

// 100004 bytes, far more than the 4096 that the disk-full case lets through, so that case fails
// with part of the data written.
const QByteArray KNew = QByteArray("new ") + QByteArray(100000, 'n');

// Read a row as before, fault, after. OldBecomesBackup starts with "old" and "older" and ends with
// KNew and "old", so the older backup is given up. In FinalRenameFails both names end with "old":
// the backup was already made when the rename failed, and the target had not been touched. There
// the new contents survive in the temporary file.
const TSaveCase KSaveCases[] = {
    {"FirstSave", false, false, true, fNone, TSafeSaveFailure::None, KNew, KMissing, false, ""},
    {"OldBecomesBackup", true, true, true, fNone, TSafeSaveFailure::None, KNew, "old", false, ""},
    {"WithoutBackup", true, true, false, fNone, TSafeSaveFailure::None, KNew, "older", false, ""},
    {"ReadOnlyTarget", true, false, true, fReadOnlyTarget, TSafeSaveFailure::ReadOnlyTarget, "old", KMissing, false,
     "Plan.zrg"},
    {"WriterFails", true, true, true, fWriterThrows, TSafeSaveFailure::WriteFailed, "old", "older", false, ""},
    {"DiskFull", true, true, true, fDiskFull, TSafeSaveFailure::WriteFailed, "old", "older", false, ""},
    {"FolderIsAFile", false, false, true, fParentIsFile, TSafeSaveFailure::WriteFailed, KMissing, KMissing, false,
     ""},
    {"BackupNameIsAFolder", true, false, true, fBackupIsFolder, TSafeSaveFailure::BackupFailed, "old", KMissing, true,
     "Plan.~zrg"},
    {"OlderBackupReadOnly", true, true, true, fBackupReadOnly, TSafeSaveFailure::BackupFailed, "old", "older", true,
     "Plan.~zrg"},
    {"FinalRenameFails", true, false, true, fTempImmutable, TSafeSaveFailure::ReplaceFailed, "old", "old", true,
     "Plan.zrg"},
    {"FinalRenameFailsWithoutBackup", true, true, false, fTempImmutable, TSafeSaveFailure::ReplaceFailed, "old",
     "older", true, "Plan.zrg"},
    // An immutable file takes no hard link: the backup is a copy, and the replacing rename fails.
    {"TargetCannotBeReplacedWithBackup", true, false, true, fTargetImmutable, TSafeSaveFailure::ReplaceFailed, "old",
     "old", true, "Plan.zrg"},
    {"TargetCannotBeReplaced", true, false, false, fTargetImmutable, TSafeSaveFailure::ReplaceFailed, "old", KMissing,
     true, "Plan.zrg"},
    {"FolderLocked", true, true, true, fFolderImmutable, TSafeSaveFailure::WriteFailed, "old", "older", false, ""},
};

// Adding the parameter interface in a derived class leaves the tests that use FileHelpersTest
// directly free of parameters.
class SafeSaveTest : public FileHelpersTest, public ::testing::WithParamInterface<TSaveCase> {};

TEST_P(SafeSaveTest, NeverLosesTheOldOrTheNewFile)
{
    const TSaveCase &c = GetParam();
    QString folder = Dir.path();
    // With a plain file in the place of the folder, no path below it can be created. Such a row
    // must have OldExists and OlderBackup false, since Put would fail there.
    if (c.Fault == fParentIsFile) {
        Put(Path("blocker"), "x");
        folder = Path("blocker");
    }
    const QString target = folder + QStringLiteral("/Plan.zrg");
    const QString backup = folder + QStringLiteral("/Plan.~zrg");
    if (c.OldExists)
        Put(target, "old");
    if (c.OlderBackup)
        Put(backup, "older");
    // Holds the locks through the save and all checks below. The lambda returns whether the flag
    // was taken, so the caller can skip the test where the file system does not support it.
    std::vector<std::unique_ptr<TImmutable>> locks;
    auto lock = [&](const QString &path) {
        locks.push_back(std::make_unique<TImmutable>(path));
        return locks.back()->Ok();
    };
    // Comes after the files are written, because a locked or read-only file would refuse Put.
    switch (c.Fault) {
    case fReadOnlyTarget: MakeReadOnly(target); break;
    case fBackupIsFolder: QDir(folder).mkpath(QStringLiteral("Plan.~zrg/inner")); break;
    case fBackupReadOnly: MakeReadOnly(backup); break;
    case fTargetImmutable:
        if (!lock(target))
            GTEST_SKIP() << "the file system does not take the immutable flag";
        break;
    case fFolderImmutable:
        if (!lock(folder))
            GTEST_SKIP() << "the file system does not take the immutable flag";
        break;
    default: break;
    }

    QString tempUsed;
    QStringList reported;
    TSafeSaveOptions options;
    options.KeepBackup = c.KeepBackup;
    // Appends instead of assigning, so that the checks below can tell one report from several.
    options.ReportWriteError = [&](const QString &text) { reported << text; };
    const TSafeSaveResult result = SaveFileSafely(
        target,
        [&](const QString &temp) {
            tempUsed = temp;
            // Declared before the stream and therefore destroyed after it, also when an exception
            // unwinds the writer. Whatever the stream still writes while closing meets the limit
            // too.
            std::unique_ptr<TFileSizeLimit> limit;
            if (c.Fault == fDiskFull)
                limit = std::make_unique<TFileSizeLimit>(4096);
            auto stream = TObjectStream::CreateFileRaw(temp, fmCreate, true, false);
            stream->Write(KNew.constData(), KNew.size());
            // Thrown with the temporary file already created, so the save has something to clean
            // up.
            if (c.Fault == fWriterThrows)
                throw EConvertError(QStringLiteral("kaputt"));
            stream->Close();
            stream.reset();
            // The lock comes last, when the file is complete and closed, so that it is the final
            // rename that meets it.
            if (c.Fault == fTempImmutable && !lock(temp))
                throw EConvertError(QStringLiteral("no immutable flag"));
        },
        options);
    // The skip has to happen here: GTEST_SKIP returns from the function it stands in, which inside
    // the writer would be only the lambda. The exception's text carries the reason out through
    // ErrorText.
    if (result.ErrorText == QLatin1String("no immutable flag"))
        GTEST_SKIP() << "the file system does not take the immutable flag";

    EXPECT_EQ(result.Failure, c.Failure);
    EXPECT_EQ(Contents(target), c.TargetAfter);
    EXPECT_EQ(Contents(backup), c.BackupAfter);
    EXPECT_TRUE(result.OldFile.isEmpty());
    if (c.NewKept) {
        // The kept file is the very one the writer filled, under the same name and with its full
        // contents.
        EXPECT_EQ(result.KeptFile, tempUsed);
        EXPECT_EQ(Contents(result.KeptFile), KNew);
    } else {
        EXPECT_TRUE(result.KeptFile.isEmpty());
    }
    // No temporary file is left behind except the one that holds the new contents.
    QStringList expectedNames;
    // The list is built from what exists, and the contents of these files were checked above; any
    // further name in the folder is a leftover. A folder standing at the backup's name is counted
    // as well.
    for (const QString &name : {target, backup, result.KeptFile})
        if (!name.isEmpty() && QFileInfo::exists(name))
            expectedNames << QFileInfo(name).fileName();
    // Needed to match the sorted listing. By character code "Plan.TMP" comes before "Plan.zrg",
    // and "Plan.~zrg" comes last.
    expectedNames.sort();
    if (c.Fault != fParentIsFile) {
        EXPECT_EQ(Names(folder), expectedNames);
    }

    const QString message = QString::fromUtf8(c.Message);
    const std::vector<TMessage> expectedMessages =
        message.isEmpty() ? std::vector<TMessage>{} : std::vector<TMessage>{{69020, folder + QLatin1Char('/') + message}};
    EXPECT_EQ(Messages(), expectedMessages);
    if (c.Failure == TSafeSaveFailure::WriteFailed) {
        // Has to be an ASSERT, because front() on an empty list is undefined. The callback must
        // run exactly once and receive the same text as the result.
        ASSERT_EQ(reported.size(), 1);
        EXPECT_EQ(reported.front(), result.ErrorText);
        EXPECT_FALSE(result.ErrorText.isEmpty());
    } else {
        EXPECT_TRUE(reported.isEmpty());
    }
}

// The row's Name becomes part of the test name, so it must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, SafeSaveTest, ::testing::ValuesIn(KSaveCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// Between making the backup and putting the new file in place, the old file still carries the
// target's name (a crash there must not leave the project only under the backup's name). The
// backup shares the old file's contents, and the old file's other names are untouched.
TEST_F(FileHelpersTest, TheTargetKeepsAWholeFileWhileTheBackupIsMade)
{
    // Both rounds use the same folder. The second finds the files of the first, so each round sets
    // target and backup anew.
    for (bool olderBackup : {false, true}) {
        SCOPED_TRACE(olderBackup);
        const QString target = Path("Plan.zrg");
        const QString backup = Path("Plan.~zrg");
        Put(target, "old");
        if (olderBackup)
            Put(backup, "older");
        else
            QFile::remove(backup);
        // Preset to KMissing, so the test fails if BeforeReplace is not called at all.
        QByteArray targetThen = KMissing;
        QByteArray backupThen = KMissing;
        TSafeSaveOptions options;
        options.BeforeReplace = [&] {
            targetThen = Contents(target);
            backupThen = Contents(backup);
        };
        const TSafeSaveResult result = SaveFileSafely(
            target, [&](const QString &temp) { Put(temp, "new"); }, options);
        EXPECT_TRUE(result.Ok());
        EXPECT_EQ(targetThen, "old");
        EXPECT_EQ(backupThen, "old");
        EXPECT_EQ(Contents(target), "new");
        EXPECT_EQ(Contents(backup), "old");
        EXPECT_EQ(Names(Dir.path()), (QStringList{QStringLiteral("Plan.zrg"), QStringLiteral("Plan.~zrg")}));
    }
}

TEST_F(FileHelpersTest, SaveWritesUnderTheNextFreeTemporaryName)
{
    // TMP and TM1 are taken by files and TM2 by a link without a target. A check that follows the
    // link would call TM2 free, and the writer would then create "elsewhere"; TM3 is the right
    // answer.
    Put(Path("Plan.TMP"), "stale");
    Put(Path("Plan.TM1"), "stale");
    QFile::link(Path("elsewhere"), Path("Plan.TM2")); // a dangling link is never written through
    QString tempUsed;
    const TSafeSaveResult result = SaveFileSafely(Path("Plan.zrg"), [&](const QString &temp) {
        tempUsed = temp;
        Put(temp, "new");
    });
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(tempUsed, Path("Plan.TM3"));
    EXPECT_EQ(Contents(Path("Plan.zrg")), "new");
    EXPECT_EQ(Contents(Path("Plan.TMP")), "stale");
    EXPECT_EQ(Contents(Path("Plan.TM1")), "stale");
    EXPECT_FALSE(QFileInfo::exists(Path("elsewhere")));
}

TEST_F(FileHelpersTest, TemporaryNameNeverEqualsTheTarget)
{
    // Plan.TMP exists, so the first free temporary name would be the target Plan.TM1 itself.
    Put(Path("Plan.TMP"), "stale");
    // If the target's own name were handed out, the writer would fill the final file directly and
    // a failed write would leave it half done. The listing below shows that no other temporary
    // file remains.
    const TSafeSaveResult result =
        SaveFileSafely(Path("Plan.TM1"), [&](const QString &temp) { Put(temp, "new"); }, {false, {}, {}});
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(Contents(Path("Plan.TM1")), "new");
    EXPECT_EQ(Contents(Path("Plan.TMP")), "stale");
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Plan.TM1"), QStringLiteral("Plan.TMP")}));
}

TEST_F(FileHelpersTest, StreamSaveClosesAndReportsAFullDisk)
{
    Put(Path("Plan.zrg"), "old");
    // Used for the files and for a stream in memory alike, so the expected bytes come from the
    // same calls and not from a constant.
    auto write = [](TObjectStream &stream) {
        stream.WriteInteger(7);
        stream.WriteString(QString(10000, QLatin1Char('x')));
    };
    TObjectStream expected;
    write(expected);
    QString reported;
    TSafeSaveOptions options;
    options.ReportWriteError = [&](const QString &text) { reported = text; };
    {
        // Everything is still in the stream's buffer when the writer returns: Close() must report it.
        TFileSizeLimit limit(1024);
        // The string alone has 10000 characters, so the data cannot fit into the 1024 bytes
        // allowed. The inner scope ends the limit before the next save.
        const TSafeSaveResult result = SaveStreamSafely(Path("Plan.zrg"), write, options);
        EXPECT_EQ(result.Failure, TSafeSaveFailure::WriteFailed);
    }
    // The message names the bytes the medium refused and the system's reason.
    EXPECT_EQ(reported, LoadNumberedTextFmt(199640, {0, expected.GetSize(), 1024, QString::fromLocal8Bit(std::strerror(EFBIG))}));
    EXPECT_EQ(Contents(Path("Plan.zrg")), "old");
    EXPECT_EQ(Names(), QStringList{QStringLiteral("Plan.zrg")});

    // The same options now succeed, which shows that the failed attempt left nothing behind that
    // gets in the way.
    const TSafeSaveResult result = SaveStreamSafely(Path("Plan.zrg"), write, options);
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(Contents(Path("Plan.zrg")), expected.MemoryData());
    EXPECT_EQ(Contents(Path("Plan.~zrg")), "old");

    // A writer's own opener: here 8-bit strings.
    QString opened;
    const TSafeSaveResult narrow =
        SaveStreamSafely(Path("Plan.zrg"), write, options, [&](const QString &temp) {
            // The opener must receive the temporary name, never the target. It is Plan.TMP again
            // because the earlier saves left that name free.
            opened = temp;
            return TObjectStream::CreateFileRaw(temp, fmCreate, false, false);
        });
    EXPECT_TRUE(narrow.Ok());
    EXPECT_EQ(opened, Path("Plan.TMP"));
    TObjectStream expectedNarrow;
    // Has to be set before writing, as it decides how the string is stored; it matches the first
    // false in the opener's CreateFileRaw call.
    expectedNarrow.SetTextWidth(false);
    write(expectedNarrow);
    EXPECT_EQ(Contents(Path("Plan.zrg")), expectedNarrow.MemoryData());
    // The backup moves on by one save: it now holds the wide version written just before, and
    // "old" is gone.
    EXPECT_EQ(Contents(Path("Plan.~zrg")), expected.MemoryData());
}

} // namespace
