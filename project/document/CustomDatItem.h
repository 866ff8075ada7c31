#pragma once
// The base of every part of the project: one data module per part, registered once with the
// project document, which saves, loads, clears and checks the project through these operations
// without knowing what a part holds. A part that stores nothing in a pass still writes an empty
// field-value list there (an int32 0), and its reader consumes exactly that.
#include <QObject>

class TObjectStream;

class TDM_CustomDatItem : public QObject {
    Q_OBJECT
public:
    explicit TDM_CustomDatItem(QObject *owner = nullptr);
    ~TDM_CustomDatItem() override;

    // ---- passes of the project file; each load reads what its store wrote
    virtual void LoadPart(TObjectStream &stream);
    virtual void LoadResultPart(TObjectStream &stream);
    virtual void StorePart(TObjectStream &stream);
    virtual void StoreResultPart(TObjectStream &stream);
    virtual void LoadPart2(TObjectStream &stream);
    virtual void StorePart2(TObjectStream &stream);
    virtual void LoadPart3(TObjectStream &stream);
    virtual void StorePart3(TObjectStream &stream);
    virtual void LoadPart4(TObjectStream &stream);
    virtual void StorePart4(TObjectStream &stream);

    // ---- state of the part
    virtual void StoreSettings() {}
    // Resets the part to an empty project (the document passes 1).
    virtual void ClearData(quint8 flag) {}
    virtual void ClearItems() {}
    virtual void AfterNewData() {}
    // Runs the root module's check of the general data, when the project document exists.
    virtual void RecheckPage();

    // ---- checks and calculation
    // Non-zero when every check passed.
    virtual qint32 CheckData() { return 1; }
    virtual bool CheckAllItemsData(qint32 kindMask);
    virtual bool CheckAllItemsData2(qint32 kindMask) { return true; }
    virtual bool CheckAllItemsResults() { return true; }
    virtual bool CheckAllItemsResults2() { return true; }
    // The check of the items the part has only on the project's drawings (after the rooms'),
    // into the current writer; with results also their result checks.
    virtual void CheckDrawnItems(bool withResults) {}
    virtual void ResetCalcState() {}
    virtual void InitCalcData() {}
    virtual void FreeCalcData() {}
    virtual bool CalcAllItems() { return true; }
    virtual void RecalculateFormulas() {}
    virtual void CheckCurrentItem() {}
    virtual void CheckCurrentItemResults() {}
    virtual void CalcCurrentItem() {}
    virtual void SetUserVariables() {}
    virtual void RefreshFields() {}

    // Bound to the change event of the part's default and setting fields.
    void OnChangeCheckGlobalData(QObject *sender);

protected:
    // The empty field-value list of the base passes.
    static void StoreEmptyList(TObjectStream &stream);
    // Reads the int32 of an empty list and drops it (the value is not checked).
    static void SkipEmptyList(TObjectStream &stream);
};
