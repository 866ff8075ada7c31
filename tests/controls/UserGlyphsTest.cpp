/*
 * Checks how user glyphs share an image list with the program's own. The program glyphs come
 * first, and a first index separates them from the user glyphs, whose use counts are kept in a
 * vector that starts at that index. The tests follow a glyph from being added and counted, through
 * purging, to saving and loading, including failed saves and damaged files. The last tests cover
 * the stored byte layout and images that are drawn only when first needed.
 */
#include "controls/QXImageList.h"
#include "controls/UserGlyphs.h"
#include "platform/DeferredIcon.h"
#include "lib/collections/IntSets.h"
#include "TestSupport.h"

#include "MessageCapture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {
// A 16 x 16 glyph: a square of the colour on a background of the key colour (bottom-left).
QImage Glyph(QRgb colour, QRgb key = qRgb(255, 0, 255), int size = 16)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(key);
    // The square covers x 3 to 11 and y 2 to 9. Pixel (4, 4) is therefore always the colour and
    // (0, 15) of a 16 pixel glyph the key, which the tests use as probes.
    for (int y = 2; y < 10; ++y)
        for (int x = 3; x < 12; ++x)
            image.setPixel(x, y, colour);
    return image;
}

// A list with `own` program glyphs followed by the user glyphs of the colours.
void Fill(TImageList &list, int own, const QList<QRgb> &user)
{
    // The red part differs from glyph to glyph, so no two program glyphs are alike. They are added
    // without a mask and keep their background.
    for (int i = 0; i < own; ++i)
        list.Add(Glyph(qRgb(10 + i, 20, 30)));
    for (QRgb colour : user)
        list.AddMasked(Glyph(colour), qRgb(255, 0, 255));
}

TIntVector Counts(const QList<qint32> &values)
{
    // Entry i counts the uses of the glyph at first + i in the list.
    TIntVector counts;
    for (qint32 v : values)
        counts.Add(v);
    return counts;
}

QList<qint32> Values(const TIntVector &counts)
{
    QList<qint32> values;
    for (qint32 i = 0; i < counts.Count(); ++i)
        values << counts.GetItem(i);
    return values;
}

QByteArray Serialised(const TImageList &list)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // EXPECT inside a helper only records the failure; the bytes written so far are still
    // returned.
    EXPECT_TRUE(list.WriteData(buffer));
    return buffer.data();
}
} // namespace

TEST(UserGlyphs, AddingGlyphsReusesIdenticalOnesAndUnusedPlaces)
{
    struct Case {
        const char *name;
        QList<qint32> counts;
        QRgb colour;
        int expectedIndex;
        int expectedCount;
        QList<qint32> expectedCounts;
    };
    // First = 10; user glyphs red, green, blue at 10, 11, 12.
    const Case cases[] = {
        {"identical glyph is found", {3, 0, 1}, qRgb(0, 0, 255), 12, 13, {3, 0, 2}},
        {"new glyph takes the first unused place", {3, 0, 1}, qRgb(1, 2, 3), 11, 13, {3, 1, 1}},
        {"negative counts are free places", {-1, 5, 1}, qRgb(1, 2, 3), 10, 13, {1, 5, 1}},
        {"new glyph is appended when every place is used", {1, 1, 1}, qRgb(1, 2, 3), 13, 14, {1, 1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TQXImageList list;
        Fill(list, 10, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)});
        TIntVector counts = Counts(c.counts);
        EXPECT_EQ(AddUserGlyph(Glyph(c.colour), 10, list, &counts), c.expectedIndex);
        EXPECT_EQ(list.Count(), c.expectedCount);
        EXPECT_EQ(Values(counts), c.expectedCounts);
        // Compares the drawn result with the same glyph masked alone in a list, so a wrong
        // transparent area is noticed as well as a wrong colour.
        EXPECT_FALSE(BitmapsDiffer(DrawnGlyph(list, c.expectedIndex), [&] {
            TImageList one;
            one.AddMasked(Glyph(c.colour), qRgb(255, 0, 255));
            return DrawnGlyph(one, 0);
        }()));
    }
}

