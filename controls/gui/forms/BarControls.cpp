/*
 * Turns the program's bar items into Qt tool bars, menus and the widgets on them. FillWidget does
 * the central work: it empties a tool bar or menu and rebuilds it from the links, calling
 * BuildMenu for items with sub-items. A tool bar is refilled whenever its links change, while a
 * pop-up menu is built anew each time it opens. Pull-down buttons share one timer and two control
 * pointers: a press arms the timer, and either its timeout or an earlier release opens the
 * pull-down. Look-up combos keep their state in the bar item, and the Qt combo boxes made from it
 * are views that refill on ItemsChanged.
 */
#include "controls/gui/forms/BarControls.h"

#include "controls/BarRoutines.h"
#include "controls/DrawingServices.h"
#include "lib/gui/WindowHelpers.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/system/FontSubstitutes.h"
#include "platform/SystemColors.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/lookups/LookUpItems.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QWidgetAction>
#include <cmath>

namespace {
// One timer serves all pull-down controls, so at most one of them is waiting to open.
QPointer<QTimer> GPullDownTimer;
// The control that was pressed last. It is not cleared on release, so it means something only
// while the timer runs; enterEvent checks both.
QPointer<TdxPullDownBarButtonControl> GArmedControl;
// The control whose pull-down opened last (a button may show on several bars).
QPointer<TdxPullDownBarButtonControl> GPulledControl;

// The bar's own visibility is tested as well as the control's. A null control is allowed and gives
// false.
bool ShowsOnBar(const TdxPullDownBarButtonControl *control, const QObject *button)
{
    return control && control->Button() == button && control->isVisible() && control->parentWidget() &&
           control->parentWidget()->isVisible();
}

constexpr int ColorWindowText = 8, ColorBtnShadow = 16, ColorBtnText = 18;

void StopPullDownTimer()
{
    if (GPullDownTimer) {
        GPullDownTimer->stop();
        // This also runs from inside the timer's own timeout, through OpenPullDown, so the timer
        // must not be deleted on the spot. Clearing the pointer makes the next press create a new
        // one.
        GPullDownTimer->deleteLater();
        GPullDownTimer = nullptr;
    }
}

void ArmPullDownTimer(TdxPullDownBarButtonControl *control, bool quick)
{
    if (!GPullDownTimer) {
        GPullDownTimer = new QTimer;
        GPullDownTimer->setSingleShot(true);
    }
    // Drops the connection to the control armed before; otherwise one timeout would reach both.
    GPullDownTimer->disconnect();
    GPullDownTimer->setInterval(quick ? 1 : PullDownDelay);
    // The control is the receiver, so Qt drops the connection if the control is destroyed while
    // the timer runs.
    QObject::connect(GPullDownTimer, &QTimer::timeout, control, &TdxPullDownBarButtonControl::OpenPullDown);
    GPullDownTimer->start();
}

// Wraps the item kinds that need a widget of their own on a tool bar. Null means an ordinary item,
// which FillWidget then adds as the action it already is. The parent matters: FillWidget
// recognises by it which actions it has to delete.
QWidgetAction *ControlAction(TdxBarItem *item, QWidget *parent)
{
    auto *action = new QWidgetAction(parent);
    if (auto *pullDown = qobject_cast<TdxPullDownBarButton *>(item))
        action->setDefaultWidget(new TdxPullDownBarButtonControl(pullDown));
    else if (auto *pullDown2 = qobject_cast<TdxPullDown2BarButton *>(item))
        action->setDefaultWidget(new TdxPullDown2BarButtonControl(pullDown2));
    else if (auto *combo = qobject_cast<TQxdxBarLookupCombo *>(item))
        action->setDefaultWidget(combo->CreateControl(nullptr));
    else {
        delete action;
        return nullptr;
    }
    action->setVisible(item->isVisible());
    return action;
}

// The target must be a QToolBar or a QMenu, as the separators are added through one of the two. It
// can be called repeatedly on the same target, because everything the previous fill created is
// removed first.
void FillWidget(TdxBarItemLinks *links, QWidget *target)
{
    auto *toolBar = qobject_cast<QToolBar *>(target);
    auto *menu = qobject_cast<QMenu *>(target);
    for (QAction *action : target->actions()) {
        target->removeAction(action);
        // Wrappers and separators have the target as parent and go for good. The bar items are
        // actions too, but they belong elsewhere and may show on other bars, so they are only
        // taken off. A sub-menu's action belongs to its menu and goes with it.
        if (action->parent() == target)
            action->deleteLater();
    }
    // The sub-menus of the previous fill go with it.
    for (QMenu *sub : target->findChildren<QMenu *>(QStringLiteral("zrgSubMenu"), Qt::FindDirectChildrenOnly))
        sub->deleteLater();
    bool group = false;
    for (int i = 0; i < links->Count(); ++i) {
        const TdxBarItemLink *link = links->At(i);
        TdxBarItem *item = link->Item;
        if (!item || !link->Visible)
            continue;
        // The check for existing actions keeps a separator from standing at the very start.
        if ((link->BeginGroup || group) && !target->actions().isEmpty())
            toolBar ? (void)toolBar->addSeparator() : (void)menu->addSeparator();
        group = false;
        if (TdxBarItemLinks *sub = item->SubItemLinks()) {
            auto *subMenu = new QMenu(item->Caption(), target);
            // The name is how the next fill finds this menu among the target's children.
            subMenu->setObjectName(QStringLiteral("zrgSubMenu"));
            BuildMenu(sub, subMenu);
            QAction *action = subMenu->menuAction();
            action->setIcon(item->icon());
            action->setToolTip(item->Hint());
            action->setEnabled(item->isEnabled());
            target->addAction(action);
            // An item with sub-items is represented by the sub-menu's action alone and is not
            // added itself.
            continue;
        }
        // Menus skip this, so there a pull-down button or look-up combo appears as a plain entry.
        if (toolBar) {
            if (QWidgetAction *action = ControlAction(item, target)) {
                target->addAction(action);
                continue;
            }
        }
        // The item itself is the action, so its later changes show here without a refill.
        target->addAction(item);
    }
}
// Draws the combo's items in its display style: text, glyph or picture of each look-up item.
class TLookupComboDelegate : public QStyledItemDelegate {
public:
    TLookupComboDelegate(TQxdxBarLookupCombo *combo, QObject *parent) : QStyledItemDelegate(parent), FCombo(combo) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        TQxdxBarLookupCombo *combo = FCombo.data();
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        TCustomLookUp *lookUp = combo ? combo->LookUp() : nullptr;
        const int row = index.row();
        // The list may still hold rows that the look-up no longer has, so the row is checked
        // against the look-up's present count. Such a row gets only its background, and the
        // painter is restored on this way out too.
        if (!combo || !lookUp || row < 0 || row >= lookUp->GetCount()) {
            painter->restore();
            return;
        }
        TCustomLookUpItem *item = lookUp->GetItem(row);
        quint32 state = 0;
        // ReadOnlyDisplay suppresses the greyed look, both for a disabled combo and for a disabled
        // item.
        if (!combo->ReadOnlyDisplay && (!combo->isEnabled() || (item && !item->GetEnabled())))
            state |= idsDisabled;
        // Grows with the font: 10 points give 10 / 5 + 1 = 3.
        const int margin = FontSizeInPoints(option.font) / 5 + 1;
        const QRect r = option.rect.adjusted(2, 2, -2, -2);
        const QString text = combo->ItemText(row);
        const int width = combo->EffectivePictureWidth();
        switch (combo->DisplayStyle()) {
        case TDisplayStyle::dsCaption:
        case TDisplayStyle::dsIdStr:
        case TDisplayStyle::dsId:
            DrawTextWithGlyph(*painter, margin, r, 0, -1, state, 0, text, QImage());
            break;
        case TDisplayStyle::dsPicture:
        case TDisplayStyle::dsCaptionPicture:
        case TDisplayStyle::dsIdStrPicture:
        case TDisplayStyle::dsIdPicture: {
            // An item without a picture is still drawn as a picture cell with an empty image, so
            // its text lines up with the other rows.
            TLinesItem *picture = item ? item->GetPicture().Item : nullptr;
            DrawSymbolCell(*painter, margin, r, width, state, 0,
                           combo->DisplayStyle() == TDisplayStyle::dsPicture ? QString() : text, picture,
                           picture ? DrawingServices().ItemGraphic(picture) : QImage());
            break;
        }
        // All glyph styles, alone or beside a text. The image may be empty, but its width is
        // passed all the same.
        default: {
            const QPixmap *glyph = item ? item->GetGlyph() : nullptr;
            DrawTextWithGlyph(*painter, margin, r, 0, width, state, 0,
                              combo->DisplayStyle() == TDisplayStyle::dsGlyph ? QString() : text,
                              glyph ? glyph->toImage() : QImage());
            break;
        }
        }
        painter->restore();
    }

private:
    // The delegate belongs to the Qt combo box, which may outlive the bar item; the guarded
    // pointer then reads null and paint draws only the background.
    QPointer<TQxdxBarLookupCombo> FCombo;
};
} // namespace

