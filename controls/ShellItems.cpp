/*
 * Models file-system items as lists of path parts and lists, creates, renames, opens, copies,
 * moves and exchanges them over the clipboard. Text enters through FromText or FromFileSystem,
 * which resolve dot parts without touching the disk; the Pidl functions then cut and join the
 * parts, and the operations turn them back into text for the system calls. Failed changes raise
 * EShellError, while many queries answer empty, null, 0 or false instead. Opening and trashing go
 * through the functions held by ShellServices.
 */
#include "controls/ShellItems.h"

#include "lib/messages/MessageBoxes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QDesktopServices>
#include <QMimeData>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Position in this table is the numeric value of TRootSpecial: both name lookups convert between
// index and enum, so the order must follow the enum.
const char *const RootSpecialNames[RootSpecialCount] = {
    "rsDesktop", "rsInternet", "rsPrograms", "rsControls", "rsPrinters", "rsPersonal", "rsFavorites",
    "rsStartUp", "rsRecent", "rsSendTo", "rsBitBucket", "rsStartMenu", "rsDesktopDirectory", "rsDrives",
    "rsNetWork", "rsNetHood", "rsFonts", "rsTemplates", "rsCommonStartMenu", "rsCommonPrograms",
    "rsCommonStartUp", "rsCommonDesktopDirectory", "rsAppData", "rsPrintHood", "rsAltStartUp",
    "rsCommonAltStartUp", "rsCommonFavorites", "rsInternetCache", "rsCookies", "rsHistory",
};

