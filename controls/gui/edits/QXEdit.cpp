/*
 * Implements a single-line edit and a memo that take typed text or a text picked from a list,
 * catalogue, dialog or handler. Both hand a set-text handler to whatever does the picking, and the
 * pick comes back through it to be inserted or to replace the text. The edit checks its text when
 * it loses the focus and shows a failure by colour and hint; gaining the focus restores the saved
 * look. Its child button only steps or opens the list by calling back into the edit. Without the
 * focus the edit paints its value itself, with glyph or picture.
 */
#include "controls/gui/edits/QXEdit.h"

#include "controls/DrawingServices.h"
#include "controls/gui/forms/ControlWindows.h"
#include "lib/gui/WindowHelpers.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/system/FontSubstitutes.h"
#include "lib/system/SystemHelpers.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "platform/SystemColors.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/FieldCatalogue.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QPushButton>
#include <QStyleOption>

namespace {
constexpr qint64 KTextNotInList = 3131;
constexpr qint64 KNoCatalogueItem = 2338;
constexpr qint64 KFieldEmpty = 3127;
// A marker, not a text to show: AfterSetText, InsertText and ReplaceText compare the picked text
// with it and return without touching the control.
const QString KNoOrMixedValue = QStringLiteral("\n\n");

// White space alone counts as blank, so a field holding only spaces passes the optional checks in
// DoExit and fails CheckRequiredText.
bool IsBlank(const QString &text) { return text.trimmed().isEmpty(); }

// Sets the help context of the outermost parent to 0 for its lifetime, so that the platform's own
// help does not open while a control runs its help.
class TOuterHelpContextScope {
public:
    explicit TOuterHelpContextScope(QWidget *control) : FWindow(control ? control->window() : nullptr)
    {
        if (FWindow) {
            // The old context is read before it is overwritten; the destructor puts this value
            // back.
            FContext = HelpContextOf(FWindow);
            SetHelpContext(FWindow, 0);
        }
    }
    ~TOuterHelpContextScope()
    {
        if (FWindow)
            SetHelpContext(FWindow, FContext);
    }

private:
    // A guarded pointer, because help can run handlers and dialogs that destroy the window; the
    // destructor then has nothing to restore.
    QPointer<QWidget> FWindow;
    int FContext = 0;
};

// Colours the Base role, the background behind the text, and leaves the text colour alone.
void ApplyColor(QWidget *widget, qint32 color) { SetPaletteColor(widget, QPalette::Base, ToQColor(color)); }

// The long part of a hint (after "|"), or the whole hint.
QString LongHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar >= 0 ? hint.mid(bar + 1) : hint;
}

void UsePopupContainer(QObject *control)
{
    // When the menu module does not exist the property is simply not set.
    if (TDM_dxBarPopUpMenus *module = DM_dxBarPopUpMenus())
        control->setProperty("zrgPopupMenu", QVariant::fromValue<QObject *>(module->PMC_Edit));
}
// The set-text handler of an edit or memo: a picked text goes in at the caret in insert mode, else
// to replace; nothing once the control is gone.
template <class C>
TSetTextEvent SetTextHandlerOf(C *control, void (C::*replace)(QObject *, const QString &, const QString &))
{
    // The handler may be called long after it was made, for instance from a list that is still
    // open, so it holds the control weakly.
    QPointer<C> self(control);
    // The mode is read here, when the handler is made. A later change of mode does not affect
    // handlers already given out.
    if (control->GetSetTextMode() == TSetTextMode::stmInsert)
        return [self](QObject *sender, const QString &newText, const QString &prefix) {
            if (self)
                self->InsertText(sender, newText, prefix);
        };
    return [self, replace](QObject *sender, const QString &newText, const QString &prefix) {
        if (self)
            (self.data()->*replace)(sender, newText, prefix);
    };
}

} // namespace

// ------------------------------------------------------------------ TEditLook

void TEditLook::SetColor(qint32 color)
{
    // FSavedColor stays as it is, so a colour set here, such as the error colour, lasts until
    // ClearErrorState. SetSavedColor is the way to change the colour for good.
    FColor = color;
    ApplyColor(FWidget, color);
}

// Undoes what a failed check in DoExit did to colour, hint and hint display. It relies on the
// saved values, so a lasting change has to go through the SetSaved methods or it is lost at the
// next focus.
void TEditLook::ClearErrorState()
{
    SetColor(FSavedColor);
    SetHint(FSavedHint);
    ShowHint = FSavedShowHint;
    FTextValid = true;
}

void TEditLook::SetSavedHint(const QString &text)
{
    FSavedHint = text;
    SetHint(text);
}

void TEditLook::SetSavedColor(qint32 color)
{
    FSavedColor = color;
    SetColor(color);
}

// Replaces one character by one space, so length and caret positions stay valid: "a", tab, "b",
// CR, LF becomes "a b" followed by two spaces, still five characters.
QString ControlCharsToSpaces(const QString &text)
{
    QString t = text;
    for (QChar &c : t)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return t;
}

// ------------------------------------------------------------------------------- TQXEditButton

