/*
 * Holds the items of a catalogue, loads and stores them, and finds them by symbol, hash or ident.
 * Catalogues can be chained: a find tries its own items, then the next catalogue, and a find by
 * display symbol finally asks an attached index catalogue, whose hit is loaded as a full item and
 * added here. The collection is created on first use and the catalogue frees its items, while each
 * item points back to its owner and reports its own destruction. Fields that use the catalogue are
 * remembered so that their references can be cleared when it goes.
 */
#include "catalogue/CustomCat.h"

#include "catalogue/IndCatItem.h"
#include "lib/FileVerInfo.h"
#include "records/LookUp.h"
#include "lib/LibHooks.h"
#include "lib/NumberedTexts.h"
#include "lib/ObjectStream.h"
#include "lib/SafeSaving.h"
#include "lib/StreamErrors.h"
#include "lib/UndefinedValues.h"
#include "platform/ByteStreams.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QSet>
#include <QMetaProperty>
#include <QPixmap>
#include <vector>

namespace {

constexpr qint64 TextNoItemWithSymbol = 198946; // "Im Katalog !B%S!b gibt es kein Element mit dem Symbol !B%S!b."
constexpr qint64 TextLoadingFailed = 68753;     // "Laden der Katalogdaten aus der Datei !B%S!b. !B%S!b"
constexpr qint64 TextStoringFailed = 68754;     // "Speichern der Katalogdaten in die Datei !B%S!b."
constexpr qint64 TextInvalidCount = 199660;
// The smallest item record: its end position and a registration code.
constexpr qint64 MinRecordBytes = 8;

bool IsAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Gives null for an entry that is not a catalogue item, which is why the loops below test each
// result.
TCatItem *AsCatItem(TStreamableObject *object) { return dynamic_cast<TCatItem *>(object); }

} // namespace

Q_LOGGING_CATEGORY(lcCatalogueComponent, "zrg.catalogue.component")

QString &CatalogueCurrencyText()
{
    // One text for the whole program, created at the first call. Callers get a reference and may
    // change it, as the start-up registration does when it clears it.
    static QString text;
    return text;
}

bool SameCatText(const QString &a, const QString &b)
{
    if (QString::compare(a, b, Qt::CaseInsensitive) == 0)
        return true;
    // For plain ASCII texts the comparison above is final, so ABC and abd are told apart without
    // the slower collator. Only texts with other letters need the locale's rules.
    if (IsAscii(a) && IsAscii(b))
        return false;
    // One collator per locale; rebuilt when the user locale changes.
    thread_local QString localeName;
    thread_local QCollator collator;
    const QLocale locale;
    // The remembered name starts empty, so the first call in each thread builds the collator here.
    if (locale.name() != localeName) {
        localeName = locale.name();
        collator = QCollator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
    }
    return collator.compare(a, b) == 0;
}

// ------------------------------------------------------------------ TCustomCat

TCustomCat::TCustomCat(QObject *owner)
    : QObject(owner)
{
}

TCustomCat::~TCustomCat()
{
    // Items are freed while the members still exist, because each item's destructor calls
    // ItemGoes, which uses the collection and the current item.
    Clear(true);
    // A neighbour's link is cleared only if it still points here, since it may have been chained
    // elsewhere meanwhile. The two neighbours are not joined to each other.
    if (TCustomCat *next = FNextCat; next && next->FPrevCat == this)
        next->FPrevCat = nullptr;
    if (TCustomCat *prev = FPrevCat; prev && prev->FNextCat == this)
        prev->FNextCat = nullptr;
    // Bound fields lose their reference to this catalogue (a copy: a field's setter may edit the list).
    const auto fields = FUserFields;
    for (const QPointer<QObject> &field : fields) {
        QObject *object = field;
        if (!object)
            continue;
        const QMetaObject *meta = object->metaObject();
        for (const char *name : {"Cat", "PicturesCat"}) {
            const int index = meta->indexOfProperty(name);
            if (index < 0)
                continue;
            const QMetaProperty p = meta->property(index);
            // Only a property that still holds this catalogue is reset; a field bound to another
            // one by now keeps it. The null value carries the property's own type, so the write
            // needs no conversion.
            if (p.read(object).value<QObject *>() == this)
                p.write(object, QVariant(p.metaType(), nullptr));
        }
    }
    FUserFields.clear();
}

