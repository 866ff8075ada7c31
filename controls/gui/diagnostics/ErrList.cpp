/*
 * Shows diagnostics as rows of varying height and lets the user focus, check, copy and open them.
 * The rows, the focused row and the display options belong to the attached data object; the list
 * adds the scroll position and the part under the mouse. Scrolling counts rows, not pixels, so
 * painting, hit testing and paging start at the first visible row and add up RowHeight. That
 * height is measured on demand and kept in the row's link until ResetRowHeights clears it.
 * ShowError passes a copy of the diagnostic to the data's handler.
 */
#include "controls/gui/diagnostics/ErrList.h"

#include "controls/gui/forms/BarForm.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <cmath>

namespace {

constexpr int KMarkSize = 12;
// The mark's 12 pixels and a gap of 3.
constexpr int KMarkStep = 15;
constexpr int KDepthIndent = 12;

// Rounds halves to the even neighbour under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int RoundEven(double x) { return int(std::nearbyint(x)); }

QColor Bgr(quint32 color) { return ColorValueToQColor(color); }

QString NumberText(qint32 number) { return QString::number(number) + QLatin1Char(')'); }

// One slot shared by all lists of the process. Each ShowError replaces its content and so deletes
// the former copy; a pointer from SpareErrorItem holds only until then.
std::unique_ptr<TErrorItem> &Spare()
{
    static std::unique_ptr<TErrorItem> spare;
    return spare;
}

} // namespace

// ---- TErrListScroller

TErrListScroller::TErrListScroller(TCustomErrList *list) : TScroller(list, 0x200000, 1, 1, 0, 0)
{
    AutoOrg = false;
}

void TErrListScroller::ScrollTo(qint32 x, qint32 y)
{
    if (!Window)
        return;
    // Positions are row indexes, limited to 0 and YRange. The x argument is not used.
    y = qMax(0, qMin(y, YRange));
    if (y == YPos)
        return;
    // Called while YPos still holds the old row, so a handler can compare the two.
    if (OnYPos)
        OnYPos(Window, y);
    YPos = y;
    UpdateScrollPos();
    Window->viewport()->update();
}

// ---- TCustomErrList

TCustomErrList::TCustomErrList(QWidget *parent) : TFontWindow(parent)
{
    resize(200, 100);
    Color = 0xFF000005;
    SetScroller(std::make_unique<TErrListScroller>(this));
    SetScrollBars(2);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a pressed button are needed as well, to light up the mark or text under the
    // mouse.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // A value the scroller already holds is ignored, which also ends the round trip if ScrollTo
    // moves the bar itself.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (Scroller() && value != Scroller()->YPos)
            Scroller()->ScrollTo(0, value);
    });
}

TCustomErrList::~TCustomErrList()
{
    // Undoes the AddControl made in SetErrListData, so that the data is not left with a pointer to
    // a destroyed list.
    if (FData)
        FData->RemoveControl(this);
}

TErrorItem *TCustomErrList::SpareErrorItem() { return Spare().get(); }

void TCustomErrList::SetErrListData(TErrListData *data)
{
    if (FData == data)
        return;
    if (FData)
        FData->RemoveControl(this);
    FData = data;
    if (FData)
        FData->AddControl(this);
    ViewRebuilt();
}

void TCustomErrList::SetColorSelec(quint32 color)
{
    FColorSelec = color;
    viewport()->update();
}

// Gives 0 without data and may give 0 for an empty list, so callers have to check the row count
// before they use it.
int TCustomErrList::FocusedRow() const { return FData ? FData->FocusedRow : 0; }

int TCustomErrList::FirstVisibleRow() const { return Scroller() ? Scroller()->YPos : 0; }

void TCustomErrList::ViewRebuilt()
{
    // The old index may denote a different row after the rebuild.
    HotRow = -1;
    HotPart = hpNone;
    const int rows = FData ? FData->RowCount() : 0;
    if (Scroller()) {
        Scroller()->YPage = 1;
        // The largest position is the last row's index, so even the last row can stand at the top:
        // 5 rows give 0 to 4.
        Scroller()->SetRange(0, qMax(0, rows - 1));
    }
    ResetRowHeights();
    viewport()->update();
}

