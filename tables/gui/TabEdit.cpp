/*
 * Puts an editable text box over one cell of a table window and keeps that window told of what is
 * typed. The widget holds its own text, caret, selection and scroll offset, and draws them itself.
 * Key presses either edit the text or are handed on to the window, depending largely on whether
 * the editor is in navigation mode. After an edit the geometry is worked out again and the new
 * text is reported to the window. Calls into the table's data may destroy the editor, so the
 * button methods check that it still exists before touching it again.
 */
#include "tables/gui/TabEdit.h"

#include "controls/gui/forms/ApplProgress.h"
#include "controls/gui/forms/ControlWindows.h"
#include "controls/VisualServices.h"
#include "lib/numbers/UndefinedValues.h"
#include "controls/gui/hints/HelpWindow.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "lib/text/TextMarkup.h"
#include "records/fields/FieldHelpWindows.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/FieldCatalogue.h"
#include "tables/gui/Tab.h"
#include "tables/VariableSelection.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

// TwoLineFeeds: the field help's answer for "nothing chosen" (QXFieldCore).

TTabEdit::TTabEdit(TTab *window, quint8 charset, quint8 btnStyle, quint16 style, QObject *varCat, TTabPos cell,
                   qint32 maxLength, const QRect &bounds, const QString &text, QObject *field)
    : QWidget(window ? window->viewport() : nullptr), FWindow(window), FText(text), FStartText(text),
      FCapacity(qMax(qint32(text.size()) + 1, maxLength + 1)), FStyle(style), FBtnStyle(btnStyle), FCharset(charset),
      FCell(cell), FField(field), FVarCat(varCat)
{
    // FCapacity is one more than the longest text the editor takes. With a three-character text
    // and a maxLength of 10 it is 11, so typing stops at 10 characters; a start text longer than
    // maxLength raises the limit to its own length.
    setObjectName(QStringLiteral("TabEdit"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    if (window)
        setFont(window->font());
    // InsertChar deletes the selection before it inserts, so text selected here is replaced by the
    // first typed character.
    FSelEnd = qint32(FText.size());
    setGeometry(bounds);
    // AdjustBounds returns to this width and left edge when the text gets shorter, so both must be
    // stored before its first call below.
    FCreatedWidth = bounds.width();
    FCreatedLeft = bounds.left();
    // Each tick has to be armed again by RepeatButton, which ends the series simply by returning
    // early.
    FRepeat.setSingleShot(true);
    connect(&FRepeat, &QTimer::timeout, this, &TTabEdit::RepeatButton);
    // The window's pop-up menu; its variables entries serve only an editor with a variables catalogue.
    if (window)
        setProperty("zrgPopupMenu", window->property("zrgPopupMenu"));
    SetPopupItemEnabled(QStringLiteral("Vars"), varCat != nullptr);
    SetPopupItemEnabled(QStringLiteral("Sep"), varCat != nullptr);
    AdjustBounds();
}

// Finds entries by object name in both kinds of menu the container can hold, and does nothing
// without a container. The property holds a pointer to the window's own menu, so a change here is
// not limited to this editor.
void TTabEdit::SetPopupItemEnabled(const QString &name, bool enabled)
{
    auto *container = qobject_cast<TdxBarPopupMenuContainer *>(property("zrgPopupMenu").value<QObject *>());
    if (!container)
        return;
    if (TdxBarPopupMenu *menu = container->dxBarPopupMenu())
        for (int i = 0; i < menu->ItemLinks()->Count(); ++i)
            if (TdxBarItem *item = menu->ItemLinks()->At(i)->Item; item && item->objectName() == name)
                item->setEnabled(enabled);
    if (container->OrdinaryMenu)
        for (QAction *action : container->OrdinaryMenu->actions())
            if (action->objectName() == name)
                action->setEnabled(enabled);
}

// Switches the entries that change text along with the flag. Copy depends on the Disabled style
// alone, as a read-only text can still be copied.
void TTabEdit::SetReadOnly(bool value)
{
    FReadOnly = value;
    for (const char *name : {"Cut", "Paste", "Del"})
        SetPopupItemEnabled(QString::fromLatin1(name), !value);
    SetPopupItemEnabled(QStringLiteral("Copy"), !(FStyle & TabEditStyle::Disabled));
}

void TTabEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (!ShowSharedPopup(this, event->globalPos()))
        QWidget::contextMenuEvent(event);
}

TTabEdit::~TTabEdit() { FRepeat.stop(); }

TCustomTabData *TTabEdit::GetTabData() const { return FWindow ? FWindow->TabData() : nullptr; }

void TTabEdit::TellWindow()
{
    if (FWindow)
        FWindow->EditTextChanged(FText);
}

// Queues the key, so the window handles it after the current event handler has returned. The
// handler can then go on using the editor's members even if the window closes the editor in
// response. The window pointer is tested again when the queued call runs.
void TTabEdit::PostToWindow(int key, Qt::KeyboardModifiers modifiers)
{
    QPointer<TTab> window = FWindow;
    QMetaObject::invokeMethod(
        window, [window, key, modifiers] {
            if (window)
                window->HandleKey(key, modifiers);
        },
        Qt::QueuedConnection);
}

// Unlike PostToWindow, this runs the window's handling before it returns.
void TTabEdit::SendToWindow(int key, Qt::KeyboardModifiers modifiers)
{
    if (FWindow)
        FWindow->HandleKey(key, modifiers);
}

// --------------------------------------------------------------------------------- text, caret

void TTabEdit::SetCaretPos(qint32 p)
{
    // Placing the caret ends navigation mode, so the arrow keys then move within the text.
    FNavigation = false;
    p = qMax(0, qMin(p, qint32(FText.size())));
    // With Shift held or the mouse dragging, the selection runs between the fixed FAnchor and the
    // new position. With the anchor at 2, moving to 5 selects 2 to 5, and moving on to 1 selects 1
    // to 2. Otherwise the anchor follows the caret and the selection is empty.
    const bool extend = (QApplication::keyboardModifiers() & Qt::ShiftModifier) || FMouseSelecting;
    if (extend) {
        FSelStart = qMin(FAnchor, p);
        FSelEnd = qMax(FAnchor, p);
    } else {
        FSelStart = FSelEnd = FAnchor = p;
    }
    FCaret = p;
    update();
}

// Takes the ends in either order and cuts them to the text, so a huge b means "to the end". The
// caret goes to the selection's end, while FAnchor stays where it was.
void TTabEdit::SetSelection(qint32 a, qint32 b)
{
    const qint32 length = qint32(FText.size());
    b = qMin(b, length);
    a = qMin(a, length);
    FSelStart = qMax(0, qMin(a, b));
    FSelEnd = qMax(0, qMax(a, b));
    FCaret = FSelEnd;
    update();
    TellWindow();
}

// Replaces the whole text as a single undo step. The TwoLineFeeds answer means nothing was chosen
// and leaves the editor as it was.
void TTabEdit::SetText(const QString &text, const QString &prefix)
{
    if (text == TwoLineFeeds)
        return;
    const QString joined = JoinTextPrefix(prefix, text);
    if (joined != FText)
        FChanged = true;
    // A text set by the program may be longer than the limit for typing, so the limit grows with
    // it instead of cutting the text.
    if (joined.size() + 1 > FCapacity)
        FCapacity = qint32(joined.size()) + 1;
    // The text being replaced becomes the one Undo restores.
    FStartText = FText;
    FText = joined;
    // The anchor must be 0 before SetCaretPos(0), or a Shift key held at this moment would select
    // from the old anchor.
    FSelStart = FSelEnd = FAnchor = 0;
    SetCaretPos(0);
    FScroll = 0;
    AdjustBounds();
    update();
    TellWindow();
}

// Removes the selected text and collapses caret, anchor and selection to where it began. With an
// empty selection or a read-only editor nothing changes and the window isn't told.
void TTabEdit::DeleteSelection()
{
    if (FReadOnly || FSelStart == FSelEnd)
        return;
    FText.remove(FSelStart, FSelEnd - FSelStart);
    FCaret = FSelStart;
    FSelEnd = FSelStart;
    FAnchor = FSelStart;
    AdjustBounds();
    TellWindow();
}

// Puts one character at the caret in place of the selection. Carriage return, tab and escape leave
// the selection alone; other control characters delete it but are not inserted themselves.
void TTabEdit::InsertChar(QChar c)
{
    if (c != QLatin1Char('\r') && c != QLatin1Char('\t') && c != QChar(27))
        DeleteSelection();
    if (c.unicode() <= 31)
        return;
    // A full text gives up a space at its end, or else at its start, to make room. With a capacity
    // of 6, "abcd " has five characters and is full; dropping the space leaves four, so the new
    // one fits. Without such a space the character is dropped.
    if (qint32(FText.size()) + 1 >= FCapacity) {
        if (FText.endsWith(QLatin1Char(' '))) {
            FText.chop(1);
        } else if (FText.startsWith(QLatin1Char(' '))) {
            FText.remove(0, 1);
            // Removing the first character moves the rest one place left, so the caret moves with
            // it.
            FCaret = qMax(0, FCaret - 1);
        }
    }
    if (qint32(FText.size()) < FCapacity - 1) {
        // Dropping a space from the end can leave the caret past the text, hence the limit.
        const qint32 at = qMin(FCaret, qint32(FText.size()));
        FText.insert(at, c);
        FCaret = at + 1;
        // The anchor moves to the new caret before SetCaretPos, so the Shift held for a capital
        // letter doesn't select anything.
        FAnchor = FCaret;
        const bool savedMouse = FMouseSelecting;
        FMouseSelecting = false;
        FSelStart = FSelEnd = FCaret;
        SetCaretPos(FCaret);
        FMouseSelecting = savedMouse;
    }
    AdjustBounds();
    TellWindow();
}

// Inserts character by character, so the capacity rule of InsertChar applies to each one and
// control characters drop out.
void TTabEdit::InsertText(const QString &text)
{
    if (text == TwoLineFeeds)
        return;
    DeleteSelection();
    for (QChar c : text)
        InsertChar(c);
}

// Leaves the new text selected with the focus in the editor, so typing replaces it. The selection
// has to come after SetText, which puts the caret at 0 and clears the selection.
void TTabEdit::SetTextFromList(const QString &text, const QString &prefix)
{
    if (text == TwoLineFeeds)
        return;
    SetText(JoinTextPrefix(prefix, text));
    SetSelection(0, 2147483647);
    setFocus();
}

// Inserts the symbol at the caret, then checks that the text contains the prefix. If not, the
// whole text is replaced: with prefix "=" and symbol "x1", the text "ab" first becomes "abx1" and
// then "=x1".
void TTabEdit::InsertVariable(const QString &symbol, const QString &prefix)
{
    if (symbol == TwoLineFeeds)
        return;
    if (!IsBlankText(symbol))
        InsertText(symbol);
    if (!IsBlankText(symbol) && !IsBlankText(prefix) && !FText.contains(prefix))
        SetTextFromList(prefix + symbol);
    setFocus();
}

// Returns false when the editor has no catalogue, no selector is installed or the selector reports
// no choice; the text is then unchanged.
bool TTabEdit::SelectVariable()
{
    if (!FVarCat || !VariableSelector())
        return false;
    QString symbol;
    if (!VariableSelector()(FVarCat, this, symbol))
        return false;
    InsertVariable(symbol);
    return true;
}

bool TTabEdit::CanUndo() const { return GetModified(); }
bool TTabEdit::CanRedo() const { return FCanRedo; }

// There is one undo level: back to FStartText, with the current text kept for Redo. FChanged can
// be cleared because the text now equals FStartText, so paintEvent won't set it again.
void TTabEdit::Undo()
{
    FRedoText = FText;
    FText = FStartText;
    FCaret = FSelStart = FSelEnd = FAnchor = 0;
    FChanged = false;
    FCanRedo = true;
    update();
    TellWindow();
}

// FStartText is left alone, so Undo can go back to it once more.
void TTabEdit::Redo()
{
    FText = FRedoText;
    FCaret = FSelStart = FSelEnd = FAnchor = 0;
    FChanged = true;
    FCanRedo = false;
    update();
    TellWindow();
}

// The editor's own change is undone first; only an unmodified editor passes the command to the
// window.
void TTabEdit::UndoCommand()
{
    if (GetModified())
        Undo();
    else if (FWindow)
        FWindow->ExecuteCommand(TTabCommand::Undo);
}

void TTabEdit::RedoCommand()
{
    if (FCanRedo)
        Redo();
    else if (FWindow)
        FWindow->ExecuteCommand(TTabCommand::Redo);
}

// Tells whether the button reacts. A disabled cell with one of these style bits still gets its
// button painted, in grey.
bool TTabEdit::HasButton() const { return (FStyle & 0x11) && !(FStyle & TabEditStyle::Disabled); }

// Hands the cell, its current text and the editor's place to the table data. The position is given
// in screen coordinates, while UpButton and DownButton pass one relative to the editor's parent.
void TTabEdit::PullDown()
{
    TCustomTabData *data = GetTabData();
    if (!data || !FWindow)
        return;
    FInButton = true;
    const QPoint screen = mapToGlobal(QPoint(0, 0));
    // focusInEvent clears this flag when the editor gets the focus back.
    KeepFocus = true;
    QPointer<TTabEdit> self(this);
    data->CellPullDown(FWindow->CurrentRow(), FWindow->CurrentCol(), FText, screen.x(), screen.y(), width(), height());
    // The handler may have destroyed the editor, so no member may be touched before this test.
    if (!self)
        return;
    FMouseSelecting = false;
    FInButton = false;
}

void TTabEdit::UpButton()
{
    TCustomTabData *data = GetTabData();
    if (!data || !FWindow)
        return;
    FInButton = true;
    QPointer<TTabEdit> self(this);
    data->CellUpButton(FWindow->CurrentRow(), FWindow->CurrentCol(), FText, x(), y(), width(), height());
    if (!self)
        return;
    FMouseSelecting = false;
    FInButton = false;
}

void TTabEdit::DownButton()
{
    TCustomTabData *data = GetTabData();
    if (!data || !FWindow)
        return;
    FInButton = true;
    QPointer<TTabEdit> self(this);
    data->CellDownButton(FWindow->CurrentRow(), FWindow->CurrentCol(), FText, x(), y(), width(), height());
    if (!self)
        return;
    FMouseSelecting = false;
    FInButton = false;
}

// A hatched, not filled cell gets a fixed numbered text; for others the table data supplies the
// hint and is also given the present tooltip.
QString TTabEdit::GetHint() const
{
    TCustomTabData *data = GetTabData();
    if (!data)
        return {};
    if (FStyle & TabEditStyle::NotFilled)
        return LoadNumberedText(3200);
    QString hint;
    data->GetCellHint(FCell.Row, FCell.Col, hint, toolTip());
    return hint;
}

// ---------------------------------------------------------------------------------- clipboard

void TTabEdit::CopySelection()
{
    // With nothing selected the clipboard keeps its old content.
    if (FSelStart != FSelEnd)
        QApplication::clipboard()->setText(GetSelText());
    TellWindow();
}

// Gives null if the window, the table data, a suitable field or the field's replacer catalogue is
// absent.
QObject *TTabEdit::HasFieldReplacer() const
{
    TCustomTabData *table = FWindow ? FWindow->TabData() : nullptr;
    auto *field = table ? qobject_cast<TCustomQXField *>(table->GetCellField(FCell.Row, FCell.Col)) : nullptr;
    return field ? field->ReplacerCat() : nullptr;
}

// Answers for the editor's own text where it can and leaves the remaining states to the window.
bool TTabEdit::TargetState(TTargetState state) const
{
    switch (state) {
    case TTargetState::ReadOnly: return FReadOnly;
    case TTargetState::HasSelection: return GetSelLength() > 0;
    case TTargetState::CanUndo: return CanUndo();
    case TTargetState::HasVariables: return FVarCat != nullptr;
    case TTargetState::CanPullDown: return HasButton();
    case TTargetState::HasText: return !FText.isEmpty();
    case TTargetState::HasReplacer: return HasFieldReplacer() != nullptr;
    default: return FWindow && FWindow->TargetState(state);
    }
}

// The editing commands return true even when they change nothing, for instance on a read-only
// text, so they count as handled here. ShowVariables and TextEditor report their own outcome, and
// other commands go to the window.
bool TTabEdit::TargetExecute(TTargetCommand command)
{
    switch (command) {
    case TTargetCommand::Cut: Cut(); return true;
    case TTargetCommand::Copy: CopySelection(); return true;
    case TTargetCommand::Paste: PasteClipboard(); return true;
    case TTargetCommand::Delete: Clear(); return true;
    case TTargetCommand::Undo: UndoCommand(); return true;
    case TTargetCommand::SelectAll: SetSelection(0, qint32(FText.size())); return true;
    case TTargetCommand::ShowVariables: return SelectVariable();
    case TTargetCommand::PullDown: PullDown(); return true;
    case TTargetCommand::TextEditor: {
        TTextEditorRequest request;
        request.Control = this;
        request.Text = FText;
        request.ReadOnly = FReadOnly;
        request.MaxLength = FCapacity;
        // The text editor may call back after this cell editor is gone, so the callback holds a
        // guarded pointer rather than a plain one.
        QPointer<TTabEdit> self(this);
        request.SetText = [self](const QString &text) {
            if (self)
                self->SetText(text);
        };
        return ShowTextEditor(request);
    }
    default: return FWindow && FWindow->TargetExecute(command);
    }
}

// Copying must come first, because deleting empties the selection. On a read-only text this
// amounts to a copy.
void TTabEdit::Cut()
{
    CopySelection();
    DeleteSelection();
}

void TTabEdit::PasteClipboard()
{
    const QString text = QApplication::clipboard()->text();
    const QChar sep = GetTabData() ? GetTabData()->Separator : CellSeparator;
    if (text.isEmpty())
        return;
    // Text without line breaks, tabs or cell separators belongs to this one cell: "12" is inserted
    // here, while "1", a tab and "2" go to the window. A single value copied with a line feed at
    // its end goes to the window too.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(sep)) {
        if (!FReadOnly)
            InsertText(text);
        return;
    }
    // A block of cells is the window's: it pastes it as cells once this key has been handled.
    QPointer<TTab> window = FWindow;
    QMetaObject::invokeMethod(
        window, [window] {
            if (window)
                window->ExecuteCommand(TTabCommand::Paste);
        },
        Qt::QueuedConnection);
}

