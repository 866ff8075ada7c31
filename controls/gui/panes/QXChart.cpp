/*
 * Records its size once construction is over and hands each finished paint to the owner's OnPaint.
 */
#include "controls/gui/panes/QXChart.h"

#include <QPainter>
#include <QPaintEvent>

TQXChart::TQXChart(QWidget *parent, const QSize &size) : QChartView(parent)
{
    setObjectName(QStringLiteral("QXChart"));
    setRenderHint(QPainter::Antialiasing);
    resize(size);
    FDesignWidth = width();
    FDesignHeight = height();
}

void TQXChart::paintEvent(QPaintEvent *event)
{
    QChartView::paintEvent(event);
    if (!OnPaint)
        return;
    // The view's contents are painted on its viewport, so the painter opens there.
    QPainter painter(viewport());
    OnPaint(this, painter, viewport()->rect());
}
