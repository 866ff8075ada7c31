#include "graph/pictures/CatPictureForGlueBlockItem.h"

#include "graph/pictures/PictureForGlueObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "lib/text/NumberedTexts.h"

#include <cmath>

namespace {

constexpr qint64 KUngluedText = 47120, KGluingText = 47121, KGluedText = 47122;

// A copy of the picture whose raster is cut down to the longest side, stored as JPG; position
// and size stay.
std::unique_ptr<TPictureObject> ReducedCopy(const TPictureObject &picture, qint32 side, qint64 minimumBytes)
{
    auto copy = std::make_unique<TPictureObject>();
    CopyPictureInto(picture, *copy);
    TRIPImage *raster = copy->Raster();
    if (!raster || raster->DataSize() < minimumBytes || !raster->LoadIntoLibrary())
        return copy;
    const qint32 w = RIPGetWidth(), h = RIPGetHeight();
    const double f = double(side) / std::max(w, h);
    if (f < 1 && RIPResample(std::max(1, qint32(std::lround(w * f))), std::max(1, qint32(std::lround(h * f))), 1)) {
        const qint32 x = copy->GetX(), y = copy->GetY(), dx = copy->GetDX(), dy = copy->GetDY();
        TRIPImage reduced;
        reduced.LoadFromBitmapHandle(RIPCurrentImage().convertToFormat(QImage::Format_RGB32));
        reduced.ConvertToFormat(pfJPG);
        if (!reduced.GetEmpty()) {
            copy->SetRaster(&reduced);
            copy->SetX(x);
            copy->SetY(y);
            copy->SetDX(dx);
            copy->SetDY(dy);
        }
    }
    return copy;
}

} // namespace

TCatPictureForGlueBlockItem::TCatPictureForGlueBlockItem() = default;

TCatPictureForGlueBlockItem::~TCatPictureForGlueBlockItem()
{
    if (FPlaced)
        FPlaced->SetEntry(nullptr);
    if (FFullSheet)
        FFullSheet->SetEntry(nullptr);
}

void TCatPictureForGlueBlockItem::TakeSheet(const TPictureObject &picture)
{
    FFullSheet = std::make_unique<TPictureForGlueObject>(this);
    CopyPictureInto(picture, *FFullSheet);
    FPreview = ReducedCopy(picture, KPreviewSide, KPreviewBytes);
}

qint32 TCatPictureForGlueBlockItem::State() const
{
    if (!FPlaced)
        return gsUnglued;
    return FPlaced->Glued() ? gsGlued : gsGluing;
}

QColor TCatPictureForGlueBlockItem::StateColor(qint32 state)
{
    switch (state) {
    case gsGluing:
        return QColor(0, 0, 255);
    case gsGlued:
        return QColor(192, 192, 192);
    default:
        return QColor(255, 0, 0);
    }
}

QString TCatPictureForGlueBlockItem::StateCaption(qint32 state)
{
    return LoadNumberedText(state == gsGluing ? KGluingText : state == gsGlued ? KGluedText : KUngluedText);
}

void TCatPictureForGlueBlockItem::ResetTransform()
{
    Turn = 0;
    ScaleX = ScaleY = 1;
}

void TCatPictureForGlueBlockItem::CopyValuesTo(TCatPictureForGlueBlockItem &target) const
{
    target.SetSymbol(GetSymbol());
    target.Turn = Turn;
    target.ScaleX = ScaleX;
    target.ScaleY = ScaleY;
}