// Deletes the selection, or the character after the caret if nothing is selected; at the end of
// the text there is nothing to remove.
void TTabEdit::Clear()
{
    if (FReadOnly)
        return;
    if (FSelStart == FSelEnd) {
        if (FCaret < FText.size())
            FText.remove(FCaret, 1);
        AdjustBounds();
        update();
        TellWindow();
    } else {
        DeleteSelection();
        update();
    }
}

// ----------------------------------------------------------------------------------- geometry

int TTabEdit::TextWidth(qint32 from, qint32 to) const
{
    // An empty or reversed range counts as zero width.
    if (to <= from)
        return 0;
    return QFontMetrics(font()).horizontalAdvance(FText.mid(from, to - from));
}

// The button sits at the right edge, its width derived from the letter W but limited by the font
// height. With W 12 wide and a height of 16, cw becomes 8; in an editor 100 wide the button covers
// columns 79 to 98.
QRect TTabEdit::ButtonRect() const
{
    const QFontMetrics metrics(font());
    int cw = metrics.horizontalAdvance(QLatin1Char('W'));
    const int ch = metrics.height();
    if (ch < 2.5 * cw)
        cw = int(std::nearbyint(ch / 2.0));
    return QRect(QPoint(width() - int(std::nearbyint(cw * 2.5 + 1)), 1), QPoint(width() - 2, height() - 2));
}

