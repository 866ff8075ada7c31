#pragma once
// The automation elements chosen for room groups: the counts of one group handed to the elements
// (TASESelectionParams), one chosen element with its count and price (TASESelectionResult), the
// rows of one group (TASESingleGroupResult) and the rows of all groups with their summary
// (TASEAllGroupsResult). Rows are never stored; they are rebuilt by each run of the material set.
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class TConnectionBarMatSet;
class TLinesItem;

class TASESelectionParams {
public:
    // 1: one per room group.
    qint32 UnitCount = 0;
    // Bars in the group's bar set.
    qint32 ConnectionBarCount = 0;
    // Heating circuits of the group.
    qint32 CircuitCount = 0;
    // Room thermostats of the group.
    qint32 ThermostatCount = 0;
    // Actuators of the group.
    qint32 ActuatorCount = 0;
    // Rooms of the group with underfloor heating (universal elements counted per room).
    qint32 RoomCount = 0;
};

class TASESelectionResult {
public:
    // The element or bar size row; not owned.
    const TLinesItem *Element = nullptr;
    QString CatSymbol;
    qint32 Count = 0;
    QString Description;
    QString Producer;
    QString DisplaySymbol;
    QImage Picture;
    // Price of one piece (0 when the element has none).
    double Price = 0;
    QString Size;
    double PiecesInPackage = 0;
    qint32 PriceCurrency = 0;
};

class TASESingleGroupResult {
public:
    TASESingleGroupResult();
    ~TASESingleGroupResult();

    QString SymbolGrupy;
    std::vector<std::unique_ptr<TASESelectionResult>> Rows;

    qint32 GetRowCount() const { return qint32(Rows.size()); }
    TASESelectionResult *GetRow(qint32 index) const;
    TASESelectionResult *AddRow();
    // The first row of an element; none when there is none.
    TASESelectionResult *FindRow(const TLinesItem *element) const;
    // One row per bar entry of the set: a row of the entry's size row gets 1 more, else a new
    // row with Count 1 (the bar element's producer, description, picture, display symbol and
    // pieces per package, the size row's price, size and order number). An entry without a size
    // adds nothing.
    void AddConnectionBars(const TConnectionBarMatSet &bars);
    bool IsEmpty() const { return SymbolGrupy.trimmed().isEmpty(); }
};

class TASEAllGroupsResult {
public:
    TASEAllGroupsResult();
    ~TASEAllGroupsResult();

    std::vector<std::unique_ptr<TASESingleGroupResult>> GroupResults;
    std::vector<std::unique_ptr<TASESelectionResult>> SummaryRows;

    TASESingleGroupResult *AddGroup(const QString &symbol);
    qint32 GetGroupCount() const { return qint32(GroupResults.size()); }
    TASESingleGroupResult *GetGroupResult(qint32 index) const;
    qint32 GetSummaryCount() const { return qint32(SummaryRows.size()); }
    TASESelectionResult *GetSummaryRow(qint32 index) const;
    // The first summary row of an element; none when there is none.
    TASESelectionResult *FindSummaryRow(const TLinesItem *element) const;
    // Frees the summary, then sums the groups' rows by Element in order: a present row gets the
    // Count added, another is copied whole.
    void CalcSummary();
};
