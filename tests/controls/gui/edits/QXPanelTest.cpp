// The panel that takes its colour and font from a shared style.
#include "controls/gui/edits/QXControls.h"
#include "platform/ControlStyle.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

QFont StyleFont(int points, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

TEST(QXPanelStyle, ThePanelTakesAndFollowsItsStyle)
{
    TControlStyle first, second;
    first.SetColor(QColor(190, 249, 252));
    first.SetFont(StyleFont(9, true));
    second.SetColor(QColor(255, 183, 183));
    second.SetFont(StyleFont(12, false));

    TQXPanel panel;
    const QColor ownColor = panel.Color();
    EXPECT_EQ(panel.Style(), nullptr);
    panel.SetStyle(&first);
    EXPECT_EQ(panel.Style(), &first);
    EXPECT_EQ(panel.Color(), QColor(190, 249, 252));
    EXPECT_EQ(panel.font(), StyleFont(9, true));
    EXPECT_TRUE(first.HasListener(&panel));

    first.SetColor(QColor(1, 2, 3));
    first.SetFont(StyleFont(10, false));
    EXPECT_EQ(panel.Color(), QColor(1, 2, 3));
    EXPECT_EQ(panel.font(), StyleFont(10, false));

    // A new style: the panel leaves the old one and no longer follows it.
    panel.SetStyle(&second);
    EXPECT_FALSE(first.HasListener(&panel));
    EXPECT_TRUE(second.HasListener(&panel));
    first.SetColor(QColor(9, 9, 9));
    EXPECT_EQ(panel.Color(), QColor(255, 183, 183));
    EXPECT_EQ(panel.font(), StyleFont(12, false));

    // No style: the panel keeps what it has and follows nothing.
    panel.SetStyle(nullptr);
    EXPECT_EQ(panel.Style(), nullptr);
    EXPECT_FALSE(second.HasListener(&panel));
    second.SetColor(QColor(4, 4, 4));
    EXPECT_EQ(panel.Color(), QColor(255, 183, 183));
    EXPECT_NE(panel.Color(), ownColor);
}

TEST(QXPanelStyle, StyleAndPanelMayGoInEitherOrder)
{
    // The style goes first: the panel forgets it.
    TQXPanel panel;
    {
        TControlStyle style;
        style.SetColor(Qt::yellow);
        panel.SetStyle(&style);
    }
    EXPECT_EQ(panel.Style(), nullptr);
    EXPECT_EQ(panel.Color(), QColor(Qt::yellow));
    panel.SetStyle(nullptr);

    // The panel goes first: the style no longer tells it anything.
    TControlStyle style;
    auto other = std::make_unique<TQXPanel>();
    other->SetStyle(&style);
    EXPECT_TRUE(style.HasListener(other.get()));
    const TControlStyleListener *gone = other.get();
    other.reset();
    EXPECT_FALSE(style.HasListener(gone));
    style.SetColor(Qt::red);
}

TEST(QXPanelStyle, SeveralPanelsFollowOneStyle)
{
    TControlStyle style;
    TQXPanel a, b;
    a.SetStyle(&style);
    b.SetStyle(&style);
    a.SetStyle(&style);
    style.SetColor(QColor(36, 206, 45));
    EXPECT_EQ(a.Color(), QColor(36, 206, 45));
    EXPECT_EQ(b.Color(), QColor(36, 206, 45));
}

TEST(QXPanelStyle, PaintsInTheStyleColourWithAMarkedUpCaption)
{
    TControlStyle style;
    style.SetColor(QColor(198, 244, 200));
    style.SetFont(StyleFont(10, false));
    TQXPanel panel;
    panel.resize(220, 40);
    panel.SetStyle(&style);
    panel.SetCaption(QStringLiteral("Heizk\u00F6rper !Bfett!b"));
    const QImage shot = panel.grab().toImage();
    const QString folder = qEnvironmentVariable("ZRG_SHOTS");
    if (!folder.isEmpty())
        shot.save(folder + QStringLiteral("/panel-style.png"));
    const qreal dpr = shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(int(5 * dpr), int(5 * dpr)), QColor(198, 244, 200));
    // The raised bevel: a light top edge.
    EXPECT_NE(shot.pixelColor(int(100 * dpr), 0), QColor(198, 244, 200));
}

} // namespace
