/*
 * Keeps one TPullDownForm open at a time through a shared pointer, CurrentRef, and an
 * application-wide event filter that is installed when a form registers there. A new form closes
 * the old one before its own base is built, and registers when shown or painted. Closing
 * unregisters it at once, while the destructor, which stores the size, runs later.
 * TPullDownDockPlaceForm uses the same size, placement and frame helpers but stays out of
 * CurrentRef and closes itself on deactivation.
 */
#include "controls/gui/pulldowns/PullDownForm.h"

#include "lib/gui/WindowHelpers.h"
#include "lib/settings/SettingsStore.h"
#include "platform/SystemColors.h"
#include "platform/SystemSounds.h"
#include "records/gui/LookUpListLayout.h"
#include "records/lookups/LookUpEnvironment.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

constexpr quint8 KSizeSettingsKind = skUserVersion;
constexpr int KBtnShadow = 16;

QPointer<TPullDownForm> &CurrentRef()
{
    static QPointer<TPullDownForm> current;
    return current;
}

void CloseCurrentPullDown()
{
    // close() runs closeEvent at once, which clears the reference; the object itself is deleted
    // later, from the event loop.
    if (TPullDownForm *current = CurrentRef().data())
        current->close();
}

// Closes the open pull-down first; answers the owner for the base constructor.
QObject *AfterClosingCurrent(QObject *owner)
{
    CloseCurrentPullDown();
    return owner;
}

QString KeyFor(const QObject *owner, const QString &key)
{
    // An empty key with no owner, or with an unnamed one, stays empty, and the size is then
    // neither read nor written.
    return key.isEmpty() && owner ? owner->objectName() : key;
}

// The owner's rectangle on the screen and its client origin; empty for an owner shown nowhere.
void OwnerPlace(const QObject *owner, QRect &rect, QPoint &origin)
{
    rect = QRect(0, 0, 0, 0);
    origin = QPoint(0, 0);
    if (!owner)
        return;
    if (const auto *widget = qobject_cast<const QWidget *>(owner)) {
        GetComponentScreenRect(owner, rect);
        origin = widget->mapToGlobal(QPoint(0, 0));
        return;
    }
    // An owner that is no widget has no widget geometry to ask for, so a hook supplies the
    // rectangle; without a hook it stays empty and PlaceUnder leaves the window where it is.
    const auto &hook = LookUpEnvironment().OwnerScreenRect;
    if (hook && hook(owner, rect))
        origin = rect.topLeft();
}

void PlaceUnder(QWidget &window, const QObject *owner)
{
    QRect rect;
    QPoint origin;
    OwnerPlace(owner, rect, origin);
    if (rect.width() <= 0)
        return;
    const QScreen *screen = QGuiApplication::screenAt(rect.center());
    // No screen is found when the middle of the owner lies off the desktop, so the primary one is
    // used. The size taken below is that of the whole virtual desktop, not of one monitor.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->virtualGeometry().size() : QSize(1024, 768);
    window.move(PlacePopupAtOwner(rect, origin, window.size(), window.pos(), desktop, QCursor::pos().x()));
}

// A frame in the form's colour with the button-shadow pen around the whole window.
void PaintPullDownFrame(QWidget &window)
{
    QPainter painter(&window);
    painter.setPen(ToQColor(SysColorValue(KBtnShadow)));
    painter.setBrush(window.palette().window());
    // A one-pixel outline reaches one pixel past the rectangle's width and height: for a 200 x 100
    // window a 199 x 99 rectangle covers pixels 0 to 199 and 0 to 99.
    painter.drawRect(window.rect().adjusted(0, 0, -1, -1));
}

