/*
 * Builds pick-list entries either from a chain of catalogues or from a kept selection of display
 * symbols, and passes the chosen text on through a callback. The selection holds texts only, so
 * its items are looked up by symbol again when entries are built. Both fills clear the entries,
 * add the items and then put the default-type entries in front, inside one update bracket. The
 * catalogue has to be set before symbols are added or loaded, because a symbol it cannot find is
 * not taken.
 */
#include "records/lookups/CatLookUp.h"

#include "lib/items/DatObject.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextCollator.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/LookUpListOpener.h"

namespace {
constexpr qint64 KElementNotAllowedText = 198948;
}

TCatLookUp::TCatLookUp(QObject *owner) : TLookUp(owner)
{
    SetDisplayStyle(TDisplayStyle::dsCaptionPicture);
}

TCatLookUp::~TCatLookUp() = default;

void TCatLookUp::SetCat(TFieldCatalogue *cat)
{
    // Setting the same catalogue again keeps the selection and the entries; another one drops
    // both, since the symbols were found in the old one.
    if (FCat == cat)
        return;
    FCat = cat;
    FSelection.clear();
    Clear();
}

void TCatLookUp::SetOnlyProducers(const QStringList &producers)
{
    FOnlyProducers = producers;
    FOnlyProducers.sort();
}

void TCatLookUp::FillFromCat()
{
    BeginUpdate();
    Clear();
    // Counts across the whole chain, so positions used as identifiers do not repeat: catalogues of
    // 3 and 2 items give 0 to 4. A null item uses up no position.
    qint32 position = 0;
    for (TFieldCatalogue *cat = Cat(); cat; cat = cat->GetNextCat()) {
        for (qint32 i = 0; i < cat->GetCount(); ++i) {
            const TDatObjectWithCatItemsReferences *item = cat->GetCatItem(i);
            if (!item)
                continue;
            AddEntry(*cat, item, position);
            ++position;
        }
    }
    BuildDefaultTypeEntries();
    EndUpdate();
}

void TCatLookUp::AddEntry(TFieldCatalogue &cat, const TDatObjectWithCatItemsReferences *item, qint32 position)
{
    // An entry made by the catalogue is added as it is; the position reaches only the plain entry
    // below.
    if (TCustomLookUpItem *entry = cat.NewLookUpEntry(const_cast<TDatObjectWithCatItemsReferences *>(item), this)) {
        AddItem(entry);
        return;
    }
    const qint32 id = cat.GetCRC32Search() ? qint32(item->GetSymbolHash()) : position;
    AddNewItem(item->GetDisplaySymbol(), item->GetSymbol(), id, item->GetDescription());
}

void TCatLookUp::BuildDefaultTypeEntries()
{
    TFieldCatalogue *cat = FCat;
    // Without a source or a catalogue the present entries stay untouched.
    if (!FDefaultTypeSource || !cat)
        return;
    // The entries of an earlier build lead the list (a fill clears them with the rest).
    while (Items()->Count() > 0 && Items()->Item(0)->IsDefaultEntry())
        Items()->Delete(0);
    FDefaultEntries = 0;
    const TCustomLookUp *sub = GetSubLookUp();
    // Advances only when an entry is really inserted, so the default entries keep the order of the
    // source and stay ahead of the items.
    qsizetype at = 0;
    for (const TDefaultTypeItem &entry : FDefaultTypeSource()) {
        if (sub && !sub->HasId(entry.ExtType))
            continue;
        const QString caption = LookUpEnvironment().DefaultValuePrefix + entry.DisplaySymbol + QStringLiteral("!c");
        if (TCustomLookUpItem *item = cat->NewDefaultTypeEntry(caption, entry.ExtType, entry.DisplaySymbol, this)) {
            Items()->InsertAt(int(at++), item);
            ++FDefaultEntries;
        }
    }
}

bool TCatLookUp::AddCatItem(const TDatObjectWithCatItemsReferences *item)
{
    if (!item)
        return false;
    const QString symbol = item->GetDisplaySymbol();
    // The end is the insertion point unless a greater symbol is met. With "A" and "C" selected,
    // "b" stops at "C" and goes to position 1.
    qsizetype at = FSelection.size();
    for (qsizetype i = 0; i < FSelection.size(); ++i) {
        const int order = CollateTexts(FSelection[i], symbol, Qt::CaseInsensitive);
        // Symbols that differ only in case collate as equal but may belong to two items. It is a
        // duplicate only if the texts are identical, the catalogue finds this same item under the
        // stored text, or there is no catalogue to ask.
        if (order == 0 && (FSelection[i] == symbol || !FCat || FCat->FindByDisplaySymbol(FSelection[i], true) == item))
            return false;
        if (order > 0) {
            at = i;
            break;
        }
    }
    FSelection.insert(at, symbol);
    return true;
}

bool TCatLookUp::AddBySymbol(const QString &symbol)
{
    TFieldCatalogue *cat = FCat;
    const TDatObjectWithCatItemsReferences *item = cat ? cat->FindByDisplaySymbol(symbol, true) : nullptr;
    // AddCatItem stores the display symbol of the found item, not the text passed in.
    return item && AddCatItem(item);
}

