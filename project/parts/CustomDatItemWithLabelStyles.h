#pragma once
// Module bases of the parts whose items are drawn (pipes, radiators, underfloor coils): a
// catalogue of label styles for the labels of drawn items, and the drawn items of the current
// drawing. The label-style items themselves come from the drawing subsystem through
// ProjectItemServices().NewLabelStyleItem.
#include "project/parts/CustomDatItemWithDefaultDatItems.h"

#include <memory>
#include <vector>

class QPainter;
class QRect;
class TCatItem;
class TCustomCat;
class TCustomDatInstItem;
class TCustomQXField;
class TDatProjectItemWithDataModule;
class TDBTabData;
class TProjectDrawnObject;
class TQXDBRecord;
class TStreamableObject;

class TDM_CustomDatItemWithLabelStyles : public TDM_CustomDatItemWithDefaultDatItems {
    Q_OBJECT
public:
    explicit TDM_CustomDatItemWithLabelStyles(QObject *owner = nullptr);
    ~TDM_CustomDatItemWithLabelStyles() override;

    // An empty catalogue gets the predefined style "STANDARD".
    void EnsureDefaultLabelStyle();
    // A catalogue of label styles over R_Item gets the label-style module's events, item window
    // and dialog (the module's own catalogue at creation; the parts call it for further ones).
    void SetupLabelStyles(TCustomCat *cat);
    // The symbol of the current style (empty without one).
    virtual void StoreCurrentLabelStyle(TObjectStream &stream);
    // The stored style, else "STANDARD", else the first style becomes current.
    virtual void LoadCurrentLabelStyle(TObjectStream &stream);

    // The item linked to R_Item when it is a project item with a data module (an installation
    // item); none otherwise.
    TDatProjectItemWithDataModule *DataItemOfRecord() const;
    TCustomDatInstItem *InstItemOfRecord() const;

    TCustomCat *Cat_LabelStyles = nullptr;
    TQXDBRecord *R_Item = nullptr;
};

// The parts whose items are drawn: the table of the drawn items of the current drawing (drawing
// objects, not owned; an object that is gone shows no item) with its link to the drawing editor.
class TDM_CustomDatForGraphItem : public TDM_CustomDatItemWithLabelStyles {
    Q_OBJECT
public:
    // Bits of a cell's draw state.
    static constexpr quint16 KCellSelected = 0x01;
    static constexpr quint16 KCellFocused = 0x10;

    explicit TDM_CustomDatForGraphItem(QObject *owner = nullptr);
    ~TDM_CustomDatForGraphItem() override;

    virtual bool SelectDrawnItems() { return false; }
    // Resets the item table's windows (and those of tables that show its rows).
    virtual void ResetItemsTable();
    // Resets the tables and empties the drawn items; the drawing number becomes 0.
    virtual void ClearDrawnItems();
    void ClearItems() override;
    void ClearData(quint8 flag) override;
    qint32 DrawingNumber() const { return FDrawingNumber; }
    void SetDrawingNumber(qint32 value) { FDrawingNumber = value; }

    // ---- the drawn items (in list order; sorted when the compare key changes)
    int DrawnItemCount() const { return int(FDrawnItems.size()); }
    TProjectDrawnObject *DrawnItem(int index) const;
    void AddDrawnItem(TProjectDrawnObject *object);
    // The drawn items' project items as entries of catalogue selections (extended type and
    // display symbol; each pair once), read whenever asked.
    TCatLookUp::TDefaultTypeSource DrawnItemsSource() const;

    // ---- handlers of TD_Items
    qint32 TD_ItemsGetCount() const { return DrawnItemCount(); }
    // The project item of the row's drawing object.
    TStreamableObject *TD_ItemsGetRecordLinkedObject(qint32 row) const;
    // The drawing object of the row becomes the drawing editor's current object.
    void TD_ItemsCellEnter(qint32 row);
    // The object records an undo step, then takes the text into its cell.
    void TD_ItemsChangeCell(qint32 row, qint32 col, const QString &text, bool insertMode, bool overwriteMode);
    // The objects' project items compared by R_Item's object comparison of the shown column Key,
    // then by its item comparison.
    qint32 TD_ItemsCompare(TProjectDrawnObject *a, TProjectDrawnObject *b, qint32 key) const;
    // A non-negative key re-sorts the drawn items through the table's comparison (the key it
    // holds, earlier keys breaking ties) and refreshes the table.
    void TD_ItemsCompareKeyChange(qint32 key);
    // The cell painter of R_Item's fields: a row that is neither selected nor focused, showing the
    // project item of the drawing editor's current or other remembered object, gets the editor's
    // selection marking; otherwise the default drawing stays.
    void ItemCellDraw(QPainter &canvas, const QRect &rect, quint16 state, bool &useDefaultProc);
    // Gives every field of R_Item without a painter of its own the cell painter; the concrete
    // modules call it again once they have added their fields.
    void InstallItemCellPainter();

    // The table of drawn items over R_Item, and the second record whose links go on to R_Item.
    TDBTabData *TD_Items = nullptr;
    TQXDBRecord *R_ItemStoreTxt = nullptr;

private:
    void InitDrawnItems();
    TDatProjectItem *ProjectItemOf(TProjectDrawnObject *object) const;

    std::vector<std::weak_ptr<TProjectDrawnObject *>> FDrawnItems;
    qint32 FDrawingNumber = 0;
};
