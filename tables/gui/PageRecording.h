#pragma once
// A page of a document recorded for the preview: a picture at the printer's resolution, the size
// of the layout's paper. The document paginates and draws on it exactly as on the printer, with
// the metrics the printer service reports, so that the preview breaks the pages as the printout
// does; text stays text (drawn into a PDF it reads as the printed page).
#include "tables/PrintData.h"

#include <QPicture>
#include <QRectF>
#include <QSize>
#include <memory>

class TPageRecording : public QPicture {
public:
    // Dpi: pixels per inch (the printer's resolution when not given).
    explicit TPageRecording(QSize pageTenthMm, int dpi = 0);
    QSize PageSize() const { return FPage; }
    QSize PixelSize() const { return FPixels; }
    int Dpi() const { return FDpi; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize FPage;
    QSize FPixels;
    int FDpi;
};

// The paper of the document's layout in tenths of a millimetre (the printer's page, A4 without).
QSize RecordingPageSize(const TPrintData &document);
// Updates the layout from its printer and paginates the document on a recording; clears the
// repaginate flag. Raises what the document raises; answers the page count.
qint32 PaginateOnRecording(TPrintData &document);
// Draws a recorded page stretched onto Target (device pixels of the painter's device). Playing a
// picture scales it by the device's resolution over the screen's; that is undone here, so that
// the page fills Target on a screen, an image, a printer or a PDF alike.
void DrawRecording(QPainter &painter, const TPageRecording &page, const QRectF &target);
// Records a page (0-based) as the preview shows it: preview mode on, the layout's pen, clipped to
// the printer's printable area. None for a page outside the document.
std::unique_ptr<TPageRecording> RecordPage(TPrintData &document, qint32 page);
