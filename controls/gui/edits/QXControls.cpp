/*
 * Paints and runs the panel, group box, label, list, combo box and speed button, whose captions
 * and items may carry inline markup. Captions live in fields of these classes and are drawn by
 * their own paint code through the markup functions. A panel follows a shared style as its
 * listener and must leave that list before it dies. The list and the combo box share one item
 * delegate, one required-choice check and the same popup handling. The label measures its text
 * before painting, because the measurement also yields the vertical offset used there.
 */
#include "controls/gui/edits/QXControls.h"

#include "controls/ControlGlobals.h"
#include "controls/gui/forms/ControlWindows.h"
#include "lib/gui/WindowHelpers.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/system/SystemHelpers.h"
#include "lib/text/TextFunctions.h"
#include "lib/text/TextMarkup.h"
#include "platform/SystemColors.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <cmath>

namespace {
constexpr qint64 KFieldEmpty = 3127;
constexpr int ColorActiveCaption = 2, ColorWindow = 5, ColorWindowFrame = 6, ColorWindowText = 8,
              ColorHighlight = 13, ColorHighlightText = 14, ColorBtnFace = 15, ColorBtnShadow = 16,
              ColorBtnHighlight = 20;
QColor SysColor(int index) { return ToQColor(SysColorValue(index)); }
int RoundEven(double value) { return int(std::nearbyint(value)); }

void UseContainer(QWidget *control, bool comboBox)
{
    // Without the menu module no property is set, and the control works on without it.
    if (TDM_dxBarPopUpMenus *module = DM_dxBarPopUpMenus())
        control->setProperty("zrgPopupMenu", QVariant::fromValue<QObject *>(comboBox ? module->PMC_ComboBox
                                                                                      : module->PMC_Edit));
}
} // namespace

// ------------------------------------------------------------------------------------ TQXPanel

TQXPanel::TQXPanel(QWidget *parent) : QFrame(parent) { setAutoFillBackground(false); }

TQXPanel::~TQXPanel()
{
    // The style keeps listeners by pointer, so a panel that stayed registered would be called
    // after its destruction.
    if (FStyle)
        FStyle->RemoveListener(this);
    ForgetPopupMenuComponent(this);
}

void TQXPanel::SetColor(const QColor &value)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, value);
    setPalette(p);
    update();
}

// Leaves the old style before joining the new one, so the panel listens to one style at a time.
// Passing null only detaches: the colour and font last taken remain.
void TQXPanel::SetStyle(TControlStyle *value)
{
    if (value == FStyle)
        return;
    if (FStyle)
        FStyle->RemoveListener(this);
    FStyle = value;
    if (FStyle) {
        FStyle->AddListener(this);
        TakeStyle();
    }
}

void TQXPanel::StyleChanged(TControlStyle *style)
{
    // Notices from any style other than the current one are ignored, which also keeps TakeStyle
    // from running without a style.
    if (style == FStyle)
        TakeStyle();
}

void TQXPanel::StyleRemoved(TControlStyle *style)
{
    if (!style)
        return;
    style->RemoveListener(this);
    // The style goes away: keep no reference to it.
    if (style == FStyle)
        FStyle = nullptr;
}

// Needs FStyle to be set; both callers make sure of that.
void TQXPanel::TakeStyle()
{
    SetColor(FStyle->Color());
    setFont(FStyle->Font());
}

void TQXPanel::SetCaption(const QString &caption)
{
    FCaption = caption;
    update();
}

void TQXPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect r = rect();
    // Draws one bevel and shrinks r by its width, so the next element starts inside it. Kind 0
    // draws nothing and takes no room, kind 1 is dark at the top left and looks sunken, and other
    // kinds look raised.
    auto bevel = [&](int kind) {
        if (kind == 0)
            return;
        const QColor topLeft = SysColor(kind == 1 ? ColorBtnShadow : ColorBtnHighlight);
        const QColor bottomRight = SysColor(kind == 1 ? ColorBtnHighlight : ColorBtnShadow);
        // One ring per pixel of width, each one pixel further in than the last.
        for (int i = 0; i < BevelWidth; ++i) {
            painter.setPen(topLeft);
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(bottomRight);
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
            r.adjust(1, 1, -1, -1);
        }
    };
    bevel(BevelOuter);
    r.adjust(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    bevel(BevelInner);
    painter.fillRect(rect().adjusted(BevelOuter ? BevelWidth : 0, BevelOuter ? BevelWidth : 0,
                                     BevelOuter ? -BevelWidth : 0, BevelOuter ? -BevelWidth : 0)
                         .intersected(r.adjusted(-BorderWidth, -BorderWidth, BorderWidth, BorderWidth)),
                     palette().color(QPalette::Window));
    if (FCaption.isEmpty())
        return;
    painter.setPen(palette().color(QPalette::WindowText));
    const int h = painter.fontMetrics().height();
    // Centres one text line in what the bevels and the border left over. For r from 0 to 39 and a
    // height of 16 the top is (39 - 16) / 2 = 11.
    TTextRect textRect{r.left(), (r.top() + r.bottom() - h) / 2, r.right(), (r.top() + r.bottom() - h) / 2 + h};
    quint32 flags = dtVCenter;
    // Neither flag is set for left alignment, which is the default of the drawing call.
    if (Alignment & Qt::AlignHCenter)
        flags |= dtCenter;
    else if (Alignment & Qt::AlignRight)
        flags |= dtRight;
    MarkupDrawText(painter, FCaption, -1, textRect, flags);
}

// --------------------------------------------------------------------------------- TQXGroupBox

TQXGroupBox::TQXGroupBox(QWidget *parent) : QGroupBox(parent) {}

TQXGroupBox::~TQXGroupBox() { ForgetPopupMenuComponent(this); }

void TQXGroupBox::SetCaption(const QString &caption)
{
    FCaption = caption;
    update();
}

void TQXGroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const int h = painter.fontMetrics().height();
    // The top line of the frame runs through the middle of the caption: a font height of 16 puts
    // it at y = 7, and the frame is shortened by the same 7 to end at the bottom edge.
    const QRect frame(0, h / 2 - 1, width(), height() - (h / 2 - 1));
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = frame;
    option.features = QStyleOptionFrame::None;
    option.lineWidth = 1;
    style()->drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, this);
    if (FCaption.isEmpty())
        return;
    const int textWidth = MarkupTextWidth(painter, FCaption);
    const int x = layoutDirection() == Qt::RightToLeft ? width() - textWidth - 8 : 8;
    // Blanks the piece of the frame line behind the caption, so this must come after the frame and
    // before the text.
    painter.fillRect(QRect(x, 0, textWidth, h), palette().color(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    TTextRect textRect{x, 0, x + textWidth, h};
    MarkupDrawText(painter, FCaption, -1, textRect, dtSingleLine);
}

// ------------------------------------------------------------------------------------ TQXLabel

TQXLabel::TQXLabel(QWidget *parent) : QLabel(parent) {}

TQXLabel::~TQXLabel() { ForgetPopupMenuComponent(this); }

void TQXLabel::SetCaption(const QString &caption)
{
    FCaption = caption;
    // adjustSize asks sizeHint, which measures the new caption, so the field has to be set first.
    if (AutoSize)
        adjustSize();
    update();
}

void TQXLabel::SetLineSpaceing(double value)
{
    // Written as a negation so that NaN is caught along with zero and negative values; all of them
    // become 1.0. A small positive value such as 0.05 is raised to 0.1.
    if (!(value > 0))
        value = 1.0;
    else if (value < 0.1)
        value = 0.1;
    if (value != FLineSpaceing) {
        FLineSpaceing = value;
        update();
    }
}

void TQXLabel::SetAddDotsStyle(TAddDotsStyle value)
{
    if (value != FAddDotsStyle) {
        FAddDotsStyle = value;
        update();
    }
}

QSize TQXLabel::MeasureText()
{
    const QString caption = GetLabelText();
    TMeasure measure;
    // An empty caption is measured as one space, so that the label keeps the height of a line.
    measure.Text = caption.isEmpty() ? QStringLiteral(" ") : caption;
    measure.Font = font();
    // Width 0 stands for no wrapping limit. With WordWrap the current width is part of the key, so
    // a resized label is measured again.
    measure.Width = WordWrap ? width() : 0;
    measure.Flags = dtCalcRect | dtNoPrefix | (WordWrap ? dtWordBreak : 0u);
    measure.LineSpacing = FLineSpaceing;
    measure.Alignment = TextAlignment;
    measure.Enabled = isEnabled();
    // Layout queries come often, so the last result is reused until one of the inputs in measure
    // changes. A new input that affects the size has to be added to this key too.
    if (!(FMeasure.Valid && FMeasure == measure)) {
        QImage scratch(1, 1, QImage::Format_ARGB32);
        QPainter painter(&scratch);
        painter.setFont(measure.Font);
        TTextRect r{0, 0, measure.Width, 0};
        DrawMarkupText(painter, measure.Text, r, measure.LineSpacing, measure.Flags, measure.Alignment);
        int w = r.Right - r.Left, h = r.Bottom - r.Top + 0;
        // The disabled look draws a second copy shifted by one pixel, which needs one more pixel
        // each way.
        if (!measure.Enabled) {
            ++w;
            ++h;
        }
        measure.Size = QSize(w, h);
        measure.Top = r.Top;
        measure.Valid = true;
        FMeasure = measure;
    }
    // Markup may reach above the starting line and give a negative top; its size becomes the shift
    // downwards in paintEvent. A top of -3 moves the text down by 3.
    if (!caption.trimmed().isEmpty())
        FVerticalOffset = std::abs(FMeasure.Top);
    else if (FVerticalOffset == qint32(0x80000001))
        FVerticalOffset = 0;
    return FMeasure.Size;
}

// sizeHint is const in Qt, while measuring updates the cached result and the offset, hence the
// cast.
QSize TQXLabel::sizeHint() const { return const_cast<TQXLabel *>(this)->MeasureText(); }

QLine TQXLabel::DotsLine(const QRect &rect)
{
    // An auto-sized label has no spare room for a dotted line.
    if (FAddDotsStyle != TAddDotsStyle::adsDots || AutoSize)
        return {};
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter painter(&scratch);
    painter.setFont(font());
    const int textWidth = MarkupTextWidth(painter, GetLabelText());
    const int height = MarkupTextHeight(painter, GetLabelText());
    int left = rect.left(), right = rect.left() + textWidth;
    // Alignment 1 puts the text at the right edge, 2 in the centre, and 0 keeps the left position
    // set above.
    if (TextAlignment == 1) {
        left = rect.right() + 1 - textWidth;
        right = rect.right() + 1;
    } else if (TextAlignment == 2) {
        left = rect.left() + (rect.width() - textWidth) / 2;
        right = left + textWidth;
    }
    // In a label 200 wide with a left-aligned text of 60 by 15, y is 7.5 rounded to 8 and the gap
    // d is 5, so the dots run from 65 to 200.
    const int y = RoundEven((rect.top() + rect.top() + height) / 2.0);
    const int d = RoundEven(height / 3.0);
    // Only left-aligned text has its dots on the right. Centred text, like right-aligned text,
    // gets them on the left side alone.
    QLine line = TextAlignment == 0 ? QLine(right + d, y, rect.right() + 1, y) : QLine(rect.left(), y, left - d, y);
    // When the text leaves no room the ends meet or cross, and the null line returned tells
    // paintEvent to draw nothing.
    return line.x2() > line.x1() ? line : QLine();
}

void TQXLabel::paintEvent(QPaintEvent *)
{
    // A label can be painted before any layout has asked for its size, and the marker must not be
    // used as a shift.
    if (FVerticalOffset == qint32(0x80000001))
        MeasureText();
    QPainter painter(this);
    painter.setFont(font());
    TTextRect r = TTextRect::FromQRect(rect().translated(0, FVerticalOffset));
    const quint32 flags = dtNoPrefix | (WordWrap ? dtWordBreak : 0u);
    if (!isEnabled()) {
        // The light copy goes first, one pixel down and to the right, so the darker text is drawn
        // over it.
        TTextRect shadow = r;
        shadow.Left += 1;
        shadow.Top += 1;
        shadow.Right += 1;
        shadow.Bottom += 1;
        painter.setPen(SysColor(ColorBtnHighlight));
        DrawMarkupText(painter, GetLabelText(), shadow, FLineSpaceing, flags, TextAlignment);
        painter.setPen(SysColor(ColorBtnShadow));
    } else {
        painter.setPen(palette().color(QPalette::WindowText));
    }
    DrawMarkupText(painter, GetLabelText(), r, FLineSpaceing, flags, TextAlignment);
    const QLine dots = DotsLine(rect());
    if (!dots.isNull()) {
        painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DotLine));
        painter.drawLine(dots);
    }
}