void TCustomErrList::ResetRowHeights()
{
    if (!FData)
        return;
    // A height of 0 means not measured yet; RowHeight then works it out at the next request.
    for (int i = 0; i < FData->RowCount(); ++i)
        FData->LinkAt(i)->RowHeight = 0;
}

int TCustomErrList::Margin() const { return fontMetrics().averageCharWidth() / 2; }

int TCustomErrList::LineH() const { return fontMetrics().height(); }

// Measures the row once, storing both the height and the left edge of the text in its link. The
// edge must follow the columns that DrawRow paints and RowAt tests, so changes to the layout
// belong in all three.
int TCustomErrList::RowHeight(int row)
{
    TErrorItemLink *link = FData ? FData->LinkAt(row) : nullptr;
    if (!link)
        return 0;
    if (link->RowHeight > 0)
        return link->RowHeight;
    const TErrData *data = FData->ErrData();
    const int m = Margin();
    // With a margin of 3, a number 20 pixels wide, both marks and depth 1, the text starts at 6 +
    // 20 + 15 + 15 + 3 + 12 = 71.
    int x = m;
    // The room is taken for items without a number too.
    if (data && data->ShowErrNumber())
        x = 2 * m + fontMetrics().horizontalAdvance(NumberText(row + 1));
    if (data && data->ShowHelpBtn())
        x += KMarkStep;
    if (data && data->ShowCheckBox())
        x += KMarkStep;
    if (data && (data->ShowHelpBtn() || data->ShowCheckBox()))
        x += 3;
    x += KDepthIndent * link->Item->Depth;
    link->TextLeft = x;
    // Measuring needs a painter with the list's font, and a pixmap of one pixel is enough, as
    // dtCalcRect draws nothing.
    QPixmap scratch(1, 1);
    QPainter painter(&scratch);
    painter.setFont(font());
    // At least 10 pixels, so that a very narrow window or a deep indent still leaves a width to
    // wrap in.
    const int width = qMax(10, viewport()->width() - m - 1 - x);
    TTextRect rect{0, 0, width, 0};
    DrawMarkupText(painter, link->Item->GetText(), rect, 1.0, dtWordBreak | dtCalcRect | dtNoPrefix, maLeft);
    // Half a line is added as padding, and DrawRow starts the text a quarter line down. With lines
    // of 16 pixels, a text of two lines gives 32 + 8 = 40.
    link->RowHeight = qMax(LineH(), rect.Bottom - rect.Top) + RoundEven(LineH() * 0.5);
    return link->RowHeight;
}

// Centres the mark on the first text line, which starts a quarter line below the row's top. For a
// line height of 16 the mark stands at y + 4 + 2; in lines lower than the mark the second part is
// 0.
QRect TCustomErrList::MarkRect(int y, int x) const
{
    const int h = LineH();
    const int top = y + RoundEven(h / 4.0) + qMax(0, RoundEven((h - KMarkSize) / 2.0));
    return QRect(x, top, KMarkSize, KMarkSize);
}

