/*
 * Holds a catalogue's items, loads and stores them, and answers finds over a chain of catalogues.
 * A find looks in the own items, then asks the next catalogue and last the index catalogue, whose
 * light entries are loaded in full and added here; replacement entries met on the way are followed
 * to the item they stand for. The collection is made on first use, so const readers treat a
 * missing one as empty. The dialog methods pass the run to the index catalogue when it knows more
 * items than are loaded, and otherwise lend their filters to a dialog for the length of one call.
 * Two smaller variants apply text replacement rules and keep the index entries.
 */
#include "catalogue/catalogues/CustomCat.h"

#include "catalogue/lists/CatLookUpItems.h"
#include "lib/system/CustomClipboard.h"

#include "catalogue/modules/CatDlg.h"
#include "catalogue/items/IndCatItem.h"
#include "catalogue/items/ReplaceItems.h"
#include "controls/DrawingServices.h"
#include "lib/collections/IntSets.h"
#include "lib/items/CastLikeLast.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ByteStreams.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/SafeSaving.h"
#include "lib/streams/StreamErrors.h"
#include "lib/system/LibHooks.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextCollator.h"
#include "platform/WaitCursor.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QHash>
#include <QSet>
#include <QMetaProperty>
#include <QPainter>
#include <QPixmap>
#include <vector>

namespace {

constexpr qint64 TextNoItemWithSymbol = 198946; // "Im Katalog !B%S!b gibt es kein Element mit dem Symbol !B%S!b."
constexpr qint64 TextLoadingFailed = 68753;     // "Laden der Katalogdaten aus der Datei !B%S!b. !B%S!b"
constexpr qint64 TextStoringFailed = 68754;     // "Speichern der Katalogdaten in die Datei !B%S!b."
constexpr qint64 TextInvalidCount = 199660;
// The smallest item record: its end position and a registration code.
constexpr qint64 MinRecordBytes = 8;

TCatItem *AsCatItem(TStreamableObject *object) { return CastLikeLast<TCatItem>(object); }

} // namespace

Q_LOGGING_CATEGORY(lcCatalogueComponent, "zrg.catalogue.component")

// ------------------------------------------------------------------ TCustomCat

TCustomCat::TCustomCat(QObject *owner)
    : TFieldCatalogue(owner)
{
}

// A neighbour loses its link only when that link still points here; one that has been tied to
// another catalogue in the meantime keeps its new link.
TCustomCat::~TCustomCat()
{
    Clear(true);
    if (TCustomCat *next = FNextCat; next && next->FPrevCat == this)
        next->FPrevCat = nullptr;
    if (TCustomCat *prev = FPrevCat; prev && prev->FNextCat == this)
        prev->FNextCat = nullptr;
    // Bound fields lose their reference to this catalogue (a copy: a field's setter may edit the list).
    const auto fields = FUserFields;
    // A field may have been destroyed before the catalogue; its guarded pointer is null then and
    // is passed over.
    for (const QPointer<QObject> &field : fields)
        if (QObject *object = field)
            UnbindComponent(object);
    FUserFields.clear();
}

// Null while there is no collection. Reading does not make one, whereas setting a compare object
// does.
TCompare *TCustomCat::GetCompareObject() const { return FItems ? FItems->CompareObject() : nullptr; }

void TCustomCat::SetCompareObject(TCompare *compare) { GetItems().SetCompareObject(compare); }

void TCustomCat::SetDisplayMode(TCatDisplayMode mode)
{
    // The mode spreads to this catalogue and those behind it; the ones before it in the chain keep
    // theirs.
    for (TCustomCat *cat = this; cat; cat = cat->FNextCat)
        cat->FDisplayMode = mode;
}

// ------------------------------------------------------------------ items

TCatCollection &TCustomCat::GetItems()
{
    // The collection is made at the first call and takes over the sorting chosen before it
    // existed. Calling this from a mere query would turn "no collection" into "empty collection",
    // which NeedsLoading tells apart.
    if (!FItems) {
        FItems = std::make_unique<TCatCollection>();
        FItems->SetSorted(FSorted);
    }
    return *FItems;
}

// The index runs over the whole chain from here on: with 3 own items, index 5 asks the next
// catalogue for its index 2. A negative index, or one past the last catalogue, ends in At of a
// collection, where the index error is raised.
TCatItem *TCustomCat::GetItem(qint32 index) const
{
    const qint32 own = GetCount();
    if (index >= own && index >= 0 && FNextCat)
        return FNextCat->GetItem(index - own);
    if (!FItems) {
        TCatCollection empty;
        return AsCatItem(empty.At(index)); // raises the index error
    }
    return AsCatItem(FItems->At(index));
}

// Own items alone: unlike in GetItem, an index past them is not handed to the next catalogue.
TCatItem *TCustomCat::GetCatItem(qint32 index) const
{
    if (!FItems) {
        TCatCollection empty;
        return AsCatItem(empty.At(index));
    }
    return AsCatItem(FItems->At(index));
}

TCustomLookUp *TCustomCat::GetItemsTypeLookUp() const { return static_cast<TCustomLookUp *>(FItemsTypeLookUp.data()); }

void TCustomCat::SetItemsTypeLookUp(TCustomLookUp *lookUp) { FItemsTypeLookUp = lookUp; }

// The range GetItem works over: catalogues of 3 and 4 items give 7, so indexes 0 to 6 can be asked
// for.
qint32 TCustomCat::GetChainCount() const
{
    qint32 count = 0;
    for (const TCustomCat *cat = this; cat; cat = cat->FNextCat)
        count += cat->GetCount();
    return count;
}

// The reverse of GetItem. Each catalogue adds its own count as the recursion returns, so an item
// at position 2 of the next catalogue, behind 3 own items, gives 5. Null and an item of no
// catalogue in the chain give -1.
qint32 TCustomCat::IndexOfChain(const TCatItem *item) const
{
    if (!item)
        return -1;
    if (FItems) {
        const qint32 index = FItems->IndexOf(item);
        if (index >= 0)
            return index;
    }
    if (FNextCat) {
        const qint32 index = FNextCat->IndexOfChain(item);
        if (index >= 0)
            return index + GetCount();
    }
    return -1;
}

// A negative result means the item was not taken: its owner is unchanged and the caller still has
// to free it. From 0 on the item belongs to the collection. With callHooks false the caller runs
// the hooks itself when they are due, as GetCopy does through RefreshIndex.
qint32 TCustomCat::AddItem(TCatItem *item, bool callHooks)
{
    if (!item)
        return -1;
    const qint32 index = GetItems().Insert(item);
    if (index < 0)
        return index;
    // An owner set earlier is kept at this point, so callers that want the item to belong here
    // clear it first.
    if (!item->GetOwnerCat())
        item->AssignOwnerCat(this);
    if (callHooks) {
        item->SetOwnerCat(this);
        item->AfterAddToCat(this);
    }
    return index;
}

// Takes the item out without freeing it, so the caller has to keep or delete it. The current item
// is forgotten as well, since GetCurrentItem would otherwise hand out an item that is no longer
// held.
void TCustomCat::RemoveItem(TCatItem *item)
{
    if (!item)
        return;
    if (FItems)
        FItems->Delete(item);
    if (FCurrentItem == item)
        FCurrentItem = nullptr;
    if (item->GetOwnerCat() == this)
        item->AssignOwnerCat(nullptr);
}

void TCustomCat::DeleteItem(TCatItem *item)
{
    if (!item)
        return;
    // Taken out before it is freed, so that neither the collection nor the current item is left
    // pointing at freed memory.
    RemoveItem(item);
    delete item;
}

void TCustomCat::ItemGoes(TCatItem *item)
{
    // Drops this catalogue's own pointers to the item and nothing else: unlike RemoveItem it
    // leaves the item's owner alone, and unlike DeleteItem it frees nothing.
    if (FCurrentItem == item)
        FCurrentItem = nullptr;
    if (FItems)
        FItems->Delete(item);
}

TCatItem *TCustomCat::GetCurrentItem() const
{
    // Without a chosen item the first own one stands in; an empty catalogue gives null, even when
    // the next one has items.
    if (FCurrentItem)
        return FCurrentItem;
    return GetCount() > 0 ? GetCatItem(0) : nullptr;
}

void TCustomCat::Clear(bool freeCollection)
{
    if (FItems) {
        // Items nobody refers to go first, then the others.
        std::vector<TCatItem *> items;
        items.reserve(size_t(FItems->Count()));
        for (qint32 i = 0; i < FItems->Count(); ++i)
            if (TCatItem *item = AsCatItem(FItems->At(i)))
                items.push_back(item);
        // The pointers were copied out above and the collection is emptied before the first
        // delete, so whatever runs during a deletion finds no freed item in it.
        FItems->DeleteAll();
        FItems->ClearSkipped();
        FCurrentItem = nullptr;
        // The reference count is read when an item's turn comes, so one that fell to 0 through an
        // earlier deletion already goes in this pass. Slots of freed items are set to null, which
        // makes the delete of the second loop do nothing for them.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if ((*it)->GetRefCount() <= 0) {
                delete *it;
                *it = nullptr;
            }
        for (TCatItem *item : items)
            delete item;
        // LoadFile passes false here, because it fills the same collection again right away.
        if (freeCollection)
            FItems.reset();
    }
    // Set even when there was no collection, so that a cleared catalogue counts as one that still
    // needs loading.
    FNotLoaded = true;
}

// A catalogue loaded from a file without items is not loaded again, as its flag has been cleared.
// A cleared one into which an item was added by hand does not ask for loading either, since its
// count is no longer 0.
bool TCustomCat::NeedsLoading() const { return !FItems || (FNotLoaded && FItems->Count() == 0); }

void TCustomCat::SetSorted(bool value)
{
    // Remembered here too, because GetItems hands the value to a collection that is made later.
    FSorted = value;
    if (FItems)
        FItems->SetSorted(value);
}

// Two marks count: the catalogue's own flag and the collection's record of changes. Clearing must
// reach both, or the catalogue would still report itself modified after SetModified(false).
bool TCustomCat::IsModified() const { return FModified || (FItems && FItems->GetChanged()); }

void TCustomCat::SetModified(bool value)
{
    FModified = value;
    if (!value && FItems)
        FItems->ResetChanged();
}