TCompare *TCustomCat::GetCompareObject() const { return FItems ? FItems->CompareObject() : nullptr; }

// Setting a compare object creates the collection if needed, while the getter above leaves a
// missing one missing.
void TCustomCat::SetCompareObject(TCompare *compare) { GetItems().SetCompareObject(compare); }

// Applies to this catalogue and those after it in the chain, not to those before it.
void TCustomCat::SetDisplayMode(TCatDisplayMode mode)
{
    for (TCustomCat *cat = this; cat; cat = cat->FNextCat)
        cat->FDisplayMode = mode;
}

// ------------------------------------------------------------------ items

TCatCollection &TCustomCat::GetItems()
{
    // The collection is created late, so it must take over the sort setting that SetSorted may
    // have stored earlier.
    if (!FItems) {
        FItems = std::make_unique<TCatCollection>();
        FItems->SetSorted(FSorted);
    }
    return *FItems;
}

TCatItem *TCustomCat::GetItem(qint32 index) const
{
    // Positions run on through the chain: with 3 own items, index 5 is index 2 of the next
    // catalogue. A negative index stays here and ends in the index error.
    const qint32 own = GetCount();
    if (index >= own && index >= 0 && FNextCat)
        return FNextCat->GetItem(index - own);
    if (!FItems) {
        TCatCollection empty;
        return AsCatItem(empty.At(index)); // raises the index error
    }
    return AsCatItem(FItems->At(index));
}

// Reads own items only, unlike GetItem; callers that walk the chain themselves rely on this.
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

qint32 TCustomCat::GetChainCount() const
{
    qint32 count = 0;
    for (const TCustomCat *cat = this; cat; cat = cat->FNextCat)
        count += cat->GetCount();
    return count;
}

// The reverse of GetItem: position 2 in the next catalogue becomes 5 when this one holds 3 items.
// Gives -1 for null or an item that is nowhere in the chain.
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

// Returns the position, or a negative number if the item is null or the collection refuses it.
// After a refusal the item still belongs to the caller, as FullItemFromIndex expects.
qint32 TCustomCat::AddItem(TCatItem *item, bool callHooks)
{
    if (!item)
        return -1;
    const qint32 index = GetItems().Insert(item);
    if (index < 0)
        return index;
    // An item that already has an owner keeps it here; only the hooks below move it to this
    // catalogue.
    if (!item->GetOwnerCat())
        item->AssignOwnerCat(this);
    if (callHooks) {
        item->SetOwnerCat(this);
        item->AfterAddToCat(this);
    }
    return index;
}

// Takes the item out without freeing it, so the caller owns it afterwards. The current item and
// the owner link are cleared as well, since both would otherwise outlive the membership.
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
    // With the owner link already cleared, the item's destructor does not report back to this
    // catalogue.
    RemoveItem(item);
    delete item;
}

// Called from the item's destructor, so it must only forget the pointer and never delete it or use
// its derived parts.
void TCustomCat::ItemGoes(TCatItem *item)
{
    if (FCurrentItem == item)
        FCurrentItem = nullptr;
    if (FItems)
        FItems->Delete(item);
}

