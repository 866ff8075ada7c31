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
    // "Rep_ResMatSetDzt".
    bool PreparePrintout(TReport *report, qint32 occurrenceType) override;
};

class TDM_ResMatSetFittings : public TDM_ResMatSetDZTorFittingsCommon {
    Q_OBJECT
public:
    explicit TDM_ResMatSetFittings(QObject *owner = nullptr);
    QString GetParamsTreeName() override { return QStringLiteral("Kształtki"); }
    // The material catalogue opens the fittings module's item windows and documents and follows its
    // item selection.
    void BindFittingsCatalogue(TCustomCat *fittings);
    // "Rep_ResMatSetFittings".
    bool PreparePrintout(TReport *report, qint32 occurrenceType) override;
};

// The valve item through which valves on pipe runs offer a further valve they name (made once,
// without a project).
TCustomDatDztItem &SharedDztItem();
