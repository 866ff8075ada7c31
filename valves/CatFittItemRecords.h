#pragma once
// The least of the fitting module's window records: the fields of the fitting window and its
// sub-windows on the module's R_CatItem, and the read-only table of the fitting's DN rows. Made
// once as a child of the module; every field is read-only outside the editing mode (2).
#include <QObject>

class TCatFittDnItem0;
class TCatFittItem00;
class TCustomQXField;
class TDBTabData;
class TDM_CatFitt;
class TQXDBRecord;

class TCatFittItemRecords : public QObject {
    Q_OBJECT
public:
    static constexpr qint32 KEditMode = 2;

    // The records of the module, made on first use.
    static TCatFittItemRecords *Of(TDM_CatFitt *module);
    ~TCatFittItemRecords() override;

    TCustomQXField *Field(const char *name) const;
    TCatFittItem00 *CurrentFitting() const;
    // Every field read-only unless editing; the row table always is.
    void SetMode(qint32 mode);
    void RowsChanged();

    TQXDBRecord *R_FittDnItem = nullptr;
    TDBTabData *TD_DnItems = nullptr;

private:
    explicit TCatFittItemRecords(TDM_CatFitt *module);
    TCatFittDnItem0 *CurrentDnFitting() const;
    TDM_CatFitt *FModule;
};