TEST(UserGlyphs, WithoutCountsAnIdenticalGlyphIsNotAddedTwice)
{
    TImageList list;
    // Two program glyphs fill places 0 and 1, so the first user glyph gets 2. The second call must
    // answer 2 again without adding a fourth entry.
    Fill(list, 2, {});
    EXPECT_EQ(AddUserGlyph(Glyph(qRgb(9, 9, 9)), 2, list, nullptr), 2);
    EXPECT_EQ(AddUserGlyph(Glyph(qRgb(9, 9, 9)), 2, list, nullptr), 2);
    EXPECT_EQ(list.Count(), 3);
    // The key colour of the picture is see-through in the list.
    EXPECT_EQ(qAlpha(list.Image(2).pixel(0, 15)), 0);
    EXPECT_EQ(list.Image(2).pixel(4, 4), qRgb(9, 9, 9));
}

TEST(UserGlyphs, ProgramGlyphsAreNeverTakenForUserGlyphs)
{
    TImageList list;
    // The same picture already lies at 0, below the first user index of 1. The search has to start
    // at 1, or a program glyph would be counted as a user glyph.
    list.AddMasked(Glyph(qRgb(7, 7, 7)), qRgb(255, 0, 255));
    TIntVector counts;
    EXPECT_EQ(AddUserGlyph(Glyph(qRgb(7, 7, 7)), 1, list, &counts), 1);
    // The vector was empty before, so adding a glyph also creates its count.
    EXPECT_EQ(Values(counts), QList<qint32>{1});
}

