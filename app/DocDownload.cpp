/*
 * Turns a local document name into a path below the shared documentation folder, builds the server
 * address from it and fetches the file into that folder over HTTPS. DownloadDocFile drives the
 * rest: it checks the host, takes the relative path, then fetches the description if needed and
 * the document, both through FetchTo, which runs HttpsGet inside SaveFileSafely. DocRelativePath
 * and DocServerUrl answer an empty string for refused input. The browser state is one shared
 * object: InitDocDownload sets its DownloadAvailable, and a download that finds no usable host
 * clears it.
 */
#include "app/DocDownload.h"

#include "app/HttpsClient.h"
#include "app/OnlineHosts.h"
#include "catalogue/documents/DocItem.h"
#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/SafeSaving.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {
constexpr qint64 KTextDownloadFailed = 69022; // "Das Herunterladen der Datei !B%S!b ist fehlgeschlagen."
constexpr qint64 KTextNoDownloader = 69023;
const char *const KServerPath = "/download/dk/documentation/";
const char *const KDescriptionFile = "description.txt";
constexpr qint64 KMaxDocumentBytes = 256LL * 1024 * 1024;
constexpr qint64 KMaxDescriptionBytes = 1024 * 1024;

// The added slash keeps neighbours apart: "/docs2/a.pdf" does not lie in "/docs". The folder
// itself does not count as inside either.
bool IsInside(const QString &path, const QString &folder) { return path.startsWith(folder + QLatin1Char('/')); }

// The deepest part of the path that exists, resolved; empty when none does.
QString ExistingCanonicalPrefix(const QString &path, QString &rest)
{
    QString probe = path;
    rest.clear();
    // Cuts one part per round and collects it in rest. With only "/d" present, "/d/a/b.pdf" leaves
    // "/b.pdf", then "/a/b.pdf" in rest, and the resolved "/d" is returned.
    while (!probe.isEmpty()) {
        const QFileInfo info(probe);
        if (info.exists())
            return info.canonicalFilePath();
        const qsizetype slash = probe.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return {};
        rest = probe.mid(slash) + rest;
        probe = probe.left(slash);
    }
    return {};
}

struct TFetch {
    QString Url;
    QString Target;
};

// Fetches into the target through a temporary file; check answers whether the whole body may be
// kept. False with the error text otherwise (the temporary file is gone).
bool FetchTo(const TFetch &fetch, const QString &host, qint64 maxBytes,
             const std::function<bool(const QString &tempFile)> &check, QString &error)
{
    TSafeSaveOptions options;
    options.KeepBackup = false;
    const TSafeSaveResult result = SaveFileSafely(
        fetch.Target,
        [&](const QString &temp) {
            QFile file(temp);
            // Failures leave this writer as exceptions; FetchTo itself looks only at the save's
            // result.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw Exception(file.errorString());
            THttpsRequest request;
            request.Url = QUrl(fetch.Url);
            request.AllowedHost = host;
            request.MaxBytes = maxBytes;
            // A short write, as on a full disk, answers false and so ends the transfer.
            request.Sink = [&file](const QByteArray &block) { return file.write(block) == block.size(); };
            QString fetchError;
            const bool ok = HttpsGet(request, fetchError);
            // Closed before the check, which opens the file again by name and must find every
            // buffered byte written.
            file.close();
            if (!ok)
                throw Exception(fetchError);
            // An empty check accepts whatever body came; the description is fetched that way.
            if (check && !check(temp))
                throw Exception(QStringLiteral("not a document"));
        },
        options);
    if (!result.Ok()) {
        error = result.ErrorText;
        if (!result.KeptFile.isEmpty())
            QFile::remove(result.KeptFile);
        return false;
    }
    return true;
}

bool IsPdfAnswer(const QString &fileName)
{
    QFile file(fileName);
    // A file of exactly 100 bytes still fails, 101 bytes pass.
    if (!file.open(QIODevice::ReadOnly) || file.size() <= KDocUsableSize)
        return false;
    return file.read(5) == QByteArrayLiteral("%PDF-");
}

QString FolderPrefix(const QString &folderSetting)
{
    // Cleaning drops a trailing slash, so the callers can add one themselves and cut at
    // folder.size() + 1.
    QString folder = QDir::cleanPath(QDir::fromNativeSeparators(folderSetting));
    return folder;
}
} // namespace

bool IsUsableDocFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    return !fileName.isEmpty() && info.isFile() && info.size() > KDocUsableSize;
}