TCatItem *TCustomCat::GetCurrentItem() const
{
    // Without a chosen item the first own item stands in; it is not remembered, so the answer can
    // change when items are inserted. An empty catalogue gives null.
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
        // The collection is emptied before any item is deleted, so that ItemGoes, called from each
        // destructor, cannot shift the entries during the walk. The local vector is now the only
        // holder of the items.
        FItems->DeleteAll();
        FItems->ClearSkipped();
        FCurrentItem = nullptr;
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if ((*it)->GetRefCount() <= 0) {
                delete *it;
                *it = nullptr;
            }
        // Entries freed in the first pass are null by now, and deleting null does nothing.
        for (TCatItem *item : items)
            delete item;
        if (freeCollection)
            FItems.reset();
    }
    // Marks the contents as missing, so that NeedsLoading asks for them again.
    FNotLoaded = true;
}

// A catalogue whose file was read but held no items is not loaded again, because the flag is then
// false. Items added by hand after Clear also stop a reload.
bool TCustomCat::NeedsLoading() const { return !FItems || (FNotLoaded && FItems->Count() == 0); }

void TCustomCat::SetSorted(bool value)
{
    FSorted = value;
    if (FItems)
        FItems->SetSorted(value);
}

// The catalogue's own flag and the collection's change mark both count, so SetModified(false) has
// to reset both.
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
    // All owners are assigned before the first hook runs, so a hook that looks at other items
    // already finds them owned. Merging the two loops would lose this.
    for (qint32 i = 0; i < FItems->Count(); ++i)
        if (TCatItem *item = AsCatItem(FItems->At(i)))
            item->AssignOwnerCat(this);
    for (qint32 i = 0; i < FItems->Count(); ++i)
        if (TCatItem *item = AsCatItem(FItems->At(i))) {
            item->SetOwnerCat(this);
            item->AfterAddToCat(this);
        }
}

// ------------------------------------------------------------------ files

void TCustomCat::LoadFromStream(TObjectStream &stream)
{
    FModified = false;
    TCatCollection &items = GetItems();
    items.LoadFromStream(stream);
    AdoptLoadedItems();
    FNotLoaded = false;
}

// Gives an owner to items that came without one and leaves the others alone. The kinds' hooks are
// not called; RefreshIndex does that.
void TCustomCat::AdoptLoadedItems()
{
    for (qint32 i = 0; i < FItems->Count(); ++i)
        if (TCatItem *item = AsCatItem(FItems->At(i)); item && !item->GetOwnerCat())
            item->AssignOwnerCat(this);
}

void TCustomCat::StoreToStream(TObjectStream &stream)
{
    FModified = false;
    GetItems().Store(stream);
    GetItems().ResetChanged();
}

bool TCustomCat::LoadFromFile(const QString &fileName, TFileVerInfo *formatInfo, bool sorted, bool showErrors)
{
    SetSorted(sorted);
    // The items go but the collection stays, and with it settings such as its compare object.
    Clear(false);
    const bool ok = GetItems().LoadFromFile(fileName, nullptr, sorted, showErrors, formatInfo);
    AdoptLoadedItems();
    FFileName = fileName;
    // Whatever was read is kept even after a failure, but the flag then makes StoreToFile refuse
    // to write.
    FLoadFailed = !ok;
    FNotLoaded = false;
    // A blank name reads nothing without being a failure.
    return ok && !fileName.trimmed().isEmpty();
}

bool TCustomCat::LoadFromFile16(const QString &fileName, TFileVerInfo *formatInfo, bool sorted, bool showErrors)
{
    // The same steps as LoadFromFile, with the collection's other reader; a change to the order or
    // flags there belongs here too.
    SetSorted(sorted);
    Clear(false);
    const bool ok = GetItems().LoadFromFile16(fileName, nullptr, sorted, showErrors, formatInfo);
    AdoptLoadedItems();
    FFileName = fileName;
    FLoadFailed = !ok;
    FNotLoaded = false;
    return ok && !fileName.trimmed().isEmpty();
}

