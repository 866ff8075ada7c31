/*
 * Finds the drawing blocks of a heat receiver and hands its data checks to shared catalogue
 * routines. Both block lookups work alike: they need the catalogue's module, try the item's own
 * block symbol with the suffix, and fall back on the block of the type number.
 */
#include "catalogue/items/CatRecivCOItem.h"

#include "catalogue/modules/CatWithDocModules.h"
#include "lib/streams/FileVerInfo.h"

ZRG_STREAM_CLASS(TCatRecivCOItem, TSDPPicBloCatItem, 863)

namespace {
constexpr qint32 KRecivCOCheckHeading = 2281; // "Im Katalog der ZH-Abnehmer wurde ein Fehler gefunden."

// Null when the item has no module or one of another class, as qobject_cast passes null on; both
// lookups test for this before using the module.
TDM_CatCustomWithBloAndPic *BlocksModuleOf(const TCatItem &item)
{
    return qobject_cast<TDM_CatCustomWithBloAndPic *>(ModuleOfCatItem(item));
}
} // namespace

TCatRecivCOItem::TCatRecivCOItem() = default;
TCatRecivCOItem::~TCatRecivCOItem() = default;

TLinesItem *TCatRecivCOItem::GetDiagramBlockItemOfType(bool verticalMirror, bool horizontalMirror,
                                                       const QString &suffix, qint32 typeOffset) const
{
    TDM_CatCustomWithBloAndPic *module = BlocksModuleOf(*this);
    if (!module)
        return nullptr;
    TLinesItem *block = nullptr;
    const QString symbol = GetBlockForDiagramSymbol();
    if (!symbol.trimmed().isEmpty())
        block = module->GetBlockBySymbol(symbol + suffix, verticalMirror, false, horizontalMirror);
    // Reached also when a block symbol is given but the module finds no block for it. The suffix
    // plays no part here; offset 100 and Typ 5 ask for type 105.
    if (!block && GetTyp() != qint32(0x80000001))
        block = module->GetDiagramBlockForType(typeOffset + GetTyp(), verticalMirror, false, false, horizontalMirror);
    return block;
}

TLinesItem *TCatRecivCOItem::GetPlanBlockItemOfType(bool verticalMirror, bool horizontalMirror, const QString &suffix,
                                                    qint32 typeOffset) const
{
    TDM_CatCustomWithBloAndPic *module = BlocksModuleOf(*this);
    if (!module)
        return nullptr;
    TLinesItem *block = nullptr;
    const QString symbol = GetBlockForPlanSymbol();
    if (!symbol.trimmed().isEmpty())
        block = module->GetBlockBySymbol(symbol + suffix, verticalMirror, false, horizontalMirror);
    if (!block && GetTyp() != qint32(0x80000001))
        block = module->GetPlanBlockForType(typeOffset + GetTyp(), verticalMirror, false, horizontalMirror);
    return block;
}

bool TCatRecivCOItem::CheckData(bool &ok, TCheckCounts &counts)
{
    return CheckCatItemByModule(*this, KRecivCOCheckHeading, ok, counts);
}

bool TCatRecivCOItem::LocateError(TErrorItem *errorItem) { return LocateCatItemError(*this, errorItem); }

// The static is built on the first call, and later calls return a reference to the same object.
TFileVerInfo &RecivCOFileVerInfo()
{
    static TFileVerInfo info({QStringLiteral("TOVCDRCO1.61"), QStringLiteral("TOVCDRCO1.60")}, true);
    return info;
}
