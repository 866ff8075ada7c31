/*
 * Checks catalogue files from both ends: catalogues are stored, loaded into fresh ones and
 * compared by their symbols. Sound files come from MakeCat and StoreToFile; files with unknown or
 * damaged records are put together by WriteFile and WriteRecord, which must follow the layout the
 * loader expects. Error boxes are caught in Boxes as a number with its arguments, so a test can
 * tell a reported failure from a silent one. The item class has to be registered before its
 * records can be read, which SetUp sees to.
 */
#include "CatalogueTestItems.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/styles/CatStyleFiles.h"
#include "lib/messages/Exceptions.h"
#include "lib/streams/ByteStreams.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamRegistry.h"
#include "MessageCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

// An item that stores its symbol; it can be told to fail while it is written.
class TStoredItem : public TTestCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    using TTestCatItem::TTestCatItem;
    // Makes Store throw once the base part has been written, so that the write breaks off in the
    // middle of a record.
    bool FailStore = false;
    // Reads in the same order as Store writes, base data first and the symbol after it; a change
    // to one needs the same change in the other.
    void Load(TObjectStream &stream) override
    {
        TTestCatItem::Load(stream);
        FSymbol = stream.ReadString();
    }
    void Store(TObjectStream &stream) override
    {
        TTestCatItem::Store(stream);
        if (FailStore)
            throw Exception("disk full");
        stream.WriteString(FSymbol);
    }
};

// Identifies the class in a record. The registration below and the records written by hand have to
// use the same number.
constexpr quint32 KStoredItemCode = 32343;

class CatalogueFileTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // SetUp runs before each test, but the registration is program-wide, so the static flag
        // lets it happen once per run.
        static bool registered = false;
        if (!registered) {
            RegisterStreamClass<TStoredItem>();
            registered = true;
        }
    }

    static std::unique_ptr<TCat> MakeCat(const QStringList &symbols)
    {
        auto cat = std::make_unique<TCat>();
        for (const QString &s : symbols)
            cat->AddItem(new TStoredItem(s), true);
        return cat;
    }
    // GetCount covers a catalogue's own items, so symbols of a chained catalogue would not be
    // listed.
    static QStringList SymbolsOf(const TCustomCat &cat)
    {
        QStringList symbols;
        for (qint32 i = 0; i < cat.GetCount(); ++i)
            symbols << cat.GetItem(i)->GetSymbol();
        return symbols;
    }
    // Writes a catalogue file by hand: the header, then the given records.
    void WriteFile(const QString &path, qint32 count, const std::function<void(TObjectStream &)> &records)
    {
        // The count is written twice because the header has two integers for it, so a damaged
        // count reaches both. Closing the stream finishes the file before a test loads it.
        auto stream = TObjectStream::CreateFile(0, path, &StyleFileVerInfo(), fmCreate);
        stream->WriteInteger(count);
        stream->WriteInteger(count);
        stream->WriteInteger(10);
        records(*stream);
        stream->Close();
    }
    static void WriteRecord(TObjectStream &s, quint32 code, const QString &symbol)
    {
        // A record begins with the position where it ends, which is not known until the symbol is
        // out. A 0 holds the place, then the real end is written over it: a record running from
        // 100 to 140 starts with 140. Going back to the end afterwards matters, since the next
        // record would otherwise overwrite this one.
        const qint64 start = s.GetPosition();
        s.WriteInteger(0);
        s.WriteInteger(qint32(code));
        s.WriteWord(1);     // type
        s.WriteCardinal(1); // flags
        s.WriteDouble(0);   // date
        s.WriteString(symbol);
        const qint64 end = s.GetPosition();
        s.SetPosition(start);
        s.WriteInteger(qint32(end));
        s.SetPosition(end);
    }

    // Declared before the capture whose callback appends to it. Members go in reverse order, so
    // the list outlives the callback.
    QList<QPair<qint64, QVariantList>> Boxes;
    TBoxCapture FBoxCapture{[this](qint64 number, const QVariantList &args) {
        Boxes.append({number, args});
    }};
};

} // namespace

ZRG_STREAM_CLASS(TStoredItem, TTestCatItem, KStoredItemCode)

