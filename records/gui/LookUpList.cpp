/*
 * Shows the entries of a look-up as a list, as a pop-up at an owner or rectangle or placed inside
 * a window, and hands the chosen text to a callback. CalcLayout turns the measures of all cells
 * into FLayout, which painting, hit testing and the arrow keys then share. The open pop-up takes
 * no focus; a static guarded reference names it, and an application-wide filter routes keys and
 * mouse input to it. A choice runs through SelectIndex, which closes the list before it calls
 * back. A pop-up needs MakePopup before it is shown, and closing it schedules its deletion, so
 * callers must not keep its pointer.
 */
#include "records/gui/LookUpList.h"

#include "lib/gui/WindowHelpers.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/system/FontSubstitutes.h"
#include "lib/system/SystemHelpers.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFunctions.h"
#include "lib/text/TextLayout.h"
#include "lib/text/TextMarkup.h"
#include "platform/SystemColors.h"
#include "platform/SystemSounds.h"
#include "records/fields/FieldHelpWindows.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/LookUpListOpener.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QToolTip>
#include <cmath>

namespace {

// Numbers under which LoadNumberedText finds the texts of the edit entry, the extra cell that
// opens the item editor.
constexpr qint64 KEditEntryHintText = 3441;
constexpr qint64 KEditEntryCaptionText = 3442;

QColor Sys(int index) { return ToQColor(SysColorValue(index)); }

// The one place that holds the current pop-up. The guarded pointer turns null by itself when the
// list is deleted, so readers need a null check and no further bookkeeping.
QPointer<TCustomLookUpList> &CurrentPopupRef()
{
    static QPointer<TCustomLookUpList> popup;
    return popup;
}

// The stand-in for the thread hooks of the open pop-up: keys go to the pop-up, clicks inside it
// reach it, a left click elsewhere closes it and still reaches its window, other mouse input
// elsewhere is dropped, and activating another window closes it.
class TPopupRouter : public TAppWideFilter<TPopupRouter> {
protected:
    // Returning true ends the delivery of an event, false lets it go on to its receiver. Without a
    // current pop-up everything passes, which is also the state while a choice is being carried
    // out.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        TCustomLookUpList *popup = TCustomLookUpList::CurrentPopup();
        if (!popup)
            return false;
        // The program loses the activation (another program's window comes to the front). The
        // window system passes through an inactive state while the activation moves between two
        // windows of the program, so the state is checked once pending events have run.
        if (event->type() == QEvent::ApplicationStateChange) {
            // Kept in a member, not a local, so that the delayed check below sees the newest
            // state: inactive followed by active before the timer runs leaves the list open.
            FInactive = static_cast<QApplicationStateChangeEvent *>(event)->applicationState() != Qt::ApplicationActive;
            if (FInactive) {
                const QPointer<TCustomLookUpList> guard(popup);
                // Between the event and this call the list may have been deleted or another may
                // have become current, hence both tests. The router as context drops the call if
                // the router itself is gone.
                QTimer::singleShot(0, this, [this, guard] {
                    if (FInactive && guard && guard == TCustomLookUpList::CurrentPopup())
                        guard->CloseList();
                });
            }
            return false;
        }
        // Qt sends input to the window object first and then to the widget; handling widgets alone
        // keeps one key press or click from being routed twice.
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        const bool inPopup = widget == popup || popup->isAncestorOf(widget);
        switch (event->type()) {
        // Keys are redirected because the list never has the focus: they arrive at whichever
        // widget holds it.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // The copy sent below passes through this filter again, now addressed to the list.
            // Letting it through here is what ends the recursion.
            if (inPopup)
                return false;
            auto *key = static_cast<QKeyEvent *>(event);
            // Shift and Control alone stay with the focused widget, so its view of the modifier
            // keys remains complete.
            if (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control)
                return false;
            // Accepting the override tells Qt to deliver the key as an ordinary key press instead
            // of firing a shortcut. That key press then comes through this filter and is sent to
            // the list.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            // The list gets a copy, and the true returned afterwards keeps the original from the
            // focused widget. The list may be closing by then, but as it is deleted with
            // deleteLater the pointer still holds during the call.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                           ushort(key->count()));
            // A key the list cannot take (a failing field check) must not unwind through the
            // event loop: its message is shown and the list stays open.
            try {
                QCoreApplication::sendEvent(popup, &copy);
            } catch (...) {
                ErrorBoxText(ExceptionText(std::current_exception()));
            }
            return true;
        }
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            if (inPopup)
                return false;
            // A widget that holds the mouse, such as a button pressed to open the list, also
            // receives the moves and the release made over the list. Such events are recognised by
            // their screen position and translated: with the list at (100, 200), the screen point
            // (130, 250) becomes (30, 50) in the list.
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint global = mouse->globalPosition().toPoint();
            const QRect area(popup->mapToGlobal(QPoint(0, 0)), popup->size());
            if (popup->isVisible() && area.contains(global)) {
                QMouseEvent copy(mouse->type(), QPointF(popup->mapFromGlobal(global)), mouse->globalPosition(),
                                 mouse->button(), mouse->buttons(), Qt::NoModifier);
                try {
                    QCoreApplication::sendEvent(popup, &copy);
                } catch (...) {
                    // The exception must not unwind through the event loop and ends here. With the
                    // reference cleared the filter passes all input on, and HitTest of the pop-up
                    // answers -1.
                    CurrentPopupRef() = nullptr;
                }
                return true;
            }
            // The press that closes the list is passed on, so one click both dismisses the list
            // and works where it lands. Its release passes too, as no pop-up is current by then.
            const bool leftPress =
                event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton;
            if (leftPress) {
                popup->CloseList();
                return false;
            }
            // Right and middle releases pass; everything else outside is dropped.
            if (event->type() == QEvent::MouseButtonRelease && mouse->button() != Qt::LeftButton)
                return false;
            return true;
        }
        case QEvent::WindowActivate:
            // Another window of the program comes to the front (pop-up lists coming and going
            // and the owner's own window do not count).
            if (!inPopup && widget->isWindow() && !qobject_cast<TCustomLookUpList *>(widget)) {
                // An owner that is not a widget, or no owner at all, offers no window to compare
                // with, so any such activation closes the list.
                const auto *ownerWidget = qobject_cast<const QWidget *>(popup->OwnerControl());
                if (!ownerWidget || ownerWidget->window() != widget)
                    popup->CloseList();
            }
            return false;
        default:
            return false;
        }
    }

private:
    // The last activation state reported for the program; read again by the delayed check.
    bool FInactive = false;
};

