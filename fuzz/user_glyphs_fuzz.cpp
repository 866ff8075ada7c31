// User glyph files: the image list's own serialisation, read into a list that already holds the
// program's images, then added to it as the program does at start-up.
#include "FuzzSupport.h"

#include "controls/UserGlyphs.h"
#include "platform/ImageList.h"

#include <QBuffer>
#include <QPainter>

namespace {

QImage Glyph(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawLine(0, 0, width - 1, height - 1);
    return image;
}

void Init() {}

void Seeds(TFuzzSeeds &seeds)
{
    for (int size : {16, 24}) {
        for (int count : {0, 1, 3}) {
            TImageList list(size, size);
            list.Add(Glyph(size, size, qRgb(255, 255, 255))); // the program's own image
            for (int i = 0; i < count; ++i)
                list.Add(Glyph(size, size, qRgba(40 * i, 200, 90, 128 + 40 * i)));
            const QString name = QStringLiteral("glyphs-%1-%2").arg(size).arg(count);
            SaveUserGlyphs(seeds.ScratchFile(name), 1, list);
            seeds.AddFile(name, seeds.ScratchFile(name));
        }
    }
}

void Run(const QByteArray &data)
{
    ReadsWithinContract([&] {
        QBuffer device;
        device.setData(data);
        device.open(QIODevice::ReadOnly);
        TImageList glyphs(16, 16);
        glyphs.Add(Glyph(16, 16, qRgb(255, 255, 255)));
        if (!glyphs.ReadData(device)) {
            // A refused file leaves the list as it was.
            if (glyphs.Count() != 1 || glyphs.Width() != 16 || glyphs.Height() != 16)
                FuzzFinding(QStringLiteral("a refused glyph file changed the image list"));
            return;
        }
        TImageList list(16, 16);
        for (int i = 0; i < glyphs.Count() && i < 8; ++i) {
            list.Add(glyphs.Image(i));
            DrawnGlyph(list, list.Count() - 1);
        }
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
