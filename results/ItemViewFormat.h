#pragma once
// The view format of a printout's sections: which sections are switched on, kept in a bound
// memory table of parameters (columns ID int32 and VALUE Boolean, not owned). Stored as the base
// node, the row count (int32) and per row its ID (int32) and VALUE (one byte). Its code is 160,
// but the class is not registered: its owner reads and writes it directly.
#include "records/viewformats/ViewFormats.h"

#include <QPointer>

class TReportMemTable;

class TItemViewFormat : public TCustomItemViewFormat {
    ZRG_STREAMABLE()
public:
    using TCustomItemViewFormat::TCustomItemViewFormat;
    static quint32 GetRegistrationCode() { return StaticClass().Code; }

    // Binds Table when it has a column VALUE; otherwise shows the message and stays unbound.
    void BindParamsTable(TReportMemTable *table);
    TReportMemTable *ParamsTable() const { return FParamsTable.data(); }
    // The base clearing, then VALUE := true in every row of the bound table (its position kept).
    void Clear() override;
    void Store(TObjectStream &stream) override;
    // Rows are found by ID; a stored ID without a row is skipped. Counts are checked against the
    // bytes left.
    void Load(TObjectStream &stream) override;

protected:
    // The base node, then the whole bound table into the target's bound table.
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QPointer<TReportMemTable> FParamsTable;
};

// The columns of a printout's option tree (the table a view format binds): ID, ID_PARENT, NAME,
// VALUE, PARAM_ID and FIND_TEXT, the text a row's section is found by in the preview.
void AddOptionTreeFields(TReportMemTable &table);
