/*
 * Exercises the base forms of the program: size scaling, ownership, hints, side panels, closing,
 * context help, and the collections that tie forms to a component. Small subclasses record the
 * virtual calls the base class makes, and key or tool tip events are sent straight to widgets, so
 * no real input is needed. Several tests steer behaviour through the globals ShowHintsEnabled,
 * ResultsAvailable and ContextHelpHandler. These live on between tests, so a test that changes one
 * has to leave it in a state the next can start from. Lifetime is checked with QPointer, which
 * turns null when its object is destroyed.
 */
#include "controls/gui/forms/BarForm.h"
#include "controls/gui/hints/QXHintWindow.h"
#include "lib/messages/MessageBoxes.h"
#include "TestSupport.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolTip>

namespace {

// Records the calls of the base class. SetSidePanelsVisible only notes its argument, while
// CloseQuery answers with AllowClose, so a test can refuse a close.
class TCountingForm : public TdxBar_Form {
public:
    using TdxBar_Form::TdxBar_Form;
    void SetSidePanelsVisible(bool visible) override { PanelCalls.append(visible); }
    void NotifyOwnerForm(int value) override
    {
        Notified.append(value);
        // The inherited method carries the value up to the owner form. Without this call the owner
        // in NotifyOwnerFormGoesUpToFormsOnly would never hear of it.
        TdxBar_Form::NotifyOwnerForm(value);
    }
    bool CloseQuery() override { return AllowClose; }
    QList<bool> PanelCalls;
    QList<int> Notified;
    bool AllowClose = true;
};

class TCountingResForm : public TCustomResForm {
public:
    using TCustomResForm::TCustomResForm;
    void SetSidePanelsVisible(bool visible) override { PanelCalls.append(visible); }
    QList<bool> PanelCalls;
};

// A component that makes its collection on first need.
class TFormsComponent : public TOwnedFormsComponent {
public:
    TOwnedFormsCollection *GetOwnedFormsCollection() override
    {
        // The collection is made once and kept by the component, so later calls return the same
        // object and a reference to it stays valid while the component lives.
        if (!FOwnedForms)
            FOwnedForms = std::make_unique<TOwnedFormsCollection>(this);
        return FOwnedForms.get();
    }
};

// Delivers the press directly to the widget, whatever has the focus. sendEvent returns after the
// event is handled, which is why the event may live on the stack.
void PressKey(QWidget *w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

TEST(BarFormTest, ConstraintsScaleAbove96PixelsPerInch)
{
    const TSizeConstraints c{400, 300, 0, 2};
    // At 96 pixels per inch and below, the values pass through unchanged.
    EXPECT_EQ(TdxBar_Form::ScaledConstraints(c, 96, 4), c);
    EXPECT_EQ(TdxBar_Form::ScaledConstraints(c, 72, 4), c);
    // 120 ppi: value * 1.25, ties to even (2.5 -> 2), plus twice the frame less 8.
    EXPECT_EQ(TdxBar_Form::ScaledConstraints(c, 120, 4), (TSizeConstraints{500, 375, 0, 2}));
    // 6 * 1.25 = 7.5 is a tie as well and goes up to the even 8, which rules out plain truncation.
    EXPECT_EQ(TdxBar_Form::ScaledConstraints(TSizeConstraints{6, 0, 0, 0}, 120, 4).MinWidth, 8);
    // A frame of 6 adds 2 * 6 - 8 = 4 pixels to the scaled 500. With the frame of 4 above, the
    // addition is 0.
    EXPECT_EQ(TdxBar_Form::ScaledConstraints(c, 120, 6).MinWidth, 504);
}

// A form may be owned by a widget or by a plain QObject. The second cannot be a widget's Qt
// parent, yet deleting it must still free the form.
TEST(BarFormTest, OwnerFreesTheForm)
{
    QPointer<TdxBar_Form> byWidget, byObject;
    {
        QWidget window;
        auto *component = new QObject;
        byWidget = new TdxBar_Form(&window);
        byObject = new TdxBar_Form(component);
        // Even with a widget as owner, the form stays a window of its own and is not embedded.
        EXPECT_TRUE(byWidget->isWindow());
        EXPECT_EQ(byObject->Owner(), component);
        delete component;
        EXPECT_TRUE(byObject.isNull());
    }
    EXPECT_TRUE(byWidget.isNull());
}

// The first Loaded copies the global switch into ShowHint. A second call must not, or a form's own
// setting would be lost when the switch changes later.
TEST(BarFormTest, LoadedTakesTheHintSwitchOnce)
{
    ShowHintsEnabled = false;
    TdxBar_Form form;
    form.Loaded();
    ShowHintsEnabled = true;
    EXPECT_FALSE(form.ShowHint);
    form.Loaded();
    EXPECT_FALSE(form.ShowHint);
    TdxBar_Form other;
    other.show();
    // Nobody called Loaded on this form; showing it did.
    EXPECT_TRUE(other.IsLoaded());
    EXPECT_TRUE(other.ShowHint);
}

TEST(BarFormTest, HintsOfControlsFollowTheSwitch)
{
    TdxBar_Form form;
    auto *edit = new QLineEdit(&form);
    edit->setToolTip(QStringLiteral("Hinweis"));
    form.show();
    // Runs the off case first, so the global switch ends at true for the tests that follow.
    for (bool enabled : {false, true}) {
        ShowHintsEnabled = enabled;
        // A hint left over from before would look like the result of this event. The window may
        // not exist yet, hence the check.
        if (ApplicationHintWindow())
            ApplicationHintWindow()->hide();
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(edit, &help);
        // The program's hint window shows the hints.
        const TQXHintWindow *window = ApplicationHintWindow();
        EXPECT_EQ(window && window->isVisible(), enabled);
        if (enabled && window) {
            EXPECT_EQ(window->Text(), QStringLiteral("Hinweis"));
        }
    }
    ApplicationHintWindow()->hide();
}

// Panels count as shown at the start, so the first call changes nothing. Of the five calls just
// the first hide and the first show after it reach SetSidePanelsVisible.
TEST(BarFormTest, SidePanelsToggleOnlyOnChange)
{
    TCountingForm form;
    form.ShowSidePanels();
    form.HideSidePanels();
    form.HideSidePanels();
    form.ShowSidePanels();
    form.ShowSidePanels();
    EXPECT_EQ(form.PanelCalls, (QList<bool>{false, true}));
}

TEST(BarFormTest, NotifyOwnerFormGoesUpToFormsOnly)
{
    TCountingForm owner;
    auto *child = new TCountingForm(&owner);
    child->NotifyOwnerForm(7);
    EXPECT_EQ(owner.Notified, QList<int>{7});

    // The owner here is no form, so the value stops at orphan, which still records its own call.
    QObject component;
    TCountingForm orphan(&component);
    orphan.NotifyOwnerForm(3);
    EXPECT_EQ(orphan.Notified, QList<int>{3});
}

// Closing needs both conditions: CloseOnEscape switched on and a CloseQuery that agrees. The third
// row is the one case where the form disappears.
TEST(BarFormTest, EscapeClosesOnlyOnRequest)
{
    const struct {
        bool CloseOnEscape, AllowClose, StaysOpen;
    } cases[] = {{false, true, true}, {true, false, true}, {true, true, false}};
    for (const auto &c : cases) {
        TCountingForm form;
        form.CloseOnEscape = c.CloseOnEscape;
        form.AllowClose = c.AllowClose;
        form.show();
        PressKey(&form, Qt::Key_Escape);
        EXPECT_EQ(form.isVisible(), c.StaysOpen) << c.CloseOnEscape << c.AllowClose;
    }
}

TEST(BarFormTest, ContextHelpTakesTheNearestContext)
{
    QList<int> shown;
    ContextHelpHandler = [&](int context) { shown.append(context); };
    TdxBar_Form form;
    auto *panel = new QWidget(&form);
    auto *edit = new QLineEdit(panel);
    // No widget up to the form has a context yet, so there is nothing to show.
    EXPECT_FALSE(TdxBar_Form::RequestContextHelp(edit));
    SetHelpContext(&form, 12);
    SetHelpContext(panel, -1);
    // The value -1 on the panel ends the search: the form's 12 further up is not used.
    EXPECT_FALSE(TdxBar_Form::RequestContextHelp(edit));
    SetHelpContext(panel, 55);
    EXPECT_TRUE(TdxBar_Form::RequestContextHelp(edit));
    // Suppression holds for one request. The next one is swallowed and the one after it works
    // again.
    SuppressNextHelpMessage();
    EXPECT_FALSE(TdxBar_Form::RequestContextHelp(edit));
    EXPECT_TRUE(TdxBar_Form::RequestContextHelp(edit));
    // The handler refers to the local list shown, so it must be removed before the test returns.
    ContextHelpHandler = nullptr;
    EXPECT_EQ(shown, (QList<int>{55, 55}));
}

// Three presses of F1 cover the cases. Without the help button the press goes to context help.
// With it the event fires first: handled = true ends there, handled = false goes on to context
// help. That makes two clicks and two help calls with context 9.
TEST(BarFormTest, HelpButtonFiresItsEventBeforeContextHelp)
{
    QList<int> shown;
    ContextHelpHandler = [&](int context) { shown.append(context); };
    TdxBar_Form form;
    SetHelpContext(&form, 9);
    form.show();
    int clicks = 0;
    bool handle = true;
    form.OnHelpButtonClick = [&](TdxBar_Form *sender, bool &handled) {
        EXPECT_EQ(sender, &form);
        EXPECT_FALSE(handled);
        ++clicks;
        handled = handle;
    };
    PressKey(&form, Qt::Key_F1);  // without the help button: context help only
    form.SetHelpButton(true);
    PressKey(&form, Qt::Key_F1);
    handle = false;
    PressKey(&form, Qt::Key_F1);
    ContextHelpHandler = nullptr;
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(shown, (QList<int>{9, 9}));
}

TEST(BarFormTest, ResultsNoticeReplacesTheContent)
{
    ResultsAvailable = false;
    TCountingResForm form;
    form.resize(300, 120);
    // Counts clearly red pixels in a rendering of the form. grab() paints a widget that is not
    // shown, and each call makes the form paint anew, which is what triggers the panel changes
    // checked below.
    auto redPixels = [&] {
        const QImage image = form.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        return count;
    };
    // The notice is red. Its pixel count depends on font and smoothing, so a low bound is used
    // instead of an exact number.
    EXPECT_GT(redPixels(), 20);
    EXPECT_TRUE(form.SidePanelsHidden());
    ResultsAvailable = true;
    EXPECT_EQ(redPixels(), 0);
    ResultsAvailable = false;
    // Painting the notice hid the side panels, and the first painting with results brought them
    // back.
    EXPECT_EQ(form.PanelCalls, (QList<bool>{false, true}));
}

class TPickingForm : public TDockableForm {
public:
    using TDockableForm::TDockableForm;
    void Pick(const QString &text) { SelectText(text); }
};

TEST(DockableFormTest, PickedTextGoesToTheCallBack)
{
    QStringList picked;
    QObject *from = nullptr;
    TPickingForm form(nullptr, [&](QObject *sender, const QString &text, const QString &prefix) {
        from = sender;
        picked << text + QLatin1Char('|') + prefix;
    });
    form.Pick(QStringLiteral("DN 20"));
    // The prefix arrives empty, so nothing follows the bar.
    EXPECT_EQ(picked, QStringList{"DN 20|"});
    EXPECT_EQ(from, &form);
    form.SetMultiSelect(true);
    form.LocateText(QStringLiteral("DN 20"));
    // In this base class the setters have no effect on the getters: multi-select was switched on
    // and a text located, yet all five answers stay false.
    EXPECT_FALSE(form.GetMultiSelect() || form.GetTextLocated() || form.GetHotTrack() || form.GetSelectOnClick()
                 || form.GetCloseOnSelect());
    TPickingForm silent(nullptr, nullptr);
    // A form without a call-back accepts a pick and does nothing with it.
    silent.Pick(QStringLiteral("x"));
}

// Follows two forms with the same key. Duplicates are allowed, and FindForm returns the one that
// joined first.
TEST(OwnedFormsTest, FormsJoinAndLeaveTheirComponent)
{
    TFormsComponent a, b;
    auto *first = new TOwnedForm(nullptr, 5, &a);
    auto *second = new TOwnedForm(nullptr, 5, &a);
    TOwnedFormsCollection &ca = *a.GetOwnedFormsCollection();
    EXPECT_EQ(ca.Count(), 2);
    EXPECT_EQ(a.FindForm(5), first);
    // Joining twice, by the collection or by the form, must not add a second entry.
    ca.AddForm(first);
    first->SetOwnerComponent(&a);
    EXPECT_EQ(ca.Count(), 2);

    // A new owner means leaving the old collection and joining the new one in one step.
    // FindForm(5) on a then falls to second.
    first->SetOwnerComponent(&b);
    EXPECT_EQ(ca.Count(), 1);
    EXPECT_EQ(b.GetOwnedFormsCollection()->Count(), 1);
    EXPECT_EQ(first->OwnerComponent(), &b);
    EXPECT_EQ(a.FindForm(5), second);

    // Removal takes the form out and clears its owner but does not delete it, so the test has to
    // delete second itself.
    ca.RemoveByKey(5);
    EXPECT_EQ(second->OwnerComponent(), nullptr);
    EXPECT_EQ(ca.Count(), 0);
    delete second;

    delete first;
    EXPECT_EQ(b.GetOwnedFormsCollection()->Count(), 0);
}

TEST(OwnedFormsTest, WrongOwnerIsRefused)
{
    TFormsComponent a;
    QObject plain;
    TOwnedForm form(nullptr, 1, &a);
    EXPECT_EQ(MessageOf<EFormOwnerError>([&] { form.SetOwnerComponent(&plain); }), QStringLiteral("Wrong OwnerObject type"));
    // The type check comes before the form leaves its old owner, so a refused change alters
    // nothing.
    EXPECT_EQ(form.OwnerComponent(), &a);
    EXPECT_EQ(a.GetOwnedFormsCollection()->Count(), 1);
    EXPECT_EQ(MessageOf<EFormOwnerError>([&] { TOwnedFormsCollection c(&plain); }), QStringLiteral("Wrong OwnerObject type"));
    // Null is a valid owner and simply detaches the form.
    form.SetOwnerComponent(nullptr);
    EXPECT_EQ(a.GetOwnedFormsCollection()->Count(), 0);
}

TEST(OwnedFormsTest, ComponentFreesItsForms)
{
    QPointer<TOwnedForm> f1, f2;
    {
        TFormsComponent component;
        f1 = new TOwnedForm(nullptr, 1, &component);
        f2 = new TOwnedForm(nullptr, 2, &component);
        // Frees the forms but leaves the component usable: two new forms join it right after, and
        // its destructor frees those at the end of the block.
        component.FreeOwnedForms();
        EXPECT_TRUE(f1.isNull());
        f1 = new TOwnedForm(nullptr, 1, &component);
        f2 = new TOwnedForm(nullptr, 2, &component);
    }
    EXPECT_TRUE(f1.isNull());
    EXPECT_TRUE(f2.isNull());
}

} // namespace
