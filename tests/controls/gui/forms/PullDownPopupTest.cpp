// Pop-up look-up lists opened at a pull-down button of a tool bar.
#include "controls/gui/forms/BarControls.h"
#include "records/gui/LookUpList.h"
#include "records/gui/LookUpListLayout.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with two bars that both show one pull-down button; the button opens a look-up.
class ToolBarPopupTest : public ::testing::Test {
protected:
    QWidget Window;
    TdxBarManager *Manager = new TdxBarManager(&Window, QStringLiteral("BM"));
    TdxPullDownBarButton *Button = new TdxPullDownBarButton(&Window);
    TLookUp LookUp;
    // Index i selects the bar and the control on it. Both controls stand for the same Button.
    QToolBar *Bars[2] = {};
    TdxPullDownBarButtonControl *Controls[2] = {};

    void SetUp() override
    {
        for (int i = 0; i < 6; ++i)
            LookUp.AddNewItem(QStringLiteral("Eintrag %1").arg(i), QString(), i);
        Button->SetCaption(QStringLiteral("Farbe"));
        // The rectangle handed to the event is ignored and only the sender is passed on, so the
        // look-up has to find the position from the button itself.
        Button->OnPullDown = [this](QObject *sender, TSetTextEvent, const QString &, int, int, int, int) {
            LookUp.PullDown(sender, TReturnStr::rsCaption, nullptr, QString(), nullptr);
        };
        auto *layout = new QVBoxLayout(&Window);
        for (int i = 0; i < 2; ++i) {
            TdxBar *bar = Manager->AddBar(QStringLiteral("TB%1").arg(i));
            // An extra item before the button on the second bar gives the two controls different
            // horizontal positions as well, so a mix-up of bars shows in x and y.
            if (i == 1) {
                auto *item = new TdxBarItem(&Window);
                item->SetCaption(QStringLiteral("Neu"));
                bar->ItemLinks()->Add(item);
            }
            bar->ItemLinks()->Add(Button);
            Bars[i] = CreateBarControl(bar, &Window);
            layout->addWidget(Bars[i]);
            Controls[i] = Bars[i]->findChild<TdxPullDownBarButtonControl *>();
            ASSERT_NE(Controls[i], nullptr);
        }
        // Takes up the remaining height, so the bars stay at the top and do not spread over the
        // window.
        layout->addStretch();
        Window.setGeometry(100, 100, 300, 400);
        Window.show();
        // The tests compare screen coordinates, which are only reliable once the window is really
        // on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    // Closes a list that a test left open, while LookUp and the window still exist.
    void TearDown() override
    {
        if (TCustomLookUpList *popup = TCustomLookUpList::CurrentPopup())
            popup->CloseList();
        // Objects released with deleteLater are normally freed by the event loop, which does not
        // run here. Sending the deferred deletes by hand frees them before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FreePullDownTimer();
    }
    // A click on the button's control on bar i opens the list.
    TCustomLookUpList *PullDown(int i)
    {
        // Press and release in one go open the list at once, without the hold delay. The result is
        // null if nothing opened.
        QTest::mouseClick(Controls[i], Qt::LeftButton);
        return TCustomLookUpList::CurrentPopup();
    }
    static void Close(TCustomLookUpList *list)
    {
        // Callers pass the result of PullDown directly, so null has to be accepted.
        if (!list)
            return;
        list->CloseList();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QRect ScreenRect(const QWidget *control) { return QRect(control->mapToGlobal(QPoint(0, 0)), control->size()); }
};

// One button has two controls, so its rectangle depends on which of them pulled down last. Bar 1
// is used first and then bar 0, to show that the answer follows the latest use and not the order
// of creation.
TEST_F(ToolBarPopupTest, TheButtonRectangleIsThatOfTheControlThatPulledDown)
{
    QRect rect;
    // Before the first pull-down a rectangle is already available; which bar it comes from is left
    // open here.
    ASSERT_TRUE(PullDownButtonScreenRect(Button, rect));
    Close(PullDown(1));
    ASSERT_TRUE(PullDownButtonScreenRect(Button, rect));
    EXPECT_EQ(rect, ScreenRect(Controls[1]));
    Close(PullDown(0));
    ASSERT_TRUE(PullDownButtonScreenRect(Button, rect));
    EXPECT_EQ(rect, ScreenRect(Controls[0]));
    // A hidden bar gives way to the other one; no showing bar, no rectangle.
    Bars[0]->hide();
    ASSERT_TRUE(PullDownButtonScreenRect(Button, rect));
    EXPECT_EQ(rect, ScreenRect(Controls[1]));
    Bars[1]->hide();
    EXPECT_FALSE(PullDownButtonScreenRect(Button, rect));
    // Only pull-down buttons answer.
    TdxBarItem plain(&Window);
    EXPECT_FALSE(PullDownButtonScreenRect(&plain, rect));
    // The second argument is not even a bar item; the function takes a plain QObject and answers
    // false.
    EXPECT_FALSE(PullDownButtonScreenRect(&Window, rect));
}

TEST_F(ToolBarPopupTest, ThePopupOpensAtTheButtonOnItsBar)
{
    for (int i : {1, 0}) {
        SCOPED_TRACE(i);
        TCustomLookUpList *list = PullDown(i);
        ASSERT_NE(list, nullptr);
        // The list belongs to the button item, not to the control that was clicked.
        EXPECT_EQ(list->OwnerControl(), Button);
        const QRect button = ScreenRect(Controls[i]);
        QScreen *screen = QGuiApplication::screenAt(button.topLeft());
        ASSERT_NE(screen, nullptr);
        // The same placing function supplies the expected position, fed with the list's actual
        // size. The line after next checks the vertical result without it.
        const QPoint expected = PlacePopupAtOwner(button, button.topLeft(), list->size(), QPoint(),
                                                  screen->virtualGeometry().size(), QCursor::pos().x());
        EXPECT_EQ(list->pos(), expected);
        // Just below the button.
        EXPECT_EQ(list->pos().y(), button.bottom() + 1);
        if (i == 0) {
            // The list is a window of its own and would be missing from a rendering of Window.
            // Both are painted on one canvas, high enough to reach the lower end of the list.
            QImage shot(Window.size().expandedTo(QSize(300, list->y() - Window.y() + list->height())),
                        QImage::Format_ARGB32);
            // A new QImage has undefined pixels, so it needs a fill before painting.
            shot.fill(Qt::white);
            Window.render(&shot);
            // Both positions are on the screen, so their difference places the list relative to
            // the window.
            list->render(&shot, list->pos() - Window.pos());
            const QString folder = qEnvironmentVariable("ZRG_SHOTS");
            if (!folder.isEmpty())
                shot.save(folder + QStringLiteral("/toolbar-popup.png"));
        }
        Close(list);
    }
}

// Hidden controls cannot be clicked, so the event is called directly. No rectangle is found for
// the button, and the list opens without being moved.
TEST_F(ToolBarPopupTest, AButtonOnNoShowingBarLeavesTheListWhereItIs)
{
    Bars[0]->hide();
    Bars[1]->hide();
    Button->OnPullDown(Button, nullptr, QString(), 0, 0, 0, 0);
    TCustomLookUpList *list = TCustomLookUpList::CurrentPopup();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->pos(), QPoint(0, 0));
}

} // namespace