// Fits the editor to its text. An AutoGrow editor widens, and moves left if needed, while the text
// fits in the window; otherwise the text scrolls inside so that the caret stays in view. Call it
// after changes to text or caret.
void TTabEdit::AdjustBounds()
{
    const QFontMetrics metrics(font());
    int cw = metrics.horizontalAdvance(QLatin1Char('W'));
    const int ch = metrics.height();
    int bw = 0;
    if (FStyle & 0x11) {
        if (ch < 2.5 * cw)
            cw = int(std::nearbyint(ch / 2.0));
        bw = int(std::nearbyint(cw * 2.5 - 2));
    }
    // Without a window or parent there is no real limit, so a large width stands in.
    const int W = FWindow ? FWindow->viewport()->width() : parentWidget() ? parentWidget()->width() : 10000;
    int left = x();
    int w = width();
    // Each pass can alter the conditions for the next, so it repeats until left edge and width
    // settle, with 64 passes as a bound.
    for (int guard = 0; guard < 64; ++guard) {
        const int tw = TextWidth(FScroll, qint32(FText.size()));
        const bool fits = !(tw + bw + cw >= W && !FNavigation);
        const int oldLeft = left, oldWidth = w;
        if ((FStyle & TabEditStyle::AutoGrow) && fits) {
            // Near the window's right edge the editor moves left five letter widths per pass, but
            // not past 0. It goes back to its created position as soon as the text fits there.
            if (left + tw + bw + cw > W)
                left = qMax(0, left - 5 * cw);
            else if (FCreatedLeft + tw + bw + cw <= W)
                left = FCreatedLeft;
            // The width changes only when the text no longer fits or leaves too much room. With cw
            // 8 and a button of 18, a text 100 wide gives 126; at 106 the total of 124 still fits,
            // so the editor keeps its width instead of jumping at each character.
            if (tw < FCreatedWidth)
                w = FCreatedWidth + bw;
            else if (!(tw + bw > w - cw && tw + bw <= w))
                w = bw + tw + cw;
            w = qMin(w, W);
        } else {
            if ((FStyle & TabEditStyle::ButtonBeyond) && !(FStyle & TabEditStyle::AutoGrow))
                w = FCreatedWidth + bw;
            if (tw > 0) {
                // This only scrolls forwards, until the caret clears the button; scrolling back is
                // done in keyPressEvent.
                while (FScroll < FCaret && TextWidth(FScroll, FCaret) >= w - bw - cw / 2)
                    ++FScroll;
            }
        }
        if (left == oldLeft && w == oldWidth)
            break;
    }
    setGeometry(left, y(), w, height());
}

