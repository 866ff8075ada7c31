/*
 * Keeps an owning, ordered list of undo steps: Add appends, Delete hands ownership back to the
 * caller, and Free and Clear destroy.
 */
#include "lib/items/UndoBase.h"

#include "lib/collections/IntSets.h"
#include "lib/messages/Exceptions.h"
#include "lib/text/NumberedTexts.h"

TCustomUndoItem::~TCustomUndoItem() = default;

QString TCustomUndoItem::GetCaption() const { return QStringLiteral("???"); }

TCustomUndoRedo::TCustomUndoRedo(QObject *owner)
    : FOwner(owner)
{
    FItems.reserve(KInitialCapacity);
}

TCustomUndoRedo::~TCustomUndoRedo() { Clear(); }

TCustomUndoItem *TCustomUndoRedo::At(qint32 index) const
{
    // The unsigned comparison catches negative indexes too: -1 becomes 4294967295, which is beyond
    // the size.
    if (quint32(index) >= quint32(FItems.size()))
        throw EListError(LoadNumberedTextFmt(KIndexOutOfRangeText, {QStringLiteral("TCustomUndoRedo")}));
    return FItems[size_t(index)].get();
}

TCustomUndoItem *TCustomUndoRedo::Add(std::unique_ptr<TCustomUndoItem> item)
{
    // An empty pointer is not stored, so At and Last don't return null for a held position.
    if (!item)
        return nullptr;
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

std::unique_ptr<TCustomUndoItem> TCustomUndoRedo::Delete(qint32 index)
{
    At(index); // checks the index
    std::unique_ptr<TCustomUndoItem> item = std::move(FItems[size_t(index)]);
    // Later steps move down by one: after Delete(1) on a, b, c, step c has index 1.
    FItems.erase(FItems.begin() + index);
    return item;
}

void TCustomUndoRedo::Free(qint32 index) { Delete(index).reset(); }

void TCustomUndoRedo::Clear() noexcept
{
    // Taken out of the list first, so that a step's destructor never sees a half-cleared list.
    std::vector<std::unique_ptr<TCustomUndoItem>> items;
    items.swap(FItems);
    FItems.reserve(KInitialCapacity);
    // Frees the newest step first.
    while (!items.empty())
        items.pop_back();
}
