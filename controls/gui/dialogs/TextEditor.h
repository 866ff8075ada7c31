#pragma once
// The text editor window TF_TextEditor: a text of an edit, a memo, a table cell or a string field
// edited at full size, with loading from and saving to a text file and buttons that insert
// special characters. One-line texts keep line breaks as "|": the text is split at every "|" into
// lines and joined again with "|" (multi-line texts) or with a blank (one-line texts) on OK; a
// memo that is edited as multi-line gets its lines with line breaks. The character set of the
// original is not needed: texts are Unicode.
#include "controls/gui/forms/BarForm.h"
#include "records/lookups/LookUp.h" // TSetTextEvent

#include <QList>
#include <QStringList>

class QPushButton;
class QToolBar;
class TdxBar;
class TdxBarItem;
class TdxBarManager;
class TQXMemo;

// A control that is no edit but whose text the editor can take, such as the table's in-cell editor.
class TTextEditableControl {
public:
    virtual ~TTextEditableControl() = default;
    virtual QString TextEditorText() const = 0;
    virtual bool TextEditorReadOnly() const = 0;
    // 0 is no limit.
    virtual qint32 TextEditorMaxLength() const = 0;
    virtual void SetTextFromEditor(const QString &text) = 0;
};

class TF_TextEditor : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_TextEditor(QObject *owner = nullptr);
    ~TF_TextEditor() override;

    TQXMemo *M_Text = nullptr;
    QPushButton *Btn_Close = nullptr;
    QPushButton *Btn_Help = nullptr;
    QPushButton *Btn_Ok = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    TdxBarManager *dxBarManager = nullptr;
    TdxBar *Menu = nullptr;
    QToolBar *MenuBar = nullptr;
    TdxBarItem *M_FileOpen = nullptr;
    TdxBarItem *M_FileSaveAs = nullptr;
    TdxBarItem *M_EditUndo = nullptr;
    TdxBarItem *M_EditCut = nullptr;
    TdxBarItem *M_EditCopy = nullptr;
    TdxBarItem *M_EditPaste = nullptr;
    TdxBarItem *M_EditDelete = nullptr;
    // M_S2 .. M_S20 in order.
    QList<TdxBarItem *> CharButtons;
    // Everything that changes the text.
    QList<TdxBarItem *> G_NotReadOnly;
    bool MultiLine = false;

    // Text to lines: split at every "|"; an empty text gives no line.
    void SetText(const QString &text);
    // Lines to text, see the header comment.
    QString GetText() const;
    // Read-only: Close instead of OK, the changing items disabled.
    void UpdateReadOnly();
    void M_FileOpenClick();
    void M_FileSaveAsClick();
    // The character of the button replaces the selection.
    void M_S2Click(TdxBarItem *button);

    // The file dialogs; tests replace them. Empty: nothing chosen.
    static std::function<QString(QWidget *parent, const QString &title, const QString &filter)> &OpenDialog();
    static std::function<QString(QWidget *parent, const QString &title, const QString &filter)> &SaveDialog();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

// The editor, modal: true on OK, after the edited text went to OnSetText (sender the owner, empty
// prefix) or, without it, into the owner when that is an edit or a memo. False on any other
// closing, with nothing changed.
bool ShowTextEditor(QObject *owner, bool multiLine, bool readOnly, qint32 maxLength, quint8 charset,
                    const QString &text, const TSetTextEvent &onSetText);
// The text-editor command for a control: an edit, a memo or a TTextEditableControl. Any other
// control answers false and shows nothing.
bool EditControlText(QObject *control);
// Installs the editor as the records' text editor (the pull-down of string fields).
void InstallTextEditor();