// ------------------------------------------------------------------------------ list and combo

void TQXItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    // The owner is asked at each painting, so a change of its style shows at the next repaint
    // without touching the delegate. The flat look alters selected rows only.
    const bool flat = FIsFlat && FIsFlat();
    QColor back = option.palette.color(QPalette::Base);
    QColor text = option.palette.color(QPalette::Text);
    if (selected) {
        back = flat ? ToQColor(GetItemBackColor(true, true, false)) : option.palette.color(QPalette::Highlight);
        text = flat ? SysColor(ColorWindowText) : option.palette.color(QPalette::HighlightedText);
    }
    // The view uses the same painter for the rows that follow, so pen and font must be put back at
    // the end.
    painter->save();
    painter->fillRect(option.rect, back);
    painter->setPen(text);
    painter->setFont(option.font);
    TTextRect r = TTextRect::FromQRect(option.rect.adjusted(2, 0, 0, 0));
    MarkupDrawText(*painter, index.data(Qt::DisplayRole).toString(), -1, r, dtSingleLine | dtVCenter | dtNoPrefix);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.rect = option.rect;
        focus.state = QStyle::State_None;
        if (const QWidget *widget = option.widget)
            widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

TQXListBox::TQXListBox(QWidget *parent) : QListWidget(parent)
{
    setItemDelegate(new TQXItemDelegate(this, [this] { return IsFlat(); }));
    UseContainer(this, false);
}

TQXListBox::~TQXListBox() { ForgetPopupMenuComponent(this); }

void TQXListBox::SetStyleEx(TQXItemStyle value)
{
    if (value != FStyleEx) {
        FStyleEx = value;
        viewport()->update();
    }
}

bool TQXListBox::IsFlat() const
{
    switch (FStyleEx) {
    case TQXItemStyle::isFlat: return true;
    case TQXItemStyle::isStand: return false;
    // A list without a look of its own follows the program-wide setting, read anew at each call.
    default: return FlatLookEnabled;
    }
}

bool TQXListBox::HasMultiSelection() const
{
    // Tells whether several rows could be selected, not whether they are: the mode must allow it
    // and the list must have more than one row.
    return selectionMode() == QAbstractItemView::MultiSelection || selectionMode() == QAbstractItemView::ExtendedSelection
               ? count() > 1
               : false;
}

// Shared by the list and the combo box, where a row or index of -1 means that nothing is chosen.
// The box comes before the focus change, so the user lands on the control after closing it; a
// silent check only returns the answer.
bool RequiredChoice(QWidget *control, int itemIndex, bool showMessages)
{
    if (itemIndex >= 0)
        return true;
    if (showMessages) {
        TShowMessagesScope show(true);
        ErrorBoxFmt(KFieldEmpty, {});
        if (control->isVisible())
            FocusControlOnPage(control);
    }
    return false;
}