QRect TTabEdit::GetFillHandleRect() const { return QRect(QPoint(width() + 1 - 7, height() + 1 - 7), QPoint(width(), height())); }

// Returns a position counted from 1 at the first visible character, so callers add FScroll and
// subtract 1. A click counts for the nearer side of a character: with a margin of 6 and characters
// 10 wide, x = 10 gives 1 (before the first) and x = 14 gives 2 (after it). Beyond the text it
// gives the place after the last character.
qint32 TTabEdit::CharAt(int x) const
{
    const QFontMetrics metrics(font());
    const int left = metrics.horizontalAdvance(QLatin1Char('W')) / 2;
    int running = left;
    qint32 i = FScroll;
    for (; i < FText.size(); ++i) {
        const int cw = metrics.horizontalAdvance(FText[i]);
        running += cw;
        if (running - cw / 2 >= x)
            return i - FScroll + 1;
    }
    return i - FScroll + 1;
}

// ------------------------------------------------------------------------------------- painting

void TTabEdit::paintEvent(QPaintEvent *)
{
    // InsertChar and DeleteSelection don't set FChanged, so a difference from the start text is
    // noted here. Typing the old text back doesn't clear the flag.
    if (!FChanged && FText != FStartText)
        FChanged = true;
    QPainter painter(this);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int cw = metrics.horizontalAdvance(QLatin1Char('W'));
    const int ch = metrics.height();
    const QColor back = palette().color(QPalette::Base);
    painter.fillRect(rect(), back);
    if (FStyle & TabEditStyle::NotFilled)
        painter.fillRect(rect(), QBrush(HatchPattern()));
    QColor textColor = palette().color(QPalette::Text);
    if (FStyle & TabEditStyle::Disabled)
        textColor = ColorValueToQColor(0xFF000011);
    else if (FStyle & TabEditStyle::RedText)
        textColor = Qt::red;
    else if (FStyle & TabEditStyle::BlueText)
        textColor = Qt::blue;
    const int top = (height() - ch - 1) / 2 + 1;
    // CharAt uses the same left margin; the two must agree or clicks would land beside the
    // character.
    const int left = cw / 2;
    painter.setPen(textColor);
    const QString shown = FText.mid(FScroll);
    if (!(FStyle & TabEditStyle::NotFilled)) {
        TTextRect area{left, top, width() - 1, height() - 1};
        MarkupTextRect(painter, area, left, top, shown, 0);
    }
    if ((FFocused || hasFocus()) && !(FStyle & (TabEditStyle::NotFilled | TabEditStyle::Disabled)) &&
        FSelStart != FSelEnd) {
        // The limit to FScroll cuts off the part of the selection that is scrolled out on the
        // left.
        const int x1 = left + TextWidth(FScroll, qMax(FScroll, FSelStart));
        const int x2 = left + TextWidth(FScroll, qMax(FScroll, FSelEnd));
        const QRect sel(x1, top, x2 - x1, ch);
        // The selected part is painted over the text already drawn, so its background must be
        // filled before it is written again.
        painter.fillRect(sel, palette().color(QPalette::Highlight));
        painter.setPen((FStyle & TabEditStyle::RedText)    ? QColor(Qt::red)
                       : (FStyle & TabEditStyle::BlueText) ? QColor(Qt::blue)
                                                           : palette().color(QPalette::HighlightedText));
        painter.drawText(x1, top + metrics.ascent(), FText.mid(qMax(FScroll, FSelStart), FSelEnd - qMax(FScroll, FSelStart)));
    }
    // A blank cell shows its field's DisplayText as a placeholder; it is only painted and never
    // becomes part of FText.
    if (IsBlankText(FText) && FField) {
        const QString placeholder = FField->property("DisplayText").toString().trimmed();
        if (!placeholder.isEmpty()) {
            painter.setPen(ColorValueToQColor(StyleTextColor(QStringLiteral("st_FocusedDefaultText"))));
            painter.drawText(left, top + metrics.ascent(), placeholder);
        }
    }
    // The caret.
    if (hasFocus() && !(FStyle & (TabEditStyle::PickOnly | TabEditStyle::NotFilled | TabEditStyle::Disabled))) {
        // The caret gets wider with the font: a height of 16 gives 2 pixels.
        const int cx = left + TextWidth(FScroll, qMax(FScroll, FCaret));
        painter.fillRect(QRect(cx, top, ch / 10 + 1, ch), Qt::black);
    }
    if (HasButton() || (FStyle & 0x11)) {
        const QRect button = ButtonRect();
        if (FStyle & 0x11) {
            painter.fillRect(button, palette().color(QPalette::Button));
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawRect(button.adjusted(0, 0, -1, -1));
            painter.setBrush(HasButton() ? Qt::black : Qt::gray);
            painter.setPen(Qt::NoPen);
            const QPoint c = button.center();
            // Style 1 has an up arrow in the upper half and a down arrow in the lower, matching
            // the halves that mousePressEvent tells apart.
            if (FBtnStyle == 1) {
                painter.drawPolygon(QPolygon({QPoint(c.x() - 3, button.top() + button.height() / 2 - 2),
                                              QPoint(c.x() + 3, button.top() + button.height() / 2 - 2),
                                              QPoint(c.x(), button.top() + 2)}));
                painter.drawPolygon(QPolygon({QPoint(c.x() - 3, button.top() + button.height() / 2 + 2),
                                              QPoint(c.x() + 3, button.top() + button.height() / 2 + 2),
                                              QPoint(c.x(), button.bottom() - 2)}));
            } else {
                painter.drawPolygon(QPolygon({QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 3, c.y() - 1),
                                              QPoint(c.x(), c.y() + 2)}));
            }
        }
    }
    if (!(FStyle & TabEditStyle::NotFilled)) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(QRectF(1, 1, width() - 2, height() - 2));
        if (FWindow && FWindow->FillHandleEnabled()) {
            const QRect handle = GetFillHandleRect();
            painter.fillRect(handle, Qt::black);
            painter.setPen(QPen(back, 1));
            painter.drawRect(handle.adjusted(0, 0, -1, -1));
        }
    }
}

