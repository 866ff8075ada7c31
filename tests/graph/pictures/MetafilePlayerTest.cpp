#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/geometry/MetafilePlayer.h"
#include "graph/pictures/PictureObject.h"
#include "graph/shapes/LineObject.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>

namespace {

constexpr quint32 KSingle = 0x00A000; // a green of the one-colour mode

// Filled boxes of three colours, lines between them and a caption.
struct MetafilePlayerTest : ::testing::Test {
    TVectPicture Drawing;
    MetafilePlayerTest()
    {
        TLayer *red = BoxLayer(Drawing, QStringLiteral("R"), 0x0000FF);
        TLayer *blue = BoxLayer(Drawing, QStringLiteral("B"), 0xC08000);
        TLayer *yellow = BoxLayer(Drawing, QStringLiteral("Y"), 0x00E0E0);
        BoxOn(*red, 0, 0, 900, 700);
        BoxOn(*blue, 1200, 200, 800, 900);
        BoxOn(*yellow, 300, 1100, 1500, 500);
        red->AddObject(new TLineObject(0, 1800, 2400, 1800));
        blue->AddObject(new TLineObject(2400, 0, 2400, 1800));
    }

    // The drawing painted as its export paints it, one pixel ten drawing units.
    QImage Direct(quint8 mode)
    {
        const QSize size = Drawing.ExportSize(false);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        TDrawingSwitch<quint8> colours(&TDrawingContext::ColorMode, mode);
        TDrawingSwitch<quint32> single(&TDrawingContext::SingleColor, KSingle);
        QPainter painter(&image);
        Drawing.PaintExported(painter, false);
        return image;
    }

    // The metafile as a placed picture of its own pixel size.
    static QImage Placed(const QByteArray &bytes, bool enhanced, quint8 mode, QSize size)
    {
        TNewMetaFile metafile;
        metafile.Enhanced = enhanced;
        metafile.Bytes = bytes;
        metafile.TakeHeader();
        TPictureObject picture(0, 0, 10, 10);
        picture.SetMetafile(&metafile);
        picture.SetFilled(true);
        picture.ColorModeF = 1;
        picture.MonoColorF = qint32(KSingle);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        TDrawingSwitch<quint8> colours(&TDrawingContext::ColorMode, mode);
        TDrawingSwitch<bool> exporting(&TDrawingContext::Exporting, true);
        QPainter painter(&image);
        TDrawDevice device(painter);
        picture.Draw(device, 1);
        return image;
    }
};

QImage White(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The share of pixels whose colours differ by more than a little.
double Differing(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            differing += std::abs(qRed(p) - qRed(q)) > 40 || std::abs(qGreen(p) - qGreen(q)) > 40
                         || std::abs(qBlue(p) - qBlue(q)) > 40;
        }
    return double(differing) / (a.width() * a.height());
}

TEST_F(MetafilePlayerTest, APlacedMetafileLooksLikeTheDrawingInEveryColourMode)
{
    const QSize size = Drawing.ExportSize(false);
    for (const bool enhanced : {true, false}) {
        const QByteArray bytes = Drawing.MetafileBytes(enhanced, false);
        for (const quint8 mode : {1, 2, 4, 7}) {
            SCOPED_TRACE(testing::Message() << (enhanced ? "EMF" : "WMF") << " mode " << int(mode));
            const QImage direct = Direct(mode), placed = Placed(bytes, enhanced, mode, size);
            EXPECT_LT(Differing(direct, placed), 0.01);
            // Not a blank picture: the modes keep the boxes apart from the paper.
            EXPECT_GT(Differing(placed, White(size)), 0.02);
        }
    }
}

// An EMF record of a type the player does not know, put after the header.
QByteArray WithUnknownRecord(const QByteArray &emf)
{
    const quint32 headerSize = qFromLittleEndian<quint32>(emf.constData() + 4);
    QByteArray record(16, '\0');
    qToLittleEndian<quint32>(0x7777, record.data());
    qToLittleEndian<quint32>(16, record.data() + 4);
    qToLittleEndian<quint32>(0xDEADBEEF, record.data() + 8);
    return emf.left(headerSize) + record + emf.mid(headerSize);
}

// A WMF record of an unknown function, put after the headers.
QByteArray WithUnknownWmfRecord(const QByteArray &wmf)
{
    QByteArray record(8, '\0');
    qToLittleEndian<quint32>(4, record.data());
    qToLittleEndian<quint16>(0x0F77, record.data() + 4);
    return wmf.left(22 + 18) + record + wmf.mid(22 + 18);
}

// The EMF with its viewport extent replaced: a logical unit then covers that many device pixels.
QByteArray WithViewportExtent(QByteArray emf, qint32 extent)
{
    qsizetype at = 0;
    while (at + 8 <= emf.size()) {
        const quint32 type = qFromLittleEndian<quint32>(emf.constData() + at);
        const quint32 size = qFromLittleEndian<quint32>(emf.constData() + at + 4);
        if (type == 11) { // SetViewportExtEx
            qToLittleEndian<qint32>(extent, emf.data() + at + 8);
            qToLittleEndian<qint32>(extent, emf.data() + at + 12);
            break;
        }
        at += size;
    }
    return emf;
}

QImage Played(const QByteArray &bytes, QSize size, bool *complete = nullptr)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const bool ok = PlayMetafile(painter, bytes, QRectF(QPointF(0, 0), QSizeF(size)));
    if (complete)
        *complete = ok;
    return image;
}