TQXEditButton::TQXEditButton(TCustomQXEdit *edit) : QWidget(edit), FEdit(edit)
{
    // Without tracking, move events arrive only while a mouse button is held, and the hot look
    // would not follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    // The button must not take the focus itself, which would make the edit run its exit check;
    // mousePressEvent gives the focus to the edit instead.
    setFocusPolicy(Qt::NoFocus);
}

// FState is a set of bits: 1 pressed, 2 upper half pressed, 4 lower half pressed, 8 hot, 16 upper
// half hot, 32 lower half hot. The mask 0xC7 clears 8, 16 and 32 and keeps the pressed bits.
void TQXEditButton::UpdateHot(const QPoint &pos)
{
    quint8 state = FState & 0xC7;
    if (rect().contains(pos)) {
        // Adding y() turns the button's coordinate into the edit's. With an edit 21 high and the
        // button at y 2, a pointer at 8 gives 10, below 10.5, so the upper half is hot.
        if (FEdit->GetBtnStyle() == TBtnStyle::btnsSpin)
            state |= (pos.y() + y()) < FEdit->height() / 2.0 ? 16 : 32;
        else
            state |= 8;
    }
    if (state != FState) {
        FState = state;
        update();
    }
}

void TQXEditButton::mouseMoveEvent(QMouseEvent *event) { UpdateHot(event->position().toPoint()); }

// The point (-1, -1) lies outside the button, so the hot bits are cleared.
void TQXEditButton::leaveEvent(QEvent *) { UpdateHot(QPoint(-1, -1)); }

// Marks one half as pressed for the length of the click handler. The mask 0xF8 drops the old
// pressed bits first, so the two halves are not pressed together.
void TQXEditButton::Step(bool upper)
{
    FState = quint8((FState & 0xF8) | (upper ? 2 : 4));
    update();
    if (upper)
        FEdit->UpClick();
    else
        FEdit->DownClick();
    FState &= quint8(~7);
}

void TQXEditButton::mousePressEvent(QMouseEvent *event)
{
    // Comes before the button test, so that pressing another mouse button also ends a running
    // repeat.
    if (FRepeatTimer)
        FRepeatTimer->stop();
    if (event->button() != Qt::LeftButton || FEdit->GetBtnStyle() == TBtnStyle::btnsNo)
        return;
    // Focusing the edit first lets its DoEnter run, clearing an error look, before the text is
    // stepped or picked.
    FEdit->setFocus(Qt::MouseFocusReason);
    if (FEdit->GetBtnStyle() == TBtnStyle::btnsSpin) {
        if (!FRepeatTimer) {
            FRepeatTimer = new QTimer(this);
            FRepeatTimer->setSingleShot(true);
            connect(FRepeatTimer, &QTimer::timeout, this, &TQXEditButton::RepeatTick);
        }
        // Started before the step: if the step's handler moves the focus away, the edit's
        // focusOutEvent finds the timer running and stops it.
        FRepeatTimer->start(200);
        // A real division: the exact middle counts as the lower half.
        Step(event->position().y() + y() < FEdit->height() / 2.0);
        return;
    }
    FState = quint8((FState & 0xF8) | 1);
    update();
    // The list is given the place and size of the whole edit in screen coordinates, not those of
    // the button.
    const QPoint origin = FEdit->mapToGlobal(QPoint(0, 0));
    FEdit->SelectFromList(origin.x(), origin.y(), FEdit->width(), FEdit->height());
    FState &= quint8(~7);
    update();
}

void TQXEditButton::RepeatTick()
{
    // Reads the live mouse state; the decision is left to RepeatStep, which gets the state as
    // arguments.
    RepeatStep(QApplication::mouseButtons() & Qt::LeftButton, mapFromGlobal(QCursor::pos()));
}

// One tick of the auto-repeat while the mouse is held on a spin button. Returns true when it
// stepped and armed the next tick, false when the repeat has ended.
bool TQXEditButton::RepeatStep(bool held, const QPoint &pointer)
{
    if (!FRepeatTimer)
        return false;
    FRepeatTimer->stop();
    // Released, or the pointer left the button: the repeat ends.
    if (!held || !rect().contains(pointer))
        return false;
    // The half is worked out anew at each tick, so dragging from the upper to the lower half while
    // holding reverses the direction.
    Step(pointer.y() + y() < FEdit->height() / 2.0);
    // Armed after the step, so the 200 ms count from the end of the handler and a slow handler
    // delays the repeat instead of piling up ticks.
    FRepeatTimer->start(200);
    return true;
}

void TQXEditButton::mouseReleaseEvent(QMouseEvent *)
{
    FState &= quint8(~7);
    // Removing the timer makes RepeatStep return false at once; the next press on a spin button
    // builds a new one.
    delete FRepeatTimer;
    FRepeatTimer = nullptr;
    update();
}

void TQXEditButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    const bool enabled = FEdit->isEnabled();
    // Draws the raised or sunken panel and returns the option it used, so that arrow can draw with
    // the same state on top.
    auto bevel = [&](const QRect &r, bool sunken, bool hot) {
        QStyleOption part;
        part.initFrom(this);
        part.rect = r;
        part.state = (enabled ? QStyle::State_Enabled : QStyle::State_None) | QStyle::State_Raised;
        if (sunken)
            part.state |= QStyle::State_Sunken;
        if (hot)
            part.state |= QStyle::State_MouseOver;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &part, &painter, this);
        style()->drawPrimitive(QStyle::PE_FrameButtonBevel, &part, &painter, this);
        return part;
    };
    auto arrow = [&](QStyle::PrimitiveElement element, const QRect &r, bool sunken, bool hot) {
        QStyleOption part = bevel(r, sunken, hot);
        // Keeps the arrow clear of the bevel: 3 pixels at the sides, 2 above and below.
        part.rect = r.adjusted(3, 2, -3, -2);
        style()->drawPrimitive(element, &part, &painter, this);
    };
    const QRect r = rect();
    switch (FEdit->GetBtnStyle()) {
    case TBtnStyle::btnsSpin: {
        const QRect upper(r.left(), r.top(), r.width(), r.height() / 2);
        // The lower half takes the odd pixel: a height of 17 gives 8 above and 9 below, with no
        // gap between them.
        const QRect lower(r.left(), upper.bottom() + 1, r.width(), r.height() - upper.height());
        arrow(QStyle::PE_IndicatorArrowUp, upper, FState & 2, FState & 16);
        arrow(QStyle::PE_IndicatorArrowDown, lower, FState & 4, FState & 32);
        break;
    }
    case TBtnStyle::btnsDots: {
        bevel(r, FState & 1, FState & 8);
        painter.setPen(palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        const int cy = r.center().y() + 2, cx = r.center().x();
        // Draws three dots 4 pixels apart. A rectangle of width and height 1 outlined with a
        // one-pixel pen covers 2 by 2 pixels.
        for (int dx : {-4, 0, 4})
            painter.drawRect(cx + dx - 1, cy - 1, 1, 1);
        break;
    }
    case TBtnStyle::btnsArrowDown: arrow(QStyle::PE_IndicatorArrowDown, r, FState & 1, FState & 8); break;
    case TBtnStyle::btnsArrowUp: arrow(QStyle::PE_IndicatorArrowUp, r, FState & 1, FState & 8); break;
    case TBtnStyle::btnsArrowRight: arrow(QStyle::PE_IndicatorArrowRight, r, FState & 1, FState & 8); break;
    case TBtnStyle::BtnsArrowLeft: arrow(QStyle::PE_IndicatorArrowLeft, r, FState & 1, FState & 8); break;
    default: break;
    }
}

// ------------------------------------------------------------------------------- TCustomQXEdit

TCustomQXEdit::TCustomQXEdit(QWidget *parent) : QLineEdit(parent), TEditLook(this)
{
    SetSetTextMode(TSetTextMode::stmReplace);
    // textChanged fires for typing and for setText alike, so TextChanged sees the changes from
    // both.
    connect(this, &QLineEdit::textChanged, this, &TCustomQXEdit::TextChanged);
    UsePopupContainer(this);
}

TCustomQXEdit::~TCustomQXEdit() { ForgetPopupMenuComponent(this); }

void TCustomQXEdit::SetDisplayStyle(TDisplayStyle value)
{
    if (FDisplayStyle != value) {
        FDisplayStyle = value;
        update();
    }
}