// ------------------------------------------------------------------------------ pull-down buttons

void TdxPullDownBarButton::SetDrawBlackTriangle(bool value)
{
    if (FDrawBlackTriangle != value) {
        FDrawBlackTriangle = value;
        emit AppearanceChanged();
    }
}

TdxPullDownBarButtonControl::TdxPullDownBarButtonControl(TdxPullDownBarButton *button, QWidget *parent)
    : QToolButton(parent), FButton(button)
{
    // Copies the button's looks into the control, once now and again on every change of the
    // action. It tests FButton because the control can outlive the button.
    auto take = [this] {
        if (!FButton)
            return;
        setText(FButton->Caption());
        setIcon(FButton->icon());
        setToolTip(FButton->Hint());
        setEnabled(FButton->isEnabled());
        update();
    };
    take();
    connect(button, &QAction::changed, this, take);
    connect(button, &TdxPullDownBarButton::AppearanceChanged, this, qOverload<>(&QWidget::update));
    // A click (the press released before the hold delay): the pull-down, or the button's click.
    connect(this, &QToolButton::clicked, this, [this] {
        // Stopped before anything opens, so the timeout can't open the pull-down a second time.
        StopPullDownTimer();
        if (FButton && FButton->OnPullDown)
            FirePullDown();
        else
            ClickButton();
    });
}

