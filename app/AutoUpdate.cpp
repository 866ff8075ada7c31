/*
 * Finds, downloads and hands over program updates. A background thread saves the server's answer
 * to a file, and a later start evaluates it through RunPendingUpdateAtStart; CheckForUpdatesNow
 * fetches and evaluates in one go. Both paths run through EvaluateUpdateInfo, which reads the
 * answer, asks the user, downloads or reuses the installer and leaves RunUpdaterAtExit with the
 * updater's arguments for StartUpdater. OfferedSha256 links these steps: IsUpdateOffered sets it
 * and each later check of the installer compares against it, so the answer must be evaluated
 * before anything is downloaded or started. The worker shares only the stop flag with the object,
 * and StopBackgroundCheck joins it.
 */
#include "app/AutoUpdate.h"

#include "app/AutoUpdateOptions.h"
#include "app/FirstInstance.h"
#include "app/HttpsClient.h"
#include "app/ProgramEnvironment.h"
#include "app/UpdateWindowsSeam.h"
#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/InternetSettings.h"
#include "lib/streams/SafeSaving.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

namespace {
// Becomes null by itself when the module is destroyed, so DM_AutoUpdate never returns a dangling
// pointer.
QPointer<TDM_AutoUpdate> GModule;

// Upper limit for one installer download, 2 GiB or 2147483648 bytes.
constexpr qint64 KMaxInstallerSize = qint64(2) * 1024 * 1024 * 1024;

// Pads with zeros to at least four digits: 12 gives "0012", while 12345 keeps its five digits.
QString FourDigits(qint32 id) { return QString::asprintf("%.4d", id); }

// Returns an empty text when the file cannot be opened. Callers rely on this: an empty date does
// not convert to a number, so IsDownloadCurrent then answers false.
QString ReadFirstLine(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readLine(4096)).trimmed();
}

// Success is told only by the return value. The callback throws on a failed open or a short write,
// so that an incomplete temporary file does not pass as written. The background worker calls this
// too, so it must not touch the user interface.
bool WriteTextFile(const QString &fileName, const QByteArray &bytes)
{
    TSafeSaveOptions options;
    options.KeepBackup = false;
    options.ReportWriteError = [](const QString &) {};
    return SaveFileSafely(
               fileName,
               [&](const QString &temp) {
                   QFile file(temp);
                   if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
                       throw Exception(file.errorString());
               },
               options)
        .Ok();
}

class EUpdater : public Exception {
public:
    using Exception::Exception;
};
} // namespace

TDM_AutoUpdate *DM_AutoUpdate() { return GModule.data(); }

QString DefaultUpdateFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/Updates");
}

// Only reads settings and sets up the timer; no network access happens here. The public fields may
// be changed after construction and before the first check, since the addresses and file names are
// built from them at each call.
TDM_AutoUpdate::TDM_AutoUpdate(TDM_AutoUpdate_LANG *options, QObject *owner)
    : QObject(owner), ProgramIdOverride(UndefInt), FOptions(options)
{
    setObjectName(QStringLiteral("DM_AutoUpdate"));
    FirstInstance = IsFirstInstance();
    SilentMode = ProgramEnvironment().SilentMode;
    AppDataRun = IsAppDataRun(false);
    Hosts = ReadOnlineHosts();
    DataFolder = DefaultUpdateFolder();
    ProgramFolder = QCoreApplication::applicationDirPath();
    ProgramFile = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    TerminateTimer = new QTimer(this);
    TerminateTimer->setObjectName(QStringLiteral("TerminateTimer"));
    TerminateTimer->setSingleShot(true);
    TerminateTimer->setInterval(30000);
    connect(TerminateTimer, &QTimer::timeout, this, [this] { StopBackgroundCheck(); });
    GModule = this;
}

// The worker uses this object's stop flag, and a QThread must not be destroyed while it runs, so
// the thread is joined before the members go.
TDM_AutoUpdate::~TDM_AutoUpdate() { StopBackgroundCheck(); }

TDM_AutoUpdate_LANG *TDM_AutoUpdate::Options() const { return FOptions ? FOptions : DM_AutoUpdate_LANG(); }

// ------------------------------------------------------------------- names

QString TDM_AutoUpdate::FileStem() const
{
    const TProgramIdentifiers &ids = ProgramIdentifiers();
    // An undefined override means the program's own id. CheckUrl makes the same choice, so the
    // request and the file names speak of the same program. Program 12, firm 3 and language 1 give
    // "0012_0003_0001".
    const qint32 program = IsUndefinedInt(ProgramIdOverride) ? ids.Program : ProgramIdOverride;
    return FourDigits(program) + QLatin1Char('_') + FourDigits(ids.Firm) + QLatin1Char('_') + FourDigits(ids.Language);
}

