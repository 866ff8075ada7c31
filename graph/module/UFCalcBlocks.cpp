/*
 * Looks up system blocks by name and measures or paints them for the underfloor calculation.
 * Blocks come back as TLinesItem and are cast to ICatBlockItem for their picture.
 */
#include "graph/module/UFCalcBlocks.h"

#include "catalogue/items/CatBlockSeam.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/module/GraphCatalogues.h"
#include "lib/items/LinesItem.h"

#include <QPainter>

TLinesItem *TGraphUFPrintBlocks::FindBlock(const QString &name)
{
    TGraphCatalogues *catalogues = GraphCatalogues();
    return catalogues ? catalogues->SystemBlock(name) : nullptr;
}

TLinesItem *TGraphUFPrintBlocks::DefaultBlock()
{
    // An installed function that returns null leads to NOBLOCK just as no function does.
    if (const auto &installed = CatBlockServices().DefaultBlock)
        if (TLinesItem *block = installed())
            return block;
    return FindBlock(QStringLiteral("NOBLOCK"));
}

QSizeF TGraphUFPrintBlocks::BlockSize(const QString &name)
{
    const auto *block = dynamic_cast<const ICatBlockItem *>(FindBlock(name));
    // The cast of a null block is null as well; the QSizeF() returned then is invalid (-1 by -1),
    // not 0 by 0.
    return block ? block->PictureExtents().size() : QSizeF();
}

void TGraphUFPrintBlocks::DrawBlock(const QString &name, QPainter &painter, const QRect &rect,
                                    const std::function<QString(const QString &)> &)
{
    TLinesItem *block = FindBlock(name);
    if (!block)
        block = DefaultBlock();
    if (const auto *drawn = dynamic_cast<const ICatBlockItem *>(block)) {
        drawn->DrawPicture(painter, QRectF(rect));
        return;
    }
    painter.drawLine(rect.topLeft(), rect.bottomRight());
}

void InstallUFPrintBlocks()
{
    static TGraphUFPrintBlocks blocks;
    UFPrintBlocks() = &blocks;
}