// 1 is right, 2 centre, and other values left. The value is kept twice: QLineEdit's alignment
// serves the focused edit, and FTextAlignment goes to the drawing helpers in paintEvent.
void TCustomQXEdit::SetTextAlignment(int value)
{
    if (FTextAlignment != value) {
        FTextAlignment = value;
        setAlignment(value == 1 ? Qt::AlignRight | Qt::AlignVCenter
                                : value == 2 ? Qt::AlignHCenter | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        update();
    }
}

// The order matters: index 0 is the text for false and index 1 the text for true, as DoExit picks
// them.
TTextBoolValues TCustomQXEdit::GetLogicalTexts() const { return {LoadNumberedText(3432), LoadNumberedText(3431)}; }

// Null when there is no look-up or when it is of another kind than TCatLookUp.
QObject *TCustomQXEdit::GetCat() const
{
    const auto *catLookUp = qobject_cast<const TCatLookUp *>(GetLookUp());
    return catLookUp ? catLookUp->Cat() : nullptr;
}

// Returns the same catalogue as GetCat, but only when it also provides field variables; otherwise
// null.
QObject *TCustomQXEdit::GetVarCat() const
{
    QObject *cat = GetCat();
    return FieldVariablesOf(cat) ? cat : nullptr;
}

void TCustomQXEdit::UpClick() { StepClick(OnUpClick); }

void TCustomQXEdit::DownClick() { StepClick(OnDownClick); }

// A read-only edit beeps instead of stepping. OnAfterUpDownClick runs in either case, also when no
// step handler is set, so it is no proof that the text changed.
void TCustomQXEdit::StepClick(const TNotifyEvent &handler)
{
    if (isReadOnly())
        QApplication::beep();
    else if (handler)
        handler(this);
    if (OnAfterUpDownClick)
        OnAfterUpDownClick(this);
}

// Looks in a fixed order: the OnGetGlyph handler, the catalogue, then the look-up. The first
// source that applies is final, even when it yields an empty pixmap.
QPixmap TCustomQXEdit::GetGlyph()
{
    QPixmap glyph;
    bool useDefault = true;
    if (OnGetGlyph)
        OnGetGlyph(this, glyph, useDefault);
    if (!useDefault)
        return glyph;
    // With a catalogue present the look-up is not asked, even if the catalogue has no glyph for
    // the text.
    if (TFieldCatalogue *cat = FieldCatalogueOf(GetCat())) {
        const QPixmap *glyph = cat->GetItemGlyph(text());
        return glyph ? *glyph : QPixmap();
    }
    if (TCustomLookUp *lookUp = GetLookUp()) {
        const int index = lookUp->IndexOfCaption(text());
        if (index >= 0)
            if (TCustomLookUpItem *item = lookUp->GetItem(index))
                if (QPixmap *pixmap = item->GetGlyph())
                    return *pixmap;
    }
    return {};
}

// Searches the look-up by the kind of text the edit holds, as set by GetLookUpReturnStr. The
// result is -1 without a look-up.
int TCustomQXEdit::GetLookUpIndex() const
{
    const TCustomLookUp *lookUp = GetLookUp();
    if (!lookUp)
        return -1;
    const QString t = text();
    switch (GetLookUpReturnStr()) {
    case TReturnStr::rsCaption: return lookUp->IndexOfCaption(t);
    case TReturnStr::rsIdStr: return lookUp->IndexOfIdStr(t);
    case TReturnStr::rsHint: return lookUp->IndexOfHint(t);
    default: {
        const int index = lookUp->IndexOfIdText(t);
        // Other negative results are folded into -1, so callers have one value to test for.
        return index < 0 ? -1 : index;
    }
    }
}

// Follows the same order as GetGlyph: handler, catalogue, look-up. Null is a normal result, and
// callers must test for it.
TLinesItem *TCustomQXEdit::GetPicture()
{
    TLinesItem *picture = nullptr;
    bool useDefault = true;
    if (OnGetPicture)
        OnGetPicture(this, picture, useDefault);
    if (!useDefault)
        return picture;
    if (TFieldCatalogue *cat = FieldCatalogueOf(GetCat()))
        return cat->GetPictureItemBySymbol(text());
    if (TCustomLookUp *lookUp = GetLookUp()) {
        const int index = lookUp->IndexOfCaption(text());
        if (index >= 0)
            if (TCustomLookUpItem *item = lookUp->GetItem(index))
                return item->GetPicture().Item;
    }
    return nullptr;
}

TSetTextEvent TCustomQXEdit::GetSetTextHandler()
{
    return SetTextHandlerOf(this, &TCustomQXEdit::AfterSetText);
}

void TCustomQXEdit::SetTextQuietly(const QString &value)
{
    // The same text again: no new layout, and the caret and undo steps stay.
    if (value == text())
        return;
    // QLineEdit::setText clears the modified flag, so it is saved and put back; a tidied text does
    // not count as a user's edit.
    const bool modified = isModified();
    // A counter rather than a flag, because it nests: a value with control characters makes
    // TextChanged raise it again inside this setText, and it must still be above 0 afterwards.
    ++FSettingText;
    setText(value);
    --FSettingText;
    setModified(modified);
}

void TCustomQXEdit::AfterSetText(QObject *, const QString &newText, const QString &textPrefix)
{
    // Tested here as well as before the list opens, since the edit can become read-only while a
    // list is open.
    if (isReadOnly() || newText == KNoOrMixedValue)
        return;
    const QString old = text();
    const QString joined = ControlCharsToSpaces(JoinTextPrefix(textPrefix, newText));
    setText(joined);
    // setText has just cleared the flag. Picking the text that was already there therefore leaves
    // the edit unmodified.
    setModified(joined != old);
    selectAll();
}

void TCustomQXEdit::InsertText(QObject *sender, const QString &newText, const QString &textPrefix)
{
    if (isReadOnly() || newText == KNoOrMixedValue)
        return;
    if (!IsBlank(newText)) {
        // The selection goes first, because the text, the caret and the room left are all measured
        // on what remains.
        if (hasSelectedText())
            del();
        QString insert = ControlCharsToSpaces(newText);
        const QString old = text();
        const int caret = cursorPosition();
        // The maximum length cuts the inserted text, never what stands after the caret.
        const int room = std::max(0, maxLength() - int(old.size()));
        // With a maximum of 10 and 8 characters standing, the room is 2 and "xyz" goes in as "xy".
        if (insert.size() > room)
            insert.truncate(room);
        setText(old.left(caret) + insert + old.mid(caret));
        // setText moves the caret to the end; this puts it just behind the inserted part, so a
        // further pick continues there.
        setCursorPosition(caret + int(insert.size()));
        setModified(true);
        // The prefix is added only when the text does not contain it yet, so repeated picks do not
        // repeat it. AfterSetText then replaces the whole text and selects it.
        if (!IsBlank(textPrefix) && !IsBlank(text()) && !text().contains(textPrefix))
            AfterSetText(sender, text(), textPrefix);
    }
    setFocus(Qt::OtherFocusReason);
}

// Uses the first help source that applies: the OnHelp handler, a variables catalogue, the
// catalogue's dialog, the hint, then the look-up's list. A read-only edit gets only its hint,
// because the other sources can hand back a new text.
void TCustomQXEdit::ShowHelp()
{
    TOuterHelpContextScope helpContext(this);
    if (isReadOnly()) {
        if (!IsBlank(Hint()))
            ShowHintHelp(this);
        return;
    }
    const TSetTextEvent handler = GetSetTextHandler();
    TFieldCatalogue *cat = FieldCatalogueOf(GetCat());
    if (OnHelp) {
        OnHelp(this, handler, text());
        SuppressNextHelpMessage();
    } else if (TFieldVariables *variables = cat ? cat->AsVariables() : nullptr) {
        // The choice arrives through the callback, possibly after the edit is gone; the result
        // string passed along is not read.
        QPointer<TCustomQXEdit> self(this);
        QString result;
        variables->SelectVariable(this, 0, result, QString(), LongHint(FSavedHint),
                                  [self, handler](QWidget *, QObject *, const QString &t) {
                                      if (self)
                                          handler(self, t, QString());
                                  },
                                  nullptr);
    } else if (cat) {
        QPointer<TCustomQXEdit> self(this);
        QString result = text();
        cat->ExecuteSelectDlg(text(), nullptr, result, 0, 0, nullptr);
        // The edit may have been destroyed while the dialog was open, so no member is touched
        // before this test.
        if (self)
            handler(self, result, QString());
    } else if (!IsBlank(Hint())) {
        ShowHintHelp(this);
    } else if (TCustomLookUp *lookUp = GetLookUp()) {
        lookUp->PullDown(this, GetLookUpReturnStr(), handler, text(), nullptr);
        SuppressNextHelpMessage();
    }
}

// Opens the first source that applies: the OnPullDown handler, the look-up, a variables catalogue,
// then ShowHelp. The rectangle is in screen coordinates and is used only by OnPullDown.
void TCustomQXEdit::SelectFromList(int x, int y, int w, int h)
{
    if (isReadOnly())
        return;
    const TSetTextEvent handler = GetSetTextHandler();
    QPointer<TCustomQXEdit> self(this);
    setFocus(Qt::OtherFocusReason);
    // Lets pending events, including those caused by the focus change, finish before the list
    // opens. They can destroy this edit, hence the test of self that follows.
    QCoreApplication::processEvents();
    if (!self)
        return;
    QObject *varCat = GetVarCat();
    if (OnPullDown)
        OnPullDown(this, handler, text(), x, y, w, h);
    else if (TCustomLookUp *lookUp = GetLookUp())
        lookUp->PullDown(this, GetLookUpReturnStr(), handler, text(), nullptr);
    else if (varCat)
        PopupCatLookUpList(this, FieldCatalogueOf(varCat), [self, handler](const QString &t) {
            if (self)
                handler(self, t, QString());
        });
    else
        ShowHelp();
}

bool TCustomQXEdit::CanPullDown() const
{
    const TBtnStyle style = GetBtnStyle();
    // Depends on the declared order of TBtnStyle: the styles that open a list must stay between
    // btnsDots and BtnsArrowLeft. Read-only is not tested here; SelectFromList returns early for
    // it.
    return isEnabled() && style >= TBtnStyle::btnsDots && style <= TBtnStyle::BtnsArrowLeft;
}

void TCustomQXEdit::PullDownNow()
{
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    SelectFromList(origin.x(), origin.y(), width(), height());
}

bool TCustomQXEdit::HasButton() const { return GetBtnStyle() != TBtnStyle::btnsNo && !isReadOnly(); }

// Brings the button in line with style and read-only state, creating or deleting it as needed.
// PlaceButton runs in both cases, because the text margin must also go when the button goes.
void TCustomQXEdit::UpdateButton()
{
    if (HasButton()) {
        if (!FButton)
            FButton = new TQXEditButton(this);
        FButton->show();
    } else if (FButton) {
        delete FButton;
        FButton = nullptr;
    }
    PlaceButton();
}

void TCustomQXEdit::PlaceButton()
{
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (FButton) {
        const int b = hasFrame() ? 2 : 0;
        // For a framed edit of 100 by 22 and a scroll bar width of 17, the button lands at x 81, y
        // 2 and is 17 wide and 18 high.
        FButton->setGeometry(this->width() - width - b, b, width, height() - 2 * b);
        // Keeps the typed text and the caret from running under the button.
        setTextMargins(0, 0, width, 0);
    } else {
        setTextMargins(0, 0, 0, 0);
    }
}

void TCustomQXEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

void TCustomQXEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // Qt reports a change of read-only through this event, so the button appears and disappears
    // without a setter of its own.
    if (event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::EnabledChange)
        UpdateButton();
}

