/*
 * Checks the metafiles a drawing writes by reading their bytes directly. Small helpers fetch
 * little-endian numbers and walk the record chain of an enhanced metafile, and the tests compare
 * header fields and polygon points with a box of known size. Further tests cover the Windows
 * metafile with its checksum, failing and repeated saves, and the clipboard copy. The clipboard
 * sink and the SVG writer are shared by the whole process, so the tests that replace them put the
 * former ones back.
 */
#include "graph/geometry/DrawingContext.h"
#include "graph/document/Layer.h"
#include "graph/geometry/Metafile.h"
#include "graph/document/VectPicture.h"
#include "MessageCapture.h"
#include "lib/messages/Exceptions.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtEndian>
#include <map>

namespace {

// Takes a byte offset; the caller makes sure that four bytes lie behind it.
quint32 U32(const QByteArray &bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }
qint32 I32(const QByteArray &bytes, qsizetype at) { return qint32(U32(bytes, at)); }

// The records of an enhanced metafile: type and offset, in file order; false when their sizes do
// not add up to the file.
bool EmfRecords(const QByteArray &file, std::vector<std::pair<quint32, qsizetype>> &records)
{
    // Each record starts with its type and its own size in bytes, and that size leads to the next
    // one. A 108 byte header followed by a 20 byte record gives the offsets 0 and 108 and must end
    // at 128.
    qsizetype at = 0;
    while (at + 8 <= file.size()) {
        const quint32 size = U32(file, at + 4);
        // A size below 8 could not even hold type and size, and a size of 0 would keep the loop in
        // place forever.
        if (size < 8 || size % 4 || at + size > file.size())
            return false;
        records.emplace_back(U32(file, at), at);
        at += size;
    }
    // Up to seven bytes left over end the loop without a record and make the answer false here.
    return at == file.size();
}

QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct TMetafileExportTest : ::testing::Test {
    QTemporaryDir Dir;
    TVectPicture Picture;
    // The order of these members matters: the layer is made on Picture and the box on the layer,
    // so each needs the one before it.
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), 0x0000FF);
    TTestBox *Box = BoxOn(*Layer, 500, 300, 1000, 500);
    QString Path(const QString &name) const { return Dir.filePath(name); }
};

TEST_F(TMetafileExportTest, EnhancedMetafileHeaderBoundsAndRecords)
{
    Box->Text = QStringLiteral("Öl 1");
    QString name = Path(QStringLiteral("plan"));
    ASSERT_TRUE(Picture.SaveAsMetafile(name, false));
    EXPECT_EQ(name, Path(QStringLiteral("plan.emf")));
    const QByteArray file = ReadFile(name);
    // The header fields read below all lie within the first 108 bytes.
    ASSERT_GE(file.size(), 108);
    EXPECT_EQ(U32(file, 0), Emf::Header);
    EXPECT_EQ(U32(file, 40), Emf::KSignature);
    EXPECT_EQ(U32(file, 48), quint32(file.size()));
    // 1001 x 501 drawing units at ten units per pixel.
    EXPECT_EQ(QRect(QPoint(I32(file, 8), I32(file, 12)), QPoint(I32(file, 16), I32(file, 20))),
              QRect(QPoint(0, 0), QPoint(99, 49)));
    std::vector<std::pair<quint32, qsizetype>> records;
    ASSERT_TRUE(EmfRecords(file, records));
    // The header repeats the file size at offset 48 and the number of records at offset 52; both
    // must match what is really there.
    EXPECT_EQ(U32(file, 52), quint32(records.size()));
    EXPECT_EQ(records.back().first, Emf::Eof);
    std::map<quint32, int> counts;
    for (const auto &r : records)
        ++counts[r.first];
    EXPECT_EQ(counts[Emf::Polygon], 1);
    EXPECT_EQ(counts[Emf::ExtTextOutW], 1);
    for (const auto &r : records) {
        if (r.first != Emf::Polygon)
            continue;
        // The box in drawing units, shifted to the extents' corner.
        EXPECT_EQ(U32(file, r.second + 24), 4u);
        // The point count sits at offset 24 of the record and the points follow from 28 with eight
        // bytes each, so 44 is the third point, the corner opposite the first.
        EXPECT_EQ(QPoint(I32(file, r.second + 28), I32(file, r.second + 32)), QPoint(0, 0));
        EXPECT_EQ(QPoint(I32(file, r.second + 44), I32(file, r.second + 48)), QPoint(1000, 500));
    }
    EXPECT_EQ(QPoint(Box->GetX(), Box->GetY()), QPoint(500, 300)); // back in place
}