TEST_F(CatalogueFileTest, StoredCatalogueReadsBack)
{
    const QString path = Path("styles.for");
    auto cat = MakeCat({"B", "A", "Grund Spalten"});
    // Set by hand so that the check after storing shows the flag being cleared.
    cat->SetModified(true);
    ASSERT_TRUE(cat->StoreToFile(path, &StyleFileVerInfo(), true));
    EXPECT_FALSE(cat->IsModified());

    TCat read;
    EXPECT_TRUE(read.NeedsLoading());
    ASSERT_TRUE(read.LoadFromFile(path, &StyleFileVerInfo(), true, true));
    // The symbols went in as B, A and come back as A, B, because the catalogue sorts its items.
    EXPECT_EQ(SymbolsOf(read), QStringList({"A", "B", "Grund Spalten"}));
    EXPECT_FALSE(read.NeedsLoading());
    EXPECT_EQ(read.GetItem(0)->GetOwnerCat(), &read);
    EXPECT_TRUE(Boxes.isEmpty());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Looks at the raw bytes, since a load with the same version info would also succeed if the
    // signature had changed on both sides.
    EXPECT_TRUE(file.readAll().contains("MERCDSTY1.60"));
}

TEST_F(CatalogueFileTest, OldFileBecomesTheBackup)
{
    struct Case {
        QString name, backup;
    };
    // The backup's extension is a tilde and the first three letters of the old one: pipe becomes
    // ~pip. A name without an extension gets .~ instead.
    for (const Case &c : {Case{"rohre.pipe", "rohre.~pip"}, Case{"katalog", "katalog.~"}}) {
        const QString path = Path(c.name);
        ASSERT_TRUE(MakeCat({"OLD"})->StoreToFile(path, &StyleFileVerInfo(), true));
        // The second store finds a file in place and turns it into the backup before the new one
        // takes its name.
        ASSERT_TRUE(MakeCat({"NEW"})->StoreToFile(path, &StyleFileVerInfo(), true));
        TCat current, backup;
        ASSERT_TRUE(current.LoadFromFile(path, &StyleFileVerInfo(), true, true));
        ASSERT_TRUE(backup.LoadFromFile(Path(c.backup), &StyleFileVerInfo(), true, true)) << c.backup.toStdString();
        EXPECT_EQ(SymbolsOf(current), QStringList{"NEW"});
        EXPECT_EQ(SymbolsOf(backup), QStringList{"OLD"});
    }
    EXPECT_TRUE(QDir(Dir.path()).entryList({"*.TMP"}, QDir::Files).isEmpty());
}

TEST_F(CatalogueFileTest, FailedWriteKeepsTheOldFile)
{
    const QString path = Path("rohre.pipe");
    ASSERT_TRUE(MakeCat({"OLD"})->StoreToFile(path, &StyleFileVerInfo(), true));
    auto failing = MakeCat({"A", "B"});
    // The items are sorted, so item 1 is B and A has already been written when the failure comes.
    // The cast holds because MakeCat creates nothing but TStoredItem.
    static_cast<TStoredItem *>(failing->GetItem(1))->FailStore = true;
    EXPECT_FALSE(failing->StoreToFile(path, &StyleFileVerInfo(), true));
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0].first, 68754);
    EXPECT_EQ(Boxes[0].second, (QVariantList{path, "disk full"}));
    EXPECT_TRUE(QDir(Dir.path()).entryList({"*.TMP"}, QDir::Files).isEmpty()) << "no temporary file left";
    EXPECT_FALSE(QFileInfo::exists(Path("rohre.~pip"))) << "no backup made";
    TCat current;
    ASSERT_TRUE(current.LoadFromFile(path, &StyleFileVerInfo(), true, true));
    EXPECT_EQ(SymbolsOf(current), QStringList{"OLD"});

    Boxes.clear();
    // A folder that does not exist is reported under the same number as a write that breaks off.
    EXPECT_FALSE(MakeCat({"A"})->StoreToFile(Path("missing/folder/x.pipe"), &StyleFileVerInfo(), true));
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0].first, 68754);
}

TEST_F(CatalogueFileTest, ReadOnlyTargetIsNotWritten)
{
    const QString path = Path("locked.for");
    ASSERT_TRUE(MakeCat({"OLD"})->StoreToFile(path, &StyleFileVerInfo(), true));
    QFile::setPermissions(path, QFile::ReadOwner);
    EXPECT_FALSE(MakeCat({"NEW"})->StoreToFile(path, &StyleFileVerInfo(), true));
    ASSERT_EQ(Boxes.size(), 1);
    // A read-only target has its own number, unlike the failed writes above.
    EXPECT_EQ(Boxes[0].first, 69020);
    // Write permission is given back because some platforms refuse to delete a read-only file when
    // the temporary folder is cleared.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    TCat current;
    ASSERT_TRUE(current.LoadFromFile(path, &StyleFileVerInfo(), true, true));
    EXPECT_EQ(SymbolsOf(current), QStringList{"OLD"});
}