// Needs RowHeight to have run for the row, because the text is placed at the TextLeft stored
// there. Paint sees to that.
void TCustomErrList::DrawRow(QPainter &painter, int row, int y, int height)
{
    TErrorItemLink *link = FData->LinkAt(row);
    const TErrData *data = FData->ErrData();
    TErrorItem *item = link->Item;
    const int m = Margin();
    const QRect area(0, y, viewport()->width(), height);
    const bool focused = row == FData->FocusedRow;
    painter.fillRect(area, Bgr(focused ? FColorSelec : Color));
    painter.setBrush(Qt::NoBrush);
    const QColor levelColour = Bgr(item->GetLevelColor());
    int x = m;
    if (data && data->ShowCheckBox()) {
        if (item->IsCheckable()) {
            const QRect box = MarkRect(y, x);
            painter.fillRect(box, levelColour);
            painter.setPen(QColor(0x80, 0x80, 0x80));
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            if (item->IsChecked()) {
                painter.setPen(QPen(Qt::black, 2));
                painter.drawLine(box.left() + 2, box.center().y(), box.left() + 5, box.bottom() - 2);
                painter.drawLine(box.left() + 5, box.bottom() - 2, box.right() - 2, box.top() + 2);
            }
            if (HotRow == row && HotPart == hpCheckBox) {
                painter.setPen(palette().color(QPalette::Highlight));
                painter.drawRect(box.adjusted(-3, -3, 2, 2));
            }
        }
        // Taken even when no box was drawn, so that the columns of all rows line up.
        x += KMarkStep;
    }
    if (data && data->ShowHelpBtn()) {
        if (item->HasHelp()) {
            const QRect glyph = MarkRect(y, x);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0x00, 0x5A, 0xB4));
            painter.drawEllipse(glyph.adjusted(0, 0, -1, -1));
            painter.setPen(Qt::white);
            QFont small = font();
            small.setBold(true);
            small.setPixelSize(10);
            painter.setFont(small);
            painter.drawText(glyph, Qt::AlignCenter, QStringLiteral("?"));
            // The number below is drawn in the painter's font, so the small bold one must not stay
            // set.
            painter.setFont(font());
            painter.setBrush(Qt::NoBrush);
            if (HotRow == row && HotPart == hpHelp) {
                painter.setPen(palette().color(QPalette::Highlight));
                painter.drawRect(glyph.adjusted(-2, -2, 1, 1));
            }
        }
        x += KMarkStep;
    }
    if (item->IsNumbered() && data && data->ShowErrNumber()) {
        const QString number = NumberText(link->RowNumber);
        const int numberX = x + (data->ShowCheckBox() || data->ShowHelpBtn() ? 3 : 0);
        const QRect numberRect(numberX, y + RoundEven(LineH() / 4.0), fontMetrics().horizontalAdvance(number),
                               LineH());
        // The check box already carries the level colour, so the number gets it only when boxes
        // are off. White is left out and keeps the row's own background, such as that of the
        // focused row.
        if (!data->ShowCheckBox() && item->GetLevelColor() != 0xFFFFFF)
            painter.fillRect(numberRect, levelColour);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(numberRect, Qt::AlignLeft | Qt::AlignVCenter, number);
    }
    QPen textPen(palette().color(QPalette::WindowText));
    QFont textFont = font();
    // Being checked wins over the mouse: such a row is greyed and is not underlined.
    if (item->IsChecked())
        textPen.setColor(palette().color(QPalette::Disabled, QPalette::Text));
    else if (data && data->ShowUnderline() && HotRow == row) {
        textPen.setColor(palette().color(QPalette::Highlight));
        textFont.setUnderline(true);
    }
    painter.setPen(textPen);
    painter.setFont(textFont);
    // Left and right edges match the width used in RowHeight; a different width would wrap the
    // text differently and no longer fit the measured height.
    TTextRect textRect{link->TextLeft, y + RoundEven(LineH() / 4.0), viewport()->width() - m - 1, y + height};
    DrawMarkupText(painter, item->GetText(), textRect, 1.0, dtWordBreak | dtNoPrefix, maLeft);
    painter.setFont(font());
    // The frame is solid while the list has the keyboard focus and dotted otherwise.
    if (focused) {
        const QRect frame = area.adjusted(0, 0, -1, -1);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, hasFocus() ? Qt::SolidLine : Qt::DotLine));
        painter.drawRect(frame);
    }
}

