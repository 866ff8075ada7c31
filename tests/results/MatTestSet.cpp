/*
 * Builds catalogue items, installation items and compare functions for collection tests, and wires
 * a material list to a plain counting scheme. The list drives the flow through its events: one
 * makes a candidate row, others count items into rows and sub-rows, and the rest decide which
 * sub-rows match and how they sort. The wired handlers share the two counters of the counting set.
 */
#include "MatTestSet.h"

#include "catalogue/items/CatItemLayers.h"
#include "catalogue/producers/CatProdItem.h"

namespace {
class TTypedProduct : public TSDPCatItem {
public:
    QString TypText;
    QString GetTypText() const override { return TypText; }
};
} // namespace

// The item comes back as a raw pointer that nothing here keeps, so the caller has to hand it to an
// owner.
TCatProdItem *NewProducer(const QString &symbol, const QString &www, const QString &email, const QString &fax)
{
    auto *item = new TCatProdItem;
    item->SetSymbol(symbol);
    item->SetDescription(QStringLiteral("Heizungstechnik GmbH"));
    item->SetD_Address(QStringLiteral("Hauptstraße 1"));
    item->SetD_PostCode(QStringLiteral("10115"));
    item->SetD_Locality(QStringLiteral("Berlin"));
    item->SetD_Phone(QStringLiteral("030 100"));
    if (!fax.isEmpty())
        item->SetD_Fax(fax);
    item->SetD_WWW(www);
    if (!email.isEmpty())
        item->SetD_Email(email);
    return item;
}

TFakeItems MakeItems(std::initializer_list<TItemSpec> specs)
{
    TFakeItems items;
    // Each item gets its own heap allocation, so pointers handed to a list stay valid while the
    // vector grows or is moved.
    for (const TItemSpec &spec : specs)
        items.push_back(std::make_unique<TFakeInstItem>(QString::fromUtf8(spec.Symbol), spec.State,
                                                        QString::fromUtf8(spec.Size), spec.Price));
    return items;
}

TCatItem *NewProduct(const QString &symbol, const QString &producer, const QString &description, qint32 typ,
                     const QString &typText)
{
    auto *item = new TTypedProduct;
    item->SetSymbol(symbol);
    item->SetProducer(producer);
    item->SetDescription(description);
    item->SetTyp(typ);
    item->TypText = typText;
    return item;
}

TCollectCompare::TCollectCompare()
{
    SetCompareHistory(false);
    // The arguments arrive untyped, so a list using this must store its rows as TCustomMatItem
    // pointers; the static_cast checks nothing.
    OnCompare = [](const void *a, const void *b, qint32, qint32 &result) {
        result = CompareTextLocale(static_cast<const TCustomMatItem *>(a)->GetDisplaySymbol(),
                                   static_cast<const TCustomMatItem *>(b)->GetDisplaySymbol());
    };
}

TSizeCompare::TSizeCompare()
{
    SetCompareHistory(false);
    OnCompare = [](const void *a, const void *b, qint32, qint32 &result) {
        result = CompareTextLocale(static_cast<const TLinesItem *>(a)->GetSize(),
                                   static_cast<const TLinesItem *>(b)->GetSize());
    };
}

TCountingSet::TCountingSet(TMatItems &list)
{
    // The handler captures this, so the counting set must stay at its address for as long as the
    // list can raise events.
    list.OnGetNewMatItem = [this](TMatItems *, TLinesItem *, TCustomMatItem *&row) {
        row = new TMatItemWithSubitems;
        ++Created;
    };
    list.OnIncMatItem = [this](TMatItems *, TLinesItem *inst, TCustomMatItem *row) {
        ++Increments;
        auto *counted = static_cast<TMatItemWithSubitems *>(row);
        // State 0 counts as planned and any other state as existing: an item of state 0 and price
        // 5 adds 1 and 5 to the planned side.
        const bool existing = inst->GetState() != 0;
        counted->IncCount(existing);
        if (existing)
            counted->AddPriceExi(inst->GetItemPrice());
        else
            counted->AddPricePro(inst->GetItemPrice());
    };
    // Only equality is reported here, 0 or 1; the order of the sub-rows comes from
    // OnCompareMatItemSubItems.
    list.OnCompareInstItemAndSubItem = [](TMatItems *, TLinesItem *inst, TCustomMatSubItem *sub, qint32 &result) {
        result = inst->GetSize() == sub->GetSize() ? 0 : 1;
    };
    list.OnGetNewMatSubItem = [](TMatItems *, TLinesItem *inst, TCustomMatSubItem *&sub) {
        auto *sized = new TMatSizeSubItem;
        sized->SetSize(inst->GetSize());
        // The price is taken from the item that opened the sub-row; OnIncMatSubItem raises only
        // the count.
        sized->SetItemPrice(inst->GetItemPrice());
        sub = sized;
    };
    list.OnIncMatSubItem = [](TMatItems *, TLinesItem *inst, TCustomMatSubItem *sub) {
        static_cast<TMatSubItem *>(sub)->IncCount(inst->GetState() != 0);
    };
    list.OnCompareMatItemSubItems = [](TMatItems *, TCustomMatSubItem *a, TCustomMatSubItem *b, qint32 &result) {
        result = CompareTextLocale(a->GetSize(), b->GetSize());
    };
}
