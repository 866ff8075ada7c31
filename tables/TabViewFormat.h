#pragma once
// The view format of a table: which parts of the table (body, sort key, header lines, units,
// legend, each column, each row group) are visible on screen, on paper and in the exports. The
// tree mirrors the table's column mask, row mask and sort key; its nodes' states are stored with
// the table's sort key.
//
// The table owns the tree (SetHasViewFormat): body, sort key (a value node of PF_CompareKey), header
// with units, legend, the column label with one node per column (a record field's own node hangs
// there through a link, so the record's tree keeps it) and, apart from the tree, the row groups.
// Rebuild(true) mirrors the masks onto the devices; the table reads its header and units switches
// back and stores its sort key as the whole format (StoreCompareKey), matched by key path on reading.
#include "records/viewformats/ViewFormats.h"
#include "records/viewformats/VisibilityFormatModule.h"

class TCustomTabData;

// Symbols of the fixed nodes and the first symbols of column and row-group nodes.
namespace TabFormatSymbols {
constexpr qint32 Root = 0;
constexpr qint32 Body = 1;
constexpr qint32 CompareKey = 2;
constexpr qint32 Header = 3;
constexpr qint32 Legend = 4;
constexpr qint32 Columns = 5;
constexpr qint32 Rows = 6;
constexpr qint32 Units = 101;
constexpr qint32 FirstColumn = 10000;
constexpr qint32 FirstRow = 20000;
} // namespace TabFormatSymbols

// Base of the table's item nodes; the owner component is the table.
class TCustomTabItemVisibilityFormat : public TCustomItemViewVisibilityFormat {
    ZRG_STREAMABLE()
public:
    using TCustomItemViewVisibilityFormat::TCustomItemViewVisibilityFormat;
    TCustomTabData *TabData() const;
};

class TTabItemVisibilityFormat : public TCustomTabItemVisibilityFormat {
    ZRG_STREAMABLE()
public:
    using TCustomTabItemVisibilityFormat::TCustomTabItemVisibilityFormat;
};

// The header lines; owns the node of the units row.
class TTabHeaderVisibilityFormat : public TTabItemVisibilityFormat {
    ZRG_STREAMABLE()
public:
    explicit TTabHeaderVisibilityFormat(QObject *owner = nullptr, qint32 number = -1, qint32 captionId = -1,
                                        qint32 hintId = -1);
    ~TTabHeaderVisibilityFormat() override;
    TTabItemVisibilityFormat *UnitsVisibility() const { return FUnits; }

private:
    TTabItemVisibilityFormat *FUnits = nullptr;
};

// One data column of a table without a record field for it.
class TColumnVisibilityFormat : public TCustomTabItemVisibilityFormat {
    ZRG_STREAMABLE()
public:
    using TCustomTabItemVisibilityFormat::TCustomTabItemVisibilityFormat;
    qint32 Index = 0;
    QString GetCaption() const override;
    QString GetHint() const override;
};

// One row group (an entry of the table's RowFormatTitles).
class TRowVisibilityFormat : public TCustomTabItemVisibilityFormat {
    ZRG_STREAMABLE()
public:
    using TCustomTabItemVisibilityFormat::TCustomTabItemVisibilityFormat;
    qint32 Index = 0;
    QString GetCaption() const override;
    QString GetHint() const override;
};

// The label node above the column nodes; owns its column nodes (record fields' nodes hang below
// it through links, the fields keep them).
class TColumnsLabelViewFormat : public TCustomLabelViewFormat {
    ZRG_STREAMABLE()
public:
    using TCustomLabelViewFormat::TCustomLabelViewFormat;
    ~TColumnsLabelViewFormat() override;
    // Frees the own column nodes and the links to field nodes.
    void ClearChildren();
    // The visibility node of column I; none past the last.
    TCustomItemViewVisibilityFormat *ColumnFormat(qint32 i) const;
};

// Row groups: a label node kept apart from the tree; owns its row-group nodes.
class TRowsLabelViewFormat : public TCustomLabelViewFormat {
    ZRG_STREAMABLE()
public:
    using TCustomLabelViewFormat::TCustomLabelViewFormat;
    ~TRowsLabelViewFormat() override;
    void ClearChildren();
};

class TTabViewFormat : public TCustomItemViewVisibilityFormat, public TSortColumnsSource {
    Q_GADGET
    Q_PROPERTY(qint32 CompareKey READ GetCompareKey WRITE SetCompareKey)
    ZRG_LINES_ITEM()
public:
    // Builds the fixed tree for the table (which owns the format).
    explicit TTabViewFormat(TCustomTabData *table = nullptr);
    ~TTabViewFormat() override;

    TCustomTabData *TabData() const;
    qint32 GetCompareKey() const;
    void SetCompareKey(qint32 key);

    TTabItemVisibilityFormat *BodyVisibility() const { return FBody; }
    TCustomItemViewFormat *CompareVisibility() const { return FCompare; }
    TTabHeaderVisibilityFormat *HeaderVisibility() const { return FHeader; }
    TTabItemVisibilityFormat *UnitsVisibility() const { return FHeader->UnitsVisibility(); }
    TTabItemVisibilityFormat *LegendVisibility() const { return FLegend; }
    TColumnsLabelViewFormat *ColumnsViewFormat() const { return FColumns; }
    TRowsLabelViewFormat *RowsViewFormat() const { return FRows; }
    bool NewDataTypeBegin() const { return true; }

    QString GetCaption() const override;
    QString GetHint() const override;
    // A user's change of a visibility reaches the table as format change 11.
    void VisibilityChanged() override;
    // Hangs a node of another owner below the root.
    void AddFormat(TCustomItemViewFormat *node);

    // Builds the column and row-group nodes again; with Apply the table's masks set their
    // visibility on every device.
    void Rebuild(bool apply);
    void SetRowsVisibility(int device, qint32 rowMask);
    void SetColumnsVisibility(int device, qint64 colMask);

    QList<TSortColumn> SortColumns() const override;

private:
    TTabItemVisibilityFormat *FBody = nullptr;
    TCustomItemViewFormat *FCompare = nullptr;
    TTabHeaderVisibilityFormat *FHeader = nullptr;
    TTabItemVisibilityFormat *FLegend = nullptr;
    TColumnsLabelViewFormat *FColumns = nullptr;
    TRowsLabelViewFormat *FRows = nullptr;
    int FRebuilding = 0;
};
