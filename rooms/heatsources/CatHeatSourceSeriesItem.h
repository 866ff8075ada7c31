#pragma once
// A named series of heat sources: rows naming member items of the catalogue. Resolving the rows
// (SetOwnerCat) takes the type of the first found member while the series' own type is 0, the
// members' producer and the OR of their flag words; a row whose symbol the catalogue lacks is
// reported (67699) and stays unresolved.
#include "catalogue/items/SeriesRows.h"
#include "rooms/heatsources/CatHeatSourceItem.h"

class TObjectCollection;
class TSeriesItem;

class TCatHeatSourceCOSeriesItem : public TCatHeatSourceCOItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatHeatSourceCOSeriesItem();
    ~TCatHeatSourceCOSeriesItem() override;

    bool GetIsSeries() const override { return true; }

    qint32 RowCount() const;
    TSeriesItem *Row(qint32 index) const;
    // The heat source a row is bound to; none when unresolved.
    TCatHeatSourceCOItem0 *RowItem(qint32 index) const;
    // Inserted at the index inside the list, appended otherwise; the series owns the row.
    void PutRow(qint32 index, TSeriesItem *row);
    void DeleteRow(qint32 index);
    TObjectCollection &Rows() { return FRows.Collection(); }

    qint32 GetSubItemCount() const override { return RowCount(); }
    TLinesItem *GetSubItem(qint32 index) const override;
    void SetOwnerCat(TCustomCat *cat) override;
    // Compacts the rows, resets the type to 0 and resolves the rows again.
    void Compact() override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TSeriesRows FRows;
};