// ----------------------------------------------------------------------------------------- keys

void TTabEdit::keyPressEvent(QKeyEvent *event)
{
    // Clipboard and undo shortcuts are dealt with first and return at once; the remaining keys go
    // through the switch and then the scrolling and resizing at the end.
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    if (event->matches(QKeySequence::Copy)) {
        if (!(FStyle & TabEditStyle::Disabled))
            CopySelection();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        if (!FReadOnly)
            Cut();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteClipboard();
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        UndoCommand();
        return;
    }
    bool handled = true;
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // A PickOnly cell can't be typed into but may still be emptied. DeleteSelection refuses to
        // work on a read-only editor, so the flag is lowered for the deletion and then put back.
        if (!FReadOnly || (FStyle & TabEditStyle::PickOnly)) {
            const bool saved = FReadOnly;
            FReadOnly = false;
            if (FSelStart != FSelEnd) {
                DeleteSelection();
            } else if (key == Qt::Key_Backspace && FCaret > 0) {
                FText.remove(FCaret - 1, 1);
                --FCaret;
                FSelStart = FSelEnd = FAnchor = FCaret;
                TellWindow();
            } else if (key == Qt::Key_Delete && FCaret < FText.size()) {
                FText.remove(FCaret, 1);
                TellWindow();
            }
            FReadOnly = saved;
            update();
        }
        break;
    case Qt::Key_Escape:
        // The window acts on Escape immediately, and returning here keeps the code below from
        // using the editor afterwards.
        SendToWindow(key, mods);
        return;
    case Qt::Key_End:
        // In navigation mode End, Home and the arrows move between cells, so they go to the
        // window.
        if (FNavigation)
            PostToWindow(key, mods);
        else
            SetCaretPos(qint32(FText.size()));
        break;
    case Qt::Key_Home:
        if (FNavigation)
            PostToWindow(key, mods);
        else {
            FScroll = 0;
            SetCaretPos(0);
        }
        break;
    case Qt::Key_Left:
        // At the very start of the text there is nowhere left to go, so Left passes to the window,
        // as it does with Ctrl. Right does the same at the end of the text.
        if (FNavigation || (FCaret == 0 && FScroll == 0) || ctrl)
            PostToWindow(key, mods);
        else
            SetCaretPos(FCaret - 1);
        break;
    case Qt::Key_Right:
        if (FNavigation || FCaret >= FText.size() || ctrl)
            PostToWindow(key, mods);
        else
            SetCaretPos(FCaret + 1);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // These keys may make the window leave the cell, so they are queued: the code after the
        // switch still needs the editor.
        PostToWindow(key, mods);
        break;
    case Qt::Key_F1:
        if (!(FStyle & 0x280))
            SendToWindow(key, mods);
        break;
    case Qt::Key_F2:
        // F2 turns from navigating to editing: the selection goes, so typing adds to the text
        // rather than replacing it, and the arrows move the caret.
        FSelStart = FSelEnd = FAnchor = 0;
        FNavigation = false;
        update();
        break;
    default:
        handled = false;
        break;
    }
    if (!handled) {
        const QString typed = event->text();
        // Printable text without Ctrl or Alt is typed into the cell, or ignored if the cell is
        // read-only or PickOnly. Anything else goes to the window.
        if (!typed.isEmpty() && typed[0].unicode() > 31 && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            if (!FReadOnly && !(FStyle & TabEditStyle::PickOnly)) {
                FNavigation = false;
                for (QChar c : typed)
                    InsertChar(c);
            }
        } else {
            SendToWindow(key, mods);
        }
    }
    // A caret at or before the first visible character scrolls the text back by two, so some text
    // shows to its left: with both at 10, FScroll becomes 8.
    if (FCaret <= FScroll)
        FScroll = qMax(0, FScroll - 2);
    AdjustBounds();
    update();
}

