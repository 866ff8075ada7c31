// The placed-picture record (class code 717) with its graphic for every format code: metafiles,
// both forms of code 3 (plain bitmap, raster picture holding BMP), raster pictures of codes 4 to 8
// and codes without a graphic; plain and compressed. Bit 0 of the variant reads with the option
// that holds BMP as TIF on. A picture read must write itself again and paint.
#include "FuzzSupport.h"

#include "graph/geometry/DrawingPrimitives.h"
#include "graph/GraphRegistration.h"
#include "graph/pictures/PictureObject.h"
#include "graph/pictures/RIPImage.h"
#include "graph/pictures/RIPLibrary.h"
#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"

#include <algorithm>
#include <QImageReader>
#include <QPainter>

namespace {

void Init()
{
    // Inputs stay small enough for the time limit.
    QImageReader::setAllocationLimit(2);
    RegisterLibClasses();
    RegisterGraphClasses();
}

QImage Plan(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, w / 3, h / 3, Qt::red);
    return image;
}

void Seeds(TFuzzSeeds &seeds)
{
    const auto add = [&seeds](const QString &name, quint8 variant, const std::function<void(TPictureObject &)> &fill) {
        for (bool z : {false, true})
            seeds.Add(name + (z ? QStringLiteral("-z") : QString()), FuzzSeed(variant, z, [&](TObjectStream &s) {
                          TPictureObject object(-500, 200, 1000, 500);
                          fill(object);
                          s.WriteObject(&object);
                      }));
    };
    add(QStringLiteral("none"), 0, [](TPictureObject &) {});
    add(QStringLiteral("bitmap"), 0, [](TPictureObject &o) {
        RIPConvertBMPICOtoTIFOverride() = false;
        TNewBitmap bitmap;
        bitmap.Image = Plan(16, 8);
        bitmap.FileName = QStringLiteral("plan.bmp");
        o.SetBitmap(&bitmap);
        o.FileReference = true;
    });
    for (const char *format : {"BMP", "ICO", "TIF", "JPG", "GIF", "PNG"}) {
        add(QStringLiteral("raster-") + QLatin1String(format), 1, [format](TPictureObject &o) {
            RIPConvertBMPICOtoTIFOverride() = false;
            TRIPImage raster;
            raster.LoadFromBitmapHandle(Plan(16, 8));
            raster.ConvertToFormat(TRIPImage::FormatCode(QLatin1String(format)));
            o.SetRaster(&raster);
            o.ColorModeF = 7;
        });
    }
    add(QStringLiteral("metafile"), 0, [](TPictureObject &o) {
        TNewMetaFile metafile;
        metafile.Bytes = QByteArray(88, '\0');
        metafile.Bytes[0] = 1;
        metafile.Bytes.replace(40, 4, QByteArray::fromHex("20454D46"));
        metafile.FileName = QStringLiteral("plan.emf");
        o.SetMetafile(&metafile);
    });
    RIPConvertBMPICOtoTIFOverride().reset();
}

void Run(const QByteArray &data)
{
    const TFuzzInput input = SplitFuzzInput(data);
    RIPConvertBMPICOtoTIFOverride() = (input.Variant & 1) != 0;
    ReadsWithinContract([&] {
        auto stream = FuzzStream(input);
        std::unique_ptr<TStreamableObject> object(stream->ReadObject());
        FinishFuzzStream(*stream);
        auto *picture = dynamic_cast<TPictureObject *>(object.get());
        if (!picture)
            return;
        RIPConvertBMPICOtoTIFOverride() = false;
        TObjectStream out;
        out.WriteObject(picture);
        const QSize size = picture->GraphicSize();
        qint64 pixels = qint64(size.width()) * size.height();
        if (const TRIPImage *raster = picture->Raster()) {
            pixels = std::max(pixels, qint64(raster->Width()) * raster->Height());
            // The bytes may decode to a picture far larger than the record says.
            if (raster->LoadIntoLibrary())
                pixels = std::max(pixels, qint64(RIPGetWidth()) * RIPGetHeight());
        }
        // Drawing is tried on small sheets only: a large one takes seconds under the sanitizers.
        if (pixels <= (1 << 16)) {
            QImage target(64, 64, QImage::Format_RGB32);
            QPainter p(&target);
            TDrawDevice device(p);
            p.scale(0.01, 0.01);
            picture->Draw(device, 2.0);
        }
    });
    RIPConvertBMPICOtoTIFOverride().reset();
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
