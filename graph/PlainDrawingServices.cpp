/*
 * Finds the picture named in a hint by its object id and gives out its image, for graphic objects
 * only. Other objects and null pointers give a null image and a false bitmap flag.
 */
#include "graph/PlainDrawingServices.h"

#include "controls/HintObjects.h"
#include "lib/streams/ObjectIds.h"

bool TPlainDrawingServices::FindHintPictureObject(const QString &hint, QObject *&picture, double &scale)
{
    // Cleared first, so every early return leaves the caller with a null picture.
    picture = nullptr;
    QString reference;
    if (!ParseHintPictureReference(hint, reference, scale) || !reference.startsWith(QLatin1Char('@')))
        return false;
    bool ok = false;
    const qint64 id = reference.mid(1).toLongLong(&ok);
    // "@42" yields id 42, while "@", "@x" and "@0" are refused here.
    if (!ok || id <= 0)
        return false;
    picture = ObjectOfIdAs<TGraphicObject>(id);
    return picture != nullptr;
}

bool TPlainDrawingServices::IsGraphic(const QObject *picture) const
{
    return qobject_cast<const TGraphicObject *>(picture) != nullptr;
}

QImage TPlainDrawingServices::GraphicImage(const QObject *graphic, bool &isBitmap) const
{
    const auto *object = qobject_cast<const TGraphicObject *>(graphic);
    isBitmap = object && object->IsBitmap;
    return object ? object->Image : QImage();
}

void InstallGraphServices() { InstallDrawingServices(std::make_unique<TPlainDrawingServices>()); }
