/*
 * Gives forms their shared font, hint control, size limits, modal loop, keys and context help, and
 * lets a component keep a set of forms found by key. Showing a form runs Loaded once, then focuses
 * its active control. ShowModal runs a local event loop that closeEvent or the destructor ends
 * through FModalLoop. TCustomResForm paints a message in place of its side panels until results
 * are available. An owned form and its collection refer to each other, and SetOwnerComponent,
 * AddForm, RemoveForm and Forget keep both ends in step.
 */
#include "controls/gui/forms/BarForm.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/system/FontSubstitutes.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFont>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

bool ShowHintsEnabled = true;
// Read while painting, so a change shows only at the form's next repaint.
bool ResultsAvailable = false;
std::function<void(int helpContext)> ContextHelpHandler;
std::function<bool(TdxBar_Form &form, const QPoint &globalPos)> TdxBar_Form::SystemMenuPopup;

namespace {

// Width of a window's sizing frame; window systems here draw frames outside the client area.
constexpr int SizingFrameWidth = 4;

// Keeps hints of forms and their controls off while the hint switch is off; a form never shows a
// hint of its own.
class THintFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (qobject_cast<TdxBar_Form *>(widget))
                return true;
            // The nearest enclosing form decides and outer forms are not asked. A widget outside
            // such a form keeps its hint.
            for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
                if (auto *form = qobject_cast<TdxBar_Form *>(w))
                    return !ShowHintsEnabled || !form->ShowHint;
            }
        }
        return false;
    }
};

