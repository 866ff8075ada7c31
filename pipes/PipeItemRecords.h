#pragma once
// The fields of the catalogue pipe window: the pipe's own fields on the pipe module's R_CatItem
// (symbol, description, producer, type, material, family, picture, physical and strength data,
// usage flags, catalogue flags, connection system) and the record and table of its diameter rows.
// Made once per module, as a child of it, on first use.
#include <QColor>
#include <QObject>

class TCatPipeItem;
class TDBTabData;
class TDM_CatPipes;
class TQXDBRecord;
class TCustomQXField;
class TPipeDnItem;

class TPipeItemRecords : public QObject {
    Q_OBJECT
public:
    explicit TPipeItemRecords(TDM_CatPipes *module);
    ~TPipeItemRecords() override;

    // The records of the module (made when it has none yet); none without a module.
    static TPipeItemRecords *Of(TDM_CatPipes *module);

    TQXDBRecord *R_DnItem = nullptr;
    // The water and room temperatures of the heat-output columns (hidden in this edition).
    TQXDBRecord *R_CalcData = nullptr;
    // T!-z and T!-p (25..150 °C), read from the settings at creation.
    TQXDBRecord *R_CatPipesOptions = nullptr;
    // The diameter rows of the pipe linked to R_CatItem: rows are inserted (at most 254) and
    // deleted only while the pipe's own catalogue is in the item-editing mode.
    TDBTabData *TD_DnItems = nullptr;
    // The current pipe's row count (0 without a pipe) and its row at an index.
    qint32 TD_DnItemsGetCount() const;
    TPipeDnItem *TD_DnItemsGetRecordLinkedObject(qint32 row) const;
    bool TD_DnItemsInsRow(qint32 row);
    bool TD_DnItemsDelRow(qint32 row);

    // Wall G = (Doutmm - Dinsmm) / 2 and S = (Dnom - Dinsmm) / 2; undefined when an input is empty.
    static double PF_GmmCalculate(const TPipeDnItem *row);
    static double PF_SmmCalculate(const TPipeDnItem *row);
    double PF_QhCalculate(const TPipeDnItem *row) const;
    double PF_QvCalculate(const TPipeDnItem *row) const;
    // A temperature changed: the table is painted again.
    void PF_TzChange(TCustomQXField *sender);
    // The colour of a row: withdrawn, else not recommended, else on order; none otherwise.
    static QColor RowColour(const TPipeDnItem *row);
    // Every cell of a row takes the row's colour as background.
    void PF_DnDnomGetTabCellStyle(TCustomQXField *sender, QChar &style);

    // A field of R_CatItem by name; none when absent.
    TCustomQXField *Field(const char *name) const;
    TCatPipeItem *CurrentPipe() const;
    // Links R_CatItem to the pipe (none allowed) and the row table follows.
    void LinkPipe(TCatPipeItem *pipe);
    // The row table counts the current pipe's rows again.
    void RowsChanged();

    // Heat output (W/m) of 1 m of bare pipe at the row at Tz and Ti, all of it vertical or all
    // horizontal; undefined when the row is not one of the current pipe's or the output fails.
    double RowHeatOutput(const TPipeDnItem *row, bool vertical) const;

private:
    bool RowsEditable() const;
    TDM_CatPipes *FModule;
};
