#pragma once
// The editing records of the valve catalogue's item windows: R_CatItem over the current item and
// the records of a DN row, joined in R_DnItemGroup as the item's class asks (the columns of the DN
// row table), with the tables of the presets of the row whose presets are listed, the temperature
// settings, the series members, the additional fittings and the valves built into a manifold.
//
// The windows hold no data: they bind to these fields. Every record is read-only outside the
// editing mode (2) and there no row is inserted or deleted. A DN row is inserted only while the
// size series of the item's first connection has room: the owning pipe's rows for pipe sizes, 32
// nominal sizes, 10 metric threads; copper sizes set no limit here.
//
// Zeta fields show the loss coefficient of a kv at the row's DN (the item's conversions); a zeta
// typed in stores the kv that gives it in the neighbouring kv field. Rows and presets that are
// removed, not recommended or on order are coloured in that order of precedence. The row-only
// fields (row symbol, weight, capacity, pressure limits, connection data, kv = f(Q) coefficients,
// preset order number and price) are shown only while editing.
#include <QList>
#include <QString>
#include <QObject>
#include <functional>

class TCatDztDnItemsItem;
class TCatItem;
class TCatDztOrFittItem0;
class TCustomQXField;
class TDBTabData;
class TCustomLookUp;
class TLookUp;
class TPropertyBooleanField;
class TPropertyLookUpField;
class TDztDNItem0;
class TDztKvFQDNItem;
class TEventFloatField;
class TEventIntegerField;
class TPropertyFloatField;
class TPropertyIntegerField;
class TPropertyStringField;
class TQXDBRecord;
class TQXDBRecordsGroup;
class TQXFieldsGroup;
class TStreamableObject;

// Table columns of a record without a width of their own take their caption's, at least 8 characters.
void GiveColumnWidths(TQXDBRecord *record);
// The documents of a catalogue item: how many, and the caption of the first (empty without one).
int DocumentCountOf(const TCatItem *item);
QString DocumentCaptionOf(const TCatItem *item);

class TCatDztItemRecords : public QObject {
    Q_OBJECT
public:
    static constexpr qint32 KEditMode = 2;

    explicit TCatDztItemRecords(QObject *owner = nullptr);
    ~TCatDztItemRecords() override;

    // ---- the item shown
    // Links R_CatItem to the item, rebuilds R_DnItemGroup for its class and links the DN records
    // to its first row (none without rows). The preset row is reset.
    void BindItem(TCatDztOrFittItem0 *item);
    TCatDztOrFittItem0 *CurrentItem() const { return FItem; }
    // The DN row the DN records show (the row whose presets are listed); none when none.
    void SetCurrentDnRow(int index);
    int CurrentDnRowIndex() const { return FDnRow; }
    TDztDNItem0 *CurrentDnRow() const;

    // ---- the display mode of the window (2: editing items)
    qint32 Mode() const { return FMode; }
    // Every record read-only unless editing; PF_Dn and PF_dL always are.
    void SetMode(qint32 mode);

    // ---- the DN row table
    int DnRowCount() const;
    // Inserts a DN row (an orifice row for orifices) at the index: only while editing and while
    // the size series of the first connection has room. True when a row was inserted.
    bool InsertDnRow(int index);
    // Only orifice rows are deleted, only while editing.
    bool DeleteDnRow(int index);
    // The most rows the size series of the item's first connection offers; -1 for no limit.
    int DnRowLimit() const;

    // The records of R_DnItemGroup for the class of the item, in order.
    QList<TQXDBRecord *> DnRecordsFor(const TCatDztOrFittItem0 *item) const;

    // Sets the look-ups of the type fields (the module's LUp_Types and LUp_TypesExt).
    void SetTypeLookUps(TLookUp *types, TLookUp *typesExt);
    // The field of R_CatItem of the name; none when there is none.
    TCustomQXField *Field(const char *name) const;
    // The DN rows, the presets of the listed DN row or the temperature settings changed.
    void RowsChanged();

    // kv = A0 + A1 Q + ... + A6 Q^6 of a kv = f(Q) row; undefined coefficients add nothing;
    // undefined when Q or A0 is.
    static double KvOfFlow(const TDztKvFQDNItem &row, double flow);
    // The DN index of a row of the current item (its position); 255 when it is none of them.
    quint8 DnIndexOf(const TStreamableObject *row) const;