bool TCustomCat::StoreToFile(const QString &fileName, TFileVerInfo *formatInfo, bool unicode)
{
    // After a failed load the items may be incomplete, and storing them would replace the file
    // with less than it holds.
    if (FLoadFailed) {
        qCWarning(lcCatalogueComponent) << "catalogue" << FCaption << "was not stored: its load failed";
        return false;
    }
    TSafeSaveOptions options;
    options.ReportWriteError = [&](const QString &errorText) {
        HookErrorBoxFmt(TextStoringFailed, {fileName, errorText});
    };
    GetItems().SetFileName(fileName);
    GetItems().SetFormatInfo(formatInfo);
    // The data is written through the temporary file name that the saver passes in, so the target
    // is not opened for writing here.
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

TCatItem *TCustomCat::FindOwnByDisplaySymbol(const QString &text, bool fast) const
{
    if (!FItems)
        return nullptr;
    // The binary search is tried only if the collection is sorted in its standard order, without a
    // compare object. Its hit is tested again, and a miss is not final: the full scan below still
    // finds texts that are equal by locale rules but sorted elsewhere.
    if (fast && FSorted && FItems->IsSorted() && !FItems->CompareObject()) {
        const TSymbolLinesItem key(text, 0);
        qint32 index = -1;
        if (FItems->Search(static_cast<const TStreamableObject *>(&key), index) && index >= 0
            && index < FItems->Count()) {
            TCatItem *item = AsCatItem(FItems->At(index));
            if (item && SameCatText(item->GetDisplaySymbol(), text))
                return item;
        }
    }
    return FindOwn([&](TCatItem *item) { return SameCatText(item->GetDisplaySymbol(), text); });
}

// Turns an index entry into a full item of this catalogue, or gives null if there is no entry, no
// index or no full item. The new item stays in a unique_ptr until the collection has accepted it,
// so a refused one is freed.
TCatItem *TCustomCat::FullItemFromIndex(TCatItem *entry)
{
    TIndCat *ind = GetIndCat();
    if (!entry || !ind)
        return nullptr;
    std::unique_ptr<TCatItem> full(ind->LoadFullItem(entry));
    if (!full || AddItem(full.get(), false) < 0)
        return nullptr;
    TCatItem *item = full.release();
    // Set outright rather than left to AddItem, which keeps an existing owner: a copied entry can
    // still name the index catalogue, because CopyFieldsTo passes the owner on.
    item->SetOwnerCat(this);
    item->AfterAddToCat(this);
    return item;
}

// Searches own items, then the chain, then the index. An index hit adds an item here, so this find
// can change the count and positions, and must not be mixed carelessly with a walk by index. The
// next find of the same symbol is answered from the own items. Blank text finds nothing.
TCatItem *TCustomCat::FindByDisplaySymbol(const QString &text, bool fast)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return nullptr;
    if (TCatItem *hit = FindOwnByDisplaySymbol(t, fast))
        return hit;
    if (FNextCat)
        if (TCatItem *hit = FNextCat->FindByDisplaySymbol(t, fast))
            return hit;
    if (TIndCat *ind = GetIndCat())
        return FullItemFromIndex(ind->FindOwn([&](TCatItem *i) { return SameCatText(i->GetDisplaySymbol(), t); }));
    return nullptr;
}

TCatItem *TCustomCat::FindOtherByDisplaySymbol(const QString &text, const TCatItem *except, bool fast)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return nullptr;
    // The excluded item is recognised by its address, so another item with the same symbol is
    // still found. The second function carries the search on into the next catalogue.
    return FindInChain([&](TCatItem *i) { return i != except && SameCatText(i->GetDisplaySymbol(), t); },
                       [&](TCustomCat &next) { return next.FindOtherByDisplaySymbol(t, except, fast); });
}

TCatItem *TCustomCat::FindByDisplaySymbolExact(const QString &text, bool fast)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return nullptr;
    return FindInChain([&](TCatItem *i) { return i->GetDisplaySymbol() == t; },
                       [&](TCustomCat &next) { return next.FindBySymbol(t, true); });
}

