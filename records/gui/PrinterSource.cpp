/*
 * Fills the shared printer source with callbacks that ask Qt. Selecting a printer by index stores
 * it in one static, and the paper sizes come from that stored printer, so they stay empty until a
 * selection succeeds.
 */
#include "records/gui/PrinterSource.h"

#include "records/lookups/SystemLookUps.h"

#include <QPageSize>
#include <QPrinterInfo>

namespace {

// The printer made current by the look-ups.
QPrinterInfo &CurrentPrinter()
{
    static QPrinterInfo printer;
    return printer;
}

} // namespace

void InstallPrinterSource()
{
    TPrinterSource &source = PrinterSource();
    source.Printers = [] { return QPrinterInfo::availablePrinterNames(); };
    source.SelectPrinter = [](int index) {
        // The names are fetched anew, so the index refers to the printers present at this moment.
        const QStringList names = QPrinterInfo::availablePrinterNames();
        if (index < 0 || index >= names.size())
            return false;
        CurrentPrinter() = QPrinterInfo::printerInfo(names[index]);
        return !CurrentPrinter().isNull();
    };
    source.PaperSizes = [] {
        QList<TPrinterPaper> papers;
        for (const QPageSize &size : CurrentPrinter().supportedPageSizes())
            papers.append({size.name(), qint32(size.windowsId())});
        return papers;
    };
    // The print system names no trays.
    source.PaperSources = [] { return QList<TPrinterPaper>(); };
}
