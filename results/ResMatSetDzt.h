#pragma once
// The valve and fitting sets. Valves and fittings are counted per pipe system: a row is one
// product on one pipe system (the pipe symbol is part of the row key), and besides the set's own
// list of rows each set keeps an array with one list per pipe symbol, every list headed by the
// line "Armatur an den Rohren:" and its pipe symbol. Only the own list is stored and printed; the
// array's lists are read by the bill of materials. A valve item counts with its number of pieces.
// The source catalogue (the valve catalogue) and the header catalogue (the pipe catalogue) are
// set by the creator.
#include "results/ResMatSet.h"

class TCustomDatDztItem;
class TMatItems;
class TLinesItem;
class TCustomMatItem;
class TCustomMatSubItem;
class TCustomQXDBRecord;
class TStreamableObject;
class TLabelField;
class TMatItemsArray;
class TPropertyStringField;

class TDM_ResMatSetDZTorFittingsCommon : public TDM_CustomResMatSet {
    Q_OBJECT
public:
    TDM_ResMatSetDZTorFittingsCommon(QObject *owner, const QString &name);
    ~TDM_ResMatSetDZTorFittingsCommon() override;

    // The base clear, then the array holds only the own list again, empty.
    void ClearResultData() override;
    // Also the lists' header line, its spare width to its end filler; the array's lines counted
    // again.
    void FitLineRecords() override;

    TMatItemsArray *ResMatItemsArray = nullptr;
    TQXDBRecord *R_MatItemsHeader = nullptr;
    TLabelField *PFL_MatItemsHeaderSymbol = nullptr;
    TPropertyStringField *PF_MatItemsHeaderSymbol = nullptr;
    TLabelField *PFL_MatItemsHeaderEnd = nullptr;

    // ---- handlers of the components
    // While collecting, rows of the same product meet only on the same pipe system.
    void TD_ResMatItemsCompare(const void *key1, const void *key2, qint32 compareKey, qint32 &result) const;
    // The row table walks the lists: each list's header line, then its rows' lines.
    void TD_ResMatItemsGetCount(QObject *sender, qint32 &count) const;
    void TD_ResMatItemsGetRowRecordAndObject(QObject *sender, qint32 row, TCustomQXDBRecord *&record,
                                             TStreamableObject *&object);
    // An installation item meets a sub-row by pipe, symbol, DN text, order number and remarks.
    static void ResMatItemsCompareInstItemAndSubItem(TMatItems *sender, TLinesItem *inst, TCustomMatSubItem *matSub,
                                                     qint32 &result);
    // Sub-rows by symbol, DN, order number and remarks.
    static void ResMatItemsCompareMatItemSubItems(TMatItems *sender, TCustomMatSubItem *matA, TCustomMatSubItem *matB,
                                                  qint32 &result);
    // Counts, prices, volume and mass of an installation item added as planned or existing.
    static void ResMatItemsIncMatItem(TMatItems *sender, TLinesItem *inst, TCustomMatItem *matItem);
    static void ResMatItemsIncMatSubItem(TMatItems *sender, TLinesItem *inst, TCustomMatSubItem *matSub);
    // The type of the valve's or fitting's catalogue item.
    static void Cat_MatGetItemType(QObject *sender, TLinesItem *inst, qint32 &typ);

protected:
    qint32 LineRecordsWidth() override;
    void FillElement(const TCustomMatItem *row) override;
    void FillSize(const TCustomMatSubItem *sub) override;
};

class TDM_ResMatSetDzt : public TDM_ResMatSetDZTorFittingsCommon {
    Q_OBJECT
public:
    explicit TDM_ResMatSetDzt(QObject *owner = nullptr);
    QString GetParamsTreeName() override { return QStringLiteral("Armatura"); }
    static void ResMatItemsGetNewMatItem(TMatItems *sender, TLinesItem *inst, TCustomMatItem *&row);
    static void ResMatItemsGetNewMatSubItem(TMatItems *sender, TLinesItem *inst, TCustomMatSubItem *&sub);
    // "Rep_ResMatSetDzt".
    bool PreparePrintout(TReport *report, qint32 occurrenceType) override;
};

class TDM_ResMatSetFittings : public TDM_ResMatSetDZTorFittingsCommon {
    Q_OBJECT
public:
    explicit TDM_ResMatSetFittings(QObject *owner = nullptr);
    QString GetParamsTreeName() override { return QStringLiteral("Kształtki"); }
    static void ResMatItemsGetNewMatItem(TMatItems *sender, TLinesItem *inst, TCustomMatItem *&row);
    static void ResMatItemsGetNewMatSubItem(TMatItems *sender, TLinesItem *inst, TCustomMatSubItem *&sub);
    // The material catalogue opens the fittings module's item windows and documents and follows its
    // item selection.
    void BindFittingsCatalogue(TCustomCat *fittings);
    // "Rep_ResMatSetFittings".
    bool PreparePrintout(TReport *report, qint32 occurrenceType) override;
};

// The valve item through which valves on pipe runs offer a further valve they name (made once,
// without a project).
TCustomDatDztItem &SharedDztItem();
