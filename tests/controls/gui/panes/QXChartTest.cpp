// The chart: owner drawing over the finished chart, plain painting without a handler, and the
// design size kept through resizing. A chart with a text at a series point is saved to $ZRG_SHOTS.
#include "controls/gui/panes/QXChart.h"

#include <QChart>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

// A chart with one line series over fixed axes.
void Fill(QChartView &chart, QLineSeries *&series)
{
    series = new QLineSeries;
    series->append({{0, 0}, {1, 3}, {2, 2}, {3, 5}});
    chart.chart()->addSeries(series);
    chart.chart()->createDefaultAxes();
    chart.chart()->setTitle(QStringLiteral("Kennlinie"));
    chart.chart()->legend()->hide();
    chart.chart()->setAnimationOptions(QChart::NoAnimation);
}

} // namespace

TEST(QXChartTest, TheHandlerDrawsOverTheFinishedChart)
{
    QChartView plain;
    plain.setRenderHint(QPainter::Antialiasing);
    plain.resize(360, 240);
    TQXChart drawn(nullptr, QSize(360, 240));
    QLineSeries *plainSeries = nullptr;
    QLineSeries *series = nullptr;
    Fill(plain, plainSeries);
    Fill(drawn, series);
    plain.show();
    drawn.show();
    // Without a handler it paints as a plain chart view.
    EXPECT_EQ(plain.grab().toImage(), drawn.grab().toImage());

    QList<QRect> rects;
    QObject *sender = nullptr;
    drawn.OnPaint = [&](QObject *from, QPainter &canvas, const QRect &rect) {
        sender = from;
        rects.append(rect);
        const QPointF at = drawn.chart()->mapToPosition(QPointF(3, 5), series);
        canvas.setPen(Qt::red);
        canvas.drawText(at + QPointF(-40, -6), QStringLiteral("Δp = 5 kPa"));
        canvas.fillRect(QRectF(at - QPointF(3, 3), QSizeF(6, 6)), Qt::red);
    };
    const QImage image = drawn.grab().toImage();
    ASSERT_FALSE(rects.isEmpty());
    EXPECT_EQ(sender, &drawn);
    EXPECT_EQ(rects.last(), drawn.viewport()->rect());
    // The mark lies over the chart's own drawing at the series point.
    const QPoint point = drawn.viewport()->mapTo(&drawn, drawn.chart()->mapToPosition(QPointF(3, 5), series).toPoint());
    EXPECT_EQ(image.pixelColor(point), QColor(Qt::red));
    EXPECT_NE(plain.grab().toImage().pixelColor(point), QColor(Qt::red));
    const QString folder = qEnvironmentVariable("ZRG_SHOTS");
    if (!folder.isEmpty())
        image.save(folder + QStringLiteral("/qxchart.png"));
}

TEST(QXChartTest, ResizingKeepsTheDesignSize)
{
    TQXChart chart(nullptr, QSize(300, 200));
    EXPECT_EQ(chart.DesignWidth(), 300);
    EXPECT_EQ(chart.DesignHeight(), 200);
    chart.resize(500, 120);
    chart.show();
    EXPECT_EQ(chart.size(), QSize(500, 120));
    EXPECT_EQ(chart.DesignWidth(), 300);
    EXPECT_EQ(chart.DesignHeight(), 200);
}