TDocBrowserState &DocBrowserState()
{
    static TDocBrowserState state;
    return state;
}

QString DocServerHost() { return ReadOnlineHosts().DocServer; }

void InitDocDownload() { DocBrowserState().DownloadAvailable = !DocServerHost().isEmpty(); }

QString DocRelativePath(const QString &fileName, const QString &documentationFolder)
{
    if (documentationFolder.trimmed().isEmpty() || fileName.trimmed().isEmpty())
        return {};
    const QString folder = FolderPrefix(documentationFolder);
    const QString file = QDir::fromNativeSeparators(fileName);
    // Must come before cleanPath, which would fold "a/../b" into "b" and hide the climb.
    if (file.contains(QStringLiteral("/../")) || file.endsWith(QStringLiteral("/..")) || file.startsWith(QStringLiteral("../")))
        return {};
    const QString cleaned = QDir::cleanPath(file);
    // Compared without regard to case, then cut by length: with the folder "/srv/Docs", the file
    // "/srv/docs/Pumps/A.PDF" loses 10 characters and becomes "pumps/a.pdf".
    if (!IsInside(cleaned.toLower(), folder.toLower()))
        return {};
    const QString relative = cleaned.mid(folder.size() + 1).toLower();
    if (relative.isEmpty())
        return {};
    // The parts that exist must not lead out of the folder through a link.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    // A folder that does not exist yet has no canonical path and holds no links, so the check is
    // skipped.
    if (!canonicalFolder.isEmpty()) {
        QString rest;
        const QString real = ExistingCanonicalPrefix(folder + QLatin1Char('/') + relative, rest);
        // Equality means that nothing below the folder exists yet; whatever does exist must
        // resolve to a place inside it.
        if (real.isEmpty() || (real != canonicalFolder && !IsInside(real, canonicalFolder)))
            return {};
    }
    return relative;
}

QString DocServerUrl(const QString &host, const QString &relativePath)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    QString name;
    int port = 443;
    if (!SplitHostPort(host, name, port, 443))
        return {};
    url.setHost(name);
    if (port != 443)
        url.setPort(port);
    // The path is given unencoded and toString encodes it, so "a b.pdf" is sent as "a%20b.pdf".
    url.setPath(QString::fromLatin1(KServerPath) + relativePath);
    return url.toString(QUrl::FullyEncoded);
}

TDocDownloadResult DownloadDocFile(const QString &fileName)
{
    const QString host = DocServerHost();
    // The address with an empty path is built only to see whether the host setting can be parsed.
    if (host.isEmpty() || DocServerUrl(host, QString()).isEmpty()) {
        DocBrowserState().DownloadAvailable = false;
        ErrorBox(KTextNoDownloader);
        return TDocDownloadResult::Unavailable;
    }
    const QString folder = FolderPrefix(SharedDocumentationFolder());
    const QString relative = DocRelativePath(fileName, SharedDocumentationFolder());
    if (relative.isEmpty()) {
        ErrorBoxFmt(KTextDownloadFailed, {fileName});
        return TDocDownloadResult::Refused;
    }
    QString error;
    const qsizetype slash = relative.indexOf(QLatin1Char('/'));
    // Only the first folder level counts: "pumps/a/x.pdf" asks for "pumps/description.txt". A
    // document directly in the documentation folder has no description to fetch.
    if (slash > 0) {
        const QString description = relative.left(slash + 1) + QString::fromLatin1(KDescriptionFile);
        const QString target = folder + QLatin1Char('/') + description;
        if (!QFileInfo::exists(target)) {
            QDir().mkpath(QFileInfo(target).absolutePath());
            // A failed description is shown but does not stop the document's own download.
            if (!FetchTo({DocServerUrl(host, description), target}, host, KMaxDescriptionBytes, {}, error))
                ErrorBoxText(error);
        }
    }
    const QString target = folder + QLatin1Char('/') + relative;
    const QString url = DocServerUrl(host, relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!FetchTo({url, target}, host, KMaxDocumentBytes, &IsPdfAnswer, error)) {
        // An older document that is still usable survives a failed fetch; only a remnant too small
        // to use is deleted.
        if (QFileInfo::exists(target) && !IsUsableDocFile(target))
            QFile::remove(target);
        ErrorBoxFmt(KTextDownloadFailed, {url});
        return TDocDownloadResult::Failed;
    }
    return TDocDownloadResult::Done;
}
