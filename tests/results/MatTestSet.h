#pragma once
// Material collection fixtures: installation items of a product symbol, a state (0 new, else
// existing), a size and a price; a product catalogue; and the event wiring of a simple set (one
// row per display symbol, one sub-row per size, counts by state, row prices summed).
#include "catalogue/catalogues/CustomCat.h"
#include "lib/collections/Compare.h"
#include "lib/numbers/UndefinedValues.h"
#include "results/MatCat.h"
#include "results/MatItems.h"

#include <memory>
#include <vector>

class TFakeInstItem : public TLinesItem {
public:
    TFakeInstItem(const QString &symbol, qint32 state, const QString &size = {}, double price = UndefReal)
        : Symbol(symbol)
        , State(state)
        , Size(size)
        , Price(price)
    {
    }
    QString GetSymbol() const override { return Symbol; }
    qint32 GetState() const override { return State; }
    QString GetSize() const override { return Size; }
    double GetItemPrice() const override { return Price; }
    qint32 GetTyp() const override { return Typ; }
    QString Symbol;
    qint32 State;
    QString Size;
    double Price;
    qint32 Typ = 7;
};

// Items made from (symbol, state, size, price) lists; they do not move once made.
struct TItemSpec {
    const char *Symbol;
    qint32 State;
    const char *Size;
    double Price = UndefReal;
};
using TFakeItems = std::vector<std::unique_ptr<TFakeInstItem>>;
TFakeItems MakeItems(std::initializer_list<TItemSpec> specs);

// A product catalogue item: symbol, producer, description and type.
class TCatProdItem;
// A producer "Heizungstechnik GmbH", Hauptstraße 1, 10115 Berlin, phone 030 100, with the web page
// given and an e-mail address and fax number where given.
TCatProdItem *NewProducer(const QString &symbol, const QString &www, const QString &email = {},
                          const QString &fax = {});
TCatItem *NewProduct(const QString &symbol, const QString &producer, const QString &description, qint32 typ,
                     const QString &typText = {});

// Rows compare by display symbol, sub-rows by their size, as a set does while it collects.
class TCollectCompare : public TCompare {
public:
    TCollectCompare();
};
class TSizeCompare : public TCompare {
public:
    TSizeCompare();
};

// The events of a simple set on a list; Created counts the candidate rows made.
struct TCountingSet {
    explicit TCountingSet(TMatItems &list);
    int Created = 0;
    int Increments = 0;
};

// Offers one item by its own symbol.
inline void Offer(TMatItems &list, TFakeInstItem &item) { list.AddInstItemBySymbol(item.Symbol, &item); }
