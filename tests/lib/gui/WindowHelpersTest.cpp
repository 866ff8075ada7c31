/*
 * Checks helpers that place and measure controls, drop pending mouse input, find the monitor and
 * screen rectangle of a component, bring a control's page to the front and embed one widget in
 * another. Most tests build a small widget tree, call the helper and compare what Qt then reports.
 * The mouse test counts the events that reach its widgets, and the page tests share a line edit
 * nested in a stack inside a tab widget.
 */
#include "TestSupport.h"

#include "lib/gui/WindowHelpers.h"
#include "lib/numbers/UndefinedValues.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QWidget>
#include <memory>

namespace {

TEST(ControlHelpers, PlacesAndMeasuresControls)
{
    QWidget window;
    auto *panel = new QWidget(&window);
    auto *edit = new QWidget(panel);
    SetControlBounds(edit, 1, 2, 30, 40);
    EXPECT_EQ(edit->geometry(), QRect(1, 2, 30, 40));
    SetControlBoundsKeepHeight(edit, 5, 6, 70);
    EXPECT_EQ(edit->geometry(), QRect(5, 6, 70, 40));
    SetControlPos(edit, 8, 9);
    EXPECT_EQ(edit->geometry(), QRect(8, 9, 70, 40));

    // The second argument is the start and the third the extent, with UndefInt standing for the
    // control's own size: 10 + 70 = 80, 10 + 5 = 15, and 10 + 40 = 50 downwards. The control's
    // position, (8, 9), plays no part.
    EXPECT_EQ(RightOfControl(edit, 10, UndefInt), 80);
    EXPECT_EQ(RightOfControl(edit, 10, 5), 15);
    EXPECT_EQ(BottomOfControl(edit, 10, UndefInt), 50);
    // A hidden control yields 0 whatever the start. The window is never shown, so the results
    // above also prove that the helpers go by the control's own hidden state and not by its being
    // on screen.
    edit->hide();
    EXPECT_EQ(RightOfControl(edit, 10, 5), 0);
    EXPECT_EQ(BottomOfControl(edit, 99, UndefInt), 0);

    // The panel lies between the two, so the search must go on to the top of the tree.
    EXPECT_EQ(OwnerFormOf(edit), &window);
    EXPECT_EQ(OwnerFormOf(&window), nullptr); // not the component itself
}

class TEventCounter : public QWidget {
public:
    using QWidget::QWidget;
    int Mouse = 0;
    int Other = 0;

protected:
    // Counts events on delivery; one removed from the queue or filtered out earlier does not get
    // here.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove || e->type() == QEvent::Wheel)
            ++Mouse;
        else if (e->type() == QEvent::User)
            ++Other;
        return QWidget::event(e);
    }
};

// The caller owns the event. postEvent passes it to the queue, which deletes it, but sendEvent
// does not, so events sent directly are held in a unique_ptr.
QMouseEvent *Press()
{
    return new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
}

TEST(DeviceHelpers, FlushMouseMessagesDropsPendingMouseInputOnly)
{
    TEventCounter window;
    auto *child = new TEventCounter(&window);
    TEventCounter other;
    // Each widget gets a mouse event and a user event, so that dropping mouse input can be told
    // from emptying the whole queue.
    for (QWidget *w : {static_cast<QWidget *>(&window), static_cast<QWidget *>(child), static_cast<QWidget *>(&other)}) {
        QCoreApplication::postEvent(w, Press());
        QCoreApplication::postEvent(w, new QEvent(QEvent::User));
    }
    FlushMouseMessages(&window);
    // Input arriving before the event loop turns is dropped too.
    std::unique_ptr<QMouseEvent> late(Press());
    // sendEvent bypasses the queue, so clearing the posted events alone would not keep this press
    // from the child.
    QCoreApplication::sendEvent(child, late.get());
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions in the queue, so they are delivered here, before the
    // check that mouse input gets through again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.Mouse, 0);
    EXPECT_EQ(child->Mouse, 0);
    EXPECT_EQ(window.Other, 1);
    EXPECT_EQ(child->Other, 1);
    EXPECT_EQ(other.Mouse, 1); // other windows keep theirs

    // Afterwards mouse input arrives again.
    std::unique_ptr<QMouseEvent> later(Press());
    QCoreApplication::sendEvent(child, later.get());
    EXPECT_EQ(child->Mouse, 1);
}

