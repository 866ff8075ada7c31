/*
 * Replaces a file by filling an exclusively created sibling, syncing it and renaming it over the
 * target. SaveStreamSafely wraps an object stream as a file writer and hands it to SaveFileSafely,
 * which runs the steps in a fixed order: read-only check, temporary name, write, sync, backup,
 * replace, folder sync. The low-level helpers pass errno values back as results or through a
 * reference, while the helpers that move or delete files show the message box themselves and
 * answer bool. The remaining functions examine attributes, sizes and path spelling.
 */
#include "lib/streams/SafeSaving.h"

#include "lib/messages/Exceptions.h"
#include "lib/streams/ObjectStream.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextLayout.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The first two texts take only a file name; the third takes the temporary name and the system's
// error text.
constexpr qint64 KCannotStore = 69020;
constexpr qint64 KCannotDelete = 69021;
constexpr qint64 KCannotCreate = 199626;

QByteArray Native(const QString &name) { return QFile::encodeName(name); }

// lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
// existing.
bool Exists(const QString &name)
{
    struct stat st {};
    return !name.isEmpty() && ::lstat(Native(name).constData(), &st) == 0;
}

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Both kinds of slash count as separators; -1 when there is none, which the callers' comparisons
// and subtractions rely on.
qsizetype LastSeparator(const QString &name)
{
    return qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
}

// The name with its extension replaced (the rule of the unique-name helper).
QString WithExtension(const QString &fileName, const QString &extension)
{
    // A dot before the last separator belongs to a folder: "a.b/Plan" becomes "a.b/Plan.TMP", not
    // "a.TMP".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > LastSeparator(fileName) ? fileName.left(dot) + extension : fileName + extension;
}

// Tests the owner's write bit, not whether the calling user may write. When statvfs fails, the
// file system is taken as writable.
bool ModeIsReadOnly(const struct stat &st, const QByteArray &path)
{
    if (!(st.st_mode & S_IWUSR))
        return true;
    struct statvfs fs {};
    return ::statvfs(path.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY);
}

// Claims a temporary name beside Target: the names of UniqueTempFileName in their order, each
// made by Claim (0 or the error) without replacing anything, so that two writers never share one
// and a stale link is never followed.
QString ClaimTempName(const QString &target, const std::function<int(const QByteArray &)> &claim, int &error)
{
    const QString base = WithExtension(target, QStringLiteral(".TMP"));
    // Preset for the case that the counter runs out of room, where no claim has failed with
    // another error.
    error = EEXIST;
    for (qint64 counter = 0;; ++counter) {
        QString name = base;
        if (counter > 0) {
            const QString digits = QString::number(counter);
            // The digits overwrite the end of the name and must leave at least one character of
            // it. For "A.TMP" (5 characters) counter 12 gives "A.T12" and 9999 gives "A9999";
            // 10000 no longer fits and ends the search.
            if (digits.size() >= base.size() - LastSeparator(base) - 1)
                return {};
            name = base.left(base.size() - digits.size()) + digits;
        }
        // A target that itself ends in ".TMP" would otherwise be its own first candidate.
        if (name == target)
            continue;
        const int result = claim(Native(name));
        if (result == 0)
            return name;
        // Only a taken name is worth another try; other errors, such as a missing folder, end the
        // search and go to the caller.
        if (result != EEXIST) {
            error = result;
            return {};
        }
    }
}

QString CreateTempFile(const QString &target, int &error)
{
    return ClaimTempName(
        target,
        [](const QByteArray &path) {
            // O_EXCL makes the existence check and the creation one step. The empty file then
            // holds the name until the writer opens it again by path.
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0)
                return errno;
            ::close(fd);
            return 0;
        },
        error);
}

// Copies Source into the new file Path (created exclusively) and forces it to the disk; 0 or the error.
int CopyToNewFile(const QByteArray &source, const QByteArray &path)
{
    const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat st {};
    // The copy takes over the source's permission bits, still subject to the umask; 0666 serves
    // when they cannot be read.
    const mode_t mode = ::fstat(in, &st) == 0 ? (st.st_mode & 0777) : 0666;
    const int out = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0) {
        // Saved before close, which may change errno.
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0)
            break;
        ssize_t done = 0;
        // write may accept fewer bytes than asked, so the rest of the buffer is offered again
        // until all n bytes are out.
        while (done < n) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                // A write of 0 bytes sets no errno; it is reported as a full disk, which also
                // keeps the loop from spinning forever.
                error = w < 0 ? errno : ENOSPC;
                break;
            }
            done += w;
        }
        if (error)
            break;
    }
    // EINVAL and EROFS mean that this kind of file cannot be synced, which does not count as a
    // failed copy. SyncFile applies the same rule.
    if (!error && ::fsync(out) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    ::close(out);
    ::close(in);
    // A partial copy is removed so that it can never be taken for a backup.
    if (error)
        ::unlink(path.constData());
    return error;
}

