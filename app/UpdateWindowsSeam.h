#pragma once
// The windows of the update check, installed by the windows half of the shell; without them the
// check asks nothing (every question answers no) and shows no progress.
#include <QtGlobal>

class TDM_AutoUpdate;

class TUpdateWindows {
public:
    virtual ~TUpdateWindows() = default;
    // "Neues Update ist verfügbar ..." (its options button opens the options): true for yes.
    virtual bool AskDownload(TDM_AutoUpdate &module) = 0;
    // "Keine neuen Updates ..."
    virtual void ShowNoUpdate() = 0;
    // "Das Update wurde erfolgreich heruntergeladen ..." : true for yes.
    virtual bool AskInstall() = 0;
    // The download window; its cancel button and its closing call the module's CancelDownload.
    virtual void OpenProgress(TDM_AutoUpdate &module) = 0;
    // Total is -1 while unknown.
    virtual void SetProgress(qint64 done, qint64 total) = 0;
    virtual void CloseProgress() = 0;
    // The options dialog, modal.
    virtual void ShowOptions(TDM_AutoUpdate &module) = 0;
};

// The installed windows (null: none).
TUpdateWindows *UpdateWindows();
void InstallUpdateWindows(TUpdateWindows *windows);

// Installs windows for a scope and restores the previous ones on every exit.
class TUpdateWindowsScope {
public:
    explicit TUpdateWindowsScope(TUpdateWindows *windows) : FPrevious(UpdateWindows()) { InstallUpdateWindows(windows); }
    ~TUpdateWindowsScope() { InstallUpdateWindows(FPrevious); }
    TUpdateWindowsScope(const TUpdateWindowsScope &) = delete;
    TUpdateWindowsScope &operator=(const TUpdateWindowsScope &) = delete;

private:
    TUpdateWindows *FPrevious;
};
