/*
 * Serves the program's printer questions from one QPrinter that is made on first use and kept for
 * the life of the service. Selecting a printer and writing the paper change that object, and the
 * size, offset and resolution queries read its page layout afterwards, so they answer for the last
 * printer and paper set. Lengths are handed out as whole tenths of a millimetre.
 */
#include "tables/gui/QtPrinterService.h"

#include "lib/text/NumberedTexts.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace {
// Codes other than 8, 11 and 1 give A4, so an unknown code still yields a usable page size.
QPageSize PaperOfCode(qint32 code)
{
    switch (code) {
    case 8: return QPageSize(QPageSize::A3);
    case 11: return QPageSize(QPageSize::A5);
    case 1: return QPageSize(QPageSize::Letter);
    default: return QPageSize(QPageSize::A4);
    }
}
} // namespace

TQtPrinterService::TQtPrinterService() = default;
TQtPrinterService::~TQtPrinterService() = default;

QPrinter *TQtPrinterService::Printer() const
{
    if (!FPrinter)
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return FPrinter.get();
}

QStringList TQtPrinterService::PrinterNames() const { return QPrinterInfo::availablePrinterNames(); }

void TQtPrinterService::SelectPrinter(qint32 index)
{
    if (index == -1 || index == FCurrent)
        return;
    const QStringList names = PrinterNames();
    if (index >= 0 && index < names.size())
        Printer()->setPrinterName(names[index]);
    FCurrent = index;
}

bool TQtPrinterService::WritePaper(qint32 orientation, qint32 paperSize, qint32 paperSource)
{
    const QPageLayout::Orientation o = orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape;
    const QPageSize size = PaperOfCode(paperSize);
    // Compared before the setters run, since afterwards the layout would already match the request
    // and no change could be reported.
    const bool changed = Printer()->pageLayout().orientation() != o || Printer()->pageLayout().pageSize() != size;
    Printer()->setPageSize(size);
    Printer()->setPageOrientation(o);
    return changed;
}

void TQtPrinterService::CheckPrinter()
{
    if (!Printer()->isValid())
        throw EPrinter(LoadNumberedTextFmt(3196, {Printer()->printerName()}));
}

// The layout's full rectangle follows the orientation: A4 gives 2100 x 2970 upright and 2970 x
// 2100 in landscape.
QSize TQtPrinterService::PageSize() const
{
    const QRectF paper = Printer()->pageLayout().fullRect(QPageLayout::Millimeter);
    return QSize(int(std::lround(paper.width() * 10)), int(std::lround(paper.height() * 10)));
}

QPoint TQtPrinterService::PrinterOffset() const
{
    const QMarginsF margins = Printer()->pageLayout().minimumMargins();
    // The margins come in the layout's own units. Millimetres are multiplied by 10, other units
    // are taken as points: 72 points become 254 tenths.
    const double f = QPageLayout::Millimeter == Printer()->pageLayout().units() ? 10.0 : 10.0 * 25.4 / 72.0;
    return QPoint(int(std::lround(margins.left() * f)), int(std::lround(margins.top() * f)));
}

QSize TQtPrinterService::PrintableSize() const
{
    const QRectF paint = Printer()->pageLayout().paintRect(QPageLayout::Millimeter);
    return QSize(int(std::lround(paint.width() * 10)), int(std::lround(paint.height() * 10)));
}

qint32 TQtPrinterService::Resolution() const { return Printer()->resolution(); }

void InstallQtPrinterService() { SetPrinterService(std::make_unique<TQtPrinterService>()); }
