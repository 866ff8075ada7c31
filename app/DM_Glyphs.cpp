#include "app/DM_Glyphs.h"

#include "platform/ImageList.h"

#include <QImage>

namespace {
// Thin grey diagonals on white, repeating every 8 pixels.
QImage MakeHatch()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int i = 0; i < 8; ++i) {
        image.setPixel(i, 7 - i, qRgb(128, 128, 128));
        image.setPixel((i + 4) % 8, 7 - i, qRgb(192, 192, 192));
    }
    return image;
}
} // namespace

TDM_Glyphs::TDM_Glyphs(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_Glyphs"));
    ImageList = new TImageList(16, 16, this);
    ImageList->setObjectName(QStringLiteral("ImageList"));
    Wzorek = new TImageList(8, 8, this);
    Wzorek->setObjectName(QStringLiteral("Wzorek"));
    Wzorek->Add(MakeHatch());
    UserGlyphFirstIndex = ImageList->Count();
}

TDM_Glyphs &DM_Glyphs()
{
    static TDM_Glyphs *module = new TDM_Glyphs();
    return *module;
}
