#pragma once
// The application-data report: a run with the first parameter "getappdata" or "sendappdata" (any
// case) reports the installed program's identity, revision, file date and size, the matching setup
// files and its build flags as "key=value" pairs and ends. "getappdata" prints them one per line;
// "sendappdata" sends them over HTTPS to the configured collector (OnlineHosts), every key and
// value percent-encoded, and stores the answer in the result file. Without a collector nothing is
// contacted. An old result file is deleted in both modes.
#include "app/OnlineHosts.h"

#include <QStringList>
#include <QUrl>

class QTextStream;

class TAppDataReport {
public:
    // The program's own values.
    TAppDataReport();

    QStringList Parameters;  // the command-line parameters after the program
    QString ExecutableFile;
    QString ProgramFolder;   // of the description file
    QString SetupRoot;       // the download area of the setup files ("online"/"DownloadArea")
    QString ResultFile;
    bool BlockEditingMode = false;
    TOnlineHosts Hosts;

    // Whether this run is a report ("sendappdata" only when OnlySend).
    bool IsRun(bool onlySend) const;
    // The pairs in their fixed order.
    QStringList Pairs() const;
    QString FullSetupFile() const;
    QString PatchSetupFile() const;
    // "https://<collector>/services/appdatacollector/collect.php?data&<pairs>".
    QUrl RequestUrl() const;
    // False, doing nothing, unless this is a report run; else delivers the pairs and answers true.
    bool Run(QTextStream &out) const;
};

// The report of this program; true when it ran and the program must end.
bool AppDataReport();
