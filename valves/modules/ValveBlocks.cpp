/*
 * Finds the drawing blocks of valves and composes manifold blocks to the length their outlets
 * need. Searches walk FBlocks or FPictures by symbol or go through a row of FTypes. A manifold
 * request builds the block name, looks for it in FBlocks, then takes the type's block as template
 * for ComposeManifoldBlock. That step appends its result to FBlocks, so a const request can
 * enlarge the catalogue. FindBlockExact and GetPictureBlock answer unmirrored items; the other
 * public searches pass their hit through Mirrored.
 */
#include "valves/modules/ValveBlocks.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"
#include "lib/items/LinesItem.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QPointF>
#include <algorithm>
#include <cmath>

namespace {

const ICatBlockItem *BlockOf(const TLinesItem *item) { return dynamic_cast<const ICatBlockItem *>(item); }

// A null item or one that is no block is usable for neither drawing, so callers may read the item
// once this test has passed.
bool UsableFor(const TLinesItem *item, bool forPlan)
{
    const ICatBlockItem *block = BlockOf(item);
    return block && (forPlan ? block->ForPlan() : block->ForDiagram());
}

qint32 WidthOf(const TLinesItem *item)
{
    const ICatBlockItem *block = BlockOf(item);
    return block ? qint32(std::lround(block->PictureExtents().width())) : 0;
}

TLinesItem *DefaultBlock()
{
    const auto &source = CatBlockServices().DefaultBlock;
    return source ? source() : nullptr;
}

QString KindSuffix(qint32 kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("_P");
    case 3:
        return QStringLiteral("_C");
    default:
        return QStringLiteral("_D");
    }
}

} // namespace

std::unique_ptr<TBlockAddData> TManifoldBlockAddData::Clone() const
{
    // The copy is shallow: its LeftEnd, Item and RightEnd point to the same part blocks as the
    // source's.
    return std::make_unique<TManifoldBlockAddData>(*this);
}

TValveBlocks::TValveBlocks(TCustomCat *blocks, TCustomCat *pictures, TCustomLookUp *types)
    : FBlocks(blocks)
    , FPictures(pictures)
    , FTypes(types)
{
}

TLinesItem *TValveBlocks::Mirrored(TLinesItem *block, bool mirrorV, bool mirrorH)
{
    // Goes back to the original first, so the flags are not applied on top of a copy that may be
    // mirrored already.
    if (const ICatBlockItem *item = BlockOf(block))
        if (TLinesItem *original = item->OriginalBlock())
            block = original;
    return MirroredBlockOf(block, mirrorV, mirrorH);
}

TLinesItem *TValveBlocks::TypeBlock(qint32 code, bool forPlan) const
{
    const auto &typeBlock = CatBlockServices().TypeDefaultBlock;
    const int index = FTypes ? FTypes->IndexOfId(code) : -1;
    if (index < 0 || !typeBlock)
        return nullptr;
    return typeBlock(FTypes->GetItem(index), forPlan);
}

TLinesItem *TValveBlocks::GetTypeDiagramBlock(qint32 type, bool mirrorV, qint32 offset, bool mirrorH) const
{
    // The offset selects another row: type 181 with offset 20000 reads the row with code 20181.
    TLinesItem *block = TypeBlock(type + offset, false);
    return block ? Mirrored(block, mirrorV, mirrorH) : nullptr;
}

TLinesItem *TValveBlocks::GetTypePlanBlock(qint32 type, bool mirrorV, qint32 offset, bool mirrorH) const
{
    TLinesItem *block = TypeBlock(type + offset, true);
    return block ? Mirrored(block, mirrorV, mirrorH) : nullptr;
}

