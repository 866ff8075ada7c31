#pragma once
// The material set base: one data module per material kind that owns the material catalogue
// (Cat_Mat) and the row list (ResMatItems) of that kind, shows them in two tables (rows with
// header lines, and all sub-rows), stores them as its results part and lists the item types used.
// While a collection runs rows compare by display symbol and sub-rows by symbol, without key
// history; afterwards the tables sort by the user's keys. Concrete sets add columns and bind the
// six events of ResMatItems. TDM_CustomResMatSets runs one collection over all registered sets.
#include "results/MatInstItemReads.h"
#include "results/ResultModules.h"
#include "tables/DBTabData.h"

#include <QPointer>
#include <functional>

class TCustomCat;
class TDBTabData;
class TEventStringField;
class TLabelField;
class TPropertyStringField;
class TStreamableObject;
class TCustomQXDBRecord;
class TDBTabDataEx;
class TLookUp;
class TMatCat;
class TMatItems;
class TCustomMatItem;
class TCustomMatItemWithSubitems;
class TQXDBRecord;
class TQXDBRecordsGroup;
class TReportMemTable;
class TMatVMItemWithSubitems;
class TCustomMatSubItem;
class TCustomQXField;
class TLinesItem;
class QPainter;
class QRect;

class TDM_CustomResMatSet : public TDM_CustomResItem {
    Q_OBJECT
public:
    // name: the module's component name; groups inherited by name follow it.
    explicit TDM_CustomResMatSet(QObject *owner = nullptr, const QString &name = QStringLiteral("DM_CustomResMatSet"));
    ~TDM_CustomResMatSet() override;

    void PrepareCollection() override;
    void FinishCollection() override;
    void ClearResultData() override;
    // The material catalogue, then the rows.
    void StoreResultData(TObjectStream &stream) override;
    void LoadResultData(TObjectStream &stream) override;
    // The compare keys of the row table and of the sub-row table.
    void LoadViewSettings(TObjectStream &stream) override;
    void StoreViewSettings(TObjectStream &stream) override;

    // Binds the material catalogue to its product catalogue; the material catalogue takes over the
    // product catalogue's item windows and item-selection handler where it has none of its own.
    void BindSourceCat(TCustomCat *cat);
    // The row table's sort titles, one per sort column (description, producer, symbol) that is
    // shown: "!B" caption "!b - " hint.
    void RebuildSortTitles();
    // Refills the three used-types look-ups from the rows.
    void UpdateUsedTypes();
    qint32 GetRowCount() const;
    TCustomMatItemWithSubitems *GetRow(qint32 index) const;

    // ---- lines of the row table
    // The lines of a row: its shown header lines (symbol and producer, then its description's
    // lines wrapped at the description column), one line per sub-row, the totals line when shown
    // and an empty line.
    qint32 RowLineCount(const TCustomMatItem &row) const;
    // The record and object of line Line of a row (0-based): the row on its header, description,
    // totals and empty lines, the sub-row on a sub-row line. A description line becomes the current
    // description line. None beyond the row's lines.
    TCustomQXDBRecord *RowLineRecord(TCustomMatItem *row, qint32 line, TStreamableObject *&object);
    // The lines of a list: its header line when it has a header record and rows, then its rows'.
    qint32 ListLineCount(const TMatItems &list) const;
    // Line Line of a list; Line is reduced by the list's lines when the list does not hold it (none
    // answered then).
    TCustomQXDBRecord *ListLineRecord(TMatItems &list, qint32 &line, TStreamableObject *&object);
    // The description line the description record shows, and whether it is the row's last.
    QString CurrentDescriptionLine() const { return FCurrentDescription; }
    bool CurrentDescriptionIsLast() const { return FCurrentDescriptionIsLast; }
    bool Collecting() const { return FCollecting; }

