#pragma once
// The in-cell editor of the table window: its own fixed-capacity text buffer, selection, caret
// and horizontal scroll offset; navigation keys and table commands go to the window. It types
// one-line text itself and hands a block (TAB, CR, LF or the separator) to its window as a queued
// paste command, which the window takes although the editor has the focus. It enables the pop-up
// items "Cut", "Copy", "Paste", "Del", "Vars" and "Sep" by name.
#include "controls/gui/dialogs/TextEditor.h"
#include "controls/gui/forms/ActionTarget.h"
#include "tables/TabData.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class TTab;

namespace TabEditStyle {
constexpr quint16 ButtonInside = 0x0001;
constexpr quint16 RedText = 0x0002;
constexpr quint16 BlueText = 0x0004;
constexpr quint16 AutoGrow = 0x0008;
constexpr quint16 ButtonBeyond = 0x0010;
constexpr quint16 VarCatParams = 0x0020;
constexpr quint16 PickOnly = 0x0040;
constexpr quint16 NotFilled = 0x0080;
constexpr quint16 ReadOnlyKind = 0x0100;
constexpr quint16 Disabled = 0x0200;
} // namespace TabEditStyle

// The text-editor command takes its text and gives the edited text back through SetText.
class TTabEdit : public QWidget, public TTextEditableControl, public TActionTarget {
    Q_OBJECT
    Q_PROPERTY(QString text READ GetText WRITE SetTextProperty)
public:
    TTabEdit(TTab *window, quint8 charset, quint8 btnStyle, quint16 style, QObject *varCat, TTabPos cell,
             qint32 maxLength, const QRect &bounds, const QString &text, QObject *field);
    ~TTabEdit() override;

    // Also enables the pop-up menu's "Cut", "Paste" and "Del" (not read-only) and "Copy" (not
    // the disabled look).
    void SetReadOnly(bool value);
    bool IsReadOnly() const { return FReadOnly; }
    QString GetText() const { return FText; }
    QString TextEditorText() const override { return FText; }
    bool TextEditorReadOnly() const override { return FReadOnly; }
    qint32 TextEditorMaxLength() const override { return FCapacity; }
    void SetTextFromEditor(const QString &text) override { SetText(text); }
    QString GetSelText() const { return FText.mid(FSelStart, FSelEnd - FSelStart); }
    qint32 GetSelLength() const { return qAbs(FSelEnd - FSelStart); }
    void GetSelection(qint32 &start, qint32 &end) const
    {
        start = FSelStart;
        end = FSelEnd;
    }
    qint32 GetCaretPos() const { return FCaret; }
    bool GetModified() const { return FChanged || FText != FStartText; }
    TTab *GetTab() const { return FWindow.data(); }
    TCustomTabData *GetTabData() const;
    qint32 Capacity() const { return FCapacity; }
    quint16 Style() const { return FStyle; }
    quint8 BtnStyle() const { return FBtnStyle; }
    quint8 Charset() const { return FCharset; }
    TTabPos Cell() const { return FCell; }
    bool NavigationMode() const { return FNavigation; }
    qint32 ScrollOffset() const { return FScroll; }
    QObject *Field() const { return FField.data(); }
    QObject *VarCat() const { return FVarCat.data(); }

    void SetCaretPos(qint32 p);
    void SetSelection(qint32 a, qint32 b);
    void SetText(const QString &text, const QString &prefix = {});
    void SetTextProperty(const QString &text) { SetText(text); }
    void InsertText(const QString &text);
    void InsertChar(QChar c);
    void DeleteSelection();
    void SetTextFromList(const QString &text, const QString &prefix = {});
    // The answer of the variables dialog: the symbol is typed in.
    void InsertVariable(const QString &symbol, const QString &prefix = {});
    // Opens the user-variables dialog of the editor's variables catalogue.
    bool SelectVariable();
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    bool HasButton() const;
    // The replacer list of the cell's field; none without field or list.
    QObject *HasFieldReplacer() const;
    void PullDown();
    void UpButton();
    void DownButton();
    QString GetHint() const;
    void CopySelection();
    void Cut();
    void PasteClipboard();
    void Clear();
    // Undo from the window's command: the editor's own step first.
    void UndoCommand();
    void RedoCommand();
    void AdjustBounds();
    QRect GetFillHandleRect() const;

    // TActionTarget: text commands act on the editor, table commands and table-level questions go
    // to its table.
    TTargetKind TargetKind() const override { return TTargetKind::TableEditor; }
    bool TargetState(TTargetState state) const override;
    bool TargetExecute(TTargetCommand command) override;
    QString TargetText() const override { return FText; }
    QString TargetSelectedText() const override { return GetSelText(); }

    bool KeepFocus = false;
    bool LastCommitResult = false;
    bool CommittedBeforeFocusLoss = false;
    bool InButton() const { return FInButton; }
    bool MouseSelecting() const { return FMouseSelecting; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool) override { return false; }
    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Enables the item of that name in the editor's pop-up menu; an absent item is skipped.
    void SetPopupItemEnabled(const QString &name, bool enabled);
    void PostToWindow(int key, Qt::KeyboardModifiers modifiers);
    void SendToWindow(int key, Qt::KeyboardModifiers modifiers);
    void TellWindow();
    int TextWidth(qint32 from, qint32 to) const;
    qint32 CharAt(int x) const;
    QRect ButtonRect() const;
    void RepeatButton();

    QPointer<TTab> FWindow;
    QString FText;
    QString FStartText;
    QString FRedoText;
    qint32 FCapacity = 1;
    bool FCanRedo = false;
    bool FChanged = false;
    bool FReadOnly = false;
    quint16 FStyle = 0;
    quint8 FBtnStyle = 0;
    quint8 FCharset = 1;
    qint32 FAnchor = 0, FSelStart = 0, FSelEnd = 0, FCaret = 0, FScroll = 0;
    bool FMouseSelecting = false;
    bool FInButton = false;
    bool FNavigation = true;
    bool FFocused = false;
    TTabPos FCell;
    quint8 FButtonState = 0;
    int FCreatedWidth = 0, FCreatedLeft = 0;
    QPointer<QObject> FField;
    QPointer<QObject> FVarCat;
    QTimer FRepeat;
};