TEST_F(MetafilePlayerTest, UnknownRecordsAreSkippedAndBrokenDataStopsThePlaying)
{
    const QSize size = Drawing.ExportSize(false);
    const QByteArray emf = Drawing.MetafileBytes(true, false), wmf = Drawing.MetafileBytes(false, false);
    const QImage emfImage = Played(emf, size), wmfImage = Played(wmf, size);
    bool complete = false;
    EXPECT_EQ(Played(WithUnknownRecord(emf), size, &complete), emfImage);
    EXPECT_TRUE(complete);
    EXPECT_EQ(Played(WithUnknownWmfRecord(wmf), size, &complete), wmfImage);
    EXPECT_TRUE(complete);
    // Cut in the middle: what came before is drawn, and the playing reports the break.
    const QImage cut = Played(emf.left(emf.size() / 2), size, &complete);
    EXPECT_FALSE(complete);
    EXPECT_GT(Differing(cut, White(size)), 0.02);
    const struct {
        const char *Name;
        QByteArray Bytes;
        bool NoFrame = true;
    } refused[] = {
        {"empty", {}},
        {"text", QByteArrayLiteral("no metafile at all, just some text")},
        {"header only", emf.left(40)},
        {"foreign signature", [&] {
             QByteArray b = emf;
             b[40] = 'X';
             return b;
         }()},
        {"a mapping that shrinks the frame to nothing", WithViewportExtent(emf, 2000000000), false},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Played(c.Bytes, size, &complete), White(size));
        EXPECT_FALSE(complete);
        EXPECT_EQ(MetafileFrame(c.Bytes).isEmpty(), c.NoFrame);
    }
}

TEST_F(MetafilePlayerTest, TheFrameIsTheExportedDrawing)
{
    const QRect extents = Drawing.ExportExtents(false);
    const QSize size = Drawing.ExportSize(false);
    for (const bool enhanced : {true, false}) {
        const QRectF frame = MetafileFrame(Drawing.MetafileBytes(enhanced, false));
        SCOPED_TRACE(enhanced);
        // Logical units are the drawing's own (ten per pixel).
        EXPECT_NEAR(frame.width(), size.width() * 10, 10);
        EXPECT_NEAR(frame.height(), size.height() * 10, 10);
        EXPECT_NEAR(frame.width(), extents.width(), 20);
    }
    // A negative target width mirrors the picture: the red box moves to the right.
    const QByteArray emf = Drawing.MetafileBytes(true, false);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlayMetafile(painter, emf, QRectF(size.width(), 0, -size.width(), size.height()));
    painter.end();
    const QRgb right = image.pixel(size.width() - 20, 20), left = image.pixel(20, 20);
    EXPECT_GT(qRed(right), 200);
    EXPECT_LT(qGreen(right), 80);
    EXPECT_FALSE(qRed(left) > 200 && qGreen(left) < 80 && qBlue(left) < 80);
}

} // namespace
