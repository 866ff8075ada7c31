#pragma once
// What the project document needs of the layers above it: the program options, the application's
// progress display, the catalogue data folder, the drawing editor, the file dialogs and the main
// window. The application shell and the window layer install the hooks at start-up; until then the
// least behaviour applies (options at their defaults, nothing shown, dialogs cancelled).
#include <QString>
#include <functional>

class QObject;
class TErrorItem;

// A call-back of the project's diagnostics list: the list and the message concerned.
using TErrorListCallback = std::function<void(QObject *list, const TErrorItem *item)>;

struct TProjectHooks {
    // Program options of the options module.
    std::function<bool()> BackUpData;        // PF_BackUpData: saving keeps the old file as its backup
    std::function<bool()> TimerDataAutoSave; // PF_TimerDataAutoSave: timed saving
    std::function<qint32()> AutoSaveTime;    // PF_AutoSaveTime: minutes between timed saves
    std::function<bool()> ConfigAutoSave;    // PF_ConfigAutoSave: options written when the program closes
    // Writes the program options ("Config") and the table font ("TabFont").
    std::function<void()> SaveProgramSettings;
    // The catalogue data folder of the program, ending with "/".
    std::function<QString()> CatalogueDataFolder;
    // The program folder, without a trailing "/".
    std::function<QString()> ProgramFolder;
    // The application's progress display: started with a text number, ended once.
    std::function<void(qint64 textNumber)> ProgressStart;
    std::function<void()> ProgressEnd;
    // The position of the running progress display, in percent.
    std::function<void(qint32 percent)> ProgressPosition;
    // The drawing editor returns to its select tool.
    std::function<void()> ResetDrawTool;
    // Opens the riser diagram (true) or the current storey's plan (false) in its window.
    std::function<void(bool riserDiagram)> OpenDrawing;
    // The application's main window when no main-window reference was set.
    std::function<QObject *()> GetMainForm;
    // File dialogs: true when a file was chosen (then in FileName).
    std::function<bool(bool save, QString &fileName, const QString &title, const QString &filter,
                       const QString &defaultExt, qint32 helpContext)>
        ExecuteFileDialog;
    // Sets the row number of the current errors writer; answers the previous one.
    std::function<qint32(qint32 row)> ExchangeErrorsWriterRow;
    // Hands the project's diagnostics list what to call when a row is entered and when a message
    // is chosen; empty call-backs take them back.
    std::function<void(TErrorListCallback rowEntered, TErrorListCallback goToItem)> InstallErrorListCallbacks;
};

TProjectHooks &ProjectHooks();

// The hooks' entry points with their defaults.
bool ProjectOptionBackUpData();
bool ProjectOptionTimerDataAutoSave();
qint32 ProjectOptionAutoSaveTime();
bool ProjectOptionConfigAutoSave();
QString ProjectCatalogueDataFolder();
QString ProjectProgramFolder();
qint32 ExchangeErrorsWriterRow(qint32 row);

// The progress display for the lifetime of the scope.
class TProjectProgressScope {
public:
    explicit TProjectProgressScope(qint64 textNumber);
    ~TProjectProgressScope();
    TProjectProgressScope(const TProjectProgressScope &) = delete;
    TProjectProgressScope &operator=(const TProjectProgressScope &) = delete;
    // Moves the display to a position in percent.
    static void SetPosition(qint32 percent);
};

// The main window as the project document sees it. The main window derives from it as well as from
// its window class; the document keeps a guarded reference to the window object.
class TProjectMainWindow {
public:
    virtual ~TProjectMainWindow();
    // Child windows hand pending edits back to their data before a save.
    virtual void PreSave() {}
    // The main window's own step when the document is reset.
    virtual void DocumentReset() {}
    // Closes the child windows one by one; a failing close does not stop the others.
    virtual void CloseChildWindows() {}
    // Whether the window keeps the list of recent files.
    virtual bool HasRecentFiles() const { return false; }
    virtual void AddToRecentFiles(const QString &fileName) {}
    virtual void RemoveFromRecentFiles(const QString &fileName) {}
};