void TCustomCat::RefreshIndex()
{
    if (!FItems)
        return;
    // Two passes, so that all own items already name this catalogue as owner when the first hook
    // runs; a hook that looks at a neighbouring item then meets no stale owner.
    for (qint32 i = 0; i < FItems->Count(); ++i)
        if (TCatItem *item = AsCatItem(FItems->At(i)))
            item->AssignOwnerCat(this);
    for (qint32 i = 0; i < FItems->Count(); ++i)
        if (TCatItem *item = AsCatItem(FItems->At(i))) {
            item->SetOwnerCat(this);
            item->AfterAddToCat(this);
        }
}

// Supplies the empty object that GetCopy fills; here it is a plain TCustomCat.
TCustomCat *TCustomCat::CreateSameKind(QObject *owner) const { return new TCustomCat(owner); }

void TCustomCat::InsertItemAt(qint32 index, TCatItem *item)
{
    if (!item)
        return;
    // The position is the caller's choice, not the collection's. No hooks run, and an owner set
    // earlier is kept, as in AddItem without hooks.
    GetItems().InsertAt(index, item);
    if (!item->GetOwnerCat())
        item->AssignOwnerCat(this);
}

void TCustomCat::RemoveItemAt(qint32 index) { RemoveItem(GetCatItem(index)); }

void TCustomCat::FreeItemAt(qint32 index) { DeleteItem(GetCatItem(index)); }

// Hands the items over without freeing them: the caller must keep or delete what the list holds.
// Just the items owned by this catalogue lose their owner, so items lent by another catalogue
// still name theirs afterwards.
QList<TCatItem *> TCustomCat::DetachItems()
{
    QList<TCatItem *> items;
    if (!FItems)
        return items;
    for (qint32 i = 0; i < FItems->Count(); ++i)
        if (TCatItem *item = AsCatItem(FItems->At(i))) {
            items.append(item);
            if (item->GetOwnerCat() == this)
                item->AssignOwnerCat(nullptr);
        }
    FItems->DeleteAll();
    FCurrentItem = nullptr;
    FItems->CloseStream();
    return items;
}

void TCustomCat::ReleaseItemsWithout(quint32 mask)
{
    if (!FItems)
        return;
    // Deletes the items that share no bit with mask: for mask 6, flags 1 go and flags 2 stay,
    // while mask 0 deletes every item. After a deletion the scan starts again at the first item,
    // so the shifted positions cannot make it pass one over.
    for (bool freed = true; freed;) {
        freed = false;
        for (qint32 i = 0; i < FItems->Count(); ++i) {
            TCatItem *item = AsCatItem(FItems->At(i));
            if (item && (item->GetFlags() & mask) == 0) {
                DeleteItem(item);
                freed = true;
                break;
            }
        }
    }
}

namespace {
template <class F> void ForEachOwnItem(const TCustomCat &cat, F &&f)
{
    // The count is read anew at each turn. The function must not remove items all the same, for
    // the one that moves into the freed place would be passed over.
    for (qint32 i = 0; i < cat.GetCount(); ++i)
        if (TCatItem *item = cat.GetCatItem(i))
            f(*item);
}
} // namespace

void TCustomCat::InitCalcDataAll() { ForEachOwnItem(*this, [](TCatItem &item) { item.InitCalcData(); }); }
void TCustomCat::FreeCalcDataAll() { ForEachOwnItem(*this, [](TCatItem &item) { item.FreeCalcData(); }); }
void TCustomCat::CalcAll() { ForEachOwnItem(*this, [](TCatItem &item) { item.CalcItem(); }); }
void TCustomCat::ResetCalcStateAll() { ForEachOwnItem(*this, [](TCatItem &item) { item.ResetCalcState(); }); }
void TCustomCat::DropProjectReferences() { ForEachOwnItem(*this, [](TCatItem &item) { item.ClearReferences(); }); }
void TCustomCat::RefreshAllItems() { ForEachOwnItem(*this, [](TCatItem &item) { item.Refresh(); }); }

void TCustomCat::ClearOptions(quint32 mask)
{
    // The mask names the options that stay, not those that go: low options 7 with mask 5 leave 5.
    ForEachOwnItem(*this, [mask](TCatItem &item) { item.SetOptions(item.GetOptionsLow() & mask); });
}

void TCustomCat::CompactItems()
{
    if (FItems)
        FItems->Compact();
}

TCustomCat *TCustomCat::GetCopy() const
{
    // Held by a unique_ptr until the end, so an exception while copying frees the half-made copy.
    // The chain links, the file name, the dialogs and the event handlers are not carried over
    // here.
    std::unique_ptr<TCustomCat> copy(CreateSameKind(parent()));
    copy->FId = FId;
    copy->FSystem = FSystem;
    copy->SetSorted(FSorted);
    copy->FDisplayMode = FDisplayMode;
    copy->FItemsTypeLookUp = FItemsTypeLookUp;
    copy->FUseExtendedType = FUseExtendedType;
    copy->FCaption = FCaption;
    if (FItems) {
        // The order must be known before the first item goes in, because a sorted collection
        // places items as they are inserted.
        copy->GetItems().AssignCompareObject(FItems->CompareObject());
        for (qint32 i = 0; i < FItems->Count(); ++i)
            if (TCatItem *item = AsCatItem(FItems->At(i))) {
                std::unique_ptr<TCatItem> itemCopy(static_cast<TCatItem *>(item->MakeCopy()));
                // AddItem claims an item only when it has no owner; a copy that still named the
                // source catalogue would keep that one.
                itemCopy->AssignOwnerCat(nullptr);
                // Ownership passes once the collection has taken the copy; a refused one is freed
                // at the end of the block.
                if (copy->AddItem(itemCopy.get(), false) >= 0)
                    itemCopy.release();
            }
    }
    // The items went in without hooks, so these run now, with the copy complete.
    copy->RefreshIndex();
    return copy.release();
}

void TCustomCat::CopyHandlersTo(TCustomCat *cat, bool onlyMissing) const
{
    if (!cat)
        return;
    // Without onlyMissing the target's handler is replaced in any case, also by an empty one.
    if (!onlyMissing || !cat->OnItemSelChange)
        cat->OnItemSelChange = OnItemSelChange;
}

// Tells the caller what to do with an edited item. 0: refused. 1: the symbol is free. 2: the
// stored item can take the edit, as its symbol is unchanged or still blank. 3: an item of this
// catalogue has the symbol, and stored now points to it. 4: an item held elsewhere had it and has
// been deleted. In the cases 0 and 4 stored is back at its first value.
qint32 TCustomCat::CheckEditedSymbol(TCatItem *&stored, const TCatItem &edited, bool showMessages)
{
    constexpr qint64 TextPredefinedExists = 2328;
    constexpr qint64 TextReplaceExisting = 2322;
    TCatItem *const first = stored;
    const QString symbol = edited.GetSymbol();
    if (stored && stored->GetSymbol() == symbol)
        return 2;
    // Asked from the root, so that catalogues before this one in the chain are searched as well.
    TCatItem *existing = GetRootCat()->FindByDisplaySymbol(symbol, false);
    if (existing == &edited)
        existing = nullptr;
    if (FAllowDuplicates || !existing)
        return stored && stored->GetSymbol().trimmed().isEmpty() ? 2 : 1;
    stored = existing;
    // A predefined item cannot be replaced, whether messages are shown or not.
    if (existing->GetPredefinied()) {
        if (showMessages)
            ErrorBoxFmt(TextPredefinedExists, {symbol});
        stored = first;
        return 0;
    }
    // With messages switched off nobody is asked and the replacement goes ahead, so a quiet caller
    // must be ready to lose the existing item.
    if (showMessages && ConfirmBoxFmt(TextReplaceExisting, {symbol}) != mrYes) {
        stored = first;
        return 0;
    }
    if (existing->GetOwnerCat() == this) {
        stored = existing;
        return 3;
    }
    // Deleted through its owner, so that the owner's collection and current item forget it first.
    if (TCustomCat *other = existing->GetOwnerCat())
        other->DeleteItem(existing);
    else
        delete existing;
    stored = first;
    return 4;
}

// Returns the item that stands in the holder's place afterwards. With equal instance codes the
// content is copied into the holder, and pointers to it stay good. Otherwise the holder is deleted
// and a copy takes its position, so callers must go on with the result. Null when the holder is
// null or belongs to another catalogue, or when no copy could be made.
TCatItem *TCustomCat::ReplaceWithEdited(TCatItem *holder, TCatItem &edited)
{
    if (!holder || holder->GetOwnerCat() != this || holder == &edited)
        return holder == &edited ? holder : nullptr;
    if (holder->GetInstanceCode() == edited.GetInstanceCode()) {
        TStreamableObject *target = holder;
        edited.GetCopy(target);
        // Set again after copying, so that the holder belongs here whatever owner the edited item
        // named.
        holder->AssignOwnerCat(this);
        return holder;
    }
    // Position and copy are both taken before the holder is deleted: the position would be lost
    // afterwards, and a failed copy leaves the holder in place.
    const qint32 index = GetItems().IndexOf(holder);
    auto *copy = dynamic_cast<TCatItem *>(edited.MakeCopy());
    if (!copy)
        return nullptr;
    copy->AssignOwnerCat(nullptr);
    DeleteItem(holder);
    InsertItemAt(index, copy);
    return copy;
}

// ------------------------------------------------------------------ runs over the own items

void TCustomCat::AssignHashIds()
{
    if (!FItems)
        return;
    // The numbering starts again from 0 at each call.
    qint32 counter = 0;
    FItems->AssignHashIds(counter);
}

namespace {
bool SharesMask(const TCatItem &item, qint32 mask)
{
    // Mask 0 lets every item through. The cast to quint32 comes before the widening, so a mask
    // with its top bit set, such as -2147483648, tests bit 31 alone instead of spreading its sign
    // over bits 32 to 63.
    return mask == 0 || (item.GetOptions() & quint64(quint32(mask))) != 0;
}
} // namespace

// Items outside the mask count as passed. A failed check does not end the loop, so the items
// behind it are checked too; without a collection the answer is true.
template <class Check> bool TCustomCat::CheckAllItems(qint32 mask, Check &&check)
{
    if (!FItems)
        return true;
    TCatCollection &items = *FItems;
    bool all = true;
    for (qint32 i = 0; i < items.Count(); ++i) {
        TCatItem *item = AsCatItem(items.At(i));
        if (item && SharesMask(*item, mask) && !check(*item))
            all = false;
        // Reported after the item's check, in percent: the third of 8 items gives 37.5. A false
        // answer ends the run.
        if (!items.DoProgress(double(i + 1) / items.Count() * 100))
            return false; // a run cut short has not checked every item
    }
    return all;
}