// A second name of Target beside it: a hard link, or a copy where the file system takes no link.
// Target keeps its name all the time.
QString DuplicateBesideTarget(const QString &target, int &error)
{
    const QByteArray source = Native(target);
    return ClaimTempName(
        target,
        [&source](const QByteArray &path) {
            if (::link(source.constData(), path.constData()) == 0)
                return 0;
            const int error = errno;
            // A taken name goes back to ClaimTempName for the next candidate. Any other link error
            // leads to the copy, whose own result then decides.
            if (error == EEXIST)
                return error;
            return CopyToNewFile(source, path);
        },
        error);
}

// Forces the file's data to the disk; false with the error when the medium refused.
bool SyncFile(const QString &name, int &error)
{
    const int fd = ::open(Native(name).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    error = ok ? 0 : errno;
    ::close(fd);
    return ok;
}

// Makes a rename in the file's folder durable; failures only cost durability, not data.
void SyncFolderOf(const QString &name)
{
    // A rename changes the folder's entry, not the file's data, so it is the folder that must be
    // synced.
    const QString folder = QFileInfo(name).absolutePath();
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool RenameFile(const QString &source, const QString &target)
{
    return ::rename(Native(source).constData(), Native(target).constData()) == 0;
}

} // namespace

QString UniqueTempFileName(const QString &fileName) { return UniqueFileName(fileName, QStringLiteral(".TMP")); }

QString BackupFileName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= LastSeparator(fileName))
        return fileName + QStringLiteral(".~");
    // At most three characters of the extension are kept after the "~".
    return fileName.left(dot + 1) + QLatin1Char('~') + fileName.mid(dot + 1, 3);
}

bool GetFileAttr(const QString &fileName, quint32 &attr)
{
    attr = 0;
    if (fileName.isEmpty())
        return false;
    const QByteArray path = Native(fileName);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    // The link bit and the target's bits are gathered separately: a link that leads nowhere still
    // answers true, but without the directory and read-only bits.
    bool resolved = true;
    if (S_ISLNK(st.st_mode)) {
        attr |= faSymLink;
        resolved = ::stat(path.constData(), &st) == 0;
    }
    if (resolved) {
        if (S_ISDIR(st.st_mode))
            attr |= faDirectory;
        if (ModeIsReadOnly(st, path))
            attr |= faReadOnly;
    }
    QString name = fileName;
    // Without this, a folder given as "/x/.git/" would have an empty last element and not be seen
    // as hidden.
    while (name.size() > 1 && name.endsWith(QLatin1Char('/')))
        name.chop(1);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") && name != QLatin1String(".."))
        attr |= faHidden;
    return true;
}

bool IsFileReadOnly(const QString &fileName)
{
    quint32 attr = 0;
    return GetFileAttr(fileName, attr) && (attr & faReadOnly);
}

bool ReportReadOnlyFile(const QString &fileName)
{
    if (!IsFileReadOnly(fileName))
        return false;
    ErrorBoxFmt(KCannotStore, {fileName});
    return true;
}

bool DeleteFileChecked(const QString &fileName)
{
    if (IsFileReadOnly(fileName)) {
        ErrorBoxFmt(KCannotDelete, {fileName});
        return false;
    }
    // A missing file is not read-only, so it gets here and answers false without a box.
    return !fileName.isEmpty() && ::unlink(Native(fileName).constData()) == 0;
}

bool ReplaceFileWith(const QString &source, const QString &target)
{
    if (ReportReadOnlyFile(target))
        return false;
    if (!Exists(source) || !RenameFile(source, target)) {
        ErrorBoxFmt(KCannotStore, {target});
        return false;
    }
    return true;
}

bool MoveToBackupFile(const QString &fileName)
{
    // Nothing to move counts as success, so a first save needs no special handling by the caller.
    if (!Exists(fileName))
        return true;
    return ReplaceFileWith(fileName, BackupFileName(fileName));
}

qint64 GetFileSize64(const QString &fileName)
{
    struct stat st {};
    if (fileName.isEmpty() || ::stat(Native(fileName).constData(), &st) != 0)
        return -1;
    // An existing entry that is not a regular file, such as a folder, answers 0 rather than -1.
    return S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
}

QString ExpandLongPathElement(const QString &path, bool &notFound)
{
    notFound = false;
    QString body = path;
    const bool trailing = body.size() > 1 && body.endsWith(QLatin1Char('/'));
    if (trailing)
        body.chop(1);
    const qsizetype slash = body.lastIndexOf(QLatin1Char('/'));
    const QString name = body.mid(slash + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return path;
    if (!Exists(body)) {
        notFound = true;
        return path;
    }
    // The entry as stored: on a file system that ignores case, its letters may differ.
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : body.left(slash);
    QString stored = name;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString entry = it.nextFileInfo().fileName();
        // An exact match ends the search at once. A match in other letter case is only remembered,
        // since a file system that tells case apart may hold both spellings.
        if (entry == name) {
            stored = name;
            break;
        }
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            stored = entry;
    }
    return body.left(slash + 1) + stored + (trailing ? QStringLiteral("/") : QString());
}