// Cleans control characters out of each new text before OnChange hears of it. The inner setText
// fires textChanged again, and that second run, with clean text, calls Change, so OnChange is told
// once.
void TCustomQXEdit::TextChanged()
{
    const QString t = text();
    const QString clean = ControlCharsToSpaces(t);
    if (clean != t) {
        const int caret = cursorPosition();
        ++FSettingText;
        setText(clean);
        --FSettingText;
        // setText has moved the caret to the end. The old position still fits, because the clean
        // text has the same length.
        setCursorPosition(caret);
        return; // the clean text fires its own change
    }
    Change();
}

void TCustomQXEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

// Clears the error look before OnEnter runs, so a colour or hint set by that handler stays.
void TCustomQXEdit::DoEnter()
{
    ClearErrorState();
    if (OnEnter)
        OnEnter(this);
    update();
    // With a catalogue, surrounding spaces are dropped from the symbol; this is done quietly so
    // that the edit does not become modified.
    if (GetCat())
        SetTextQuietly(text().trimmed());
}

// Checks the text by its value kind and marks a failure; it does not hold the focus back. Blank
// text passes, except for a required logical value, where the text is always put to the checking
// conversion. A disabled edit is not checked at all.
void TCustomQXEdit::DoExit()
{
    bool valid = true;
    {
        // The inner block bounds this scope: messages are off during the checks, but the scope has
        // ended by the time OnExit and OnAfterExit run.
        TShowMessagesScope quiet(false);
        FTextValid = true;
        FNumericCheckPending = false;
        if (isEnabled()) {
            const int kind = GetValueKind();
            const QString t = text();
            TCustomLookUp *lookUp = GetLookUp();
            QObject *cat = GetCat();
            if (kind == 11) {
                // Kind 11 needs a caption from the look-up; with no look-up there is nothing to
                // check against, and any text passes.
                valid = !lookUp || IsBlank(t) || lookUp->IndexOfCaption(t) != -1;
                // A standard hint is made only when the edit has no error message of its own,
                // which would replace it further down.
                if (!valid && IsBlank(GetErrorMsg()))
                    SetHint(LoadNumberedTextFmt(KTextNotInList, {t}));
            } else if (kind == 6 || kind == 12) {
                const TTextBoolValues pair = GetLogicalTexts();
                bool value = false;
                if (GetRequired())
                    valid = TextToBoolChecked(t, pair, value);
                else
                    valid = IsBlank(t) || TryTextToBoolPair(t, pair, value);
                // Replaces an accepted entry by the standard text for its value, so the same value
                // reads the same however it was typed.
                if (valid && !IsBlank(t))
                    SetTextQuietly(pair[value ? 1 : 0]);
            } else if (kind > 1) {
                // Other kinds above 1 are not checked here; the flag only records that a numeric
                // check is still due.
                FNumericCheckPending = true;
            } else if (cat) {
                TFieldCatalogue *fieldCat = FieldCatalogueOf(cat);
                // If the object is not a field catalogue, any text that is not blank counts as
                // invalid, and the hint is built with an empty caption.
                valid = IsBlank(t) || (fieldCat && fieldCat->HasItemWithSymbol(t));
                if (!valid && IsBlank(GetErrorMsg()))
                    SetHint(LoadNumberedTextFmt(KNoCatalogueItem, {fieldCat ? fieldCat->GetCaption() : QString(), t}));
            } else if (OnlyLookUpText && lookUp && !IsBlank(t) && lookUp->IndexOfCaption(t) == -1) {
                // Free text is held to the look-up's captions only when OnlyLookUpText is set and
                // no catalogue took the branch above.
                valid = false;
                if (IsBlank(GetErrorMsg()))
                    SetHint(LoadNumberedTextFmt(KTextNotInList, {t}));
            }
        }
        FTextValid = valid;
        if (!valid) {
            SetColor(GetErrorColor());
            ShowHint = true;
            if (!IsBlank(GetErrorMsg()))
                SetHint(GetErrorMsg());
        }
    }
    if (OnExit)
        OnExit(this);
    update();
    // Added after OnExit, so that handler still sees the bare error hint. The user then reads the
    // error first and the usual hint on the next line.
    if (!valid)
        SetHint(Hint() + QStringLiteral("\r\n") + FSavedHint);
    if (OnAfterExit)
        OnAfterExit(this);
}

void TCustomQXEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    DoEnter();
    // The focus arrives before the mouse press, and the press would set the caret and drop a
    // selection made now. The flag leaves it to mousePressEvent, which selects after the base
    // class has handled the press.
    if (event->reason() == Qt::MouseFocusReason && AutoSelect)
        FSelectAllPending = true;
}

void TCustomQXEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Ends the auto-repeat, so a held spin button does not go on changing an edit that has lost
    // the focus.
    if (FButton && FButton->RepeatTimer())
        FButton->RepeatTimer()->stop();
    DoExit();
}

void TCustomQXEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (FSelectAllPending && event->button() == Qt::LeftButton) {
        FSelectAllPending = false;
        selectAll();
    }
}

// Clicks the first default button in the window that is enabled and visible. If there is none,
// Return is passed on to the parent.
void TCustomQXEdit::ClickDefaultButton()
{
    for (QPushButton *button : window()->findChildren<QPushButton *>())
        if (button->isDefault() && button->isEnabled() && button->isVisible()) {
            button->click();
            return;
        }
    if (QWidget *parent = parentWidget())
        QCoreApplication::postEvent(parent, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
}

void TCustomQXEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        ShowHelp();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return does not move the focus, so leaving and entering are run by hand: the text is
        // checked and put in its standard form before the default button's handler reads it.
        DoExit();
        DoEnter();
        ClickDefaultButton();
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Only a spin edit uses the arrow keys; for other styles they go on to QLineEdit.
        if (GetBtnStyle() == TBtnStyle::btnsSpin) {
            event->key() == Qt::Key_Up ? UpClick() : DownClick();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void TCustomQXEdit::paintEvent(QPaintEvent *event)
{
    // While the user edits, QLineEdit draws everything, since caret and selection are its own.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Not focused: the line edit's panel, and inside it the value as the display style shows it
    // (the line edit's own text would be painted over).
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    QRect client = rect();
    if (hasFrame())
        client.adjust(2, 2, -2, -2);
    if (FButton)
        client.setRight(FButton->x() - 1);
    painter.fillRect(client, ToQColor(Color()));
    QRect r = client;
    r.setLeft(client.left() + 1);
    const quint32 state = isEnabled() ? 0u : quint32(idsDisabled);
    // The side margin grows with the font: at 10 points it is 10 / 5 + 1 = 3 pixels.
    const int margin = FontSizeInPoints(font()) / 5 + 1;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.setFont(font());
    QString display = GetEditText();
    // Outside normal echo mode the masked text is drawn, so a password does not become readable
    // once the focus leaves.
    if (echoMode() != QLineEdit::Normal)
        display = displayText();
    switch (FDisplayStyle) {
    case TDisplayStyle::dsGlyph:
        DrawTextWithGlyph(painter, margin, r, 0, 0, state, FTextAlignment, QString(), GetGlyph().toImage());
        break;
    case TDisplayStyle::dsCaptionGlyph:
    case TDisplayStyle::dsIdStrGlyph:
    case TDisplayStyle::dsIdGlyph:
        DrawTextWithGlyph(painter, margin, r, 0, 0, state, FTextAlignment, display, GetGlyph().toImage());
        break;
    case TDisplayStyle::dsPicture:
    case TDisplayStyle::dsCaptionPicture:
    case TDisplayStyle::dsIdStrPicture:
    case TDisplayStyle::dsIdPicture: {
        TLinesItem *picture = GetPicture();
        // The text may have no picture; the cell is then drawn with a null item and an empty
        // image.
        const QImage image = picture ? DrawingServices().ItemGraphic(picture) : QImage();
        DrawSymbolCell(painter, margin, r, PictureWidth, state, FTextAlignment,
                       FDisplayStyle == TDisplayStyle::dsPicture ? QString() : display, picture, image);
        break;
    }
    default:
        DrawTextWithGlyph(painter, margin, r, 0, -1, state, FTextAlignment, display, QImage());
        break;
    }
}

// Needs at least 2 by 2 pixels, and more than 4 each way for the inner ring. Later strips cover
// earlier ones, so light takes the lower left and upper right corners: at 10 by 10 the dark left
// strip spans rows 0 to 8, and the light bottom strip fills row 9.
void DrawSunkenEditFrame(QPainter &painter, const QRect &rect, const QPalette &palette)
{
    const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    if (w < 2 || h < 2)
        return;
    // Outer ring: dark above and left, light below and right; inner ring: shadow, and the window's
    // colour below and right.
    painter.fillRect(x, y, 1, h - 1, palette.dark());
    painter.fillRect(x, y, w - 1, 1, palette.dark());
    painter.fillRect(x, y + h - 1, w, 1, palette.light());
    painter.fillRect(x + w - 1, y, 1, h, palette.light());
    if (w > 4 && h > 4) {
        painter.fillRect(x + 1, y + 1, 1, h - 3, palette.shadow());
        painter.fillRect(x + 1, y + 1, w - 3, 1, palette.shadow());
        painter.fillRect(x + 1, y + h - 2, w - 2, 1, palette.window());
        painter.fillRect(x + w - 2, y + 1, 1, h - 2, palette.window());
    }
}

// ------------------------------------------------------------------------------------- TQXEdit

TQXEdit::TQXEdit(QWidget *parent) : TCustomQXEdit(parent) { ErrorColor = 255; }

void TQXEdit::SetBtnStyle(TBtnStyle value)
{
    // Set before UpdateButton, which asks for the current style to decide whether a button is
    // needed.
    FBtnStyle = value;
    UpdateButton();
}

// A catalogue set directly on the edit goes before the one from the look-up, which serves only
// while Cat is null.
QObject *TQXEdit::GetCat() const { return Cat ? Cat.data() : TCustomQXEdit::GetCat(); }

// ------------------------------------------------------------------------------- TQXCustomMemo

TQXCustomMemo::TQXCustomMemo(QWidget *parent) : QPlainTextEdit(parent), TEditLook(this)
{
    UsePopupContainer(this);
}

void TQXCustomMemo::insertFromMimeData(const QMimeData *source)
{
    // A MaxLength of 0 or less means no limit; content without text is left to the base class too.
    if (MaxLength <= 0 || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // The maximum length cuts the pasted text, never what stands.
    const int selected = int(textCursor().selectedText().size());
    // Selected characters will be replaced, so they count as free room: with a maximum of 10, 8
    // characters standing and 3 selected, 5 may be pasted.
    const int room = std::max(0, MaxLength - int(toPlainText().size()) + selected);
    textCursor().insertText(source->text().left(room));
}

TQXCustomMemo::~TQXCustomMemo() { ForgetPopupMenuComponent(this); }

void TQXCustomMemo::SetDisplayStyle(quint8 value)
{
    if (FDisplayStyle != value) {
        FDisplayStyle = value;
        // A QPlainTextEdit paints on its viewport, so updating the widget itself would not redraw
        // the text.
        viewport()->update();
    }
}

TSetTextEvent TQXCustomMemo::GetSetTextHandler()
{
    return SetTextHandlerOf(this, &TQXCustomMemo::ReplaceText);
}

void TQXCustomMemo::ReplaceText(QObject *, const QString &newText, const QString &textPrefix)
{
    if (isReadOnly() || newText == KNoOrMixedValue)
        return;
    const QString old = toPlainText();
    const QString joined = JoinTextPrefix(textPrefix, newText);
    setPlainText(joined);
    // setPlainText resets the document's modified state, so it is set afterwards, and only when
    // the text really differs. Line breaks are kept, unlike in the single-line edit.
    document()->setModified(joined != old);
    selectAll();
}

void TQXCustomMemo::InsertText(QObject *sender, const QString &newText, const QString &textPrefix)
{
    if (isReadOnly() || newText == KNoOrMixedValue)
        return;
    if (!IsBlank(newText)) {
        QTextCursor cursor = textCursor();
        // Removed before the room is measured, so the characters replaced do not count against
        // MaxLength.
        cursor.removeSelectedText();
        QString insert = newText;
        if (MaxLength > 0)
            insert.truncate(std::max(0, MaxLength - int(toPlainText().size())));
        cursor.insertText(insert);
        // textCursor() returns a copy; without this the visible caret would not move behind the
        // inserted text.
        setTextCursor(cursor);
        const QString t = toPlainText();
        if (!IsBlank(textPrefix) && !IsBlank(t) && !t.contains(textPrefix))
            ReplaceText(sender, t, textPrefix);
    }
    setFocus(Qt::OtherFocusReason);
}

// The order is shorter than in the edit: the OnHelp handler, then the hint. A read-only memo gets
// only its hint.
void TQXCustomMemo::ShowHelp()
{
    TOuterHelpContextScope helpContext(this);
    if (isReadOnly()) {
        if (!IsBlank(Hint()))
            ShowHintHelp(this);
        return;
    }
    if (OnHelp) {
        OnHelp(this, GetSetTextHandler(), toPlainText());
        SuppressNextHelpMessage();
    } else if (!IsBlank(Hint())) {
        ShowHintHelp(this);
    }
}

void TQXCustomMemo::SelectFromList(int x, int y, int w, int h)
{
    if (isReadOnly())
        return;
    const TSetTextEvent handler = GetSetTextHandler();
    QPointer<TQXCustomMemo> self(this);
    setFocus(Qt::OtherFocusReason);
    // As in the edit, pending events run before the list opens and may destroy the memo, so self
    // is tested before any member is used.
    QCoreApplication::processEvents();
    if (!self)
        return;
    if (OnPullDown)
        OnPullDown(this, handler, toPlainText(), x, y, w, h);
    else
        ShowHelp();
}

// Beeps and shows the memo's error message as its hint; without a message the present hint stays.
// The next focus brings the saved hint back.
void TQXCustomMemo::SetErrorHint()
{
    QApplication::beep();
    if (!IsBlank(GetErrorMsg()))
        SetHint(GetErrorMsg());
}

bool TQXCustomMemo::CheckRequiredText(bool showMessages)
{
    if (!IsBlank(toPlainText()))
        return true;
    if (showMessages) {
        // Switches messages on for this box, whatever the surrounding code has set.
        TShowMessagesScope show(true);
        ErrorBoxFmt(KFieldEmpty, {});
        if (isVisible())
            FocusControlOnPage(this);
    }
    return false;
}

void TQXCustomMemo::focusInEvent(QFocusEvent *event)
{
    ClearErrorState();
    QPlainTextEdit::focusInEvent(event);
    viewport()->update();
}

void TQXCustomMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // The memo makes no check of its text on leaving, so it always counts as valid here.
    FTextValid = true;
    viewport()->update();
}

void TQXCustomMemo::keyPressEvent(QKeyEvent *event)
{
    // Backspace has a character code below 0x20 and Delete is no typed text either, so both still
    // work when the memo is full.
    const bool typesText = !event->text().isEmpty() && (event->text()[0].unicode() >= 0x20 ||
                                                          event->key() == Qt::Key_Return || event->key() == Qt::Key_Tab);
    // Control combinations pass, so copy and paste work at the limit; pasting is cut in
    // insertFromMimeData. With a maximum of 10, a full memo with 2 characters selected counts as 8
    // and accepts the key.
    if (MaxLength > 0 && typesText && !(event->modifiers() & Qt::ControlModifier) &&
        toPlainText().size() - textCursor().selectedText().size() >= MaxLength) {
        QApplication::beep();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        int key = Qt::Key_F1;
        // Without a hint, F1 goes on to the base class.
        if (!IsBlank(Hint())) {
            HandleHintHelpKey(this, key);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TCustomQXEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The control's built-in menu is the fallback for when no shared menu was shown.
    if (!ShowSharedPopup(this, event->globalPos()))
        QLineEdit::contextMenuEvent(event);
}

void TQXCustomMemo::contextMenuEvent(QContextMenuEvent *event)
{
    if (!ShowSharedPopup(this, event->globalPos()))
        QPlainTextEdit::contextMenuEvent(event);
}