TEST_F(TMetafileExportTest, AnEmptyDrawingGivesAnEmptyFrame)
{
    TVectPicture empty;
    const QByteArray file = empty.MetafileBytes(true, false);
    std::vector<std::pair<quint32, qsizetype>> records;
    // Even without objects the file must be a complete chain of records.
    ASSERT_TRUE(EmfRecords(file, records));
    EXPECT_EQ(I32(file, 32), 0); // 0 x 0 units in 0.01 mm
    EXPECT_EQ(I32(file, 36), 0);
}

TEST_F(TMetafileExportTest, ExportTakesPrintableLayersWhateverTheirVisibility)
{
    TLayer *hidden = BoxLayer(Picture, QStringLiteral("H"), 0);
    BoxOn(*hidden, 0, 0, 200, 100);
    hidden->SetFVisible(false);
    // Swaps the roles of the two layers: the box on the hidden layer is printable, the fixture's
    // box is visible but not printable.
    Layer->SetPrintable(false);
    const QByteArray file = Picture.MetafileBytes(true, false);
    // 201 units at ten per pixel give 20 pixels, numbered 0 to 19.
    EXPECT_EQ(I32(file, 16), 19); // only the hidden layer's 201 units
    std::vector<std::pair<quint32, qsizetype>> records;
    ASSERT_TRUE(EmfRecords(file, records));
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const auto &r) { return r.first == Emf::Polygon; }), 1);
}

TEST_F(TMetafileExportTest, WindowsMetafileForTheWmfExtension)
{
    Box->Text = QStringLiteral("Heizkörper");
    QString name = Path(QStringLiteral("X.WMF"));
    ASSERT_TRUE(Picture.SaveAsMetafile(name, false));
    EXPECT_EQ(name, Path(QStringLiteral("X.WMF")));
    const QByteArray file = ReadFile(name);
    // The placeable header takes 22 bytes and the metafile header behind it another 18.
    ASSERT_GT(file.size(), 22 + 18);
    EXPECT_EQ(U32(file, 0), Wmf::KPlaceableKey);
    quint16 sum = 0;
    // The checksum is the exclusive or of the ten 16-bit words before it.
    for (int i = 0; i < 20; i += 2)
        sum ^= qFromLittleEndian<quint16>(file.constData() + i);
    EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 20), sum);
    EXPECT_EQ(U32(file, 22 + 6) * 2, quint32(file.size() - 22)); // size in words
    // The byte checks above have run by now, so a missing converter skips only the rest.
    const QString converter = FindTool("wmf2svg");
    if (converter.isEmpty())
        GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
    const QString svgName = Path(QStringLiteral("X.svg"));
    const QString output = RunTool(converter, {QStringLiteral("-o"), svgName, name});
    const QString svg = QString::fromUtf8(ReadFile(svgName));
    EXPECT_TRUE(svg.contains(QStringLiteral("<svg"))) << qPrintable(output) << qPrintable(svg.left(300));
    // The text came through, placed character by character.
    EXPECT_EQ(svg.count(QStringLiteral("<text")), 10);
    EXPECT_TRUE(svg.contains(QStringLiteral(">H</text>")));
    EXPECT_TRUE(svg.contains(QStringLiteral("<polygon")));
    EXPECT_TRUE(svg.contains(QStringLiteral("</svg>")));
}