bool TdxPullDownBarButtonControl::PullDownTimerActive() { return GPullDownTimer && GPullDownTimer->isActive(); }

TdxPullDownBarButtonControl *TdxPullDownBarButtonControl::ArmedControl() { return GArmedControl.data(); }

void TdxPullDownBarButtonControl::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first because it sets the down state, which OpenPullDown checks when the
    // timer fires.
    QToolButton::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !FButton)
        return;
    GArmedControl = this;
    ArmPullDownTimer(this, FButton->QuickPullDown);
}

void TdxPullDownBarButtonControl::mouseReleaseEvent(QMouseEvent *event)
{
    // A release over the button emits clicked() from within this call. A release elsewhere emits
    // nothing, and then the stop below is what ends the waiting.
    QToolButton::mouseReleaseEvent(event);
    StopPullDownTimer();
}

// The timer's target. It acts only while the button is still held down, and a button of the
// checked style is left to its ordinary click.
void TdxPullDownBarButtonControl::OpenPullDown()
{
    StopPullDownTimer();
    if (!FButton)
        return;
    const bool pressed = isDown();
    const bool checkedStyle = FButton->ButtonStyle() == TdxBarButtonStyle::bsChecked;
    if (!pressed || checkedStyle)
        return;
    // Once the button is no longer down, the coming mouse release emits no clicked(), so one press
    // does not act twice.
    setDown(false);
    if (FButton->OnPullDown)
        FirePullDown();
    else
        ClickButton();
}

void TdxPullDownBarButtonControl::FirePullDown()
{
    if (!FButton || !FButton->OnPullDown)
        return;
    // Set before the handler runs, so the handler can already ask PullDownButtonScreenRect for the
    // control that opened it.
    GPulledControl = this;
    // The handler gets the control's top left corner in screen coordinates together with its size,
    // enough to place a window beside it.
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    FButton->OnPullDown(FButton, nullptr, text(), topLeft.x(), topLeft.y(), width(), height());
}

