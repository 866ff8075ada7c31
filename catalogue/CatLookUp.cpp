/*
 * Fills a pull-down list with the items of a catalogue chain, or with a chosen selection of them,
 * and hands the picked text to a callback. The selection is kept as sorted display symbols, not
 * item pointers, so each use looks the items up again in the current catalogue. The catalogue must
 * therefore be set before symbols are added or loaded, and changing it empties the selection. A
 * selection too long for the list goes to the catalogue's own selection window instead.
 */
#include "catalogue/CatLookUp.h"

#include "controls/LookUpListOpener.h"
#include "lib/ObjectStream.h"
#include "lib/StreamErrors.h"
#include "records/LookUpItems.h"

TCatLookUp::TCatLookUp(QObject *owner) : TLookUp(owner)
{
    SetDisplayStyle(TDisplayStyle::dsCaptionPicture);
}

TCatLookUp::~TCatLookUp() = default;

void TCatLookUp::SetCat(TCustomCat *cat)
{
    if (FCat == cat)
        return;
    // The selection and the rows name items of the old catalogue, so both go with it. Setting the
    // same catalogue again keeps them.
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
    qint32 position = 0;
    for (TCustomCat *cat = Cat(); cat; cat = cat->GetNextCat()) {
        for (qint32 i = 0; i < cat->GetCount(); ++i) {
            const TCatItem *item = cat->GetCatItem(i);
            if (!item)
                continue;
            // Without hash search the id is a running number over the whole chain: catalogues with
            // 3 and 2 items give ids 0 to 4. Null entries take no number.
            const qint32 id = cat->GetCRC32Search() ? qint32(item->GetSymbolHash()) : position;
            AddNewItem(item->GetDisplaySymbol(), item->GetSymbol(), id, item->GetDescription());
            ++position;
        }
    }
    EndUpdate();
}

// Inserts the symbol in CompareCatText order: B goes between A and C at index 1. A symbol that
// merely compares equal is a duplicate only if it is the same text, no catalogue is set, or it
// finds this very item; otherwise both stay, the new one behind.
bool TCatLookUp::AddCatItem(const TCatItem *item)
{
    if (!item)
        return false;
    const QString symbol = item->GetDisplaySymbol();
    qsizetype at = FSelection.size();
    for (qsizetype i = 0; i < FSelection.size(); ++i) {
        const int order = CompareCatText(FSelection[i], symbol);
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
    TCustomCat *cat = FCat;
    const TCatItem *item = cat ? cat->FindByDisplaySymbol(symbol, true) : nullptr;
    return item && AddCatItem(item);
}

void TCatLookUp::ResolveSymbols()
{
    TCustomCat *cat = FCat;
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
    // An empty selection means no restriction, so the whole chain is shown. This also happens when
    // ResolveSymbols has just removed the last symbol.
    if (FSelection.isEmpty()) {
        FillFromCat();
        return;
    }
    BeginUpdate();
    Clear();
    TCustomCat *cat = FCat;
    qint32 position = 0;
    for (const QString &symbol : std::as_const(FSelection)) {
        const TCatItem *item = cat ? cat->FindByDisplaySymbol(symbol, true) : nullptr;
        if (!item)
            continue;
        const qint32 id = cat->GetCRC32Search() ? qint32(item->GetSymbolHash()) : position;
        AddNewItem(item->GetDisplaySymbol(), item->GetSymbol(), id, item->GetDescription());
        ++position;
    }
    EndUpdate();
}

bool TCatLookUp::PullDownSelection(QObject *control, const QString &text,
                                   const std::function<void(const QString &)> &setText)
{
    ResolveSymbols();
    TCustomCat *cat = FCat;
    if (FSelection.size() > KMaxPopupSymbols && cat) {
        QString result;
        cat->ExecuteSelectFromListForField(text, FSelection, result, [&setText](TCustomCat *, const QString &symbol) {
            if (setText)
                setText(symbol);
        });
        // False tells the caller that no list was pulled down; the choice was already offered by
        // the selection window.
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
    // Symbols that the catalogue does not find are dropped while loading, and without a catalogue
    // none is kept.
    FSelection.clear();
    QStringList symbols;
    for (qint32 i = 0; i < count; ++i)
        symbols.append(stream.ReadString());
    for (const QString &symbol : std::as_const(symbols))
        AddBySymbol(symbol);
}

void TCatLookUp::StoreData(TObjectStream &stream)
{
    stream.WriteString(FLastSymbol);
    stream.WriteInteger(qint32(FSelection.size()));
    for (const QString &symbol : std::as_const(FSelection))
        stream.WriteString(symbol);
}

void PopupCatLookUpList(QObject *control, TCustomCat *cat, const std::function<void(const QString &text)> &setText)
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
