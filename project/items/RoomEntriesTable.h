#pragma once
// The table of the radiators or underfloor coils of the room being edited. Its rows are the
// entries of the rooms module's current room (reached through ProjectItemServices().
// CurrentRoomEntries); without a current room it is empty and refuses inserts. A window showing
// it is not filled with new rows: a row is inserted only when the designer asks. Deleting a coil
// recalculates the room at once; deleting a radiator does not.
//
// Room receivers take some values from the design settings whatever is typed into them (their
// supply temperature and cooling): the columns of those fields are read-only in every row, and a
// text typed or pasted into them is not stored.
//
// Also the room record the table shows, which radiators and coils make alike.
#include "project/items/ProjectItemServices.h"
#include "tables/DBTabData.h"

#include <QList>
#include <QPointer>

class TCustomQXDBRecord;
class TPropertyBooleanField;
class TQXDBRecord;

class TRoomEntriesTable : public TDBTabData {
    Q_OBJECT
public:
    TRoomEntriesTable(TRoomEntryKind kind, QObject *owner = nullptr);
    ~TRoomEntriesTable() override;
    TRoomEntryKind Kind() const { return FKind; }
    // The fields whose cells room receivers do not take.
    void SetSettingsFields(const QList<TCustomQXField *> &fields);
    bool IsSettingsField(const TCustomQXField *field) const;

    void GetCellEditOptions(qint32 row, qint32 col, qint32 &maxLen, quint16 &style, quint8 &btnStyle,
                            void *&params) override;
    bool CheckCell(qint32 row, qint32 col, const QString &cellUpcase, const QString &cell) override;

private:
    TRoomEntryList *Entries() const;
    TRoomEntryKind FKind;
    QList<QPointer<TCustomQXField>> FSettingsFields;
};

// The room record of a receivers' module, "R_Data_Room", shown by the table: the item it links is
// linked into the module's item record too. Its first field is the item's selection switch
// "Auslegen" (PF_NeedSelection, the item's D_NeedSelection).
TQXDBRecord *NewReceiversRoomRecord(QObject *module, TCustomQXDBRecord *itemRecord, TRoomEntriesTable *table,
                                    TPropertyBooleanField *&needSelection);
