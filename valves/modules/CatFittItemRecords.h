#pragma once
// The fitting module's window records: the fields of the fitting window and its sub-windows on
// the module's R_CatItem with the tables of the fitting's DN rows, additional fittings and the
// components of the chosen row of a fitting set; the series records; the connection element's
// record; the approach set's record with its rows, the components of the chosen row and its
// common components. Made once as a child of the module; every field is read-only and no row is
// inserted or deleted outside the editing mode (2).
#include <QObject>
#include <QStringList>

#include <functional>

class TApproachSetDnItem;
class TCatApproachSetItem0;
class TCatFittDnItem0;
class TCatFittItem00;
class TCatFittSeriesItem;
class TCatItem;
class TCustomQXField;
class TDBTabData;
class TDM_CatFitt;
class TFittDn1Item;
class TLookUp;
class TQXDBRecord;
class TSetComponents;

class TCatFittItemRecords : public QObject {
    Q_OBJECT
public:
    static constexpr qint32 KEditMode = 2;

    // The records of the module, made on first use.
    static TCatFittItemRecords *Of(TDM_CatFitt *module);
    ~TCatFittItemRecords() override;

    // The field of R_CatItem of the name; none when there is none.
    TCustomQXField *Field(const char *name) const;
    // The field of any of the records of the name; none when there is none.
    TCustomQXField *AnyField(const char *name) const;
    TCatFittItem00 *CurrentFitting() const;
    qint32 Mode() const { return FMode; }
    // Every field read-only unless editing; the DN row table always is.
    void SetMode(qint32 mode);
    // Repaints every table.
    void RowsChanged();

    // ---- the fitting (R_CatItem): its DN rows, additional fittings and set components
    TQXDBRecord *R_FittDnItem = nullptr;
    // The order number and price of the fitting itself.
    TQXDBRecord *R_CatFittDn0Item = nullptr;
    // The DN rows of a one-diameter fitting (a new row while it has fewer than 32) and of the
    // other DN fittings (no limit; rows shown sorted by their first and second DN index, then by
    // the outlet count of manifold rows or the third DN index). Both list any DN fitting's rows.
    TDBTabData *TD_Dn1Items = nullptr;
    TDBTabData *TD_Dn2Items = nullptr;
    // The table that shows the rows of the item: TD_Dn1Items for one-diameter fittings.
    TDBTabData *DnTableOf(const TCatItem *item) const;
    // The fitting's row indexes in the order TD_Dn2Items shows them.
    static QList<int> Dn2RowOrder(const TCatFittDnItem0 &fitting);
    // The fitting's row index of a row of the table; -1 outside the rows.
    int FittingRowOfTableRow(const TDBTabData *table, int row) const;
    // The joint symbols of a catalogue pipe (linked by the pipe module): one field per joint,
    // named PF_ and the joint's symbol name; the inch and metric ones pick from the fittings.
    TQXDBRecord *R_ConnSystem = nullptr;
    TQXDBRecord *R_AddFittItem = nullptr;
    TDBTabData *TD_AddFittItems = nullptr;
    TQXDBRecord *R_FittSetItem = nullptr;
    TDBTabData *TD_FittSetItem = nullptr;
    // The connection types of the pipe module's joints, the look-up of the end fields.
    TLookUp *LUp_PipeConnTypes = nullptr;
    // The row of a fitting set whose components TD_FittSetItem lists; -1 none.
    void SetCurrentFittSetRow(int index);
    int CurrentFittSetRowIndex() const { return FFittSetRow; }
    TSetComponents *CurrentFittSetComponents() const;

    // ---- a series of fittings: its member rows and a read-only view of the chosen member
    TQXDBRecord *R_Series = nullptr;
    TDBTabData *TD_Series = nullptr;
    TQXDBRecord *R_SeriesCatItem = nullptr;
    void SetCurrentSeriesRow(int index);
    int CurrentSeriesRowIndex() const { return FSeriesRow; }

    // ---- a connection element
    TQXDBRecord *R_CatConnItem = nullptr;