void TCustomErrList::Paint(QPainter &painter, const QRect &rect)
{
    painter.fillRect(viewport()->rect(), Bgr(Color));
    if (!FData)
        return;
    // A message takes the place of the rows when the filter hides all of them.
    if (FData->AllFilteredOut()) {
        painter.setPen(palette().color(QPalette::WindowText));
        TTextRect area = TTextRect::FromQRect(viewport()->rect().adjusted(2, 2, -2, -2));
        DrawMarkupText(painter, LoadNumberedText(200213), area, 1.0, dtWordBreak | dtNoPrefix, maLeft);
        return;
    }
    int y = 0;
    // The first visible row always starts at y 0. Rows above the area to repaint are still
    // measured, since their heights place the ones below.
    for (int row = FirstVisibleRow(); row < FData->RowCount() && y < rect.bottom() + 1; ++row) {
        const int h = RowHeight(row);
        if (y + h >= rect.top())
            DrawRow(painter, row, y, h);
        y += h;
    }
}

// Returns the row under the point, or -1 beside the rows, and on request the mark that was hit.
// The part pointer may be null.
int TCustomErrList::RowAt(QPoint pos, int *part)
{
    if (part)
        *part = hpNone;
    if (!FData || FData->AllFilteredOut())
        return -1;
    int y = 0;
    for (int row = FirstVisibleRow(); row < FData->RowCount() && y <= viewport()->height(); ++row) {
        const int h = RowHeight(row);
        if (pos.y() >= y && pos.y() < y + h) {
            if (part) {
                const TErrData *data = FData->ErrData();
                const TErrorItem *item = FData->LinkAt(row)->Item;
                // The same walk over the columns as in DrawRow. A mark that is not drawn for this
                // item cannot be hit either.
                int x = Margin();
                if (data && data->ShowCheckBox()) {
                    if (item->IsCheckable() && MarkRect(y, x).contains(pos))
                        *part = hpCheckBox;
                    x += KMarkStep;
                }
                if (data && data->ShowHelpBtn() && item->HasHelp() && MarkRect(y, x).contains(pos))
                    *part = hpHelp;
            }
            return row;
        }
        y += h;
    }
    return -1;
}

void TCustomErrList::EnsureFocusedVisible()
{
    if (!FData || !Scroller())
        return;
    const int focused = FData->FocusedRow;
    if (focused < FirstVisibleRow()) {
        Scroller()->ScrollTo(0, focused);
        return;
    }
    // Scroll down until the focused row fits under the first visible one.
    int first = FirstVisibleRow();
    // The height of the rows from the given one down to the focused one, both included.
    auto heightFrom = [&](int from) {
        int h = 0;
        for (int r = from; r <= focused; ++r)
            h += RowHeight(r);
        return h;
    };
    // With rows of 20 pixels, a viewport of 100, the first row 0 and the focus on 6, the seven
    // rows need 140, so the first becomes 2 and rows 2 to 6 fill 100. It stops at the focused row
    // itself, which then stands at the top even if it is higher than the viewport.
    while (first < focused && heightFrom(first) > viewport()->height())
        ++first;
    Scroller()->ScrollTo(0, first);
}

void TCustomErrList::SetFocusedRow(int row) { MoveTo(row); }

void TCustomErrList::FireRowEnter()
{
    // Reported only while the list has the keyboard focus, so a move made by code in the
    // background stays silent.
    if (FData && FData->OnRowEnter && hasFocus())
        if (TErrorItemLink *link = FData->LinkAt(FData->FocusedRow))
            FData->OnRowEnter(this, link->Item);
}

void TCustomErrList::MoveTo(int row)
{
    if (!FData || FData->RowCount() == 0)
        return;
    // Callers may pass a row outside the list: Up on row 0 asks for -1 and stays on 0.
    row = qBound(0, row, FData->RowCount() - 1);
    HotRow = -1;
    HotPart = hpNone;
    // Must be stored before FocusedRow is overwritten.
    FData->PrevFocusedRow = FData->FocusedRow;
    FData->FocusedRow = row;
    EnsureFocusedVisible();
    viewport()->update();
    // Comes last, so that the handler meets the new focus and scroll position.
    FireRowEnter();
}

