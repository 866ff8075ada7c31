#pragma once
// Shell items of the folder tree and the file list: an item is named by its absolute path, held in
// the opaque value type TShellPath, and the helper functions below answer what the controls ask of
// an item (its parts, names, attributes, special folders) and change the file system for them
// (rename, new folder, trash, copy and move without overwriting unasked).
//
// A path is a sequence of items (its non-empty "/"-separated parts). A null path is "no item"; the
// top of the name space (PidlDesktop) is the file-system root "/", with no items. Absolute paths
// start at the top, relative ones at a folder. Paths are kept clean ("/a/b/" and "/a//b" are
// "/a/b"), compared item by item and case-sensitively, and are never resolved against the
// process's current directory.
#include "lib/messages/Exceptions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QMimeData;

class TShellPath {
public:
    TShellPath() = default;  // null: no item
    // A path from text: "/" starts an absolute path, anything else is relative. Empty text gives a
    // null path.
    static TShellPath FromText(const QString &text);
    // An absolute path from an absolute file-system path (cleaned); null for anything else.
    static TShellPath FromFileSystem(const QString &path);
    // A path of the given items (none of them empty or holding "/").
    static TShellPath Make(bool absolute, const QStringList &items);

    bool IsNull() const { return FNull; }
    bool IsAbsolute() const { return !FNull && FAbsolute; }
    const QStringList &Items() const { return FItems; }
    // The text: "/a/b" for absolute paths, "a/b" for relative ones, "/" for the top, empty for null.
    QString Text() const;

    bool operator==(const TShellPath &other) const = default;

private:
    bool FNull = true;
    bool FAbsolute = false;
    QStringList FItems;
};

// The folders that can serve as a root, in this order; their identifiers are the root names.
enum TRootSpecial {
    rsDesktop, rsInternet, rsPrograms, rsControls, rsPrinters, rsPersonal, rsFavorites, rsStartUp, rsRecent,
    rsSendTo, rsBitBucket, rsStartMenu, rsDesktopDirectory, rsDrives, rsNetWork, rsNetHood, rsFonts,
    rsTemplates, rsCommonStartMenu, rsCommonPrograms, rsCommonStartUp, rsCommonDesktopDirectory, rsAppData,
    rsPrintHood, rsAltStartUp, rsCommonAltStartUp, rsCommonFavorites, rsInternetCache, rsCookies, rsHistory,
};
constexpr int RootSpecialCount = rsHistory + 1;
// "rsDesktop" ... "rsHistory".
QString RootSpecialName(TRootSpecial value);
// The value of a root name (exact identifier); false for any other text.
bool RootSpecialFromName(const QString &name, TRootSpecial &value);

// Attributes of an item, with the bits the controls ask for.
enum : quint32 {
    SFGAO_CANCOPY = 0x1,
    SFGAO_CANMOVE = 0x2,
    SFGAO_CANLINK = 0x4,
    SFGAO_CANRENAME = 0x10,
    SFGAO_LINK = 0x10000,
    SFGAO_SHARE = 0x20000,
    SFGAO_FILESYSANCESTOR = 0x10000000,
    SFGAO_FOLDER = 0x20000000,
    SFGAO_FILESYSTEM = 0x40000000,
    SFGAO_HASSUBFOLDER = 0x80000000,
};

// A failure of the file system, with the system's message.
class EShellError : public Exception {
public:
    using Exception::Exception;
};

// Item operations. Counting, concatenating and cutting work on the items; a null path counts none.
int PidlCount(const TShellPath &path);
// The path without its first item, and the last item alone (relative); null for null or no items.
TShellPath PidlNext(const TShellPath &path);
TShellPath PidlLast(const TShellPath &path);
// Parent's items, then the relative path's; with a null parent a copy of the relative path.
TShellPath PidlConcat(const TShellPath &parent, const TShellPath &relative);
// Keeps the first n items (nothing changes when there are n or fewer).
void PidlTruncate(TShellPath &path, int n);
// Drops the last item.
void PidlStripLast(TShellPath &path);
// Both null, or both not null with the same items.
bool PidlEqual(const TShellPath &a, const TShellPath &b);
// b cut to a's item count equals a; false when either is null (a path is its own ancestor).
bool PidlIsAncestor(const TShellPath &a, const TShellPath &b);
TShellPath PidlDesktop();
bool PidlIsDesktop(const TShellPath &path);
// Every leading part of the path, shortest (one item) first, the full path last.
QList<TShellPath> PidlChain(const TShellPath &path);

