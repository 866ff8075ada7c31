// The message panel's drawing and the help window, floating and docked. A screenshot of the
// floating help window is saved to $ZRG_SHOTS.
#include "../FakeDrawingServices.h"
#include "controls/gui/hints/HelpWindow.h"
#include "lib/system/LibHooks.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// The part between the two currency signs names the picture: item SYSPIC.Block, drawn at scale 1.
// The fixture registers that item with the fake services.
const QString KPictureText = QStringLiteral("Vorlauftemperatur \u00A4SYSPIC.Block%S1\u00A4");

class HelpWindowFixture : public ::testing::Test {
protected:
    // The caption hook is global. It is saved in the initialiser, before the body replaces it with
    // a fixed caption.
    HelpWindowFixture() : FCaption(LibHooks().ProgramCaption)
    {
        Scope.Fake->Items[QStringLiteral("SYSPIC.Block")] = &Block;
        Scope.Fake->Blocks.insert(&Block, 1.5);
        LibHooks().ProgramCaption = [] { return QStringLiteral("Tov ZRG"); };
    }
    // The help windows go first, while the fake services and the caption hook are still in place.
    // Deleting a null pointer is harmless, so a test need not have opened either window.
    ~HelpWindowFixture() override
    {
        delete FloatingHelp();
        delete DockedHelp();
        LibHooks().ProgramCaption = FCaption;
    }
    TFakeDrawingScope Scope;
    TFakeCatItem Block;

private:
    std::function<QString()> FCaption;
};

} // namespace

// The order matters: UpdateDrawing decides on the picture and its size, and ArrangeControls then
// places the label by that result.
TEST_F(HelpWindowFixture, TheDrawingFollowsTheTextAndMovesTheLabel)
{
    TF_CustomMessage panel;
    panel.resize(400, 200);
    panel.SetMsgType(0);
    panel.SetHelpText(QStringLiteral("Ohne Bild"));
    panel.UpdateDrawing();
    panel.ArrangeControls();
    // The panel is never shown, so isVisible() would be false in every case. isHidden() tells
    // whether the picture itself was switched off.
    EXPECT_TRUE(panel.Pic_Drawing->isHidden());
    EXPECT_EQ(panel.L_Help->x(), 6); // no picture: no room kept for one

    panel.SetMsgType(0x40);
    panel.ArrangeControls();
    // With a message icon the label moves right by the 32 pixels of the icon plus the gaps: 14 +
    // 32 + 6 = 52.
    EXPECT_EQ(panel.L_Help->x(), 14 + 32 + 6);

    // A 3:2 block at scale 1: 130 wide, 86 high, less 5 pixels on each side.
    panel.SetMsgType(0);
    panel.SetHelpText(KPictureText);
    panel.UpdateDrawing();
    ASSERT_FALSE(panel.Pic_Drawing->isHidden());
    EXPECT_EQ(panel.Pic_Drawing->size(), QSize(120, 76));
    panel.ArrangeControls();
    EXPECT_EQ(panel.Pic_Drawing->pos(), QPoint(8, 8));
    EXPECT_EQ(panel.L_Help->x(), 14 + 120 + 6);

    // A narrow window shrinks the drawing to its width less 8 pixels.
    panel.resize(108, 200);
    panel.UpdateDrawing();
    // 108 - 8 leaves 100 for the framed drawing, and the 5 pixels on each side leave 90 for the
    // picture.
    EXPECT_EQ(panel.Pic_Drawing->width(), 100 - 10);
}

TEST_F(HelpWindowFixture, FloatingHelpShowsTheLongPartOnTop)
{
    TF_Help *help = ShowFloatingHelp(nullptr);
    ASSERT_EQ(FloatingHelp(), help);
    EXPECT_TRUE(help->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Tov ZRG - Hilfe"));
    EXPECT_EQ(ShowFloatingHelp(nullptr), help); // one at a time

    ShowHelpHint(QStringLiteral("Vorlauf|Die !BVorlauftemperatur!b des Heizkreises in °C."));
    // The hint holds a short and a long part, split by the bar. The window shows the long one with
    // its markup codes still in the text.
    EXPECT_EQ(help->L_Help->text(), QStringLiteral("Die !BVorlauftemperatur!b des Heizkreises in °C."));
    help->resize(320, 140);
    const QString shots = qEnvironmentVariable("ZRG_SHOTS");
    if (!shots.isEmpty())
        help->grab().save(shots + QStringLiteral("/help_window.png"));

    // Closing frees it and clears the reference.
    QPointer<TF_Help> guard(help);
    help->close();
    // Closing only schedules the deletion. Without a running event loop it has to be carried out
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(FloatingHelp(), nullptr);
}

// The first window stores its placement when destroyed at the end of the block, and a new one
// reads it back. Just the size is compared.
TEST_F(HelpWindowFixture, PlacementComesBackAfterARestart)
{
    {
        TF_Help help;
        help.setGeometry(120, 90, 333, 222);
    }
    TF_Help again;
    EXPECT_EQ(again.size(), QSize(333, 222));
}

TEST_F(HelpWindowFixture, DockingTakesThePanelAndAnotherOwnerReplacesIt)
{
    QObject first, second;
    QFrame panel;
    QPalette p = panel.palette();
    // An unusual colour makes sure that the match below comes from the panel and not from a
    // default palette.
    p.setColor(panel.backgroundRole(), QColor(0xE0, 0xF0, 0xD0));
    panel.setPalette(p);
    panel.resize(300, 200);
    TF_Help *docked = ShowHelpInPanel(&first, &panel);
    ASSERT_EQ(DockedHelp(), docked);
    EXPECT_EQ(docked->parentWidget(), &panel);
    EXPECT_FALSE(docked->isWindow());
    EXPECT_EQ(docked->palette().color(QPalette::Window), QColor(0xE0, 0xF0, 0xD0));
    EXPECT_EQ(ShowHelpInPanel(&first, &panel), docked); // same owner: kept

    QPointer<TF_Help> old(docked);
    TF_Help *other = ShowHelpInPanel(&second, &panel);
    // The old window is gone without deferred deletes being sent, so it was deleted directly.
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(other->Owner(), &second);
    EXPECT_EQ(DockedHelp(), other);
}
