/*
 * Fills a look-up list from a chain of catalogues and works out which item type a chosen caption
 * stands for. SetCat empties the list and FillFromCat must then be called to fill it.
 * RememberListChoice keeps the last choice, whose id serves as the type when the catalogue has no
 * item with that caption. PopupCatLookUpList does the same filling with a temporary look-up for
 * one control.
 */
#include "records/CatLookUp.h"

#include "lib/DatObject.h"
#include "records/LookUpListOpener.h"
#include "records/LookUpItems.h"
#include "lib/MessageBoxes.h"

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
    if (FCat == cat)
        return;
    FCat = cat;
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
    for (TFieldCatalogue *cat = Cat(); cat; cat = cat->GetNextCat()) {
        for (qint32 i = 0; i < cat->GetCount(); ++i) {
            const TDatObjectWithCatItemsReferences *item = cat->GetCatItem(i);
            if (!item)
                continue;
            // Without hash search the id is a running number over the whole chain: after a first
            // catalogue with two items, the first item of the next one gets 2, although i is 0
            // again. Null entries use up no number.
            const qint32 id = cat->GetCRC32Search() ? qint32(item->GetSymbolHash()) : position;
            AddNewItem(item->GetDisplaySymbol(), item->GetSymbol(), id, item->GetDescription());
            ++position;
        }
    }
    EndUpdate();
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
    // With no catalogue or no remembered caption the search is skipped and the remembered id is
    // the type.
    TDatObjectWithCatItemsReferences *item = FCat && !caption.isEmpty() ? FCat->FindByDisplaySymbol(caption, true) : nullptr;
    itemType = item ? item->GetTyp() : FChosenId;
    return true;
}

bool TCatLookUp::CheckActionChoice(const QString &caption, qint32 &itemType)
{
    if (!FCat)
        return true;
    TDatObjectWithCatItemsReferences *item = FCat->FindByDisplaySymbol(caption, true);
    // A caption the catalogue does not know is accepted, with the type taken from the remembered
    // choice rather than from the caption.
    if (!item) {
        QString remembered;
        RememberedChoice(remembered, itemType);
        return true;
    }
    // One match is enough: an item passes if the sub look-up has either its GetTyp or its
    // GetTypExt value, and without a sub look-up there is no restriction. A refusal leaves
    // itemType untouched.
    if (TCustomLookUp *sub = GetSubLookUp(); sub && !sub->HasId(item->GetTyp()) && !sub->HasId(item->GetTypExt())) {
        ErrorBoxFmt(KElementNotAllowedText, {item->GetDisplaySymbol() + QStringLiteral(" - ") + item->GetTypText()});
        return false;
    }
    itemType = item->GetTypExt();
    return true;
}
