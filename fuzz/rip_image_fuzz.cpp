// Raster pictures: variant 0 is the raster record of a placed picture, read, painted at two zoom
// levels and edited; variants 1 to 6 are encoded files (BMP, ICO, TIF, JPG, GIF, PNG) decoded
// through the imaging calls, edited and encoded again. A wrong picture raises the numbered graphic
// error (text 2668), which keeps the contract.
#include "FuzzSupport.h"

#include "graph/geometry/GraphError.h"
#include "graph/pictures/RIPImage.h"
#include "graph/pictures/RIPLibrary.h"
#include "lib/streams/ObjectStream.h"

#include <QImageReader>
#include <QPainter>

namespace {

const char *const KFormats[] = {"BMP", "ICO", "TIF", "JPG", "GIF", "PNG"};
constexpr qint64 KEditPixels = 1 << 14;

// Inputs stay small enough for the time limit (a few bytes may decode to a huge sheet, which the
// program handles but which takes seconds here).
void Init()
{
    QImageReader::setAllocationLimit(2);
}

QImage Plan(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, w / 3, h / 3, Qt::red);
    p.drawLine(0, h - 1, w - 1, 0);
    return image;
}

QByteArray Encoded(const QImage &image, const char *format)
{
    RIPCreateFromHBITMAP(image);
    const char *data = nullptr;
    qint32 count = 0;
    return RIPSaveMemory(&data, &count, format) ? QByteArray(data, count) : QByteArray();
}

void Seeds(TFuzzSeeds &seeds)
{
    for (int i = 0; i < 6; ++i) {
        const QByteArray bytes = Encoded(Plan(24, 16), KFormats[i]);
        seeds.Add(QStringLiteral("file-%1").arg(QLatin1String(KFormats[i])), char(i + 1) + bytes);
        seeds.Add(QStringLiteral("record-%1").arg(QLatin1String(KFormats[i])),
                  FuzzSeed(0, i == 2, [&](TObjectStream &s) {
                      TRIPImage image;
                      image.SetPicFormatStr(QLatin1String(KFormats[i]));
                      RIPCreateFromHBITMAP(Plan(24, 16));
                      image.StoreFromLibrary();
                      image.SetPicFormatStr(QLatin1String(KFormats[i]));
                      image.SetFileName(QStringLiteral("plan.") + QLatin1String(KFormats[i]));
                      image.Store(s);
                  }));
    }
}

bool Small() { return qint64(RIPGetWidth()) * RIPGetHeight() <= KEditPixels; }

void Edit()
{
    // A thin strip turned by 30 degrees spans a large square: the edits run on sheets small both ways.
    if (!Small() || RIPGetWidth() > 256 || RIPGetHeight() > 256)
        return;
    RIPRotate(30.0f, 0xFFFFFF, 0);
    RIPCrop(1, 1, RIPGetWidth() - 1, RIPGetHeight() - 1, 0);
    RIPLight(10, 120);
    RIPErode(3);
    RIPThreshold(128);
    const char *data = nullptr;
    qint32 count = 0;
    if (RIPSaveMemory(&data, &count, "TIF")) {
        const QByteArray copy(data, count);
        if (!RIPReadMemory(copy.constData(), qint32(copy.size()), "TIF"))
            FuzzFinding(QStringLiteral("an encoded picture does not decode again"));
    }
}

void Run(const QByteArray &data)
{
    const TFuzzInput input = SplitFuzzInput(data);
    const int variant = input.Variant % 7;
    if (variant > 0) {
        if (RIPReadMemory(input.Data.constData(), qint32(input.Data.size()), KFormats[variant - 1]))
            Edit();
        return;
    }
    ReadsWithinContract([&] {
        auto stream = FuzzStream(input);
        TRIPImage image;
        image.Load(*stream);
        FinishFuzzStream(*stream);
        QImage target(64, 64, QImage::Format_RGB32);
        QPainter p(&target);
        TRIPPaintState state;
        state.ClipRect = QRect(0, 0, 64, 64);
        // Painted only when small by the record and by the picture its bytes decode to.
        const bool small = qint64(image.Width()) * image.Height() <= KEditPixels && image.Width() > 0 &&
                           image.Height() > 0 && (!image.LoadIntoLibrary() || Small());
        if (small) {
            for (quint8 mode : {1, 2, 7}) {
                state.ColorMode = mode;
                image.PaintScaled(p, 0, 0, 64, -64, 1.0, state);
                image.PaintScaled(p, 0, 0, 64, 64, 4.0, state);
            }
        }
        p.end();
        try {
            if (image.LoadIntoLibrary() && Small()) {
                RIPMirror();
                image.StoreFromLibrary();
            }
        } catch (const EGraphError &) {
            // the numbered failure of a picture without pixels
        }
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