TEST(WindowHelpers, MonitorOfAComponent)
{
    QWidget window;
    EXPECT_NE(MonitorOfComponent(&window), nullptr);
    EXPECT_NE(MonitorOfComponent(nullptr), nullptr);
}

TEST(WindowHelpers, ScreenRectOfComponents)
{
    // Starts out non-empty, so a helper that left it untouched for a plain object or null would
    // fail.
    QRect rect(1, 2, 3, 4);
    QObject plain;
    GetComponentScreenRect(&plain, rect);
    EXPECT_EQ(rect, QRect(0, 0, 0, 0));
    rect = QRect(1, 2, 3, 4);
    GetComponentScreenRect(nullptr, rect);
    EXPECT_EQ(rect, QRect(0, 0, 0, 0));

    QWidget window;
    window.setGeometry(100, 100, 200, 150);
    auto *child = new QWidget(&window);
    child->setGeometry(5, 6, 20, 10);
    GetComponentScreenRect(child, rect);
    EXPECT_EQ(rect.size(), QSize(20, 10));
    // The child's geometry is relative to the window, so (5, 6) has to come back in screen
    // coordinates.
    EXPECT_EQ(rect.topLeft(), window.mapToGlobal(QPoint(5, 6)));
}

// ------------------------------------------------------------------------------ pages and focus

class PagesTest : public ::testing::Test {
protected:
    // Puts Edit two levels deep, on the second page of Stack, which is itself the second page of
    // Tabs. Both start on page 0, so both must be switched to reach it. The layout and the pages
    // make Window the owner of everything created here.
    PagesTest()
    {
        auto *layout = new QVBoxLayout(&Window);
        Tabs = new QTabWidget;
        layout->addWidget(Tabs);
        Tabs->addTab(new QLabel(QStringLiteral("eins")), QStringLiteral("1"));
        Stack = new QStackedWidget;
        Tabs->addTab(Stack, QStringLiteral("2"));
        Stack->addWidget(new QLabel(QStringLiteral("a")));
        auto *page = new QWidget;
        Edit = new QLineEdit(page);
        Stack->addWidget(page);
    }
    QWidget Window;
    QTabWidget *Tabs;
    QStackedWidget *Stack;
    QLineEdit *Edit;
};

TEST_F(PagesTest, ShowsEveryPageThatHoldsTheControl)
{
    ASSERT_EQ(Tabs->currentIndex(), 0);
    ASSERT_EQ(Stack->currentIndex(), 0);
    EXPECT_TRUE(ShowControlPages(Edit));
    EXPECT_EQ(Tabs->currentIndex(), 1);
    EXPECT_EQ(Stack->currentIndex(), 1);
    EXPECT_FALSE(ShowControlPages(nullptr));
}

TEST_F(PagesTest, FocusesTheControl)
{
    // Keyboard focus needs an active window, so it is shown and activated before the helper is
    // called.
    Window.show();
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    EXPECT_TRUE(FocusControlOnPage(Edit));
    EXPECT_EQ(Tabs->currentIndex(), 1);
    // Activation can arrive late through the event loop, so focus is awaited for up to 1000 ms.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Edit->hasFocus(); }, 1000));
    EXPECT_FALSE(FocusControlOnPage(nullptr));
}

TEST(WindowHelpers, EmbedFormFillsTheParent)
{
    QWidget parent;
    parent.resize(400, 300);
    // The dialog flag and the missing parent make this a top-level window, which embedding must
    // turn into a plain child.
    auto *form = new QWidget(nullptr, Qt::Dialog);
    EmbedForm(form, &parent, true);
    EXPECT_EQ(form->parentWidget(), &parent);
    EXPECT_FALSE(form->isWindow());
    ASSERT_NE(parent.layout(), nullptr);
    EXPECT_GE(parent.layout()->indexOf(form), 0);
    // isHidden reads the widget's own state; isVisible would be false here because the parent is
    // never shown.
    EXPECT_FALSE(form->isHidden());
    EmbedForm(form, &parent, true); // already embedded: nothing more
    EXPECT_EQ(parent.layout()->count(), 1);

    auto *hidden = new QWidget;
    QWidget other;
    EmbedForm(hidden, &other, false);
    EXPECT_TRUE(hidden->isHidden());
}

} // namespace
