#pragma once
// One sheet of the gluer's sheet list: a block entry holding a reduced preview (longest side 200
// pixels), the full sheet as loaded, the link to its placed copy on the gluing drawing and the
// accumulated turn (degrees) and scale factors that the placed copy is rebuilt with.
#include "graph/blocks/CatBlockItem.h"

#include <QColor>
#include <memory>

class TPictureForGlueObject;
class TPictureObject;

class TCatPictureForGlueBlockItem : public TCatBlockItem {
public:
    enum : qint32 { gsUnglued = 0, gsGluing = 1, gsGlued = 2 };
    static constexpr qint32 KPreviewSide = 200;
    static constexpr qint32 KPreviewBytes = 10000;

    TCatPictureForGlueBlockItem();
    ~TCatPictureForGlueBlockItem() override;

    // Takes a copy of the loaded picture as the full sheet and a reduced copy as the preview.
    void TakeSheet(const TPictureObject &picture);
    TPictureForGlueObject *FullSheet() const { return FFullSheet.get(); }
    TPictureObject *Preview() const { return FPreview.get(); }

    TPictureForGlueObject *Placed() const { return FPlaced; }
    void SetPlaced(TPictureForGlueObject *placed) { FPlaced = placed; }

    // 0 not placed, 1 placed and not glued, 2 glued.
    qint32 State() const;
    // The legend colours: red, blue, silver.
    static QColor StateColor(qint32 state);
    static QString StateCaption(qint32 state);
    bool CanEditEntry() const { return State() == gsUnglued; }

    double Turn = 0;
    double ScaleX = 1, ScaleY = 1;
    // Turn 0 and scales 1.
    void ResetTransform();
    // The symbol and the three accumulated values go to the copy.
    void CopyValuesTo(TCatPictureForGlueBlockItem &target) const;

private:
    std::unique_ptr<TPictureForGlueObject> FFullSheet;
    std::unique_ptr<TPictureObject> FPreview;
    TPictureForGlueObject *FPlaced = nullptr;
};
