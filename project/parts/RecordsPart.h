#pragma once
// The base of the project parts whose data are records built in code (the project description,
// the designer, the settings parts): pass 1 holds the records' field-value lists in the order
// PartRecords gives them, then what the part adds (StoreOwnPart); the result pass the result values
// of the first record. Clearing takes every field back to its default.
#include "project/document/CustomDatItem.h"

#include <QList>

class TQXDBRecord;

class TDM_CustomDatRecordsItem : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_CustomDatRecordsItem(QObject *owner = nullptr);
    ~TDM_CustomDatRecordsItem() override;

    // The records' values, then LoadOwnPart.
    void LoadPart(TObjectStream &stream) override;
    // The records' open edits posted first where the part asks for it, the records' values, then
    // StoreOwnPart.
    void StorePart(TObjectStream &stream) override;
    void StoreResultPart(TObjectStream &stream) override;
    void ClearData(quint8 flag) override;
    void RecalculateFormulas() override;
    void RefreshFields() override;

protected:
    // The records made, in stream order (the first one holds the results).
    virtual QList<TQXDBRecord *> PartRecords() const = 0;
    // What the part keeps after its records in pass 1.
    virtual void LoadOwnPart(TObjectStream &) {}
    virtual void StoreOwnPart(TObjectStream &) {}

    // Set by parts whose controls' edits are taken over before storing.
    bool FPostEditsOnStore = false;
};