bool TCustomCat::CheckAllData(qint32 mask)
{
    return CheckAllItems(mask, [](TCatItem &item) {
        bool ok = true;
        TCheckCounts counts{};
        // The return value and the ok flag must both be good for the item to pass. The counts are
        // made anew for each item and dropped.
        return item.CheckData(ok, counts) && ok;
    });
}

bool TCustomCat::CheckAllDataQuiet(qint32 mask)
{
    return CheckAllItems(mask, [](TCatItem &item) { return item.CheckDataShort(); });
}

bool TCustomCat::CheckAllResults(qint32 mask)
{
    return CheckAllItems(mask, [](TCatItem &item) {
        bool ok = true;
        TCheckCounts counts{};
        return item.CheckResults(ok, counts) && ok;
    });
}

bool TCustomCat::CheckAllResultsQuiet()
{
    // Takes no mask, so every own item is tested.
    return CheckAllItems(0, [](TCatItem &item) { return item.CheckResultsShort(); });
}

// ------------------------------------------------------------------ display mode scope

TCatDisplayModeScope::TCatDisplayModeScope(TCustomCat *cat, TCatDisplayMode mode)
{
    // The modes are noted before SetDisplayMode overwrites them along the chain. The size limit
    // keeps the list from growing without end.
    for (TCustomCat *c = cat; c && FSaved.size() < 1000; c = c->GetNextCat())
        FSaved.append({c, c->GetDisplayMode()});
    if (cat)
        cat->SetDisplayMode(mode);
}

TCatDisplayModeScope::~TCatDisplayModeScope()
{
    // Each catalogue gets back its own mode, written straight to the field, because SetDisplayMode
    // would spread one mode over all that follow. A catalogue whose pointer has become null is
    // passed over.
    for (const auto &[cat, mode] : std::as_const(FSaved))
        if (TCustomCat *c = cat)
            c->FDisplayMode = mode;
}

// ------------------------------------------------------------------ files

void TCustomCat::LoadFromStream(TObjectStream &stream)
{
    // The loaded items get their owner but AfterAddToCat is not called here; RefreshIndex does
    // that. The not-loaded flag falls last, so a read that throws leaves it standing.
    FModified = false;
    TCatCollection &items = GetItems();
    items.LoadFromStream(stream);
    AdoptLoadedItems();
    FNotLoaded = false;
}

void TCustomCat::AdoptLoadedItems()
{
    // Needs an existing collection, so callers go through GetItems first. Items that already name
    // an owner keep it.
    for (qint32 i = 0; i < FItems->Count(); ++i)
        if (TCatItem *item = AsCatItem(FItems->At(i)); item && !item->GetOwnerCat())
            item->AssignOwnerCat(this);
}

void TCustomCat::LoadFromStream16(TObjectStream &stream)
{
    FModified = false;
    TCatCollection &items = GetItems();
    items.LoadFromStream16(stream);
    AdoptLoadedItems();
    FLoaded16 = true;
    FNotLoaded = false;
}

void TCustomCat::StoreToStream(TObjectStream &stream)
{
    FModified = false;
    // GetItems makes a missing collection, so a catalogue without items is still written as an
    // empty one.
    GetItems().Store(stream);
    GetItems().ResetChanged();
}

void TCustomCat::StoreToStream16(TObjectStream &stream)
{
    FModified = false;
    GetItems().Store16(stream);
    GetItems().ResetChanged();
}

bool TCustomCat::LoadFromFile(const QString &fileName, TFileVerInfo *formatInfo, bool sorted, bool showErrors)
{
    // A file in the descriptor's older format is recognised before reading and goes to the 16-bit
    // reader together with that older descriptor. A descriptor without an older format, or a blank
    // name, skips the test.
    if (TFileVerInfo *older = formatInfo ? formatInfo->OlderFormat() : nullptr;
        older && !fileName.trimmed().isEmpty() && TObjectStream::IsFileOfFormat(fileName, older))
        return LoadFromFile16(fileName, older, sorted, showErrors);
    FLoaded16 = false;
    return LoadFile(fileName, formatInfo, sorted, showErrors, &TCatCollection::LoadFromFile);
}

bool TCustomCat::LoadFromFile16(const QString &fileName, TFileVerInfo *formatInfo, bool sorted, bool showErrors)
{
    FLoaded16 = true;
    return LoadFile(fileName, formatInfo, sorted, showErrors, &TCatCollection::LoadFromFile16);
}

// The path shared by both formats; they differ only in the collection method passed as reader. The
// old items are freed before the read, so a failed load does not bring them back.
bool TCustomCat::LoadFile(const QString &fileName, TFileVerInfo *formatInfo, bool sorted, bool showErrors,
                          TCollectionReader reader)
{
    SetSorted(sorted);
    Clear(false);
    const bool ok = (GetItems().*reader)(fileName, nullptr, sorted, showErrors, formatInfo);
    AdoptLoadedItems();
    FFileName = fileName;
    // A failed read still counts as loaded, so NeedsLoading does not ask for it again, but it bars
    // StoreToFile until a later load succeeds.
    FLoadFailed = !ok;
    FNotLoaded = false;
    // A blank name reads nothing without being a failure.
    return ok && !fileName.trimmed().isEmpty();
}

bool TCustomCat::StoreToFile(const QString &fileName, TFileVerInfo *formatInfo, bool unicode)
{
    // After a failed load the memory may hold less than the file does, and storing would replace
    // the file with that.
    if (FLoadFailed) {
        qCWarning(lcCatalogueComponent) << "catalogue" << FCaption << "was not stored: its load failed";
        return false;
    }
    TSafeSaveOptions options;
    // The callbacks refer to locals of this method, which is sound because they are used during
    // the SaveStreamSafely call below.
    options.ReportWriteError = [&](const QString &errorText) {
        ErrorBoxFmt(TextStoringFailed, {fileName, errorText});
    };
    // Records kept from a failed read are stored as they were read, in their file's text width.
    if (bool width = unicode; GetItems().SkippedTextWidth(width) && width != unicode) {
        qCWarning(lcCatalogueComponent) << "catalogue" << FCaption << "is stored with the text width of"
                                        << GetItems().SkippedCount() << "records that could not be read";
        unicode = width;
    }
    GetItems().SetFileName(fileName);
    GetItems().SetFormatInfo(formatInfo);
    // Two callbacks do the work: the second opens a stream on the temporary name it is given, in
    // the chosen format and text width, and the first writes the items into it. The target file is
    // not opened here.
    const TSafeSaveResult result = SaveStreamSafely(
        fileName, [this](TObjectStream &stream) { StoreToStream(stream); }, options,
        [&](const QString &tempFileName) {
            bool compressed = false;
            return TObjectStream::CreateFileEx(TextStoringFailed, tempFileName, formatInfo, fmCreate, compressed,
                                               unicode, false);
        });
    return result.Ok();
}

// ------------------------------------------------------------------ finding

bool TCustomCat::Matches(const TCatItem *item, const TFindQuery &q)
{
    // Decides on the item's real fields. The key used in FindOwn merely narrows the candidates, so
    // an exact find can share its key with the case-ignoring one and be told apart here.
    switch (q.Kind) {
    case TFindKind::DisplaySymbol: return SameCatText(item->GetDisplaySymbol(), q.Text);
    // The excepted item is known by its address, so a second item with the same symbol still
    // counts as a hit.
    case TFindKind::OtherDisplaySymbol: return item != q.Except && SameCatText(item->GetDisplaySymbol(), q.Text);
    case TFindKind::DisplaySymbolExact: return item->GetDisplaySymbol() == q.Text;
    case TFindKind::Symbol: return SameCatText(item->GetSymbol(), q.Text);
    case TFindKind::SymbolExact: return item->GetSymbol() == q.Text;
    case TFindKind::SymbolCRC: return item->GetSymbolHash() == q.Hash;
    // The ident travels as its bit pattern: FindByDisplaySymbolCRC turns it into quint32 and this
    // turns it back, so -5 arrives as -5.
    case TFindKind::Ident: return item->GetIdent() == qint32(q.Hash);
    case TFindKind::ItemEx:
        return SameCatText(item->GetSymbol(), q.Text) && SameCatText(item->GetPipeSymbol().trimmed(), q.Pipe);
    case TFindKind::ItemExOrNoPipe: {
        if (!SameCatText(item->GetSymbol(), q.Text))
            return false;
        // An item without a pipe symbol fits whatever pipe is asked for; one that has a pipe
        // symbol must agree with it.
        const QString pipe = item->GetPipeSymbol().trimmed();
        return pipe.isEmpty() || SameCatText(pipe, q.Pipe);
    }
    }
    return false;
}

TCatItem *TCustomCat::FindOwn(const TFindQuery &q) const
{
    if (!FItems || FItems->Count() == 0)
        return nullptr;
    // Picks the index and the key to look under. Text keys come from CatTextKeyHash, which gives
    // "ab1" and "AB1" the same value, so no match is lost to case. Hash and ident finds use q.Hash
    // as it is.
    TCatCollection::TFindKeyKind kind = TCatCollection::fkSymbol;
    quint32 key = q.Hash;
    switch (q.Kind) {
    case TFindKind::DisplaySymbol:
    case TFindKind::OtherDisplaySymbol:
    case TFindKind::DisplaySymbolExact:
        kind = TCatCollection::fkDisplaySymbol;
        key = CatTextKeyHash(q.Text);
        break;
    case TFindKind::Symbol:
    case TFindKind::SymbolExact:
    case TFindKind::ItemEx:
    case TFindKind::ItemExOrNoPipe:
        kind = TCatCollection::fkSymbol;
        key = CatTextKeyHash(q.Text);
        break;
    case TFindKind::SymbolCRC: kind = TCatCollection::fkHash; break;
    case TFindKind::Ident: kind = TCatCollection::fkIdent; break;
    }
    // The index answers as a walk over the items in collection order would, misses included.
    return FItems->FindFirst(kind, key, [&q](const TCatItem *item) { return Matches(item, q); });
}

// What the next catalogue is asked when nothing was found here. The two exact kinds loosen to a
// find by symbol ignoring case, while the pipe find that accepts items without a pipe tightens to
// one that wants the pipe to agree.
TCustomCat::TFindQuery TCustomCat::NextQuery(const TFindQuery &q) const
{
    TFindQuery next = q;
    switch (q.Kind) {
    case TFindKind::DisplaySymbolExact:
    case TFindKind::SymbolExact:
        next.Kind = TFindKind::Symbol;
        next.Fast = true;
        break;
    case TFindKind::ItemExOrNoPipe: next.Kind = TFindKind::ItemEx; break;
    default: break;
    }
    return next;
}