QString ExpandLongPathName(const QString &path)
{
    QString result = path;
    qsizetype from = 0;
    while (from < result.size()) {
        const qsizetype slash = result.indexOf(QLatin1Char('/'), from);
        const qsizetype end = slash < 0 ? result.size() : slash + 1;
        // A piece holding only a slash, such as the root or a doubled slash, is stepped over. For
        // "/Home/user" the calls get "/Home/" and then "/home/user" if the first was stored in
        // lower case.
        if (end - from > 1 || slash < 0) {
            bool notFound = false;
            const QString prefix = result.left(end);
            const QString expanded = ExpandLongPathElement(prefix, notFound);
            if (notFound)
                return path;
            result = expanded + result.mid(end);
            from = expanded.size();
        } else {
            from = end;
        }
    }
    return result;
}

// ------------------------------------------------------------------ the safe-save operation

TSafeSaveResult SaveFileSafely(const QString &target, const TFileWriter &write, const TSafeSaveOptions &options)
{
    TSafeSaveResult result;
    if (ReportReadOnlyFile(target)) {
        result.Failure = TSafeSaveFailure::ReadOnlyTarget;
        return result;
    }

    int error = 0;
    const QString temp = CreateTempFile(target, error);
    // Shared exit for failures before the new file is complete: it removes the temporary file,
    // fills the result and passes the text to the caller's reporter.
    auto writeFailed = [&](const QString &text) {
        if (!temp.isEmpty())
            ::unlink(Native(temp).constData());
        result.Failure = TSafeSaveFailure::WriteFailed;
        result.ErrorText = text;
        if (options.ReportWriteError)
            options.ReportWriteError(text);
        return result;
    };
    if (temp.isEmpty())
        return writeFailed(LoadNumberedTextFmt(KCannotCreate, {UniqueTempFileName(target), ErrorText(error)}));
    try {
        write(temp);
    } catch (const Exception &e) {
        return writeFailed(e.Message());
    } catch (const std::exception &e) {
        return writeFailed(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ::unlink(Native(temp).constData());
        // A thrown value of unknown type offers no text, so it goes on to the caller after the
        // cleanup, with neither a result nor a report.
        throw;
    }
    // This must come before any rename: otherwise a crash could leave the target's name on a file
    // whose data never reached the disk.
    if (!SyncFile(temp, error))
        return writeFailed(ErrorText(error));

    // From here on the new file is complete: a failure keeps it and reports where it is. The old
    // file keeps the target's name until the new one replaces it in one rename, so that a crash at
    // any moment leaves a whole file under that name; the backup is a second name of the old file.
    if (options.KeepBackup && Exists(target)) {
        const QString backup = BackupFileName(target);
        auto backupFailed = [&](const QString &leftover) {
            if (!leftover.isEmpty())
                ::unlink(Native(leftover).constData());
            result.Failure = TSafeSaveFailure::BackupFailed;
            result.KeptFile = temp;
            return result;
        };
        // Checked apart from the target, because a rename would replace a read-only backup without
        // complaint.
        if (ReportReadOnlyFile(backup))
            return backupFailed({});
        // The duplicate gets a temporary name first, since link cannot replace an existing file;
        // the rename then puts it over the older backup in one step.
        const QString second = DuplicateBesideTarget(target, error);
        if (second.isEmpty() || !RenameFile(second, backup)) {
            ErrorBoxFmt(KCannotStore, {backup});
            return backupFailed(second);
        }
        if (options.BeforeReplace)
            options.BeforeReplace();
    }
    // Checks the target for read-only once more, as it may have changed while the writer ran, and
    // shows its own box on failure.
    if (!ReplaceFileWith(temp, target)) {
        result.Failure = TSafeSaveFailure::ReplaceFailed;
        result.KeptFile = temp;
        return result;
    }
    SyncFolderOf(target);
    return result;
}

TSafeSaveResult SaveStreamSafely(const QString &target, const TStreamWriter &write, const TSafeSaveOptions &options,
                                 const TStreamOpener &open)
{
    return SaveFileSafely(
        target,
        [&](const QString &temp) {
            // Without an opener a raw file stream is created on the temporary name.
            std::unique_ptr<TObjectStream> stream =
                open ? open(temp) : TObjectStream::CreateFileRaw(temp, fmCreate, true, false);
            write(*stream);
            // Closing inside the writer lets an error raised here reach SaveFileSafely's handlers
            // as WriteFailed, before the file is synced and moved.
            stream->Close();
        },
        options);
}
