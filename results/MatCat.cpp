#include "results/MatCat.h"

#include "catalogue/CatCollection.h"
#include "catalogue/CatProdItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "results/MatItems.h"

ZRG_STREAM_CLASS_INHERITED(TMatCatItem, TCustomMatCatItem)

TMatCatItem::TMatCatItem() = default;
TMatCatItem::~TMatCatItem() = default;

QPointer<TMatItems> &ProducersMatItems()
{
    static QPointer<TMatItems> list;
    return list;
}

TMatCat::TMatCat(QObject *owner) : TCustomCat(owner)
{
    SetCaption(QStringLiteral("Katalog der im Projekt verwendeten Elemente"));
    // Entries of one symbol on different pipe systems live side by side.
    GetItems().SetDuplicates(true);
}

TMatCat::~TMatCat() = default;

void TMatCat::SetSourceCat(TCustomCat *cat)
{
    FSourceCat = cat;
    if (cat) {
        SetImages(cat->GetImages());
        SetImageIndex(cat->GetImageIndex());
        SetItemsTypeLookUp(cat->GetItemsTypeLookUp());
    } else {
        SetImages(nullptr);
        SetImageIndex(-1);
        SetItemsTypeLookUp(nullptr);
    }
}

TCatItem *TMatCat::FindOrAddItem(const QString &pipeSymbol, const QString &symbol, TLinesItem *instItem)
{
    TCatItem *source = nullptr;
    bool createNew = true;
    TCatItem *result = nullptr;
    if (OnFindCatItem) {
        OnFindCatItem(symbol, instItem, source, createNew);
        if (!createNew)
            return source;
    } else {
        result = IsBlankText(pipeSymbol) ? FindByDisplaySymbol(symbol, false) : FindItemEx(symbol, pipeSymbol);
        createNew = result == nullptr;
        if (!createNew)
            return result;
    }
    TCustomCat *sourceCat = FSourceCat.data();
    if (!source && sourceCat)
        source = sourceCat->FindByDisplaySymbol(symbol, false);
    auto *item = new TMatCatItem();
    item->SetSymbol(source ? source->GetSymbol() : symbol);
    item->SetPipeSymbol(pipeSymbol);
    if (!source && sourceCat) {
        if (TCustomCat *header = FMatItemsHeaderMatCat.data(); header && !IsBlankText(pipeSymbol))
            if (TCatItem *pipe = header->FindBySymbol(pipeSymbol, false))
                source = pipe->FindEmbeddedItem(symbol);
        if (!source)
            source = dynamic_cast<TIndCat *>(sourceCat) ? sourceCat->FindItemEx(symbol, QString())
                                                        : sourceCat->FindBySymbol(symbol, false);
    }
    if (source) {
        item->SetProducer(source->GetProducer());
        item->SetDescription(source->GetDescription());
        item->SetTyp(source->GetTyp());
        item->SetTypExt(source->GetTypExt());
        if (!IsBlankText(source->GetProducer()) && !dynamic_cast<TCatProdItem *>(source))
            if (TMatItems *producers = ProducersMatItems().data()) {
                const auto &find = ProducerCatalogueHooks().FindProducer;
                TCatItem *producer = find ? find(source->GetProducer()) : nullptr;
                producers->AddInstItemBySymbol(producer ? producer->GetSymbol() : source->GetProducer(), source);
            }
    } else if (OnGetItemType) {
        qint32 typ = UndefInt;
        OnGetItemType(this, instItem, typ);
        item->SetTyp(typ);
    }
    item->SetSourceItem(source);
    if (AddItem(item, false) < 0) {
        delete item;
        return FindItemEx(symbol, pipeSymbol);
    }
    return item;
}

void TMatCat::RefreshIndex()
{
    if (!HasCollection())
        return;
    TCatCollection &items = GetItems();
    for (qint32 i = 0; i < items.Count(); ++i)
        if (auto *item = dynamic_cast<TCatItem *>(items.At(i)))
            item->SetOwnerCat(this);
    for (qint32 i = items.Count() - 1; i >= 0; --i) {
        auto *entry = dynamic_cast<TCustomMatCatItem *>(items.At(i));
        if (!entry)
            continue;
        const TCatItem *source = entry->ResolveSourceItem();
        if (source && source->GetTyp() == 255)
            FreeItemAt(i);
    }
}