// Special folders from the desktop's standard locations; a folder this system does not have
// gives a null path and an empty text.
TShellPath PidlSpecialFolder(TRootSpecial value);
QString SpecialFolderPath(TRootSpecial value);
// An existing item from an absolute path ("~" or "~/..." for the home folder); raises EShellError
// for relative or unknown paths.
TShellPath PidlFromPath(const QString &text);
// The path as the user types it; raises EShellError for a null path.
QString PidlParseName(const TShellPath &path);
// The item's name (the top shows as "/"), and its type: "Ordner" for folders, the file type's
// description otherwise.
QString PidlDisplayName(const TShellPath &path);
QString PidlTypeName(const TShellPath &path);
// The file-system path; empty for null.
QString PidlPath(const TShellPath &path);
// The attributes asked in the mask (all when the mask is 0); 0 for an item that does not exist.
quint32 PidlAttributes(const TShellPath &path, quint32 mask = 0);
bool HasAllFlags(quint32 mask, quint32 value);
bool PidlHasAttributes(const TShellPath &path, quint32 mask);
// An existing folder of the file system.
bool PidlIsFileFolder(const TShellPath &path);
bool PidlFolderExists(const TShellPath &path);
bool PidlIsDriveRoot(const TShellPath &path);
bool PidlInPersonalFolder(const TShellPath &path);

// The visible sub-folders (folders = true) or plain files of a folder, as absolute paths in no
// particular order; false when the folder cannot be read. Hidden entries are left out.
bool EnumerateFolder(const TShellPath &folder, bool folders, QList<TShellPath> &items);

// The base name of new folders and the next free folder name under a folder:
// "<folder>/Neuer Ordner (n)" with the smallest n >= 1 that is not a folder yet.
QString NewFolderBaseName();
QString NextNewFolderPath(const QString &folder);
// Creates the folder; raises EShellError with the system's message.
void CreateFolder(const QString &path);

// Checks a new item name: not empty, no "/", not "." or "..".
bool IsValidItemName(const QString &name);
// Renames the item within its folder and answers the new path; never replaces an existing item.
// Raises EShellError (the system's message) when the name is invalid or the system refuses.
TShellPath RenameItem(const TShellPath &path, const QString &name);

// Services of the desktop, replaceable as a whole (tests record instead of opening).
struct TShellServices {
    // Opens the item with the desktop's handler; false when that failed.
    std::function<bool(const QString &path)> Open;
    // Moves the item to the user's trash; false with the reason when that failed.
    std::function<bool(const QString &path, QString &error)> MoveToTrash;
};
TShellServices &ShellServices();
bool ShellOpenPidl(const TShellPath &path);

// Copying and moving items into a folder. An existing item of the same name is replaced only
// when Ask answers mrYes for it (and then first goes to the trash); mrNo skips the item, anything
// else stops. A copy onto itself gets a free name "stem (n).ext". Answers the new paths made.
// Raises EShellError with the system's message on the first failure.
struct TTransfer {
    QList<TShellPath> Sources;
    TShellPath Target;
    bool Move = false;
    std::function<int(const QString &existing)> Ask;
};
QList<TShellPath> TransferItems(const TTransfer &transfer);

// Items on a clipboard or in a drag: the local file paths of the data's URL list (entries that
// are no absolute local paths are dropped, at most MaxClipboardItems kept) and whether the
// items were cut (the desktop's marks for that).
constexpr int MaxClipboardItems = 65536;
struct TClipboardItems {
    QList<TShellPath> Items;
    bool Cut = false;
};
TClipboardItems ReadClipboardItems(const QMimeData *data);
// The data for items put on the clipboard or dragged out: the URL list and the cut mark.
void WriteClipboardItems(QMimeData &data, const QList<TShellPath> &items, bool cut);