void TCatLookUp::ResolveSymbols()
{
    TFieldCatalogue *cat = FCat;
    if (!cat) {
        FSelection.clear();
        return;
    }
    FSelection.removeIf([cat](const QString &symbol) { return !cat->FindByDisplaySymbol(symbol, true); });
}

void TCatLookUp::ClearSelection()
{
    FSelection.clear();
    FOnlyProducers.clear();
}

void TCatLookUp::FillFromSelection()
{
    if (FSelection.isEmpty()) {
        FillFromCat();
        return;
    }
    BeginUpdate();
    Clear();
    TFieldCatalogue *cat = FCat;
    qint32 position = 0;
    for (const QString &symbol : std::as_const(FSelection)) {
        // A symbol without an item is passed over here but stays selected; ResolveSymbols is what
        // removes it.
        const TDatObjectWithCatItemsReferences *item = cat ? cat->FindByDisplaySymbol(symbol, true) : nullptr;
        if (!item)
            continue;
        AddEntry(*cat, item, position);
        ++position;
    }
    BuildDefaultTypeEntries();
    EndUpdate();
}

bool TCatLookUp::PullDownSelection(QObject *control, const QString &text,
                                   const std::function<void(const QString &)> &setText)
{
    // Must come before the size test, so that vanished symbols do not count: 61 symbols with 2 of
    // them gone open the pop-up. If none is left, the pop-up lists the whole catalogue.
    ResolveSymbols();
    TFieldCatalogue *cat = FCat;
    if (FSelection.size() > KMaxPopupSymbols && cat) {
        QString result;
        cat->SelectFromListForField(text, FSelection, result, setText);
        return false;
    }
    FillFromSelection();
    PullDown(
        control, TReturnStr::rsCaption,
        [setText](QObject *, const QString &chosen, const QString &) {
            if (setText)
                setText(chosen);
        },
        text, nullptr);
    return true;
}

void TCatLookUp::LoadData(TObjectStream &stream)
{
    FLastSymbol = stream.ReadString();
    const qint32 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // Every symbol holds at least its 16-bit length.
    if (count < 0 || (left >= 0 && qint64(count) * 2 > left))
        throw EObjectStream(osTruncated, {stream.GetPosition(), qint64(count) * 2, left});
    FSelection.clear();
    QStringList symbols;
    for (qint32 i = 0; i < count; ++i)
        symbols.append(stream.ReadString());
    // Added only after the reading is complete, so a read that throws leaves the selection empty.
    // AddBySymbol restores the order and drops duplicates and unknown symbols.
    for (const QString &symbol : std::as_const(symbols))
        AddBySymbol(symbol);
}

void TCatLookUp::StoreData(TObjectStream &stream)
{
    // The order of the writes has to match the reads in LoadData.
    stream.WriteString(FLastSymbol);
    stream.WriteInteger(qint32(FSelection.size()));
    for (const QString &symbol : std::as_const(FSelection))
        stream.WriteString(symbol);
}

void PopupCatLookUpList(QObject *control, TFieldCatalogue *cat, const std::function<void(const QString &text)> &setText)
{
    if (!cat)
        return;
    // Owned by the control, else by the catalogue, so that it is freed in any case.
    auto *lookUp = new TCatLookUp(control ? control : cat);
    lookUp->FreeWithList = true;
    lookUp->SetCat(cat);
    lookUp->FillFromCat();
    lookUp->PullDown(
        control, TReturnStr::rsCaption,
        [setText](QObject *, const QString &text, const QString &) {
            if (setText)
                setText(text);
        },
        QString(), nullptr);
    // Without a list control nobody takes the temporary look-up over; a list frees it with itself.
    if (!LookUpListOpener())
        delete lookUp;
}

void TCatLookUp::RememberListChoice(const QString &caption, qint32 id, const QString &hint)
{
    FChosenCaption = caption;
    FChosenId = id;
    FChosenHint = hint;
}

bool TCatLookUp::RememberedChoice(QString &caption, qint32 &itemType) const
{
    caption = FChosenCaption;
    TDatObjectWithCatItemsReferences *item = FCat && !caption.isEmpty() ? FCat->FindByDisplaySymbol(caption, true) : nullptr;
    // Without a matching item the stored identifier is used, which is 0x80000001 before the first
    // choice. The answer is true even then, with an empty caption.
    itemType = item ? item->GetTyp() : FChosenId;
    return true;
}

bool TCatLookUp::CheckActionChoice(const QString &caption, qint32 &itemType)
{
    if (!FCat)
        return true;
    TDatObjectWithCatItemsReferences *item = FCat->FindByDisplaySymbol(caption, true);
    // An unknown caption is accepted, and the type comes from the remembered choice instead of
    // from the caption passed in.
    if (!item) {
        QString remembered;
        RememberedChoice(remembered, itemType);
        return true;
    }
    // Either the type or the extended type is enough to pass, and without a sub-look-up nothing is
    // refused. On refusal itemType keeps its value.
    if (TCustomLookUp *sub = GetSubLookUp(); sub && !sub->HasId(item->GetTyp()) && !sub->HasId(item->GetTypExt())) {
        ErrorBoxFmt(KElementNotAllowedText, {item->GetDisplaySymbol() + QStringLiteral(" - ") + item->GetTypText()});
        return false;
    }
    itemType = item->GetTypExt();
    return true;
}