TCatItem *TCustomCat::FindBySymbolCRC(quint32 hash)
{
    // The undefined value is no real hash, so it is refused before it could match an item that has
    // none.
    if (hash == quint32(UndefInt))
        return nullptr;
    return FindInChain([&](TCatItem *i) { return i->GetSymbolHash() == hash; },
                       [&](TCustomCat &next) { return next.FindBySymbolCRC(hash); });
}

TCatItem *TCustomCat::FindByDisplaySymbolCRC(qint32 ident)
{
    // Compares the item's ident, not its symbol hash as FindBySymbolCRC does.
    return FindInChain([&](TCatItem *i) { return i->GetIdent() == ident; },
                       [&](TCustomCat &next) { return next.FindByDisplaySymbolCRC(ident); });
}

TCatItem *TCustomCat::FindBySymbol(const QString &text, bool fast)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return nullptr;
    return FindInChain([&](TCatItem *i) { return SameCatText(i->GetSymbol(), t); },
                       [&](TCustomCat &next) { return next.FindBySymbol(t, fast); });
}

TCatItem *TCustomCat::FindBySymbolExact(const QString &text, bool fast)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return nullptr;
    return FindInChain([&](TCatItem *i) { return i->GetSymbol() == t; },
                       [&](TCustomCat &next) { return next.FindBySymbol(t, true); });
}

// Gives the symbol in the catalogue's own spelling, so abc may come back as ABC; text that finds
// no item is returned unchanged.
QString TCustomCat::GetDisplaySymbolOf(const QString &text)
{
    const TCatItem *item = FindByDisplaySymbol(text, true);
    return item ? item->GetDisplaySymbol() : text;
}

qint32 TCustomCat::IndexOfDisplaySymbol(const QString &text)
{
    const TCatItem *item = FindByDisplaySymbol(text, true);
    // An item found further down the chain is not in this collection and also gives -1;
    // IndexOfChain covers the whole chain.
    return item && FItems ? FItems->IndexOf(item) : -1;
}

QString TCustomCat::MakeUniqueSymbol(const QString &text)
{
    QString result = text.trimmed();
    // Counts up until the find fails: if A and A1 are taken, the result is A2. The number is put
    // behind the original text each time, so it never becomes A12. Blank text is found nowhere and
    // comes back empty.
    for (qint64 n = 1; FindByDisplaySymbol(result, true); ++n)
        result = text + QString::number(n);
    return result;
}

// Follows replacement entries to the first ordinary item: if A is replaced by B and B by C, the
// result is C. An ordinary entry is returned as it is. Null means that a target is missing, that
// an entry has no other symbol than its own, or that the entries lead in a circle.
TCatItem *TCustomCat::ResolveReplacement(TCatItem *entry)
{
    QSet<const TCatItem *> seen;
    TCatItem *item = entry;
    while (item && item->GetTyp() == KReplaceTyp) {
        // With A replaced by B and B by A, the third round meets A again and stops; without the
        // set the loop would not end.
        if (seen.contains(item)) {
            qCWarning(lcCatalogueComponent) << "replacement entries of" << entry->GetSymbol() << "in" << FCaption
                                            << "form a cycle";
            return nullptr;
        }
        seen.insert(item);
        // The new symbol of a replacement entry is its producer text.
        const QString next = item->GetProducer().trimmed();
        if (next.isEmpty() || SameCatText(next, item->GetSymbol()) || SameCatText(next, item->GetDisplaySymbol()))
            return nullptr;
        item = FindBySymbol(next, true);
    }
    return item;
}

// ------------------------------------------------------------------ chain