    TMatCat *Cat_Mat = nullptr;
    TMatItems *ResMatItems = nullptr;
    TQXDBRecord *R_ResMatSubItem = nullptr;
    TQXDBRecord *R_ResMatDescription = nullptr;
    TQXDBRecord *R_ResMatHeader = nullptr;
    TQXDBRecord *R_ResMatEmptyLine = nullptr;
    TQXDBRecord *R_ResMatTotal = nullptr;
    TQXDBRecord *R_ResmatSymbolProducer = nullptr;
    TQXDBRecordsGroup *RG_ResMatItemHeader = nullptr;
    TQXDBRecordsGroup *RG_AnaliseResMatItems = nullptr;
    TQXDBRecordsGroup *RG_CosntrItemAll = nullptr;
    TPropertyStringField *PF_MSymbol2 = nullptr;
    TPropertyStringField *PF_MProducer = nullptr;
    TLabelField *PFL_PF_MProducer2 = nullptr;
    TEventStringField *PF_MDescription = nullptr;
    TDBTabDataEx *TD_ResMatItems = nullptr;
    TDBTabData *TD_ResMatSubItems = nullptr;
    TLookUp *LUp_UsedItemsTypes = nullptr;
    TLookUp *LUp_UsedProItemsTypes = nullptr;
    TLookUp *LUp_UsedExiItemsTypes = nullptr;
    // The report tables "Elementy", "Rozmiary" (showing the sizes of the current element) and
    // "Parametry".
    TReportMemTable *mdElementy = nullptr;
    TReportMemTable *mdRozmiary = nullptr;
    TReportMemTable *mdParametry = nullptr;
    qint32 CurrentElementID() const { return FCurrentElementID; }

    // ---- handlers of the components
    // The type of the installation item offered to the material catalogue; undefined without one.
    static void Cat_MatGetItemType(QObject *sender, TLinesItem *instItem, qint32 &typ);
    void TD_ResMatItemsFormatChange(quint8 kind);
    // While collecting by display symbol; afterwards by description (0), producer (1) or symbol (2).
    void TD_ResMatItemsCompare(const void *key1, const void *key2, qint32 compareKey, qint32 &result) const;
    // Sub-rows by symbol.
    static void TD_ResMatSubItemsCompare(const void *key1, const void *key2, qint32 compareKey, qint32 &result);
    // The lines of the rows less one.
    void TD_ResMatItemsGetCount(QObject *sender, qint32 &count) const;
    void TD_ResMatItemsGetRowRecordAndObject(QObject *sender, qint32 row, TCustomQXDBRecord *&record,
                                             TStreamableObject *&object);
    void TD_ResMatSubItemsGetCount(QObject *sender, qint32 &count) const;
    void TD_ResMatSubItemsGetRecordLinkedObject(QObject *sender, qint32 row, TStreamableObject *&object) const;
    // The current description line (none without a row).
    void PF_MDescriptionGetText(TCustomQXField *sender, QString &text, bool display, bool &useDefaultProc) const;
    void PF_MDescriptionGetTabCellStyle(TCustomQXField *sender, QChar &style) const;
    // The cells of the totals line: a horizontal line one pixel below the top edge, then the
    // default drawing.
    static void OnDrawTotalCel(TCustomQXField *sender, QPainter &canvas, const QRect &rect, quint16 style,
                               bool &useDefaultProc);

    // The line records of the row table take the width of the widest of the row, the sub-row line
    // and the totals line; the totals line follows the sub-row line's columns; the lines are
    // counted again. Run on every format change of the row table.
    virtual void FitLineRecords();

protected:
    // The widest of the records the row table's lines fit to.
    virtual qint32 LineRecordsWidth();
    // The totals line's columns take the visibility and width of the sub-row line's columns of the
    // same name ("PF_MT" + name against "PF_M" + name); the label before them spans the sub-row
    // line's columns that have no total.
    void AlignTotals();
    // The common printout of a concrete set: the template "<templateName>.json" of the reports
    // folder (missing or damaged: "Brak wzorca wydruku!" and false), the title record, one element
    // per row and one size per sub-row, quantities by occurrence.
    bool PreparePrintoutFrom(TReport *report, qint32 occurrenceType, const QString &templateName);
    // The columns of one element and of one size; the base fills the common ones.
    virtual void FillElement(const TCustomMatItem *row);
    virtual void FillSize(const TCustomMatSubItem *sub);
    // The counts, prices, water volumes and masses (planned, existing, total), remarks, producer
    // and description of a row with volume and mass.
    void FillVMElement(const TMatVMItemWithSubitems *row);

    // Row order outside a collection: by description (0), producer (1) or symbol (2).
    virtual qint32 CompareRows(const TCustomMatItem *a, const TCustomMatItem *b, qint32 key) const;

private:
    qint32 DescriptionLines(const TCustomMatItem &row) const;
    bool FCollecting = false;
    bool FDestroying = false;
    qint32 FCurrentElementID = 0;
    QString FCurrentDescription;
    bool FCurrentDescriptionIsLast = true;
};

// The row table of a material set: after a format change the set fits its line records.
class TResMatItemsTabData : public TDBTabDataEx {
    Q_OBJECT
public:
    using TDBTabDataEx::TDBTabDataEx;
    void FormatChanged(quint8 kind) override;
    std::function<void(quint8 kind)> OnFormatChange;
};

