/*
 * Operates the modal message boxes as a user would and checks the returned code, the texts, the
 * buttons and the layout, and also the help shown on F1 from a widget's tool tip. A box call does
 * not return until the box is closed, so a modal test first queues its action with WhenBoxShows,
 * then makes the call and finally checks what the action noted. A capture object records the
 * requests meanwhile. The layout test builds its box directly and never shows it.
 */
#include "controls/gui/dialogs/CustomMessage.h"
#include "controls/gui/dialogs/MessageBoxExt.h"
#include "controls/gui/dialogs/SystemButtons.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

// Acts on the message window once it is shown modally.
void WhenBoxShows(std::function<void(TF_MessageBoxExt &)> act)
{
    // The timer fires only once an event loop runs, which is the box's own loop, so this must be
    // called before the box is opened. The action is copied into the timer, and the test's locals
    // it refers to stay alive because the test is still waiting in the box call.
    QTimer::singleShot(0, [act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<TF_MessageBoxExt *>(w); box && box->isVisible()) {
                act(*box);
                return;
            }
        }
        // Reached when no visible box was found, so an action that never ran is reported as a
        // failure.
        ADD_FAILURE() << "no message window shown";
    });
}

TEST(MessageWindowTest, ReturnsThePressedButton)
{
    TMessageCapture capture(true);
    QStringList captions;
    QString shownText;
    WhenBoxShows([&](TF_MessageBoxExt &box) {
        for (QPushButton *b : box.Buttons())
            captions << b->text();
        shownText = box.MessagePanel->L_Help->text();
        box.ButtonOf(mrNo)->click();
    });
    // The argument "R1|R2" appears in the box as two lines: the bar becomes a line break, as the
    // expected text below shows.
    EXPECT_EQ(ConfirmCancelBoxFmt(199742, {"R1|R2"}), mrNo);
    EXPECT_EQ(captions, (QStringList{"Ja", "Nein", "Abbrechen"}));
    EXPECT_EQ(shownText, QStringLiteral("Das Symbol !BR1\nR2!b enthält mehr als 5 Zeichen."));
    ASSERT_EQ(capture.Requests.size(), 1);
    EXPECT_TRUE(capture.Requests[0].Shown);
}

TEST(MessageWindowTest, EscapeAnswersCancelEvenWithoutCancelButton)
{
    TMessageCapture capture(true);
    WhenBoxShows([](TF_MessageBoxExt &box) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&box, &esc);
    });
    EXPECT_EQ(InfoBoxText(QStringLiteral("Fertig.")), mrCancel);
}

TEST(MessageWindowTest, EnterPressesTheFocusedButton)
{
    TMessageCapture capture(true);
    WhenBoxShows([](TF_MessageBoxExt &box) {
        QPushButton *no = box.ButtonOf(mrNo);
        no->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The key goes to the focused No button and not to the box, and the answer must be that
        // button's own code.
        QApplication::sendEvent(no, &enter);
    });
    EXPECT_EQ(ConfirmBox(199741), mrNo);
}

TEST(MessageWindowTest, ExtraButtonsFollowTheStandardOnes)
{
    TMessageCapture capture(true);
    QList<int> codes;
    WhenBoxShows([&](TF_MessageBoxExt &box) {
        for (QPushButton *b : box.Buttons())
            codes << ButtonTag(b);
        box.ButtonOf(mrHelp)->click();
    });
    // The kind supplies Yes and No, and the extra codes follow in the order given. The code 99
    // yields no button and is passed over, which leaves four.
    EXPECT_EQ(ShowMessageBox(QStringLiteral("x"), QStringLiteral("c"), 0x14, {mrHelp, 99, mrClose}), mrHelp);
    EXPECT_EQ(codes, (QList<int>{mrYes, mrNo, mrHelp, mrClose}));

    codes.clear();
    WhenBoxShows([&](TF_MessageBoxExt &box) {
        for (QPushButton *b : box.Buttons())
            codes << ButtonTag(b);
        box.ButtonOf(mrSkipAll)->click();
    });
    // This kind has no standard buttons, so the extra one stands alone.
    EXPECT_EQ(ShowMessageBox(QStringLiteral("x"), QStringLiteral("c"), 0x0D, {mrSkipAll}), mrSkipAll);
    EXPECT_EQ(codes, QList<int>{mrSkipAll});
}