// Gives the hit before this catalogue's own replacement entries are followed; FindQuery and
// Resolve do that. A hit from the next catalogue has been through that catalogue's FindQuery
// already.
TCatItem *TCustomCat::FindRaw(const TFindQuery &q)
{
    // A connected handler has the last word on pipe finds: when it leaves the item null, the own
    // items and the chain are not searched.
    if ((q.Kind == TFindKind::ItemEx || q.Kind == TFindKind::ItemExOrNoPipe) && OnFindCatItemEx) {
        TCatItem *item = nullptr;
        OnFindCatItemEx(q.Text, q.Pipe, item);
        return item;
    }
    if (TCatItem *hit = FindOwn(q))
        return hit;
    if (TCustomCat *next = FNextCat)
        if (TCatItem *hit = next->FindQuery(NextQuery(q)))
            return hit;
    // The index comes last, as its hit has to be loaded in full. The loaded item joins the own
    // items, where a later find can meet it without loading again.
    if (TIndCat *ind = GetIndCat())
        return FullItemFromIndex(ind->FindOwn(q));
    return nullptr;
}

TCatItem *TCustomCat::FindQuery(const TFindQuery &q)
{
    // The public finds by symbol, hash, ident and pipe all come through here. An empty text finds
    // nothing, even when an item has an empty symbol, and a hash equal to UndefInt counts as no
    // hash. The text is not trimmed here; the callers have done that.
    const bool textual = q.Kind != TFindKind::SymbolCRC && q.Kind != TFindKind::Ident;
    if (textual && q.Text.isEmpty())
        return nullptr;
    if (q.Kind == TFindKind::SymbolCRC && q.Hash == quint32(UndefInt))
        return nullptr;
    return Resolve(FindRaw(q), q.Fast);
}

namespace {

// The resolutions of replacement entries running now, in this and in further catalogues of the
// chain: the entries being followed, so that a chain that comes back to itself ends, and whether
// the outermost find has told of such a cycle yet (it tells once).
struct TResolutionState {
    QSet<const TCatItem *> Active;
    int Depth = 0;
    bool CycleLogged = false;
};

TResolutionState &Resolution()
{
    // One state per thread, so that finds running in two threads do not take each other's entries
    // for a cycle.
    thread_local TResolutionState state;
    return state;
}

// One resolution; nested ones come from finds in the next catalogues.
class TResolutionScope {
public:
    TResolutionScope()
    {
        // Only the outermost scope allows a new report; a nested one would otherwise let the same
        // cycle be told again.
        if (Resolution().Depth++ == 0)
            Resolution().CycleLogged = false;
    }
    ~TResolutionScope()
    {
        // Takes off what an early return or an exception has left behind. An entry that stayed
        // active would look like a cycle to the next find.
        for (const TCatItem *entry : std::as_const(FEntered))
            Resolution().Active.remove(entry);
        --Resolution().Depth;
    }
    TResolutionScope(const TResolutionScope &) = delete;
    TResolutionScope &operator=(const TResolutionScope &) = delete;
    // The scope has already counted itself, so 64 nested resolutions pass and the 65th is refused.
    bool TooDeep() const { return Resolution().Depth > KMaxDepth; }
    // False when the entry is being followed already: the chain came back to it.
    bool Enter(const TCatItem *entry)
    {
        if (Resolution().Active.contains(entry))
            return false;
        Resolution().Active.insert(entry);
        FEntered.append(entry);
        return true;
    }
    // Entries are left in the reverse order of entering.
    void Leave(const TCatItem *entry)
    {
        Resolution().Active.remove(entry);
        // The entry left is as a rule the one entered last; the search through the list serves any
        // other order.
        if (!FEntered.isEmpty() && FEntered.last() == entry)
            FEntered.removeLast();
        else
            FEntered.removeOne(entry);
    }
    static void ReportCycle(const TCatItem *entry, const QString &caption)
    {
        if (Resolution().CycleLogged)
            return;
        Resolution().CycleLogged = true;
        qCWarning(lcCatalogueComponent) << "the replacement entries of" << entry->GetSymbol() << "in" << caption
                                        << "come back to themselves";
    }
    static constexpr int KMaxDepth = 64;

private:
    QList<const TCatItem *> FEntered;
};

bool IsReplacement(const TCatItem *item) { return item && item->GetTyp() == KReplaceTyp; }

} // namespace

// Each entry is looked up by its new symbol, and when that leads nowhere by the new symbol as
// display symbol; the entry found is followed in turn. Every entry is followed once per find (its
// answer is kept), so a chain costs time in proportion to its length, and an explicit stack
// stands for the nesting, so a long chain cannot exhaust the call stack.
TCatItem *TCustomCat::Resolve(TCatItem *hit, bool fast)
{
    if (!IsReplacement(hit))
        return hit;
    TResolutionScope scope;
    if (scope.TooDeep())
        return nullptr;
    // One replacement entry being followed. Next is its new symbol, trimmed once when the frame is
    // opened.
    struct TFrame {
        TCatItem *Entry;
        QString Next;
        int Stage; // 0: look by symbol; 1: the symbol's answer is in; 2: the display symbol's is in
    };
    std::vector<TFrame> stack;
    // Keeps null answers as well, so an entry that leads nowhere is not searched a second time.
    QHash<const TCatItem *, TCatItem *> answered;
    TCatItem *value = nullptr;
    // The answer of a hit when it is known at once (value); else its frame is opened.
    auto open = [&](TCatItem *item) {
        // A miss ends here too: null is no replacement entry, so it becomes the value at once.
        if (!IsReplacement(item)) {
            value = item;
            return true;
        }
        if (const auto it = answered.constFind(item); it != answered.cend()) {
            value = it.value();
            return true;
        }
        // An entry still being followed is a cycle; this branch of the search ends with null, and
        // the frames below may still find their answer by display symbol.
        if (!scope.Enter(item)) {
            TResolutionScope::ReportCycle(item, FCaption);
            value = nullptr;
            return true;
        }
        stack.push_back({item, item->GetProducer().trimmed(), 0});
        return false;
    };
    // Closes the top frame and leaves its answer in value, where the frame below reads it at its
    // next turn. The entry is read before pop_back, which destroys the frame.
    auto finish = [&](TCatItem *answer) {
        const TCatItem *entry = stack.back().Entry;
        answered.insert(entry, answer);
        scope.Leave(entry);
        stack.pop_back();
        value = answer;
    };
    if (open(hit))
        return value;
    // Say entry A names B, and B is an ordinary item. Opening A pushes a frame; its stage 0 finds
    // B, which goes straight into value; stage 1 sees a value and finishes A; the stack is empty
    // and B is returned. Were B a replacement entry, its frame would run first and leave its
    // answer to A's stage 1.
    while (!stack.empty()) {
        TFrame &frame = stack.back();
        if (frame.Stage == 0) {
            // An entry that names nothing or itself has no target. Answering it here keeps it from
            // being reported as a cycle.
            if (frame.Next.isEmpty() || frame.Next == frame.Entry->GetSymbol()) {
                finish(nullptr);
                continue;
            }
            // Moved on before the call, since open may push a frame, and a vector that grows
            // leaves the reference dangling. Nothing may use frame after this; the code below
            // takes the top anew.
            frame.Stage = 1;
            // FindRaw rather than FindQuery, so that an entry found among the own items goes onto
            // this stack instead of starting a nested resolution.
            if (!open(FindRaw({TFindKind::Symbol, frame.Next, {}, 0, nullptr, fast})))
                continue;
        }
        TFrame &current = stack.back();
        if (current.Stage == 1) {
            // The second look is skipped when the symbol has already given an item, and also when
            // the new symbol is the entry's own display symbol, which would lead back to the
            // entry.
            if (value || current.Next == current.Entry->GetDisplaySymbol()) {
                finish(value);
                continue;
            }
            current.Stage = 2;
            if (!open(FindRaw({TFindKind::DisplaySymbol, current.Next, {}, 0, nullptr, fast})))
                continue;
        }
        // Reached with the answer of the display symbol in value, be it an item or null; there is
        // no third way to look.
        finish(value);
    }
    return value;
}

TCatItem *TCustomCat::ResolveReplacement(TCatItem *entry) { return Resolve(entry, true); }

// Turns a hit of the index into an item of this catalogue. An entry without the index mark is
// returned as it is; for the others the index makes a full item, which is added here. Null when
// there is no entry or no index, when nothing was loaded or when the collection refused the item.
TCatItem *TCustomCat::FullItemFromIndex(TCatItem *entry)
{
    TIndCat *ind = GetIndCat();
    if (!entry || !ind)
        return nullptr;
    if (!entry->GetOption(KOptIndexEntry))
        return entry;
    std::unique_ptr<TCatItem> full(ind->LoadFullItem(entry));
    // The unique_ptr still owns the item while AddItem tries, so a refusal frees it. The hooks
    // follow after release, when the item is surely in the collection.
    if (!full || AddItem(full.get(), false) < 0)
        return nullptr;
    TCatItem *item = full.release();
    item->SetOwnerCat(this);
    item->AfterAddToCat(this);
    return item;
}

TCatItem *TCustomCat::FindByDisplaySymbol(const QString &text, bool fast)
{
    // The text asked for is trimmed, but the items' display symbols are compared as they stand.
    return FindQuery({TFindKind::DisplaySymbol, text.trimmed(), {}, 0, nullptr, fast});
}

TCatItem *TCustomCat::FindOtherByDisplaySymbol(const QString &text, const TCatItem *except, bool fast)
{
    return FindQuery({TFindKind::OtherDisplaySymbol, text.trimmed(), {}, 0, except, fast});
}

TCatItem *TCustomCat::FindByDisplaySymbolExact(const QString &text, bool fast)
{
    return FindQuery({TFindKind::DisplaySymbolExact, text.trimmed(), {}, 0, nullptr, fast});
}

TCatItem *TCustomCat::FindBySymbolCRC(quint32 hash)
{
    return FindQuery({TFindKind::SymbolCRC, {}, {}, hash, nullptr, true});
}

TCatItem *TCustomCat::FindByDisplaySymbolCRC(qint32 ident)
{
    return FindQuery({TFindKind::Ident, {}, {}, quint32(ident), nullptr, true});
}

TCatItem *TCustomCat::FindBySymbol(const QString &text, bool fast)
{
    return FindQuery({TFindKind::Symbol, text.trimmed(), {}, 0, nullptr, fast});
}

