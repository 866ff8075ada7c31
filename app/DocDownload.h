#pragma once
// Fetching a missing document from the maker's documentation server, and the program-wide state of
// the documentation browser.
//
// The server's host comes from the settings ("DocServer" of the online hosts); without one the
// download is not available. A document's address is "https://<host>/download/dk/documentation/"
// followed by its path below the shared documentation folder, in lower case. The target is that
// path below the folder, and only when it stays there: a name that climbs out ("..", a link
// leaving the folder) is refused before anything is fetched. The file is written under a
// temporary name and renamed into place only when the whole answer is a PDF (it begins with
// "%PDF-") larger than 100 bytes; anything else (an error page) is deleted and reported with 69022.
// Before a document of a folder, that folder's "description.txt" is fetched once when it is missing.
#include <QString>

// A document file is usable when it exists and is larger than this.
constexpr qint64 KDocUsableSize = 100;
bool IsUsableDocFile(const QString &fileName);

struct TDocBrowserState {
    bool AutoDownload = false;      // fetch a missing document by itself (not stored)
    bool DisplayEnabled = true;     // false while a download runs
    bool DownloadAvailable = false; // switched on at start-up when a documentation server is set
};
TDocBrowserState &DocBrowserState();

// The configured documentation server ("name" or "name:port"); empty when none is set.
QString DocServerHost();
// Switches downloads on when a server is configured (start-up).
void InitDocDownload();

enum class TDocDownloadResult {
    Done,        // the document is in place
    Refused,     // the name lies outside the documentation folder (69022 shown)
    Failed,      // nothing usable came (69022 shown, the partial file deleted)
    Unavailable, // no server configured (69023 shown, downloads switched off)
};

// The path of a document below the documentation folder, in lower case with "/"; empty when the
// file does not lie inside the folder (checked on the cleaned path and, for the parts that exist,
// on the real one).
QString DocRelativePath(const QString &fileName, const QString &documentationFolder);
// The address of a relative path on a host.
QString DocServerUrl(const QString &host, const QString &relativePath);

// Downloads the document (and its folder's description) into the shared documentation folder.
// The target is the relative path below the folder, so a file requested in another case lands in
// lower case.
TDocDownloadResult DownloadDocFile(const QString &fileName);
