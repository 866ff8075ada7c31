#pragma once
// The verbs of the folder tree and the file list on items of the file system: the context menu
// with the verbs that mean something here, icons, deleting (asked first, into the trash), the
// clipboard (copy, cut, paste) and dropping items into a folder. Questions and failures go through
// the program's message boxes; nothing is replaced or removed without a question answered Yes.
#include "controls/ShellItems.h"

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QString>

class QMimeData;
class QWidget;

// The verbs of the context menu.
inline constexpr const char *VerbOpen = "open";
inline constexpr const char *VerbRename = "rename";
inline constexpr const char *VerbNewFolder = "newfolder";
inline constexpr const char *VerbCopy = "copy";
inline constexpr const char *VerbCut = "cut";
inline constexpr const char *VerbPaste = "paste";
inline constexpr const char *VerbDelete = "delete";

// Which entries of the context menu are enabled.
struct TShellMenuState {
    bool CanOpen = true;
    bool CanRename = false;
    bool CanNewFolder = false;
    bool CanPaste = false;
};
// Shows the context menu at the screen point and answers the chosen verb (empty for none).
QString ShowShellContextMenu(QWidget *owner, const QPoint &globalPos, const TShellMenuState &state);

// The item's icon (the open-folder look when asked) and its ghosted form for cut marks.
QIcon ShellIcon(const TShellPath &path, bool open = false);
QIcon CutIcon(const QIcon &icon);

// Shows a failure of the file system in an error box.
void ShowShellError(const Exception &error);
// Asks whether the existing item is to be replaced: mrYes, mrNo or mrCancel.
int AskReplaceItem(const QString &existing);
// Asks, then moves the items to the trash; answers whether anything was moved. A failure stops
// and is shown.
bool DeleteItemsAsking(const QList<TShellPath> &items);
// Puts the items on the clipboard as copied or cut.
void PutItemsOnClipboard(const QList<TShellPath> &items, bool cut);
// Whether the clipboard holds items.
bool ClipboardHasItems();
// The clipboard's items into the folder (moved when cut, and the clipboard then cleared);
// answers the new items. Failures are shown.
QList<TShellPath> PasteItemsInto(const TShellPath &folder);
// Dropped items into the folder; answers the new items. Failures are shown.
QList<TShellPath> DropItemsInto(const QMimeData *data, const TShellPath &folder, bool move);
