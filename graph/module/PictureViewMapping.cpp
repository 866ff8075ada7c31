/*
 * Works out the scale and origin that fit a drawing into a view, and follows a marked text to a
 * catalogue item or its drawing. The lookups form a chain: parsing gives symbol and scale, the
 * catalogues give the item, a block item gives its drawing. Each pointer is cleared first, so a
 * failed lookup leaves null.
 */
#include "graph/module/PictureViewMapping.h"

#include "graph/blocks/CatBlockItem.h"
#include "graph/module/GraphCatalogues.h"

#include <algorithm>
#include <cmath>

TPictureViewMapping PictureViewMapping(const QRect &extents, const QSize &client, qint32 scale, qint32 margin)
{
    const double usableW = client.width() - 1, usableH = client.height() - 1;
    const double extentW = extents.right() - extents.left(), extentH = extents.bottom() - extents.top();
    TPictureViewMapping mapping;
    if (scale != 0) {
        mapping.Factor = 100.0 / scale;
    } else {
        // Extents of 1000 by 500 units in a client of 101 by 101 pixels give 10 and 5; the larger,
        // 10, is taken and a margin of 5 makes it 10.5. A side without usable pixels counts as 0
        // and so avoids a division by zero.
        double s = std::max(usableW > 0 ? extentW / usableW : 0.0, usableH > 0 ? extentH / usableH : 0.0);
        mapping.Factor = std::max(s, 0.1) * (1 + margin / 100.0);
    }
    const double s = mapping.Factor;
    // Half of the spare units go before the drawing: (100 * 10.5 - 1000) / 2 puts the origin 25
    // units left of the extents.
    mapping.Origin = QPoint(int(std::lround(extents.left() - (usableW * s - extentW) / 2)),
                            int(std::lround(extents.top() - (usableH * s - extentH) / 2)));
    return mapping;
}

bool ParseSymbolReference(const QString &text, QString &symbol, double &scale)
{
    symbol.clear();
    scale = 1.0;
    const QChar sign(0x00A4);
    const qsizetype first = text.indexOf(sign);
    if (first < 0 || first + 1 >= text.size() || text.at(first + 1) == sign)
        return false;
    const qsizetype second = text.indexOf(sign, first + 1);
    if (second < 0)
        return false;
    QString reference = text.mid(first + 1, second - first - 1);
    const qsizetype at = reference.indexOf(QLatin1String("%S"), 0, Qt::CaseInsensitive);
    // "AB%S1,5" gives the symbol AB and the scale 1.5, as a decimal comma is accepted. A scale of
    // zero or one that is not a finite number leaves 1.
    if (at >= 0) {
        bool ok = false;
        const double value = reference.mid(at + 2).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok && std::isfinite(value) && value != 0)
            scale = value;
        reference = reference.left(at);
    }
    symbol = reference.trimmed();
    return !symbol.isEmpty();
}

bool FindCatItemByReference(const QString &text, TLinesItem *&item, double &scale)
{
    item = nullptr;
    QString symbol;
    if (!ParseSymbolReference(text, symbol, scale))
        return false;
    TGraphCatalogues *catalogues = GraphCatalogues();
    return catalogues && catalogues->TryFindPicture(symbol, item) && item;
}

bool FindPictureByReference(const QString &text, TVectPicture *&picture, double &scale)
{
    picture = nullptr;
    TLinesItem *item = nullptr;
    if (!FindCatItemByReference(text, item, scale))
        return false;
    if (auto *block = dynamic_cast<TCatBlockItem *>(item))
        picture = block->GetVectPicture();
    return picture != nullptr;
}
