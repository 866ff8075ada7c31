#pragma once
// The fields of the catalogue pipe window: the pipe's own fields on the pipe module's R_CatItem
// (symbol, description, producer, type, material, family, picture, physical and strength data,
// usage flags, catalogue flags, connection system) and the record and table of its diameter rows.
// Made once per module, as a child of it, on first use.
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
    // The diameter rows of the pipe linked to R_CatItem.
    TDBTabData *TD_DnItems = nullptr;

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
    TDM_CatPipes *FModule;
};