void TTabEdit::keyReleaseEvent(QKeyEvent *event) { QWidget::keyReleaseEvent(event); }

bool TTabEdit::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Every key goes to the editor first.
        event->accept();
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // triggering a shortcut.
        return true;
    }
    // The part of the hint before the first bar is the tooltip, so "Short|Long" shows "Short". It
    // is set before QWidget handles the event that displays it.
    if (event->type() == QEvent::ToolTip)
        setToolTip(GetHint().section(QLatin1Char('|'), 0, 0));
    return QWidget::event(event);
}

// ---------------------------------------------------------------------------------------- mouse

void TTabEdit::mousePressEvent(QMouseEvent *event)
{
    // The click is tested against the fill handle first, then the button, and only then counts as
    // a click in the text.
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    FRepeat.stop();
    if (FMouseSelecting)
        return;
    const QPoint p = event->position().toPoint();
    if (GetFillHandleRect().contains(p) && FWindow && FWindow->FillHandleEnabled()) {
        // The fill starts from the cell's stored value, so the edit must be committed first; if
        // that fails, no drag begins.
        if (FWindow->CommitEdit())
            FWindow->StartFillDrag(FCell.Row, FCell.Col, FCell.Col);
        return;
    }
    if (HasButton() && ButtonRect().contains(p)) {
        QPointer<TTabEdit> self(this);
        if (FBtnStyle == 1) {
            FRepeat.start(200);
            if (p.y() < ButtonRect().center().y()) {
                FButtonState = 2;
                UpButton();
            } else {
                FButtonState = 4;
                DownButton();
            }
        } else {
            FButtonState = 1;
            PullDown();
        }
        // As in the button methods, the editor may have been destroyed by the handler it called.
        if (!self)
            return;
        FButtonState = 0;
        update();
        return;
    }
    setFocus();
    const qint32 index = CharAt(p.x());
    if (!(FStyle & TabEditStyle::PickOnly)) {
        // Selecting is off while the caret is set, so a plain click moves the anchor there; it is
        // switched on afterwards so that dragging extends from that point.
        FMouseSelecting = false;
        SetCaretPos(FScroll + index - 1);
    }
    FMouseSelecting = true;
}

