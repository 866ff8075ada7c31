/*
 * Finds the object that answers the shared edit actions for a control, and supplies one for plain
 * Qt edits and combo boxes. ActionTargetOf takes a control's own TActionTarget first, sends the
 * edit part of a combo box to its combo box, and otherwise finds or creates a TQtControlTarget as
 * a child of the control. The adapter caches nothing: it works out the control's type on each call
 * and reads or changes the control directly. An editable combo box is handled through its line
 * edit, while a drop-down list has none and falls through to the combo box branches.
 */
#include "controls/gui/forms/ActionTarget.h"

#include "controls/gui/edits/QXEdit.h"
#include "records/fields/FieldHelpWindows.h"
#include "records/lookups/CatLookUp.h"
#include "records/record/FieldCatalogue.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

// Defined here and not in the header, which gives the class's virtual table and type information
// one home; ActionTargetOf depends on them for its dynamic_cast.
TActionTarget::~TActionTarget() = default;

namespace {

// Serves a plain Qt edit or combo box; lives as a child of its control.
class TQtControlTarget : public QObject, public TActionTarget {
public:
    explicit TQtControlTarget(QWidget *control)
        : QObject(control), FControl(control)
    {
        // ActionTargetOf finds the adapter again by this name. The two strings must stay equal, or
        // each call would add another adapter to the control.
        setObjectName(QStringLiteral("ActionTargetAdapter"));
    }

    TTargetKind TargetKind() const override
    {
        return Combo() ? TTargetKind::ComboBox : TTargetKind::TextBox;
    }

    // The line edit is tried first, then the two multi-line edits. States this adapter does not
    // know, such as CanRedo or the table and preview questions, are false.
    bool TargetState(TTargetState state) const override
    {
        QLineEdit *line = Line();
        switch (state) {
        case TTargetState::ReadOnly:
            if (line)
                return line->isReadOnly();
            if (auto *plain = qobject_cast<QPlainTextEdit *>(FControl))
                return plain->isReadOnly();
            if (auto *rich = qobject_cast<QTextEdit *>(FControl))
                return rich->isReadOnly();
            return Combo() != nullptr; // a drop-down list has no text to change
        case TTargetState::HasSelection:
            if (line)
                return line->hasSelectedText();
            if (auto *plain = qobject_cast<QPlainTextEdit *>(FControl))
                return plain->textCursor().hasSelection();
            if (auto *rich = qobject_cast<QTextEdit *>(FControl))
                return rich->textCursor().hasSelection();
            return false;
        case TTargetState::CanUndo:
            if (line)
                return line->isUndoAvailable();
            if (auto *plain = qobject_cast<QPlainTextEdit *>(FControl))
                return plain->document()->isUndoAvailable();
            if (auto *rich = qobject_cast<QTextEdit *>(FControl))
                return rich->document()->isUndoAvailable();
            return false;
        case TTargetState::Typeable:
            // False for line edits and text edits too, since the question is only about combo
            // boxes.
            return Combo() && Combo()->isEditable();
        case TTargetState::HasText: return !TargetText().isEmpty();
        case TTargetState::HasReplacer:
            if (auto *edit = qobject_cast<TQXEdit *>(FControl))
                return edit->ReplacerCat != nullptr;
            return false;
        case TTargetState::HasVariables:
            if (auto *edit = qobject_cast<TCustomQXEdit *>(FControl))
                return edit->GetVarCat() != nullptr;
            return false;
        case TTargetState::CanPullDown:
            // The program's own edit decides for itself; an ordinary combo box can drop down as
            // soon as it has one entry.
            if (auto *edit = qobject_cast<TCustomQXEdit *>(FControl))
                return edit->CanPullDown();
            if (QComboBox *combo = Combo())
                return combo->count() > 0;
            return false;
        default: return false;
        }
    }

    // For Cut to SelectAll, true means that the command belongs to this adapter, not that
    // something changed: Copy without a selection still answers true. Whether a command makes
    // sense is asked beforehand through TargetState.
    bool TargetExecute(TTargetCommand command) override
    {
        QLineEdit *line = Line();
        auto *plain = qobject_cast<QPlainTextEdit *>(FControl);
        auto *rich = qobject_cast<QTextEdit *>(FControl);
        switch (command) {
        case TTargetCommand::Cut:
            if (line)
                line->cut();
            else if (plain)
                plain->cut();
            else if (rich)
                rich->cut();
            return true;
        case TTargetCommand::Copy:
            if (line)
                line->copy();
            else if (plain)
                plain->copy();
            else if (rich)
                rich->copy();
            return true;
        case TTargetCommand::Paste:
            if (line)
                line->paste();
            else if (plain)
                plain->paste();
            else if (rich)
                rich->paste();
            return true;
        case TTargetCommand::Delete:
            if (line)
                line->del();
            else if (plain)
                plain->textCursor().removeSelectedText();
            else if (rich)
                rich->textCursor().removeSelectedText();
            return true;
        case TTargetCommand::Undo:
            if (line)
                line->undo();
            else if (plain)
                plain->undo();
            else if (rich)
                rich->undo();
            return true;
        case TTargetCommand::SelectAll:
            if (line)
                line->selectAll();
            else if (plain)
                plain->selectAll();
            else if (rich)
                rich->selectAll();
            return true;
        case TTargetCommand::PullDown:
            // Tested before the combo box, in the same order as CanPullDown in TargetState, so
            // that question and command speak to the same control.
            if (auto *edit = qobject_cast<TCustomQXEdit *>(FControl)) {
                edit->PullDownNow();
                return true;
            }
            if (QComboBox *combo = Combo()) {
                combo->showPopup();
                return true;
            }
            return false;
        case TTargetCommand::TextEditor: return OpenTextEditor();
        case TTargetCommand::ShowVariables: return ShowVariables();
        default: return false;
        }
    }

