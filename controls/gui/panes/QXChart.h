#pragma once
// The chart of the diagram windows: a chart view (Qt Charts) that keeps the size it had at the end
// of its construction (its design size) and lets its owner draw over the finished chart.
#include <QChartView>
#include <QRect>
#include <QSize>
#include <functional>

class QPainter;

class TQXChart : public QChartView {
    Q_OBJECT
public:
    // The chart with its design size (the size given, taken at the end of construction).
    explicit TQXChart(QWidget *parent = nullptr, const QSize &size = QSize(400, 250));

    int DesignWidth() const { return FDesignWidth; }
    int DesignHeight() const { return FDesignHeight; }

    // Owner drawing after the chart has painted: the chart, a painter on its client area and the
    // client rectangle.
    std::function<void(QObject *sender, QPainter &canvas, const QRect &rect)> OnPaint;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int FDesignWidth = 0;
    int FDesignHeight = 0;
};
