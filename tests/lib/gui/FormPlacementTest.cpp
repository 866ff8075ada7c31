/*
 * Checks how positions and sizes of widgets are saved to the settings store and restored, under
 * ControlSize and then the widget's object name or a name given by the caller. The fixture's
 * window is F_Test at (10, 20) with 300 x 200. Tests either save it and look at the stored values,
 * or write values with Store and load them into a window. The windows are not shown, so the checks
 * compare the geometry and state that Qt holds for them. Cases at the edges are computed from the
 * desktop size and so do not rely on one screen resolution.
 */
#include "SettingsStoreFixture.h"

#include "lib/gui/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

class WindowPlacementTest : public SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        Window.setObjectName(QStringLiteral("F_Test"));
        Window.move(10, 20);
        Window.resize(300, 200);
    }
    // The virtual geometry spans all screens that form one desktop, so it can be larger than the
    // primary screen.
    static QSize Desktop() { return QGuiApplication::primaryScreen()->virtualGeometry().size(); }
    static void Store(const QString &ident, int value)
    {
        WriteSettingInt(value, QStringLiteral("ControlSize\\F_Test"), ident, skUserEdition);
    }
    static bool Exists(const QString &ident)
    {
        // The store is asked with slashes, while the read and write functions take the section
        // with a backslash; both reach the same entry.
        return SettingsStore(skUserEdition)->contains(QStringLiteral("ControlSize/F_Test/") + ident);
    }
    QWidget Window;
};

TEST_F(WindowPlacementTest, NormalWindowRoundTrips)
{
    SaveFormPlacement(&Window, skUserEdition);
    Restart();
    // A second window with the same object name, which is what ties it to the values saved for the
    // first.
    QWidget other;
    other.setObjectName(QStringLiteral("F_Test"));
    LoadFormPlacement(&other, skUserEdition);
    EXPECT_EQ(other.geometry(), QRect(10, 20, 300, 200));
    EXPECT_FALSE(other.windowState().testFlag(Qt::WindowMaximized));
    // The default is true, so a false result proves that the flag was really written.
    EXPECT_FALSE(ReadSettingBool(QStringLiteral("ControlSize\\F_Test"), QStringLiteral("Maximized"), skUserEdition, true));
}

TEST_F(WindowPlacementTest, MaximisedWindowKeepsTheNormalBounds)
{
    SaveFormPlacement(&Window, skUserEdition);
    // The first save stored 10, 20, 300 and 200. The second one happens while maximised and may
    // change only the flag, so these bounds must not reach the store.
    Window.setGeometry(1, 2, 3, 4);
    Window.setWindowState(Qt::WindowMaximized);
    SaveFormPlacement(&Window, skUserEdition);
    EXPECT_TRUE(ReadSettingBool(QStringLiteral("ControlSize\\F_Test"), QStringLiteral("Maximized"), skUserEdition, false));
    EXPECT_EQ(ReadSettingInt(QStringLiteral("ControlSize\\F_Test"), QStringLiteral("Left"), skUserEdition, 0), 10);
    EXPECT_EQ(ReadSettingInt(QStringLiteral("ControlSize\\F_Test"), QStringLiteral("Width"), skUserEdition, 0), 300);
}

TEST_F(WindowPlacementTest, LoadingMaximisedSetsPositionOnly)
{
    WriteSettingBool(true, QStringLiteral("ControlSize\\F_Test"), QStringLiteral("Maximized"), skUserEdition);
    Store(QStringLiteral("Left"), 100);
    Store(QStringLiteral("Top"), 50);
    Store(QStringLiteral("Width"), 640);
    Store(QStringLiteral("Height"), 480);
    LoadFormPlacement(&Window, skUserEdition);
    EXPECT_TRUE(Window.windowState().testFlag(Qt::WindowMaximized));
    // The stored 640 x 480 is ignored: the window keeps its own 300 x 200 as the size it returns
    // to.
    EXPECT_EQ(Window.normalGeometry(), QRect(100, 50, 300, 200));
    EXPECT_TRUE(Window.testAttribute(Qt::WA_Moved));
}

