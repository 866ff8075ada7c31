#pragma once
// The element catalogue the system slots look into while a test runs: elements by symbol.
#include "underfloor/elements/CatUFSystemElementItems.h"

#include <QHash>

#include <memory>
#include <vector>

class TElementShelf : public TUFSystemElementCatalogue {
public:
    TElementShelf() : FScope(this) {}
    TCustomCatElementMatItem *FindElement(const QString &symbol) override
    {
        return Items.value(symbol.trimmed().toUpper());
    }
    template <class T> T *Add(std::unique_ptr<T> item)
    {
        T *raw = item.get();
        Items.insert(raw->GetSymbol().toUpper(), raw);
        Owned.push_back(std::move(item));
        return raw;
    }
    QHash<QString, TCustomCatElementMatItem *> Items;
    std::vector<std::unique_ptr<TCustomCatElementMatItem>> Owned;

private:
    TUFSystemElementCatalogueScope FScope;
};