TCatItem *TCustomCat::FindBySymbolExact(const QString &text, bool fast)
{
    return FindQuery({TFindKind::SymbolExact, text.trimmed(), {}, 0, nullptr, fast});
}

TCatItem *TCustomCat::FindItemEx(const QString &symbol, const QString &pipeSymbol)
{
    // A blank pipe symbol is allowed and asks for items whose own pipe symbol is blank.
    return FindQuery({TFindKind::ItemEx, symbol.trimmed(), pipeSymbol.trimmed(), 0, nullptr, true});
}

TCatItem *TCustomCat::FindItemExOrNoPipe(const QString &symbol, const QString &pipeSymbol)
{
    return FindQuery({TFindKind::ItemExOrNoPipe, symbol.trimmed(), pipeSymbol.trimmed(), 0, nullptr, true});
}

bool TCustomCat::HasVisibleItemOfTypAndProducer(qint32 typ, const QString &producer)
{
    // Producers are compared exactly here, case counting, unlike in ListSymbols. The next
    // catalogue is not asked, but the index is, for items not loaded yet.
    if (FItems)
        for (qint32 i = 0; i < FItems->Count(); ++i)
            if (const TCatItem *item = AsCatItem(FItems->At(i));
                item && item->GetVisible() && item->GetTyp() == typ && item->GetDisplayProducer() == producer)
                return true;
    TIndCat *ind = GetIndCat();
    return ind && ind->HasVisibleItemOfTypAndProducer(typ, producer);
}

QString TCustomCat::GetDisplaySymbolOf(const QString &text)
{
    // Gives the text back in the catalogue's own spelling, or the display symbol of the item a
    // replacement entry leads to.
    const TCatItem *item = FindByDisplaySymbol(text, true);
    return item ? item->GetDisplaySymbol() : text;
}

qint32 TCustomCat::IndexOfDisplaySymbol(const QString &text)
{
    // The hit may belong to a later catalogue of the chain; it then has no position among the own
    // items.
    const TCatItem *item = FindByDisplaySymbol(text, true);
    return item && FItems ? FItems->IndexOf(item) : -1;
}

QString TCustomCat::MakeUniqueSymbol(const QString &text)
{
    QString result = text.trimmed();
    // With P and P1 taken, P gives P2: each turn tests the last candidate and then makes the next.
    // A blank text comes back as it is, because a find for empty text has no hit.
    for (qint64 n = 1; FindByDisplaySymbol(result, true); ++n)
        result = text + QString::number(n);
    return result;
}

QString TCustomCat::MakeUniqueCopySymbol(const QString &text, bool checkFirst, const TObjectCollection *extra)
{
    // The finds ignore case, while the items in extra are compared exactly; null means there are
    // none to look at.
    auto taken = [&](const QString &candidate) {
        if (FindByDisplaySymbol(candidate, true))
            return true;
        return extra && extra->FirstMatch([&](TStreamableObject *o) {
            const auto *item = dynamic_cast<const TLinesItem *>(o);
            return item && item->GetDisplaySymbol() == candidate;
        });
    };
    // A free text is returned unchanged, without being cut to the maximum length.
    if (checkFirst && !taken(text))
        return text;
    for (qint64 n = 1;; ++n) {
        QString candidate = QString::number(n) + QLatin1Char('_') + text;
        // AB gives 1_AB, then 2_AB. With a maximum length of 3 the first candidate becomes 1_A:
        // the number stands in front, so the cut takes the end of the text first.
        if (FMaxSymbolLength > 0)
            candidate.truncate(FMaxSymbolLength);
        if (!taken(candidate))
            return candidate;
    }
}

// ------------------------------------------------------------------ chain

void TCustomCat::SetNextCat(TCustomCat *cat)
{
    // Null passes this test and ends the chain here. A refused catalogue leaves the present link
    // as it was, without a message.
    if (cat == FNextCat || cat == this)
        return;
    // A chain that leads back here would make every find run forever.
    for (TCustomCat *c = cat; c; c = c->FNextCat)
        if (c == this)
            return;
    DoSetNextCat(cat);
}

void TCustomCat::DoSetNextCat(TCustomCat *cat)
{
    // The former neighbour's back link goes only if it still points here, since it may have been
    // placed behind another catalogue.
    if (TCustomCat *old = FNextCat; old && old->FPrevCat == this)
        old->FPrevCat = nullptr;
    FNextCat = cat;
    if (!cat)
        return;
    // The back link is what GetRootCat walks. The select and view settings are overwritten at
    // every linking, whereas a selection handler the next catalogue already has stays.
    cat->FPrevCat = this;
    cat->FSelectEx = FSelectEx;
    cat->FViewEx = FViewEx;
    if (!cat->OnItemSelChange)
        cat->OnItemSelChange = OnItemSelChange;
}

TCustomCat *TCustomCat::GetRootCat()
{
    TCustomCat *root = this;
    // The back links cannot form a cycle (SetNextCat refuses one); the bound is a second guard.
    for (int steps = 0; root->FPrevCat && steps < 1000000; ++steps)
        root = root->FPrevCat;
    return root;
}

TIndCat *TCustomCat::GetIndCat() const { return qobject_cast<TIndCat *>(FIndCatLink.data()); }

void TCustomCat::SetIndCat(TIndCat *cat)
{
    // Linked to itself, the catalogue would load its own entries as if they came from an index.
    if (cat == this)
        return;
    FIndCatLink = cat;
    if (!cat)
        return;
    // The index catalogue may stand in for this one in the dialogs, so it takes over id, pictures
    // and type look-up. They are copied at this moment; a later change here does not reach it
    // until it is set again. Caption and hint are filled only where it has none.
    cat->FId = FId;
    cat->FImages = FImages;
    cat->FImageIndex = FImageIndex;
    cat->FTabImageIndex = GetTabImageIndex();
    cat->FItemsTypeLookUp = FItemsTypeLookUp;
    cat->FPicturesCat = FPicturesCat;
    cat->FBlocksCat = FBlocksCat;
    if (cat->FCaption.isEmpty())
        cat->FCaption = FCaption;
    if (cat->FHint.isEmpty())
        cat->FHint = FHint;
}

// ------------------------------------------------------------------ bound fields

void TCustomCat::AddUserField(QObject *field)
{
    if (!field)
        return;
    for (const QPointer<QObject> &f : std::as_const(FUserFields))
        if (f == field)
            return;
    // Entries of fields that went are dropped on the way.
    FUserFields.removeAll(QPointer<QObject>());
    FUserFields.append(field);
}

void TCustomCat::RemoveUserField(QObject *field)
{
    // Entries of fields that were destroyed go in the same pass.
    FUserFields.removeIf([field](const QPointer<QObject> &f) { return !f || f == field; });
}

void TCustomCat::UnbindComponent(QObject *component)
{
    if (!component)
        return;
    // Goes by property names through Qt's meta-object, so the component's class need not be known
    // here. A property it lacks is passed over, and one that points to another catalogue is left
    // alone.
    const QMetaObject *meta = component->metaObject();
    for (const char *name : {"Cat", "PicturesCat"}) {
        const int index = meta->indexOfProperty(name);
        if (index < 0)
            continue;
        const QMetaProperty p = meta->property(index);
        // The null carries the property's own type, so that it fits the setter.
        if (p.read(component).value<QObject *>() == this)
            p.write(component, QVariant(p.metaType(), nullptr));
    }
    RemoveUserField(component);
}

QList<QObject *> TCustomCat::UserFields() const
{
    QList<QObject *> fields;
    for (const QPointer<QObject> &f : FUserFields)
        if (f)
            fields.append(f);
    return fields;
}

// ------------------------------------------------------------------ pictures

TCatItem *TCustomCat::FindForGlyph(const QString &symbol)
{
    if (symbol.trimmed().isEmpty())
        return nullptr;
    // The next catalogue is asked first, then this one.
    if (TCustomCat *next = FNextCat)
        if (TCatItem *item = next->FindByDisplaySymbol(symbol, true))
            return item;
    return FindByDisplaySymbol(symbol, true);
}

QPixmap *TCustomCat::GetItemGlyph(const QString &symbol)
{
    const TCatItem *item = FindForGlyph(symbol);
    if (!item)
        return nullptr;
    // The item's own picture comes first, else that of its type. The pointer may be null when the
    // type has none either.
    if (QPixmap *glyph = item->GetGlyph())
        return glyph;
    return GetTypGlyph(item->GetCaptionTyp());
}

TLinesItem *TCustomCat::GetPictureItemBySymbol(const QString &symbol)
{
    const TCatItem *item = FindForGlyph(symbol);
    return item ? item->GetPictureItem() : nullptr;
}

namespace {
TCustomLookUpItem *TypEntry(const TCustomLookUp *lookUp, qint32 typ)
{
    // A missing look-up and an unknown type both give null, which the getters below turn into an
    // empty text or no picture.
    return lookUp ? lookUp->FindItemById(typ) : nullptr;
}
} // namespace

QString TCustomCat::GetTypCaption(qint32 typ) const
{
    const TCustomLookUpItem *entry = TypEntry(GetItemsTypeLookUp(), typ);
    return entry ? entry->GetCaption() : QString();
}

QString TCustomCat::GetTypHint(qint32 typ) const
{
    const TCustomLookUpItem *entry = TypEntry(GetItemsTypeLookUp(), typ);
    return entry ? entry->GetHint() : QString();
}

QString TCustomCat::GetTypIdStr(qint32 typ) const
{
    const TCustomLookUpItem *entry = TypEntry(GetItemsTypeLookUp(), typ);
    return entry ? entry->GetIdStr() : QString();
}

QPixmap *TCustomCat::GetTypGlyph(qint32 typ) const
{
    const TCustomLookUpItem *entry = TypEntry(GetItemsTypeLookUp(), typ);
    return entry ? entry->GetGlyph() : nullptr;
}

const QPixmap *TCustomCat::GetTypGlyphLarge(qint32 typ) const
{
    // One pixmap shared by all catalogues: the next successful call, for whatever type, overwrites
    // it, so a caller that needs the picture longer must copy it. A 16 by 16 glyph becomes 80 by
    // 80, and its transparent parts turn white.
    static QPixmap large;
    const QPixmap *glyph = GetTypGlyph(typ);
    if (!glyph || glyph->isNull())
        return nullptr;
    large = QPixmap(glyph->width() * 5, glyph->height() * 5);
    large.fill(Qt::white);
    QPainter painter(&large);
    painter.drawPixmap(large.rect(), *glyph);
    return &large;
}

