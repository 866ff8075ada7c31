#pragma once
// What the application's shared edit, table, list and preview actions ask of the control that has
// the focus. A control that serves them implements TActionTarget: it names its kind, answers
// yes/no questions about its state and carries out commands. The actions decide from these answers
// alone (the rules live in the actions, not here), so every window layer can serve them without
// knowing the actions.
//
// Plain Qt edits (QLineEdit, QPlainTextEdit, QTextEdit, and the program's edits derived from them)
// and combo boxes are served by an adapter that ActionTargetOf creates on first use as a child of
// the control; the edit inside an editable combo box answers as its combo box.
#include <QString>

class QWidget;

enum class TTargetKind {
    Other,
    TextBox,         // a one- or multi-line text edit
    ComboBox,        // a combo box (editable or a drop-down list)
    Table,           // the table window
    TableEditor,     // the table's in-cell editor: table-level answers come from its table
    ErrList,         // a diagnostics list
    PrintPreview,    // a print or report preview
    CatListBox,      // a catalogue list box editor
    CatTreeList      // a catalogue tree list editor
};

// A question without an answer of the kind is false.
enum class TTargetState {
    // ---- texts, combo boxes, tables
    ReadOnly,          // the control itself (the in-cell editor: the editor)
    TableReadOnly,     // table and in-cell editor: the table
    HasSelection,      // a non-empty text selection (combo box: in its edit part)
    CanUndo,
    CanRedo,
    CanCopy,           // table: its can-copy answer; tree list: its own
    CanCut,            // tree list
    CanPaste,          // table: not read-only and rows exist or may be inserted; tree list: its own
    CanDelete,         // tree list; list box: some selected item may be deleted
    CanInsert,         // table: rows may be inserted; list editors: an element may be inserted
    MayDeleteRows,
    SelectionInOneRow, // the table's selection begins and ends in the same row
    Sortable,
    Formattable,
    HasData,           // the table has data to print
    HasRows,
    SeveralRows,       // more than one row
    HasReplacer,       // a text replacer (edit: its own; in-cell editor: its column's)
    HasVariables,
    CanPullDown,       // a list to drop down
    Typeable,          // combo box: the user may type (not a drop-down list, not owner-drawn)
    HasText,           // the text is not empty
    // ---- diagnostics list
    HasDiagnostics,     // its data holds diagnostics
    HasFocusedRow,
    FocusedChecked,     // the focused diagnostic is ticked
    FocusedHasHelp,     // the focused diagnostic has a help context
    HasDiagnosticsSet,  // the set of diagnostics exists
    ShowCheckBox,
    ShowHelpBtn,
    ShowUnderline,
    // ---- previews
    HasPrintData,
    AfterFirstPage,     // the current page is after the first
    BeforeLastPage,     // the current page is before the last
    CanFormatPages,
    CanPrintPages,
    // ---- catalogue list editors
    Editing,            // an element of an editable catalogue is being edited
    HasItems,
    MultiSelect,
    CanOpen,            // elements can be read from a file
    CanSave             // the selected elements can be written to a file
};

enum class TTargetCommand {
    Cut, Copy, Paste, Delete, Undo, Redo, SelectAll,
    InsertRow, DeleteRow, Search, Replace, SearchNext, Format, Sort, Print,
    TextEditor, ShowVariables, PullDown,
    // previews
    PageUp, PageDown, FirstPage, LastPage, GoToPage, PrintPages, FormatPages,
    // diagnostics list
    ShowError, CopyRow, CopyAll, ToggleChecked, HelpItem, ToggleShowCheckBox, ToggleShowHelpBtn, ToggleShowUnderline,
    // catalogue list editors
    Ok, Cancel, DeleteAsking, Open, Save
};

class TActionTarget {
public:
    virtual ~TActionTarget();
    virtual TTargetKind TargetKind() const = 0;
    virtual bool TargetState(TTargetState state) const = 0;
    // False when the control does not serve the command.
    virtual bool TargetExecute(TTargetCommand command) = 0;
    // The whole text and the selected text (text boxes and the in-cell editor).
    virtual QString TargetText() const { return {}; }
    virtual QString TargetSelectedText() const { return {}; }
};

// The target of a control: the control itself when it implements TActionTarget, the adapter of a
// plain edit or combo box, the combo box of its edit part; none for any other control.
TActionTarget *ActionTargetOf(QWidget *control);
