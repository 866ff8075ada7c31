/*
 * Draws the application's glyphs in code and fills the image lists of the glyph module with them.
 * The constructor registers drawing functions that take an image index, so apart from the hatch,
 * which is added as a finished image, a glyph is painted on demand. StandardGlyph() sends the four
 * check-box indexes to CheckBoxGlyph() and the rest to PlainGlyph(). DM_Glyphs() makes the shared
 * module on its first call.
 */
#include "app/DM_Glyphs.h"

#include "platform/ImageList.h"
#include "records/lookups/LookUp.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {
// Thin grey diagonals on white, repeating every 8 pixels.
QImage MakeHatch()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int i = 0; i < 8; ++i) {
        // The lighter diagonal is the dark one moved by 4 columns; the modulo wraps it at the edge
        // (i = 6 gives x = 2, y = 1), so the tiles join without a break.
        image.setPixel(i, 7 - i, qRgb(128, 128, 128));
        image.setPixel((i + 4) % 8, 7 - i, qRgb(192, 192, 192));
    }
    return image;
}

// A check box: kind 0 grayed, 1 checked, 2 unchecked, 3 checked and grayed.
QImage CheckBoxGlyph(int size, int kind)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Coordinates are on a 16-unit grid and scaled: at size 32 s is 2, so the box runs from 4 to
    // 28.
    const qreal s = size / 16.0;
    const QRectF box(2 * s, 2 * s, 12 * s, 12 * s);
    p.setPen(QPen(QColor(64, 64, 64), s));
    p.setBrush(kind == 0 || kind == 3 ? QColor(220, 220, 220) : QColor(Qt::white));
    p.drawRect(box);
    if (kind == 1 || kind == 3) {
        QPainterPath tick;
        tick.moveTo(4.5 * s, 8 * s);
        tick.lineTo(7 * s, 10.5 * s);
        tick.lineTo(11.5 * s, 5 * s);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kind == 3 ? QColor(110, 110, 110) : QColor(0, 140, 0), 2 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(tick);
    }
    return image;
}

// A plain glyph of the program's own set: a shape and hue chosen by the index.
QImage PlainGlyph(int size, int index)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 16.0;
    // Hue and shape depend on the index alone: index 10 gives hue 370 % 360 = 10 and, as 10 % 4 =
    // 2, the triangle.
    const QColor fill = QColor::fromHsv((index * 37) % 360, 140, 230);
    p.setPen(QPen(fill.darker(170), s));
    p.setBrush(fill);
    const QRectF r(2.5 * s, 2.5 * s, 11 * s, 11 * s);
    switch (index % 4) {
    case 0: p.drawRoundedRect(r, 2 * s, 2 * s); break;
    case 1: p.drawEllipse(r); break;
    case 2: {
        const QPointF tri[] = {{8 * s, 2 * s}, {14 * s, 13.5 * s}, {2 * s, 13.5 * s}};
        p.drawPolygon(tri, 3);
        break;
    }
    default: {
        const QPointF diamond[] = {{8 * s, 1.5 * s}, {14.5 * s, 8 * s}, {8 * s, 14.5 * s}, {1.5 * s, 8 * s}};
        p.drawPolygon(diamond, 4);
        break;
    }
    }
    return image;
}

QImage StandardGlyph(int size, int index)
{
    switch (index) {
    case TDM_Glyphs::KGrayedGlyph: return CheckBoxGlyph(size, 0);
    case TDM_Glyphs::KCheckedGlyph: return CheckBoxGlyph(size, 1);
    case TDM_Glyphs::KUncheckedGlyph: return CheckBoxGlyph(size, 2);
    case TDM_Glyphs::KCheckedGrayGlyph: return CheckBoxGlyph(size, 3);
    default: return PlainGlyph(size, index);
    }
}

TImageList *NewList(QObject *owner, const char *name, int size)
{
    auto *list = new TImageList(size, size, owner);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}
} // namespace

TDM_Glyphs::TDM_Glyphs(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_Glyphs"));
    ImageList = NewList(this, "ImageList", 16);
    ImageListLarge = NewList(this, "ImageListLarge", 32);
    // Drawn when first shown: most of them never are in a session.
    ImageList->AddOnDemand(KStandardGlyphs, [](int i) { return StandardGlyph(16, i); });
    // Same indexes and drawing rule as the 16-pixel list, so an index means the same picture in
    // both.
    ImageListLarge->AddOnDemand(KStandardGlyphs, [](int i) { return StandardGlyph(32, i); });
    SmallImageList = NewList(this, "SmallImageList", 12);
    SmallImageList->AddOnDemand(3, [](int i) { return PlainGlyph(12, i); });
    Wzorek = NewList(this, "Wzorek", 8);
    Wzorek->Add(MakeHatch());
    WerySmall = NewList(this, "WerySmall", 6);
    WerySmall->AddOnDemand(1, [](int) { return PlainGlyph(6, 1); });
    LookUp = new TLookUp(this);
    LookUp->setObjectName(QStringLiteral("LookUp"));
    LookUp->SetImages(ImageList);
    // Must be read after the standard glyphs are registered and before user glyphs are added, or
    // it would count those too.
    UserGlyphFirstIndex = ImageList->Count();
}

TDM_Glyphs &DM_Glyphs()
{
    static TDM_Glyphs *module = new TDM_Glyphs();
    return *module;
}