const QImage *TCustomCat::GetCatGlyph() const
{
    // A negative index or a missing image list means there is no picture.
    return FImageIndex < 0 || !FImages ? nullptr : ImageListBitmap(FImages, FImageIndex);
}

const QImage *TCustomCat::GetTabGlyph() const
{
    const qint32 index = GetTabImageIndex();
    return index < 0 || !FImages ? nullptr : ImageListBitmap(FImages, index);
}

qint64 TCustomCat::GetItemGlyphId(const QString &symbol)
{
    if (symbol.trimmed().isEmpty())
        return -1;
    const QPixmap *glyph = GetItemGlyph(symbol);
    // The key of the pixmap's content in memory: items that share a type's glyph get the same id.
    // It holds for the running program and is not fit for storing.
    return glyph ? glyph->cacheKey() : -1;
}

qint64 TCustomCat::GetItemPictureId(const QString &symbol)
{
    if (symbol.trimmed().isEmpty())
        return -1;
    const TLinesItem *picture = GetPictureItemBySymbol(symbol);
    // Widened through quint32, so an ident of -2 becomes 4294967294. No picture's id can therefore
    // be taken for the -1 that stands for none.
    return picture ? qint64(quint32(picture->GetIdent())) : -1;
}

// ------------------------------------------------------------------ dialogs

namespace {

constexpr qint64 TextSymbolNotUnique = 198931; // "Im Katalog !B%S!b gibt es bereits ein Element mit dem Symbol ..."
constexpr int CheckCustomMessage = 11;

void NotConnected(const char *what)
{
    ShowMessageBox(QStringLiteral("The %1 is not connected.").arg(QLatin1String(what)), QString(), 0x10);
}

// The dialog set on the catalogue, or the message that there is none (the result is emptied then).
TCatDlg *ConnectedDlg(TCatDlg *dlg, TCustomCat *cat, const char *what, QString &result)
{
    if (!dlg) {
        NotConnected(what);
        result.clear();
        return nullptr;
    }
    // Set before each run, as one dialog may serve several catalogues and still show the last one.
    dlg->SetCat(cat);
    return dlg;
}

// Clears the run parameters of a dialog when the run ends, whichever way.
struct TDlgRunParams {
    // The dialog receives plain pointers to the caller's sets and lists, which need not outlive
    // the call. Clearing them in the destructor also covers a run that ends with an exception.
    TCatDlg &Dlg;
    TDlgRunParams(TCatDlg &dlg, const TIntSet *types, const QStringList *symbols, const QStringList *producers,
                  qint32 f1, qint32 f2)
        : Dlg(dlg)
    {
        Dlg.TypeSet = types;
        Dlg.SymbolList = symbols;
        Dlg.Producers = producers;
        Dlg.Filter1 = f1;
        Dlg.Filter2 = f2;
        Dlg.Filter3 = 0;
    }
    ~TDlgRunParams()
    {
        Dlg.TypeSet = nullptr;
        Dlg.SymbolList = nullptr;
        Dlg.Producers = nullptr;
        Dlg.Filter1 = Dlg.Filter2 = Dlg.Filter3 = 0;
    }
};

} // namespace

TCatDlg *TCustomCat::GetEditCatDlg() const { return static_cast<TCatDlg *>(FEditCatDlg.data()); }
TCatDlg *TCustomCat::GetSelectCatDlg() const { return static_cast<TCatDlg *>(FSelectCatDlg.data()); }
TCatDlg *TCustomCat::GetViewCatDlg() const { return static_cast<TCatDlg *>(FViewCatDlg.data()); }
TCatManagerDlg *TCustomCat::GetCatManagerDlg() const { return static_cast<TCatManagerDlg *>(FCatManagerDlg.data()); }

namespace {
void SwapDialog(QPointer<QObject> &slot, TCatDlg *dlg, TCustomCat *cat)
{
    auto *old = static_cast<TCatDlg *>(slot.data());
    if (old == dlg)
        return;
    // The old dialog is let go only while it still shows this catalogue; one that has passed to
    // another keeps that one.
    if (old && old->GetCat() == cat)
        old->SetCat(nullptr);
    slot = dlg;
    if (dlg)
        dlg->SetCat(cat);
}
} // namespace

void TCustomCat::SetEditCatDlg(TCatDlg *dlg) { SwapDialog(FEditCatDlg, dlg, this); }
void TCustomCat::SetSelectCatDlg(TCatDlg *dlg) { SwapDialog(FSelectCatDlg, dlg, this); }
void TCustomCat::SetViewCatDlg(TCatDlg *dlg) { SwapDialog(FViewCatDlg, dlg, this); }

void TCustomCat::SetCatManagerDlg(TCatManagerDlg *dlg)
{
    if (GetCatManagerDlg() == dlg)
        return;
    FCatManagerDlg = dlg;
    if (dlg)
        dlg->SetCat(this);
}

TCatDlg *TCustomCat::GetDialogForMode() const
{
    TCatDlg *select = GetSelectCatDlg();
    TCatDlg *view = GetViewCatDlg();
    TCatDlg *edit = GetEditCatDlg();
    // Takes the first dialog that is set, in the order that suits the mode: in select mode a
    // catalogue with nothing but an edit dialog gets that one. Null when none is set.
    auto first = [](TCatDlg *a, TCatDlg *b, TCatDlg *c) { return a ? a : b ? b : c; };
    switch (FDisplayMode) {
    case cdmSelectItem: return first(select, view, edit);
    case cdmEditItems:
    case cdmEditandSelectItems: return first(edit, select, view);
    case cdmViewItems: return first(view, select, edit);
    }
    return nullptr;
}

bool TCustomCat::IsUsable() const
{
    const TCatDlg *view = GetViewCatDlg();
    // Without a view dialog the catalogue's own flag decides; with one, its voNoViewEx option can
    // switch the catalogue off but not on.
    return FUsable && !(view && view->HasOption(voNoViewEx));
}

bool TCustomCat::ShowsNotUpdatedItems() const
{
    const TCatDlg *view = GetViewCatDlg();
    return view && view->HasOption(voNoHideNotUpdated);
}

void TCustomCat::SaveDisplayMode()
{
    // One mode is kept per catalogue, so a second save overwrites the first and save and restore
    // do not nest. TCatDisplayModeScope keeps its own list and does.
    for (TCustomCat *cat = this; cat; cat = cat->FNextCat == cat ? nullptr : cat->FNextCat.data())
        cat->FSavedDisplayMode = cat->FDisplayMode;
}

void TCustomCat::RestoreDisplayMode()
{
    for (TCustomCat *cat = this; cat; cat = cat->FNextCat)
        cat->FDisplayMode = cat->FSavedDisplayMode;
}

void TCustomCat::ShowItem(const QString &symbol)
{
    // An unknown symbol is reported, yet the dialog opens all the same; a blank one opens it
    // without a message.
    if (!symbol.trimmed().isEmpty() && !FindByDisplaySymbol(symbol, true))
        ErrorBoxFmt(TextNoItemWithSymbol, {FCaption, symbol});
    QString result;
    ExecuteViewDlg(symbol, nullptr, result);
}

TIndCat *TCustomCat::LargerIndCat()
{
    TIndCat *ind = GetIndCat();
    // The index stands in when it has more entries than this catalogue has items, say 500 against
    // 10 loaded so far; with equal counts this catalogue goes on itself. The test against this
    // keeps the dialog methods from calling themselves without end.
    if (!ind || ind == this || ind->GetCount() <= GetCount())
        return nullptr;
    // The index shows this catalogue's pictures unless it has a picture catalogue of its own.
    if (!ind->GetPicturesCat())
        ind->SetPicturesCat(FPicturesCat);
    return ind;
}

bool TCustomCat::ExecuteSelectDlg(const QString &text, const TIntSet *subLookUpIds, QString &result, qint32 a,
                                  qint32 b, const QStringList *producers)
{
    // Set before the choice of catalogue, and taken back on every way out of the method. The index
    // catalogue does the same for its own chain.
    const TCatDisplayModeScope mode(this, cdmSelectItem);
    if (TIndCat *ind = LargerIndCat()) {
        return ind->ExecuteSelectDlg(text, subLookUpIds, result, a, b, producers);
    }
    TCatDlg *dlg = ConnectedDlg(GetSelectCatDlg(), this, "SelectCatDlg", result);
    if (!dlg)
        return false;
    // The numbers a and b become the dialog's first two filters. The parameters stay in the dialog
    // until this object goes, so it must outlive ExecuteSelect.
    const TDlgRunParams params(*dlg, subLookUpIds, nullptr, producers, a, b);
    return dlg->ExecuteSelect(text, result);
}

bool TCustomCat::ExecuteSelectFromList(const QString &text, const QStringList &symbols, QString &result)
{
    const TCatDisplayModeScope mode(this, cdmSelectItem);
    if (TIndCat *ind = LargerIndCat()) {
        return ind->ExecuteSelectFromList(text, symbols, result);
    }
    TCatDlg *dlg = ConnectedDlg(GetSelectCatDlg(), this, "SelectCatDlg", result);
    if (!dlg)
        return false;
    // The same run as in ExecuteSelectDlg, but narrowed by a list of symbols instead of types,
    // producers and filters.
    const TDlgRunParams params(*dlg, nullptr, &symbols, nullptr, 0, 0);
    return dlg->ExecuteSelect(text, result);
}

bool TCustomCat::ExecuteEditDlg(QWidget *, QObject *, QString &symbol)
{
    // Unlike select and view, a missing dialog gives no message here, just an emptied symbol and
    // false.
    TCatDlg *dlg = GetEditCatDlg();
    if (!dlg) {
        symbol.clear();
        return false;
    }
    dlg->SetCat(this);
    QString result;
    // The symbol goes in as the starting text and comes out as the dialog's result, even when the
    // answer is false. Callers that need the old text must keep it, as ExecuteEditDlgForField
    // does.
    const bool ok = dlg->ExecuteEditAndSelect(symbol, result);
    symbol = result;
    return ok;
}

bool TCustomCat::ExecuteViewDlg(const QString &text, const TIntSet *subLookUpIds, QString &result)
{
    // No display mode is set here, so the one the caller has chosen stays in force.
    if (TIndCat *ind = LargerIndCat()) {
        return ind->ExecuteViewDlg(text, subLookUpIds, result);
    }
    TCatDlg *dlg = ConnectedDlg(GetViewCatDlg(), this, "ViewCatDlg", result);
    if (!dlg)
        return false;
    const TDlgRunParams params(*dlg, subLookUpIds, nullptr, nullptr, 0, 0);
    return dlg->ExecuteView(text, result);
}

