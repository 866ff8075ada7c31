#pragma once
// Project parts whose items come in several kinds keep one default data item per kind: the values
// a new item of that kind starts with, above all the catalogue symbol of the product to use. The
// module keeps them in step with its kind look-up and stores them in pass 1 after the base's
// empty list (int32 count, then each item's own stored form without class codes).
#include "project/document/CustomDatItem.h"

#include "records/lookups/CatLookUp.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QRect;
class TCustomCat;
class TCustomQXDBRecord;
class TCustomQXField;
class TEventStringField;
class TLabelField;
class TQXDBRecordsGroup;
class TStreamableObject;
class TCustomLookUp;
class TCustomLookUpGroup;
class TDatProjectItem;
class TDBTabData;
class TDM_CustomDatCat;
class TDBTabDataEx;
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

    // The default items as catalogue look-ups offer them (extended type and display symbol, in
    // kind order), read each time the look-ups build their entries, so that loads and clears,
    // which replace the items, are followed; nothing once this module is gone.
    TCatLookUp::TDefaultTypeSource DefaultTypeSource() const;
    // Every catalogue look-up of a catalogue module's selections offers these default items.
    void HandDefaultItemsTo(TDM_CustomDatCat &module) const;

    // ---- handlers of the default-item tables and of the symbol field
    // The two items compared by the record's field of the shown column Key.
    qint32 TD_DefItemsTypCompare(TStreamableObject *a, TStreamableObject *b, qint32 key) const;
    // A non-negative key re-sorts the rows through the table's comparison (the key it holds,
    // earlier keys breaking ties) and refreshes the table.
    void TD_DefItemsTypCompareKeyChange(qint32 key);
    qint32 DefItemsTypCompareKey() const { return FCompareKey; }
    // The record and object of a row of the grouped table: a blank line (with the object of the
    // next row), a category header or a default item with the indent before it.
    void TD_DefCategoryItemsTypGetRowRecordAndObject(qint32 row, TCustomQXDBRecord *&record,
                                                     TStreamableObject *&object);
    // The columns a header or blank row of the grouped table spans: the wider of the indent record
    // and the default-item record (total display widths), plus one.
    qint32 DefCategoryHeaderSpan() const;
    // The caption of the category whose header row was asked for last.
    QString CurrentCategoryCaption() const;
    // Paints the category caption with markup, 2 pixels in, at 1.3 times the font size.
    void PF_DefcategoryItemCaptionDraw(QPainter &canvas, const QRect &rect);
    // The catalogue's selection window offering only the kind of the current default item (no
    // restriction while that is undefined); the chosen symbol goes to SetText. False without a
    // catalogue or when nothing was chosen.
    bool PF_DefSymbolPullDown(const std::function<void(const QString &)> &setText, const QString &text);
    bool PF_DefSymbolHelp(const std::function<void(const QString &)> &setText, const QString &text)
    {
        return PF_DefSymbolPullDown(setText, text);
    }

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
    TDBTabDataEx *TD_DefCategoryItemsTyp = nullptr;
    // The categories of kinds: each look-up one category, its entries the kinds in it.
    TCustomLookUpGroup *LUpG_DefCategoryItems = nullptr;
    // Row records of the grouped table: a category header, a blank line, and the indent that goes
    // before a default item (GR_DefCategoryItemsTyp = indent, then R_DefItemsTyp).
    TQXDBRecord *R_DefCategoryItemsTypHeader = nullptr;
    TEventStringField *PF_DefcategoryItemCaption = nullptr;
    TQXDBRecord *R_DefCategoryItemsTypHeader0 = nullptr;
    TLabelField *PF_EmptyLine = nullptr;
    TQXDBRecord *R_DefCategoryItemsTyp = nullptr;
    TLabelField *PF_Indent = nullptr;
    TQXDBRecordsGroup *GR_DefCategoryItemsTyp = nullptr;

private:
    static qint32 KindOf(const TDatProjectItem *item);
    void FreeItems();
    void InsertSorted(std::unique_ptr<TDatProjectItem> item);

    // Sorted by kind, no two of one kind; owned.
    std::vector<std::unique_ptr<TDatProjectItem>> FItems;
    QList<TDatProjectItem *> FTableRows;
    QList<TCategoryRow> FCategoryRows;
    qint32 FCompareKey = 0;
    QPointer<TCustomLookUp> FCaptionCategory;
};