    QString TargetText() const override
    {
        if (QLineEdit *line = Line())
            return line->text();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(FControl))
            return plain->toPlainText();
        if (auto *rich = qobject_cast<QTextEdit *>(FControl))
            return rich->toPlainText();
        // Reached only by a drop-down list; an editable combo box has already answered through its
        // line edit.
        if (QComboBox *combo = Combo())
            return combo->currentText();
        return {};
    }

    QString TargetSelectedText() const override
    {
        if (QLineEdit *line = Line())
            return line->selectedText();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(FControl))
            return plain->textCursor().selectedText();
        if (auto *rich = qobject_cast<QTextEdit *>(FControl))
            return rich->textCursor().selectedText();
        return {};
    }

private:
    QComboBox *Combo() const { return qobject_cast<QComboBox *>(FControl.data()); }
    // The one-line edit: the control itself or the edit part of a combo box.
    QLineEdit *Line() const
    {
        // Null for a drop-down list. Callers use that to tell it from an editable combo box, so
        // the result must be tested before use.
        if (QComboBox *combo = Combo())
            return combo->lineEdit();
        return qobject_cast<QLineEdit *>(FControl.data());
    }

    // The variables list of the edit's variables catalogue; the picked symbol goes in as a picked
    // text does.
    bool ShowVariables()
    {
        auto *edit = qobject_cast<TCustomQXEdit *>(FControl.data());
        QObject *varCat = edit ? edit->GetVarCat() : nullptr;
        if (!varCat)
            return false;
        // Taken before the list opens, so a pick uses the handler that was set at that moment.
        const TSetTextEvent handler = edit->GetSetTextHandler();
        // The pick comes back through a callback, and the edit may be gone by then; the guarded
        // pointer turns such a late pick into nothing.
        QPointer<TCustomQXEdit> self(edit);
        PopupCatLookUpList(edit, FieldCatalogueOf(varCat), [self, handler](const QString &text) {
            if (self && handler)
                handler(self, text, QString());
        });
        return true;
    }

    // Describes the control in a request: its text, whether it may be changed, and a callback that
    // writes the new text back. The callbacks hold guarded pointers, so a text that arrives after
    // the control was destroyed is dropped.
    bool OpenTextEditor()
    {
        TTextEditorRequest request;
        request.Control = FControl.data();
        request.Text = TargetText();
        request.ReadOnly = TargetState(TTargetState::ReadOnly);
        QPointer<QWidget> control = FControl;
        if (QLineEdit *line = Line()) {
            request.MaxLength = line->maxLength();
            request.SetText = [control, line = QPointer<QLineEdit>(line)](const QString &text) {
                // setText, like setPlainText below, clears the edit's undo history, so CanUndo is
                // false after the text was written back.
                if (control && line)
                    line->setText(text);
            };
        } else {
            // A drop-down list comes this way as well. It is passed as read-only, and its callback
            // matches neither edit type and writes nothing.
            request.MultiLine = true;
            request.SetText = [control](const QString &text) {
                if (auto *plain = qobject_cast<QPlainTextEdit *>(control.data()))
                    plain->setPlainText(text);
                else if (auto *rich = qobject_cast<QTextEdit *>(control.data()))
                    rich->setPlainText(text);
            };
        }
        return ShowTextEditor(request);
    }

    QPointer<QWidget> FControl;
};

// The casts accept derived classes too, so the program's edits built on these Qt classes are
// served without being named here.
bool IsServedByAdapter(QWidget *control)
{
    return qobject_cast<QLineEdit *>(control) || qobject_cast<QPlainTextEdit *>(control) ||
           qobject_cast<QTextEdit *>(control) || qobject_cast<QComboBox *>(control);
}

} // namespace

TActionTarget *ActionTargetOf(QWidget *control)
{
    if (!control)
        return nullptr;
    // Comes first so that a control with its own answers is never covered by the adapter.
    // TActionTarget is no QObject, hence dynamic_cast.
    if (auto *own = dynamic_cast<TActionTarget *>(control))
        return own;
    // The edit part of a combo box answers as its combo box.
    if (auto *line = qobject_cast<QLineEdit *>(control))
        if (auto *combo = qobject_cast<QComboBox *>(line->parentWidget()); combo && combo->lineEdit() == line)
            control = combo;
    if (!IsServedByAdapter(control))
        return nullptr;
    // Only direct children are searched, so the adapter of a nested control is not taken by
    // mistake. The adapter class has no Q_OBJECT macro, so the cast has to be dynamic_cast; it
    // passes a null result through.
    auto *adapter = dynamic_cast<TQtControlTarget *>(
        control->findChild<QObject *>(QStringLiteral("ActionTargetAdapter"), Qt::FindDirectChildrenOnly));
    if (!adapter)
        adapter = new TQtControlTarget(control);
    return adapter;
}