TLinesItem *TValveBlocks::FindBlock(const QString &symbol, bool forPlan) const
{
    if (!FBlocks || symbol.trimmed().isEmpty())
        return nullptr;
    for (qint32 i = 0; i < FBlocks->GetCount(); ++i) {
        TCatItem *item = FBlocks->GetItem(i);
        // The usability test runs first: it rules out null items and lets the search go on past a
        // block of the same symbol that serves only the other drawing.
        if (UsableFor(item, forPlan) && item->GetSymbol().compare(symbol, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

TLinesItem *TValveBlocks::FindDiagramBlock(const QString &symbol, bool mirrorV, bool wantDefault, bool mirrorH) const
{
    TLinesItem *block = FindBlock(symbol, false);
    if (!block && wantDefault)
        block = DefaultBlock();
    return block ? Mirrored(block, mirrorV, mirrorH) : nullptr;
}

TLinesItem *TValveBlocks::FindPlanBlock(const QString &symbol, bool mirrorV, bool wantDefault, bool mirrorH) const
{
    TLinesItem *block = FindBlock(symbol, true);
    if (!block && wantDefault)
        block = DefaultBlock();
    return block ? Mirrored(block, mirrorV, mirrorH) : nullptr;
}

TLinesItem *TValveBlocks::FindBlockExact(const QString &symbol, qint32 kind) const
{
    if (!FBlocks)
        return nullptr;
    for (qint32 i = 0; i < FBlocks->GetCount(); ++i) {
        TCatItem *item = FBlocks->GetItem(i);
        if (UsableFor(item, kind == 1) && item->GetSymbol() == symbol)
            return item;
    }
    return nullptr;
}

TLinesItem *TValveBlocks::GetPictureBlock(const QString &symbol) const
{
    if (!FPictures || symbol.trimmed().isEmpty())
        return nullptr;
    for (qint32 i = 0; i < FPictures->GetCount(); ++i) {
        TCatItem *item = FPictures->GetItem(i);
        if (item->GetSymbol() != symbol)
            continue;
        // The first item with the symbol decides; when it is no block, later items of the same
        // symbol are not tried.
        const ICatBlockItem *block = BlockOf(item);
        if (!block)
            return nullptr;
        TLinesItem *original = block->OriginalBlock();
        return original ? original : item;
    }
    return nullptr;
}

QString TValveBlocks::ManifoldBlockName(qint32 kind, const QString &base, qint32 type, qint32 outlets) const
{
    // Base "AB", kind 1 and 4 outlets give "AB_P_4"; with a blank base and the text id "XY|7" the
    // part before the bar gives "XY_P_4".
    QString name = base;
    if (name.trimmed().isEmpty()) {
        const int index = FTypes ? FTypes->IndexOfId(type) : -1;
        name = index >= 0 ? FTypes->GetItem(index)->GetIdStr().section(QLatin1Char('|'), 0, 0)
                          : QStringLiteral("ERROR");
    }
    return name + KindSuffix(kind) + QLatin1Char('_') + QString::number(outlets);
}

TLinesItem *TValveBlocks::GetManifoldBlock(qint32 kind, const QString &base, qint32 type, qint32 outlets,
                                           bool mirrorV, bool mirrorH, bool wantDefault) const
{
    const QString name = ManifoldBlockName(kind, base, type, outlets);
    // Goes by name alone, as the suffix carries the kind. A block composed earlier is found here
    // when it was stored under the requested name.
    if (FBlocks)
        for (qint32 i = 0; i < FBlocks->GetCount(); ++i)
            if (TCatItem *item = FBlocks->GetItem(i); item->GetSymbol().compare(name, Qt::CaseInsensitive) == 0)
                return Mirrored(item, mirrorV, mirrorH);

    TLinesItem *baseBlock = nullptr;
    // A block named "BaseSymbol" for the kind stops the search for a type block.
    const bool typeBlockWanted = base.trimmed().isEmpty() || !FindBlockExact(QStringLiteral("BaseSymbol"), kind);
    if (typeBlockWanted) {
        baseBlock = TypeBlock(type, kind == 1);
        // A type that yields just the general default block gets "INNY" as its template instead;
        // when that is absent too, the fallback below decides.
        if (baseBlock && baseBlock == DefaultBlock())
            baseBlock = FindBlockExact(QStringLiteral("INNY"), kind);
    }
    if (!baseBlock) {
        TLinesItem *fallback = wantDefault ? DefaultBlock() : nullptr;
        return fallback ? Mirrored(fallback, mirrorV, mirrorH) : nullptr;
    }
    TLinesItem *composed = ComposeManifoldBlock(baseBlock, kind, type, outlets);
    return composed ? Mirrored(composed, mirrorV, mirrorH) : nullptr;
}

TLinesItem *TValveBlocks::ComposeManifoldBlock(TLinesItem *base, qint32 kind, qint32 type, qint32 outlets) const
{
    if (const ICatBlockItem *block = BlockOf(base))
        if (TLinesItem *original = block->OriginalBlock())
            base = original;
    const ICatBlockItem *baseBlock = BlockOf(base);
    if (!baseBlock || !FBlocks)
        return nullptr;
    // The copy stays owned here until it is released into the catalogue, so an early return
    // deletes it.
    std::unique_ptr<TCatItem> copy(baseBlock->CopyBlock());
    auto *composed = dynamic_cast<ICatBlockItem *>(copy.get());
    if (!composed)
        return nullptr;
    auto data = std::make_unique<TManifoldBlockAddData>();
    const QString symbol = copy->GetSymbol();
    data->LeftEnd = FindBlockExact(symbol + QStringLiteral("_LEFT_END"), kind);
    data->Item = FindBlockExact(symbol + QStringLiteral("_ITEM"), kind);
    data->RightEnd = FindBlockExact(symbol + QStringLiteral("_RIGHT_END"), kind);
    // The pitch is the copy's own width, at least 10, so it must be measured before the copy is
    // stretched.
    data->Pitch = std::max(10, WidthOf(copy.get()));
    data->LeftWidth = data->LeftEnd ? std::max(5, WidthOf(data->LeftEnd)) : 5;
    data->RightWidth = data->RightEnd ? std::max(5, WidthOf(data->RightEnd)) : 5;
    // With pitch 30, 4 outlets, a left end 12 wide and no right end this is 4 * 30 + 12 + 5 = 137;
    // types 20181 and 30181 would end at 117.
    data->TotalLength = outlets * data->Pitch + data->LeftWidth + data->RightWidth;
    // The supply and return halves of the side-fed double manifold.
    if (type == 20181 || type == 30181)
        data->TotalLength -= 20;
    // Stretches the copy from one pitch to the whole length, by 137 / 30 or about 4.57 in that
    // example. The parts are inserted later, so this call does not act on them.
    composed->ScaleHorizontally(double(data->TotalLength) / data->Pitch);
    if (data->LeftEnd)
        composed->InsertLinkedBlock(data->LeftEnd, QPointF(0, 0));
    if (data->RightEnd)
        composed->InsertLinkedBlock(data->RightEnd, QPointF(data->TotalLength, 0));
    // Items start after the left end and step by the pitch: 12, 42, 72 and 102 in the same
    // example.
    if (data->Item)
        for (qint32 i = 0; i < outlets; ++i)
            composed->InsertLinkedBlock(data->Item, QPointF(data->LeftWidth + i * data->Pitch, 0));
    // The move empties data, so its widths and part pointers must have been used by now.
    composed->SetAddData(std::move(data));
    copy->SetSymbol(ManifoldBlockName(kind, symbol, type, outlets));
    copy->SetPredefinied(false);
    composed->RefreshDerivedData();
    TCatItem *result = copy.release();
    FBlocks->InsertItemAt(FBlocks->GetCount(), result);
    return result;
}

bool TValveBlocks::IsManifoldType(qint32 type)
{
    // Tests the plain codes: 181 passes, 184 and the offset code 20181 do not.
    return (type >= 31 && type <= 33) || (type >= 181 && type <= 183) || (type >= 185 && type <= 188) ||
           type == 195 || type == 196;
}

TLinesItem *TValveBlocks::ManifoldDiagramBlock(const QString &diagramSymbol, const QString &suffix, qint32 type,
                                               qint32 offset, qint32 outlets) const
{
    TLinesItem *block = nullptr;
    // Both tries refuse the default block; otherwise the first could answer it and the type plus
    // offset would not be tried.
    if (!diagramSymbol.trimmed().isEmpty())
        block = GetManifoldBlock(0, diagramSymbol + suffix, type, outlets, false, false, false);
    if (!block)
        block = GetManifoldBlock(0, QString(), type + offset, outlets, false, false, false);
    return block;
}
