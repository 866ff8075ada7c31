/*
 * Carries out the file verbs on shell items: the context menu, icons, the trash, the clipboard and
 * drops. The menu only answers a verb string and leaves acting on it to its caller. Paste and drop
 * both turn mime data into items and hand them to Transfer, which lets AskReplaceItem settle name
 * clashes. Failures in Transfer and in deleting end in ShowShellError, so callers see them only as
 * a shorter or empty result.
 */
#include "controls/gui/files/ShellVerbs.h"

#include "lib/messages/MessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>

namespace {

QString Native(const QString &path) { return QDir::toNativeSeparators(path); }

// A thrown Exception is shown and becomes an empty list, so a caller can't tell it from a transfer
// that made nothing.
QList<TShellPath> Transfer(const QList<TShellPath> &items, const TShellPath &folder, bool move)
{
    TTransfer transfer;
    transfer.Sources = items;
    transfer.Target = folder;
    transfer.Move = move;
    transfer.Ask = AskReplaceItem;
    try {
        return TransferItems(transfer);
    } catch (const Exception &e) {
        ShowShellError(e);
    }
    return {};
}

} // namespace

QString ShowShellContextMenu(QWidget *owner, const QPoint &globalPos, const TShellMenuState &state)
{
    QMenu menu(owner);
    menu.setObjectName(QStringLiteral("ShellContextMenu"));
    auto add = [&menu](const QString &caption, const char *verb, bool enabled) {
        QAction *action = menu.addAction(caption);
        action->setData(QString::fromLatin1(verb));
        action->setEnabled(enabled);
    };
    add(QStringLiteral("Öffnen"), VerbOpen, state.CanOpen);
    menu.addSeparator();
    add(QStringLiteral("Ausschneiden"), VerbCut, true);
    add(QStringLiteral("Kopieren"), VerbCopy, true);
    add(QStringLiteral("Einfügen"), VerbPaste, state.CanPaste);
    menu.addSeparator();
    add(QStringLiteral("Neuer Ordner"), VerbNewFolder, state.CanNewFolder);
    add(QStringLiteral("Umbenennen"), VerbRename, state.CanRename);
    add(QStringLiteral("Löschen"), VerbDelete, true);
    QAction *chosen = menu.exec(globalPos);
    // The actions belong to the local menu, so the verb is copied out here before the menu goes
    // out of scope.
    return chosen ? chosen->data().toString() : QString();
}

QIcon ShellIcon(const TShellPath &path, bool open)
{
    // Created on the first call rather than at program start, and then shared by later calls.
    static const QFileIconProvider provider;
    const QFileInfo info(path.Text());
    if (info.isDir()) {
        const QIcon folder = provider.icon(QAbstractFileIconProvider::Folder);
        // The On state carries the open look; wrapping its pixmap in a new icon shows that look
        // without the view having to ask for the state.
        return open ? QIcon(folder.pixmap(16, QIcon::Normal, QIcon::On)) : folder;
    }
    return provider.icon(info);
}

// The disabled rendering becomes the normal pixmap of a new icon, so the item looks ghosted while
// it stays enabled.
QIcon CutIcon(const QIcon &icon) { return QIcon(icon.pixmap(16, QIcon::Disabled)); }

void ShowShellError(const Exception &error)
{
    ShowMessageBox(error.Message(), MessageCaption(mcError), MB_OK | MB_ICONERROR);
}

int AskReplaceItem(const QString &existing)
{
    const QString text = QStringLiteral("Ein Element mit dem Namen \"%1\" ist bereits vorhanden.\n"
                                        "Möchten Sie es ersetzen? Das vorhandene Element wird in den Papierkorb verschoben.")
                             .arg(Native(existing));
    return ShowMessageBox(text, MessageCaption(mcConfirmation), MB_YESNOCANCEL | MB_ICONQUESTION);
}

bool DeleteItemsAsking(const QList<TShellPath> &items)
{
    // Relative paths and the desktop itself are dropped silently; if nothing is left, no question
    // is asked.
    QList<TShellPath> paths;
    for (const TShellPath &item : items)
        if (item.IsAbsolute() && !PidlIsDesktop(item))
            paths.append(item);
    if (paths.isEmpty())
        return false;
    const QString text = paths.size() == 1
        ? QStringLiteral("Möchten Sie \"%1\" in den Papierkorb verschieben?").arg(PidlDisplayName(paths.first()))
        : QStringLiteral("Möchten Sie diese %1 Elemente in den Papierkorb verschieben?").arg(paths.size());
    if (ShowMessageBox(text, MessageCaption(mcConfirmation), MB_YESNO | MB_ICONQUESTION) != mrYes)
        return false;
    // The first failure ends the loop but undoes nothing: if the second of three items fails, the
    // first stays in the trash, the third is untouched and the answer is true.
    bool moved = false;
    for (const TShellPath &item : paths) {
        QString reason;
        if (!ShellServices().MoveToTrash || !ShellServices().MoveToTrash(item.Text(), reason)) {
            ShowShellError(EShellError(reason + QStringLiteral(": ") + Native(item.Text())));
            break;
        }
        moved = true;
    }
    return moved;
}

void PutItemsOnClipboard(const QList<TShellPath> &items, bool cut)
{
    // The clipboard takes ownership in setMimeData, so the object has no parent and is not deleted
    // here.
    auto *data = new QMimeData;
    WriteClipboardItems(*data, items, cut);
    QGuiApplication::clipboard()->setMimeData(data);
}

bool ClipboardHasItems() { return !ReadClipboardItems(QGuiApplication::clipboard()->mimeData()).Items.isEmpty(); }

QList<TShellPath> PasteItemsInto(const TShellPath &folder)
{
    const TClipboardItems items = ReadClipboardItems(QGuiApplication::clipboard()->mimeData());
    if (items.Items.isEmpty())
        return {};
    const QList<TShellPath> made = Transfer(items.Items, folder, items.Cut);
    // A cut is used up by one successful paste. If nothing was made, the clipboard keeps its items
    // and the paste can be tried again.
    if (items.Cut && !made.isEmpty())
        QGuiApplication::clipboard()->clear();
    return made;
}

QList<TShellPath> DropItemsInto(const QMimeData *data, const TShellPath &folder, bool move)
{
    const TClipboardItems items = ReadClipboardItems(data);
    if (items.Items.isEmpty())
        return {};
    // The caller's move decides here; the cut mark read from the data is ignored.
    return Transfer(items.Items, folder, move);
}