// While a pull-down is open: a left click elsewhere, Esc, the activation of another window of the
// program or the program losing the activation closes it (the window never has the focus, so
// it cannot lose it).
class TPullDownWatcher : public TAppWideFilter<TPullDownWatcher> {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        TPullDownForm *current = TPullDownForm::CurrentPullDown();
        if (!current)
            return false;
        // This event goes to the application object, so it has to be handled before non-widgets
        // are turned away.
        if (event->type() == QEvent::ApplicationStateChange) {
            if (static_cast<QApplicationStateChangeEvent *>(event)->applicationState() != Qt::ApplicationActive)
                current->close();
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        const bool inside = widget == current || current->isAncestorOf(widget);
        switch (event->type()) {
        case QEvent::KeyPress:
            // Esc is swallowed, because the focused edit would otherwise act on it as well.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                current->close();
                return true;
            }
            return false;
        case QEvent::MouseButtonPress:
            if (!inside && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
                // The click can be delivered to another widget and still lie over the pull-down,
                // hence the test by position. It is passed on in either case, so it also works on
                // its target.
                if (!current->frameGeometry().contains(global))
                    current->close();
            }
            return false;
        case QEvent::WindowActivate:
            if (!inside && widget->isWindow()) {
                // Returning to the window that holds the owner keeps the pull-down open; for an
                // owner that is no widget, the activation of another window closes it.
                const auto *owner = qobject_cast<const QWidget *>(current->Owner());
                if (!owner || owner->window() != widget)
                    current->close();
            }
            return false;
        default:
            return false;
        }
    }

};

} // namespace

void ReadPullDownSize(QWidget &window, const QString &key, bool storeSize)
{
    if (!storeSize || key.isEmpty())
        return;
    // The present size is the fallback for both values. A stored 0 becomes 16 and a stored 20000
    // becomes 8000.
    const int width = ReadSettingInt(key, QStringLiteral("Width"), KSizeSettingsKind, window.width());
    const int height = ReadSettingInt(key, QStringLiteral("Height"), KSizeSettingsKind, window.height());
    // A damaged setting must not make a window the screen cannot hold.
    window.resize(qBound(16, width, 8000), qBound(16, height, 8000));
}

void WritePullDownSize(const QWidget &window, const QString &key, bool storeSize)
{
    if (!storeSize || key.isEmpty())
        return;
    WriteSettingInt(window.width(), key, QStringLiteral("Width"), KSizeSettingsKind);
    WriteSettingInt(window.height(), key, QStringLiteral("Height"), KSizeSettingsKind);
}

// ------------------------------------------------------------------ TPullDownForm

TPullDownForm::TPullDownForm(QObject *owner)
    : TdxBar_Form(AfterClosingCurrent(owner))
{
    SetUpWindow();
}

TPullDownForm::TPullDownForm(QObject *owner, TSetTextEvent onSetText, const QString &settingsKey,
                             const QString &initialText, bool storeSize)
    : TdxBar_Form(AfterClosingCurrent(owner))
    , StoreSize(storeSize)
    , SettingsKey(storeSize ? KeyFor(owner, settingsKey) : settingsKey)
    , InitialText(initialText)
    , OnSetText(std::move(onSetText))
{
    SetUpWindow();
    // The size comes first, since the placement below is worked out from it.
    ReadPullDownSize(*this, SettingsKey, StoreSize);
    PlaceUnderOwner();
}

void TPullDownForm::SetUpWindow()
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    // The margin keeps laid-out children off the one-pixel frame.
    setContentsMargins(1, 1, 1, 1);
    PlaySoundAlias(QStringLiteral("MenuPopup"));
}

TPullDownForm::~TPullDownForm()
{
    WritePullDownSize(*this, SettingsKey, StoreSize);
    // Deletion after a close comes late, when another form may already be registered; its entry
    // and watcher must then stay. The watcher goes when this form is still the current one or no
    // form is.
    if (CurrentRef().data() == this || !CurrentRef()) {
        CurrentRef() = nullptr;
        TPullDownWatcher::Remove();
    }
}

TPullDownForm *TPullDownForm::CurrentPullDown() { return CurrentRef().data(); }

void TPullDownForm::PlaceUnderOwner() { PlaceUnder(*this, Owner()); }

bool TPullDownForm::event(QEvent *event)
{
    // Activation and painting make the window the open pull-down.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Paint) {
        // A closed form can still get events before it is deleted; without the visibility test
        // they could register it again.
        if (CurrentRef().data() != this && isVisible()) {
            // The old form goes first, as its closeEvent removes the watcher; installing before
            // that would leave this form unwatched.
            if (TPullDownForm *other = CurrentRef().data())
                other->close();
            CurrentRef() = this;
            TPullDownWatcher::Install();
        }
    }
    return TdxBar_Form::event(event);
}

