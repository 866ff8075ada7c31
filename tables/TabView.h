#pragma once
// What a table model asks of the windows registered with it (table windows and grid views). The
// windows live in the window layer and implement this; the model holds them only while they are
// registered, and every window unregisters itself when freed.
#include <QPoint>
#include <QString>

class QObject;
class TCustomTabData;

class TTabView {
public:
    virtual ~TTabView() = default;
    virtual QObject *ViewObject() = 0;
    // True for a table window; grid views are skipped by the model's window operations.
    virtual bool IsTableWindow() const { return true; }
    // Called on registration (the table) and unregistration (null).
    virtual void SetViewTabData(TCustomTabData *table) = 0;
    virtual void SetViewVisible(bool visible) = 0;
    virtual void SetViewReadOnly(bool readOnly) {}

    // The per-window steps of the model's window operations.
    virtual void ViewUpdateLayout() {}
    virtual void ViewRowsChanged() {}
    virtual void ViewReset() {}
    virtual void ViewRecalc() {}
    virtual bool ViewHasEditor() const { return false; }
    virtual void ViewPostEditor() {}
    virtual void ViewCloseEditor() {}
    // Shown columns, rows; the window clamps.
    virtual void ViewInvalidateCells(qint32 col1, qint32 row1, qint32 col2, qint32 row2, bool erase) {}
    virtual void ViewSelectRow(qint32 row, bool a, bool b) {}
    virtual bool ViewHasFocus() const { return false; }
    virtual void ViewFocus() {}
    virtual qint32 ViewWidthChars() const { return 0; }
    virtual qint32 ViewHeightLines() const { return 0; }
    virtual QPoint ViewScreenTopLeft() const { return {}; }
    // The diagnostic item's row and column (255 = the whole row); false when not shown.
    virtual bool ViewGoToError(qint32 row, qint32 column) { return false; }
    // True while the window drags its fill handle from Row and the shown cell lies in the
    // selection, which spans more than one row.
    virtual bool ViewInFillRange(qint32 row, qint32 shownCol) const { return false; }
    // Replaces the text of the window's in-cell editor, as a pick from a list does, or (Insert)
    // types it in at the caret.
    virtual void ViewSetEditorText(const QString &text, bool insert = false) {}
    // The window's in-cell editor, null when none.
    virtual QObject *ViewEditor() const { return nullptr; }
};
