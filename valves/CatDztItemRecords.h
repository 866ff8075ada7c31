#pragma once
// The editing records of the valve catalogue's item windows: R_CatItem over the current item and
// the records of its current DN row, joined in R_DnItemGroup as the item's class asks, with the
// tables of the DN rows and the presets of the row whose presets are listed.
//
// The windows hold no data: they bind to these fields. Every record is read-only outside the
// editing mode (2) and there no row is inserted or deleted. A DN row is inserted only while the
// size series of the item's first connection has room: the owning pipe's rows for pipe sizes, 32
// nominal sizes, 10 metric threads; copper sizes set no limit here.
#include <QList>
#include <QString>
#include <QObject>

class TCatDztDnItemsItem;
class TCatItem;
class TCatDztOrFittItem0;
class TCustomQXField;
class TDBTabData;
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

    // Read-only tables: the DN rows of the item, the presets of the listed DN row, the additional
    // kv presets of a controller row (never rows) and the temperature settings.
    TQXDBRecord *R_DnTabItem = nullptr;
    TDBTabData *TD_DnItems = nullptr;
    TQXDBRecord *R_Presets = nullptr;
    TDBTabData *TD_Presets = nullptr;
    TQXDBRecord *R_PresetsAdd = nullptr;
    TDBTabData *TD_PresetsAdd = nullptr;
    TQXDBRecord *R_TPresetItem = nullptr;
    TDBTabData *TD_TPresetItems = nullptr;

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

    // Every record, R_CatItem first.
    QList<TQXDBRecord *> AllRecords() const;

private:
    // The additional data of circulation or mixing valves and the ends the item has.
    void ShowFieldsOfClass();
    void BuildItemFields();
    void BuildTables();
    void BuildSeriesRecords();
    void LinkDnRecords();

    TCatDztOrFittItem0 *FItem = nullptr;
    int FDnRow = -1;
    int FSeriesRow = -1;
    qint32 FMode = 0;
};