    // ---- handlers
    // The not-updated marker is shown (red, and the producer red) exactly for an item whose producer
    // no longer updates its data; the series member's marker likewise.
    void R_CatItemLinkObject();
    void R_SeriesCatItemLinkObject();
    // The base and the extended type show the same type: a change of one refreshes the other.
    void PF_TypChange();
    void PF_TypExtChange();
    // The option fields a class shows, and the chain of the Xp options (each shown while the one
    // before it is shown and set).
    void ShowOptionFields();
    // The look-up of the type field for two-part manifolds and the DN-index look-up of the
    // additional fittings (the fitting module's).
    void SetManifold2TypesLookUp(TCustomLookUp *lookUp) { FManifold2Types = lookUp; }
    void SetDnIndexLookUp(TLookUp *lookUp);
    // The record of the presets of a DN row: one-pipe, flow regulator (with temperature),
    // controller or kv presets.
    TQXDBRecord *PresetRecordFor(const TDztDNItem0 *row) const;
    // The field names shown only while editing.
    static const QList<const char *> &RowOnlyFieldNames();

    TQXDBRecord *R_CatItem = nullptr;
    TQXDBRecordsGroup *R_DnItemGroup = nullptr;
    TQXDBRecord *R_DnItem0 = nullptr;
    TQXDBRecord *R_DnKvItem = nullptr;
    TQXDBRecord *R_DnKvFQItem = nullptr;
    TQXDBRecord *R_DnFMItem = nullptr;
    TQXDBRecord *R_DnRKvItem = nullptr;
    TQXDBRecord *R_DnItemQ = nullptr;
    TQXDBRecord *R_DnItemPreg = nullptr;
    TQXDBRecord *R_DnTVCyrItem = nullptr;
    TQXDBRecord *R_DnRQItem = nullptr;
    TQXDBRecord *R_DnCompensatorItem = nullptr;
    TQXDBRecord *R_DnManifoldItem = nullptr;
    TQXDBRecord *R_DnItem = nullptr;
    TQXDBRecord *R_DnOrificeItem = nullptr;
    TQXDBRecord *R_DnSDPItem = nullptr;

    // Tables: the DN rows of the item (over R_DnItemGroup), the presets of the listed DN row, the
    // additional kv presets of a controller row (never rows), the temperature settings and the
    // additional fittings.
    TDBTabData *TD_DnItems = nullptr;
    TQXDBRecord *R_Presets = nullptr;
    TQXDBRecord *R_Presets1Pipe = nullptr;
    TQXDBRecord *R_PresetsRQ = nullptr;
    TQXDBRecord *R_PresetsRQT = nullptr;
    TQXDBRecord *R_PresetsdP = nullptr;
    TDBTabData *TD_Presets = nullptr;
    TQXDBRecord *R_PresetsAdd = nullptr;
    TDBTabData *TD_PresetsAdd = nullptr;
    TQXDBRecord *R_TPresetItem = nullptr;
    TDBTabData *TD_TPresetItems = nullptr;
    TQXDBRecord *R_AddFittItem = nullptr;
    TDBTabData *TD_AddFittItems = nullptr;
    // The additional data of circulation and mixing valves, kept out of table columns.
    TQXFieldsGroup *FG_DztTVMixCWUOnly = nullptr;

    // A series: its member rows and a read-only view of the item of the selected member.
    TQXDBRecord *R_Series = nullptr;
    TDBTabData *TD_Series = nullptr;
    TQXDBRecord *R_SeriesCatItem = nullptr;
    // Links R_SeriesCatItem to the item of member row index (none outside the rows).
    void SetCurrentSeriesRow(int index);
    int CurrentSeriesRowIndex() const { return FSeriesRow; }
    // The valves built into a manifold. The table is visible only for an item that keeps such a
    // list while its symbols can be edited; rows are inserted and deleted only then.
    TQXDBRecord *R_AddDztCatItem = nullptr;
    TDBTabData *TD_AddDztCatItems = nullptr;
    // The cell style of a documentation cell whose item has several documents.
    static constexpr char16_t KSeveralDocumentsCellStyle = 45;
    // The cell style of a connection cell that shows the item's connection (the row has none).
    static constexpr char16_t KInheritedCellStyle = 71;
    // The connection types of the pipe module's joints, the look-up of PF_Conn1Type .. PF_Conn4Type.
    TLookUp *LUp_PipeConnTypes = nullptr;
    // A two-part manifold: its manifolds, their distance and the pump module.
    TQXDBRecord *R_Manifold2CatItem = nullptr;
    // The field of any of the records of the name; none when there is none.
    TCustomQXField *AnyField(const char *name) const;