bool TQXListBox::CheckRequired(bool showMessages) { return RequiredChoice(this, currentRow(), showMessages); }

void TQXListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        int key = Qt::Key_F1;
        HandleHintHelpKey(this, key);
        // Accepting the key stops F1 from travelling on to the parent widgets.
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

TQXComboBox::TQXComboBox(QWidget *parent) : QComboBox(parent)
{
    setItemDelegate(new TQXItemDelegate(this, [this] { return IsFlat(); }));
    UseContainer(this, true);
    // Qt sends both signals for changes made by program code as well, so filling the box or
    // setting its index also raises UserChanged.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { UserChanged = true; });
    connect(this, &QComboBox::editTextChanged, this, [this] { UserChanged = true; });
}

TQXComboBox::~TQXComboBox() { ForgetPopupMenuComponent(this); }

void TQXComboBox::SetReadOnly(bool value)
{
    if (value == FReadOnly)
        return;
    FReadOnly = value;
    if (value)
        setEnabled(false);
}

void TQXComboBox::SetStyleEx(TQXItemStyle value)
{
    if (value != FStyleEx) {
        FStyleEx = value;
        update();
    }
}

bool TQXComboBox::IsFlat() const
{
    switch (FStyleEx) {
    case TQXItemStyle::isFlat: return true;
    case TQXItemStyle::isStand: return false;
    default: return FlatLookEnabled;
    }
}

bool TQXComboBox::CheckRequired(bool showMessages) { return RequiredChoice(this, currentIndex(), showMessages); }

void TQXComboBox::Loaded()
{
    // Zero or a negative count falls back to 8 rows. Changing the field afterwards has no effect
    // on the list until the count is handed to Qt again.
    if (DropDownCount <= 0)
        DropDownCount = 8;
    setMaxVisibleItems(DropDownCount);
}

void TQXComboBox::keyPressEvent(QKeyEvent *event)
{
    // With HintHelpOnF1 off the key takes the normal route through QComboBox.
    if (event->key() == Qt::Key_F1 && HintHelpOnF1) {
        int key = Qt::Key_F1;
        HandleHintHelpKey(this, key);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// ------------------------------------------------------------------------------ TQXSpeedButton

TQXSpeedButton::TQXSpeedButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, [this] {
        if (OnControlEvent)
            OnControlEvent(this, TControlEventType::cet_Click);
    });
}

TQXSpeedButton::~TQXSpeedButton()
{
    // Sent while the button's own members still exist, so the handler can read them for the last
    // time; it must not keep the pointer after that.
    if (OnControlEvent)
        OnControlEvent(this, TControlEventType::cet_Free);
    ForgetPopupMenuComponent(this);
}

void TQXSpeedButton::SetPaintMode(TSpeedButtonPaintMode value)
{
    if (value != FPaintMode) {
        FPaintMode = value;
        update();
    }
}

void TQXSpeedButton::showEvent(QShowEvent *event)
{
    // The base class goes first, so the handler sees a button that has finished its own reaction
    // to the event.
    QToolButton::showEvent(event);
    if (OnControlEvent)
        OnControlEvent(this, TControlEventType::cet_Show);
}

void TQXSpeedButton::hideEvent(QHideEvent *event)
{
    QToolButton::hideEvent(event);
    if (OnControlEvent)
        OnControlEvent(this, TControlEventType::cet_Hide);
}

void TQXListBox::contextMenuEvent(QContextMenuEvent *event)
{
    // Qt's own handling is the fallback for when no shared menu was shown, so two menus do not
    // open for one click.
    if (!ShowSharedPopup(this, event->globalPos()))
        QListWidget::contextMenuEvent(event);
}

void TQXComboBox::contextMenuEvent(QContextMenuEvent *event)
{
    if (!ShowSharedPopup(this, event->globalPos()))
        QComboBox::contextMenuEvent(event);
}