namespace {
bool CallFieldBack(bool ok, TCustomCat *cat, const QString &text, const QString &result,
                   const TCustomCat::TFieldCallback &callback)
{
    // The field hears of a confirmed and real change alone: the result must differ from the old
    // text and must not be the no-value marker. The answer is ok unchanged, so true does not mean
    // that the callback ran.
    if (ok && result != text && result != CatNoValueMarker() && callback)
        callback(cat, result);
    return ok;
}
} // namespace

bool TCustomCat::ExecuteEditDlgForField(const QString &text, QObject *data, QString &result,
                                        const TFieldCallback &callback)
{
    // ExecuteEditDlg reads its starting text from the same variable it writes to. When it answers
    // false the old text is put back, since the variable may have been emptied.
    result = text;
    const bool ok = ExecuteEditDlg(nullptr, data, result);
    if (!ok)
        result = text;
    return CallFieldBack(ok, this, text, result, callback);
}

bool TCustomCat::ExecuteSelectFromListForField(const QString &text, const QStringList &symbols, QString &result,
                                               const TFieldCallback &callback)
{
    const bool ok = ExecuteSelectFromList(text, symbols, result);
    if (!ok)
        result = text;
    return CallFieldBack(ok, this, text, result, callback);
}

bool TCustomCat::ExecuteSelectDlgForField(const QString &text, const TIntSet *subLookUpIds,
                                          const TFieldCallback &callback, QString &result)
{
    const bool ok = ExecuteSelectDlg(text, subLookUpIds, result, 0, 0, nullptr);
    // A cancelled run or a missing dialog gives the field its old text back.
    if (!ok)
        result = text;
    return CallFieldBack(ok, this, text, result, callback);
}

TCustomLookUpItem *TCustomCat::NewLookUpEntry(TDatObjectWithCatItemsReferences *item, TCustomLookUp *lookUp)
{
    // An object that is not a catalogue item gets no entry, so the result may be null.
    auto *catItem = dynamic_cast<TCatItem *>(item);
    return catItem ? new TCatItemLookUpItem(catItem, lookUp) : nullptr;
}

TCustomLookUpItem *TCustomCat::NewDefaultTypeEntry(const QString &caption, qint32 typeId,
                                                  const QString &displaySymbol, TCustomLookUp *lookUp)
{
    // A blank symbol, or one the catalogue does not know, still gives an entry, only without an
    // item behind it.
    TCatItem *item = displaySymbol.trimmed().isEmpty() ? nullptr : FindByDisplaySymbol(displaySymbol, true);
    auto *entry = new TDefTypCatItemLookUpItem(caption, typeId, item, lookUp);
    entry->SetTypeCat(this);
    return entry;
}

void TCustomCat::RegisterClipboardFormat(qint32 code, const QString &caption, const QString &hint)
{
    // An empty caption or hint is replaced by the catalogue's own, so a caller need not repeat
    // them.
    ProgramClipboard().RegisterFormat(code, caption.isEmpty() ? FCaption : caption, hint.isEmpty() ? FHint : hint);
    FClipboardFormat = code;
}

bool TCustomCat::CanPasteItems() const
{
    // The clipboard must hold this catalogue's registered format, and the catalogue must be in an
    // edit mode.
    return HasClipboardFormat() && ProgramClipboard().GetFormatCode() == FClipboardFormat && IsEditMode();
}

bool TCustomCat::PopupTree(QWidget *control, const QString &text, const QString &caption, const TIntSet *ids,
                           const QStringList *producers, const TCatSetTextFunc &setText, QObject *target)
{
    if (TIndCat *indCat = LargerIndCat()) {
        return indCat->PopupTree(control, text, caption, ids, producers, setText, target);
    }
    const auto &runner = CatWindowRunners().PopupTree;
    if (!runner)
        return false;
    const QObject *owner = parent();
    // Names the window for the runner: owner "Main" and catalogue "Pipes" give "Main_Pipes", so
    // catalogues of the same name under different owners do not share a key. Without a named owner
    // the catalogue's own name has to do.
    const QString key = owner && !owner->objectName().isEmpty() ? owner->objectName() + QLatin1Char('_') + objectName()
                                                                : objectName();
    const std::optional<QString> chosen = runner(*this, control, key, caption, text, ids, producers);
    // No value means nothing was chosen. An empty text is a choice like any other and is passed on
    // to setText.
    if (!chosen)
        return false;
    if (setText)
        setText(control, target, *chosen);
    return true;
}

bool TCustomCat::GetFormEx(QObject *sender, qint32 displayMode, TCatItem *item, QObject *&form)
{
    // Emptied first, so that a handler which supplies no form leads to false instead of leaving
    // the caller's old pointer.
    form = nullptr;
    if (!OnGetFormEx)
        return false;
    OnGetFormEx(sender, displayMode, form, item);
    if (form)
        SetItemForm(form);
    return form != nullptr;
}

bool TCustomCat::GetDataFromControls(QObject *sender, bool &modified)
{
    // Without a handler there is nothing to fetch, which counts as success.
    return !OnGetDataFromControls || OnGetDataFromControls(sender, modified);
}

void TCustomCat::ItemSelChange(TCatItem *item, bool getDataFromItem)
{
    if (OnItemSelChange) {
        // A failing handler is reported here and goes no further, so the new selection is still
        // taken over below.
        try {
            OnItemSelChange(this, item, getDataFromItem);
        } catch (const Exception &e) {
            ShowMessageBox(e.Message(), QString(), 0x10);
        } catch (const std::exception &e) {
            ShowMessageBox(QString::fromLocal8Bit(e.what()), QString(), 0x10);
        }
    }
    // Set after the handler has run, so during the event GetCurrentItem still gives the former
    // item. Null leaves the current item as it is.
    if (item)
        FCurrentItem = item;
}

// ------------------------------------------------------------------ search

QString TCustomCat::PrepareSearchText(const QString &text, quint32 flags)
{
    // Bit 0 keeps the case as typed, bit 2 takes out the blanks: with flags 4, "ab 1 c" becomes
    // "AB1C". The items are then tested with the same flags.
    QString prepared = (flags & 1) ? text : text.toUpper();
    if (flags & 4)
        prepared.remove(QLatin1Char(' '));
    return prepared;
}

namespace {
// The fields searched when the caller passes 0. The 64-bit constants are needed for the shift by
// 37, which does not fit into 32 bits.
constexpr quint64 KDefaultSearchFields = (1ull << 0) | (1ull << 37) | (1ull << 1) | (1ull << 2);

bool ItemMatches(TCatItem *item, const QString &text, quint32 flags, quint64 fields)
{
    // An index entry does not carry the full item's data, so that item is loaded for the test and
    // freed afterwards. A search over an index therefore costs one load per entry.
    if (auto *entry = dynamic_cast<TIndCatItem *>(item)) {
        // An entry whose full item cannot be read from the file is no match, as the loaders skip
        // a record that fails.
        std::unique_ptr<TCatItem> full;
        try {
            full.reset(entry->LoadFullItem());
        } catch (const std::exception &e) {
            const auto *own = dynamic_cast<const Exception *>(&e);
            qCWarning(lcCatalogueComponent) << "the full item of" << entry->GetSymbol() << "cannot be read:"
                                            << (own ? own->Message() : QString::fromLocal8Bit(e.what()));
            return false;
        }
        if (!full)
            return false;
        // Given the entry's owner, so that the fields tested can reach the catalogue as those of a
        // stored item do.
        full->AssignOwnerCat(entry->GetOwnerCat());
        return full->MatchesSearchTextIn(text, qint32(flags), fields);
    }
    return item->MatchesSearchTextIn(text, qint32(flags), fields);
}
} // namespace

void TCustomCat::MarkMatches(const QString &text, quint32 flags, quint64 fields)
{
    const TWaitCursor wait;
    if (OnBeforeSearch)
        OnBeforeSearch(this, flags);
    const QString prepared = PrepareSearchText(text, flags);
    // Text and field set are worked out once, before the loop, and hold for all items.
    const quint64 tested = fields ? fields : KDefaultSearchFields;
    for (qint32 i = 0; i < GetCount(); ++i) {
        TCatItem *item = GetCatItem(i);
        if (!item)
            continue;
        // The old mark goes before the test, so finds of an earlier search do not remain. The own
        // items alone are marked, not those of the next catalogue.
        item->SetOption(KOptFound, false);
        if (ItemMatches(item, prepared, flags, tested))
            item->SetOption(KOptFound, true);
    }
    if (OnAfterSeach)
        OnAfterSeach(this, flags);
}

bool TCustomCat::HasMatch(const QString &text, quint32 flags, quint64 fields)
{
    const QString prepared = PrepareSearchText(text, flags);
    const quint64 tested = fields ? fields : KDefaultSearchFields;
    // Stops at the first match, sets no marks and raises no search events, so it leaves the result
    // of MarkMatches untouched.
    for (qint32 i = 0; i < GetCount(); ++i)
        if (TCatItem *item = GetCatItem(i); item && ItemMatches(item, prepared, flags, tested))
            return true;
    return false;
}

qint32 TCustomCat::CheckSymbolUnique(const QString &text, const TCatItem *item)
{
    // The item itself is excepted, so keeping its own symbol is no clash. The rest of the chain is
    // searched as well, which is why the message names the catalogue of the other item where it
    // has one.
    const TCatItem *other = FindOtherByDisplaySymbol(text, item, true);
    if (!other)
        return 0;
    const TCustomCat *holder = other->GetOwnerCat();
    const QString message =
        LoadNumberedTextFmt(TextSymbolNotUnique, {holder ? holder->GetCaption() : FCaption, text});
    // The failure is recorded before its number is returned; 0 stands for a free symbol.
    HookRecordCheckFailure(CheckCustomMessage, 0, text, message);
    return CheckCustomMessage;
}

