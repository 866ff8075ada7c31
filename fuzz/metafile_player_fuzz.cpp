// The metafile player: EMF and WMF data (with or without the placeable header) played into a small
// image, with and without fills, straight and mirrored. Whatever the data, playing ends; data that
// is no metafile draws nothing.
#include "FuzzSupport.h"

#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/MetafilePlayer.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/shapes/TextObject.h"

#include <QImage>
#include <QPainter>

namespace {

void Init() {}

void Seeds(TFuzzSeeds &seeds)
{
    TVectPicture drawing;
    auto *layer = new TLayer();
    layer->SetName(QStringLiteral("A"));
    layer->SetPenColor(0x0000FF);
    layer->SetBrushColor(0x00FF00);
    drawing.AddLayer(layer);
    auto *box = new TRectangleObject(0, 0, 400, 300);
    box->SetFilled(true);
    layer->AddObject(box);
    layer->AddObject(new TLineObject(0, 300, 400, 0));
    auto *text = new TTextObject(50, 50);
    layer->AddObject(text);
    text->SetText(QStringLiteral("Grundriss"));
    seeds.Add(QStringLiteral("emf"), drawing.MetafileBytes(true, false));
    seeds.Add(QStringLiteral("wmf"), drawing.MetafileBytes(false, false));
}

void Run(const QByteArray &data)
{
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlayMetafile(painter, data, QRectF(0, 0, 48, 32));
    PlayMetafile(painter, data, QRectF(48, 32, -48, -32), {false});
    painter.end();
    // Without a frame nothing is drawn.
    if (!MetafileFrame(data).isEmpty())
        return;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                FuzzFinding(QStringLiteral("a metafile without a frame was drawn"));
                return;
            }
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
