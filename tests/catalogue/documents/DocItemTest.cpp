/*
 * Checks document records in their stream layout, in the way a stored file name becomes a path,
 * and in the conditions for opening a document. The fixture points the shared documentation folder
 * at a fresh subfolder, and names that begin with a colon are resolved against it. Records enter
 * either through the setters, some of which rewrite their input, or through a hand-written stream
 * and Load, which keeps the name as stored. Whole records are compared as the hex dump of what
 * Store writes.
 */
#include "TestSupport.h"

#include "catalogue/documents/DocItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

// A documentation folder of its own for each test, restored afterwards.
class DocItemTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // Folder lies one level below Dir, so tests can put files beside it that count as outside.
        // The trailing slash is part of the value, because expected paths are formed by plain
        // concatenation.
        Folder = Dir.filePath(QStringLiteral("Doku")) + QLatin1Char('/');
        QDir().mkpath(Folder);
        SetSharedDocumentationFolder(Folder);
    }
    void TearDown() override { SetSharedDocumentationFolder(Saved); }

    // A record read from a file with the stored file name.
    static std::unique_ptr<TDocItem0> WithStoredName(const QString &name)
    {
        // The fields follow the order Load expects: level, caption, hint, file name, visible,
        // pages, destination, caption type, type. The stream goes round SetFileName, which would
        // rewrite the name under test.
        TObjectStream raw;
        raw.WriteInteger(0);
        raw.WriteString(QStringLiteral("Blatt"));
        raw.WriteString(QString());
        raw.WriteString(name);
        raw.WriteBoolean(true);
        raw.WriteString(QString());
        raw.WriteString(QString());
        raw.WriteInteger(UndefInt);
        raw.WriteInteger(UndefInt);
        raw.SetPosition(0);
        auto item = std::make_unique<TDocItem0>();
        item->Load(raw);
        return item;
    }

    // Initialised while the fixture is constructed, thus before SetUp replaces the shared folder;
    // read any later, it would hold the temporary one.
    QString Saved = SharedDocumentationFolder();
    QString Folder;
};

TEST_F(DocItemTest, RecordReadsBackByteForByteInItsFieldOrder)
{
    // The values differ from those of a new record and from each other, so a field that is dropped
    // or swapped changes the dump. Pages and destination carry outer spaces that the setters cut
    // off.
    TDocItem0 item;
    item.SetLevel(2);
    item.SetCaption(QStringLiteral("Datenblatt"));
    item.SetHint(QStringLiteral("Hinweis"));
    item.SetFileName(QStringLiteral("prod/a.pdf"));
    item.SetVisible(false);
    item.SetPages(QStringLiteral(" 3-4 "));
    item.SetDestination(QStringLiteral(" Kapitel "));
    item.SetCaptionTyp(23);
    item.SetTyp(7);

    TObjectStream stream;
    item.Store(stream);
    TObjectStream expected;
    expected.WriteInteger(2);
    expected.WriteString(QStringLiteral("Datenblatt"));
    expected.WriteString(QStringLiteral("Hinweis"));
    expected.WriteString(QStringLiteral("prod/a.pdf"));
    expected.WriteByte(0);
    expected.WriteString(QStringLiteral("3-4"));
    expected.WriteString(QStringLiteral("Kapitel"));
    expected.WriteInteger(23);
    expected.WriteInteger(7);
    EXPECT_EQ(ToHex(stream.MemoryData()), ToHex(expected.MemoryData()));

    stream.SetPosition(0);
    TDocItem0 read;
    read.Load(stream);
    TObjectStream again;
    read.Store(again);
    EXPECT_EQ(ToHex(again.MemoryData()), ToHex(stream.MemoryData()));
    EXPECT_FALSE(read.GetVisible());
    EXPECT_EQ(read.GetCaptionTyp(), 23);
}

