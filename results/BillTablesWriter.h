#pragma once
// Writes the pipe, radiator, valve and fitting rows of the bill of materials (DM_PrnMaterials)
// from the material sets as they hold one room group's materials: the building rows (room-group id
// 0), looked up and summed over the groups, then the group's own rows, always added. Six counters
// number the rows it appends (pipe items, radiator items, valve pipes, valve items, fitting pipes,
// fitting items), each from 1, for one filling of the tables.
//
// Package counts: n starts at the row's stored count (0 for a new row) and is the smallest n not
// below it with Q <= n * S. A package size that is not positive (a roll length or pieces per
// package of 0 or undefined) counts as 1 and gives warning 200410 naming the product, once per
// product and filling.
#include <QHash>
#include <QSet>
#include <QString>

class TCustomMatItem;
class TDM_CustomResMatSet;
class TDM_PrnMaterials;
class TDM_ResMatSetDZTorFittingsCommon;
class TReportMemTable;

// The smallest n >= stored with quantity <= n * size (size > 0).
double PackageCount(double quantity, double size, double stored);

class TBillTablesWriter {
public:
    explicit TBillTablesWriter(TDM_PrnMaterials &tables);

    // Building rows (groupId 0) or the rows of one group (its room-group row's ID).
    void WritePipes(const TDM_CustomResMatSet &set, qint32 groupId);
    void WriteRadiators(const TDM_CustomResMatSet &set, qint32 groupId);
    void WriteValves(const TDM_ResMatSetDZTorFittingsCommon &set, qint32 groupId);
    void WriteFittings(const TDM_ResMatSetDZTorFittingsCommon &set, qint32 groupId);

private:
    struct TKindTables {
        TReportMemTable *Pipes = nullptr;
        TReportMemTable *Items = nullptr;
        TReportMemTable *Sizes = nullptr;
        const char *PipeLink = "";
        const char *ItemLink = "";
        qint32 *PipeCounter = nullptr;
        qint32 *ItemCounter = nullptr;
        bool SizeOneForZero = false;
    };
    void WriteValvesOrFittings(const TDM_ResMatSetDZTorFittingsCommon &set, qint32 groupId, const TKindTables &kind);
    // The item row of a material item: the building row found or appended, or a new group row.
    qint32 ItemRow(TReportMemTable *table, const TCustomMatItem &item, const char *parentField, qint32 parentId,
                   const char *producerField, bool lookUp, qint32 &counter);
    // Goes to the row of a key when it was written by this writer.
    bool GoTo(TReportMemTable *table, const QString &key);
    void Remember(TReportMemTable *table, const QString &key);
    // The package size, 1 (with the warning) when it is not positive.
    double SizeOrOne(double size, const QString &symbol, const QString &catSymbol);

    TDM_PrnMaterials &FTables;
    qint32 FPipeItems = 1, FRadiatorItems = 1, FValvePipes = 1, FValveItems = 1, FFittingPipes = 1, FFittingItems = 1;
    // Row positions by table and key (the tables are written unfiltered and unsorted).
    QHash<const TReportMemTable *, QHash<QString, int>> FRows;
    QSet<QString> FWarned;
};
