#pragma once
// The project document: the registered project parts, the name of the open project file, the
// file commands (New, Open, Open recent, Save, Save as, Close) and the timed auto-save.
//
// The project file "*.zrg" is an object stream: the file header, int32 30, a directory of 30
// (part identifier, position) pairs, then four passes over the registered parts in their
// registration order. The file carries no count of parts and no end marker, so reader and writer
// must register the same parts in the same order.
//
// Saving goes through the safe-saving path: the whole new file is written beside the target and
// renamed over it in one step; a failure keeps the old file (and the new one, when complete).
// Loading is all or nothing: any failure, a truncated file among them, leaves an empty untitled
// document, never a half-loaded one. The one exception is a record of an embedded catalogue that
// cannot be read: it is skipped, kept as it is for writing back, and the load says how many
// (message 519924).
//
// The parts are registered once, in a fixed order, which is also the order of their data in the
// file. The backup "x.~zrg" is made when the option asks for it; a failed backup or rename keeps
// both files and names the kept one in message 68758. A failed load (any exception of any kind, any
// short read) shows message 68757; the update count, the progress display and the stream are undone
// by scope guards, and the directory count is checked against the bytes left before it is used.
// What the document needs of higher layers goes through ProjectHooks(); the main window derives
// from TProjectMainWindow. At creation the document hands the project's diagnostics list its two
// call-backs (ErrorRowEntered, GoToErrorItem) through the hooks, and empty ones when it goes.
#include "lib/streams/FileVerInfo.h"
#include "records/groups/FieldGroups.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class QTimer;
class TDM_CustomDatItem;
class TErrorItem;
class TObjectCollection;
class TObjectStream;
class TProjectMainWindow;

class TDM_CustomDat : public QObject {
    Q_OBJECT
public:
    static constexpr qint32 KDirectoryEntries = 30;
    static constexpr int KAutoSaveInterval = 60000; // ms

    explicit TDM_CustomDat(QObject *owner = nullptr);
    ~TDM_CustomDat() override;

    // The format of project files: "ZRG--DAT2.00" (written) and "ZRG--DAT1.00" (still read).
    static TFileVerInfo &ProjectFileVerInfo();

    // ---- parts (not owned; the list is filled once at start-up)
    void RegisterPart(TDM_CustomDatItem *part);
    int PartCount() const { return int(FParts.size()); }
    TDM_CustomDatItem *Part(int index) const;
    // Remembers where a part's data begin in the stream being written. A 31st entry raises
    // "To many part positions to store" and writes nothing.
    void RegisterPartPosition(qint32 identifier, TObjectStream &stream);
    TRecordsFiledsInfo &RecordsInfo() { return FRecordsInfo; }

    // ---- file name: setting it refreshes the main window's caption and the derived names; while
    // a document is being opened or made the name is announced once, when the outcome is known
    QString GetFileName() const { return FFileName; }
    void SetFileName(const QString &fileName);
    bool Untitled() const { return FUntitled; }