// The width at which descriptions wrap in the row tables of the sets.
constexpr int KMatDescriptionWidth = 64;

// The target catalogue's item windows, documents (when asked) and item-selection handler call
// those the source catalogue has at the time of the call; nothing once the source is gone.
void ForwardCatalogueHandlers(TCustomCat &target, TCustomCat *source, bool documents);

// Every records group of the module that still names members of "DM_CustomResMatSet" names the
// module's own instead (nothing when the module has that very name).
void RenameResultGroups(QObject *module, const QString &oldName);

// Binds the events of a set's row list to the static handlers of the set's class: the new row and
// sub-row and the two comparisons (BindRowListHandlers), and the two counts (BindCountHandlers).
template <class TSet, class TList> void BindRowListHandlers(TList &items)
{
    items.OnGetNewMatItem = TSet::ResMatItemsGetNewMatItem;
    items.OnGetNewMatSubItem = TSet::ResMatItemsGetNewMatSubItem;
    items.OnCompareInstItemAndSubItem = TSet::ResMatItemsCompareInstItemAndSubItem;
    items.OnCompareMatItemSubItems = TSet::ResMatItemsCompareMatItemSubItems;
}
template <class TSet, class TList> void BindCountHandlers(TList &items)
{
    items.OnIncMatItem = TSet::ResMatItemsIncMatItem;
    items.OnIncMatSubItem = TSet::ResMatItemsIncMatSubItem;
}

// The count events of a set whose rows and sub-rows count every offered item once
// (CountOnRow, CountOnSubRow).
template <class TRow, class TSub, class TList> void BindCountOnceHandlers(TList &items)
{
    items.OnIncMatItem = [](TMatItems *, TLinesItem *inst, TCustomMatItem *row) {
        CountOnRow(TMatInstItemReads(inst), *static_cast<TRow *>(row));
    };
    items.OnIncMatSubItem = [](TMatItems *, TLinesItem *inst, TCustomMatSubItem *sub) {
        CountOnSubRow(TMatInstItemReads(inst), *static_cast<TSub *>(sub));
    };
}

// Sub-rows that are alike so far: by order number, then by remarks.
qint32 CompareCatSymbolAndRemarks(const TCustomMatSubItem &a, const TCustomMatSubItem &b);

// The results part of a set: the material catalogue, then the rows (loading rebuilds the
// catalogue's index before the rows are read).
void StoreCatalogueAndRows(TMatCat &cat, TMatItems &rows, TObjectStream &stream);
void LoadCatalogueAndRows(TMatCat &cat, TMatItems &rows, TObjectStream &stream);
// The view settings of a set: the compare key of its row table, then of its sub-row table.
void StoreCompareKeys(TCustomDBTabData &rows, TCustomDBTabData &subRows, TObjectStream &stream);
void LoadCompareKeys(TCustomDBTabData &rows, TCustomDBTabData &subRows, TObjectStream &stream);

class TDM_CustomResMatSets : public QObject {
    Q_OBJECT
public:
    explicit TDM_CustomResMatSets(QObject *owner = nullptr);
    ~TDM_CustomResMatSets() override;

    // A set (a material set or another result module that collects, as the producers set) joins
    // once, at the end.
    void RegisterSet(TDM_CustomResItem *set);
    QList<TDM_CustomResItem *> Sets() const;
    // The set that radiators placed in rooms are offered to (none until the radiators set is made).
    TDM_CustomResMatSet *RadiatorsSet() const { return FRadiatorsSet.data(); }
    void SetRadiatorsSet(TDM_CustomResMatSet *set) { FRadiatorsSet = set; }
    // Prepare every set, the collection step, then finish every set (also when the step raises,
    // which then passes on).
    virtual void CollectAllMaterials();
    void ClearAll();
    void LoadAll(TObjectStream &stream);
    void StoreAll(TObjectStream &stream);
    void LoadAllViewSettings(TObjectStream &stream);
    void StoreAllViewSettings(TObjectStream &stream);

protected:
    // Offers the installation items to the sets: the room groups of the rooms module hand over
    // theirs and those of their rooms.
    virtual void CollectStep();

private:
    QList<QPointer<TDM_CustomResItem>> FSets;
    QPointer<TDM_CustomResMatSet> FRadiatorsSet;
};

// The container of the run (none before it is made or after it is gone).
TDM_CustomResMatSets *DM_ResMatSets();
