/*
 * Checks the window that a drawing command opens: where it is docked, what it shows and who frees
 * it. The fixture installs the window functions, and the tests then set CommandHostControl() and
 * call ShowCommandWindow, or trigger act_Move, which leads to the same window. CommandWindow() is
 * the shared state, so a test reads it again after each change of host. The host must be set
 * before a command is shown, because it decides the parent of the window.
 */
#include "graph/gui/F_Command.h"

#include "controls/gui/databound/QXDBLabels.h"
#include "graph/module/DM_Graph.h"
#include "graph/config/DrawConfig.h"
#include "graph/module/DrawingActions.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "graph/gui/F_Magnifier.h"
#include "project/items/ProjectItemServices.h"
#include "DrawWndShot.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>

namespace {

class F_CommandTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so Hooks and Host already hold the earlier global
    // values when the installation changes them.
    F_CommandTest() { InstallMagnifierAndCommandWindows(); }
    // Needed for a window without a host, which no parent frees. Where a host has already taken
    // its window along, CommandWindow() is null and the delete does nothing.
    ~F_CommandTest() override { delete CommandWindow(); }

    TDrawToolStateScope Tools;
    TScopedValue<TPictureEditHooks> Hooks{PictureEditHooks()};
    TScopedValue<QPointer<QWidget>> Host{CommandHostControl()};
    std::unique_ptr<TDM_Graph> Module = std::make_unique<TDM_Graph>();
};

TEST_F(F_CommandTest, TheMoveCommandShowsItsWindowDockedInTheHost)
{
    QWidget host;
    host.resize(240, 120);
    CommandHostControl() = &host;
    // The command moves the elements of the active drawing.
    TVectPicture picture;
    TDrawWnd drawing;
    drawing.SetPicture(&picture);
    GlobalDrawConfig().SetActiveWindow(&drawing);
    // Declared after the drawing, so it runs first on leaving the test, also after a failed
    // ASSERT, and the global configuration keeps no pointer to a destroyed window.
    const auto noActive = qScopeGuard([] { GlobalDrawConfig().SetActiveWindow(nullptr); });
    // The enabled state is read from the action below, so it is refreshed after the active window
    // has changed.
    DrawingActions()->UpdateActions();
    ASSERT_TRUE(DrawingActions()->act_Move->isEnabled());
    DrawingActions()->act_Move->trigger();
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 25);
    EXPECT_EQ(Module->CommandNo, 13);
    TF_Command *window = CommandWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &host);
    EXPECT_FALSE(window->isWindow()) << "docked, not a window of its own";
    EXPECT_EQ(window->Command(), 13);
    EXPECT_EQ(window->L_Command->text(), QStringLiteral("Verschieben"));
    // The command record's label field is shown by its caption.
    QStringList texts;
    for (QWidget *control : window->FieldControls())
        if (auto *label = qobject_cast<TCustomDBCaptionLabel *>(control))
            texts << label->GetLabelText();
    EXPECT_TRUE(texts.contains(QStringLiteral("Elemente verschieben"))) << texts.join(u',').toStdString();

    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QImage shot = host.grab().toImage();
    KeepShot(shot, "f_command");
    shot.save(QStringLiteral("/tmp/w4-mag-command.png"));
    // Counts pixels with a grey value below 80 of 255; more than 30 of them prove written text
    // without tying the test to a font.
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 80;
    EXPECT_GT(dark, 30) << "the caption and the field are written";
}

TEST_F(F_CommandTest, OneWindowPerHostAndTheHostFreesIt)
{
    auto first = std::make_unique<QWidget>();
    CommandHostControl() = first.get();
    ShowCommandWindow(13, QStringLiteral("&Verschieben"));
    // A QPointer turns null when its window is destroyed, which lets the test see the freeing
    // without touching a dead object.
    QPointer<TF_Command> window = CommandWindow();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->L_Command->text(), QStringLiteral("Verschieben")) << "accelerator marks are no text";

    // The next command in the same host reuses the window.
    ShowCommandWindow(7, QStringLiteral("Anders"));
    EXPECT_EQ(CommandWindow(), window.data());
    EXPECT_EQ(window->Command(), 7);

    // Another host: the window of the first one is freed first.
    QWidget second;
    CommandHostControl() = &second;
    ShowCommandWindow(13, QStringLiteral("Verschieben"));
    EXPECT_TRUE(window.isNull());
    ASSERT_NE(CommandWindow(), nullptr);
    EXPECT_EQ(CommandWindow()->parentWidget(), &second);

    // Back in the first host, then that host goes: so does its window.
    CommandHostControl() = first.get();
    ShowCommandWindow(13, QStringLiteral("Verschieben"));
    window = CommandWindow();
    first.reset();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(CommandWindow(), nullptr);
}

TEST_F(F_CommandTest, WithoutAHostTheWindowFloats)
{
    CommandHostControl() = nullptr;
    ShowCommandWindow(13, QStringLiteral("Verschieben"));
    ASSERT_NE(CommandWindow(), nullptr);
    EXPECT_TRUE(CommandWindow()->isWindow());
    EXPECT_EQ(CommandWindow()->windowTitle(), QStringLiteral("Verschieben"));
}

} // namespace