void InstallHintFilter()
{
    // The application owns the filter, and the guarded pointer turns null with it, so a later
    // application object gets a new one. Without an application nothing is installed until the
    // next form is made.
    static QPointer<THintFilter> filter;
    if (!filter && qApp) {
        filter = new THintFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

// Qt's "no maximum" value becomes 0, the mark for no limit in TSizeConstraints; SetConstraints
// turns it back.
int ConstraintValue(int qtMax, int value) { return value >= qtMax ? 0 : value; }

} // namespace

QFont FormFont()
{
    static const QString family = InstalledOrSubstitute(QStringLiteral("Tahoma"));
    QFont font(family);
    font.setPixelSize(11);
    // Glyphs fitted to whole pixels, as window text is drawn on Windows.
    font.setHintingPreference(QFont::PreferFullHinting);
    // Latin text laid out glyph by glyph without kerning, as Windows draws window text; scripts
    // that need shaping still get it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(false);
    return font;
}

// ---- TdxBar_Form ----

TdxBar_Form::TdxBar_Form(QObject *owner) : QWidget(qobject_cast<QWidget *>(owner), Qt::Window), FOwner(owner)
{
    InstallHintFilter();
    // Before any control exists, so that each is made and measured in it once.
    setFont(FormFont());
    // An owner that is no widget frees the form too.
    if (owner && !owner->isWidgetType())
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
}

TdxBar_Form::~TdxBar_Form()
{
    if (FModalLoop)
        FModalLoop->quit();
}

void TdxBar_Form::Loaded()
{
    if (FLoaded)
        return;
    // Set before the scaling, because a second pass would enlarge limits that are already scaled.
    FLoaded = true;
    ShowHint = ShowHintsEnabled;
    const int ppi = logicalDpiX();
    const TSizeConstraints scaled = ScaledConstraints(Constraints(), ppi, SizingFrameWidth);
    if (!(scaled == Constraints()))
        SetConstraints(scaled);
}

// Limits are taken as designed for 96 dpi. At 120 dpi with a frame of 4, a minimum of 400 becomes
// 500 + 8 - 8 = 500; a wider frame of 6 would give 504. A limit of 0 stays 0, since adding the
// frame term would turn "no limit" into a real one.
TSizeConstraints TdxBar_Form::ScaledConstraints(const TSizeConstraints &c, int ppi, int frameWidth)
{
    if (ppi <= 96)
        return c;
    auto scale = [&](int value) {
        if (value == 0)
            return 0;
        // The product is formed in 64 bits so it cannot overflow int. Halves round to the even
        // number by default: 402 at 120 dpi is 502.5 and gives 502.
        const double scaled = std::nearbyint(double(qint64(ppi) * value) / 96.0);
        return int(scaled) + 2 * frameWidth - 8;
    };
    TSizeConstraints r;
    r.MinHeight = scale(c.MinHeight);
    r.MinWidth = scale(c.MinWidth);
    r.MaxHeight = scale(c.MaxHeight);
    r.MaxWidth = scale(c.MaxWidth);
    return r;
}

TSizeConstraints TdxBar_Form::Constraints() const
{
    TSizeConstraints c;
    c.MinWidth = minimumWidth();
    c.MinHeight = minimumHeight();
    c.MaxWidth = ConstraintValue(QWIDGETSIZE_MAX, maximumWidth());
    c.MaxHeight = ConstraintValue(QWIDGETSIZE_MAX, maximumHeight());
    return c;
}

void TdxBar_Form::SetConstraints(const TSizeConstraints &c)
{
    setMinimumSize(qMax(0, c.MinWidth), qMax(0, c.MinHeight));
    setMaximumSize(c.MaxWidth > 0 ? c.MaxWidth : QWIDGETSIZE_MAX, c.MaxHeight > 0 ? c.MaxHeight : QWIDGETSIZE_MAX);
}

// Blocks until the form closes and returns the last modal result, or 0 when the form was closed
// without one or freed meanwhile.
int TdxBar_Form::ShowModal()
{
    FModalResult = 0;
    if (!FLoaded)
        Loaded();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    FModalLoop = &loop;
    // A handler may delete the form while the loop runs. The destructor then quits the loop, and
    // no member may be touched after it returns.
    QPointer<TdxBar_Form> self(this);
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (!self)
        return 0;
    FModalLoop = nullptr;
    hide();
    return FModalResult;
}

// A value other than 0 asks the running modal form to close. This passes through CloseQuery, so a
// refusal leaves the loop running with the value stored.
void TdxBar_Form::SetModalResult(int value)
{
    FModalResult = value;
    if (value != 0 && FModalLoop)
        close();
}

void TdxBar_Form::EmbedInto(QWidget *host)
{
    setParent(host, Qt::Widget);
    if (host) {
        QLayout *layout = host->layout();
        if (!layout) {
            layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(this);
    }
    // Changing the parent hides a widget in Qt, so it has to be shown again.
    show();
}

void TdxBar_Form::SetHelpButton(bool on)
{
    FHelpButton = on;
    // Qt hides a visible window when its flags change, so a form already on screen must be shown
    // again by the caller.
    setWindowFlag(Qt::WindowContextHelpButtonHint, on);
}

void TdxBar_Form::HelpButtonClick()
{
    bool handled = false;
    if (OnHelpButtonClick)
        OnHelpButtonClick(this, handled);
    if (!handled)
        RequestContextHelp(focusWidget() ? focusWidget() : this);
}

void TdxBar_Form::HideSidePanels()
{
    // The flag lets paintEvent ask on each repaint while the panels are switched only when the
    // state really changes.
    if (FSidePanelsHidden)
        return;
    FSidePanelsHidden = true;
    SetSidePanelsVisible(false);
}

void TdxBar_Form::ShowSidePanels()
{
    if (!FSidePanelsHidden)
        return;
    FSidePanelsHidden = false;
    SetSidePanelsVisible(true);
}

// Passes the value up the chain of owner forms; it ends at the first owner that is not such a
// form.
void TdxBar_Form::NotifyOwnerForm(int value)
{
    if (auto *owner = qobject_cast<TdxBar_Form *>(FOwner.data()))
        owner->NotifyOwnerForm(value);
}

void TdxBar_Form::UpdateSizeConstraints()
{
    if (auto *owner = qobject_cast<TdxBar_Form *>(FOwner.data()))
        owner->UpdateSizeConstraints();
}

bool TdxBar_Form::IsInMDIChild() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow *>(w))
            return true;
    }
    return false;
}

void TdxBar_Form::FocusActiveControl()
{
    QWidget *control = ActiveControl;
    if (control && control->focusPolicy() != Qt::NoFocus && control->isVisible() && control->isEnabled())
        control->setFocus();
}

