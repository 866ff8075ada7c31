#pragma once
// Safe saving: every file is written under a temporary name beside its target and moved into
// place only when the writing succeeded; the previous file becomes the backup. Plus the small
// file helpers that go with it (attributes, read-only checks, sizes, long path names).
//
// "Read-only" on this platform: the file lacks write permission for its owner, or it lies on a
// file system mounted read-only. Moves are renames within one folder, so a replaced target is
// swapped atomically: at no moment does a failed step delete the only copy of a file.
// Every file of the program is written through SaveFileSafely or SaveStreamSafely; the temporary
// file is created exclusively.
#include <QString>
#include <functional>
#include <memory>

class TObjectStream;

// Attribute bits answered by GetFileAttr.
enum TFileAttrBits : quint32 {
    faReadOnly = 0x01,
    faHidden = 0x02,   // the name starts with a dot
    faDirectory = 0x10,
    faSymLink = 0x400, // a symbolic link (with its target's bits when the target exists)
};

// ".TMP" beside the file, made unique by a counter written over the end of the name.
QString UniqueTempFileName(const QString &fileName);
// The backup name: Plan.zrg -> Plan.~zrg, Rury.pipe -> Rury.~pip, Plan -> Plan.~
QString BackupFileName(const QString &fileName);

// True with the attribute bits when a file or folder of that name exists; false and 0 otherwise.
bool GetFileAttr(const QString &fileName, quint32 &attr);
bool IsFileReadOnly(const QString &fileName);
// A read-only file: the error box 69020 with the name, and true.
bool ReportReadOnlyFile(const QString &fileName);
// A read-only file is kept (error box 69021, false); otherwise whether the file was deleted.
bool DeleteFileChecked(const QString &fileName);
// Moves Source onto the name Target, replacing Target in one step. A read-only Target, a missing
// Source or a failed move show 69020 with Target and answer false; Source and Target then stay
// as they were.
bool ReplaceFileWith(const QString &source, const QString &target);
// Moves the file to its backup name (replacing an older backup); true when there was no file.
bool MoveToBackupFile(const QString &fileName);
// The size in bytes; -1 when there is no such file.
qint64 GetFileSize64(const QString &fileName);

// The path with its last element in the form the file system stores it; a trailing "/" is kept.
// The root alone comes back unchanged; a missing last element gives the path and NotFound.
QString ExpandLongPathElement(const QString &path, bool &notFound);
// Every element so expanded from the left; the text unchanged as soon as one element is missing.
QString ExpandLongPathName(const QString &path);

// ---- the safe-save operation

enum class TSafeSaveFailure {
    None,
    ReadOnlyTarget, // 69020 was shown; nothing was written
    WriteFailed,    // the writer failed; the temporary file is gone, the target untouched
    BackupFailed,   // no backup of the old file could be made; it stays in place, the new one in KeptFile
    ReplaceFailed,  // the new file could not be moved into place; it stays in KeptFile, the old one in place
};

struct TSafeSaveResult {
    TSafeSaveFailure Failure = TSafeSaveFailure::None;
    QString ErrorText; // the writer's error (WriteFailed)
    QString KeptFile;  // the complete new file that could not be put in place
    QString OldFile;   // where the previous file is when it is no longer under its name (never, as the
                       // old file keeps its name until the new one replaces it)
    bool Ok() const { return Failure == TSafeSaveFailure::None; }
};

struct TSafeSaveOptions {
    // The old file becomes the backup; otherwise the new file simply replaces it.
    bool KeepBackup = true;
    // The writer's own message for a failed write; receives the error's text.
    std::function<void(const QString &errorText)> ReportWriteError;
    // Called when the backup is in place, just before the new file takes the target's name (the
    // moment a crash would interrupt); lets tests look at the files then.
    std::function<void()> BeforeReplace;
};

// Writes Target the safe way: read-only check, a unique temporary file that Write fills (and
// closes), the data forced to the disk, the backup made as a second name of the old file (a hard
// link, or a copy), the temporary file renamed over the target in one step. At every moment a
// whole file carries the target's name; no failure loses the old file or the finished new one.
using TFileWriter = std::function<void(const QString &tempFileName)>;
TSafeSaveResult SaveFileSafely(const QString &target, const TFileWriter &write, const TSafeSaveOptions &options = {});

// The same through an object stream: Open makes the stream on the temporary file (by default a
// plain file stream without header), Write fills it, the stream is closed (which reports a
// failed write) before the file is taken as written.
using TStreamOpener = std::function<std::unique_ptr<TObjectStream>(const QString &tempFileName)>;
using TStreamWriter = std::function<void(TObjectStream &stream)>;
TSafeSaveResult SaveStreamSafely(const QString &target, const TStreamWriter &write,
                                 const TSafeSaveOptions &options = {}, const TStreamOpener &open = {});
