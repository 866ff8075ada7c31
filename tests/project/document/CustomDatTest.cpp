/*
 * Checks how a project document saves, loads, closes, names and auto-saves itself through the
 * parts registered with it. A save writes the header, a directory of part positions and then four
 * passes over the parts; a load reads them in the same order, so parts must be registered alike
 * for both. After a failed load the tests expect one message and an empty untitled document, and
 * after a failed save the old file unchanged. The fixture replaces the global hooks, which lets
 * the tests steer backups, dialogs and timing and count progress starts against ends.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "lib/items/DatObject.h"
#include "lib/messages/Exceptions.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "lib/text/TextLayout.h"
#include "project/ProjectHooks.h"
#include "project/document/CustomDat.h"
#include "project/document/CustomDatItem.h"
#include "tables/DM_Printing.h"

#include <QDir>
#include <QDynamicPropertyChangeEvent>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <fcntl.h>
#include <linux/fs.h>
#include <random>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// A part that overrides nothing, but notes where each of its load passes ended.
class TPlainPart : public TDM_CustomDatItem {
public:
    // Only the end of pass 4 is noted; -1 means that the pass never ran.
    void LoadPart4(TObjectStream &stream) override
    {
        TDM_CustomDatItem::LoadPart4(stream);
        EndOfPass4 = stream.GetPosition();
    }
    void ClearData(quint8 flag) override
    {
        // Counted before the possible throw, so a test can see that the clearing was tried even
        // when it fails.
        ++Clears;
        if (FailClear)
            throw Exception(QStringLiteral("Teil nicht geleert"));
    }
    qint64 EndOfPass4 = -1;
    int Clears = 0;
    bool FailClear = false;
};

// A part holding named numbers in pass 1 after the base's empty list.
class TItemsPart : public TDM_CustomDatItem {
public:
    // Writes the base's data, then the count, then a name and a value per entry. LoadPart must
    // read in exactly this order.
    void StorePart(TObjectStream &stream) override
    {
        TDM_CustomDatItem::StorePart(stream);
        stream.WriteInteger(qint32(Items.size()));
        for (const auto &[name, value] : Items) {
            stream.WriteString(name);
            stream.WriteInteger(value);
        }
    }
    void LoadPart(TObjectStream &stream) override
    {
        TDM_CustomDatItem::LoadPart(stream);
        const qint32 count = stream.ReadInteger();
        const qint64 left = stream.BytesLeft(); // -1 for compressed data
        // Refuses a count that the rest of the file cannot hold, before the loop starts. An entry
        // takes at least 6 bytes, so a count of 3 with 12 bytes left needs 18 and throws. The
        // product is formed in 64 bits because 0x7FFFFFFF * 6 would overflow 32. With compressed
        // data the rest is unknown and only a negative count is refused.
        if (count < 0 || (left >= 0 && qint64(count) * 6 > left))
            throw EObjectStream(osTruncated, {stream.GetPosition(), qint64(count) * 6, left});
        for (qint32 i = 0; i < count; ++i) {
            // Read into a variable first: as two arguments of one call, the name and the value
            // could be read in either order. Entries are appended, so the list must be empty
            // before a load.
            const QString name = stream.ReadString();
            Items.emplace_back(name, stream.ReadInteger());
        }
    }
    void ClearData(quint8) override { Items.clear(); }
    std::vector<std::pair<QString, qint32>> Items;
};

// A part that registers directory entries where its data begin.
class TPositionPart : public TDM_CustomDatItem {
public:
    // Writes its numbers ahead of the base's data and registers each position just before the
    // write, so that a directory entry points at the number itself.
    void StorePart(TObjectStream &stream) override
    {
        for (qint32 id : Ids) {
            if (TDM_CustomDat *document = ProjectDocument())
                document->RegisterPartPosition(id, stream);
            // Nothing is written between registering and this line, so both see the same offset.
            // The list is not emptied between saves; the first save's offsets come first.
            Positions.append(stream.GetPosition());
            stream.WriteInteger(id);
        }
        TDM_CustomDatItem::StorePart(stream);
    }
    void LoadPart(TObjectStream &stream) override
    {
        // The count is not in the file, so Ids must have the same length as when the file was
        // saved, or the base reads from the wrong place.
        for (qsizetype i = 0; i < Ids.size(); ++i)
            stream.ReadInteger();
        TDM_CustomDatItem::LoadPart(stream);
    }
    QList<qint32> Ids;
    QList<qint64> Positions;
};

// A part whose load fails with an exception from outside the program's family.
class TForeignFailurePart : public TDM_CustomDatItem {
public:
    // Fails in pass 2, after pass 1 has already filled the other parts, so the document has to
    // undo a half-finished load.
    void LoadPart2(TObjectStream &) override { throw std::runtime_error("foreign failure"); }
};

// Gives each test a document of its own, a temporary folder and hooks with known answers. Parts
// are owned here and the document is given plain pointers to them.
class ProjectDocumentTest : public TempDirTest {
protected:
    ProjectDocumentTest() : SavedHooks(ProjectHooks())
    {
        // Starts from default hooks, so that nothing set elsewhere in the program affects a test.
        ProjectHooks() = TProjectHooks();
        ProjectHooks().CatalogueDataFolder = [this] { return Path(QStringLiteral("catalogues/")); };
        // Start adds one and end takes one away, so any value but 0 after an action means an
        // unbalanced pair.
        ProjectHooks().ProgressStart = [this](qint64) { ++ProgressRunning; };
        ProjectHooks().ProgressEnd = [this] { --ProgressRunning; };
        // Reads the member at the time of the call, so a test can switch backups on after the
        // document was made.
        ProjectHooks().BackUpData = [this] { return BackUp; };
        ProjectHooks().ExecuteFileDialog = [this](bool save, QString &name, const QString &, const QString &,
                                                  const QString &, qint32) {
            // Notes whether it was a save dialog, then answers with DialogAnswer; an empty answer
            // acts as a cancelled dialog.
            DialogRuns.append(save);
            if (DialogAnswer.isEmpty())
                return false;
            name = DialogAnswer;
            return true;
        };
        // Made only after the hooks are in place, so the document sees the test's hooks from its
        // construction on.
        Doc = std::make_unique<TDM_CustomDat>();
    }
    ~ProjectDocumentTest() override
    {
        // The document must go first. Parts is declared after Doc and would otherwise be destroyed
        // before it, leaving the document with pointers to dead parts. The hooks stay in place
        // until it is gone, as they refer to this fixture.
        Doc.reset();
        ProjectHooks() = SavedHooks;
    }

    // Registers parts in order (owned by the fixture).
    template <class P> P *AddPart()
    {
        // The order of the calls is the order of the parts in the file.
        Parts.push_back(std::make_unique<P>());
        P *part = static_cast<P *>(Parts.back().get());
        Doc->RegisterPart(part);
        return part;
    }

    // The header bytes every project file begins with.
    qint64 HeaderSize()
    {
        // Measures the header by writing a file with nothing else in it, so that no test has to
        // rely on a fixed size. The file is removed again because several tests compare the
        // folder's full listing.
        const QString name = Path(QStringLiteral("header-only"));
        TDM_CustomDat::ProjectFileVerInfo().SetWriteIndex(0);
        auto stream = TObjectStream::CreateFile(0, name, &TDM_CustomDat::ProjectFileVerInfo(), fmCreate);
        stream->Close();
        const qint64 size = stream->GetPosition();
        stream.reset();
        QFile::remove(name);
        return size;
    }

    bool Save(const QString &name)
    {
        Doc->SetFileName(name);
        return Doc->SaveDocument();
    }

    // A file that cannot be opened gives the same empty array as an empty file.
    static QByteArray ReadAll(const QString &name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void WriteAll(const QString &name, const QByteArray &bytes)
    {
        QFile file(name);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QStringList FilesIn(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    // A document with data in a part, saved as "project.zrg".
    QString SaveSampleProject(TItemsPart *&items)
    {
        // The part with data stands between two plain ones, so an error in its length would also
        // upset what is read after it. The entries cover a non-ASCII name, a negative value and an
        // empty name. Each call registers three more parts, so a test calls this once.
        AddPart<TPlainPart>();
        items = AddPart<TItemsPart>();
        AddPart<TPlainPart>();
        items->Items = {{QStringLiteral("Heizkörper"), 1200}, {QStringLiteral("Rohr"), -7}, {QString(), 0}};
        const QString name = Path(QStringLiteral("project.zrg"));
        EXPECT_TRUE(Save(name));
        return name;
    }
    void ExpectEmptyUntitled()
    {
        EXPECT_TRUE(Doc->Untitled());
        EXPECT_EQ(Doc->GetFileName(), QStringLiteral("unbenannt 1.zrg"));
        // Both counters must be back at 0, or the failed load left an update or a progress display
        // open.
        EXPECT_EQ(Doc->UpdateCount(), 0);
        EXPECT_EQ(ProgressRunning, 0);
    }

    TProjectHooks SavedHooks;
    std::unique_ptr<TDM_CustomDat> Doc;
    std::vector<std::unique_ptr<TDM_CustomDatItem>> Parts;
    int ProgressRunning = 0;
    bool BackUp = false;
    QList<bool> DialogRuns;
    QString DialogAnswer;
};

// ------------------------------------------------------------------ file layout

TEST_F(ProjectDocumentTest, PartsWithoutOverridesWriteTheDirectoryAndFourBytesPerPass)
{
    TPlainPart *parts[] = {AddPart<TPlainPart>(), AddPart<TPlainPart>(), AddPart<TPlainPart>()};
    const QString name = Path(QStringLiteral("plain.zrg"));
    ASSERT_TRUE(Save(name));

    const qint64 header = HeaderSize();
    const QByteArray bytes = ReadAll(name);
    // 292 bytes are 4 for the directory count, 30 entries of 8 bytes, which is 240, and 3 parts *
    // 4 passes * 4 bytes, which is 48.
    ASSERT_EQ(bytes.size(), header + 292);
    QByteArray expected;
    // The count 30 as four bytes with the lowest first. It gives the number of slots, not of used
    // entries, as no part registered a position here.
    expected.append(Hex("1E 00 00 00"));
    expected.append(QByteArray(240 + 4 * 3 * 4, '\0'));
    EXPECT_EQ(bytes.mid(header), expected);

    Doc->SetFileName(name);
    ASSERT_TRUE(Doc->LoadDocument(true));
    EXPECT_EQ(parts[2]->EndOfPass4, header + 292);
    // The first part ends pass 4 at header + 284: 4 + 240, then 36 for three full passes over
    // three parts, then its own 4. The last part ends 8 bytes later, at 292. This shows that each
    // pass runs over all parts before the next begins.
    EXPECT_EQ(parts[0]->EndOfPass4, header + 4 + 240 + 4 * 3 * 3 + 4);
}

TEST_F(ProjectDocumentTest, DirectoryEntriesPointWhereThePartsDataBegin)
{
    AddPart<TPlainPart>();
    TPositionPart *variables = AddPart<TPositionPart>();
    variables->Ids = {170, 180, 190, 200};
    const QString name = Path(QStringLiteral("dir.zrg"));
    ASSERT_TRUE(Save(name));

    const QByteArray bytes = ReadAll(name);
    const qint64 directory = HeaderSize() + 4;
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        qint32 pair[2];
        // An entry is the part's number followed by its position. It is copied out because the
        // bytes need not be aligned for a qint32.
        memcpy(pair, bytes.constData() + directory + 8 * i, 8);
        if (i < 4) {
            EXPECT_EQ(pair[0], variables->Ids[i]);
            EXPECT_EQ(pair[1], variables->Positions[i]);
            qint32 marker;
            // The position counts from the start of the file, header included, so it can be used
            // on the whole array directly.
            memcpy(&marker, bytes.constData() + pair[1], 4);
            EXPECT_EQ(marker, variables->Ids[i]);
        } else {
            EXPECT_EQ(pair[0], 0);
            EXPECT_EQ(pair[1], 0);
        }
    }
    Doc->SetFileName(name);
    EXPECT_TRUE(Doc->LoadDocument(true));
}

TEST_F(ProjectDocumentTest, AThirtyFirstPartPositionFailsTheSaveAndKeepsTheOldFile)
{
    TItemsPart *items = nullptr;
    const QString name = SaveSampleProject(items);
    const QByteArray before = ReadAll(name);
    TPositionPart *positions = AddPart<TPositionPart>();
    // One more than the 30 slots of the directory.
    for (int i = 0; i < 31; ++i)
        positions->Ids.append(1000 + i);

    TMessageCapture boxes;
    EXPECT_FALSE(Save(name));
    // The captured entry is compared by its low 16 bits: 68758 & 0xFFFF is 3222. The same mask is
    // used for the other message numbers below.
    ASSERT_EQ(boxes.OnlyEntry(), 68758 & 0xFFFF);
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("To many part positions to store")));
    EXPECT_EQ(ReadAll(name), before);
    // The save broke off in the middle, and its temporary file must be gone as well.
    EXPECT_EQ(FilesIn(Dir.path()), QStringList{QStringLiteral("project.zrg")});
    EXPECT_FALSE(Doc->Saving());
}

TEST_F(ProjectDocumentTest, PartsRoundTripThroughTheFile)
{
    TItemsPart *items = nullptr;
    const QString name = SaveSampleProject(items);
    const auto saved = items->Items;
    // Loading appends, and the old values would also hide a load that did nothing; so the list is
    // emptied before it.
    items->Items.clear();

    Doc->SetFileName(name);
    ASSERT_TRUE(Doc->LoadDocument(true));
    EXPECT_EQ(items->Items, saved);
    EXPECT_FALSE(Doc->Untitled());
    EXPECT_EQ(Doc->GetFileName(), name);
    // The name is also published outside the document, and both must agree.
    EXPECT_EQ(CurrentProjectFileName(), name);
}

// ------------------------------------------------------------------ saving

TEST_F(ProjectDocumentTest, SavingTwiceWithBackupsKeepsTheFirstSaveAsBackup)
{
    BackUp = true;
    TItemsPart *items = nullptr;
    const QString name = SaveSampleProject(items);
    const QByteArray first = ReadAll(name);
    items->Items.push_back({QStringLiteral("neu"), 5});
    ASSERT_TRUE(Save(name));

    // The backup holds the state before the second save, that is, without "neu".
    EXPECT_EQ(ReadAll(Path(QStringLiteral("project.~zrg"))), first);
    EXPECT_NE(ReadAll(name), first);
    // In the listing sorted by name "~" (0x7E) comes after "z" (0x7A), so the backup stands
    // second.
    EXPECT_EQ(FilesIn(Dir.path()), QStringList({QStringLiteral("project.zrg"), QStringLiteral("project.~zrg")}));
}

TEST_F(ProjectDocumentTest, SavingWithoutBackupsReplacesTheFileAndLeavesNothingElse)
{
    TItemsPart *items = nullptr;
    const QString name = SaveSampleProject(items);
    items->Items.push_back({QStringLiteral("neu"), 5});
    ASSERT_TRUE(Save(name));
    // The second save must leave neither a backup nor a temporary file.
    EXPECT_EQ(FilesIn(Dir.path()), QStringList{QStringLiteral("project.zrg")});
}

TEST_F(ProjectDocumentTest, AReadOnlyProjectIsNotOverwritten)
{
    TItemsPart *items = nullptr;
    const QString name = SaveSampleProject(items);
    const QByteArray before = ReadAll(name);
    // On Linux a read-only file can still be replaced by renaming another over it, since that
    // needs write access to the folder only. The save therefore has to look at the file's own
    // permissions.
    QFile::setPermissions(name, QFileDevice::ReadOwner);
    items->Items.push_back({QStringLiteral("neu"), 5});

    TMessageCapture boxes;
    EXPECT_FALSE(Save(name));
    EXPECT_EQ(boxes.OnlyEntry(), 69020 & 0xFFFF);
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(ReadAll(name), before);
}

TEST_F(ProjectDocumentTest, AFailedBackupKeepsTheOldAndTheNewFile)
{
    BackUp = true;
    TItemsPart *items = nullptr;
    const QString name = SaveSampleProject(items);
    const QByteArray first = ReadAll(name);
    // The data are unchanged since the first save, so the project file still equals the bytes in
    // "first", which the comparison after the failed save relies on.
    ASSERT_TRUE(Save(name)); // makes the backup
    const QByteArray backup = ReadAll(Path(QStringLiteral("project.~zrg")));
    // A locked backup cannot be replaced, which makes the save fail after the new file is already
    // complete. Locking depends on the file system and on rights, hence the skip.
    TImmutable locked(Path(QStringLiteral("project.~zrg")));
    if (!locked.Ok())
        GTEST_SKIP() << "the file system cannot lock a file";
    items->Items.push_back({QStringLiteral("neu"), 5});

    TMessageCapture boxes;
    EXPECT_FALSE(Save(name));
    EXPECT_FALSE(boxes.Requests.isEmpty());
    // Only the last message is compared, as others may come before it.
    EXPECT_EQ(boxes.Requests.last().Number & 0xFFFF, 68758 & 0xFFFF);
    EXPECT_EQ(ReadAll(name), first);
    EXPECT_EQ(ReadAll(Path(QStringLiteral("project.~zrg"))), backup);
    // The complete new file is kept beside them, under the name the message gives.
    const QStringList files = FilesIn(Dir.path());
    // The project, its backup and the kept new file.
    ASSERT_EQ(files.size(), 3);
    const QString kept = Dir.filePath(files.filter(QStringLiteral(".TMP")).value(0));
    EXPECT_TRUE(boxes.LastText().contains(kept));
    Doc->SetFileName(kept);
    items->Items.clear();
    ASSERT_TRUE(Doc->LoadDocument(true));
    // The three sample entries and "neu": the kept file is a whole project and can be opened.
    EXPECT_EQ(items->Items.size(), 4u);
}

// ------------------------------------------------------------------ loading failures

TEST_F(ProjectDocumentTest, OpeningAMissingFileGivesAnEmptyUntitledDocument)
{
    TItemsPart *items = AddPart<TItemsPart>();
    // Old data, so that an empty list afterwards proves the clearing.
    items->Items = {{QStringLiteral("alt"), 1}};
    {
        TMessageCapture boxes;
        Doc->OpenDocumentFile(Path(QStringLiteral("missing.zrg")), true);
        EXPECT_EQ(boxes.OnlyEntry(), 68757 & 0xFFFF);
    }
    ExpectEmptyUntitled();
    EXPECT_TRUE(items->Items.empty());
    // Auto-save goes on even after a failed opening, with one tick a minute.
    EXPECT_TRUE(Doc->AutoSaveTimer()->isActive());
    EXPECT_EQ(Doc->AutoSaveTimer()->interval(), 60000);

    TMessageCapture silent;
    // The second argument decides whether an error is shown; with false the same failure stays
    // silent.
    Doc->OpenDocumentFile(Path(QStringLiteral("missing.zrg")), false);
    EXPECT_TRUE(silent.Requests.isEmpty());
}

TEST_F(ProjectDocumentTest, ATruncatedProjectOpensAsAnEmptyUntitledDocument)
{
    TItemsPart *items = nullptr;
    const QString name = SaveSampleProject(items);
    const QByteArray whole = ReadAll(name);
    const QString cut = Path(QStringLiteral("cut.zrg"));
    // Tries each length from 0 up to one byte short of the whole file, so the cut falls into the
    // header, the directory and all passes in turn.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        WriteAll(cut, whole.left(size));
        // Filled again in each round, since the round before left the list empty.
        items->Items = {{QStringLiteral("alt"), 1}};
        TMessageCapture boxes;
        Doc->OpenDocumentFile(cut, true);
        EXPECT_EQ(boxes.OnlyEntry(), 68757 & 0xFFFF);
        // A cut file is named damaged (or, cut inside its signature, of no known format), never
        // by the program's internal names.
        const QString text = boxes.LastText();
        EXPECT_TRUE(text.contains(QStringLiteral("beschädigt"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("DM_")) || text.contains(QStringLiteral(" TDat"))) << text.toStdString();
        ExpectEmptyUntitled();
        EXPECT_TRUE(items->Items.empty());
        // A failed opening must not write to the file.
        EXPECT_EQ(ReadAll(cut), whole.left(size));
    }
}

// The loader closes the decompressing stream, which checks the end mark and checksum: a
// compressed file missing only its last bytes does not open as complete.
TEST_F(ProjectDocumentTest, ACompressedProjectCutAtItsEndOpensAsAnEmptyUntitledDocument)
{
    TItemsPart *items = nullptr;
    const QByteArray plain = ReadAll(SaveSampleProject(items));
    const qint64 header = HeaderSize();
    const QString name = Path(QStringLiteral("compressed.zrg"));
    {
        bool compressed = true;
        TDM_CustomDat::ProjectFileVerInfo().SetWriteIndex(0);
        auto stream = TObjectStream::CreateFileEx(0, name, &TDM_CustomDat::ProjectFileVerInfo(), fmCreate,
                                                  compressed, true, false);
        // Only the bytes after the header go through the compressing stream, since creating the
        // stream has written a header of its own.
        stream->Write(plain.constData() + header, plain.size() - header);
        stream->Close();
    }
    const QByteArray whole = ReadAll(name);
    // Differing data show that compression really took place; otherwise the test would repeat the
    // one for plain files.
    ASSERT_NE(whole.mid(header), plain.mid(header));

    items->Items.clear();
    {
        TMessageCapture boxes;
        Doc->OpenDocumentFile(name, true);
        // The uncut file must open, or the failures below would prove nothing about the cut.
        ASSERT_FALSE(Doc->Untitled()) << boxes.LastText().toStdString();
    }
    EXPECT_EQ(items->Items.size(), 3u);

    const QString cut = Path(QStringLiteral("cut.zrg"));
    // Takes one to four bytes off the end, where the data of the parts may already be complete and
    // only the closing of the stream can notice the loss.
    for (qsizetype missing = 1; missing <= 4; ++missing) {
        SCOPED_TRACE(missing);
        WriteAll(cut, whole.left(whole.size() - missing));
        items->Items = {{QStringLiteral("alt"), 1}};
        TMessageCapture boxes;
        Doc->OpenDocumentFile(cut, true);
        EXPECT_EQ(boxes.OnlyEntry(), 68757 & 0xFFFF);
        // The end of the compressed data and their checksum are missing: the file is damaged.
        EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("beschädigt"))) << boxes.LastText().toStdString();
        ExpectEmptyUntitled();
        EXPECT_TRUE(items->Items.empty());
    }
}

TEST_F(ProjectDocumentTest, ChangedBytesEitherLoadOrGiveAnEmptyUntitledDocument)
{
    TItemsPart *items = nullptr;
    const QString name = SaveSampleProject(items);
    const QByteArray whole = ReadAll(name);
    const QString changed = Path(QStringLiteral("changed.zrg"));
    // The fixed seed gives the same 400 files in each run, so a failing round can be repeated by
    // its number.
    std::mt19937 random(20261214);
    int failures = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        QByteArray bytes = whole;
        // One to three bytes. A byte may be hit twice or be given its old value, so a round can
        // also leave the file as it was.
        const int changes = 1 + int(random() % 3);
        for (int i = 0; i < changes; ++i)
            bytes[qsizetype(random() % quint32(bytes.size()))] = char(random() % 256);
        WriteAll(changed, bytes);
        TMessageCapture boxes;
        Doc->OpenDocumentFile(changed, true);
        EXPECT_EQ(Doc->UpdateCount(), 0);
        EXPECT_EQ(ProgressRunning, 0);
        EXPECT_EQ(ReadAll(changed), bytes);
        // Either outcome is right, since a changed byte may only alter a value or a name. What
        // must not happen is a mixture, such as a message with the data kept.
        if (Doc->Untitled()) {
            ++failures;
            EXPECT_EQ(boxes.OnlyEntry(), 68757 & 0xFFFF);
            EXPECT_TRUE(items->Items.empty());
        } else {
            EXPECT_TRUE(boxes.Requests.isEmpty());
            EXPECT_EQ(Doc->GetFileName(), changed);
        }
    }
    // Without a single failure the branch for damaged files would never have been tested.
    EXPECT_GT(failures, 0);
}

TEST_F(ProjectDocumentTest, AHugeDirectoryCountFailsBeforeAnythingIsRead)
{
    TItemsPart *items = nullptr;
    const QString name = SaveSampleProject(items);
    QByteArray bytes = ReadAll(name);
    const qint64 header = HeaderSize();
    // A negative count, the first one above the 30 slots and the largest possible one.
    for (qint32 count : {-1, 31, 0x7FFFFFFF}) {
        SCOPED_TRACE(count);
        // The count stands directly after the header; the rest of the file stays valid, so it
        // alone causes the failure.
        memcpy(bytes.data() + header, &count, 4);
        WriteAll(name, bytes);
        TMessageCapture boxes;
        Doc->OpenDocumentFile(name, true);
        EXPECT_EQ(boxes.OnlyEntry(), 68757 & 0xFFFF);
        ExpectEmptyUntitled();
    }
}

TEST_F(ProjectDocumentTest, AForeignExceptionWhileLoadingStillGivesAnEmptyDocument)
{
    TItemsPart *items = nullptr;
    const QString name = SaveSampleProject(items);
    AddPart<TForeignFailurePart>();
    // The added part makes the file short for this registration, but pass 2 fails first.
    TMessageCapture boxes;
    Doc->OpenDocumentFile(name, true);
    ASSERT_EQ(boxes.OnlyEntry(), 68757 & 0xFFFF);
    ExpectEmptyUntitled();
    EXPECT_TRUE(items->Items.empty());

    // A save now cannot overwrite the good file: the document is untitled and asks for a name.
    const QByteArray before = ReadAll(name);
    Doc->FileSave();
    // One dialog, for saving. DialogAnswer is empty, so it counts as cancelled and nothing is
    // written.
    EXPECT_EQ(DialogRuns, QList<bool>{true});
    EXPECT_EQ(ReadAll(name), before);
}

TEST_F(ProjectDocumentTest, TheOlderSignatureIsReadAfterTheQuestionOrInSilentMode)
{
    TItemsPart *items = nullptr;
    const QString name = Path(QStringLiteral("old.zrg"));
    AddPart<TPlainPart>();
    items = AddPart<TItemsPart>();
    items->Items = {{QStringLiteral("a"), 1}};
    {
        // A writer of the older format, as such files were made.
        TDM_CustomDat::ProjectFileVerInfo().SetWriteIndex(-1);
        auto stream = TObjectStream::CreateFile(0, name, &TDM_CustomDat::ProjectFileVerInfo(), fmCreate);
        // A directory count of 0, so the parts' data follow at once without the 240 bytes of
        // slots.
        stream->WriteInteger(0);
        // The passes must be written in this order, as the loader reads them so.
        Doc->StoreParts1(*stream);
        Doc->StoreParts2(*stream);
        Doc->StoreParts3(*stream);
        Doc->StoreParts4(*stream);
        stream->Close();
        // The version information is shared by all documents, so the index is set back for later
        // writes.
        TDM_CustomDat::ProjectFileVerInfo().SetWriteIndex(0);
    }
    {
        // Boxes switched off answer no Yes: the file is not read, and no error is shown.
        TMessageCapture boxes;
        Doc->OpenDocumentFile(name, true);
        ASSERT_EQ(boxes.OnlyEntry(), 200228 & 0xFFFF);
        ExpectEmptyUntitled();
        EXPECT_TRUE(items->Items.empty());
    }
    {
        TSilentMessageCapture silent;
        Doc->OpenDocumentFile(name, true);
        EXPECT_TRUE(silent.Capture.Requests.isEmpty());
        EXPECT_FALSE(Doc->Untitled());
        EXPECT_EQ(items->Items.size(), 1u);
    }
}

// ------------------------------------------------------------------ new documents and names

TEST_F(ProjectDocumentTest, OpeningOrMakingADocumentAnnouncesItsNameOnceWhenTheOutcomeIsKnown)
{
    TItemsPart *items = nullptr;
    const QString saved = SaveSampleProject(items);
    // The name is announced in the title of the program's main window.
    struct TTitleWatcher : QObject {
        // A plain QObject has no windowTitle property, so setting it makes a dynamic one and sends
        // the event caught here. Each change is noted, which also uncovers a title set twice.
        QStringList Titles;
        bool event(QEvent *e) override
        {
            if (e->type() == QEvent::DynamicPropertyChange
                && static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName() == "windowTitle")
                Titles << property("windowTitle").toString();
            return QObject::event(e);
        }
    } window;
    // Declared after the window, so the hook is put back before the window it points to is
    // destroyed.
    TScopedValue mainForm(ProjectHooks().GetMainForm, std::function<QObject *()>([&window] { return &window; }));
    QStringList &announced = window.Titles;
    const auto title = [](const QString &name) { return ProgramTitleWithBuild() + QStringLiteral(" - ") + ShortenFileName60(name); };
    // The cases run in this order on one document, so each starts from the state the one before it
    // left behind.
    const std::vector<std::pair<const char *, std::function<void()>>> cases = {
        {"open a project", [&] { Doc->OpenDocumentFile(saved, false); }},
        {"open a missing file", [&] { Doc->OpenDocumentFile(Path(QStringLiteral("missing.zrg")), false); }},
        {"new document", [&] { ASSERT_TRUE(Doc->FileNew(true)); }},
        {"reopen a project", [&] { Doc->OpenDocumentFile(saved, false); }},
    };
    for (const auto &[what, run] : cases) {
        SCOPED_TRACE(what);
        // Empties the watcher's own list through the reference, so that only this case's titles
        // are counted.
        announced.clear();
        TMessageCapture boxes;
        run();
        ASSERT_EQ(announced.size(), 1) << announced.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(announced[0], title(Doc->GetFileName()));
    }
    // The list still holds the title of the last case, reopening the saved project, which must
    // show the absolute path.
    EXPECT_EQ(announced[0], title(QFileInfo(saved).absoluteFilePath()));
}

TEST_F(ProjectDocumentTest, AClearThatFailsWhileClosingIsShown)
{
    TPlainPart *part = AddPart<TPlainPart>();
    part->FailClear = true;
    TMessageCapture boxes;
    Doc->CloseDocument(false, true);
    // The failing part is cleared once and not tried again.
    EXPECT_EQ(part->Clears, 1);
    ASSERT_EQ(boxes.Requests.size(), 1);
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("Teil nicht geleert")));
}

TEST_F(ProjectDocumentTest, NewDocumentsFromAFolderAreNumberedThere)
{
    TItemsPart *items = nullptr;
    const QString name = SaveSampleProject(items);
    Doc->OpenDocumentFile(name, true);
    ASSERT_FALSE(Doc->Untitled());

    TMessageCapture boxes;
    ASSERT_TRUE(Doc->FileNew(true));
    // The new name takes the folder of the document open before. There is no space before the
    // number here, unlike "unbenannt 1.zrg" after a failed opening.
    EXPECT_EQ(Doc->GetFileName(), Dir.path() + QStringLiteral("/unbenannt1.zrg"));
    EXPECT_TRUE(Doc->Untitled());
    EXPECT_TRUE(items->Items.empty());
    ASSERT_TRUE(Doc->FileNew(true));
    // "unbenannt1.zrg" was never written, yet the next document gets 2: the numbering goes on
    // without a file.
    EXPECT_EQ(Doc->GetFileName(), Dir.path() + QStringLiteral("/unbenannt2.zrg"));
    EXPECT_TRUE(boxes.Requests.isEmpty()); // a missing template is no error
}

TEST_F(ProjectDocumentTest, NewLoadsTheTemplateFromTheCatalogueDataFolder)
{
    TItemsPart *items = AddPart<TItemsPart>();
    items->Items = {{QStringLiteral("Vorlage"), 42}};
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("catalogues"))));
    ASSERT_TRUE(Save(Path(QStringLiteral("catalogues/Standard.zrg"))));
    // Emptied after saving the template, so the value 42 can only come from the file.
    items->Items.clear();

    ASSERT_TRUE(Doc->FileNew(true));
    EXPECT_EQ(items->Items, (std::vector<std::pair<QString, qint32>>{{QStringLiteral("Vorlage"), 42}}));
    EXPECT_TRUE(Doc->Untitled());
    // The document was last saved in the catalogue folder, so the new one is named there. It is
    // untitled although its data came from a file.
    EXPECT_EQ(Doc->GetFileName(), Path(QStringLiteral("catalogues/unbenannt1.zrg")));
}

TEST_F(ProjectDocumentTest, TheQuestionBeforeNewDecidesWhetherToGoOn)
{
    AddPart<TPlainPart>();
    Doc->OpenDocumentFile(Path(QStringLiteral("missing.zrg")), false);
    // Boxes switched off give no answer of Yes or No: nothing is discarded.
    TMessageCapture boxes;
    // With false the question is asked first, whereas the other tests pass true and go on without
    // it.
    EXPECT_FALSE(Doc->FileNew(false));
    EXPECT_EQ(boxes.OnlyEntry(), 68744 & 0xFFFF);
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("unbenannt 1.zrg")));
    // Declining leaves everything running, auto-save included.
    EXPECT_TRUE(Doc->AutoSaveTimer()->isActive());
}

TEST_F(ProjectDocumentTest, SaveAsDeletesTheCompanionsOfTheChosenName)
{
    AddPart<TPlainPart>();
    // Files left from an earlier project of the same name, which would not belong to the one saved
    // now.
    for (const char *companion : {"neu.zre", "neu.zr4"})
        WriteAll(Path(QString::fromLatin1(companion)), "x");
    DialogAnswer = Path(QStringLiteral("neu.zrg"));
    Doc->FileSaveAs();
    EXPECT_EQ(FilesIn(Dir.path()), QStringList{QStringLiteral("neu.zrg")});
    EXPECT_EQ(Doc->GetFileName(), DialogAnswer);
    EXPECT_FALSE(Doc->Untitled());
}

// ------------------------------------------------------------------ auto-save

TEST_F(ProjectDocumentTest, AutoSaveRunsAfterTheSetNumberOfTicks)
{
    bool timed = true;
    // Holds a reference, so changing "timed" further down takes effect without setting the hook
    // again.
    ProjectHooks().TimerDataAutoSave = [&timed] { return timed; };
    ProjectHooks().AutoSaveTime = [] { return 3; };
    TItemsPart *items = nullptr;
    const QString name = SaveSampleProject(items);
    Doc->OpenDocumentFile(name, false);
    // Removed, so that its return shows exactly when a save took place.
    QFile::remove(name);

    // The timer's handler is called directly, which spares the test the minutes between ticks.
    // With a limit of 3 the first two calls only count and the third saves and starts again at 0.
    Doc->AutoSaveTimerTimer();
    Doc->AutoSaveTimerTimer();
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_EQ(Doc->AutoSaveTicks(), 2);
    Doc->AutoSaveTimerTimer();
    EXPECT_TRUE(QFile::exists(name));
    EXPECT_EQ(Doc->AutoSaveTicks(), 0);
    EXPECT_FALSE(Doc->AutoSaving());
    EXPECT_TRUE(Doc->AutoSaveTimer()->isActive());

    timed = false;
    QFile::remove(name);
    for (int i = 0; i < 5; ++i)
        Doc->AutoSaveTimerTimer();
    EXPECT_FALSE(QFile::exists(name));
    // While auto-save is switched off the ticks are not counted, so switching it on later starts a
    // full interval.
    EXPECT_EQ(Doc->AutoSaveTicks(), 0);
}

TEST_F(ProjectDocumentTest, AutoSaveOfAnUntitledDocumentAsksForAName)
{
    ProjectHooks().TimerDataAutoSave = [] { return true; };
    // A limit of 1 makes the very first tick due.
    ProjectHooks().AutoSaveTime = [] { return 1; };
    AddPart<TPlainPart>();
    ASSERT_TRUE(Doc->FileNew(true));
    Doc->AutoSaveTimerTimer();
    EXPECT_EQ(DialogRuns, QList<bool>{true});
    // The dialog was cancelled, so the document has no name yet and stays untitled.
    EXPECT_TRUE(Doc->Untitled());
}

TEST(ProjectFileName, GivesThePrintFileName)
{
    TDM_Printing module;
    SetDM_Printing(&module);
    TDM_CustomDat project;
    project.SetFileName(QStringLiteral("/home/a/Projekte/Haus.zrg"));
    // Setting the project's name is enough: the folder and base name are kept and only the ending
    // changes to ".prn".
    EXPECT_EQ(module.LastPrintFileName, QStringLiteral("/home/a/Projekte/Haus.prn"));
    // The module is a local variable, so the global pointer must be cleared before it goes out of
    // scope.
    SetDM_Printing(nullptr);
}

} // namespace
