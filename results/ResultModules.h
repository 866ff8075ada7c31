#pragma once
// Result data modules: the common base of every module that holds results of a calculation
// (material sets, producers, the results' project record, printouts) with its hooks for a
// material collection, clearing, the results part of the results file and view settings; and the
// results' project record, whose calculation counter tells whether the results are current.
#include "project/parts/SimpleProjectParts.h"

#include <QObject>

class TObjectStream;
class TReport;

class TDM_CustomResItem : public QObject {
    Q_OBJECT
public:
    explicit TDM_CustomResItem(QObject *owner = nullptr);
    ~TDM_CustomResItem() override;

    // "FNDTXT_" + the params tree name.
    virtual void GetFindText(QString &text);
    virtual QString GetParamsTreeName();
    // Fills the module's report tables; false when the module has no printout.
    virtual bool PreparePrintout(TReport *report, qint32 occurrenceType);
    virtual void PrepareCollection() {}
    virtual void FinishCollection() {}
    // Unlinks every record of the module from its object.
    virtual void ClearResultData();
    // The module's results part: nothing written here; reading takes an empty field-value list.
    virtual void StoreResultData(TObjectStream &stream);
    virtual void LoadResultData(TObjectStream &stream);
    virtual void AfterLoad() {}
    virtual void LoadViewSettings(TObjectStream &stream);
    virtual void StoreViewSettings(TObjectStream &stream);
};

class TDM_CustomResProject : public TDM_CustomResItem, public TProjectRecordFields {
    Q_OBJECT
public:
    explicit TDM_CustomResProject(QObject *owner = nullptr);
    ~TDM_CustomResProject() override;

    // The record's field-value list.
    void StoreResultData(TObjectStream &stream) override;
    void LoadResultData(TObjectStream &stream) override;
    // The date and time for a defined value, else empty.
    QString CreationDateTimeText();
    // Takes counter, names, creation and calculation times and file name of the project record.
    void CopyFromProject();
};

// The results' project record of the run (none before it is made or after it is gone).
TDM_CustomResProject *DM_ResProject();