void TPullDownForm::showEvent(QShowEvent *event)
{
    // Placed again because the size or the owner's position may have changed since construction.
    PlaceUnderOwner();
    TdxBar_Form::showEvent(event);
    if (CurrentRef().data() != this) {
        if (TPullDownForm *other = CurrentRef().data())
            other->close();
        CurrentRef() = this;
        TPullDownWatcher::Install();
    }
}

void TPullDownForm::closeEvent(QCloseEvent *event)
{
    if (CurrentRef().data() == this) {
        CurrentRef() = nullptr;
        TPullDownWatcher::Remove();
    }
    TdxBar_Form::closeEvent(event);
}

void TPullDownForm::paintEvent(QPaintEvent *) { PaintPullDownFrame(*this); }

// ------------------------------------------------------------------ TPullDownDockPlaceForm

TPullDownDockPlaceForm::TPullDownDockPlaceForm(QObject *owner, TSetTextEvent onSelect, const TDockFormFactory &dockForm,
                                               const QString &settingsKey, const QString &initialText, bool storeSize)
    : TdxBar_Form(owner)
    , StoreSize(storeSize)
    , SettingsKey(storeSize ? KeyFor(owner, settingsKey) : settingsKey)
    , InitialText(initialText)
    , OnSelect(std::move(onSelect))
{
    // The hosted list takes the keys, so this window is activated; it closes when it loses that.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setContentsMargins(1, 1, 1, 1);
    CloseOnEscape = true;
    ReadPullDownSize(*this, SettingsKey, StoreSize);
    PlaceUnder(*this, owner);
    // OnSelect is passed, not the parameter, which was moved from above and may be empty by now.
    if (dockForm)
        FDockedForm = dockForm(this, OnSelect);
}

TPullDownDockPlaceForm::~TPullDownDockPlaceForm() { WritePullDownSize(*this, SettingsKey, StoreSize); }

void TPullDownDockPlaceForm::showEvent(QShowEvent *event)
{
    TdxBar_Form::showEvent(event);
    // Embedding waits for the first show, when GetDockHost already reaches an override in a
    // derived class, and happens once; later shows only raise and activate.
    if (FDockedForm && !FEmbedded) {
        FEmbedded = true;
        FDockedForm->EmbedInto(GetDockHost());
        FDockedForm->SetPlaceKind(2);
        FDockedForm->show();
    }
    raise();
    activateWindow();
}

bool TPullDownDockPlaceForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && isVisible()) {
        // Another window took the activation: the pull-down goes once the event has run.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    return TdxBar_Form::event(event);
}

void TPullDownDockPlaceForm::paintEvent(QPaintEvent *) { PaintPullDownFrame(*this); }

void TPullDownDockPlaceForm::SetMultiSelect(bool value)
{
    // FDockedForm turns null when the docked form is destroyed, so the test also covers that. A
    // value set without a form is dropped, not kept for a later one.
    if (FDockedForm)
        FDockedForm->SetMultiSelect(value);
}

bool TPullDownDockPlaceForm::GetMultiSelect() const { return FDockedForm && FDockedForm->GetMultiSelect(); }

void TPullDownDockPlaceForm::LocateText(const QString &text)
{
    if (FDockedForm)
        FDockedForm->LocateText(text);
}

bool TPullDownDockPlaceForm::GetTextLocated() const { return FDockedForm && FDockedForm->GetTextLocated(); }

void TPullDownDockPlaceForm::SetHotTrack(bool value)
{
    if (FDockedForm)
        FDockedForm->SetHotTrack(value);
}

bool TPullDownDockPlaceForm::GetHotTrack() const { return FDockedForm && FDockedForm->GetHotTrack(); }

void TPullDownDockPlaceForm::SetSelectOnClick(bool value)
{
    if (FDockedForm)
        FDockedForm->SetSelectOnClick(value);
}

bool TPullDownDockPlaceForm::GetSelectOnClick() const { return FDockedForm && FDockedForm->GetSelectOnClick(); }

void TPullDownDockPlaceForm::SetCloseOnSelect(bool value)
{
    if (FDockedForm)
        FDockedForm->SetCloseOnSelect(value);
}

// Asked of the docked form at each call; this window keeps no copy of the setting that could
// differ from it.
bool TPullDownDockPlaceForm::GetCloseOnSelect() const { return FDockedForm && FDockedForm->GetCloseOnSelect(); }
