/*
 * Gives catalogue items their access to drawn blocks without tying them to the drawing layers:
 * interface casts tell whether an item is a block, and the installed services and the read-only
 * switch are single shared objects.
 */
#include "catalogue/items/CatBlockSeam.h"

#include "lib/items/LinesItem.h"

TBlockAddData::~TBlockAddData() = default;

ICatBlockItem::~ICatBlockItem() = default;

TLinesItem *MirroredBlockOf(TLinesItem *block, bool vertical, bool horizontal)
{
    const auto *blockItem = block ? dynamic_cast<const ICatBlockItem *>(block) : nullptr;
    if (!blockItem)
        return block;
    TLinesItem *mirrored = blockItem->MirroredBlock(vertical, horizontal);
    return mirrored ? mirrored : block;
}

TCatBlockServices &CatBlockServices()
{
    static TCatBlockServices services;
    return services;
}

bool IsCatBlockItem(const TLinesItem *item) { return item && dynamic_cast<const ICatBlockItem *>(item); }

// The smaller of the two ratios keeps the whole picture inside. A 110 by 110 rectangle with
// extents 200 by 100 gives scale 0.55, so the result is 110 by 55.
QRectF FitRectToExtents(const QRectF &rect, const QRectF &extents)
{
    if (extents.width() <= 0 || extents.height() <= 0)
        return rect;
    const double scale = qMin(rect.width() / extents.width(), rect.height() / extents.height());
    const QSizeF size(extents.width() * scale, extents.height() * scale);
    return QRectF(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2, size.width(),
                  size.height());
}

bool &ReadOnlyDrawingSwitch()
{
    static bool value = false;
    return value;
}