// The closest widget with a context other than 0 decides. A context of -1 also ends the search, so
// a control with 0 on a panel with -1 gets no help even if the form has a context. True means a
// context was found, whether or not a handler is set.
bool TdxBar_Form::RequestContextHelp(QWidget *control)
{
    if (TakeSuppressedHelpMessage())
        return false;
    int context = 0;
    for (QWidget *w = control; w; w = w->parentWidget()) {
        context = HelpContextOf(w);
        if (context != 0)
            break;
    }
    if (context == 0 || context == -1)
        return false;
    if (ContextHelpHandler)
        ContextHelpHandler(context);
    return true;
}

bool TdxBar_Form::ShowSystemMenu(const QPoint &globalPos)
{
    return SystemMenuPopup && SystemMenuPopup(*this, globalPos);
}

bool TdxBar_Form::event(QEvent *event)
{
    // The call is queued so that help opens after this event has been handled, and it is dropped
    // if the form is freed first.
    if (event->type() == QEvent::EnterWhatsThisMode && FHelpButton) {
        // The title-bar help button: help for the window instead of the pointer mode.
        QMetaObject::invokeMethod(
            this, [self = QPointer<TdxBar_Form>(this)] { if (self) self->HelpButtonClick(); }, Qt::QueuedConnection);
        return true;
    }
    return QWidget::event(event);
}

void TdxBar_Form::showEvent(QShowEvent *event)
{
    if (!FLoaded)
        Loaded();
    QWidget::showEvent(event);
    FocusActiveControl();
}

void TdxBar_Form::closeEvent(QCloseEvent *event)
{
    if (!CloseQuery()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // Reached only once CloseQuery has agreed, so a refused close keeps ShowModal waiting.
    if (FModalLoop)
        FModalLoop->quit();
}

void TdxBar_Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && CloseOnEscape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (FHelpButton)
            HelpButtonClick();
        else
            RequestContextHelp(focusWidget() ? focusWidget() : this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TdxBar_Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resizing here brings another resize event, which finds the size within the limit and stops.
    const TSizeConstraints c = Constraints();
    if (c.MaxWidth != 0 && c.MaxWidth < width())
        resize(c.MaxWidth, height());
    if (c.MaxHeight != 0 && c.MaxHeight < height())
        resize(width(), c.MaxHeight);
}

void TdxBar_Form::contextMenuEvent(QContextMenuEvent *event)
{
    // A context menu at the top edge is the window menu, taken by the system-menu pop-up.
    if (SystemMenuPopup && event->pos().y() <= 0) {
        // The event is accepted whatever the pop-up returns, so no ordinary context menu follows.
        ShowSystemMenu(event->globalPos());
        event->accept();
        return;
    }
    QWidget::contextMenuEvent(event);
}

// ---- TCustomResForm ----

void TCustomResForm::paintEvent(QPaintEvent *event)
{
    if (ResultsAvailable) {
        ShowSidePanels();
        TdxBar_Form::paintEvent(event);
        return;
    }
    HideSidePanels();
    TdxBar_Form::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    QFont font = this->font();
    font.setPointSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::red);
    const QString text = LoadNumberedText(3528);
    // Leaves 4 pixels on either side, and at least 1 pixel of width for a very narrow form.
    const int textWidth = qMax(1, width() - 8);
    TTextRect bounds;
    MarkupCalcRect(painter, text, 1, bounds, textWidth);
    const int textHeight = bounds.Bottom - bounds.Top;
    // Centres the measured text: a height of 100 and a text of 33 give 33.5, rounded to 34, so the
    // box runs from 34 to 67. Text taller than the form starts above its top edge.
    const int top = int(std::nearbyint((height() - textHeight) / 2.0));
    TTextRect place{4, top, 4 + textWidth, top + textHeight};
    MarkupDrawText(painter, text, -1, place, dtCenter | dtWordBreak | dtNoPrefix);
}

// ---- TDockableForm ----

TDockableForm::TDockableForm(QObject *owner, TSetTextEvent onSelect) : TdxBar_Form(owner), OnSelect(std::move(onSelect)) {}

void TDockableForm::SelectText(const QString &text)
{
    if (OnSelect)
        OnSelect(this, text, QString());
}

// ---- Owned forms ----

TOwnedFormsComponent::TOwnedFormsComponent(QObject *parent) : QObject(parent) {}