// Restores the current pop-up reference when a choice ends, unless the list closed itself.
class TCurrentPopupScope {
public:
    // Saves the reference and clears it for the duration of the choice. With no current pop-up the
    // router stands aside, so an editor or message opened by the choice receives its own keys and
    // clicks.
    explicit TCurrentPopupScope(TCustomLookUpList *list)
        : FList(list), FSaved(CurrentPopupRef())
    {
        CurrentPopupRef() = nullptr;
    }
    ~TCurrentPopupScope()
    {
        // A list opened during the choice has made itself current and must not be displaced by the
        // older one.
        if (CurrentPopupRef())
            return;
        // The saved list was the choosing one and is deleted or closing, so it must not become
        // current again. A different saved list is restored, as when the choice was made in a
        // placed list while a pop-up was open.
        if (FSaved.data() == FList && (!FList || FList->IsClosing()))
            return;
        CurrentPopupRef() = FSaved;
    }
    TCurrentPopupScope(const TCurrentPopupScope &) = delete;
    TCurrentPopupScope &operator=(const TCurrentPopupScope &) = delete;

private:
    // Guarded pointers, because the choice may delete either list before the destructor compares
    // them.
    QPointer<TCustomLookUpList> FList;
    QPointer<TCustomLookUpList> FSaved;
};

QColor ColorOf(qint32 value) { return ToQColor(value); }


// The owner's rectangle on the screen and the screen point of its client origin. Widgets answer
// themselves; other owners (tool bar buttons) through the installed hook; an owner that shows
// nowhere gives an empty rectangle.
void PopupOwnerPlace(const QObject *owner, QRect &rect, QPoint &origin)
{
    // Both results are preset, so each early return leaves an empty rectangle and the origin (0,
    // 0).
    rect = QRect(0, 0, 0, 0);
    origin = QPoint(0, 0);
    if (!owner)
        return;
    if (const auto *widget = qobject_cast<const QWidget *>(owner)) {
        GetComponentScreenRect(owner, rect);
        origin = widget->mapToGlobal(QPoint(0, 0));
        return;
    }
    const auto &hook = LookUpEnvironment().OwnerScreenRect;
    // A hook that answers false may already have written into the rectangle, which is why the
    // other branch empties it again.
    if (hook && hook(owner, rect))
        origin = rect.topLeft();
    else
        rect = QRect(0, 0, 0, 0);
}

// Widgets are asked for their monitor, other owners are located by the top left corner of their
// place. An owner that shows nowhere yields the point (0, 0), and where no screen covers the point
// the primary one is taken. The result can be null if there is no screen, so callers bring their
// own fallback sizes.
QScreen *PopupOwnerScreen(const QObject *owner)
{
    if (!owner)
        return QGuiApplication::primaryScreen();
    if (owner->isWidgetType())
        return MonitorOfComponent(owner);
    QRect rect;
    QPoint origin;
    PopupOwnerPlace(owner, rect, origin);
    QScreen *screen = QGuiApplication::screenAt(rect.topLeft());
    return screen ? screen : QGuiApplication::primaryScreen();
}
} // namespace

// ------------------------------------------------------------------------------ TCustomLookUpList

TCustomLookUpList::TCustomLookUpList(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_MouseTracking);
    setMouseTracking(true);
    // The focus has to stay with the owner while the list is open; a pop-up receives its keys
    // through the router instead.
    setFocusPolicy(Qt::NoFocus);
    resize(100, 100);
    // The list looks like a menu. A font change raised here reaches changeEvent while derived
    // parts are not built yet, so virtual calls end in this class.
    setFont(QApplication::font("QMenu"));
}

// A list closed during a choice could not remove the router in CloseList, because
// TCurrentPopupScope had already cleared the reference. That is made up for here, unless another
// pop-up has become current and still needs the router.
TCustomLookUpList::~TCustomLookUpList()
{
    QToolTip::hideText();
    if (CurrentPopupRef().data() == this || (IsPopup() && !CurrentPopupRef()))
        CurrentPopupRef() = nullptr;
    if (IsPopup() && !CurrentPopupRef())
        TPopupRouter::Remove();
}

TCustomLookUpList *TCustomLookUpList::CurrentPopup() { return CurrentPopupRef().data(); }

// Turns the widget into a frameless tool window on top of the others, even when it has a parent.
// Two settings keep the activation with the owner's window: the flag against accepting focus and
// the attribute to show without activating. Call it before show, since changing window flags hides
// a visible widget.
void TCustomLookUpList::MakePopup(QObject *ownerControl, const QRect &anchor)
{
    FPlaced = false;
    FOwnerControl = ownerControl;
    FAnchor = anchor;
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A widget owner that is also the parent deletes the list along with itself. Other owners,
    // such as actions, have no such tie, so their destruction has to close the list.
    if (ownerControl && !qobject_cast<QWidget *>(ownerControl))
        connect(ownerControl, &QObject::destroyed, this, [this] { CloseList(); });
}

void TCustomLookUpList::SetAlignment(int value)
{
    if (value == FAlignment)
        return;
    FAlignment = value;
    update();
}

// Builds a setter that ignores an unchanged value and otherwise stores it and lays the list out
// anew. It suits values that CalcLayout reads; the alignment affects drawing alone, so
// SetAlignment is content with a repaint.
#define ZRG_RECREATING_SETTER(Name, Type, Field)                                                                    \
    void TCustomLookUpList::Set##Name(Type value)                                                                  \
    {                                                                                                               \
        if (value == Field)                                                                                         \
            return;                                                                                                 \
        Field = value;                                                                                              \
        Recreate();                                                                                                 \
    }
ZRG_RECREATING_SETTER(DisplayStyle, TDisplayStyle, FDisplayStyle)
ZRG_RECREATING_SETTER(Columns, int, FColumns)
ZRG_RECREATING_SETTER(AutoSizeList, bool, FAutoSizeList)
ZRG_RECREATING_SETTER(Style, TLookUpListStyle, FStyle)
ZRG_RECREATING_SETTER(BorderStyle, TLookUpListBorderStyle, FBorderStyle)
ZRG_RECREATING_SETTER(PictureWidth, int, FPictureWidth)
ZRG_RECREATING_SETTER(ItemHeight, int, FItemHeight)
#undef ZRG_RECREATING_SETTER

QString TCustomLookUpList::GetItemCaption(int index, bool) const
{
    // This class knows just the edit entry, whose index follows the last real one: with 5 entries
    // at 0 to 4 it is 5. Any other index gets an empty text.
    return GetAddEditItem() && index == GetItemCount() ? StripAmpersands(LoadNumberedText(KEditEntryCaptionText))
                                                       : QString();
}

QString TCustomLookUpList::GetItemHint(int index) const
{
    return GetAddEditItem() && index == GetItemCount() ? LoadNumberedText(KEditEntryHintText) : QString();
}

// Answers any index with the edit entry's glyph; the derived class therefore checks the index
// before it comes here.
QImage TCustomLookUpList::GetItemGlyph(int) const { return ProgramGlyph(KEditEntryGlyph); }

