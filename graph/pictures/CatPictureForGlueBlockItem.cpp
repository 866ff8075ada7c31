/*
 * Keeps one sheet in two copies, full and reduced, and derives its gluing state from the link to
 * the placed copy. The state is not stored: setting or clearing that link, or the placed copy's
 * own glued flag, changes what State, the colour and the caption report.
 */
#include "graph/pictures/CatPictureForGlueBlockItem.h"

#include "graph/pictures/PictureForGlueObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "lib/text/NumberedTexts.h"

#include <cmath>

namespace {

constexpr qint64 KUngluedText = 47120, KGluingText = 47121, KGluedText = 47122;

} // namespace

TCatPictureForGlueBlockItem::TCatPictureForGlueBlockItem() = default;

TCatPictureForGlueBlockItem::~TCatPictureForGlueBlockItem()
{
    // The placed copy is not owned and may outlive this entry, so its link back is cleared first.
    if (FPlaced)
        FPlaced->SetEntry(nullptr);
    if (FFullSheet)
        FFullSheet->SetEntry(nullptr);
}

void TCatPictureForGlueBlockItem::TakeSheet(const TPictureObject &picture)
{
    FFullSheet = std::make_unique<TPictureForGlueObject>(this);
    CopyPictureInto(picture, *FFullSheet);
    FPreview = std::make_unique<TPictureObject>();
    // The preview is a separate copy because reducing it must leave the full sheet's detail
    // intact.
    CopyPictureInto(picture, *FPreview);
    FPreview->ReduceToJpeg(KPreviewBytes, KPreviewSide, true);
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
    // Unknown states read as unglued, as in StateColor.
    return LoadNumberedText(state == gsGluing ? KGluingText : state == gsGlued ? KGluedText : KUngluedText);
}

void TCatPictureForGlueBlockItem::ResetTransform()
{
    Turn = 0;
    ScaleX = ScaleY = 1;
}

void TCatPictureForGlueBlockItem::CopyValuesTo(TCatPictureForGlueBlockItem &target) const
{
    // Sheets and the placed link stay behind, so the target's state is unchanged.
    target.SetSymbol(GetSymbol());
    target.Turn = Turn;
    target.ScaleX = ScaleX;
    target.ScaleY = ScaleY;
}