void TCustomCat::SetNextCat(TCustomCat *cat)
{
    // Linking a catalogue to itself or to its present successor changes nothing. Null is allowed
    // and cuts the chain here.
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
    // The old successor loses its back link only if that still names this catalogue; it may
    // already follow another.
    if (TCustomCat *old = FNextCat; old && old->FPrevCat == this)
        old->FPrevCat = nullptr;
    FNextCat = cat;
    if (!cat)
        return;
    cat->FPrevCat = this;
    // The new successor takes over the window settings, but a selection handler of its own is
    // kept.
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

// Null when no index is attached or the linked object is not an index catalogue.
TIndCat *TCustomCat::GetIndCat() const { return qobject_cast<TIndCat *>(FIndCatLink.data()); }

void TCustomCat::SetIndCat(TIndCat *cat)
{
    // A catalogue cannot serve as its own index. Null is accepted and detaches the present one.
    if (cat == this)
        return;
    FIndCatLink = cat;
    if (!cat)
        return;
    // Id and pictures catalogue are overwritten, while caption and hint are filled in only where
    // the index has none. The values are copied once, so later changes here do not reach it.
    cat->FId = FId;
    cat->FPicturesCat = FPicturesCat;
    if (cat->FCaption.isEmpty())
        cat->FCaption = FCaption;
    if (cat->FHint.isEmpty())
        cat->FHint = FHint;
}

// ------------------------------------------------------------------ bound fields

void TCustomCat::AddUserField(QObject *field)
{
    // Fields register here so that the destructor can clear their references. The list holds
    // guarded pointers and does not own the fields; adding one twice has no effect.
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
    // Entries whose object is already gone are dropped along with the given field.
    FUserFields.removeIf([field](const QPointer<QObject> &f) { return !f || f == field; });
}

QList<QObject *> TCustomCat::UserFields() const
{
    // A separate list of the fields still alive, so the caller may add or remove bound fields
    // while walking it.
    QList<QObject *> fields;
    for (const QPointer<QObject> &f : FUserFields)
        if (f)
            fields.append(f);
    return fields;
}

// ------------------------------------------------------------------ pictures

QPixmap *TCustomCat::GetItemGlyph(const QString &symbol)
{
    const TCatItem *item = FindByDisplaySymbol(symbol, true);
    return item ? item->GetGlyph() : nullptr;
}

TLinesItem *TCustomCat::GetPictureItemBySymbol(const QString &symbol)
{
    const TCatItem *item = FindByDisplaySymbol(symbol, true);
    return item ? item->GetPictureItem() : nullptr;
}

qint64 TCustomCat::GetItemGlyphId(const QString &symbol)
{
    if (symbol.trimmed().isEmpty())
        return -1;
    // The id is the pixmap's cache key, which changes when the picture is altered. Blank text, an
    // unknown symbol and an item without a glyph all give -1.
    const QPixmap *glyph = GetItemGlyph(symbol);
    return glyph ? glyph->cacheKey() : -1;
}

qint64 TCustomCat::GetItemPictureId(const QString &symbol)
{
    if (symbol.trimmed().isEmpty())
        return -1;
    const TLinesItem *picture = GetPictureItemBySymbol(symbol);
    // Widening through the unsigned type keeps idents apart from the missing mark: an ident of -1
    // becomes 4294967295, so -1 can only mean that there is no picture.
    return picture ? qint64(quint32(picture->GetIdent())) : -1;
}

// ------------------------------------------------------------------ windows

void TCustomCat::ShowItem(const QString &symbol)
{
    // Only reports a symbol that is not found; blank text and a found item pass without any action
    // here.
    if (!symbol.trimmed().isEmpty() && !FindByDisplaySymbol(symbol, true))
        HookErrorBoxFmt(TextNoItemWithSymbol, {FCaption, symbol});
}

bool TCustomCat::ExecuteSelectDlg(const QString &, const TIntSet *, QString &result, qint32, qint32,
                                  const QStringList *)
{
    // This class has no window, so the answer is the same as for a cancelled choice: false and an
    // empty result. Kinds with a window override it.
    result.clear();
    return false;
}

bool TCustomCat::ExecuteEditDlg(QWidget *, QObject *, QString &symbol)
{
    symbol.clear();
    return false;
}

bool TCustomCat::PopupTree(QWidget *, const QString &, const QString &, const TIntSet *, const QStringList *,
                           const TCatSetTextFunc &, QObject *)
{
    // False tells the caller that no tree was shown and the callback will not be called.
    return false;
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
    // The items stay in the order in which they are added or read. The collection does not exist
    // yet, and GetItems passes the setting on when it creates it.
    SetSorted(false);
}

TReplacerCat::~TReplacerCat() = default;

bool TReplacerCat::Replace(const QString &text, QString &result)
{
    // The base kind replaces nothing: the result is the text itself, and false says that it was
    // not changed.
    result = text;
    return false;
}

// ------------------------------------------------------------------ TIndCat

TIndCat::TIndCat(QObject *owner)
    : TCustomCat(owner)
{
}

TIndCat::~TIndCat() = default;

// An index entry loads its full item itself, while an entry of another kind is copied. The result
// is a new object that the caller must own, as FullItemFromIndex does; the entry stays in the
// index.
TCatItem *TIndCat::LoadFullItem(TCatItem *entry)
{
    if (auto *index = dynamic_cast<TIndCatItem *>(entry))
        return index->LoadFullItem();
    return entry ? static_cast<TCatItem *>(entry->MakeCopy()) : nullptr;
}

// Searches the index entries themselves and then the chain. A hit is returned as the bare entry,
// without loading the full item, which is left to the catalogue that uses this index.
TCatItem *TIndCat::FindByDisplaySymbol(const QString &text, bool fast)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return nullptr;
    if (TCatItem *hit = FindOwn([&](TCatItem *i) { return SameCatText(i->GetDisplaySymbol(), t); }))
        return hit;
    return GetNextCat() ? GetNextCat()->FindByDisplaySymbol(t, fast) : nullptr;
}

