/*
 * Paginates a document on pictures that report a printer's resolution, and records single pages
 * for drawing later. Pagination comes first, because RecordPage accepts only pages below the
 * document's PageCount; DrawRecording then stretches a recorded page onto its target. Scope
 * objects reset the document's Canvas and preview state on leaving, also after an exception.
 */
#include "tables/gui/PageRecording.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/text/NumberedTexts.h"

#include <QPainter>
#include <cmath>

TPageRecording::TPageRecording(QSize pageTenthMm, int dpi)
    : FPage(pageTenthMm.isEmpty() ? QSize(2100, 2970) : pageTenthMm),
      FDpi(dpi > 0 ? dpi : PrinterService() && PrinterService()->Resolution() > 0 ? PrinterService()->Resolution() : 1200)
{
    // An inch has 254 tenths of a millimetre: 2100 x 2970 at 1200 dpi becomes 9921 x 14031 pixels.
    FPixels = QSize(int(std::lround(FPage.width() * FDpi / 254.0)), int(std::lround(FPage.height() * FDpi / 254.0)));
    setBoundingRect(QRect(QPoint(0, 0), FPixels));
}

int TPageRecording::metric(PaintDeviceMetric metric) const
{
    // Size and resolution must describe the same sheet, since a painter takes its scale from them:
    // 2100 tenths are reported as 210 mm.
    switch (metric) {
    case PdmWidth: return FPixels.width();
    case PdmHeight: return FPixels.height();
    case PdmWidthMM: return FPage.width() / 10;
    case PdmHeightMM: return FPage.height() / 10;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return FDpi;
    default: return QPicture::metric(metric);
    }
}

QSize RecordingPageSize(const TPrintData &document)
{
    const TPageLayOut *layout = document.GetPageLayOut();
    if (layout && !IsUndefinedInt(layout->PageWidth) && !IsUndefinedInt(layout->PageHeight) && layout->PageWidth > 0 &&
        layout->PageHeight > 0)
        return QSize(layout->PageWidth, layout->PageHeight);
    if (PrinterService() && !PrinterService()->PageSize().isEmpty())
        return PrinterService()->PageSize();
    return QSize(2100, 2970);
}

qint32 PaginateOnRecording(TPrintData &document)
{
    document.Repaginate = false;
    TPageLayOut *layout = document.GetPageLayOut();
    if (!layout)
        throw EPrinter(LoadNumberedTextFmt(3143, {document.objectName()}));
    layout->UpdateFromPrinter();
    TPageRecording recording(RecordingPageSize(document));
    struct TProgressScope {
        TProgressScope()
        {
            if (PrintProgress().Start)
                PrintProgress().Start(LoadNumberedTextFmt(3188, {QStringLiteral("1")}));
        }
        ~TProgressScope()
        {
            if (PrintProgress().Finish)
                PrintProgress().Finish();
        }
    } progress;
    QPainter painter(&recording);
    // Declared after the painter and so destroyed before it: Canvas is null again by the time the
    // painter goes.
    struct TCanvasScope {
        TPrintData &Document;
        ~TCanvasScope() { Document.Canvas = nullptr; }
    } canvas{document};
    if (!document.BeginPrint(painter, false, true))
        document.PageCount = 0;
    painter.end();
    return document.PageCount;
}

std::unique_ptr<TPageRecording> RecordPage(TPrintData &document, qint32 page)
{
    if (page < 0 || page >= document.PageCount)
        return nullptr;
    TPageLayOut *layout = document.GetPageLayOut();
    if (!layout)
        return nullptr;
    auto recording = std::make_unique<TPageRecording>(RecordingPageSize(document));
    QPainter painter(recording.get());
    TPrintData *owner = document.GetPagePrintData(page);
    struct TPreviewScope {
        TPrintData &Document;
        TPrintData *Owner;
        ~TPreviewScope()
        {
            Document.PreviewMode = false;
            Document.Canvas = nullptr;
            if (Owner) {
                Owner->PreviewMode = false;
                Owner->Canvas = nullptr;
            }
        }
    } scope{document, owner};
    // Metrics as on the printer; preview mode then draws from the paper's edge.
    document.BeginPrint(painter, false, false);
    document.PreviewMode = true;
    if (owner)
        owner->PreviewMode = true;
    // The pen width counts in 96ths of an inch: a width of 2 at 1200 dpi gives 25 pixels.
    painter.setPen(QPen(ColorValueToQColor(layout->PenColor),
                        int(std::nearbyint(layout->PenWidth * recording->logicalDpiX() / 96.0))));
    if (TPrinterService *printers = PrinterService()) {
        const QPoint offset = printers->PrinterOffset();
        const QSize printable = printers->PrintableSize();
        // Pixels per tenth of a millimetre: an offset of 50 at 1200 dpi starts the clip about 236
        // pixels in. Without a printer service or a printable size the page stays unclipped.
        const double px = recording->Dpi() / 254.0;
        if (!printable.isEmpty())
            painter.setClipRect(QRectF(offset.x() * px, offset.y() * px, printable.width() * px, printable.height() * px));
    }
    document.PrintPage(page);
    // Ending the painter completes the picture before it is handed out.
    painter.end();
    return recording;
}

void DrawRecording(QPainter &painter, const TPageRecording &page, const QRectF &target)
{
    const QPaintDevice *device = painter.device();
    if (!device || page.PageSize().isEmpty())
        return;
    // A plain picture reports the resolution that playing scales from.
    const QPicture probe;
    painter.save();
    painter.translate(target.topLeft());
    // The probe-to-device ratio cancels the scaling of the playback: for a 10000-pixel page on a
    // 1000-pixel target, with a probe of 96 and a device of 192 dpi, the factor is 0.05, which
    // playing doubles to 0.1.
    painter.scale(target.width() / page.PixelSize().width() * probe.logicalDpiX() / device->logicalDpiX(),
                  target.height() / page.PixelSize().height() * probe.logicalDpiY() / device->logicalDpiY());
    painter.drawPicture(0, 0, page);
    painter.restore();
}