    // ---- fields
    TPropertyLookUpField *PF_Typ = nullptr;
    TPropertyLookUpField *PF_TypExt = nullptr;
    TEventIntegerField *PF_ActivePresetsDn = nullptr;
    TPropertyStringField *PF_Symbol = nullptr;
    TPropertyStringField *PF_Producer = nullptr;
    TPropertyStringField *PF_Description = nullptr;
    TPropertyIntegerField *PF_TRmax = nullptr;
    TPropertyFloatField *PF_PRmax = nullptr;
    TEventIntegerField *PF_Dn = nullptr;
    TPropertyFloatField *PF_DnKv = nullptr;
    TPropertyFloatField *PF_DnA[7] = {};
    TEventFloatField *PF_KvMin = nullptr;
    TEventFloatField *PF_KvMax = nullptr;
    TPropertyFloatField *PF_Qmin = nullptr;
    TPropertyFloatField *PF_Qmax = nullptr;
    TPropertyFloatField *PF_DnMFKv = nullptr;
    TPropertyFloatField *PF_Kvdis = nullptr;
    TPropertyIntegerField *PF_DN_NInserts = nullptr;
    TPropertyFloatField *PF_dLplus = nullptr;
    TPropertyFloatField *PF_dLminus = nullptr;
    TEventFloatField *PF_dL = nullptr;
    TPropertyIntegerField *PF_Nmin = nullptr;
    TPropertyIntegerField *PF_Nmax = nullptr;
    TPropertyStringField *PF_DnCatSymbol = nullptr;
    TPropertyFloatField *PF_DnPrice = nullptr;
    TPropertyStringField *PF_OrificeSymbol = nullptr;
    TPropertyFloatField *PF_OrificeDninsmm = nullptr;
    TPropertyFloatField *PF_DNSDPKvopt = nullptr;
    TEventFloatField *PF_DnDzeta = nullptr;
    TEventFloatField *PF_DNMFDzata = nullptr;
    TEventFloatField *PF_DnKvMin = nullptr;
    TEventFloatField *PF_DnKvMax = nullptr;
    TEventFloatField *PF_DnDzetaMin = nullptr;
    TEventFloatField *PF_DnDzetaMax = nullptr;
    TPropertyFloatField *PF_Kvdismin = nullptr;
    TEventFloatField *PF_DztDismin = nullptr;
    TEventFloatField *PF_DztDis = nullptr;
    TPropertyIntegerField *PF_Dn1Data = nullptr;
    TPropertyIntegerField *PF_Dn2Data = nullptr;
    TPropertyFloatField *PF_PresetKv = nullptr;
    TEventFloatField *PF_PresetDzeta = nullptr;

    // Every record, R_CatItem first.
    QList<TQXDBRecord *> AllRecords() const;

private:
    // The additional data of circulation or mixing valves and the ends the item has.
    void ShowFieldsOfClass();
    void BuildItemFields();
    void BuildTables();
    void BuildSeriesRecords();
    void BuildDnRecords();
    void BuildPresetRecords();
    void BuildAddFittRecords();
    void LinkDnRecords();
    // Number, price and the three flags of a row or preset record, and the row colours of its columns.
    void AddRowStatusFields(TQXDBRecord *record, const char *prefix);
    // A zeta field over the kv field of its record (dn: the DN index its row stands for).
    TEventFloatField *NewZetaField(TQXDBRecord *record, const char *name, TCustomQXField *kvField,
                                   std::function<quint8(TCustomQXField *)> dn);
    // Repaints the DN row table (a preset kv or a temperature setting changed).
    void RepaintDnRows();
    // True while editing.
    std::function<bool()> Editing() const;

    TCatDztOrFittItem0 *FItem = nullptr;
    TCustomLookUp *FManifold2Types = nullptr;
    TCustomLookUp *FTypes = nullptr;
    TCustomLookUp *FTypesExt = nullptr;
    int FDnRow = -1;
    int FSeriesRow = -1;
    qint32 FMode = 0;
};