TEST_F(CatalogueFileTest, UnreadableFilesLeaveAnEmptyLoadedCatalogue)
{
    // A sound catalogue file under a different signature, so the signature is the sole reason to
    // refuse it.
    TFileVerInfo otherFormat(QStringList{"OTHERFORMAT1"});
    ASSERT_TRUE(MakeCat({"A"})->StoreToFile(Path("other.cat"), &otherFormat, true));
    struct Case {
        const char *name;
        QString file;
    };
    for (const Case &c : {Case{"missing", Path("none.for")}, Case{"other signature", Path("other.cat")}}) {
        // The show argument decides about the box alone. Either way the load returns false and the
        // catalogue ends up empty and counts as loaded, so code that asks NeedsLoading does not
        // try the same file again.
        for (bool show : {true, false}) {
            Boxes.clear();
            TCat cat;
            EXPECT_FALSE(cat.LoadFromFile(c.file, &StyleFileVerInfo(), true, show)) << c.name;
            EXPECT_EQ(cat.GetCount(), 0) << c.name;
            EXPECT_FALSE(cat.NeedsLoading()) << c.name << ": loaded, even when it failed";
            if (show) {
                ASSERT_EQ(Boxes.size(), 1) << c.name;
                EXPECT_EQ(Boxes[0].first, 68753) << c.name;
                EXPECT_EQ(Boxes[0].second.value(0).toString(), c.file) << c.name;
                EXPECT_FALSE(Boxes[0].second.value(1).toString().isEmpty()) << c.name << ": the error's own text";
            } else {
                EXPECT_TRUE(Boxes.isEmpty()) << c.name;
            }
        }
    }
    Boxes.clear();
    TCat cat;
    EXPECT_FALSE(cat.LoadFromFile("  ", &StyleFileVerInfo(), true, true));
    EXPECT_TRUE(Boxes.isEmpty()) << "a blank name reports nothing";
}

TEST_F(CatalogueFileTest, RecordOfAnUnknownClassIsSkipped)
{
    const QString path = Path("mixed.for");
    // The count of 3 includes the unknown record. Its stored end position lets the loader jump to
    // THIRD, and the load as a whole still succeeds.
    WriteFile(path, 3, [](TObjectStream &s) {
        WriteRecord(s, KStoredItemCode, "FIRST");
        WriteRecord(s, 999999, "UNKNOWN");
        WriteRecord(s, KStoredItemCode, "THIRD");
    });
    TCat cat;
    EXPECT_TRUE(cat.LoadFromFile(path, &StyleFileVerInfo(), true, true));
    EXPECT_EQ(SymbolsOf(cat), QStringList({"FIRST", "THIRD"}));
}

TEST_F(CatalogueFileTest, DamagedCountsAndPositionsAreRefused)
{
    struct Case {
        const char *name;
        qint32 count;
        std::function<void(TObjectStream &)> records;
    };
    // The last two cases write their records directly, because WriteRecord would fill in the
    // correct end. An end of 0 points back before the record, and 1 << 30 is 1073741824, far
    // beyond this small file.
    const Case cases[] = {
        {"count beyond the data", 100000000, [](TObjectStream &s) { WriteRecord(s, KStoredItemCode, "A"); }},
        {"negative count", -1, [](TObjectStream &) {}},
        {"end position zero", 1,
         [](TObjectStream &s) {
             s.WriteInteger(0);
             s.WriteInteger(qint32(KStoredItemCode));
             s.WriteString("A");
         }},
        {"end position past the end", 1,
         [](TObjectStream &s) {
             s.WriteInteger(1 << 30);
             s.WriteInteger(qint32(KStoredItemCode));
             s.WriteString("A");
         }},
    };
    for (const Case &c : cases) {
        const QString path = Path("damaged.for");
        // Removes the file of the previous case, so that each case starts without one.
        QFile::remove(path);
        WriteFile(path, c.count, c.records);
        Boxes.clear();
        TCat cat;
        EXPECT_FALSE(cat.LoadFromFile(path, &StyleFileVerInfo(), true, true)) << c.name;
        EXPECT_EQ(Boxes.size(), 1) << c.name;
    }
}

#include "CatalogueFileTest.moc"
