/*
 * Answers a run that was started only to report on the installation. The constructor gathers the
 * inputs from the command line, the settings and the program's environment, and the other methods
 * are const and work only from these fields. Run first asks IsRun whether this start is a report
 * at all, then builds the list with Pairs and either prints it or sends it as the query of
 * RequestUrl. Pairs looks at the files anew at each call, so the dates and sizes are those of that
 * moment.
 */
#include "app/AppDataReport.h"

#include "app/HttpsClient.h"
#include "app/ProgramEnvironment.h"
#include "lib/settings/InternetSettings.h"
#include "lib/streams/SafeSaving.h"
#include "lib/text/TextHelpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUrlQuery>

namespace {
constexpr qint64 KMaxAnswer = 1024 * 1024;

// Switches travel as the digits 1 and 0, like the fixed flags in Pairs.
QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Date and size of a file, both "0" when it is missing, a folder or its time cannot be read.
void FileFacts(const QString &fileName, QString &date, QString &size)
{
    // A folder also has a modification time, so isFile decides first; otherwise a folder in place
    // of a setup file would be reported with a date.
    const QFileInfo info(fileName);
    const QDateTime modified = info.isFile() ? info.lastModified() : QDateTime();
    if (!modified.isValid()) {
        date = size = QStringLiteral("0");
        return;
    }
    date = modified.toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
    // Only the low 32 bits of the size are kept and read as a signed number: 5000 stays 5000,
    // while 3000000000 is reported as -1294967296.
    size = QString::number(qint32(quint32(quint64(info.size()))));
}
} // namespace

TAppDataReport::TAppDataReport()
{
    // The program name is dropped, so Parameters[0] is the mode word and the setup path parts
    // begin at index 1.
    Parameters = QCoreApplication::arguments().mid(1);
    ExecutableFile = QCoreApplication::applicationFilePath();
    ProgramFolder = QCoreApplication::applicationDirPath();
    SetupRoot = ReadConfigIniValue(QStringLiteral("DownloadArea"), QStringLiteral("online"),
                                   QStringLiteral("/ALL/www/download"));
    ResultFile = QDir::tempPath() + QStringLiteral("/app_data_result.txt");
    BlockEditingMode = ProgramEnvironment().BlockEditingMode;
    Hosts = ReadOnlineHosts();
}

bool TAppDataReport::IsRun(bool onlySend) const { return IsAppDataRun(onlySend, Parameters); }

QString TAppDataReport::FullSetupFile() const
{
    // A parameter that was not given counts as empty instead of reading past the list. With the
    // parameters "getappdata", "a", "b", "c" and "7" and the default root, the result is
    // "/ALL/www/download/a/b/c/full/Setup7.exe".
    const auto p = [this](int i) { return i < Parameters.size() ? Parameters[i] : QString(); };
    return SetupRoot + QLatin1Char('/') + p(1) + QLatin1Char('/') + p(2) + QLatin1Char('/') + p(3) +
           QStringLiteral("/full/Setup") + p(4) + QStringLiteral(".exe");
}

QString TAppDataReport::PatchSetupFile() const
{
    // Takes the same four parameters as FullSetupFile; only the folder "patch" instead of "full"
    // tells the two files apart.
    const auto p = [this](int i) { return i < Parameters.size() ? Parameters[i] : QString(); };
    return SetupRoot + QLatin1Char('/') + p(1) + QLatin1Char('/') + p(2) + QLatin1Char('/') + p(3) +
           QStringLiteral("/patch/Setup") + p(4) + QStringLiteral(".exe");
}

