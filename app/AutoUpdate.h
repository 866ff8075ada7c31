#pragma once
// The update check (TDM_AutoUpdate). The program asks the configured update server over HTTPS
// whether a newer build exists for its program, firm, language and setup type: once in the
// background shortly after start-up (the answer is saved and evaluated at the next start) and on
// demand from the options dialog. The answer is untrusted: it must name the installer's SHA-256
// besides URL and NewDate, and the installer must lie on the update server itself. Every file lives
// in a private per-user folder (mode 0700); the installer is verified after the download, again
// when an earlier download is reused and again before it is handed over, and a file that does not
// match is deleted (69110). The program never runs a downloaded file: a verified installer goes
// only to the updater named in the settings (OnlineHosts), else the user is told where it lies.
// Without an update server nothing is contacted.
#include "app/OnlineHosts.h"
#include "app/UpdateAnswer.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <memory>

class QThread;
class QTimer;
class TDM_AutoUpdate_LANG;

class TDM_AutoUpdate : public QObject {
    Q_OBJECT
public:
    // Options: the options module (the program's one when null).
    explicit TDM_AutoUpdate(TDM_AutoUpdate_LANG *options = nullptr, QObject *owner = nullptr);
    ~TDM_AutoUpdate() override;

    // ---- what the program decided at start-up (read at creation; tests set them)
    bool FirstInstance = false;
    bool SilentMode = false;
    bool AppDataRun = false;
    TOnlineHosts Hosts;
    QString DataFolder;     // the private folder of the answer, date and installer files
    QString ProgramFolder;  // the installed program's folder (description file, updater's argument)
    QString ProgramFile;    // the executable's file name
    qint32 ProgramIdOverride;  // undefined: the program-wide program id
    quint8 SetupType = 1;

    // ---- names
    QUrl CheckUrl() const;
    QString FileStem() const; // PPPP_FFFF_LLLL
    QString AnswerFile() const;
    QString DateFile() const;
    QString DescriptionFile() const;
    QString UpdateName() const;
    QString InstallerFile() const;
    QString HandedOverFile() const;

    // ---- operations
    // Evaluates the answer saved by the background check of an earlier run; true when the updater
    // was started and the program must end now.
    bool RunPendingUpdateAtStart();
    // Called once after the main window is shown: starts the background check when due.
    void StartBackgroundUpdateCheck();
    void StopBackgroundCheck();
    bool IsBackgroundRunning() const;
    // The options dialog.
    void ShowUpdateOptions();
    // On demand; true when the user accepted an installation.
    bool CheckForUpdatesNow();
    void CancelDownload();
    // Hands the verified installer to the updater; false when there is none or the file no longer
    // matches. Raises an exception when the updater cannot be started.
    bool StartUpdater();

    bool IsCheckDue() const;
    bool EvaluateUpdateInfo(bool showNoUpdate, bool ask);
    bool IsUpdateOffered(const QString &localDate, QString &url, QString &newDate);
    bool IsDownloadCurrent(const QString &newDate);
    void InstallDownloadedUpdate(const QString &url, bool download, const QString &newDate);
    bool DownloadUpdate(const QString &url, bool download, const QString &newDate);

    QTimer *TerminateTimer = nullptr; // 30 s; tests may shorten it
    quint8 MessageShown = 0;
    bool DownloadCancelled = false;
    bool RunUpdaterAtExit = false;
    bool FirstStartPending = true;
    QString UpdaterProgram;
    QStringList UpdaterArguments;
    // The checksum named by the answer that was evaluated last.
    QByteArray OfferedSha256;

    // The options module in use.
    TDM_AutoUpdate_LANG *Options() const;

private:
    bool FetchAnswer(const std::atomic<bool> *cancel, QString &error);
    bool VerifyFile(const QString &fileName, const QByteArray &sha256) const;
    bool EnsureDataFolder() const;

    TDM_AutoUpdate_LANG *FOptions;
    std::unique_ptr<QThread> FWorker;
    std::atomic<bool> FStopWorker{false};
    std::atomic<bool> FCancelDownload{false};
};

// The module while it exists.
TDM_AutoUpdate *DM_AutoUpdate();
// The private folder of the update files below the user's data folder.
QString DefaultUpdateFolder();