void TCustomErrList::keyPressEvent(QKeyEvent *event)
{
    if (!FData) {
        TFontWindow::keyPressEvent(event);
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int last = FData->RowCount() - 1;
    const int focused = FData->FocusedRow;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ShowError();
        return;
    case Qt::Key_Up:
        MoveTo(focused - 1);
        return;
    case Qt::Key_Down:
        MoveTo(qMin(focused + 1, last));
        return;
    case Qt::Key_PageUp: {
        if (ctrl) {
            MoveTo(0);
            return;
        }
        // The new page ends with the row that was on top. With rows of 20 pixels, a viewport of
        // 100 and row 10 on top, rows 9 to 6 are added to it and row 6 becomes the first.
        int row = FirstVisibleRow();
        int used = RowHeight(row);
        while (row > 0 && used + RowHeight(row - 1) <= viewport()->height())
            used += RowHeight(--row);
        if (Scroller())
            Scroller()->ScrollTo(0, row);
        MoveTo(row);
        return;
    }
    case Qt::Key_PageDown: {
        if (ctrl) {
            MoveTo(last);
            return;
        }
        int row = FirstVisibleRow();
        int used = 0;
        while (row < last && used + RowHeight(row) <= viewport()->height())
            used += RowHeight(row++);
        // The loop stops at the first row that does not fit, and the step back makes the last
        // fully visible row the new top. With rows of 20, a viewport of 100 and row 10 on top, it
        // stops at 15 and the page starts at 14.
        if (used + RowHeight(row) > viewport()->height() && row > FirstVisibleRow())
            --row;
        if (Scroller())
            Scroller()->ScrollTo(0, row);
        MoveTo(row);
        return;
    }
    // Home and End act only together with Ctrl; alone they are consumed without effect.
    case Qt::Key_Home:
        if (ctrl)
            MoveTo(0);
        return;
    case Qt::Key_End:
        if (ctrl)
            MoveTo(last);
        return;
    default:
        TFontWindow::keyPressEvent(event);
    }
}

bool TCustomErrList::focusNextPrevChild(bool next) { return TFontWindow::focusNextPrevChild(next); }

void TCustomErrList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !FData) {
        TFontWindow::mousePressEvent(event);
        return;
    }
    int part = hpNone;
    const int row = RowAt(event->position().toPoint(), &part);
    setFocus(Qt::MouseFocusReason);
    // A click below the last row gives the list the focus but leaves the focused row alone.
    if (row < 0)
        return;
    // Set directly, as MoveTo would also clear the hot mark although the mouse is still on it.
    FData->PrevFocusedRow = FData->FocusedRow;
    FData->FocusedRow = row;
    EnsureFocusedVisible();
    TErrorItem *item = FData->LinkAt(row)->Item;
    if (part == hpHelp && ContextHelpHandler)
        ContextHelpHandler(item->HelpContext);
    else if (part == hpCheckBox)
        FData->ToggleChecked(row);
    viewport()->update();
    // Looks the row's link up again, so it does not depend on the item pointer taken before the
    // toggle.
    FireRowEnter();
}

void TCustomErrList::mouseDoubleClickEvent(QMouseEvent *event)
{
    int part = hpNone;
    const int row = RowAt(event->position().toPoint(), &part);
    // Double clicks on a mark are left out, so checking quickly does not open the diagnostic.
    // ShowError uses the focused row, which the left press before has set.
    if (row >= 0 && part == hpNone)
        ShowError();
}

void TCustomErrList::mouseMoveEvent(QMouseEvent *event)
{
    int part = hpNone;
    const int row = RowAt(event->position().toPoint(), &part);
    // Repaints and changes the tooltip only when the mouse reaches another row or mark, not at
    // each move.
    if (row != HotRow || part != HotPart) {
        HotRow = row;
        HotPart = part;
        setToolTip(part == hpCheckBox ? LoadNumberedText(68986)
                   : part == hpHelp   ? LoadNumberedText(68985)
                                      : OwnHint);
        viewport()->update();
    }
    TFontWindow::mouseMoveEvent(event);
}

void TCustomErrList::leaveEvent(QEvent *event)
{
    HotRow = -1;
    HotPart = hpNone;
    viewport()->update();
    TFontWindow::leaveEvent(event);
}