QStringList TAppDataReport::Pairs() const
{
    const TProgramIdentifiers &ids = ProgramIdentifiers();
    QString exeDate, exeSize, fullDate, fullSize, patchDate, patchSize;
    FileFacts(ExecutableFile, exeDate, exeSize);
    FileFacts(FullSetupFile(), fullDate, fullSize);
    FileFacts(PatchSetupFile(), patchDate, patchSize);
    const QString marker = ReadBuildDate(ProgramFolder, ids.Program, ids.Firm, ids.Language, true);
    QStringList pairs = {
        QStringLiteral("firm_id=") + QString::number(ids.Firm),
        QStringLiteral("lang_id=") + QString::number(ids.Language),
        QStringLiteral("program_id=") + QString::number(ids.Program),
        QStringLiteral("rev=$Revision: 14198 $"),
        QStringLiteral("exe_date=") + exeDate,
        QStringLiteral("exe_size=") + exeSize,
        QStringLiteral("auto_update=1"),
        QStringLiteral("messages=0"),
        QStringLiteral("ifc=0"),
        QStringLiteral("full_setup_date=") + fullDate,
        QStringLiteral("full_setup_size=") + fullSize,
        QStringLiteral("patch_setup_date=") + patchDate,
        QStringLiteral("patch_setup_size=") + patchSize,
        QStringLiteral("marker_date=") + marker,
        QStringLiteral("HBTN=1"),
    };
    // These flags are reported as 0 whatever the settings are. Their place in the list matters,
    // because both the printed lines and the query follow the order of the pairs.
    for (const char *key : {"HintsCopy", "LocalizationAdmin", "LocalizationTrans", "REP_PREV_EDIT", "REP", "RTFEd",
                            "SCMD", "Trans", "TransDFM", "TRANSLATOR", "TransSDfm16", "TransTXT", "NDWB", "MSDEBUG",
                            "DebugCheck"})
        pairs << QString::fromLatin1(key) + QStringLiteral("=0");
    pairs << QStringLiteral("SetsEditMode=") + Flag(BlockEditingMode) << QStringLiteral("DEBUG=0");
    return pairs;
}

QUrl TAppDataReport::RequestUrl() const
{
    QUrl url(QStringLiteral("https://") + Hosts.Collector.trimmed());
    url.setPath(QStringLiteral("/services/appdatacollector/collect.php"));
    // Keys and values fully percent-encoded, in the order of the pairs, after the bare "data".
    QString text = QStringLiteral("data");
    for (const QString &pair : Pairs()) {
        // The split is at the first equals sign, so a value may contain further ones; they are
        // encoded with the value. The pair "rev=$Revision: 14198 $" becomes
        // "&rev=%24Revision%3A%2014198%20%24".
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        text += QLatin1Char('&') + QString::fromLatin1(QUrl::toPercentEncoding(pair.left(equals))) +
                QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(pair.mid(equals + 1)));
    }
    const QUrlQuery query(text);
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

bool TAppDataReport::Run(QTextStream &out) const
{
    if (!IsRun(false))
        return false;
    const QStringList pairs = Pairs();
    // Deleting before the request means that a run without a collector or with a failed request
    // does not leave an earlier answer behind that could be taken for its own.
    QFile::remove(ResultFile);
    if (IsRun(true)) {
        QByteArray answer;
        QString error;
        // The empty collector is tested first, so no address is built and no request made without
        // one. A failed request is not shown: error is dropped and the missing result file is the
        // only sign of it.
        if (!Hosts.Collector.isEmpty() && HttpsGetBytes(RequestUrl(), Hosts.Collector, KMaxAnswer, answer, error)) {
            TSafeSaveOptions options;
            options.KeepBackup = false;
            options.ReportWriteError = [](const QString &) {};
            SaveFileSafely(
                ResultFile,
                [&](const QString &temp) {
                    QFile file(temp);
                    if (file.open(QIODevice::WriteOnly))
                        file.write(answer);
                },
                options);
        }
    } else {
        for (const QString &pair : pairs)
            out << pair << '\n';
        out.flush();
    }
    // True means that this was a report run, not that the sending worked, so the program ends in
    // either case.
    return true;
}

bool AppDataReport()
{
    QTextStream out(stdout);
    return TAppDataReport().Run(out);
}