    // ---- updates: checks of the root module do nothing while updating
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }
    qint32 UpdateCount() const { return FUpdateCount; }

    // ---- documents
    // Reads the file named by GetFileName; false (and an empty untitled document) on any failure.
    virtual bool LoadDocument(bool showErrors);
    // Writes the project file; false when nothing was put in place.
    virtual bool SaveDocument();
    void InitEmptyDocument();
    void ResetDocument();
    virtual void ClearDocument();
    void CloseDocument(bool closeChildren, bool skipRecentFiles);
    void OpenDocumentFile(const QString &fileName, bool showErrors);
    void NewUntitledDocument();

    // ---- commands: New, Open and Open recent answer true when carried out
    bool FileNew(bool skipQuestion);
    bool FileOpen();
    bool FileOpenRecent(const QString &fileName);
    void FileSave();
    void FileSaveAs();
    virtual bool ExecuteOpenDocumentDialog(QString &fileName);
    virtual bool ExecuteSaveDocumentDialog(QString &fileName);
    void SaveProgramSettings();
    // What the main window does when the program closes; false keeps the program open.
    bool CloseQuery();

    // ---- calculation
    void InitAllCalcData();
    void FreeAllCalcData();
    void SetAllUserVariables();
    TObjectCollection *CalcList() const { return FCalcList.get(); }

    // ---- checks (the root module implements them)
    virtual void CheckGeneralData() {}
    virtual void CheckSettingsData() {}
    // The project's diagnostics list calls these (installed at creation): a row entered, a
    // message chosen. Nothing in the base.
    virtual void ErrorRowEntered(QObject *list, const TErrorItem *item) {}
    virtual void GoToErrorItem(QObject *list, const TErrorItem *item) {}
    // The whole project's diagnostics list lost the focus. Nothing in the base.
    virtual void ErrorListExited() {}

    // ---- passes over the parts, in registration order
    virtual void ClearPartsData();
    void RecalculateAllFormulas();
    virtual void LoadParts1(TObjectStream &stream);
    virtual void LoadParts2(TObjectStream &stream);
    virtual void LoadParts3(TObjectStream &stream);
    virtual void LoadParts4(TObjectStream &stream);
    virtual void StoreParts1(TObjectStream &stream);
    virtual void StoreParts2(TObjectStream &stream);
    virtual void StoreParts3(TObjectStream &stream);
    virtual void StoreParts4(TObjectStream &stream);
    virtual void AfterNewParts();
    void StoreResultParts(TObjectStream &stream);

    // ---- auto-save: the timer ticks every minute; tests call the handler by hand
    QTimer *AutoSaveTimer() const { return FAutoSaveTimer; }
    void AutoSaveTimerTimer();
    qint32 AutoSaveTicks() const { return FAutoSaveTicks; }
    bool Saving() const { return FSaving; }
    bool AutoSaving() const { return FAutoSaving; }
    qint32 UntitledNumber() const { return FUntitledNumber; }

    // ---- main window: a guarded reference; without one the application's main form is used
    void SetMainWindow(QObject *window) { FMainWindow = window; }
    QObject *GetMainForm() const;

    // The untitled name with a number, in the folder of Reference when it has one.
    static QString UntitledFileName(const QString &reference, qint32 number);
    // "Standard.zrg" in the catalogue data folder.
    static QString TemplateFileName();

protected:
    // Opens the file for reading and checks its header.
    virtual std::unique_ptr<TObjectStream> OpenProjectStream(const QString &fileName);

private:
    TProjectMainWindow *MainWindowInterface() const;
    void AddToRecentFiles(const QString &fileName);
    void RemoveFromRecentFiles(const QString &fileName);
    // The Yes/No/Cancel question 68744: false when cancelled.
    bool AskToSave();
    void WriteDocument(TObjectStream &stream);
    void ReadDocument(TObjectStream &stream);
    bool ExecuteDocumentDialog(bool save, QString &fileName);
    void StartAutoSaveTimer();
    // The caption, the name hook and the print file name follow the current name.
    void AnnounceFileName();
    // Holds the announcements back until the returned guard ends (nested holds announce once).
    auto HoldFileNameAnnouncements();

    QTimer *FAutoSaveTimer = nullptr;
    QList<QPointer<TDM_CustomDatItem>> FParts;
    TRecordsFiledsInfo FRecordsInfo;
    std::unique_ptr<TObjectCollection> FCalcList;
    QPointer<QObject> FMainWindow;
    QString FFileName;
    qint32 FAutoSaveTicks = 0;
    qint32 FDirectoryCount = 0;
    qint64 FDirectoryPosition = 0;
    qint64 FHeaderEnd = 0;
    qint32 FUpdateCount = 0;
    qint32 FNewUntitledCount = 0;
    qint32 FUntitledNumber = 0;
    qint32 FFileNameHolds = 0;
    bool FUntitled = false;
    bool FSaving = false;
    bool FAutoSaving = false;
};

// The one project document of the run (none before it is made or after it is gone).
TDM_CustomDat *ProjectDocument();
// The name of the open project file, as other subsystems read it.
QString CurrentProjectFileName();
// Sets that name (the project part's file-name field does when it changes).
void SetCurrentProjectFileName(const QString &fileName);