TEST_F(TMetafileExportTest, AReadOnlyTargetIsReportedAndKept)
{
    QString name = Path(QStringLiteral("old.emf"));
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    QFile::setPermissions(name, QFileDevice::ReadOwner);
    TMessageCapture capture;
    EXPECT_FALSE(Picture.SaveAsMetafile(name, true));
    // Only the low 16 bits count as the message's number: 69020 - 65536 = 3484.
    EXPECT_EQ(capture.OnlyEntry(), 69020 & 0xFFFF);
    EXPECT_EQ(ReadFile(name), QByteArray("old"));
    // Makes the file writable again before the temporary folder is removed.
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(TMetafileExportTest, SavingAgainKeepsTheBackupWhenAsked)
{
    QString name = Path(QStringLiteral("plan.emf"));
    ASSERT_TRUE(Picture.SaveAsMetafile(name, true));
    const QByteArray first = ReadFile(name);
    // A wider box makes the second file differ from the first; with equal files the backup could
    // not be told from the new one.
    Box->Width = 2000;
    ASSERT_TRUE(Picture.SaveAsMetafile(name, true));
    EXPECT_NE(ReadFile(name), first);
    EXPECT_EQ(ReadFile(Path(QStringLiteral("plan.~emf"))), first);
}

// Catches what would go to the clipboard for as long as the object lives. Saved is initialised
// before the constructor body installs the new sink, so it holds the former one, which the
// destructor puts back. The sink takes over the data it receives.
struct TClipboardSinkScope {
    std::vector<std::unique_ptr<QMimeData>> Received;
    std::function<void(QMimeData *)> Saved = TVectPicture::ClipboardSink();
    TClipboardSinkScope()
    {
        TVectPicture::ClipboardSink() = [this](QMimeData *data) { Received.emplace_back(data); };
    }
    ~TClipboardSinkScope() { TVectPicture::ClipboardSink() = Saved; }
};

TEST_F(TMetafileExportTest, ClipboardGetsTheMetafileAndAnImageOfTheSelection)
{
    TClipboardSinkScope clipboard;
    BoxOn(*Layer, 5000, 5000, 100, 100)->SetSelected(true);
    ASSERT_TRUE(Picture.CopyMetafileToClipboard(true));
    ASSERT_EQ(clipboard.Received.size(), 1u);
    const QMimeData &data = *clipboard.Received[0];
    const QByteArray emf = data.data(QStringLiteral("image/emf"));
    ASSERT_GE(emf.size(), 108);
    // 101 units give the pixels 0 to 9, and the image below has the same 10 x 10 pixels.
    EXPECT_EQ(I32(emf, 16), 9); // the selected box only: 101 units
    ASSERT_TRUE(data.hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(data.imageData()).size(), QSize(10, 10));
}

TEST_F(TMetafileExportTest, AFailedCopyReportsAndLeavesTheClipboard)
{
    TClipboardSinkScope clipboard;
    auto saved = TVectPicture::SvgWriter();
    // Makes one part of the copy fail, to show that nothing reaches the clipboard when the data
    // cannot be completed.
    TVectPicture::SvgWriter() = [](TVectPicture &, bool) -> QByteArray { throw Exception(QStringLiteral("kaputt")); };
    TMessageCapture capture;
    EXPECT_FALSE(Picture.CopyMetafileToClipboard(false));
    // Restored before the checks, as the writer would otherwise stay in place for later tests.
    TVectPicture::SvgWriter() = saved;
    EXPECT_TRUE(clipboard.Received.empty());
    EXPECT_EQ(capture.OnlyEntry(), 3410);
    EXPECT_TRUE(capture.LastText().contains(QStringLiteral("kaputt")));
}

} // namespace
