#pragma once
// The base class of every catalogue item: the catalogue that holds it, the project objects that
// refer to it, and the texts and pictures that the catalogue kinds supply.
#include "lib/DatObject.h"

#include <QPointer>

class TCustomCat;

class TCatItem : public TDatObjectWithCatItemsReferences {
    Q_GADGET
    Q_PROPERTY(QString Symbol READ GetSymbol WRITE SetSymbol)
    Q_PROPERTY(QString D_DisplaySymbol READ GetD_DisplaySymbol WRITE SetD_DisplaySymbol)
    Q_PROPERTY(QString DisplaySymbol READ GetDisplaySymbol)
    Q_PROPERTY(QString Description READ GetDescription)
    ZRG_LINES_ITEM()
public:
    TCatItem();
    TCatItem *AsCatItem() override { return this; }
    // Notifies the referring objects (code 1), leaves its catalogue and forgets the references.
    ~TCatItem() override;

    // ---- the catalogue that holds the item (none for a free item)
    TCustomCat *GetOwnerCat() const;
    // Sets the owner catalogue; kinds with rows pass it on.
    virtual void SetOwnerCat(TCustomCat *cat);
    virtual void AfterAddToCat(TCustomCat *cat) {}

    // ---- texts supplied by the catalogue kinds
    QString GetDescription() const override { return GetD_Description(); }
    virtual QString GetD_Description() const { return {}; }
    virtual QString GetPictureSymbol() const { return {}; }
    virtual QString GetProducer() const { return {}; }

    // The item named by the picture symbol in the owner's pictures catalogue; none without one.
    TLinesItem *GetPictureItem() const override;
    // The owner catalogue's MaxSymbolLength (0 there gives 32768); undefined without an owner.
    qint32 GetMaxSymbolLength() const override;
    bool HasCatalogueData() const override { return true; }

    // ---- project objects that refer to the item
    // Adds an object once (a predefined item only when forced); true when it was added.
    bool AddReference(TLinesItem *object, bool force = false);
    // Removes an object (not freed); true when it was there.
    bool RemoveReference(TLinesItem *object);
    void ClearReferences();
    bool IsReferencedBy(const TLinesItem *object) const;
    virtual qint32 GetRefCount() const { return FRefCount; }
    virtual void AddRef() { ++FRefCount; }
    virtual void Release()
    {
        if (FRefCount > 0)
            --FRefCount;
    }

protected:
    // Copies the owner catalogue (the copy is not put into its collection).
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::unique_ptr<QList<TLinesItem *>> FReferences;
    qint32 FRefCount = 0;
    QPointer<TCustomCat> FOwnerCat;
};