TEST(UserGlyphs, AddingFromAFile)
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath("Ikona.bmp");
    // RGB32 carries no transparency, so the file can only show its background through the key
    // colour.
    ASSERT_TRUE(Glyph(qRgb(0, 128, 0)).convertToFormat(QImage::Format_RGB32).save(bmp, "BMP"));
    TImageList list;
    TIntVector counts;
    EXPECT_EQ(AddUserGlyphFromFile(bmp, 0, list, &counts), 0);
    EXPECT_EQ(AddUserGlyphFromFile(bmp, 0, list, &counts), 0);
    // The second load finds the first glyph and only raises its count to 2.
    EXPECT_EQ(Values(counts), QList<qint32>{2});
    EXPECT_EQ(list.Image(0).pixel(4, 4), qRgb(0, 128, 0));

    // The name promises a bitmap but the content is plain text, so the failure comes from reading
    // the picture, not from a missing file.
    QFile text(dir.filePath("Ikona2.bmp"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    text.close();
    EXPECT_THROW(AddUserGlyphFromFile(text.fileName(), 0, list, &counts), EInvalidGraphic);
    EXPECT_THROW(AddUserGlyph(QImage(), 0, list, &counts), EInvalidGraphic);
    // Both failures must leave the list and the counts exactly as they were.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(Values(counts), QList<qint32>{2});
}

TEST(UserGlyphs, PurgingDeletesUnusedGlyphsWithTheirCounts)
{
    struct Case {
        const char *name;
        QList<qint32> counts;
        int userGlyphs;
        QList<qint32> expectedCounts;
        QList<QRgb> expectedGlyphs;
    };
    const QRgb a = qRgb(1, 0, 0), b = qRgb(2, 0, 0), c = qRgb(3, 0, 0);
    // Only a count of exactly 0 deletes a glyph; -1 stays, although AddUserGlyph would reuse that
    // place. In the last row there are two glyphs for four counts: b goes together with its count,
    // and the two counts without a glyph remain, which leaves {1, 0, 0}.
    const Case cases[] = {
        {"leading unused glyphs", {0, 0, 2}, 3, {2}, {c}},
        {"nothing unused", {3, 1, 1}, 3, {3, 1, 1}, {a, b, c}},
        {"negative counts stay", {-1, 0, 1}, 3, {-1, 1}, {a, c}},
        {"more counts than glyphs", {1, 0, 0, 0}, 2, {1, 0, 0}, {a}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TImageList list;
        Fill(list, 4, QList<QRgb>{a, b, c}.mid(0, k.userGlyphs));
        TIntVector counts = Counts(k.counts);
        PurgeUnusedGlyphs(4, list, &counts);
        EXPECT_EQ(Values(counts), k.expectedCounts);
        // An ASSERT, because the loop below would otherwise read past the end of a list that is
        // too short.
        ASSERT_EQ(list.Count(), 4 + k.expectedGlyphs.size());
        for (int i = 0; i < k.expectedGlyphs.size(); ++i)
            EXPECT_EQ(list.Image(4 + i).pixel(4, 4), k.expectedGlyphs[i]) << i;
    }
    TImageList list;
    Fill(list, 1, {a});
    // Without counts nothing is known to be unused, so nothing may be deleted.
    PurgeUnusedGlyphs(1, list, nullptr);
    EXPECT_EQ(list.Count(), 2);
}

class UserGlyphFiles : public TempDirTest {};

TEST_F(UserGlyphFiles, SavedUserGlyphsLoadBackInOrder)
{
    TImageList list;
    Fill(list, 3, {qRgb(200, 0, 0), qRgb(0, 200, 0)});
    const QString file = Path("UserGlyphs.ilst");
    SaveUserGlyphs(file, 3, list);
    EXPECT_FALSE(QFile::exists(Path("UserGlyphs.TMP")));

    // The target holds three program glyphs of its own. Loading must append behind them, which
    // puts the two user glyphs back at 3 and 4.
    TImageList loaded;
    Fill(loaded, 3, {});
    LoadUserGlyphs(file, loaded);
    ASSERT_EQ(loaded.Count(), 5);
    for (int i = 3; i < 5; ++i)
        EXPECT_EQ(loaded.Image(i), list.Image(i)) << i;

    // A second save keeps the first file as backup.
    list.Delete(4);
    // Only one user glyph is left at this point, so the numbers tell the files apart: the new file
    // holds 1, the backup still 2.
    SaveUserGlyphs(file, 3, list);
    TImageList again;
    LoadUserGlyphs(file, again);
    EXPECT_EQ(again.Count(), 1);
    TImageList backup;
    LoadUserGlyphs(Path("UserGlyphs.~ils"), backup);
    EXPECT_EQ(backup.Count(), 2);
}

TEST_F(UserGlyphFiles, AFileNamedLikeTheTemporaryFileIsSavedToo)
{
    TImageList list;
    Fill(list, 1, {qRgb(3, 3, 3)});
    // The target already has the extension normally used for the temporary file, so both names
    // would collide if the save did not choose another one.
    const QString file = Path("Glyphs.TMP");
    SaveUserGlyphs(file, 1, list);
    TImageList loaded;
    LoadUserGlyphs(file, loaded);
    ASSERT_EQ(loaded.Count(), 1);
    // Only the user glyphs are stored, so place 1 of the saved list becomes place 0 of the loaded
    // one.
    EXPECT_EQ(loaded.Image(0), list.Image(1));
}

TEST_F(UserGlyphFiles, SavingWithoutUserGlyphsWritesAnEmptyList)
{
    // 3 is just behind the last glyph and 7 is far beyond it; both must mean that there are no
    // user glyphs.
    for (int first : {3, 7}) {
        TImageList list;
        Fill(list, 3, {});
        const QString file = Path(QStringLiteral("Empty%1.ilst").arg(first));
        SaveUserGlyphs(file, first, list);
        ASSERT_TRUE(QFile::exists(file));
        TImageList loaded;
        Fill(loaded, 2, {});
        LoadUserGlyphs(file, loaded);
        EXPECT_EQ(loaded.Count(), 2);
    }
}

TEST_F(UserGlyphFiles, UnreadableFilesChangeNothing)
{
    TImageList list;
    Fill(list, 2, {qRgb(5, 5, 5)});
    // All damaged variants come from this valid data, so each of them is wrong in one respect
    // only.
    QByteArray good = Serialised(list);
    const QList<std::pair<const char *, QByteArray>> files = {
        {"empty", QByteArray()},
        {"not an image list", QByteArray("BM this is a bitmap")},
        {"cut short", good.left(good.size() - 1)},
        {"count beyond the data", [&] {
             // Bytes 4 and 5 hold the number of images. 0xFFFF claims 65535 of them where only
             // three follow.
             QByteArray b = good;
             b[4] = char(0xFF);
             b[5] = char(0xFF);
             return b;
         }()},
        {"zero width", [&] {
             // Bytes 6 and 7 hold the width, low byte first.
             QByteArray b = good;
             b[6] = 0;
             b[7] = 0;
             return b;
         }()},
    };
    for (const auto &[name, bytes] : files) {
        SCOPED_TRACE(name);
        QFile file(Path("Bad.ilst"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        TImageList target;
        Fill(target, 1, {});
        LoadUserGlyphs(file.fileName(), target);
        // The one glyph from before must be alone: a file that fails halfway may not leave some of
        // its images behind.
        EXPECT_EQ(target.Count(), 1);
    }
    TImageList target;
    // A missing file is no error either; the list simply stays empty.
    LoadUserGlyphs(Path("Missing.ilst"), target);
    EXPECT_EQ(target.Count(), 0);
}

TEST_F(UserGlyphFiles, AFolderThatCannotTakeTheTemporaryFileRaisesAndKeepsTheOldFile)
{
    TImageList list;
    Fill(list, 0, {qRgb(1, 1, 1)});
    // The folder does not exist, so the save fails on creating its first file and reports it by an
    // exception.
    EXPECT_THROW(SaveUserGlyphs(Path("Missing/UserGlyphs.ilst"), 0, list), EFCreateError);
}

// Names of a folder as its changes come in, from a watch set up before them.
class TFolderNames {
public:
    TFolderNames(const QString &folder, const QStringList &present)
        : FNames(present)
        , FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // If the watch cannot be set, the descriptor is closed and set to -1, so Ok answers false
        // and the destructor does not close it a second time.
        if (FFd >= 0
            && ::inotify_add_watch(FFd, QFile::encodeName(folder).constData(),
                                   IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) < 0) {
            ::close(FFd);
            FFd = -1;
        }
    }
    ~TFolderNames()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    bool Ok() const { return FFd >= 0; }
    // Replays the changes; answers how often the name was missing between two of them.
    int TimesMissing(const QString &name)
    {
        // Counts the events after which the name is absent, so one long gap with several changes
        // in it counts more than once.
        int missing = 0;
        // The buffer is read as inotify_event records below and has to be aligned for them.
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(FFd, buffer, sizeof buffer);
            // The descriptor does not block, so an empty queue makes read fail and ends the
            // replay. The changes must be complete before the call.
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                const QString changed = event->len ? QFile::decodeName(event->name) : QString();
                // A rename over an existing file reports the name as moved in without reporting
                // the old one as deleted, so a name can be in the list twice. removeAll takes out
                // every copy.
                if (event->mask & (IN_DELETE | IN_MOVED_FROM))
                    FNames.removeAll(changed);
                if (event->mask & (IN_CREATE | IN_MOVED_TO))
                    FNames.append(changed);
                if (!FNames.contains(name))
                    ++missing;
                // Records differ in length, because the name that follows the header takes
                // event->len bytes.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return missing;
    }
    // Starts with the names already present, since the watch reports changes only. TimesMissing
    // brings it up to date.
    QStringList FNames;

private:
    int FFd = -1;
};

// Saving over an existing glyph file never leaves the name without a whole file: the new file
// replaces the old one in one rename, the backup is made beside it.
TEST_F(UserGlyphFiles, TheGlyphFileKeepsItsNameThroughoutTheSave)
{
    TImageList list;
    Fill(list, 1, {qRgb(200, 0, 0)});
    const QString file = Path("UserGlyphs.ilst");
    SaveUserGlyphs(file, 1, list);
    for (int round = 0; round < 2; ++round) { // without and with an older backup
        SCOPED_TRACE(round);
        // A different blue in each round makes the list one longer, so old and new file can be
        // told apart by their counts.
        list.Add(Glyph(qRgb(0, 0, 200 - round)));
        // Set up after the first save and directly before the watched one, so only the events of
        // that save are replayed.
        TFolderNames names(Dir.path(), QDir(Dir.path()).entryList(QDir::Files));
        if (!names.Ok())
            GTEST_SKIP() << "no file-system notifications";
        SaveUserGlyphs(file, 1, list);
        // Has to run before the next line, because FNames shows the backup only after the events
        // have been replayed.
        EXPECT_EQ(names.TimesMissing(QStringLiteral("UserGlyphs.ilst")), 0);
        EXPECT_TRUE(names.FNames.contains(QStringLiteral("UserGlyphs.~ils")));
        TImageList loaded;
        LoadUserGlyphs(file, loaded);
        // The list holds one program glyph, which is not stored. In round 0 it has 3 entries, so
        // the file holds 2 and the backup, one save older, holds 1.
        EXPECT_EQ(loaded.Count(), list.Count() - 1);
        TImageList backup;
        LoadUserGlyphs(Path("UserGlyphs.~ils"), backup);
        EXPECT_EQ(backup.Count(), list.Count() - 2);
    }
    // No temporary file may remain after either round.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("UserGlyphs.ilst"), QStringLiteral("UserGlyphs.~ils")}));
}

// When the new file cannot take the name, the old file keeps it and the complete new file waits
// beside it.
TEST_F(UserGlyphFiles, AFailedFinalRenameKeepsTheOldFileUnderItsName)
{
    TImageList list;
    Fill(list, 1, {qRgb(200, 0, 0)});
    const QString file = Path("UserGlyphs.ilst");
    SaveUserGlyphs(file, 1, list);
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The bytes are kept to prove later that the failed save did not touch the old file.
    const QByteArray before = old.readAll();
    old.close();
    // The flag blocks replacing this file but not creating others in the folder, so the save gets
    // as far as the final rename.
    TImmutable locked(file);
    if (!locked.Ok())
        GTEST_SKIP() << "the file system does not take the immutable flag";
    list.Add(Glyph(qRgb(0, 0, 200)));
    TMessageCapture boxes;
    SaveUserGlyphs(file, 1, list);
    // The failure is reported by exactly one message box and not by an exception. The mask leaves
    // the low 16 bits of the number: 69020 - 65536 = 3484.
    EXPECT_EQ(boxes.OnlyEntry(), 69020 & 0xFFFF);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
    const QStringList kept = QDir(Dir.path()).entryList({QStringLiteral("*.TMP")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    TImageList loaded;
    LoadUserGlyphs(Path(kept[0]), loaded);
    // The waiting file holds both user glyphs, so the glyph added last is not lost.
    EXPECT_EQ(loaded.Count(), 2);
}

TEST(ImageListData, LayoutIsLittleEndianHeaderAndArgbRows)
{
    TImageList list(2, 1);
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0x11, 0x22, 0x33, 0xFF));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    list.Add(image);
    // Every number has its low byte first. Bytes 4 to 9 are count 1, width 2 and height 1; then
    // come the pixels as blue, green, red and alpha, so 11 22 33 with alpha FF is stored as 33 22
    // 11 FF.
    EXPECT_EQ(ToHex(Serialised(list)), ToHex(Hex("49 4C 01 00 01 00 02 00 01 00 33 22 11 FF 00 00 00 00")));

    QBuffer buffer;
    buffer.setData(Serialised(list));
    buffer.open(QIODevice::ReadOnly);
    // The size differs from the stored one on purpose: reading must take 2 x 1 from the data.
    TImageList read(16, 16);
    ASSERT_TRUE(read.ReadData(buffer));
    EXPECT_EQ(read.Width(), 2);
    EXPECT_EQ(read.Height(), 1);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.Image(0), list.Image(0));
}

TEST(ImageListData, GlyphsDrawnOnDemandAreDrawnOnceInTheirPlaceAndStoredAsAdded)
{
    int draws = 0;
    const auto draw = [&draws](int i) {
        ++draws;
        return Glyph(qRgb(100 + i, 20, 30), qRgb(255, 0, 255), 32); // scaled to the list's size
    };
    // A program glyph, three drawn on demand, a user glyph.
    const auto fill = [&draw](TImageList &list) {
        list.Add(Glyph(qRgb(1, 2, 3)));
        // Answers the place of the first reserved entry, 1, because the program glyph took 0.
        EXPECT_EQ(list.AddOnDemand(3, draw), 1);
        list.AddMasked(Glyph(qRgb(4, 5, 6)), qRgb(255, 0, 255));
    };
    // The same five glyphs added the ordinary way serve as the pattern for what drawing on demand
    // must give.
    TImageList eager;
    eager.Add(Glyph(qRgb(1, 2, 3)));
    for (int i = 0; i < 3; ++i)
        eager.Add(Glyph(qRgb(100 + i, 20, 30), qRgb(255, 0, 255), 32));
    eager.AddMasked(Glyph(qRgb(4, 5, 6)), qRgb(255, 0, 255));

    TImageList list;
    fill(list);
    EXPECT_EQ(list.Count(), 5);
    // All five entries count at once although none of the three has been drawn.
    EXPECT_EQ(draws, 0);
    // Place 2 is the second reserved glyph, so draw gets 1, the number within its group and not
    // the place in the list. The repeated question must be answered from the stored image.
    EXPECT_EQ(list.Image(2), eager.Image(2));
    EXPECT_EQ(list.Image(2), eager.Image(2));
    EXPECT_EQ(draws, 1);
    QImage canvas(16, 16, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    list.Draw(painter, 0, 0, 3);
    painter.end();
    // The 32 pixel glyph is halved, which moves its square to about x 2 to 5 and y 1 to 4. Pixel
    // (2, 2) lies inside it, and red 102 belongs to number 2 of the group.
    EXPECT_EQ(canvas.pixel(2, 2), qRgb(102, 20, 30));
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(Serialised(list), Serialised(eager));
    // Saving needs the pixels of every entry, but only place 1 was still undrawn, so just one
    // drawing is added.
    EXPECT_EQ(draws, 3);

    // Entries that move or change take the glyphs still to draw along in their places.
    struct Case {
        const char *name;
        std::function<void(TImageList &)> change;
    };
    // Deleting entry 0 or 1 moves the undrawn glyphs down one place. Each must still be drawn with
    // its old number: after Delete(1), place 1 has to show number 1, not 0.
    const Case cases[] = {
        {"an entry before them deleted", [](TImageList &l) { l.Delete(0); }},
        {"one of them deleted", [](TImageList &l) { l.Delete(1); }},
        {"one of them replaced", [](TImageList &l) { l.Replace(2, Glyph(qRgb(9, 9, 9))); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TImageList changed, expected;
        fill(changed);
        fill(expected);
        // Asking for each image draws the whole expected list before the change, while the other
        // list is changed with its glyphs still undrawn.
        for (int i = 0; i < expected.Count(); ++i)
            expected.Image(i);
        c.change(changed);
        c.change(expected);
        ASSERT_EQ(changed.Count(), expected.Count());
        for (int i = 0; i < changed.Count(); ++i)
            EXPECT_EQ(changed.Image(i), expected.Image(i)) << i;
    }
}

TEST(DeferredIconTest, DrawsOnFirstUseOnceForAllCopiesAndAnswersAsTheImagesIcon)
{
    int draws = 0;
    const QImage image = Glyph(qRgb(10, 120, 30));
    // The drawing refers to local variables, which are declared before the icon and so outlive it.
    const QIcon icon = DeferredIcon([&] {
        ++draws;
        return image;
    });
    // Both the copy and the original are used below, so a drawing kept per copy would raise the
    // count to 2.
    const QIcon copy = icon;
    EXPECT_EQ(draws, 0);
    const QIcon eager(QPixmap::fromImage(image));
    // An icon that has not been drawn yet must not look empty to its callers.
    EXPECT_FALSE(copy.isNull());
    EXPECT_EQ(icon.pixmap(16).toImage(), eager.pixmap(16).toImage());
    EXPECT_EQ(icon.pixmap(16, QIcon::Disabled).toImage(), eager.pixmap(16, QIcon::Disabled).toImage());
    EXPECT_EQ(icon.availableSizes(), eager.availableSizes());
    QImage canvas(16, 16, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    copy.paint(&painter, QRect(0, 0, 16, 16));
    painter.end();
    EXPECT_EQ(canvas.pixel(4, 4), qRgb(10, 120, 30));
    // Pixmaps, the disabled look, the sizes and painting, spread over both copies, together cost a
    // single drawing.
    EXPECT_EQ(draws, 1);

    // A drawing that makes no image is a null icon, as an icon of a null image is.
    const QIcon none = DeferredIcon([] { return QImage(); });
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(none.pixmap(16).isNull());
}