TEST_F(DocItemTest, UndefinedAndOutOfRangeLevels)
{
    TDocItem0 item;
    EXPECT_EQ(item.GetLevel(), 0) << "a new record sits at the root";
    EXPECT_EQ(item.GetTyp(), UndefInt);
    EXPECT_EQ(item.GetCaptionTyp(), UndefInt);
    EXPECT_TRUE(item.GetVisible());
    item.SetLevel(UndefInt);
    TObjectStream stream;
    item.Store(stream);
    EXPECT_EQ(ToHex(stream.MemoryData().left(4)), QStringLiteral("01 00 00 80"));

    // The same number goes into level, caption type and type. Load must turn a value outside the
    // byte range into UndefInt and not cut it down, which would make 300 a plausible 44. For the
    // level, 255 counts as undefined too, as the setter shows below.
    for (qint32 stored : {300, -1, 256, UndefInt}) {
        TObjectStream raw;
        raw.WriteInteger(stored);
        for (int i = 0; i < 3; ++i)
            raw.WriteString(QString());
        raw.WriteBoolean(true);
        raw.WriteString(QString());
        raw.WriteString(QString());
        raw.WriteInteger(stored);
        raw.WriteInteger(stored);
        raw.SetPosition(0);
        TDocItem0 read;
        read.Load(raw);
        EXPECT_EQ(read.GetLevel(), UndefInt) << stored;
        EXPECT_EQ(read.GetCaptionTyp(), UndefInt) << stored;
        EXPECT_EQ(read.GetTyp(), UndefInt) << stored;
    }
    item.SetLevel(255);
    EXPECT_EQ(item.GetLevel(), UndefInt);
    item.SetLevel(-4);
    EXPECT_EQ(item.GetLevel(), UndefInt);
}

TEST_F(DocItemTest, StoredNamesInTheDocumentationFolderExpandOnlyInsideIt)
{
    QDir().mkpath(Folder + QStringLiteral("prod"));
    // A name is judged after backslashes have become slashes and ".." has been resolved:
    // ":prod\..\c.pdf" ends inside the folder and is kept, while ":prod/../../x.pdf" climbs one
    // step too far and gives an empty name. Absolute paths and drive letters after the colon are
    // refused as well.
    const struct {
        const char *stored;
        QString expanded; // empty: no file
        // Follows the extension, whatever its case: 0 for pdf, 1 for swf, 2 for wmv. The value 255
        // appears both for a refused name and for notiz.txt, which does keep its path.
        qint32 fileType;
    } cases[] = {
        {":prod\\a.pdf", Folder + QStringLiteral("prod/a.pdf"), 0},
        {":prod/b.SWF", Folder + QStringLiteral("prod/b.SWF"), 1},
        {":film.wmv", Folder + QStringLiteral("film.wmv"), 2},
        {":prod\\..\\c.pdf", Folder + QStringLiteral("c.pdf"), 0},
        {":../../x.pdf", QString(), 255},
        {":..\\x.pdf", QString(), 255},
        {":prod/../../x.pdf", QString(), 255},
        {":/etc/x.pdf", QString(), 255},
        {":\\etc\\x.pdf", QString(), 255},
        {":C:\\x.pdf", QString(), 255},
        {":prod/notiz.txt", Folder + QStringLiteral("prod/notiz.txt"), 255},
    };
    for (const auto &c : cases) {
        const auto item = WithStoredName(QString::fromUtf8(c.stored));
        EXPECT_EQ(item->GetFileName(), c.expanded) << c.stored;
        EXPECT_EQ(item->GetDocFileType(), c.fileType) << c.stored;
        EXPECT_EQ(item->GetStoredFileName(), QString::fromUtf8(c.stored)) << "the stored text stays as read";
    }
}