TCatItem *TIndCat::FindOtherByDisplaySymbol(const QString &text, const TCatItem *except, bool fast)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return nullptr;
    if (TCatItem *hit = FindOwn([&](TCatItem *i) { return i != except && SameCatText(i->GetDisplaySymbol(), t); }))
        return hit;
    return GetNextCat() ? GetNextCat()->FindByDisplaySymbol(t, fast) : nullptr;
}

TCatItem *TIndCat::FindByDisplaySymbolExact(const QString &text, bool fast)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return nullptr;
    if (TCatItem *hit = FindOwn([&](TCatItem *i) { return i->GetDisplaySymbol() == t; }))
        return hit;
    return GetNextCat() ? GetNextCat()->FindBySymbolExact(t, fast) : nullptr;
}

TCatItem *TIndCat::FindBySymbolCRC(quint32 hash)
{
    if (hash == quint32(UndefInt))
        return nullptr;
    if (TCatItem *hit = FindOwn([&](TCatItem *i) { return i->GetSymbolHash() == hash; }))
        return hit;
    return GetNextCat() ? GetNextCat()->FindBySymbolCRC(hash) : nullptr;
}

TCatItem *TIndCat::FindByDisplaySymbolCRC(qint32 ident)
{
    if (TCatItem *hit = FindOwn([&](TCatItem *i) { return i->GetIdent() == ident; }))
        return hit;
    return GetNextCat() ? GetNextCat()->FindByDisplaySymbolCRC(ident) : nullptr;
}

TCatItem *TIndCat::FindBySymbol(const QString &text, bool fast)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return nullptr;
    if (TCatItem *hit = FindOwn([&](TCatItem *i) { return SameCatText(i->GetSymbol(), t); }))
        return hit;
    return GetNextCat() ? GetNextCat()->FindBySymbol(t, fast) : nullptr;
}

TCatItem *TIndCat::FindBySymbolExact(const QString &text, bool fast)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return nullptr;
    if (TCatItem *hit = FindOwn([&](TCatItem *i) { return i->GetSymbol() == t; }))
        return hit;
    return GetNextCat() ? GetNextCat()->FindBySymbolExact(t, fast) : nullptr;
}

TCustomCat *TCustomCat::IndexedCatalogue() const
{
    // Gives the index as a plain catalogue, or null without one, so callers need not know the
    // index class.
    return GetIndCat();
}
