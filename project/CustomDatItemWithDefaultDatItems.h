#pragma once
// Project parts whose items come in several kinds keep one default data item per kind: the values
// a new item of that kind starts with, above all the catalogue symbol of the product to use. The
// module keeps them in step with its kind look-up and stores them in pass 1 after the base's
// empty list (int32 count, then each item's own stored form without class codes).
#include "project/CustomDatItem.h"

#include <QList>
#include <memory>
#include <vector>

class TCustomCat;
class TCustomLookUp;
class TCustomLookUpGroup;
class TDatProjectItem;
class TDBTabData;
class TPropertyLookUpField;
class TPropertyStringField;
class TQXDBRecord;
struct TStreamClass;

class TDM_CustomDatItemWithDefaultDatItems : public TDM_CustomDatItem {
    Q_OBJECT
public:
    // Kind codes are matched without this bit.
    static constexpr qint32 KKindVariantBit = 0x4000;

    explicit TDM_CustomDatItemWithDefaultDatItems(QObject *owner = nullptr);
    ~TDM_CustomDatItemWithDefaultDatItems() override;

    // The class of the default items (a project item class); none in the base.
    virtual const TStreamClass *GetDefaultItemClass() const { return nullptr; }
    // The look-up whose entries are the item kinds; none in the base.
    virtual TCustomLookUp *GetKindLookUp() const { return nullptr; }

    int DefaultItemCount() const { return int(FItems.size()); }
    TDatProjectItem *DefaultItem(int index) const;
    // The default item of a kind, or none.
    TDatProjectItem *FindDefaultItem(qint32 kind) const;
    // The item linked to R_DefItemsTyp.
    TDatProjectItem *CurrentDefaultItem() const;
    // Rows of the grouped table: a category look-up (header), none (blank line) or a default item.
    struct TCategoryRow {
        TCustomLookUp *Category = nullptr;
        TDatProjectItem *Item = nullptr;
    };
    const QList<TCategoryRow> &CategoryRows() const { return FCategoryRows; }
    const QList<TDatProjectItem *> &TableRows() const { return FTableRows; }

    // The check of a symbol entered for the current default item: 0 accepted; -1 when the catalogue
    // has no such product (the field's own check decides); 11 when the product is of another kind
    // (the last check result then holds message 461102).
    qint32 CheckDefaultSymbolText(const QString &text, TCustomCat *cat) const;

    // One default item per entry of the kind look-up, in step with it.
    void SyncDefaultItems();

    void StorePart(TObjectStream &stream) override;
    void LoadPart(TObjectStream &stream) override;
    void ClearData(quint8 flag) override;
    qint32 CheckData() override;
    void RecalculateFormulas() override;

    // The record of one default item: its kind and the symbol of its product.
    TQXDBRecord *R_DefItemsTyp = nullptr;
    TPropertyLookUpField *PF_DefTyp = nullptr;
    TPropertyStringField *PF_DefSymbol = nullptr;
    // One row per kind; and the rows grouped by categories (header, items, blank line).
    TDBTabData *TD_DefItemsTyp = nullptr;
    TDBTabData *TD_DefCategoryItemsTyp = nullptr;
    // The categories of kinds: each look-up one category, its entries the kinds in it.
    TCustomLookUpGroup *LUpG_DefCategoryItems = nullptr;

private:
    static qint32 KindOf(const TDatProjectItem *item);
    void FreeItems();
    void InsertSorted(std::unique_ptr<TDatProjectItem> item);

    // Sorted by kind, no two of one kind; owned.
    std::vector<std::unique_ptr<TDatProjectItem>> FItems;
    QList<TDatProjectItem *> FTableRows;
    QList<TCategoryRow> FCategoryRows;
};
