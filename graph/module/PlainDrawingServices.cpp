/*
 * Answers the controls' requests for pictures by casting the general object or item they pass to
 * the type that can draw it. Something of another type is no error: the queries return false, an
 * empty image or the unchanged rectangle. The hint lookups share one parser and then part ways, to
 * live objects by id or to the picture catalogues by name.
 */
#include "graph/module/PlainDrawingServices.h"

#include "controls/HintObjects.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/document/VectPicture.h"
#include "graph/module/GraphCatalogues.h"
#include "graph/pictures/PictureObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "lib/streams/ObjectIds.h"

bool TPlainDrawingServices::FindHintPictureObject(const QString &hint, QObject *&picture, double &scale)
{
    picture = nullptr;
    QString reference;
    // Only a reference such as "@123" names a live object, here the one with id 123. A reference
    // without the sign is refused here and can still be tried as a catalogue item.
    if (!ParseHintPictureReference(hint, reference, scale) || !reference.startsWith(QLatin1Char('@')))
        return false;
    bool ok = false;
    const qint64 id = reference.mid(1).toLongLong(&ok);
    if (!ok || id <= 0)
        return false;
    picture = ObjectOfIdAs<TGraphicObject>(id);
    return picture != nullptr;
}

bool TPlainDrawingServices::FindHintPictureCatItem(const QString &hint, TLinesItem *&item, double &scale)
{
    // Cleared before parsing, so that a hint without a reference does not leave the caller's old
    // item in place.
    item = nullptr;
    QString reference;
    if (!ParseHintPictureReference(hint, reference, scale))
        return false;
    TGraphCatalogues *catalogues = GraphCatalogues();
    return catalogues && catalogues->TryFindPicture(reference, item);
}

bool TPlainDrawingServices::IsGraphic(const QObject *picture) const
{
    return qobject_cast<const TGraphicObject *>(picture) != nullptr;
}

QImage TPlainDrawingServices::GraphicImage(const QObject *graphic, bool &isBitmap) const
{
    const auto *object = qobject_cast<const TGraphicObject *>(graphic);
    // The flag is written in both cases: for an object of another type it becomes false and the
    // image is null.
    isBitmap = object && object->IsBitmap;
    return object ? object->Image : QImage();
}

QImage TPlainDrawingServices::ItemGraphic(const TLinesItem *item) const
{
    const auto *picture = dynamic_cast<const TPictureObject *>(item);
    if (!picture)
        return {};
    // A bitmap goes before a raster. The raster's image is fetched by a call without arguments, so
    // it must be loaded into the library directly before, and a failed load gives an empty image.
    if (picture->Bitmap())
        return picture->Bitmap()->Image;
    if (picture->Raster() && picture->Raster()->LoadIntoLibrary())
        return RIPCurrentImage();
    return {};
}

namespace {
// The margin of drawings shown in lists and hints, per cent.
constexpr qint32 KPictureMargin = 5;

TVectPicture *DrawingOf(const QObject *picture)
{
    // The constness is dropped because the callers need a drawing they can fit and paint through a
    // non-const pointer. A null picture gives null.
    return qobject_cast<TVectPicture *>(const_cast<QObject *>(picture));
}
} // namespace

bool TPlainDrawingServices::IsVectPicture(const QObject *picture) const { return DrawingOf(picture) != nullptr; }

QRect TPlainDrawingServices::FitRectToPicture(const QObject *vectPicture, const QRect &rect) const
{
    TVectPicture *drawing = DrawingOf(vectPicture);
    // The margin must be the one DrawVectPicture uses, or the fitted rectangle and the painted
    // drawing would not agree.
    return drawing ? drawing->FitRectToPicture(rect, KPictureMargin) : rect;
}

void TPlainDrawingServices::DrawVectPicture(const QObject *vectPicture, QPainter &painter, const QRect &rect) const
{
    if (TVectPicture *drawing = DrawingOf(vectPicture))
        drawing->PaintFitted(painter, rect, KPictureMargin);
}

bool TPlainDrawingServices::IsBlockItem(const TLinesItem *item) const
{
    return item && dynamic_cast<const TCatBlockItem *>(item);
}

QRect TPlainDrawingServices::FitRectToBlock(const TLinesItem *item, const QRect &rect) const
{
    const auto *entry = dynamic_cast<const TCatBlockItem *>(item);
    // The same 10 per cent is passed in DrawBlockItem; change both together.
    return entry ? entry->FitRect(rect, 10) : rect;
}

void TPlainDrawingServices::DrawBlockItem(const TLinesItem *item, QPainter &painter, const QRect &rect) const
{
    TCatBlockItem::DrawCatItemBlock(item, painter, rect, 10);
}

void TPlainDrawingServices::DrawCatItemRowWithBlock(const QObject *, QPainter &canvas, TLinesItem *item,
                                                    quint32 state, const QRect &rect) const
{
    TCatBlockItem::DrawCatItemRowWithBlock(canvas, item, state, rect);
}

// Ownership of the new services object passes to the installer.
void InstallGraphServices() { InstallDrawingServices(std::make_unique<TPlainDrawingServices>()); }
