#pragma once
// The results root: the result modules registered in a fixed order (the project record first,
// then the material sets), cleared before every calculation, read from and written to the
// companion results file "<project>.zr4".
//
// Results file: no header (results files carry no signature), uint8 N, N x 8 bytes of a directory
// that is skipped, then every registered module's results part in registration order. The
// program writes it after every successful calculation and when a project with current results
// is saved (StoreResults), and reads it on demand (LoadResults).
#include <QObject>
#include <QPointer>

#include <memory>

class TDM_CustomResItem;
class TGroupPrintData;
class TObjectStream;
class TQXDBRecord;
class TDataFloatField;
class TDataStringField;

class TDM_CustomRes : public QObject {
    Q_OBJECT
public:
    explicit TDM_CustomRes(QObject *owner = nullptr);
    ~TDM_CustomRes() override;

    // The registered modules (not owned), in registration order.
    void RegisterModule(TDM_CustomResItem *module);
    void UnregisterModule(TDM_CustomResItem *module);
    QList<TDM_CustomResItem *> Modules() const;

    bool ResultsLoaded() const { return FLoaded; }
    // The signature index of the loaded file; 2147483647 while none is loaded.
    qint32 ResultsFormatIndex() const { return FFormatIndex; }
    // Program-wide: the results shown are those of the current calculation.
    static bool ResultsCurrent();
    static void SetResultsCurrent(bool value);

    // Flags off, every module cleared.
    void ClearResults();
    // Reads the results file of the current project unless results are loaded.
    void LoadResults(bool showMessages);
    // True when results are loaded (reading them when needed); else every module cleared.
    bool EnsureResults(bool showMessages);
    // Writes the results file of the current project (or the given file); false when it failed.
    bool StoreResults(const QString &fileName = {});
    // "<project file without extension>.zr4".
    static QString ResultsFileName(const QString &projectFileName);

    // The directory and the module parts of a results stream; a damaged stream raises the
    // stream-error family.
    void ReadResultsStream(TObjectStream &stream);
    // The module parts of a results stream (after the directory) and the view settings.
    void LoadModules(TObjectStream &stream);
    void StoreModules(TObjectStream &stream);
    void LoadViewSettings(TObjectStream &stream);
    void StoreViewSettings(TObjectStream &stream);

    // Gathers the print data of the results in GroupPrintData.
    void AssemblePrintData();
    // Adds the modules' print data to GroupPrintData (nothing here).
    virtual void AddPrintData() {}
    // The print of GroupPrintData: the results gathered; the default print when there is something
    // to print, else error box 68962.
    void GroupPrintDataPrint(QObject *sender, bool &useDefaultProc);

    TQXDBRecord *R_Res = nullptr;
    TDataStringField *PF_DataFileName = nullptr;
    TDataFloatField *PF_CreationDateTime = nullptr;
    TGroupPrintData *GroupPrintData = nullptr;

protected:
    // The results file opened for reading (no header).
    virtual std::unique_ptr<TObjectStream> OpenResultsStream(const QString &fileName);

private:
    bool FLoaded = false;
    qint32 FFormatIndex = 2147483647;
    QList<QPointer<TDM_CustomResItem>> FModules;
};

// The results root of the run (none before it is made or after it is gone).
TDM_CustomRes *DM_Res();

constexpr qint64 KLoadResultsText = 68764;
constexpr qint64 KOldResultsText = 330911;
constexpr qint64 KNothingToPrintText = 68962;