TEST_F(DocItemTest, LinkInsideTheFolderThatLeadsOutGivesNoFile)
{
    // The target exists beside the folder, while the path of the link lies inside it. A check of
    // the text alone would accept the link, so it has to be followed.
    QFile outside(Dir.filePath(QStringLiteral("geheim.pdf")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    ASSERT_TRUE(QFile::link(outside.fileName(), Folder + QStringLiteral("link.pdf")));
    EXPECT_EQ(WithStoredName(QStringLiteral(":link.pdf"))->GetFileName(), QString());
    QFile inside(Folder + QStringLiteral("echt.pdf"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    EXPECT_EQ(WithStoredName(QStringLiteral(":echt.pdf"))->GetFileName(), Folder + QStringLiteral("echt.pdf"));
}

TEST_F(DocItemTest, FileNamesKeepTheirCase)
{
    const auto item = WithStoredName(QStringLiteral(":Prod\\Katalog A.PDF"));
    EXPECT_EQ(item->GetStoredFileName(), QStringLiteral(":Prod\\Katalog A.PDF"));
    EXPECT_EQ(item->GetFileName(), Folder + QStringLiteral("Prod/Katalog A.PDF"));
    EXPECT_EQ(item->GetDocFileType(), 0);
}

TEST_F(DocItemTest, WrittenNamesInsideTheFolderBecomeRelative)
{
    TDocItem0 item;
    // Outer spaces go, the folder prefix shrinks to a colon and Polish letters become plain Latin
    // ones, so "Żółw/Łódź.pdf" is stored as ":Zolw/Lodz.pdf". GetFileName expands that rewritten
    // name, not the one passed in.
    item.SetFileName(QStringLiteral("  ") + Folder + QStringLiteral("Żółw/Łódź.pdf "));
    EXPECT_EQ(item.GetStoredFileName(), QStringLiteral(":Zolw/Lodz.pdf"));
    EXPECT_EQ(item.GetFileName(), Folder + QStringLiteral("Zolw/Lodz.pdf"));
    item.SetFileName(QStringLiteral("/anders/wo/x.pdf"));
    EXPECT_EQ(item.GetStoredFileName(), QStringLiteral("/anders/wo/x.pdf"));
    EXPECT_EQ(item.GetFileName(), QStringLiteral("/anders/wo/x.pdf"));
}

TEST_F(DocItemTest, FirstPage)
{
    // The number at the start counts and the rest is ignored: "12-14" gives 12 and "5a" gives 5. A
    // leading minus belongs to the number, hence -3. Where no number stands at the start, as in
    // "-x" or an empty text, the result is 1.
    const struct {
        const char *pages;
        qint32 first;
    } cases[] = {{"12-14", 12}, {"-3", -3}, {"abc", 1}, {"", 1}, {"7", 7}, {"5a", 5}, {"-x", 1}};
    for (const auto &c : cases) {
        TDocItem0 item;
        item.SetPages(QString::fromUtf8(c.pages));
        EXPECT_EQ(item.GetFirstPage(), c.first) << c.pages;
    }
}

TEST_F(DocItemTest, CaptionFromTheDocumentTypeAndCatalogueReferences)
{
    TDocItem0 item;
    item.SetCaptionTyp(23);
    EXPECT_EQ(item.GetCaption(), QStringLiteral("Handbuch"));
    EXPECT_TRUE(item.HasNoOwnCaption());
    EXPECT_FALSE(item.IsEmpty());
    EXPECT_TRUE(item.IsShown());
    EXPECT_EQ(item.GetCaptionTypImageIndex(),
              DM_DocItem().LUp_Types()->FindItemById(23)->GetImageIndex());
    // UndefInt has an entry of its own in the lookup, with an image, although the record counts as
    // empty. Type 99 has no entry, which gives an empty caption and image index -1.
    item.SetCaptionTyp(UndefInt);
    EXPECT_TRUE(item.IsEmpty());
    EXPECT_EQ(item.GetCaptionTypImageIndex(), DM_DocItem().LUp_Types()->FindItemById(UndefInt)->GetImageIndex());
    item.SetCaptionTyp(99);
    EXPECT_EQ(item.GetCaption(), QString());
    EXPECT_EQ(item.GetCaptionTypImageIndex(), -1);
    item.SetCaptionTyp(KDocRelatedTyp);
    EXPECT_TRUE(item.IsParentRelatedDocItem());

    const struct {
        const char *caption;
        bool docItem;
    } captions[] = {{"<Katalog>", true}, {"<A>", true}, {"<>", false}, {"<AB", false}, {"AB>", false}, {"", false}};
    for (const auto &c : captions) {
        TDocItem0 doc;
        doc.SetCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(doc.IsDocItem(), c.docItem) << c.caption;
    }
    TDocItem0 hidden;
    hidden.SetCaption(QStringLiteral("Blatt"));
    hidden.SetVisible(false);
    EXPECT_FALSE(hidden.IsShown());
    hidden.SetVisible(true);
    hidden.SetCaption(QStringLiteral("   "));
    EXPECT_FALSE(hidden.IsShown());
}

TEST_F(DocItemTest, CopyTakesEveryField)
{
    // Nine fields get values other than those of a new record, so one that the copy leaves out
    // would show its default in the dump.
    TDocItem0 item;
    item.SetLevel(4);
    item.SetCaption(QStringLiteral("A"));
    item.SetHint(QStringLiteral("H"));
    item.SetFileName(QStringLiteral("x.pdf"));
    item.SetPages(QStringLiteral("2"));
    item.SetDestination(QStringLiteral("D"));
    item.SetVisible(false);
    item.SetCaptionTyp(5);
    item.SetTyp(6);
    std::unique_ptr<TDocItem0> copy(CopyOf(item));
    TObjectStream a, b;
    item.Store(a);
    copy->Store(b);
    EXPECT_EQ(ToHex(b.MemoryData()), ToHex(a.MemoryData()));
}

TEST_F(DocItemTest, OnlyKnownDocumentTypesThatExistAreOpened)
{
    QList<QUrl> opened;
    // The opener records the address and reports success, so a false from OpenDocument must come
    // from the checks made before it.
    const TUrlOpener previous = SetUrlOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    // A destructor puts the opener back even when a failed ASSERT leaves the test early. The
    // lambda refers to the local list, and restore, declared after it, is destroyed first.
    struct TRestore {
        TUrlOpener Previous;
        ~TRestore() { SetUrlOpener(Previous); }
    } restore{previous};
    for (const char *name : {"blatt.pdf", "skript.sh"}) {
        QFile file(Folder + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(WithStoredName(QStringLiteral(":blatt.pdf"))->OpenDocument());
    EXPECT_FALSE(WithStoredName(QStringLiteral(":skript.sh"))->OpenDocument()) << "no document type";
    EXPECT_FALSE(WithStoredName(QStringLiteral(":fehlt.pdf"))->OpenDocument()) << "no file";
    // This file exists and has a known extension, which leaves its place outside the folder as the
    // reason for the refusal.
    QFile outside(Dir.filePath(QStringLiteral("blatt.pdf")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    EXPECT_FALSE(WithStoredName(QStringLiteral(":../blatt.pdf"))->OpenDocument()) << "leaves the folder";
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(Folder + QStringLiteral("blatt.pdf")));
}

TEST(DocItemLookUps, CaptionsOfLevelsStatesAndFileTypes)
{
    TDM_DocItem &module = DM_DocItem();
    EXPECT_EQ(TCustomLookUp::LookUpCaptionOfId(0, module.LUp_Level()), QStringLiteral("0"));
    // The caption is indented by one space per level, so level 3 has three; the hint is the bare
    // number.
    EXPECT_EQ(TCustomLookUp::LookUpCaptionOfId(3, module.LUp_Level()), QStringLiteral("   3"));
    EXPECT_EQ(TCustomLookUp::LookUpHintOfId(3, module.LUp_Level()), QStringLiteral("3"));
    EXPECT_EQ(TCustomLookUp::LookUpCaptionOfId(4, module.LUp_FileState()), QStringLiteral("Datei an falscher Stelle"));
    EXPECT_EQ(TCustomLookUp::LookUpIdStrOfId(255, module.LUp_FileTypes()), QStringLiteral("UNKONOW"));
    EXPECT_EQ(TCustomLookUp::LookUpCaptionOfId(28, module.LUp_Types()), QStringLiteral("Katalog"));
    EXPECT_EQ(TCustomLookUp::LookUpIdStrOfId(UndefInt, module.LUp_Types()), QStringLiteral("USER"));

    TDocItem0 pdf;
    pdf.SetFileName(QStringLiteral("/a/b.pdf"));
    EXPECT_EQ(pdf.GetImageIndex(), module.LUp_FileTypes()->FindItemById(0)->GetImageIndex());
    TDocItem0 other;
    other.SetFileName(QStringLiteral("/a/b.doc"));
    EXPECT_EQ(other.GetImageIndex(), module.LUp_FileTypes()->FindItemById(255)->GetImageIndex());
    EXPECT_NE(pdf.GetImageIndex(), other.GetImageIndex());
}

} // namespace