// Finds where the button stands on the screen. On false, rect keeps the value it had.
bool PullDownButtonScreenRect(const QObject *button, QRect &rect)
{
    if (!qobject_cast<const TdxPullDownBarButton *>(button))
        return false;
    const TdxPullDownBarButtonControl *control = GPulledControl.data();
    // The control that opened last is preferred, as the same button may show on several bars. If
    // it is gone, hidden or belongs to another button, the first visible control of this button is
    // taken.
    if (!ShowsOnBar(control, button)) {
        control = nullptr;
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *candidate = qobject_cast<TdxPullDownBarButtonControl *>(widget);
            if (ShowsOnBar(candidate, button)) {
                control = candidate;
                break;
            }
        }
    }
    if (!control)
        return false;
    const QWidget *bar = control->parentWidget();
    // geometry() is relative to the bar, so the bar does the mapping to the screen.
    rect = QRect(bar->mapToGlobal(control->geometry().topLeft()), control->size());
    return true;
}

void TdxPullDownBarButtonControl::ClickButton()
{
    if (FButton)
        FButton->Click();
}

void TdxPullDownBarButtonControl::enterEvent(QEnterEvent *event)
{
    QToolButton::enterEvent(event);
    TdxPullDownBarButtonControl *armed = GArmedControl.data();
    // Moving onto another pull-down control while the timer runs passes the armed mark to it. A
    // button without a pull-down handler is clicked at once.
    if (armed && armed != this && FButton && PullDownTimerActive()) {
        if (!FButton->OnPullDown)
            ClickButton();
        GArmedControl = this;
    }
}

void TdxPullDownBarButtonControl::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the triangle lies on top of the finished button.
    QToolButton::paintEvent(event);
    if (!FButton || !FButton->DrawBlackTriangle() || rect().isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(SysQColor(isEnabled() ? ColorBtnText : ColorBtnShadow));
    painter.setBrush(SysQColor(ColorWindowText));
    painter.drawPolygon(PullDownTrianglePoints(rect()));
}

QPolygon PullDownTrianglePoints(const QRect &rect)
{
    // The rectangle's right and bottom edges lie just outside it.
    const int l = rect.left(), t = rect.top(), r = rect.left() + rect.width(), b = rect.top() + rect.height();
    Q_UNUSED(l);
    // The legs measure the height divided by 4.5, rounded. A 24 by 24 rectangle at the origin
    // gives 24 / 4.5 = 5.33, so 5, and the corners (19, 23), (23, 23) and (23, 19) at the bottom
    // right.
    const int a = int(std::nearbyint((b - t) / 4.5));
    return QPolygon({QPoint(r - a, b - 1), QPoint(r - 1, b - 1), QPoint(r - 1, b - a)});
}

void FreePullDownTimer() { StopPullDownTimer(); }

TdxPullDown2BarButtonControl::TdxPullDown2BarButtonControl(TdxPullDown2BarButton *button, QWidget *parent)
    : QToolButton(parent), FButton(button)
{
    // Read once at construction; a refill of the tool bar creates a new control with the values of
    // that time.
    setText(button->Caption());
    setIcon(button->icon());
    setToolTip(button->Hint());
    setEnabled(button->isEnabled());
    connect(this, &QToolButton::clicked, this, &TdxPullDown2BarButtonControl::Clicked);
}

// This kind has no hold delay: the pull-down opens on the finished click, and without a handler
// the button's own click is carried out.
void TdxPullDown2BarButtonControl::Clicked()
{
    if (!FButton)
        return;
    if (isEnabled() && FButton->OnPullDown) {
        const QPoint topLeft = mapToGlobal(QPoint(0, 0));
        FButton->OnPullDown(FButton, nullptr, text(), topLeft.x(), topLeft.y(), width(), height());
    } else {
        FButton->Click();
    }
}

// ---------------------------------------------------------------------------------- bars and menus

void BuildToolBar(TdxBarItemLinks *links, QToolBar *toolBar)
{
    if (!links || !toolBar)
        return;
    FillWidget(links, toolBar);
    // One connection per pair of links and tool bar.
    const QVariant shown = toolBar->property("zrgLinks");
    // The bar has just been refilled, and its connection to these links exists already. A second
    // one would fill it twice for each change.
    if (shown.value<QObject *>() == links)
        return;
    toolBar->setProperty("zrgLinks", QVariant::fromValue<QObject *>(links));
    // The tool bar is the context object, so the connection ends when it is destroyed. The
    // property is compared again because the bar may have been given other links since, and a
    // signal from the old ones must not overwrite it.
    QObject::connect(links, &TdxBarItemLinks::LinksChanged, toolBar, [links, toolBar] {
        if (toolBar->property("zrgLinks").value<QObject *>() == links)
            FillWidget(links, toolBar);
    });
}

