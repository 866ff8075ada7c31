#pragma once
// The catalogue-item bases of underfloor system element kinds, without and with size rows, the
// element types 1 to 29 with their captions in the order the type list shows them, and the
// element catalogue that system slots find their elements in: installed by the elements module;
// until then nothing is found.
#include "underfloor/ElementMatItems.h"

#include <QList>

class TCatItem;

// A new element of a type through the factory its kind registered; none for a kind not
// registered (the kinds register in the folder's class registration).
TCatItem *NewUFSystemElement(qint32 typ);
void RegisterUFSystemElementKind(qint32 typ, TCatItem *(*factory)());

// Caption of an element type; empty for an unknown type.
QString UFElementTypeCaption(qint32 typ);
// The element types in the order of the type list.
const QList<qint32> &UFElementTypeOrder();

class TCustomCatUFSystemElementItem : public TCustomCatElementMatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCustomCatUFSystemElementItem();
    ~TCustomCatUFSystemElementItem() override;
    // The data of an element is always correct.
    bool CheckData(bool &ok, TCheckCounts &counts) override;
};

class TCustomCatUFSystemElementSizesItem : public TCustomCatElementMatWithSizesItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCustomCatUFSystemElementSizesItem();
    ~TCustomCatUFSystemElementSizesItem() override;
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    // The building materials of the board rows, each once.
    void CollectMaterialSymbols(QStringList &list) const override;
    // Every board row gets a material of its own (named after the element and its thickness).
    void CreateSizeMaterials();
    // The usage-parameter rows of kinds that have them; none in the base.
    virtual qint32 GetUsageParamsCount() const { return 0; }
    virtual TStreamableObject *GetUsageParams(qint32) const { return nullptr; }
};

// ---- the element catalogue of the slots
class TUFSystemElementCatalogue {
public:
    virtual ~TUFSystemElementCatalogue();
    // The element of a symbol (case ignored); none when absent.
    virtual TCustomCatElementMatItem *FindElement(const QString &symbol) = 0;
};

TUFSystemElementCatalogue *UFSystemElementCatalogue();
void SetUFSystemElementCatalogue(TUFSystemElementCatalogue *catalogue);
// The element of a symbol through the installed catalogue; none for a blank symbol.
TCustomCatElementMatItem *FindUFSystemElement(const QString &symbol);

class TUFSystemElementCatalogueScope {
public:
    explicit TUFSystemElementCatalogueScope(TUFSystemElementCatalogue *catalogue)
        : FSaved(UFSystemElementCatalogue())
    {
        SetUFSystemElementCatalogue(catalogue);
    }
    ~TUFSystemElementCatalogueScope() { SetUFSystemElementCatalogue(FSaved); }
    TUFSystemElementCatalogueScope(const TUFSystemElementCatalogueScope &) = delete;
    TUFSystemElementCatalogueScope &operator=(const TUFSystemElementCatalogueScope &) = delete;

private:
    TUFSystemElementCatalogue *FSaved;
};
