#pragma once
// The preview control of a report: one prepared page at a time, drawn at a zoom factor in a
// scrolling view, with page moves, zoom modes (page width, whole page) and its own zoom steps.
#include "controls/gui/forms/ActionTarget.h"

#include <QScrollArea>
#include <QPointer>
#include <functional>

class TReport;

class TReportPreviewControl : public QScrollArea, public TActionTarget {
    Q_OBJECT
public:
    explicit TReportPreviewControl(QWidget *parent = nullptr);

    void SetReport(TReport *report);
    TReport *Report() const { return FReport; }
    int PageCount() const;
    // 1-based; 0 without pages.
    int PageNo() const { return PageCount() > 0 ? FPage + 1 : 0; }
    // Held to the pages there are.
    void SetPageNo(int page);
    void First() { SetPageNo(1); }
    void Prior() { SetPageNo(PageNo() - 1); }
    void Next() { SetPageNo(PageNo() + 1); }
    void Last() { SetPageNo(PageCount()); }

    double Zoom() const { return FZoom; }
    // Held to 0.25 .. 5.
    void SetZoom(double zoom);
    void ZoomToPageWidth();
    void ZoomToWholePage();
    // The control's own steps (mouse wheel with Ctrl): 25 % up or down.
    void ZoomStep(bool in);
    // The pages changed: from the first page again.
    void Reset();
    // Paints again (after a value in the report changed).
    void Repaint();

    // TActionTarget: the page moves and the go-to-page question.
    TTargetKind TargetKind() const override { return TTargetKind::PrintPreview; }
    bool TargetState(TTargetState state) const override;
    bool TargetExecute(TTargetCommand command) override;

    std::function<void()> OnPageChanged;
    std::function<void()> OnClick;
    // Ctrl with the wheel zoomed; the window shows the new zoom.
    std::function<void()> OnZoomChanged;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class TPageWidget;
    void Resize();
    double PixelsPerMm() const;

    QPointer<TReport> FReport;
    TPageWidget *FPageWidget = nullptr;
    int FPage = 0;
    double FZoom = 1.0;
};