TEST_F(WindowPlacementTest, LoadingClampsToConstraintsAndDesktop)
{
    const QSize desktop = Desktop();
    ASSERT_TRUE(desktop.isValid());
    // The size is limited by the desktop and the widget's own minimum and maximum, and the
    // position then by that final size. On a desktop 1920 wide, Left 4920 with width 250 becomes
    // 1920 - 250 = 1670. Negative positions are not corrected. A 0 in MinWidth or MaxHeight means
    // that no limit is set.
    const struct {
        const char *What;
        int Left, Top, Width, Height;
        int MinWidth, MaxHeight;
        QRect Expected;
    } cases[] = {
        {"inside", 30, 40, 250, 150, 0, 0, QRect(30, 40, 250, 150)},
        {"right of the desktop", desktop.width() + 3000, 40, 250, 150, 0, 0,
         QRect(desktop.width() - 250, 40, 250, 150)},
        {"below the desktop", 30, desktop.height() + 1, 250, 150, 0, 0, QRect(30, desktop.height() - 150, 250, 150)},
        {"negative position kept", -300, -20, 250, 150, 0, 0, QRect(-300, -20, 250, 150)},
        {"minimum width", 30, 40, 100, 150, 400, 0, QRect(30, 40, 400, 150)},
        {"maximum height", 30, 40, 250, 150, 0, 120, QRect(30, 40, 250, 120)},
        {"wider than the desktop", 0, 0, desktop.width() + 500, 150, 0, 0, QRect(0, 0, desktop.width(), 150)},
    };
    for (const auto &c : cases) {
        // A new window for each case, so that a minimum or maximum does not carry over to the
        // next.
        QWidget window;
        window.setObjectName(QStringLiteral("F_Test"));
        if (c.MinWidth)
            window.setMinimumWidth(c.MinWidth);
        if (c.MaxHeight)
            window.setMaximumHeight(c.MaxHeight);
        Store(QStringLiteral("Left"), c.Left);
        Store(QStringLiteral("Top"), c.Top);
        Store(QStringLiteral("Width"), c.Width);
        Store(QStringLiteral("Height"), c.Height);
        LoadFormPlacement(&window, skUserEdition);
        EXPECT_EQ(QRect(window.pos(), window.size()), c.Expected) << c.What;
    }
}

TEST_F(WindowPlacementTest, WithoutSizeKeepsTheCurrentSize)
{
    Store(QStringLiteral("Left"), 70);
    Store(QStringLiteral("Top"), 80);
    Store(QStringLiteral("Width"), 640);
    Store(QStringLiteral("Height"), 480);
    LoadFormPlacementEx(&Window, false, skUserEdition);
    EXPECT_EQ(QRect(Window.pos(), Window.size()), QRect(70, 80, 300, 200));
}

TEST_F(WindowPlacementTest, ChildWidgetKeepsPositionAndSizeOnly)
{
    QWidget parent;
    // A widget with a parent is not a window and gets no Maximized entry. The section is the name
    // passed in, not the object name.
    QWidget *child = new QWidget(&parent);
    child->setObjectName(QStringLiteral("P_Child"));
    child->setGeometry(5, 6, 70, 80);
    SaveFormPlacementAs(child, QStringLiteral("Child"), skUserEdition);
    EXPECT_FALSE(SettingsStore(skUserEdition)->contains(QStringLiteral("ControlSize/Child/Maximized")));
    child->setGeometry(0, 0, 10, 10);
    LoadFormPlacementAs(child, QStringLiteral("Child"), true, skUserEdition);
    EXPECT_EQ(child->geometry(), QRect(5, 6, 70, 80));
}

TEST_F(WindowPlacementTest, PositionOnly)
{
    SaveFormPosition(&Window, skUserEdition);
    EXPECT_TRUE(Exists(QStringLiteral("Left")));
    EXPECT_FALSE(Exists(QStringLiteral("Width")));
    Restart();
    // Only Left is overwritten, so Top 20 still comes from the save. No size is stored, so the
    // current width of 300 decides how far the window is pulled back.
    Store(QStringLiteral("Left"), Desktop().width() + 10);
    LoadFormPosition(&Window, skUserEdition);
    EXPECT_EQ(Window.pos(), QPoint(Desktop().width() - 300, 20));
    EXPECT_EQ(Window.size(), QSize(300, 200));
}

} // namespace