QUrl TDM_AutoUpdate::CheckUrl() const
{
    const TProgramIdentifiers &ids = ProgramIdentifiers();
    const qint32 program = IsUndefinedInt(ProgramIdOverride) ? ids.Program : ProgramIdOverride;
    QUrl url(QStringLiteral("https://") + Hosts.UpdateServer.trimmed());
    url.setPath(QStringLiteral("/messages/check_update.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("program_id"), QString::number(program));
    query.addQueryItem(QStringLiteral("firm_id"), QString::number(ids.Firm));
    query.addQueryItem(QStringLiteral("lang_id"), QString::number(ids.Language));
    query.addQueryItem(QStringLiteral("setup_type"), QString::number(SetupType));
    url.setQuery(query);
    return url;
}

QString TDM_AutoUpdate::AnswerFile() const { return DataFolder + QLatin1Char('/') + FileStem() + QStringLiteral(".xml"); }
QString TDM_AutoUpdate::DateFile() const { return DataFolder + QLatin1Char('/') + FileStem() + QStringLiteral(".dat"); }
QString TDM_AutoUpdate::DescriptionFile() const
{
    return ProgramFolder + QLatin1Char('/') + FileStem() + QStringLiteral(".txt");
}
QString TDM_AutoUpdate::UpdateName() const
{
    // Spaces are removed because the name becomes part of file names and an argument of the
    // updater: "Big Tool" and " 3" would give "BigTool3".
    QString name = LoadNumberedText(700) + LoadNumberedText(720);
    name.remove(QLatin1Char(' '));
    return name;
}
QString TDM_AutoUpdate::InstallerFile() const
{
    return DataFolder + QStringLiteral("/Update_") + UpdateName() + QStringLiteral(".exe");
}
QString TDM_AutoUpdate::HandedOverFile() const
{
    // A name of its own keeps the handed-over installer apart from InstallerFile, which a later
    // download deletes and replaces.
    return DataFolder + QStringLiteral("/ExecutedUpdate_") + UpdateName() + QStringLiteral(".exe");
}

bool TDM_AutoUpdate::EnsureDataFolder() const
{
    // mkpath also succeeds when the folder exists already. The permissions are set each time, so
    // an existing folder with wider rights is narrowed to its owner, and a failure to do so counts
    // as no folder.
    if (!QDir().mkpath(DataFolder))
        return false;
    return QFile::setPermissions(DataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool TDM_AutoUpdate::VerifyFile(const QString &fileName, const QByteArray &sha256) const
{
    // Expects the 32 raw bytes of a SHA-256, not its 64 hex digits. An empty checksum, as left by
    // IsUpdateOffered without a usable answer, therefore fits no file.
    if (sha256.size() != 32)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    return hash.result() == sha256;
}

// ------------------------------------------------------------------- start-up and background

bool TDM_AutoUpdate::IsCheckDue() const
{
    const TDM_AutoUpdate_LANG *options = Options();
    // Without an options module no check is due, which also keeps StartBackgroundUpdateCheck from
    // using a null pointer when it sets the last check.
    return options && options->IsCheckDue();
}

bool TDM_AutoUpdate::RunPendingUpdateAtStart()
{
    if (AppDataRun || SilentMode)
        return false;
    // The options must be loaded before IsCheckDue, which would otherwise judge by the defaults.
    if (TDM_AutoUpdate_LANG *options = Options())
        options->LoadOptions();
    // Only the first instance evaluates, and only when a check is due; until then a saved answer
    // stays in its file. The call asks about an offer but stays silent when there is none.
    if (FirstInstance && IsCheckDue())
        EvaluateUpdateInfo(false, true);
    if (RunUpdaterAtExit) {
        // Cleared before the start, so the request does not stay pending if StartUpdater returns
        // false or throws.
        RunUpdaterAtExit = false;
        return StartUpdater();
    }
    return false;
}

void TDM_AutoUpdate::StartBackgroundUpdateCheck()
{
    if (FirstInstance && FirstStartPending && !SilentMode && !AppDataRun && IsCheckDue() &&
        !Hosts.UpdateServer.isEmpty() && !FWorker) {
        // The time is noted when the attempt begins, not when it succeeds, so an attempt without
        // an answer also counts towards the interval.
        Options()->SetLastCheck(QDateTime::currentDateTime());
        // StopBackgroundCheck leaves the flag set; without this reset a new worker would end at
        // once.
        FStopWorker = false;
        const QUrl url = CheckUrl();
        const QString host = Hosts.UpdateServer;
        const QString answerFile = AnswerFile();
        // The settings are read here: the worker touches no shared state but the stop flag.
        const QNetworkProxy proxy = DownloadProxy();
        if (EnsureDataFolder()) {
            // Address, host, file name and proxy are captured by value, so later changes to the
            // fields do not reach the running thread.
            FWorker.reset(QThread::create([this, url, host, answerFile, proxy] {
                // Keeps trying until an answer is saved or the stop timer ends it.
                while (!FStopWorker.load()) {
                    if (!IsInternetBlocked()) {
                        QByteArray body;
                        QString error;
                        if (HttpsGetBytes(url, host, KMaxUpdateAnswerSize, body, error, &FStopWorker, &proxy)) {
                            // The stop flag is read again after the request, because it may have
                            // been set meanwhile. An answer that arrives after the stop is
                            // dropped.
                            if (!FStopWorker.load())
                                WriteTextFile(answerFile, body);
                            return;
                        }
                    }
                    // Waits about one second between attempts, 20 times 50 ms, in short steps so
                    // that a stop is noticed within one step instead of after the whole pause.
                    for (int i = 0; i < 20 && !FStopWorker.load(); ++i)
                        QThread::msleep(50);
                }
            }));
            FWorker->start();
        }
    }
    // The first call uses up the chance even when no check was due, so later calls do nothing. The
    // timer is started without a worker too, which is harmless since StopBackgroundCheck accepts
    // that.
    if (FirstStartPending) {
        TerminateTimer->start();
        FirstStartPending = false;
    }
}

void TDM_AutoUpdate::StopBackgroundCheck()
{
    TerminateTimer->stop();
    if (!FWorker)
        return;
    // The order matters: the flag first, then the wait, then the deletion. The wait has no time
    // limit and blocks the caller until the request has noticed the flag and the thread function
    // has returned.
    FStopWorker = true;
    FWorker->wait();
    FWorker.reset();
}

// The thread object remains after its work is done, so its existence alone does not mean that it
// is running.
bool TDM_AutoUpdate::IsBackgroundRunning() const { return FWorker && !FWorker->isFinished(); }

// ------------------------------------------------------------------- on demand

bool TDM_AutoUpdate::FetchAnswer(const std::atomic<bool> *cancel, QString &error)
{
    if (Hosts.UpdateServer.isEmpty()) {
        error = QStringLiteral("kein Update-Server eingestellt");
        return false;
    }
    if (!EnsureDataFolder()) {
        error = QStringLiteral("der Ordner %1 kann nicht angelegt werden").arg(DataFolder);
        return false;
    }
    QByteArray body;
    // The request runs in the caller's thread and blocks it until it ends; cancel may be null, as
    // it is from CheckForUpdatesNow.
    if (!HttpsGetBytes(CheckUrl(), Hosts.UpdateServer, KMaxUpdateAnswerSize, body, error, cancel))
        return false;
    if (!WriteTextFile(AnswerFile(), body)) {
        error = QStringLiteral("die Datei %1 kann nicht gespeichert werden").arg(AnswerFile());
        return false;
    }
    return true;
}

bool TDM_AutoUpdate::CheckForUpdatesNow()
{
    // The worker writes the same answer file, so it is stopped first; otherwise it could replace
    // the fresh answer while it is being evaluated.
    StopBackgroundCheck();
    if (Hosts.UpdateServer.isEmpty() || !IsInternetAvailable(false)) {
        ErrorBox(69112);
        return false;
    }
    QString error;
    if (!FetchAnswer(nullptr, error)) {
        ErrorBoxFmt(69113, {error});
        return false;
    }
    EvaluateUpdateInfo(true, true);
    // The updater is not started here. The caller learns that an installation was accepted and has
    // to call StartUpdater when the program ends.
    return RunUpdaterAtExit;
}

void TDM_AutoUpdate::ShowUpdateOptions()
{
    // The options are saved after ShowOptions returns, and also when no windows are registered.
    if (TUpdateWindows *windows = UpdateWindows())
        windows->ShowOptions(*this);
    if (TDM_AutoUpdate_LANG *options = Options())
        options->SaveOptions();
}

// ------------------------------------------------------------------- evaluation

bool TDM_AutoUpdate::IsUpdateOffered(const QString &localDate, QString &url, QString &newDate)
{
    // Forgets the checksum of an earlier answer first, so that an early return leaves nothing an
    // installer could match.
    OfferedSha256.clear();
    QFile file(AnswerFile());
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    // Reads one byte beyond the limit, so that an oversized file reaches the parser as too long
    // instead of cut to a permitted length.
    const QByteArray data = file.read(KMaxUpdateAnswerSize + 1);
    file.close();
    const TUpdateAnswer answer = ParseUpdateAnswer(data);
    if (!answer.Valid) {
        // An invalid answer is deleted so that it is not evaluated again at each start. One that
        // merely reports no file is kept and counts as no offer.
        QFile::remove(AnswerFile());
        return false;
    }
    if (answer.FileExists != 1)
        return false;
    // The outputs and the checksum are set before the dates are compared, so they are also filled
    // when the result is false because the build is not newer.
    url = answer.Url;
    newDate = answer.NewDate;
    OfferedSha256 = answer.Sha256;
    return OffersNewerBuild(answer, localDate);
}

bool TDM_AutoUpdate::EvaluateUpdateInfo(bool showNoUpdate, bool ask)
{
    QString url, newDate;
    QString localDate = QStringLiteral("0");
    const bool described = QFileInfo::exists(DescriptionFile());
    if (described)
        localDate = DescriptionField(ReadFirstLine(DescriptionFile()), 5);
    // Without a description file any complete answer counts as newer.
    bool offered = IsUpdateOffered(described ? localDate : QStringLiteral("x"), url, newDate);
    TUpdateWindows *windows = UpdateWindows();
    if (!offered && showNoUpdate) {
        MessageShown = 1;
        if (windows)
            windows->ShowNoUpdate();
    }
    // With ask false the method only reports whether there is an offer and downloads nothing.
    if (offered && ask && QFileInfo::exists(AnswerFile())) {
        MessageShown = 1;
        if (windows && windows->AskDownload(*this)) {
            // The reuse check runs only after the user has agreed. It decides whether
            // DownloadUpdate fetches the file or takes the one already there.
            InstallDownloadedUpdate(url, !IsDownloadCurrent(newDate), newDate);
        } else {
            RunUpdaterAtExit = false;
            // Deleting the answer after a refusal keeps the next start from asking about the same
            // offer again. The same happens when there are no windows to ask with.
            QFile::remove(AnswerFile());
        }
    }
    return offered;
}

bool TDM_AutoUpdate::IsDownloadCurrent(const QString &newDate)
{
    bool okStored = false, okNew = false;
    const qint64 stored = ReadFirstLine(DateFile()).toLongLong(&okStored);
    const qint64 offered = newDate.trimmed().toLongLong(&okNew);
    // The dates are compared as whole numbers: stored 120 against offered 121 needs a download,
    // while 121 against 121 goes on to the checksum. A missing or unreadable number on either side
    // also means a download.
    if (!okStored || !okNew || stored < offered || !QFileInfo::exists(InstallerFile()))
        return false;
    // An earlier download is used only while it still matches the offered checksum.
    if (!VerifyFile(InstallerFile(), OfferedSha256)) {
        QFile::remove(InstallerFile());
        return false;
    }
    return true;
}

bool TDM_AutoUpdate::DownloadUpdate(const QString &url, bool download, const QString &newDate)
{
    // Both marks of an earlier cancellation are cleared here, so a cancel counts only once the
    // download has begun.
    DownloadCancelled = false;
    FCancelDownload = false;
    if (download) {
        if (!EnsureDataFolder()) {
            InfoBox(69110);
            return false;
        }
        // Checksum and address are checked before anything is requested: without 32 bytes to
        // compare with, or with an address that is not allowed for the update server, no
        // connection is made.
        if (OfferedSha256.size() != 32 || !IsAllowedHttpsUrl(QUrl(url), Hosts.UpdateServer)) {
            InfoBox(69110);
            return false;
        }
        // The data goes to a separate ".part" file, so the installer's name appears only after the
        // checksum has matched. A leftover part is removed first because NewOnly refuses an
        // existing file.
        const QString part = InstallerFile() + QStringLiteral(".part");
        QFile::remove(part);
        QFile file(part);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            InfoBox(69110);
            return false;
        }
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        TUpdateWindows *windows = UpdateWindows();
        if (windows)
            windows->OpenProgress(*this);
        THttpsRequest request;
        request.Url = QUrl(url);
        request.AllowedHost = Hosts.UpdateServer;
        request.MaxBytes = KMaxInstallerSize;
        request.Cancel = &FCancelDownload;
        request.Sink = [&](const QByteArray &block) {
            // The hash takes in each block as it arrives, so the finished file need not be read
            // again. A short write, as on a full disk, returns false to the request.
            hash.addData(block);
            return file.write(block) == block.size();
        };
        request.Progress = [windows](qint64 done, qint64 total) {
            if (windows)
                windows->SetProgress(done, total);
        };
        QString error;
        bool cancelled = false;
        // Data still buffered is written out before success is decided, so a failing flush counts
        // as a failed download.
        const bool ok = HttpsGet(request, error, &cancelled) && file.flush();
        file.close();
        if (windows)
            windows->CloseProgress();
        // Looks at the flag as well as the request's own report, so a cancel that comes just as
        // the transfer completes still discards the file.
        if (cancelled || FCancelDownload.load())
            DownloadCancelled = true;
        if (!ok || DownloadCancelled) {
            QFile::remove(part);
            // A cancelled download ends without a message; only a real failure is shown.
            if (!DownloadCancelled)
                ErrorBox(69112);
            return false;
        }
        if (hash.result() != OfferedSha256) {
            QFile::remove(part);
            QFile::remove(InstallerFile());
            InfoBox(69110);
            return false;
        }
        // QFile::rename does not overwrite, so an older installer has to go first.
        QFile::remove(InstallerFile());
        if (!QFile::rename(part, InstallerFile())) {
            QFile::remove(part);
            InfoBox(69110);
            return false;
        }
    } else if (!VerifyFile(InstallerFile(), OfferedSha256)) {
        QFile::remove(InstallerFile());
        InfoBox(69110);
        return false;
    }
    if (DownloadCancelled)
        return false;
    if (QFileInfo::exists(InstallerFile())) {
        // The date is stored only with an installer in place; IsDownloadCurrent later compares it
        // with the offered one.
        WriteTextFile(DateFile(), newDate.toUtf8());
        return true;
    }
    InfoBox(69110);
    return false;
}

void TDM_AutoUpdate::InstallDownloadedUpdate(const QString &url, bool download, const QString &newDate)
{
    if (!DownloadUpdate(url, download, newDate))
        return;
    TUpdateWindows *windows = UpdateWindows();
    if (windows && windows->AskInstall()) {
        if (Hosts.Updater.isEmpty()) {
            // No updater: the verified file stays for the user.
            RunUpdaterAtExit = false;
            WriteTextFile(DateFile(), newDate.toUtf8());
            InfoBoxFmt(69114, {QDir::toNativeSeparators(InstallerFile())});
            return;
        }
        // Renaming takes the installer out of reuse: afterwards InstallerFile is missing and
        // IsDownloadCurrent answers false. An older handed-over file is removed first since the
        // rename would fail on it.
        QFile::remove(HandedOverFile());
        if (!QFile::rename(InstallerFile(), HandedOverFile())) {
            InfoBox(69110);
            RunUpdaterAtExit = false;
            return;
        }
        UpdaterProgram = Hosts.Updater;
        QString folder = ProgramFolder;
        // The updater gets the folder with a closing slash, so "/opt/tool" is passed as
        // "/opt/tool/".
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        UpdaterArguments = {ProgramFile, HandedOverFile(), QStringLiteral("0"), UpdateName(), folder};
        RunUpdaterAtExit = true;
    } else {
        // The user declined the installation, but the installer and its date stay, so a later
        // offer can use them without a new download.
        WriteTextFile(DateFile(), newDate.toUtf8());
        RunUpdaterAtExit = false;
    }
}

void TDM_AutoUpdate::CancelDownload()
{
    // The atomic flag is what the running transfer watches; DownloadCancelled is the plain result
    // for those who ask afterwards.
    FCancelDownload = true;
    DownloadCancelled = true;
}

bool TDM_AutoUpdate::StartUpdater()
{
    if (UpdaterProgram.isEmpty() || UpdaterArguments.size() < 2)
        return false;
    // The file is checked once more right before it is handed over.
    if (!VerifyFile(HandedOverFile(), OfferedSha256)) {
        QFile::remove(HandedOverFile());
        InfoBox(69110);
        return false;
    }
    QProcess process;
    process.setProgram(UpdaterProgram);
    process.setArguments(UpdaterArguments);
    // The updater runs detached and outlives this program, which has to end so that it can be
    // replaced. A failed start throws instead of returning false, so the caller can tell it from a
    // missing or rejected file.
    if (!process.startDetached())
        throw EUpdater(QStringLiteral("%1: %2").arg(UpdaterProgram, process.errorString()));
    return true;
}
