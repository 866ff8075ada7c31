/*
 * Shows one prepared page of a report in a scroll area. An inner widget paints it; its size is the
 * page size in millimetres times the screen resolution and the zoom, plus a grey border. Page
 * moves and zoom changes recompute that size through Resize and ask for a repaint, and the inner
 * widget then reads the report and page number back from the control. FPage counts from 0, while
 * PageNo and SetPageNo count from 1.
 */
#include "results/gui/ReportPreviewControl.h"

#include "controls/gui/edits/NumEdit.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "results/Report.h"
#include "tables/gui/PrintDialogs.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
constexpr double KMinZoom = 0.25, KMaxZoom = 5;
constexpr int KPageGap = 10; // grey border around the page, pixels
} // namespace

class TReportPreviewControl::TPageWidget : public QWidget {
public:
    explicit TPageWidget(TReportPreviewControl *control) : QWidget(control), FControl(control) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        TReport *report = FControl->Report();
        // Without a report or pages only the grey ground stays.
        if (!report || FControl->PageNo() == 0)
            return;
        const QRectF page = QRectF(rect()).adjusted(KPageGap, KPageGap, -KPageGap, -KPageGap);
        painter.fillRect(page, Qt::white);
        report->PreparedPages().PaintPage(painter, FControl->PageNo() - 1, page);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (FControl->OnClick)
            FControl->OnClick();
        QWidget::mousePressEvent(event);
    }

private:
    TReportPreviewControl *FControl;
};

TReportPreviewControl::TReportPreviewControl(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("frPreview"));
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    FPageWidget = new TPageWidget(this);
    setWidget(FPageWidget);
    setFocusPolicy(Qt::StrongFocus);
    // Wheel events arrive at the viewport; the filter gets them before the scroll area scrolls by
    // itself.
    viewport()->installEventFilter(this);
    Resize();
}

void TReportPreviewControl::SetReport(TReport *report)
{
    FReport = report;
    Reset();
}

int TReportPreviewControl::PageCount() const { return FReport ? FReport->PreparedPages().Count() : 0; }

void TReportPreviewControl::SetPageNo(int page)
{
    const int count = PageCount();
    // With 5 pages, 0 gives index 0 and 9 gives index 4, so Prior on the first page and Next on
    // the last change nothing. No pages must be caught first, as clamp needs a lower bound not
    // above the upper one.
    const int index = count == 0 ? 0 : std::clamp(page, 1, count) - 1;
    if (index == FPage)
        return;
    FPage = index;
    Resize();
    verticalScrollBar()->setValue(0);
    FPageWidget->update();
    if (OnPageChanged)
        OnPageChanged();
}

void TReportPreviewControl::Reset()
{
    // Unlike SetPageNo, this reports the change even when the first page was already shown, since
    // the page count may differ now.
    FPage = 0;
    Resize();
    FPageWidget->update();
    if (OnPageChanged)
        OnPageChanged();
}

void TReportPreviewControl::Repaint() { FPageWidget->update(); }

double TReportPreviewControl::PixelsPerMm() const { return logicalDpiX() / 25.4; }

void TReportPreviewControl::SetZoom(double zoom)
{
    FZoom = std::clamp(zoom, KMinZoom, KMaxZoom);
    Resize();
    FPageWidget->update();
}

namespace {
QSizeF PageMm(TReport *report, int page)
{
    // FPage may point past the end after the report was prepared again with fewer pages; A4
    // portrait then stands in for the size.
    if (report && page >= 0 && page < report->PreparedPages().Count())
        return report->PreparedPages().Page(page).Size;
    return QSizeF(210, 297);
}
} // namespace

void TReportPreviewControl::ZoomToPageWidth()
{
    // Hundredths rounded down, so that the page never needs a horizontal scroll bar.
    const QSizeF mm = PageMm(FReport, FPage);
    // The maximum viewport size ignores scroll bars, so room for the vertical one is taken off. At
    // 96 dpi a 210 mm page is 793.7 pixels wide; a view of 1000 with a 17 pixel bar leaves 963, a
    // ratio of 1.213 and a zoom of 1.21.
    const int width = maximumViewportSize().width() - 2 * KPageGap - verticalScrollBar()->sizeHint().width();
    SetZoom(std::floor(width / (mm.width() * PixelsPerMm()) * 100) / 100);
}

void TReportPreviewControl::ZoomToWholePage()
{
    const QSizeF mm = PageMm(FReport, FPage);
    const QSize view = maximumViewportSize();
    const double w = (view.width() - 2 * KPageGap) / (mm.width() * PixelsPerMm());
    const double h = (view.height() - 2 * KPageGap) / (mm.height() * PixelsPerMm());
    // The smaller ratio fits both directions, but SetZoom may raise it to the lowest zoom, and
    // then a very small view still scrolls.
    SetZoom(std::floor(std::min(w, h) * 100) / 100);
}

void TReportPreviewControl::ZoomStep(bool in) { SetZoom(FZoom + (in ? 0.25 : -0.25)); }

void TReportPreviewControl::Resize()
{
    const QSizeF mm = PageMm(FReport, FPage);
    const double f = PixelsPerMm() * FZoom;
    // A4 at 96 dpi and zoom 1 gives 794 + 20 by 1123 + 20 pixels.
    FPageWidget->resize(int(std::lround(mm.width() * f)) + 2 * KPageGap, int(std::lround(mm.height() * f)) + 2 * KPageGap);
}

bool TReportPreviewControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const bool in = wheel->angleDelta().y() > 0;
            // At the upper limit a further step in is not reported, but the event is still
            // consumed, so the page does not scroll instead.
            if (!(in && FZoom >= KMaxZoom)) {
                ZoomStep(in);
                if (OnZoomChanged)
                    OnZoomChanged();
            }
            return true;
        }
        // Ten steps a notch.
        const int steps = wheel->angleDelta().y() > 0 ? -10 : 10;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + steps * verticalScrollBar()->singleStep());
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

bool TReportPreviewControl::TargetState(TTargetState state) const
{
    switch (state) {
    case TTargetState::HasPrintData: return FReport != nullptr;
    // PageNo is 0 without pages, so neither this state nor the next one holds then.
    case TTargetState::AfterFirstPage: return FReport && PageNo() > 1;
    case TTargetState::BeforeLastPage: return FReport && PageNo() < PageCount();
    default: return false;
    }
}

bool TReportPreviewControl::TargetExecute(TTargetCommand command)
{
    switch (command) {
    case TTargetCommand::PageUp: Prior(); return true;
    case TTargetCommand::PageDown: Next(); return true;
    case TTargetCommand::FirstPage: First(); return true;
    case TTargetCommand::LastPage: Last(); return true;
    case TTargetCommand::GoToPage: {
        if (PageCount() == 0)
            return false;
        TF_GoToPage dialog(this);
        dialog.ED_pageNo->SetValue(PageNo());
        if (dialog.ShowModal() != mrOk)
            return false;
        const qint32 page = dialog.ED_pageNo->GetIntValue();
        // A field left undefined keeps the page, yet the command counts as done; numbers out of
        // range are held by SetPageNo.
        if (!IsUndefinedInt(page))
            SetPageNo(page);
        return true;
    }
    default: return false;
    }
}