void TCustomCat::ListSymbols(QStringList &list, const TIntSet *types, const QStringList *producers, quint32 MustHave,
                             quint32 MustNot)
{
    // Appends to the list without emptying it first, and a symbol held by two catalogues of the
    // chain appears twice.
    for (TCustomCat *cat = this; cat; cat = cat->FNextCat) {
        for (qint32 i = 0; i < cat->GetCount(); ++i) {
            const TCatItem *item = cat->GetCatItem(i);
            if (!item)
                continue;
            const quint32 flags = item->GetFlags();
            // All bits of MustHave are needed, whereas one bit of MustNot is enough to drop the
            // item. With the value 6 in both roles, flags 2 miss the first test and are also
            // caught by the second. A mask of 0 switches its test off.
            if (MustHave && (flags & MustHave) != MustHave)
                continue;
            if (MustNot && (flags & MustNot))
                continue;
            // An empty set of types lets every type through, like a missing one. The producers
            // below differ: null means no restriction, but an empty list lets no item through.
            if (types && !types->IsEmpty() && !types->Contains(item->GetCaptionTyp()))
                continue;
            // Producers match with case ignored.
            if (producers && !producers->contains(item->GetDisplayProducer().trimmed(), Qt::CaseInsensitive))
                continue;
            list.append(item->GetDisplaySymbol());
        }
        // Ends the walk at a catalogue that is linked to itself.
        if (cat->FNextCat == cat)
            break;
    }
}

// ------------------------------------------------------------------ TCat

TCat::TCat(QObject *owner)
    : TCustomCat(owner)
{
}

TCat::~TCat() = default;

// ------------------------------------------------------------------ TReplacerCat

TReplacerCat::TReplacerCat(QObject *owner)
    : TCustomCat(owner)
{
    // The rules work one on the result of the other, so they must stay in their stored order;
    // sorting by symbol could change what comes out.
    SetSorted(false);
}

TReplacerCat::~TReplacerCat() = default;

namespace {

// One rule applied to a text.
QString ApplyRule(const TReplacerItem &rule, const QString &text)
{
    // A switched-off rule never applies, in either mode.
    if (rule.GetDisabled())
        return text;
    // In this mode the whole text must equal the symbol, case counting and outer blanks aside; the
    // new symbol then takes the place of the entire text, blanks included.
    if (rule.GetWholeWords())
        return text.trimmed() == rule.GetSymbol().trimmed() ? rule.GetNewSymbol() : text;
    const QString symbol = rule.GetSymbol();
    // An empty symbol would match at every position of the text. A rule that would change nothing
    // but case, such as abc to ABC, is passed over.
    if (symbol.isEmpty() || symbol.toUpper() == rule.GetNewSymbol().toUpper())
        return text;
    QString result = text;
    // Replaces all occurrences, also inside words, with case ignored.
    return result.replace(symbol, rule.GetNewSymbol(), Qt::CaseInsensitive);
}

} // namespace

QString TReplacerCat::ApplyReplacements(const QString &text) const
{
    if (text.trimmed().isEmpty())
        return text;
    QList<const TReplacerItem *> rules;
    for (qint32 i = 0; i < GetCount(); ++i)
        if (const auto *rule = dynamic_cast<const TReplacerItem *>(GetCatItem(i)))
            rules.append(rule);
    // Each rule gets the text its predecessors have left: with A to B and then B to C, an A ends
    // up as C.
    auto applyAll = [&](QString t) {
        for (const TReplacerItem *rule : std::as_const(rules))
            t = ApplyRule(*rule, t);
        return t;
    };
    QString result = applyAll(text);
    // Bars become tabs, and then every column goes through the rules on its own. With a whole-text
    // rule B to C, "A|B" does not match at first, but its second column does, giving A, a tab and
    // C. Rules that work inside a text run over the columns a second time.
    result.replace(QLatin1Char('|'), QLatin1Char('\t'));
    if (!result.contains(QLatin1Char('\t')))
        return result;
    QStringList parts = result.split(QLatin1Char('\t'));
    for (QString &part : parts)
        part = applyAll(part);
    return parts.join(QLatin1Char('\t'));
}

bool TReplacerCat::Replace(const QString &text, QString &result)
{
    result = ApplyReplacements(text);
    // True for any difference, so a text in which just a bar became a tab counts as replaced too.
    return result != text;
}

// ------------------------------------------------------------------ TIndCat

TIndCat::TIndCat(QObject *owner)
    : TCustomCat(owner)
{
}

TIndCat::~TIndCat() = default;

bool TIndCat::LoadFromFile(const QString &fileName, TFileVerInfo *formatInfo, bool sorted, bool showErrors)
{
    // Sorting and clearing come before the read, as in TCustomCat::LoadFile, but the collection's
    // index reader is used and makes entries instead of full items. The older format is not looked
    // for here; it has its own method. The result is true whatever the reader found.
    SetSorted(sorted);
    Clear(false);
    GetItems().LoadIndexFromFile(fileName, nullptr, sorted, showErrors, formatInfo);
    AdoptLoadedItems();
    SetFileName(fileName);
    SetNotLoaded(false);
    return true;
}

bool TIndCat::LoadIndexFromFile16(const QString &fileName, TFileVerInfo *formatInfo, bool sorted, bool showErrors)
{
    SetSorted(sorted);
    Clear(false);
    GetItems().LoadIndexFromFile16(fileName, nullptr, sorted, showErrors, formatInfo);
    AdoptLoadedItems();
    SetFileName(fileName);
    SetNotLoaded(false);
    return true;
}

// GetItems would make a missing collection, so HasCollection is asked first; the const_cast then
// changes nothing.
bool TIndCat::GetKeepStreamOpen() const { return HasCollection() && const_cast<TIndCat *>(this)->GetItems().GetKeepStreamOpen(); }

void TIndCat::SetKeepStreamOpen(bool value) { GetItems().SetKeepStreamOpen(value); }

// The caller owns the result. An index entry loads its item; another item is copied, and the copy
// loses the index mark and the owner, so that the catalogue it is added to can claim it. Null
// gives null.
TCatItem *TIndCat::LoadFullItem(TCatItem *entry)
{
    if (auto *index = dynamic_cast<TIndCatItem *>(entry))
        return index->LoadFullItem();
    if (!entry)
        return nullptr;
    auto *copy = static_cast<TCatItem *>(entry->MakeCopy());
    copy->SetOption(KOptIndexEntry, false);
    copy->AssignOwnerCat(nullptr);
    return copy;
}

TCatItem *TIndCat::FindRaw(const TFindQuery &q)
{
    // Shorter than in TCustomCat: no handler is asked and no further index stands behind. The hit
    // stays an index entry and is not loaded in full here.
    if (TCatItem *hit = FindOwn(q))
        return hit;
    if (TCustomCat *next = GetNextCat())
        return next->FindQuery(NextQuery(q));
    return nullptr;
}

TCustomCat::TFindQuery TIndCat::NextQuery(const TFindQuery &q) const
{
    TFindQuery next = q;
    // The excepted item is no longer passed on, so the next catalogue is asked by display symbol
    // alone.
    if (q.Kind == TFindKind::OtherDisplaySymbol) {
        next.Kind = TFindKind::DisplaySymbol;
        next.Except = nullptr;
    } else if (q.Kind == TFindKind::DisplaySymbolExact) {
        // The find stays exact in the next catalogue but goes by symbol, whereas TCustomCat
        // loosens it to ignore case.
        next.Kind = TFindKind::SymbolExact;
    }
    return next;
}

TCatItem *TIndCat::Resolve(TCatItem *hit, bool fast)
{
    if (!IsReplacement(hit))
        return hit;
    TResolutionScope scope;
    if (scope.TooDeep())
        return nullptr;
    TCatItem *current = hit;
    // The new symbol is looked up in one way only, as display symbol, so there is a single path to
    // follow and a loop does without a stack. The entries stay active until the scope ends, so
    // coming back to any of them is seen as a cycle. A miss sets current to null, which ends the
    // loop.
    while (IsReplacement(current)) {
        if (!scope.Enter(current)) {
            TResolutionScope::ReportCycle(current, GetCaption());
            return nullptr;
        }
        const QString next = current->GetProducer().trimmed();
        current = next.isEmpty() ? nullptr : FindRaw({TFindKind::DisplaySymbol, next, {}, 0, nullptr, fast});
    }
    return current;
}

bool TIndCat::GetCachedIndCatItem(const QString &symbol, TCat &cache, TIndCat &index, TCatItem *&item)
{
    item = nullptr;
    {
        // Only the cached items and the cache's next catalogue are searched.
        struct TIndCatDetach {
            // With the index still linked, a miss in the cache would make FindRaw load the item
            // itself and add it, past the size limit below. The destructor links it again, also
            // after an exception.
            TCat &Cat;
            QPointer<TIndCat> Saved;
            explicit TIndCatDetach(TCat &cat) : Cat(cat), Saved(cat.GetIndCat()) { Cat.SetIndCat(nullptr); }
            ~TIndCatDetach() { Cat.SetIndCat(Saved); }
        } detach(cache);
        item = cache.FindBySymbol(symbol, true);
    }
    if (item) {
        // The cache's order is the order of use: a hit moves to the end, so the item at index 0 is
        // the one unused for longest. A hit from the cache's next catalogue is returned without
        // being moved.
        if (item->GetOwnerCat() == &cache && cache.HasCollection()) {
            TCatCollection &items = cache.GetItems();
            const qint32 at = items.IndexOf(item);
            if (at >= 0 && at != items.Count() - 1)
                items.Move(at, items.Count() - 1);
        }
        return true;
    }
    TCatItem *entry = index.FindBySymbol(symbol, true);
    if (!entry)
        return false;
    std::unique_ptr<TCatItem> full(index.LoadFullItem(entry));
    if (!full)
        return false;
    // A sorted collection would place items by symbol and so destroy the order of use.
    cache.SetSorted(false);
    if (cache.AddItem(full.get(), false) < 0)
        return false;
    item = full.release();
    // The hooks run with the index as owner, and only then does the item pass to the cache.
    item->SetOwnerCat(&index);
    item->AfterAddToCat(&index);
    // The item stays the cache's.
    item->AssignOwnerCat(&cache);
    // The items unused for longest go first, while the new one stands at the end. A returned item
    // is deleted once enough others have been asked for, so callers must not keep its pointer over
    // further calls.
    while (cache.GetCount() > KCacheSize)
        cache.DeleteItem(cache.GetCatItem(0));
    return true;
}

void DrawRowsWithBlocks(TCustomCat &cat)
{
    // Replaces the catalogue's drawing and measuring handlers together, as the rows need the
    // height that goes with the block. The lambdas capture nothing and ask DrawingServices at each
    // call, so services set later still take effect.
    cat.OnDrawCatItem = [](QObject *control, QPainter &canvas, TCatItem *item, const QRect &rect, quint32 state,
                           TCatControlType, bool &) {
        DrawingServices().DrawCatItemRowWithBlock(control, canvas, item, state, rect);
    };
    cat.OnMeasureCatItem = [](QObject *, QPainter *, TCatItem *, qint32 &height, TCatControlType) {
        height = DrawingServices().BlockRowHeight;
    };
}