TOwnedFormsComponent::~TOwnedFormsComponent()
{
    if (FOwnedForms)
        FOwnedForms->FreeForms();
}

TOwnedForm *TOwnedFormsComponent::FindForm(qint32 key)
{
    TOwnedFormsCollection *collection = GetOwnedFormsCollection();
    return collection ? collection->FindByKey(key) : nullptr;
}

void TOwnedFormsComponent::FreeOwnedForms()
{
    if (TOwnedFormsCollection *collection = GetOwnedFormsCollection())
        collection->FreeForms();
}

TOwnedFormsCollection::TOwnedFormsCollection(QObject *component)
    : FComponent(qobject_cast<TOwnedFormsComponent *>(component))
{
    // A null component fails the cast as well, so a collection is never built without its
    // component.
    if (!FComponent)
        throw EFormOwnerError(QStringLiteral("Wrong OwnerObject type"));
}

bool TOwnedFormsCollection::Contains(const TOwnedForm *form) const
{
    for (const QPointer<TOwnedForm> &f : FForms) {
        if (f == form)
            return true;
    }
    return false;
}

void TOwnedFormsCollection::AddForm(TOwnedForm *form)
{
    if (!form || Contains(form))
        return;
    // Appended before the owner is set, because SetOwnerComponent calls AddForm again; that inner
    // call finds the form in the list and returns.
    FForms.append(form);
    form->SetOwnerComponent(FComponent);
}

// Drops the form and any entries whose forms are gone, without touching the form's own owner
// pointer. RemoveForm clears that as well; neither deletes the form.
void TOwnedFormsCollection::Forget(TOwnedForm *form)
{
    FForms.removeIf([form](const QPointer<TOwnedForm> &f) { return f.isNull() || f == form; });
}

void TOwnedFormsCollection::RemoveForm(TOwnedForm *form)
{
    if (!form)
        return;
    form->FOwnerComponent = nullptr;
    Forget(form);
}

void TOwnedFormsCollection::RemoveByKey(qint32 key) { RemoveForm(FindByKey(key)); }

// With duplicate keys the form added first wins.
TOwnedForm *TOwnedFormsCollection::FindByKey(qint32 key) const
{
    for (const QPointer<TOwnedForm> &f : FForms) {
        if (f && f->Key() == key)
            return f;
    }
    return nullptr;
}

// Deletes the newest form first. Each entry leaves the list and loses its owner pointer before the
// delete, so the form's destructor does not call back into the collection. Deleting one form may
// free others, hence the fresh check of the list on each round.
void TOwnedFormsCollection::FreeForms()
{
    while (!FForms.isEmpty()) {
        QPointer<TOwnedForm> form = FForms.takeLast();
        if (form) {
            form->FOwnerComponent = nullptr;
            delete form.data();
        }
    }
}

TOwnedForm::TOwnedForm(QObject *owner, qint32 key, QObject *ownerComponent) : TdxBar_Form(owner), FKey(key)
{
    // The key is already set here, so the form can be found by it as soon as it is registered. A
    // null component leaves the form unregistered.
    SetOwnerComponent(ownerComponent);
}

TOwnedForm::~TOwnedForm()
{
    if (FOwnerComponent) {
        if (TOwnedFormsCollection *collection = FOwnerComponent->GetOwnedFormsCollection())
            collection->Forget(this);
    }
}

void TOwnedForm::SetOwnerComponent(QObject *value)
{
    if (value == FOwnerComponent.data())
        return;
    // The type is checked before anything changes, so a wrong object throws with the old ownership
    // intact. Null is allowed and only detaches the form.
    auto *component = qobject_cast<TOwnedFormsComponent *>(value);
    if (value && !component)
        throw EFormOwnerError(QStringLiteral("Wrong OwnerObject type"));
    if (FOwnerComponent) {
        if (TOwnedFormsCollection *collection = FOwnerComponent->GetOwnedFormsCollection())
            collection->RemoveForm(this);
    }
    // Set before AddForm, whose call back to this method then sees the same value and returns at
    // once.
    FOwnerComponent = component;
    if (component) {
        if (TOwnedFormsCollection *collection = component->GetOwnedFormsCollection())
            collection->AddForm(this);
    }
}