void TCustomErrList::resizeEvent(QResizeEvent *event)
{
    TFontWindow::resizeEvent(event);
    // The wrap width depends on the viewport, so the stored heights no longer hold.
    ResetRowHeights();
}

void TCustomErrList::FocusChanged()
{
    // The frame of the focused row changes between solid and dotted.
    viewport()->update();
    if (!hasFocus() && OnExit)
        OnExit(this);
}

void TCustomErrList::ShowError()
{
    if (!FData || !FData->OnShowError)
        return;
    TErrorItemLink *link = FData->LinkAt(FData->FocusedRow);
    if (!link)
        return;
    // The handler receives a pointer into the shared slot, not to the list's own item. If it leads
    // to another ShowError, that item is deleted, so it has to copy what it wants to keep.
    Spare() = link->Item->Copy();
    FData->OnShowError(this, Spare().get());
}

void TCustomErrList::CopyRow()
{
    // A single row gets its line end here, whereas CopyAll puts the text on the clipboard as it
    // comes.
    if (FData && FData->RowCount() > 0)
        QApplication::clipboard()->setText(FData->CopyText(FData->FocusedRow) + QStringLiteral("\r\n"));
}

void TCustomErrList::CopyAll()
{
    if (FData && FData->RowCount() > 0)
        QApplication::clipboard()->setText(FData->CopyAllText());
}

bool TCustomErrList::TargetState(TTargetState state) const
{
    TErrData *set = FData ? FData->ErrData() : nullptr;
    const int row = FocusedRow();
    // FocusedRow can be 0 with no rows at all, so the index is checked before the item is fetched.
    const bool rowFocused = FData && row >= 0 && row < FData->RowCount();
    TErrorItem *item = rowFocused ? FData->LinkAt(row)->Item : nullptr;
    switch (state) {
    case TTargetState::HasDiagnostics: return set && set->Count() > 0;
    case TTargetState::HasFocusedRow: return rowFocused;
    case TTargetState::FocusedChecked: return item && item->IsChecked();
    case TTargetState::FocusedHasHelp: return item && item->HasHelp();
    case TTargetState::HasDiagnosticsSet: return set != nullptr;
    case TTargetState::ShowCheckBox: return set && set->ShowCheckBox();
    case TTargetState::ShowHelpBtn: return set && set->ShowHelpBtn();
    case TTargetState::ShowUnderline: return set && set->ShowUnderline();
    default: return false;
    }
}

bool TCustomErrList::TargetExecute(TTargetCommand command)
{
    TErrData *set = FData ? FData->ErrData() : nullptr;
    // Without a set of diagnostics no command runs. False tells the caller that the command was
    // not carried out, but ShowError, CopyRow and CopyAll report true even when there was nothing
    // to show or copy.
    if (!set)
        return false;
    const int row = FocusedRow();
    const bool rowFocused = row >= 0 && row < FData->RowCount();
    switch (command) {
    case TTargetCommand::Copy: return set->CopyToClipboard(this);
    case TTargetCommand::ShowError: ShowError(); return true;
    case TTargetCommand::CopyRow: CopyRow(); return true;
    case TTargetCommand::CopyAll: CopyAll(); return true;
    case TTargetCommand::ToggleChecked:
        if (!rowFocused)
            return false;
        FData->ToggleChecked(row);
        viewport()->update();
        return true;
    case TTargetCommand::HelpItem:
        if (!rowFocused || !ContextHelpHandler)
            return false;
        ContextHelpHandler(FData->LinkAt(row)->Item->HelpContext);
        return true;
    case TTargetCommand::ToggleShowCheckBox: set->SetShowCheckBox(!set->ShowCheckBox()); return true;
    case TTargetCommand::ToggleShowHelpBtn: set->SetShowHelpBtn(!set->ShowHelpBtn()); return true;
    case TTargetCommand::ToggleShowUnderline: set->SetShowUnderline(!set->ShowUnderline()); return true;
    default: return false;
    }
}