bool TCustomLookUpList::IsFlat() const
{
    return FStyle == TLookUpListStyle::lsFlat || (FStyle == TLookUpListStyle::lsDefault && LookUpEnvironment().FlatLook);
}

QColor TCustomLookUpList::ControlColor() const
{
    return FActive ? ColorOf(GetItemBackColor(false, IsFlat(), false)) : palette().color(QPalette::Window);
}

// The text used for measuring a cell and, outside the caption styles, for drawing it. Styles with
// an image alone have no text, and those not named here show the Id as a number.
QString TCustomLookUpList::CellText(int index) const
{
    switch (FDisplayStyle) {
    case TDisplayStyle::dsCaption:
    case TDisplayStyle::dsCaptionGlyph:
    case TDisplayStyle::dsCaptionPicture: return GetItemCaption(index, false);
    case TDisplayStyle::dsIdStr:
    case TDisplayStyle::dsIdStrGlyph:
    case TDisplayStyle::dsIdStrPicture: return GetItemIdStr(index);
    case TDisplayStyle::dsGlyph:
    case TDisplayStyle::dsPicture: return {};
    default: return IntToText(GetItemId(index), 0);
    }
}

// The order matters: CalcLayout sets the size of an automatically sized list, and PlacePopup needs
// that size to find the position.
void TCustomLookUpList::Recreate()
{
    CalcLayout();
    if (IsPopup())
        PlacePopup();
    update();
}

// Collects the measures of all cells, has the cell sizes computed from them, spreads the cells
// over columns and finally fits the control to the cells or the cells to the control. Everything
// that draws or hits cells relies on the FLayout stored here.
void TCustomLookUpList::CalcLayout()
{
    // Measuring calls handlers, and resizing sends events; either could lead back here through
    // Recreate. A nested call returns at once, and the guard object clears the flag on every way
    // out, exceptions included.
    if (FInLayout)
        return;
    FInLayout = true;
    struct TGuard {
        bool &Flag;
        ~TGuard() { Flag = false; }
    } guard{FInLayout};

    TLookUpListMeasures m;
    m.Count = CellCount();
    m.DisplayStyle = FDisplayStyle;
    m.Flat = IsFlat();
    m.SlimRows = FSlimRows;
    m.BorderStyle = FBorderStyle;
    m.FontSize = FontSizeInPoints(font());
    m.PictureWidth = FPictureWidth;
    m.ItemHeight = FItemHeight;
    // Text can be measured only with a painter, and outside a paint event there is none for the
    // widget. A picture of one pixel is enough to carry the font.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter painter(&scratch);
    painter.setFont(font());
    if (IsGlyphDisplayStyle(FDisplayStyle)) {
        for (int i = 0; i < m.Count; ++i) {
            const QImage glyph = GetItemGlyph(i);
            if (!glyph.isNull()) {
                m.MaxGlyphWidth = qMax(m.MaxGlyphWidth, glyph.width());
                m.MaxGlyphHeight = qMax(m.MaxGlyphHeight, glyph.height());
            }
        }
    }
    if (IsTextDisplayStyle(FDisplayStyle)) {
        for (int i = 0; i < m.Count; ++i)
            m.MaxTextWidth = qMax(m.MaxTextWidth, MarkupTextWidth(painter, CellText(i)));
        // One sample with a tall letter and one reaching below the line gives all rows the same
        // height, whatever their texts contain.
        m.TextHeight = MarkupTextHeight(painter, QStringLiteral("Wy"));
    }
    // An assigned handler has priority over the look-up's own measuring. DrawCell keeps the same
    // priority with OnDrawItem.
    if (OnMeasureItem) {
        m.Measure = [&](int index, int &pw, int &ih, int &tw) {
            // The event takes the three numbers in the reverse order of the measuring function.
            // All are integers, so the compiler would not notice a swap.
            OnMeasureItem(this, &painter, FDisplayStyle, index, tw, ih, pw);
        };
    } else if (TCustomLookUp *lookUp = DrawingLookUp()) {
        m.LookUpMode = true;
        m.Measure = [&, lookUp](int index, int &pw, int &ih, int &tw) {
            lookUp->MeasureItem(this, painter, pw, ih, tw, index, FDisplayStyle);
        };
    }
    // The measuring functions refer to local variables such as the painter, so they must not be
    // called after this method has returned.
    FLayout = CalcLookUpListCells(m);
    if (m.Count == 0)
        return;
    // A fixed column count wins; otherwise a placed list gets one column, and a pop-up as many as
    // its place on the screen asks for. The height is that of a single monitor while the width
    // spans the whole desktop.
    if (FColumns != 0) {
        SetLookUpListColumns(FLayout, FColumns);
    } else if (FPlaced) {
        SetLookUpListColumns(FLayout, 1);
    } else {
        QRect anchor = FAnchor;
        QPoint origin;
        if (FOwnerControl)
            PopupOwnerPlace(FOwnerControl.data(), anchor, origin);
        QScreen *screen = PopupOwnerScreen(FOwnerControl.data());
        const int monitorHeight = screen ? screen->geometry().height() : 768;
        const int screenWidth = screen ? screen->virtualGeometry().width() : 1024;
        CalcPopupColumns(FLayout, anchor, monitorHeight, screenWidth);
    }
    // With no row to show there is no size to derive, so the control keeps its present one.
    if (FLayout.RowsPerColumn < 1)
        return;
    if (FAutoSizeList) {
        if (FPlaced) {
            resize(PlacedLookUpListSize(FLayout));
        } else {
            QRect anchor = FAnchor;
            QPoint origin;
            if (FOwnerControl)
                PopupOwnerPlace(FOwnerControl.data(), anchor, origin);
            resize(PopupLookUpListSize(FLayout, anchor));
        }
    } else {
        // Without automatic sizing the roles are exchanged: the control's width is given and the
        // columns are fitted to it.
        FLayout.ColumnWidth = ColumnWidthForControlWidth(FLayout, width());
    }
}

// Positions the pop-up by its current size, so it has to follow CalcLayout. With an owner the
// place is derived from the owner's rectangle, its client origin and the horizontal mouse
// position; without one it is derived from the anchor.
void TCustomLookUpList::PlacePopup()
{
    QScreen *screen = PopupOwnerScreen(FOwnerControl.data());
    const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
    if (FOwnerControl) {
        QRect owner;
        QPoint origin;
        PopupOwnerPlace(FOwnerControl.data(), owner, origin);
        move(PlacePopupAtOwner(owner, origin, size(), pos(), desktop.size(), QCursor::pos().x()));
    } else {
        const int monitorHeight = screen ? screen->geometry().height() : 768;
        move(PlacePopupAtRect(FAnchor, size(), pos(), monitorHeight, desktop.width()));
    }
}

