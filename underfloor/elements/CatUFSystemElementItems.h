#pragma once
// The catalogue-item bases of underfloor system element kinds, without and with size rows, the
// size rows that take units and description from their element, the
// element types 1 to 29 with their captions in the order the type list shows them, and the
// element catalogue that system slots find their elements in: installed by the elements module;
// until then nothing is found.
#include "lib/numbers/UndefinedValues.h"
#include "underfloor/elements/ElementMatItems.h"

#include <QList>

class TCatItem;

// A new element of a type through the factory its kind registered; none for a kind not
// registered (the kinds register in the folder's class registration).
TCatItem *NewUFSystemElement(qint32 typ);
void RegisterUFSystemElementKind(qint32 typ, TCatItem *(*factory)());

// A pipe spacing as the spacing lists show it: three decimals and a decimal point in every number
// format (the lists are joined with commas).
QString UFSpacingText(double spacing);

// Caption of an element type; empty for an unknown type.
QString UFElementTypeCaption(qint32 typ);
// The element types in the order of the type list.
const QList<qint32> &UFElementTypeOrder();

// A size row whose units, producer and description are its element's (the base row's without an
// element).
template <class Base>
class TUFElementOwnedSizeItem : public Base {
public:
    QString GetDescription() const override
    {
        return this->GetElement() ? this->GetElement()->GetDescription() : QString();
    }
    qint32 GetItemUnit() const override
    {
        return this->GetElement() ? this->GetElement()->GetItemUnit() : Base::GetItemUnit();
    }
    qint32 GetPackageUnit() const override
    {
        return this->GetElement() ? this->GetElement()->GetPackageUnit() : Base::GetPackageUnit();
    }
    qint32 GetUnitSize() const override
    {
        return this->GetElement() ? this->GetElement()->GetUnitSize() : Base::GetUnitSize();
    }

protected:
    // The base row's test and a blank description.
    bool IsBaseEmpty() const { return Base::IsEmpty() && IsBlankText(this->GetD_Description()); }
};

class TCustomUFElementSizeItem : public TUFElementOwnedSizeItem<TCustomElementMatItemSize> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCustomUFElementSizeItem();
    ~TCustomUFElementSizeItem() override;
};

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

protected:
    // The row order of the kind's size table in the elements module; none without a table.
    bool HasSizeOrder() const override;
    bool SizeLess(const TCustomElementMatItemSize &a, const TCustomElementMatItemSize &b) const override;
    // The common end of MakeResultItem: Matched, and for a chosen row one result row of the need
    // with the row's packages, added to the group (freed without one). Returns the row.
    IElementSizeItem *AddResultRow(TCustomElementMatItemSize *row, double need, TElementMatSetSingleGroupResult *group);
    // The same for a row whose own usage count is per metre of pipe: the count times the pipe
    // length, whole. A row without its own count (or no pipe length) makes no row, is not matched
    // and gets warning 199471.
    IElementSizeItem *AddPerMetreResultRow(TCustomElementMatItemSize *row, double pipeLength,
                                           TElementMatSetSingleGroupResult *group);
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