// Mouse tracking is on, so the cursor shape also follows the pointer with no button pressed.
void TTabEdit::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (GetFillHandleRect().contains(p))
        setCursor(Qt::CrossCursor);
    else if (HasButton() && ButtonRect().contains(p))
        setCursor(Qt::ArrowCursor);
    else
        setCursor(Qt::IBeamCursor);
    if ((event->buttons() & Qt::LeftButton) && FMouseSelecting) {
        if (!(FStyle & TabEditStyle::PickOnly))
            SetCaretPos(FScroll + CharAt(p.x()) - 1);
    }
}

void TTabEdit::mouseReleaseEvent(QMouseEvent *event)
{
    FMouseSelecting = false;
    FButtonState = 0;
    update();
    QWidget::mouseReleaseEvent(event);
}

// A double click in the text acts as F1 for the window, whereas one on the button doesn't.
void TTabEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!HasButton() || !ButtonRect().contains(event->position().toPoint()))
        PostToWindow(Qt::Key_F1, Qt::NoModifier);
}

// State 2 steps up and 4 steps down. With state 0 or the left button released, the timer isn't
// started again and the series ends.
void TTabEdit::RepeatButton()
{
    if (FButtonState == 0 || !(QApplication::mouseButtons() & Qt::LeftButton))
        return;
    if (FButtonState == 2)
        UpButton();
    else if (FButtonState == 4)
        DownButton();
    FRepeat.start(100);
}

// ---------------------------------------------------------------------------------------- focus

void TTabEdit::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The focus is back, so the request PullDown made to keep it has served its purpose.
    KeepFocus = false;
    FFocused = true;
    FMouseSelecting = false;
    update();
    if (FWindow)
        FWindow->ClearNeverFocused();
    // The help windows explain the cell while the editor has the focus.
    ShowHelpHint(GetHint());
}

void TTabEdit::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    FFocused = false;
    update();
    // An empty text takes back the help shown by focusInEvent.
    ShowHelpHint(QString());
    // The position line is blanked unless the focus went to the table window itself.
    if (FWindow && QApplication::focusWidget() != FWindow.data())
        ApplPosLine().SetText(QStringLiteral(" "));
}
