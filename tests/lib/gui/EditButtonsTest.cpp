// The buttons of edit controls: spin halves, dots and the drawing through the widget style.
#include "lib/gui/EditButtons.h"
#include "platform/SystemColors.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(EditButtons, SpinHalvesMeetByTheRoundedHalfHeight)
{
    const struct {
        int Height;
        int H;
    } cases[] = {{20, 10}, {5, 2}, {7, 4}, {9, 4}, {11, 6}};
    for (const auto &c : cases) {
        const QRect rect(3, 10, 15, c.Height);
        QRect upper, lower;
        SpinButtonHalves(rect, upper, lower);
        const int bottom = rect.top() + rect.height();
        EXPECT_EQ(upper.top(), rect.top()) << c.Height;
        EXPECT_EQ(upper.top() + upper.height(), bottom - c.H) << c.Height;
        EXPECT_EQ(lower.top(), rect.top() + c.H) << c.Height;
        EXPECT_EQ(lower.top() + lower.height(), bottom) << c.Height;
    }
    // Height 5 (H 2): the halves share a row; height 7 (H 4): a row lies between them.
    QRect upper, lower;
    SpinButtonHalves(QRect(0, 0, 10, 5), upper, lower);
    EXPECT_EQ(upper.top() + upper.height() - lower.top(), 1);
    SpinButtonHalves(QRect(0, 0, 10, 7), upper, lower);
    EXPECT_EQ(lower.top() - (upper.top() + upper.height()), 1);
}

TEST(EditButtons, DotsLieSymmetricallyOnOneLine)
{
    int y, x1, x2, x3, radius;
    EditButtonDots(QRect(0, 0, 17, 20), y, x1, x2, x3, radius);
    EXPECT_EQ(y, 15);   // bottom 20 - round(20 / 4)
    EXPECT_EQ(x1, 8);   // round(17 / 2) with halves to even
    EXPECT_EQ(x2, 3);   // round(17 / 5)
    EXPECT_EQ(x3, 13);  // 2 * 8 - 0 - 3
    EXPECT_EQ(radius, 1);
    EditButtonDots(QRect(0, 0, 9, 20), y, x1, x2, x3, radius);
    EXPECT_EQ(radius, 0); // trunc((9 - 2) / 8) = 0: single pixels
}

TEST(EditButtons, DisabledDotsAreEmbossedAndButtonsDraw)
{
    QImage image(4 * 20, 22, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawEditButton(painter, QRect(0, 0, 17, 20), TBtnStyleAll::btnsDots, 0, false, false);
    DrawEditButton(painter, QRect(20, 0, 17, 20), TBtnStyleAll::btnsSpin, 0, true, false);
    DrawEditButton(painter, QRect(40, 0, 17, 20), TBtnStyleAll::btnsArrowDown, 0, true, false);
    DrawEditButton(painter, QRect(60, 0, 17, 20), TBtnStyleAll::btnsDots, 0, true, false);
    painter.end();
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty())
        image.scaled(image.size() * 4).save(QDir(folder).filePath(QStringLiteral("edit-buttons.png")));
    const QColor shadow = ToQColor(qint32(0x80000010));
    const QColor highlight = ToQColor(qint32(0x80000014));
    int y, x1, x2, x3, radius;
    EditButtonDots(QRect(0, 0, 17, 20), y, x1, x2, x3, radius);
    // The shadow copy in place, the highlight copy one pixel down and right.
    EXPECT_EQ(image.pixelColor(x1 - 1, y - 1), shadow);
    EXPECT_EQ(image.pixelColor(x1 + 1, y + 1), highlight);
    // The enabled dots are black.
    EXPECT_EQ(image.pixelColor(60 + x1 - 1, y - 1), QColor(Qt::black));
}