void TCustomLookUpList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The sound belongs to the first appearance; showing the same list again is silent.
    if (!FWindowShown) {
        FWindowShown = true;
        PlaySoundAlias(QStringLiteral("MenuPopup"));
    }
    if (!IsPopup() || FClosing)
        return;
    // The other list has to close before this one registers, because its CloseList clears the
    // reference and removes the router, which is installed afresh right after.
    if (TCustomLookUpList *other = CurrentPopupRef().data(); other && other != this)
        other->CloseList();
    CurrentPopupRef() = this;
    TPopupRouter::Install();
}

// Closes a pop-up once; placed lists and repeated calls return at once. The reference is cleared
// before hiding, so events caused by hiding no longer find a current pop-up. Deletion is deferred
// because the call often comes from the list's own mouse or key handler, which must still be able
// to return.
void TCustomLookUpList::CloseList()
{
    if (!IsPopup() || FClosing)
        return;
    FClosing = true;
    QToolTip::hideText();
    if (CurrentPopupRef().data() == this) {
        CurrentPopupRef() = nullptr;
        TPopupRouter::Remove();
    }
    hide();
    FlushMouseMessages(this);
    deleteLater();
}

// Moves the highlight, with -1 for none. Just the old and the new cell are repainted, so the old
// one must be invalidated before the index is overwritten.
void TCustomLookUpList::SetHotIndex(int index)
{
    if (index == FHotIndex)
        return;
    if (FHotIndex != -1)
        update(ItemRect(FHotIndex));
    FHotIndex = index;
    if (index != -1)
        update(ItemRect(index));
}

// Also moves the highlight to the cell that was hit; a miss leaves it where it was. While a choice
// runs there is no current pop-up, so a pop-up answers -1 and does not follow the mouse.
int TCustomLookUpList::HitTest(int x, int y)
{
    if (IsPopup() && !CurrentPopupRef())
        return -1;
    const int index = LookUpListHitTest(FLayout, x, y);
    if (index >= 0)
        SetHotIndex(index);
    return index;
}

// Carries out the choice of a cell. A real entry with a callback assigned returns its text, the
// edit entry opens the editor, and anything else just closes the list. An entry the look-up
// reports as being edited goes to the editor as well.
void TCustomLookUpList::SelectIndex(int index)
{
    const TCurrentPopupScope scope(this);
    if (TCustomLookUp *lookUp = ShownLookUp(); lookUp && lookUp->IsEditingEntry(index)) {
        // The list is a window on top of the others, so it is moved down before the editor
        // appears.
        lower();
        EditItems();
        return;
    }
    const int count = GetItemCount();
    if (OnSetText && index >= 0 && index < count) {
        if (TCustomLookUp *lookUp = ShownLookUp())
            lookUp->RememberListChoice(GetReturnCaption(index, true), GetItemId(index), GetReturnHint(index));
        QString text;
        // The text is derived while the list is still open. With rsNo it stays empty, yet the
        // callback is run all the same.
        switch (LookUpReturnStr) {
        case TReturnStr::rsCaption: text = HintShortPart(GetReturnCaption(index, true)); break;
        case TReturnStr::rsHint: text = HintLongPart(GetReturnHint(index)); break;
        case TReturnStr::rsId: text = IntToText(GetItemId(index), 0); break;
        case TReturnStr::rsIdStr: text = GetReturnIdStr(index); break;
        case TReturnStr::rsNo: break;
        }
        // A vertical bar separates the parts of a text, and what follows it is not returned:
        // "Red|Bright red" becomes "Red".
        if (const qsizetype bar = text.indexOf(u'|'); bar >= 0)
            text.truncate(bar);
        // Copies, so that the call after closing needs nothing from the list, which may be
        // destroyed along with its owner while the callback runs. Closing comes first so the
        // callback can open windows without the list in the way.
        const TSetTextEvent onSetText = OnSetText;
        const QString prefix = TextPrefix;
        CloseList();
        onSetText(nullptr, text, prefix);
        return;
    }
    if (GetAddEditItem() && index == count) {
        EditItems();
        return;
    }
    CloseList();
}

// Limits the target to the existing cells instead of wrapping round. From no highlight (-1) Up
// asks for -2 and lands on cell 0.
void TCustomLookUpList::MoveHot(int index)
{
    const int n = CellCount();
    if (n <= 0)
        return;
    index = qBound(0, index, n - 1);
    if (index != FHotIndex) {
        SetHotIndex(index);
        QToolTip::hideText();
    }
}

void TCustomLookUpList::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (!FActive)
        return;
    const int old = FHotIndex;
    const QPoint p = event->position().toPoint();
    HitTest(p.x(), p.y());
    // The hint is renewed when the highlight reaches another cell, not with every movement inside
    // the same one.
    if (FHotIndex == old || FHotIndex < 0)
        return;
    const QString hint = GetItemHint(FHotIndex);
    setToolTip(hint);
    // Once the keyboard has moved the highlight, the mouse no longer brings up hints at once; the
    // tool tip set above remains in place.
    if (FKeyboardUsed)
        return;
    // The same restraint holds if the owner or one of its parents is a widget that stays on top of
    // other windows.
    for (const QObject *o = FOwnerControl.data(); o; o = o->parent())
        if (o->isWidgetType() && (static_cast<const QWidget *>(o)->windowFlags() & Qt::WindowStaysOnTopHint))
            return;
    if (!hint.trimmed().isEmpty())
        QToolTip::showText(event->globalPosition().toPoint(), hint, this);
}

// Chooses on release, not on press, so the button can be pressed on the owner, dragged into the
// list and let go there. What counts is the highlighted cell, not the point of release; a disabled
// cell does nothing and the list stays open.
void TCustomLookUpList::mouseReleaseEvent(QMouseEvent *event)
{
    if (FActive && event->button() == Qt::LeftButton && FHotIndex >= 0 && FHotIndex < CellCount() &&
        IsItemEnabled(FHotIndex)) {
        SelectIndex(FHotIndex);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TCustomLookUpList::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (FActive)
        SetHotIndex(-1);
}

// Serves keys sent by the router as well as direct ones. An ignored event is left to the parent
// where Qt delivered it directly; for routed keys the router has the last word.
void TCustomLookUpList::keyPressEvent(QKeyEvent *event)
{
    if (!FActive) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    const int n = CellCount();
    switch (key) {
    case Qt::Key_Tab:
        FKeyboardUsed = true;
        // Tab wraps round from the last cell to the first, unlike the arrow keys, which stop at
        // the ends in MoveHot.
        MoveHot(FHotIndex >= n - 1 ? 0 : FHotIndex + 1);
        break;
    case Qt::Key_Up: FKeyboardUsed = true; MoveHot(FHotIndex - 1); break;
    case Qt::Key_Down: FKeyboardUsed = true; MoveHot(FHotIndex + 1); break;
    // Cells run down the columns, so a step sideways is one column's worth of rows. With 10 cells
    // in rows of 4 per column, Right from cell 8 asks for 12 and is limited to 9, and Left from
    // cell 2 asks for -2 and ends at 0.
    case Qt::Key_Left: FKeyboardUsed = true; MoveHot(FHotIndex - FLayout.RowsPerColumn); break;
    case Qt::Key_Right: FKeyboardUsed = true; MoveHot(FHotIndex + FLayout.RowsPerColumn); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without an enabled highlighted cell Enter chooses nothing and highlights the first cell
        // instead.
        if (FHotIndex >= 0 && FHotIndex < n && IsItemEnabled(FHotIndex))
            SelectIndex(FHotIndex);
        else
            MoveHot(0);
        break;
    case Qt::Key_F1:
        // The edit entry has no look-up entry behind it, so F1 on it moves to the first cell, as
        // it does without a highlight.
        if (FHotIndex >= 0 && GetItemEntry(FHotIndex))
            ShowItemHelp();
        else
            MoveHot(0);
        break;
    case Qt::Key_Shift:
    case Qt::Key_Control:
        event->ignore();
        return;
    default:
        // Letters, digits and the function keys from F2 on leave the list open. Any key not
        // handled so far, Escape for one, closes it.
        if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z) ||
            (key >= Qt::Key_F2 && key <= Qt::Key_F12)) {
            event->ignore();
            return;
        }
        CloseList();
        break;
    }
    event->accept();
}