QString SystemMessage(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The error number is a parameter because building the message makes further calls that could
// change errno.
[[noreturn]] void RaiseSystem(int error, const QString &path)
{
    throw EShellError(SystemMessage(error) + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

// The path of an item as a local file name.
QByteArray Local(const QString &path) { return QFile::encodeName(path); }

// lstat looks at the item itself, so a link whose target is gone still counts as existing and its
// name as taken.
bool ItemExists(const QString &path)
{
    struct stat st;
    return ::lstat(Local(path).constData(), &st) == 0;
}

// An absolute, clean path from a URL of outside data; empty when it is none.
QString CheckedLocalPath(const QByteArray &line)
{
    if (line.isEmpty() || line.startsWith('#') || line.contains('\0'))
        return {};
    const QUrl url(QString::fromUtf8(line), QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return {};
    // Files of other machines are no local paths.
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost"))
        return {};
    const QString path = url.path();
    // Checked again after parsing, because an escape such as %00 becomes a real NUL only when the
    // URL is decoded, and a NUL would cut the name short in system calls.
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
        return {};
    return QDir::cleanPath(path);
}

// The URL lines of a list ("\r\n" or "\n" separated), at most MaxClipboardItems of them taken.
QList<TShellPath> PathsOfUrlLines(const QList<QByteArray> &lines)
{
    QList<TShellPath> items;
    QSet<QString> seen;
    for (QByteArray line : lines) {
        // The limit counts accepted items, so blank, invalid and repeated lines do not use it up.
        if (items.size() >= MaxClipboardItems)
            break;
        // Splitting at "\n" leaves the "\r" of "\r\n" lists on the line; trimming removes it
        // before the URL is parsed.
        line = line.trimmed();
        const QString path = CheckedLocalPath(line);
        if (path.isEmpty())
            continue;
        const TShellPath item = TShellPath::FromFileSystem(path);
        if (!item.IsNull() && !seen.contains(item.Text())) {
            seen.insert(item.Text());
            items.append(item);
        }
    }
    return items;
}

// A free name "stem (n).ext" in the folder for a copy of the item.
QString FreeCopyPath(const QString &folder, const QString &name)
{
    const QFileInfo info(name);
    // Only the last suffix is kept apart: "a.tar.gz" gives stem "a.tar" and suffix ".gz", so the
    // first candidate is "a.tar (1).gz". The name ".hidden" has an empty stem and becomes ".hidden
    // (1)".
    QString stem = info.completeBaseName();
    QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    if (stem.isEmpty()) {  // ".hidden"
        stem = name;
        suffix.clear();
    }
    for (int n = 1;; ++n) {
        const QString candidate = folder + QLatin1Char('/') + stem + QStringLiteral(" (%1)").arg(n) + suffix;
        if (!ItemExists(candidate))
            return candidate;
    }
}

void CopyFileTo(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw EShellError(in.errorString() + QStringLiteral(": ") + QDir::toNativeSeparators(source));
    // O_EXCL: a copy never writes over an item that appeared meanwhile.
    const int fd = ::open(Local(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        RaiseSystem(errno, target);
    QFile out;
    // AutoCloseHandle hands the descriptor to the file object; when opening fails it was not taken
    // over and has to be closed here.
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        RaiseSystem(EIO, target);
    }
    char buffer[65536];
    for (;;) {
        const qint64 read = in.read(buffer, sizeof buffer);
        if (read < 0)
            throw EShellError(in.errorString() + QStringLiteral(": ") + QDir::toNativeSeparators(source));
        if (read == 0)
            break;
        // A short write, for example on a full disk, removes the partial target before raising, so
        // that it is not mistaken for a finished copy. The message is fetched first, since closing
        // and removing may change it.
        if (out.write(buffer, read) != read) {
            const QString message = out.errorString();
            out.close();
            QFile::remove(target);
            throw EShellError(message + QStringLiteral(": ") + QDir::toNativeSeparators(target));
        }
    }
    // The target was created with 0666 less the umask; the source's own permissions, such as the
    // execute bit, are put on here.
    out.setPermissions(in.permissions());
}

// Copies an item with everything below it by calling itself for each folder entry. The target must
// not exist yet: file creation and mkdir both refuse a name that is taken.
void CopyItemTo(const QString &source, const QString &target, int depth)
{
    const QFileInfo info(source);
    // Links are tested first because isDir follows them. A link is thus copied as a link, and a
    // link back to a parent folder cannot send the recursion round in circles.
    if (info.isSymLink()) {
        if (!QFile::link(info.symLinkTarget(), target))
            RaiseSystem(EIO, target);
        return;
    }
    if (!info.isDir()) {
        CopyFileTo(source, target);
        return;
    }
    // The starting item has depth 0, so folders down to depth 256 are copied and one at 257 raises
    // ELOOP.
    if (depth > 256)
        RaiseSystem(ELOOP, source);
    if (::mkdir(Local(target).constData(), 0777) != 0)
        RaiseSystem(errno, target);
    const QDir dir(source);
    // Hidden and System bring in dot files and broken links, which the default listing would leave
    // out of the copy.
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        CopyItemTo(source + QLatin1Char('/') + name, target + QLatin1Char('/') + name, depth + 1);
}

// Renames without replacing: the system refuses an existing target itself.
bool RenameNoReplace(const QString &from, const QString &to, int &error)
{
    if (::renameat2(AT_FDCWD, Local(from).constData(), AT_FDCWD, Local(to).constData(), RENAME_NOREPLACE) == 0)
        return true;
    error = errno;
    // EINVAL and ENOSYS mean that the flag or the call is not supported, which leads to the
    // fallback. Other errors, such as EEXIST or EXDEV, are final and go back to the caller, where
    // TransferItems tells EXDEV apart.
    if (error != EINVAL && error != ENOSYS)
        return false;
    // File systems without the flag: check first, then rename.
    if (ItemExists(to)) {
        error = EEXIST;
        return false;
    }
    if (::rename(Local(from).constData(), Local(to).constData()) == 0)
        return true;
    error = errno;
    return false;
}

} // namespace

// --- TShellPath

TShellPath TShellPath::FromText(const QString &text)
{
    TShellPath path;
    if (text.isEmpty())
        return path;
    path.FNull = false;
    path.FAbsolute = text.startsWith(QLatin1Char('/'));
    for (const QString &item : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (item == QLatin1String("."))
            continue;
        // A ".." removes the part before it. With nothing to remove it is dropped from an absolute
        // path and kept in a relative one: "/../a" becomes "/a", but "a/../../b" becomes "../b".
        if (item == QLatin1String("..") && !path.FItems.isEmpty() && path.FItems.last() != QLatin1String(".."))
            path.FItems.removeLast();
        else if (item != QLatin1String("..") || !path.FAbsolute)
            path.FItems.append(item);
    }
    return path;
}

TShellPath TShellPath::FromFileSystem(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    return FromText(path);
}

// Takes the parts as they are: unlike FromText it neither splits them nor resolves dots, so
// callers must pass finished parts. The result is never null, even without parts.
TShellPath TShellPath::Make(bool absolute, const QStringList &items)
{
    TShellPath path;
    path.FNull = false;
    path.FAbsolute = absolute;
    path.FItems = items;
    return path;
}

QString TShellPath::Text() const
{
    if (FNull)
        return {};
    const QString joined = FItems.join(QLatin1Char('/'));
    return FAbsolute ? QLatin1Char('/') + joined : joined;
}

// --- Root names

QString RootSpecialName(TRootSpecial value)
{
    const int index = int(value);
    return index >= 0 && index < RootSpecialCount ? QString::fromLatin1(RootSpecialNames[index]) : QString();
}

bool RootSpecialFromName(const QString &name, TRootSpecial &value)
{
    for (int i = 0; i < RootSpecialCount; ++i)
        if (name == QLatin1String(RootSpecialNames[i])) {
            value = TRootSpecial(i);
            return true;
        }
    return false;
}

// --- Item operations

int PidlCount(const TShellPath &path) { return int(path.Items().size()); }

// Drops the first part and makes the rest relative: "/a/b" gives "b". A path of one part gives an
// empty but non-null path, and a path without parts gives null, which ends a walk along the parts.
TShellPath PidlNext(const TShellPath &path)
{
    if (PidlCount(path) == 0)
        return {};
    return TShellPath::Make(false, path.Items().mid(1));
}

TShellPath PidlLast(const TShellPath &path)
{
    if (PidlCount(path) == 0)
        return {};
    return TShellPath::Make(false, {path.Items().last()});
}

TShellPath PidlConcat(const TShellPath &parent, const TShellPath &relative)
{
    if (parent.IsNull())
        return relative;
    if (relative.IsNull())
        return parent;
    // The parent alone decides whether the result is absolute; "/a" with "b/c" gives "/a/b/c". Dot
    // parts in the second path are not resolved here.
    return TShellPath::Make(parent.IsAbsolute(), parent.Items() + relative.Items());
}

void PidlTruncate(TShellPath &path, int n)
{
    // Covers n beyond the length, which changes nothing; a negative n is raised to 0 below.
    // PidlStripLast relies on this: for the root it passes -1, and the root stays the root.
    if (path.IsNull() || n >= PidlCount(path))
        return;
    path = TShellPath::Make(path.IsAbsolute(), path.Items().mid(0, qMax(0, n)));
}

void PidlStripLast(TShellPath &path) { PidlTruncate(path, PidlCount(path) - 1); }

bool PidlEqual(const TShellPath &a, const TShellPath &b) { return a == b; }

// Cuts b to the length of a and compares. A path counts as its own ancestor, which TransferItems
// needs to refuse a folder dropped on itself. "/a/b" is no ancestor of "/a/bc", as whole parts are
// compared.
bool PidlIsAncestor(const TShellPath &a, const TShellPath &b)
{
    if (a.IsNull() || b.IsNull())
        return false;
    TShellPath cut = b;
    PidlTruncate(cut, PidlCount(a));
    return PidlEqual(a, cut);
}

TShellPath PidlDesktop() { return TShellPath::FromText(QStringLiteral("/")); }

bool PidlIsDesktop(const TShellPath &path) { return PidlEqual(path, PidlDesktop()); }

// Lists the steps from the top down to the path itself: "/a/b" gives "/a" and "/a/b". The root is
// not among them, and a path without parts gives an empty list.
QList<TShellPath> PidlChain(const TShellPath &path)
{
    QList<TShellPath> chain;
    for (int n = 1; n <= PidlCount(path); ++n) {
        TShellPath part = path;
        PidlTruncate(part, n);
        chain.append(part);
    }
    return chain;
}

// --- Special folders and names

TShellPath PidlSpecialFolder(TRootSpecial value)
{
    auto location = [](QStandardPaths::StandardLocation where) {
        return TShellPath::FromFileSystem(QStandardPaths::writableLocation(where));
    };
    switch (value) {
    case rsDesktop:
    case rsDrives:
        return PidlDesktop();
    case rsPersonal:
        return location(QStandardPaths::DocumentsLocation);
    case rsDesktopDirectory:
        return location(QStandardPaths::DesktopLocation);
    case rsPrograms:
        return location(QStandardPaths::ApplicationsLocation);
    case rsFonts:
        return location(QStandardPaths::FontsLocation);
    case rsAppData:
        return location(QStandardPaths::GenericDataLocation);
    case rsInternetCache:
        return location(QStandardPaths::GenericCacheLocation);
    default:
        return {};
    }
}

QString SpecialFolderPath(TRootSpecial value) { return PidlPath(PidlSpecialFolder(value)); }

TShellPath PidlFromPath(const QString &text)
{
    QString path = text.trimmed();
    // Only "~" and "~/..." stand for the home folder: "~/x" becomes the home path plus "/x". A
    // form like "~name" stays relative and is refused below with EINVAL.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    const TShellPath result = TShellPath::FromFileSystem(path);
    if (result.IsNull())
        throw EShellError(SystemMessage(EINVAL) + QStringLiteral(": ") + text);
    if (!ItemExists(result.Text()))
        RaiseSystem(ENOENT, result.Text());
    return result;
}

QString PidlParseName(const TShellPath &path)
{
    if (path.IsNull())
        throw EShellError(SystemMessage(EINVAL));
    return QDir::toNativeSeparators(path.Text());
}

QString PidlDisplayName(const TShellPath &path)
{
    if (path.IsNull())
        return {};
    // The root has no last part, so its text "/" serves as its name.
    return path.Items().isEmpty() ? path.Text() : path.Items().last();
}

QString PidlTypeName(const TShellPath &path)
{
    if (path.IsNull())
        return {};
    const QFileInfo info(path.Text());
    if (info.isDir())
        return QStringLiteral("Ordner");
    static const QMimeDatabase database;
    // MatchExtension judges by the name alone, so no file contents are read when many items are
    // listed.
    const QString comment = database.mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
    return comment.isEmpty() ? QStringLiteral("Datei") : comment;
}

QString PidlPath(const TShellPath &path) { return path.IsAbsolute() ? path.Text() : QString(); }

// A mask of 0 asks for all attributes; otherwise the answer is limited to the bits of the mask.
// Relative, null and missing items give 0.
quint32 PidlAttributes(const TShellPath &path, quint32 mask)
{
    if (!path.IsAbsolute())
        return 0;
    const QString text = path.Text();
    struct stat st;
    if (::lstat(Local(text).constData(), &st) != 0)
        return 0;
    const bool link = S_ISLNK(st.st_mode);
    bool isDir = S_ISDIR(st.st_mode);
    // lstat described the link itself; stat follows it, so a link to a folder carries both the
    // link and the folder flag, and a broken link just the link flag.
    if (link) {
        struct stat target;
        isDir = ::stat(Local(text).constData(), &target) == 0 && S_ISDIR(target.st_mode);
    }
    quint32 attributes = SFGAO_FILESYSTEM | SFGAO_CANLINK;
    if (link)
        attributes |= SFGAO_LINK;
    if (isDir)
        attributes |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
    if (::access(Local(text).constData(), R_OK) == 0)
        attributes |= SFGAO_CANCOPY;
    // Moving and renaming change the entry in the parent folder, so the parent's write permission
    // decides, not the item's. The root has no parent and gets neither flag.
    if (!PidlIsDesktop(path)) {
        TShellPath parent = path;
        PidlStripLast(parent);
        if (::access(Local(parent.Text()).constData(), W_OK) == 0)
            attributes |= SFGAO_CANMOVE | SFGAO_CANRENAME;
    }
    // Reading the folder costs more than the other tests, so it is done only when this bit is
    // wanted.
    if (isDir && (mask == 0 || (mask & SFGAO_HASSUBFOLDER))) {
        QDirIterator it(text, QDir::Dirs | QDir::NoDotAndDotDot);
        if (it.hasNext())
            attributes |= SFGAO_HASSUBFOLDER;
    }
    return mask == 0 ? attributes : attributes & mask;
}

// An empty mask answers false, not the true that the bit test alone would give.
bool HasAllFlags(quint32 mask, quint32 value) { return mask != 0 && (value & mask) == mask; }

bool PidlHasAttributes(const TShellPath &path, quint32 mask) { return HasAllFlags(mask, PidlAttributes(path, mask)); }

bool PidlIsFileFolder(const TShellPath &path)
{
    return PidlHasAttributes(path, SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_FOLDER);
}

bool PidlFolderExists(const TShellPath &path) { return path.IsAbsolute() && QFileInfo(path.Text()).isDir(); }

bool PidlIsDriveRoot(const TShellPath &path) { return PidlIsDesktop(path); }

bool PidlInPersonalFolder(const TShellPath &path)
{
    const TShellPath personal = PidlSpecialFolder(rsPersonal);
    return !personal.IsNull() && PidlIsAncestor(personal, path);
}

// False means that the folder could not be read; an empty folder answers true with no items. The
// list is cleared in both cases, and names with a leading dot are left out because the filter
// lacks Hidden.
bool EnumerateFolder(const TShellPath &folder, bool folders, QList<TShellPath> &items)
{
    items.clear();
    if (!folder.IsAbsolute())
        return false;
    const QDir dir(folder.Text());
    if (!dir.exists() || !QFileInfo(folder.Text()).isReadable())
        return false;
    const QDir::Filters filter = (folders ? QDir::Dirs : QDir::Files | QDir::System) | QDir::NoDotAndDotDot;
    for (const QString &name : dir.entryList(filter, QDir::Unsorted))
        items.append(PidlConcat(folder, TShellPath::Make(false, {name})));
    return true;
}

// --- Changes

QString NewFolderBaseName() { return QStringLiteral("Neuer Ordner"); }

// Picks a name without creating anything; CreateFolder has to follow. Numbering starts at 1, so
// the first folder in "/a" is "/a/Neuer Ordner (1)".
QString NextNewFolderPath(const QString &folder)
{
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    base += NewFolderBaseName();
    for (uint n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(base).arg(n);
        if (!QFileInfo(candidate).isDir())
            return candidate;
    }
}

// Makes a single level: a missing parent or a name already in use raises the system's error.
void CreateFolder(const QString &path)
{
    if (::mkdir(Local(path).constData(), 0777) != 0)
        RaiseSystem(errno, path);
}

// A slash or a dot name would let a rename move the item to another folder, and a NUL would cut
// the name short.
bool IsValidItemName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

TShellPath RenameItem(const TShellPath &path, const QString &name)
{
    if (!path.IsAbsolute() || PidlIsDesktop(path))
        RaiseSystem(EINVAL, path.Text());
    if (!IsValidItemName(name))
        throw EShellError(SystemMessage(EINVAL) + QStringLiteral(": ") + name);
    TShellPath target = path;
    PidlStripLast(target);
    target = PidlConcat(target, TShellPath::Make(false, {name}));
    // An unchanged name must return here, because the non-replacing rename would find the item
    // itself and report EEXIST.
    if (PidlEqual(target, path))
        return path;
    int error = 0;
    if (!RenameNoReplace(path.Text(), target.Text(), error))
        RaiseSystem(error, target.Text());
    return target;
}

TShellServices &ShellServices()
{
    // Built on the first call and handed out by reference, so a function replaced by a caller
    // applies to all later operations.
    static TShellServices services{
        [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); },
        [](const QString &path, QString &error) {
            QFile file(path);
            if (file.moveToTrash())
                return true;
            error = file.errorString();
            return false;
        },
    };
    return services;
}

bool ShellOpenPidl(const TShellPath &path)
{
    if (!path.IsAbsolute() || !ShellServices().Open)
        return false;
    return ShellServices().Open(path.Text());
}

// Handles the sources in order and returns the new paths of those finished. An error raises at
// once: items already transferred stay where they are, and their list is not returned.
QList<TShellPath> TransferItems(const TTransfer &transfer)
{
    QList<TShellPath> made;
    if (!PidlFolderExists(transfer.Target))
        RaiseSystem(ENOTDIR, transfer.Target.Text());
    for (const TShellPath &source : transfer.Sources) {
        if (!source.IsAbsolute() || PidlIsDesktop(source))
            continue;
        const QString from = source.Text();
        if (!ItemExists(from))
            RaiseSystem(ENOENT, from);
        // A folder never goes into itself or one of its own sub-folders.
        if (PidlIsAncestor(source, transfer.Target))
            RaiseSystem(EINVAL, transfer.Target.Text());
        QString to = PidlConcat(transfer.Target, PidlLast(source)).Text();
        // The item already lies in the target folder. A move has nothing to do, while a copy gets
        // a free name: "/a/x.txt" copied into "/a" becomes "/a/x (1).txt".
        if (to == from) {
            if (transfer.Move)
                continue;
            to = FreeCopyPath(transfer.Target.Text(), PidlLast(source).Text());
        } else if (ItemExists(to)) {
            // Without an Ask function a name conflict counts as cancel. No skips this item; an
            // answer other than yes or no ends the loop and keeps what was done.
            const int answer = transfer.Ask ? transfer.Ask(to) : mrCancel;
            if (answer == mrNo)
                continue;
            if (answer != mrYes)
                break;
            QString reason;
            // The existing item goes to the trash instead of being overwritten, and must be gone
            // first, as neither the rename nor the copy replaces a target. If that fails, this
            // source is still untouched.
            if (!ShellServices().MoveToTrash || !ShellServices().MoveToTrash(to, reason))
                throw EShellError(reason + QStringLiteral(": ") + QDir::toNativeSeparators(to));
        }
        int error = 0;
        if (transfer.Move && RenameNoReplace(from, to, error)) {
            made.append(TShellPath::FromFileSystem(to));
            continue;
        }
        // EXDEV means that source and target lie on different file systems, where renaming is
        // impossible; just this case goes on to copy and delete.
        if (transfer.Move && error != EXDEV)
            RaiseSystem(error, to);
        CopyItemTo(from, to, 0);
        if (transfer.Move) {
            // Across file systems: the copy is complete, the original goes.
            const bool removed = QFileInfo(from).isDir() && !QFileInfo(from).isSymLink()
                ? QDir(from).removeRecursively()
                : QFile::remove(from);
            if (!removed)
                RaiseSystem(EIO, from);
        }
        made.append(TShellPath::FromFileSystem(to));
    }
    return made;
}

// --- Clipboard data

TClipboardItems ReadClipboardItems(const QMimeData *data)
{
    TClipboardItems result;
    if (!data)
        return result;
    const QString gnome = QStringLiteral("x-special/gnome-copied-files");
    if (data->hasFormat(gnome)) {
        QList<QByteArray> lines = data->data(gnome).split('\n');
        if (!lines.isEmpty()) {
            const QByteArray operation = lines.takeFirst().trimmed();
            // The first line names the operation and the rest are URLs. With another first line
            // the data is not used, and the plain URL list below is tried.
            if (operation == "cut" || operation == "copy") {
                result.Cut = operation == "cut";
                result.Items = PathsOfUrlLines(lines);
                return result;
            }
        }
    }
    if (data->hasFormat(QStringLiteral("text/uri-list")))
        result.Items = PathsOfUrlLines(data->data(QStringLiteral("text/uri-list")).split('\n'));
    // An absent format yields empty data, so Cut stays false and the items are taken as a copy.
    result.Cut = data->data(QStringLiteral("application/x-kde-cutselection")).trimmed() == "1";
    return result;
}

// Writes the same items in three forms so that different file managers can tell cut from copy.
// Items that are not absolute are left out.
void WriteClipboardItems(QMimeData &data, const QList<TShellPath> &items, bool cut)
{
    QList<QUrl> urls;
    QByteArray gnome = cut ? "cut" : "copy";
    for (const TShellPath &item : items) {
        if (!item.IsAbsolute())
            continue;
        const QUrl url = QUrl::fromLocalFile(item.Text());
        urls.append(url);
        gnome += '\n' + url.toEncoded();
    }
    data.setUrls(urls);
    data.setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
    data.setData(QStringLiteral("application/x-kde-cutselection"), cut ? "1" : "0");
}