void BuildMenu(TdxBarItemLinks *links, QMenu *menu)
{
    if (!links || !menu)
        return;
    // A single fill without a connection, so the menu does not follow later changes of the links
    // by itself.
    FillWidget(links, menu);
}

// The bar must not be null. The returned tool bar belongs to the parent and follows later changes
// of the links through BuildToolBar.
QToolBar *CreateBarControl(TdxBar *bar, QWidget *parent)
{
    auto *toolBar = new QToolBar(bar->Caption, parent);
    toolBar->setObjectName(bar->objectName());
    BuildToolBar(bar->ItemLinks(), toolBar);
    // The two flags are independent; either one is enough to keep the bar from showing.
    toolBar->setVisible(bar->Visible && !bar->Hidden);
    return toolBar;
}

// ---------------------------------------------------------------------------------- pop-up container

TdxBarPopupMenuContainer::TdxBarPopupMenuContainer(QObject *owner, const QString &name) : QObject(owner)
{
    setObjectName(name);
}

TdxBarPopupMenuContainer::~TdxBarPopupMenuContainer()
{
    ForgetPopupMenuComponent(this);
    delete FShownMenu.data();
}

void TdxBarPopupMenuContainer::SetdxBarPopupMenu(TdxBarPopupMenu *menu)
{
    // Setting the same menu again does nothing, so MenuChanged runs only on a real change.
    if (FMenu.data() != menu) {
        FMenu = menu;
        MenuChanged();
    }
}

void TdxBarPopupMenuContainer::Popup(int x, int y)
{
    // The focus moves to the component before the menu is built and shown, but only if the
    // component is a widget that is enabled and accepts focus.
    if (auto *widget = qobject_cast<QWidget *>(PopupComponent.data());
        widget && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus)
        widget->setFocus(Qt::PopupFocusReason);
    PopupMenuComponent = PopupComponent.data();
    if (FMenu) {
        delete FShownMenu.data();
        auto *menu = new QMenu;
        // popup() returns while the menu is still open, so the menu can't be a local object; it
        // deletes itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setToolTipsVisible(true);
        // Built from the links at each opening, so changes made since the last time are included.
        BuildMenu(FMenu->ItemLinks(), menu);
        FShownMenu = menu;
        menu->popup(QPoint(x, y));
    } else if (OrdinaryMenu) {
        FShownMenu = OrdinaryMenu;
        OrdinaryMenu->popup(QPoint(x, y));
    }
}

// Carries out the entry that has this key and answers whether there was one. For an ordinary menu
// only the top-level actions are searched, disabled ones are passed over, and the first match
// wins.
bool TdxBarPopupMenuContainer::IsShortCut(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (!FMenu) {
        if (!OrdinaryMenu)
            return false;
        const QKeySequence key(QKeyCombination(modifiers, Qt::Key(qtKey)));
        for (QAction *action : OrdinaryMenu->actions())
            if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == key) {
                action->trigger();
                return true;
            }
        return false;
    }
    return FindShortCutItem(FMenu->ItemLinks(), ShortCutOfKey(qtKey, modifiers));
}

void TdxBarPopupMenuContainer::ClearMenuLinks()
{
    if (FMenu)
        FMenu->ItemLinks()->Clear();
}

// --------------------------------------------------------------------------------- look-up combo

TQxdxBarLookupCombo::TQxdxBarLookupCombo(QObject *owner) : TdxBarItem(owner) {}

TQxdxBarLookupCombo::~TQxdxBarLookupCombo()
{
    // Without this the look-up would keep a destroyed object among its users and notify it on the
    // next change.
    if (FLookUp)
        FLookUp->UnregisterUser(this);
}

void TQxdxBarLookupCombo::SetLookUp(TCustomLookUp *lookUp)
{
    if (FLookUp.data() == lookUp)
        return;
    // The old look-up is left before the pointer changes, as it can't be reached afterwards. The
    // rebuild comes last, so that it reads the new look-up, or empties the list when there is
    // none.
    if (FLookUp)
        FLookUp->UnregisterUser(this);
    FLookUp = lookUp;
    if (lookUp)
        lookUp->RegisterUser(this);
    RebuildItems();
}

void TQxdxBarLookupCombo::SetDisplayStyle(TDisplayStyle value)
{
    if (FDisplayStyle != value) {
        FDisplayStyle = value;
        // Items holds captions whatever the style, so it needs no rebuild; the signal makes the
        // controls ask ItemText again.
        emit ItemsChanged();
    }
}

