#pragma once
// The producers set: every producer of the products used in the project, with address and
// contacts from the producers catalogue, in a table of several lines per producer and in the
// printout "PrintoutProducers" (data set "Producenci"). Rows are offered by the other sets: when
// they bind a new material catalogue entry to a product with a producer, that producer comes here
// (the module installs its list as ProducersMatItems). A producer the producers catalogue does not
// know still gets a row, with the producer text as symbol and no contacts.
//
// A row's lines in the producer table: the members of RG_ResMatItem shown on the current device,
// in order (symbol, description, address, post code and town, phone, fax, e-mail, web, empty
// line), a shown description taking as many lines as it wraps to at the description column's
// width.
#include "results/ResultModules.h"

class TDBTabData;
class TDBTabDataEx;
class TCustomCat;
class TCustomQXDBRecord;
class TCustomQXField;
class TCustomMatItem;
class TLinesItem;
class TLabelField;
class TMatCat;
class TMatItems;
class TMatProducerItem;
class TPropertyStringField;
class TQXDBRecord;
class TQXDBRecordsGroup;
class TQXFieldsGroup;
class TReportMemTable;
class TStreamableObject;

class TDM_ResMatSetProducers : public TDM_CustomResItem {
    Q_OBJECT
public:
    explicit TDM_ResMatSetProducers(QObject *owner = nullptr);
    ~TDM_ResMatSetProducers() override;

    void GetFindText(QString &text) override { text = QStringLiteral("ZESTAWIENIE_PRODUCENTÓW"); }
    QString GetParamsTreeName() override { return QStringLiteral("Producenci"); }
    void PrepareCollection() override;
    // The rows stand in the summary table themselves.
    void FinishCollection() override;
    void ClearResultData() override;
    // The material catalogue, then the rows.
    void StoreResultData(TObjectStream &stream) override;
    void LoadResultData(TObjectStream &stream) override;
    void LoadViewSettings(TObjectStream &stream) override;
    void StoreViewSettings(TObjectStream &stream) override;
    // "PrintoutProducers" (missing: "Kein Druckmuster" and false); one record per symbol.
    bool PreparePrintout(TReport *report, qint32 occurrenceType) override;

    // The producers catalogue becomes the material catalogue's source; its item windows and item
    // selection serve the material catalogue.
    void BindProducersCatalogue(TCustomCat *producers);

    qint32 GetRowCount() const;
    TMatProducerItem *GetRow(qint32 index) const;
    // The lines a row takes in the producer table.
    qint32 RowLineCount(const TMatProducerItem &row) const;
    // The record of line Line of the producer table, with its row and, on a description line,
    // the index of that description line (else -1).
    TCustomQXDBRecord *LineRecord(qint32 line, TMatProducerItem *&row, qint32 &descriptionLine) const;
    // The description line shown by the description record's current line.
    QString CurrentDescriptionLine() const;
    // The producer table's sort titles, one per shown column of FG_Sort: "!B" caption "!b - " hint.
    void RebuildSortTitles();

    TMatCat *Cat_Mat = nullptr;
    TMatItems *ResMatItems = nullptr;
    TQXDBRecord *R_ResMatSubItem = nullptr;
    // The producer table sorts by compare key i on member i (symbol, description, address, post
    // code, town, phone, fax, web, e-mail); other keys leave the order alone.
    TQXFieldsGroup *FG_Sort = nullptr;
    TQXDBRecordsGroup *RG_ResMatItem = nullptr;
    TQXDBRecord *R_ResMatHeader = nullptr;
    TQXDBRecord *R_ResMatDescription = nullptr;
    TQXDBRecord *R_ResMatAddres = nullptr;
    TQXDBRecord *R_ResMatPostCodeAndLocality = nullptr;
    TQXDBRecord *R_ResMatPhone = nullptr;
    TQXDBRecord *R_ResMatFax = nullptr;
    TQXDBRecord *R_ResMatEmail = nullptr;
    TQXDBRecord *R_ResMatWWW = nullptr;
    TQXDBRecord *R_ResMatEmptyLine = nullptr;
    // ---- handlers of the components
    void ResMatItemsGetNewMatItem(TMatItems *sender, TLinesItem *instItem, TCustomMatItem *&result);
    // While collecting by display symbol; afterwards the producer table by member Key of FG_Sort,
    // the summary table by field Key of R_ResMatSubItem.
    void TD_ResMatItemsCompare(const void *a, const void *b, qint32 key, qint32 &result) const;
    void TD_ResMatSubItemsCompare(const void *a, const void *b, qint32 key, qint32 &result) const;
    // The rows' lines less one.
    void TD_ResMatItemsGetCount(QObject *sender, qint32 &count) const;
    void TD_ResMatSubItemsGetCount(QObject *sender, qint32 &count) const;
    void TD_ResMatSubItemsGetRecordLinkedObject(QObject *sender, qint32 row, TStreamableObject *&object) const;
    // The web and e-mail fields get their button only when they have something to open.
    void R_ResMatSubItemLinkObject(TCustomQXDBRecord *record);
    void R_ResMatWWWLinkObject(TCustomQXDBRecord *record);
    void PF_MDescriptionGetText(TCustomQXField *sender, QString &text, bool display, bool &useDefaultProc) const;
    // Post code and town.
    void PF_MLocalityGetText(TCustomQXField *sender, QString &text, bool display, bool &useDefaultProc) const;

    void PF_MWWWPullDown(const QString &text);
    void PF_MEMailPullDown(const QString &text);
    // The map search for the town and address of the field's producer.
    void PF_MAddressPullDown(TCustomQXField *field);
    void PF_MSAddressPullDown(TCustomQXField *field);

    TPropertyStringField *PF_MSWWW = nullptr;
    TPropertyStringField *PF_MSEmail = nullptr;
    TPropertyStringField *PF_MWWW = nullptr;
    TPropertyStringField *PF_MEmail = nullptr;
    TDBTabDataEx *TD_ResMatItems = nullptr;
    TDBTabData *TD_ResMatSubItems = nullptr;
    TReportMemTable *mdPrintProducers = nullptr;

private:
    QList<TQXDBRecord *> Members() const;
    // The members shown on the current device, in order.
    QList<TQXDBRecord *> ShownMembers() const;
    // The description lines a row takes: 1 while the description is not shown.
    qint32 ShownDescriptionLines(const TMatProducerItem &row) const;
    qint32 DescriptionLines(const TMatProducerItem &row) const;
    bool FCollecting = false;
    mutable QString FCurrentDescription;
};

// The width at which producer descriptions wrap.
constexpr int KProducerDescriptionWidth = 78;