    // ---- an approach set: its rows, the components of the chosen row and the common ones
    TQXDBRecord *R_CatSetItem = nullptr;
    TQXDBRecord *R_Set = nullptr;
    TDBTabData *TD_Set = nullptr;
    TQXDBRecord *R_SetItem = nullptr;
    TDBTabData *TD_SetItem = nullptr;
    TQXDBRecord *R_CommonSetItem = nullptr;
    TDBTabData *TD_CommonSetItem = nullptr;
    TCatApproachSetItem0 *CurrentSet() const;
    void SetCurrentSetRow(int index);
    int CurrentSetRowIndex() const { return FSetRow; }
    TApproachSetDnItem *CurrentSetRow() const;

    // Links the records of the item's kind (a fitting, a series, a connection element or an
    // approach set) and forgets the chosen rows; none unlinks every record.
    void BindItem(TCatItem *item);
    TCatItem *BoundItem() const { return FItem; }

    // The type of the approach, a blank and the three connection texts of the chosen set row;
    // else the size text of the chosen row of a fitting set; else empty.
    QString ActiveSetTypeAndDnText() const;
    // The cell style of connections a set row's approach does not use.
    static constexpr char16_t KGreyedCellStyle = 45;
    // Connection 1 is greyed while the row has no approach type, 2 unless the approach has one or
    // two pipes, 3 unless it has two.
    bool SetDnGreyed(const TApproachSetDnItem &row, int connection) const;
    // "BATCONN_" and the caption of the approach type of a set row; empty without a type.
    QString TypeBlockSymbolOf(const TApproachSetDnItem &row) const;
    // The DN text of connection 1..3 that a component's index stands for in its fitting; the
    // index itself when the fitting is not found, empty for 255.
    QString ComponentDnText(const QString &fittingSymbol, int connection, int index) const;

    QList<TQXDBRecord *> AllRecords() const;

    // ---- pick lists
    // The selection window of the fittings catalogue. Unless plain, the window's item-information
    // button and the catalogue's extended selection are off while it is open and set back after.
    // True with the chosen symbol.
    bool SelectFitting(const QString &text, QString &result, bool plain) const;
    // The DN texts the fitting of a component offers at a connection among its rows whose earlier
    // connections have the indexes given (255 matches any); none for an unknown fitting.
    QStringList ComponentDnChoices(const QString &fittingSymbol, int connection, quint8 dn1, quint8 dn2) const;
    // The sizes of the size table of an end of the current fitting.
    QStringList FittingDnChoices(int end) const;
    // The list the DN pull-downs fill and open.
    TLookUp *LUp_DnChoices = nullptr;

private:
    explicit TCatFittItemRecords(TDM_CatFitt *module);
    void BuildFittingFields();
    void BuildFittingTables();
    void BuildSeriesRecords();
    void BuildConnRecord();
    void BuildConnSystemRecord();
    void BuildSetRecords();
    // The fields of a component record (set element, common element, fitting set element).
    void AddComponentFields(TQXDBRecord *record, const char *prefix, const char *pipeTypeName);
    TDBTabData *NewTable(const char *name, TQXDBRecord *record);
    // True while editing.
    std::function<bool()> Editing() const;
    // A table of the components of the row or set Owner answers (none: no rows); it owns those
    // added.
    template <class Owner> void BindComponentsTable(TDBTabData *table, Owner owner);
    // Help and pull-down of a fitting symbol open the fittings selection.
    void PickFitting(TCustomQXField *field, bool plain);
    // Help and pull-down of a DN field open the list of texts.
    void PickFromList(TCustomQXField *field, std::function<QStringList(TCustomQXField *)> texts);
    // Symbol fields that name fittings, connection elements or pictures pick from their catalogue.
    void WirePickLists();
    TCatFittDnItem0 *CurrentDnFitting() const;
    bool DeleteDnRow(const TDBTabData *table, int row);
    TCatFittSeriesItem *CurrentSeries() const;
    TFittDn1Item *CurrentFittSetRow() const;
    TDM_CatFitt *FModule;
    TCatItem *FItem = nullptr;
    int FFittSetRow = -1;
    int FSeriesRow = -1;
    int FSetRow = -1;
    qint32 FMode = 0;
};