// An index out of range, -1 included, or an empty place in the look-up gives an empty text.
QString TQxdxBarLookupCombo::ItemText(int index) const
{
    if (!FLookUp || index < 0 || index >= FLookUp->GetCount())
        return {};
    const TCustomLookUpItem *item = FLookUp->GetItem(index);
    if (!item)
        return {};
    switch (FDisplayStyle) {
    case TDisplayStyle::dsIdStr:
    case TDisplayStyle::dsIdStrGlyph:
    case TDisplayStyle::dsIdStrPicture:
        return item->GetIdStr();
    case TDisplayStyle::dsId:
    case TDisplayStyle::dsIdGlyph:
    case TDisplayStyle::dsIdPicture:
        return QString::number(item->GetId());
    default:
        // Every '&' is removed, so "&Open" shows as "Open". The picture-only and glyph-only styles
        // get the caption too, and the delegate leaves it out when painting.
        return QString(item->GetCaption()).remove(QLatin1Char('&'));
    }
}

int TQxdxBarLookupCombo::EffectivePictureWidth() const
{
    // An explicit width wins over the defaults of the style. A result of 0 means that the style is
    // text only, which CreateControl uses to skip the widening.
    if (PictureWidth > 0)
        return PictureWidth;
    switch (FDisplayStyle) {
    case TDisplayStyle::dsPicture:
    case TDisplayStyle::dsCaptionPicture:
    case TDisplayStyle::dsIdStrPicture:
    case TDisplayStyle::dsIdPicture:
        return 30;
    case TDisplayStyle::dsGlyph:
    case TDisplayStyle::dsCaptionGlyph:
    case TDisplayStyle::dsIdStrGlyph:
    case TDisplayStyle::dsIdGlyph:
        return 16;
    default:
        return 0;
    }
}

// A null look-up item still gets an empty entry, so that positions in Items stay equal to those in
// the look-up and ItemIndex fits both.
void TQxdxBarLookupCombo::RebuildItems()
{
    Items.clear();
    if (FLookUp)
        for (int i = 0; i < FLookUp->GetCount(); ++i)
            Items.append(FLookUp->GetItem(i) ? FLookUp->GetItem(i)->GetCaption() : QString());
    emit ItemsChanged();
}

void TQxdxBarLookupCombo::LookUpChanged(TCustomLookUp *) { RebuildItems(); }

// The look-up itself is going away, so the pointer is only dropped, without unregistering. The
// signal then empties the controls.
void TQxdxBarLookupCombo::LookUpFreed(TCustomLookUp *)
{
    FLookUp = nullptr;
    Items.clear();
    emit ItemsChanged();
}

// Each call makes a further Qt combo box for the same item. They all refill on ItemsChanged and
// write the choice and the typed text back into this one item.
QComboBox *TQxdxBarLookupCombo::CreateControl(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    // The combo box is the delegate's parent, because setItemDelegate does not take ownership.
    combo->setItemDelegate(new TLookupComboDelegate(this, combo));
    combo->setToolTip(Hint());
    auto fill = [this, combo] {
        // Clearing and adding emit currentIndexChanged, which would overwrite ItemIndex through
        // the connection below before setCurrentIndex can restore the choice from it.
        const QSignalBlocker block(combo);
        combo->clear();
        for (int i = 0; i < Items.size(); ++i)
            combo->addItem(ItemText(i));
        combo->setCurrentIndex(ItemIndex);
        // The size hint knows only the text, so room for the picture is added: a text 70 wide with
        // the default picture width of 30 needs 70 + 30 + 8 = 108.
        int width = combo->view()->sizeHintForColumn(0);
        if (const int picture = EffectivePictureWidth(); picture > 0) {
            for (int i = 0; i < Items.size(); ++i)
                width = std::max(width, combo->fontMetrics().horizontalAdvance(ItemText(i)) + picture + 8);
            combo->view()->setMinimumWidth(width);
        }
    };
    fill();
    connect(this, &TQxdxBarLookupCombo::ItemsChanged, combo, fill);
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) { ItemIndex = index; });
    // The edited text is taken over when the edit loses the focus.
    connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, combo] { EditText = combo->currentText(); });
    return combo;
}