TEST(MessageWindowTest, LayoutPutsButtonsBottomRightBelowTheSeparator)
{
    // Two lengths are tried because the twentyfold text has to wrap, while the short one leaves
    // the box at its small size.
    const QString longText = QStringLiteral("Die Heizlast des Raumes wurde geändert. ").repeated(20);
    for (const QString &text : {QStringLiteral("Kurz."), longText}) {
        TF_MessageBoxExt box(nullptr, QStringLiteral("c"), text, 0x33, {});
        const QList<QPushButton *> buttons = box.Buttons();
        ASSERT_EQ(buttons.size(), 3);
        const QPushButton *last = buttons.last();
        // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge.
        // The margin to the box is 8 and the gap between buttons is 6.
        EXPECT_EQ(last->geometry().right() + 1, box.width() - 8);
        EXPECT_EQ(last->geometry().bottom() + 1, box.height() - 8);
        for (int i = 1; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->x(), buttons[i - 1]->geometry().right() + 1 + 6);
        EXPECT_EQ(box.Shape->y(), box.MessagePanel->height());
        EXPECT_LT(box.Shape->y(), buttons[0]->y());
        EXPECT_EQ(box.Shape->width(), box.width() - 2);
        // The label must be at least as high as its wrapped text needs at its width, or the last
        // lines would be cut off.
        EXPECT_GE(box.MessagePanel->L_Help->height(),
                  box.MessagePanel->L_Help->heightForWidth(box.MessagePanel->L_Help->width()));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("c"));
    }
}

TEST(HintHelpTest, F1ShowsTheLongPartOfTheHint)
{
    QWidget top;
    auto *panel = new QWidget(&top);
    auto *edit = new QWidget(panel);
    SetHelpContext(panel, 42);
    int contextDuringBox = 0;
    TMessageCapture capture(true);
    // Setting a null hook returns the one installed by the capture. The new hook wraps it and
    // passes each request on, so requests are still recorded while the help context is read at
    // that very moment.
    TMessageCaptureHook inner = SetMessageCaptureHook(nullptr);
    SetMessageCaptureHook([&](const TMessageBoxRequest &r) {
        contextDuringBox = HelpContextOf(panel);
        inner(r);
    });
    // No window opens now, so nobody has to answer one, yet the request still reaches the hook.
    MessageSwitches().ShowMessages = false;

    int key = Qt::Key_F2;
    edit->setToolTip(QStringLiteral("Kurz|Lange Erklärung"));
    EXPECT_TRUE(HandleHintHelpKey(edit, key));
    // The function returns true in all three calls of this test. Whether the key was used shows
    // only in the variable: it becomes 0 when help was shown and keeps its value otherwise.
    EXPECT_EQ(key, Qt::Key_F2);
    EXPECT_TRUE(capture.Requests.isEmpty());

    key = Qt::Key_F1;
    SetHintTextResolver([](const QString &hint) { return hint + QStringLiteral("!"); });
    EXPECT_TRUE(HandleHintHelpKey(edit, key));
    // The resolver is shared beyond this test, so it is taken out again right after use.
    SetHintTextResolver(nullptr);
    EXPECT_EQ(key, 0);
    ASSERT_EQ(capture.Requests.size(), 1);
    EXPECT_EQ(capture.Requests[0].Text, QStringLiteral("Lange Erklärung!"));
    EXPECT_EQ(capture.Requests[0].Caption, MessageCaption(mcHelp));
    // While the box is up, the context of the widget's parent is -1, and afterwards it is 42
    // again.
    EXPECT_EQ(contextDuringBox, -1);
    EXPECT_EQ(HelpContextOf(panel), 42);

    key = Qt::Key_F1;
    // A long part made of a blank counts as no help: no request is made and F1 is left for others.
    edit->setToolTip(QStringLiteral("Kurz| "));
    EXPECT_TRUE(HandleHintHelpKey(edit, key));
    EXPECT_EQ(key, Qt::Key_F1);
    EXPECT_EQ(capture.Requests.size(), 1);
}

} // namespace
