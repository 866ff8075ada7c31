#pragma once
// The drag source of the folder tree and the file list: items dragged out carry their file URLs
// (and the desktop's copied-files list), with the effects the items allow.
#include "controls/ShellItems.h"

#include <Qt>

class QWidget;

class TDropSource {
public:
    explicit TDropSource(bool right = false) : FButton(right ? 2 : 1) {}
    // 1 for the left mouse button, 2 for the right one.
    int Button() const { return FButton; }
    // The drop actions allowed by the attributes can-copy, can-move and can-link.
    static Qt::DropActions AllowedEffects(quint32 attributes);
    // Runs the drag of the items out of the source window; answers the action the target took.
    Qt::DropAction Exec(QWidget *source, const QList<TShellPath> &items, quint32 attributes) const;

private:
    int FButton;
};

// File-name completion for a path edit (and the address history, which this system does not
// keep); false when neither is asked.
class QLineEdit;
bool EnableAutoComplete(QLineEdit *edit, bool fileSystem, bool addresses);