void TCustomLookUpList::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The font enters the text measures, so the stored layout no longer fits after a change.
    if (event->type() == QEvent::FontChange)
        Recreate();
}

// ---------------------------------------------------------------------------------------- painting

void TCustomLookUpList::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QColor color = ControlColor();
    painter.fillRect(rect(), color);
    painter.setFont(font());
    const bool everyItem = FBorderStyle == TLookUpListBorderStyle::bsEveryItem;
    const QRect clip = event->rect();
    const int n = CellCount();
    for (int i = 0; i < n; ++i) {
        QRect cell = ItemRect(i);
        // Leaves three pixels free on the right and at the bottom for the separating lines drawn
        // after the cell.
        if (everyItem)
            cell.adjust(0, 0, -3, -3);
        if (!cell.intersects(clip))
            continue;
        quint32 state = 0;
        if (i == FHotIndex)
            state |= idsSelected;
        if (!IsItemEnabled(i))
            state |= idsDisabled;
        DrawCell(painter, i, state, GetItemGlyph(i), GetItemCaption(i, false), cell);
        if (everyItem) {
            painter.setPen(QPen(Sys(16), 0));
            // The lines run just outside the shortened cell. For a cell at (10, 20), 100 wide and
            // 18 high, the horizontal one lies at y = 38 from x = 8 to 111 and the vertical one at
            // x = 110 from y = 19 to 38.
            const int below = cell.top() + cell.height();
            const int right = cell.left() + cell.width();
            painter.drawLine(cell.left() - 2, below, right + 1, below);
            painter.drawLine(right, cell.top() - 1, right, below);
        }
    }
    if (FBorderStyle != TLookUpListBorderStyle::bsNone) {
        // The frame comes last, so no cell paints over it. Qt draws an outline one pixel beyond
        // the given width and height, hence the reduction by one.
        const QRect frame = rect().adjusted(0, 0, -1, -1);
        if (IsFlat()) {
            painter.setPen(QPen(Sys(16), 0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(frame);
        } else {
            painter.setPen(QPen(Sys(20), 0));
            painter.drawLine(frame.topLeft(), frame.topRight());
            painter.drawLine(frame.topLeft(), frame.bottomLeft());
            painter.setPen(QPen(Sys(16), 0));
            painter.drawLine(frame.bottomLeft(), frame.bottomRight());
            painter.drawLine(frame.topRight(), frame.bottomRight());
        }
    }
}

// Draws one cell in either of two ways, flat or raised. In both, an assigned OnDrawItem or a
// look-up that draws itself replaces the text part, while background and images are still drawn
// here.
void TCustomLookUpList::DrawCell(QPainter &painter, int index, quint32 state, const QImage &glyph,
                                 const QString &cellCaption, const QRect &rect)
{
    const TLookUpListLayout &l = FLayout;
    const bool everyItem = FBorderStyle == TLookUpListBorderStyle::bsEveryItem;
    const bool selected = state & idsSelected;
    const bool enabled = !(state & idsDisabled);
    const bool glyphs = IsGlyphDisplayStyle(FDisplayStyle);
    const bool pictures = IsPictureDisplayStyle(FDisplayStyle);
    const bool images = glyphs || pictures;
    const QString text = IsTextDisplayStyle(FDisplayStyle)
                             ? (FDisplayStyle == TDisplayStyle::dsCaption || FDisplayStyle == TDisplayStyle::dsCaptionGlyph ||
                                        FDisplayStyle == TDisplayStyle::dsCaptionPicture
                                    ? cellCaption
                                    : CellText(index))
                             : QString();
    TCustomLookUp *drawingLookUp = OnDrawItem ? nullptr : DrawingLookUp();
    const bool source = OnDrawItem || drawingLookUp;
    const int textHeight = text.isEmpty() ? l.RowHeight : MarkupTextHeight(painter, text);
    // Centres the text vertically and lifts it by one pixel, or by three if each cell has its own
    // border. With a height of 20 and a text of 13, half the difference is 3.5, rounded to the
    // even 4, giving an offset of 3 or 1.
    const int offset = int(std::nearbyint((rect.height() - textHeight) / 2.0)) - 1 - (everyItem ? 2 : 0);
    const QColor controlColor = ControlColor();
    painter.setPen(QPen(painter.pen().color(), 0));
    auto callSource = [&](const QRect &r) {
        if (OnDrawItem)
            OnDrawItem(this, &painter, FDisplayStyle, index, l.M1, r, Qt::Alignment(FAlignment), state, l.PictureWidth);
        else if (drawingLookUp)
            drawingLookUp->DrawItem(this, painter, l.M1, state, FAlignment, r, l.PictureWidth, index, FDisplayStyle);
    };
    if (IsFlat()) {
        // The strip on the left that holds the image. It is filled plainly when the cell is
        // selected and enabled; otherwise an active list gets a gradient between a lighter and a
        // darker shade of its background.
        const QRect column(rect.left(), rect.top(), l.PictureCellWidth, l.RowHeight - (everyItem ? 3 : 0));
        const QColor selectedBack = ColorOf(GetItemBackColor(true, true, false));
        if (selected && enabled) {
            painter.fillRect(column, selectedBack);
        } else if (FActive && column.width() > 0) {
            const qint32 back = ColorToRGB(GetItemBackColor(false, true, false));
            FillGradientHorizontal(painter, column, quint32(ShiftColor(back, 50, 50, 50)),
                                   quint32(ShiftColor(back, -30, -30, -30)));
        }
        if (pictures) {
            const QRect pictureRect(rect.left() + l.M3 + 2, rect.top() + l.M3 + 2, l.PictureWidth,
                                    rect.height() - 2 * (l.M3 + 2));
            const TLookUpPicture picture = GetItemPicture(index);
            const QImage pictureGlyph = picture.Glyph ? picture.Glyph->toImage() : QImage();
            DrawSymbolCell(painter, 0, pictureRect, l.PictureWidth, state, FAlignment, QString(), picture.Item,
                           pictureGlyph);
        } else if (glyphs && !glyph.isNull()) {
            // Centres the glyph in the picture width, one pixel further left if there is room: a
            // width of 20 and a glyph of 16 give 2, reduced to 1. A glyph wider than the space
            // gives a negative shift and is not moved further.
            int shift = int(std::nearbyint((l.PictureWidth - glyph.width()) / 2.0));
            if (shift > 0)
                --shift;
            const int top = rect.top() + (l.RowHeight - glyph.height()) / 2 - (everyItem ? 1 : 0);
            const QRect glyphRect(rect.left() + l.M3 + 2 + shift, top, glyph.width(), glyph.height());
            if (selected && enabled)
                DrawGlyphEx(painter, QBrush(selectedBack), glyphRect.adjusted(-1, -1, 1, 1),
                            quint32(ColorToRGB(GetItemBackColor(true, true, false))), 0, nullptr, 0, glyph);
            else if (!enabled)
                DrawGlyphDisabled(painter, glyphRect, glyph);
            else
                painter.drawImage(glyphRect, glyph);
        }
        const int textLeft = l.PictureCellWidth > 0 ? rect.left() + l.PictureCellWidth : rect.left() + 1;
        // Leaves one pixel on each side for the frame. For a cell at 0 with width 100 and an image
        // strip of 20, the text part covers 20 to 98 and column 99 stays free.
        const QRect textPart(textLeft, rect.top() + 1, rect.left() + rect.width() - 1 - textLeft, rect.height() - 2);
        QColor textBack = controlColor;
        if (selected && enabled) {
            painter.setPen(QPen(Sys(13), 0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            textBack = selectedBack;
        } else {
            painter.setPen(QPen(controlColor, 0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(textLeft - 1, rect.top(), rect.left() + rect.width() - textLeft + 1, rect.height())
                                 .adjusted(0, 0, -1, -1));
        }
        // The text colour is set after the frame, which needed the pen for its own colour. The
        // drawing handlers below receive the painter with this pen.
        painter.setPen(enabled ? ColorOf(GetItemTextColor(false, true, false)) : Sys(17));
        painter.fillRect(textPart, textBack);
        if (source) {
            // The look-up's own drawing gets one pixel more on the left than an assigned handler
            // does.
            callSource(drawingLookUp ? textPart.adjusted(-1, 0, 0, 0) : textPart);
        } else if (!text.isEmpty()) {
            // Left-aligned text is placed at a computed point with the offset from above; other
            // alignments leave both directions to the text drawing, which centres vertically
            // itself.
            if (FAlignment == iaLeft) {
                MarkupTextRect(painter, TTextRect::FromQRect(textPart), rect.left() + (l.PictureCellWidth > 0 ? l.PictureCellWidth : 0) + l.M1,
                               rect.top() + offset, text, 0);
            } else {
                TTextRect r = TTextRect::FromQRect(textPart);
                r.Left += l.M1;
                DrawMarkupText(painter, text, r, 0, dtSingleLine | dtVCenter, FAlignment);
            }
        }
        return;
    }
    // Raised look.
    QColor back;
    // A disabled cell never shows the selection, even while it is highlighted.
    if (enabled) {
        painter.setPen(selected ? Sys(14) : Sys(8));
        back = selected ? Sys(13) : Sys(15);
    } else {
        painter.setPen(Sys(17));
        back = FActive ? ColorOf(GetItemBackColor(false, false, false)) : controlColor;
    }
    painter.fillRect(rect, back);
    const int textLeft = rect.left() + (images ? l.PictureCellWidth : 0) + l.M1;
    if (source) {
        callSource(QRect(rect.left() + (images ? l.PictureCellWidth : 0), rect.top(),
                         rect.width() - (images ? l.PictureCellWidth : 0), rect.height()));
    } else if (!text.isEmpty()) {
        const TTextRect r = TTextRect::FromQRect(rect);
        if (!enabled) {
            const QPen pen = painter.pen();
            // Disabled text is drawn twice, first one pixel to the right and down and then in
            // place in another colour, which makes it look engraved. The order matters, as the
            // second drawing has to lie on top.
            painter.setPen(Sys(20));
            MarkupTextRect(painter, r, textLeft + 1, rect.top() + offset + 1, text, 0);
            painter.setPen(Sys(17));
            MarkupTextRect(painter, r, textLeft, rect.top() + offset, text, 0);
            painter.setPen(pen);
        } else {
            MarkupTextRect(painter, r, textLeft, rect.top() + offset, text, 0);
        }
    }
    if (images) {
        const QRect imageRect(rect.left() + l.M3, rect.top() + l.M3, l.PictureWidth,
                              rect.top() + rect.height() - 2 * l.M3 - (rect.top() + l.M3));
        if (pictures) {
            const TLookUpPicture picture = GetItemPicture(index);
            DrawSymbolCell(painter, 0, imageRect, l.PictureWidth - 1, state, FAlignment, QString(), picture.Item,
                           picture.Glyph ? picture.Glyph->toImage() : QImage());
        } else if (!glyph.isNull()) {
            DrawGlyphStrip(painter, imageRect, glyph, enabled);
        }
    }
}

// ------------------------------------------------------------------------------------- TLookUpList

TLookUpList::TLookUpList(QWidget *parent)
    : TCustomLookUpList(parent)
{
    // Sets up the timer that follows the actions' state, but does not start it; showEvent does
    // that for lists that need it.
    FActionsTimer.setInterval(100);
    connect(&FActionsTimer, &QTimer::timeout, this, [this] {
        if (!isVisible())
            return;
        // Stopped during the update and started anew afterwards, so the interval counts from the
        // end of the work and passes cannot crowd each other.
        FActionsTimer.stop();
        UpdateActionStates();
        FActionsTimer.start();
    });
}

// The list signs off first, so the look-up does not call a user that is gone. A look-up that is a
// child of the list is deleted after this body, and by then it no longer knows the list.
TLookUpList::~TLookUpList()
{
    FActionsTimer.stop();
    if (FLookUp)
        FLookUp->UnregisterUser(this);
}

// Runs the function with the look-up's AccessedByList flag set and clears it afterwards, even when
// the function throws. The flag is not counted, so a nested call would clear it early. Entry,
// caption, glyph and picture are read this way; hint, IdStr, Id and the enabled state are not. As
// the return type is deduced, the body has to stand before its first use.
template <typename F> auto TLookUpList::Accessed(F f) const
{
    struct TScope {
        TCustomLookUp *LookUp;
        ~TScope()
        {
            if (LookUp)
                LookUp->AccessedByList = false;
        }
    } scope{FLookUp.data()};
    if (FLookUp)
        FLookUp->AccessedByList = true;
    return f();
}

// Signs off from the old look-up, which is not deleted, and on to the new one. The last picked
// index is reset to the undefined value, so a choice from an earlier list is not mistaken for one
// made here. Null is allowed and leaves an empty list.
void TLookUpList::SetLookUp(TCustomLookUp *value)
{
    if (value == FLookUp.data())
        return;
    if (FLookUp)
        FLookUp->UnregisterUser(this);
    FLookUp = value;
    if (value) {
        value->RegisterUser(this);
        value->LastPickedIndex = qint32(0x80000001);
        SetSlimRows(value->SlimRows());
    }
    Recreate();
}

// The first entry stands for the whole look-up: if it has an action, the timer is started.
void TLookUpList::showEvent(QShowEvent *event)
{
    TCustomLookUpList::showEvent(event);
    // Placed lists of action look-ups follow the actions' state.
    if (!IsPopup() && FLookUp && FLookUp->GetCount() > 0 && FLookUp->GetItemAction(0) && !FActionsTimer.isActive())
        FActionsTimer.start();
}

// Compares each action's state with the one noted at the last pass and repaints just the cells
// that differ. Entries without an action are passed over.
void TLookUpList::UpdateActionStates()
{
    if (!FLookUp)
        return;
    const int count = FLookUp->GetCount();
    FActionStates.resize(count);
    for (int i = 0; i < count; ++i) {
        QAction *action = FLookUp->GetItemAction(i);
        if (!action)
            continue;
        const bool state = action->isEnabled() && action->isVisible();
        if (state != FActionStates[i]) {
            FActionStates[i] = state;
            update(ItemRect(i));
        }
    }
}

bool TLookUpList::GetAddEditItem() const { return FLookUp && FLookUp->AddEditItem(); }

int TLookUpList::GetItemCount() const { return FLookUp ? FLookUp->GetCount() : 0; }

TCustomLookUpItem *TLookUpList::GetItemEntry(int index) const
{
    if (!ValidIndex(index))
        return nullptr;
    return Accessed([&] { return FLookUp->GetItem(index); });
}

QString TLookUpList::GetItemCaption(int index, bool forReturn) const
{
    if (!ValidIndex(index))
        return TCustomLookUpList::GetItemCaption(index, forReturn);
    QString caption = Accessed([&] {
        TCustomLookUpItem *item = FLookUp->GetItem(index);
        return item ? item->GetCaption() : QString();
    });
    caption = StripAmpersands(caption);
    // For returning, a caption made of the prefix, a value and two closing characters is reduced
    // to the value. With the prefix "* ", the caption "* Red--" first becomes "Red--" and then
    // "Red". The minimum covers captions with fewer than two characters after the prefix, which
    // end up empty.
    const QString &prefix = LookUpEnvironment().DefaultValuePrefix;
    if (forReturn && !prefix.isEmpty() && caption.startsWith(prefix))
        caption = caption.mid(prefix.size()).chopped(qMin<qsizetype>(2, caption.size() - prefix.size()));
    return caption;
}

QString TLookUpList::GetItemHint(int index) const
{
    if (!ValidIndex(index))
        return TCustomLookUpList::GetItemHint(index);
    TCustomLookUpItem *item = FLookUp->GetItem(index);
    return item ? item->GetHint() : QString();
}

QString TLookUpList::GetItemIdStr(int index) const
{
    if (!ValidIndex(index))
        return TCustomLookUpList::GetItemIdStr(index);
    TCustomLookUpItem *item = FLookUp->GetItem(index);
    return item ? item->GetIdStr() : QString();
}

qint32 TLookUpList::GetItemId(int index) const
{
    if (!ValidIndex(index))
        return TCustomLookUpList::GetItemId(index);
    TCustomLookUpItem *item = FLookUp->GetItem(index);
    return item ? item->GetId() : qint32(0x80000001);
}

QImage TLookUpList::GetItemGlyph(int index) const
{
    // The inherited answer would give the edit glyph for any index, so it is asked for the edit
    // entry alone.
    if (!ValidIndex(index))
        return FLookUp && index == GetItemCount() && GetAddEditItem() ? TCustomLookUpList::GetItemGlyph(index)
                                                                       : QImage();
    return Accessed([&] {
        TCustomLookUpItem *item = FLookUp->GetItem(index);
        // A missing entry, a missing glyph and an empty pixmap all lead to the same empty image,
        // which the callers test for.
        const QPixmap *glyph = item ? item->GetGlyph() : nullptr;
        return glyph && !glyph->isNull() ? glyph->toImage() : QImage();
    });
}

TLookUpPicture TLookUpList::GetItemPicture(int index) const
{
    if (!ValidIndex(index))
        return {};
    return Accessed([&] {
        TCustomLookUpItem *item = FLookUp->GetItem(index);
        return item ? item->GetPicture() : TLookUpPicture();
    });
}

bool TLookUpList::IsItemEnabled(int index) const
{
    // The edit entry has no state of its own and follows the list. A real index whose entry is
    // missing counts as disabled.
    if (!ValidIndex(index))
        return index == GetItemCount() && GetAddEditItem() && isEnabled();
    TCustomLookUpItem *item = FLookUp->GetItem(index);
    return isEnabled() && item && item->GetEnabled();
}

// Gathers all three texts even if one is wanted, because the event is given them together and may
// change them. It runs on each request: choosing an entry returned by caption asks three times,
// twice for remembering the choice and once for the result, so a handler must cope with repeated
// calls.
void TLookUpList::ReturnTexts(int index, QString &caption, QString &hint, QString &idStr, bool forReturn) const
{
    caption = GetItemCaption(index, forReturn);
    hint = GetItemHint(index);
    idStr = GetItemIdStr(index);
    if (FLookUp && FLookUp->OnBeforeLookUpSetText)
        FLookUp->OnBeforeLookUpSetText(FLookUp.data(), index, caption, hint, idStr);
}

QString TLookUpList::GetReturnCaption(int index, bool forReturn) const
{
    QString caption, hint, idStr;
    ReturnTexts(index, caption, hint, idStr, forReturn);
    return caption;
}

// The hint does not depend on the return mode, but the event handler does see the caption with its
// prefix here.
QString TLookUpList::GetReturnHint(int index) const
{
    QString caption, hint, idStr;
    ReturnTexts(index, caption, hint, idStr, false);
    return hint;
}

QString TLookUpList::GetReturnIdStr(int index) const
{
    QString caption, hint, idStr;
    ReturnTexts(index, caption, hint, idStr, false);
    return idStr;
}

// Adds actions and the picked index to the inherited choice. The index is stored before anything
// else happens, so callbacks can already read it from the look-up.
void TLookUpList::SelectIndex(int index)
{
    FActionsTimer.stop();
    QToolTip::hideText();
    if (FLookUp)
        FLookUp->LastPickedIndex = index;
    const int count = GetItemCount();
    QAction *action = FLookUp && index >= 0 && index < count ? FLookUp->GetItemAction(index) : nullptr;
    if (action) {
        // The action is triggered after the list has closed, so whatever it opens is not covered.
        // The callback run in between may delete the action, hence the guarded pointer.
        const QPointer<QAction> guard(action);
        TCustomLookUpList::SelectIndex(index);
        if (guard)
            guard->trigger();
        return;
    }
    // Needs no scope for the pop-up reference, as EditItems closes the list and thereby clears it.
    if (index >= count && GetAddEditItem()) {
        EditItems();
        return;
    }
    TCustomLookUpList::SelectIndex(index);
}

// Closes the list first and then runs the look-up's editor. Everything the editor needs is copied
// beforehand, because the list may no longer exist while the editor is open.
void TLookUpList::EditItems()
{
    if (!FLookUp)
        return;
    const QPointer<QObject> owner = OwnerControl();
    const TSetTextEvent onSetText = OnSetText;
    const QString editText = EditText;
    TCustomLookUp *lookUp = FLookUp.data();
    const bool freeWithList = lookUp->FreeWithList;
    // A temporary look-up belongs to the list and would be deleted with it in the middle of the
    // editing. It is detached here, and from then on this method has to delete it on both ways
    // out.
    if (freeWithList && lookUp->parent() == this)
        lookUp->setParent(nullptr);
    CloseList();
    auto *ownerWidget = qobject_cast<QWidget *>(owner.data());
    const QString ownerHint = ownerWidget ? HintLongPart(ownerWidget->toolTip()) : QString();
    // The editing itself may delete the look-up; the guarded pointer prevents a second deletion.
    const QPointer<TCustomLookUp> guard(lookUp);
    try {
        lookUp->DoEditItems(ownerWidget, editText, ownerHint, onSetText);
    } catch (...) {
        if (freeWithList && guard)
            delete guard.data();
        throw;
    }
    if (freeWithList && guard)
        delete guard.data();
}

// The look-up, if it measures or draws its cells itself. CalcLayout and DrawCell both ask here, so
// cells are drawn by the same side that measured them.
TCustomLookUp *TLookUpList::DrawingLookUp() const
{
    if (FLookUp && (FLookUp->DrawStyle() == TLookUpDrawStyle::ldsLookUpDraw || FLookUp->OnMeasureItem))
        return FLookUp.data();
    return nullptr;
}

void TLookUpList::LookUpChanged(TCustomLookUp *) { Recreate(); }

void TLookUpList::LookUpFreed(TCustomLookUp *lookUp)
{
    // Cleared before the new layout, which would otherwise still ask the vanishing look-up for its
    // entries. The list stays, now empty.
    if (FLookUp.data() == lookUp)
        FLookUp = nullptr;
    Recreate();
}

// ------------------------------------------------------------------------------------ the openers

namespace {

// Builds and shows a pop-up for a request. The properties are set before the look-up: each setter
// lays the list out anew, which costs little as long as there are no entries.
void OpenLookUpList(const TLookUpListRequest &request)
{
    if (!request.LookUp)
        return;
    // A request marked as Popup opens at its anchor rectangle and has no owner; any other opens at
    // its control.
    QObject *control = request.Popup ? nullptr : request.Control.data();
    auto *controlWidget = qobject_cast<QWidget *>(control);
    // No pointer is kept: the list deletes itself when it closes, or goes with the control that is
    // its parent.
    auto *list = new TLookUpList(controlWidget);
    list->MakePopup(control, request.Popup ? request.Anchor : QRect());
    list->LookUpReturnStr = request.ReturnStr;
    list->OnSetText = request.OnSetText;
    list->TextPrefix = request.TextPrefix;
    list->EditText = request.EditText;
    list->SetDisplayStyle(request.DisplayStyle);
    list->SetAddEditItem(request.CanEdit);
    list->SetColumns(request.Columns);
    if (!request.Popup) {
        list->SetPictureWidth(request.PictureWidth);
        list->SetItemHeight(request.ItemHeight);
    }
    // A temporary look-up goes with its list.
    if (request.LookUp->FreeWithList)
        request.LookUp->setParent(list);
    list->SetLookUp(request.LookUp);
    list->Recreate();
    list->show();
    list->raise();
}

} // namespace

// Shows a pop-up with two entries for a Boolean value, built on a temporary look-up owned by the
// list. It returns while the list is still open; the choice arrives later through the callback,
// and the returned pointer ends with the list.
TLookUpList *ShowBooleanPullDown(QObject *control, const QStringList &displayTexts, TSetTextEvent onSetText)
{
    // A widget that has grabbed the mouse would go on receiving all mouse input, so the grab is
    // released first.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    auto *controlWidget = qobject_cast<QWidget *>(control);
    auto *list = new TLookUpList(controlWidget);
    list->MakePopup(control);
    list->OnSetText = std::move(onSetText);
    auto *lookUp = new TLookUp(list);
    lookUp->FreeWithList = true;
    const QImage glyphs[2] = {GetCheckGlyph(2), GetCheckGlyph(4)};
    for (int i = 0; i < 2; ++i) {
        // A text missing from the list becomes an empty caption, so there are two entries in any
        // case. Both carry the undefined Id and differ by text and glyph.
        TLookUpItem *item = lookUp->AddNewItem(displayTexts.value(i), QString(), qint32(0x80000001));
        if (!glyphs[i].isNull()) {
            const QPixmap pixmap = QPixmap::fromImage(glyphs[i]);
            item->SetGlyph(&pixmap);
        }
    }
    list->SetLookUp(lookUp);
    list->Recreate();
    list->show();
    list->raise();
    return list;
}

// Registers the functions through which lower layers open lists without knowing this class. It has
// to run before the first list is requested, and a later call simply sets the same functions
// again.
void InstallLookUpLists()
{
    LookUpListOpener() = OpenLookUpList;
    BooleanTextChooser() = [](const TBooleanTextChoice &choice) {
        // Copied and captured by value, because the choice object may be gone by the time the user
        // picks an entry. Sender and prefix of the callback are of no use here and are dropped.
        const TFieldSetText setText = choice.SetText;
        ShowBooleanPullDown(choice.Control.data(), choice.Texts, [setText](QObject *, const QString &text, const QString &) {
            if (setText)
                setText(text);
        });
        return true;
    };
}
