#pragma once
// The first level of the main-window chain: a menu bar, a toolbar, the main panel into which the
// design window docks and the status bar with the progress and position panels; the one-shot
// start-up timer that finishes the start after the first activation, the silent batch run, the
// hints in the status line and the closing rules. The shell fills the steps it owns.
#include "controls/gui/diagnostics/CustomErrorHandlingForm.h"

class QLabel;
class QMenuBar;
class QProgressBar;
class QTimer;
class QToolBar;

class TF_CustomMain : public TF_CustomErrorHandlingForm {
    Q_OBJECT
public:
    explicit TF_CustomMain(QObject *owner = nullptr);
    ~TF_CustomMain() override;

    QMenuBar *MenuBar = nullptr;
    QToolBar *ToolBar = nullptr;
    QWidget *P_Main = nullptr;
    QWidget *P_Status = nullptr;
    QWidget *P_Progress = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *P_Position = nullptr;
    QLabel *P_StatusBar = nullptr;
    QWidget *P_BottomOverStatus = nullptr;
    // 500 ms after the first activation; freed once it has run.
    QTimer *Timer_Init = nullptr;

    // Runs after the components exist (derived levels add theirs after the parent's).
    virtual void FormCreate();
    // Runs when the window closes.
    virtual void FormClose() {}

    // Set from creation until the start-up timer has run.
    bool FirstStart() const { return FFirstStart; }
    // The start-up timer's work: the splash window, the start project, the update check and the
    // silent run, once.
    void AfterMainFormShown();

    // ---- steps the levels above fill
    virtual void FreeSplashWindow() {}
    virtual void AfterStart() {}
    virtual void StartBackgroundUpdateCheck() {}
    virtual bool SilentRunRequested() const { return false; }
    virtual void BeginSilentRun() {}
    virtual void RunSilentBatch() {}
    virtual void EndSilentRun() {}
    // Closing: whether the project is busy, and what the program does after a close was allowed.
    virtual bool ProjectBusy() const;

    // The status line: the hint's long part, line breaks as blanks, markup removed, one leading blank.
    static QString StatusLineText(const QString &hint);
    virtual void ShowHintInStatusLine(const QString &hint);
    // How long a hint stays: the larger of the minimal time and the plain text's reading time (ms).
    static int HintHideTimeout(const QString &hint, int minimalMs, int charsPerSecond);

    bool CloseQuery() override;
    // Closes the window without the question about the project's changes (the end of a silent run).
    void CloseWithoutQuestions();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool FFirstStart = true;
    bool FNoQuestions = false;
};
