/*
 * Runs drags of shell items and adds path completion to edits. Exec turns the items' attribute
 * bits into permitted drop actions through AllowedEffects and starts no drag when there is nothing
 * to drag or nothing permitted.
 */
#include "controls/gui/files/ShellDropSource.h"

#include <QCompleter>
#include <QDrag>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeData>

Qt::DropActions TDropSource::AllowedEffects(quint32 attributes)
{
    Qt::DropActions actions;
    if (attributes & SFGAO_CANCOPY)
        actions |= Qt::CopyAction;
    if (attributes & SFGAO_CANMOVE)
        actions |= Qt::MoveAction;
    if (attributes & SFGAO_CANLINK)
        actions |= Qt::LinkAction;
    return actions;
}

Qt::DropAction TDropSource::Exec(QWidget *source, const QList<TShellPath> &items, quint32 attributes) const
{
    const Qt::DropActions allowed = AllowedEffects(attributes);
    if (items.isEmpty() || !allowed)
        return Qt::IgnoreAction;
    // QDrag takes ownership of this object in setMimeData, so it is not deleted here.
    auto *data = new QMimeData;
    WriteClipboardItems(*data, items, false);
    QDrag drag(source);
    drag.setMimeData(data);
    // Copy is proposed when permitted; otherwise no default is given.
    return drag.exec(allowed, allowed & Qt::CopyAction ? Qt::CopyAction : Qt::IgnoreAction);
}

bool EnableAutoComplete(QLineEdit *edit, bool fileSystem, bool addresses)
{
    if (!edit || !fileSystem)
        return false;  // no address history here: only file names complete
    // The edit owns the completer and the completer owns the model, so both go with the edit.
    auto *completer = new QCompleter(edit);
    auto *model = new QFileSystemModel(completer);
    model->setRootPath(QString());
    model->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    completer->setModel(model);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    edit->setCompleter(completer);
    return true;
}
