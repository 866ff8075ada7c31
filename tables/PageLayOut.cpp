/*
 * Holds the program's printer service and turns a layout's choice of printer, paper and tray into
 * page metrics. Setting a printer index selects that printer, writes the paper into it and reads
 * the sizes back in tenths of a millimetre. Without a service, or while it prints, the metrics
 * keep their last values, so readers must allow for UndefInt.
 */
#include "tables/PageLayOut.h"

#include "records/lookups/SystemLookUps.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/ProgramFonts.h"

namespace {
std::unique_ptr<TPrinterService> &ServiceSlot()
{
    static std::unique_ptr<TPrinterService> service;
    return service;
}
} // namespace

TPrinterService *PrinterService() { return ServiceSlot().get(); }
void SetPrinterService(std::unique_ptr<TPrinterService> service) { ServiceSlot() = std::move(service); }

void NormalisePaperArgs(qint32 &orientation, qint32 &paperSize, qint32 &paperSource)
{
    auto fix = [](qint32 &v, qint32 def) {
        // UndefInt, 0xFFFF and 3 come out as 1, 9 and 3: each argument falls back on its own.
        if (v == UndefInt || v == 0xFFFF)
            v = def;
    };
    fix(orientation, 1);
    fix(paperSize, 9);
    fix(paperSource, 1);
}

bool SetPrinterPaper(qint32 orientation, qint32 paperSize, qint32 paperSource)
{
    TPrinterService *service = PrinterService();
    if (!service || service->Printing())
        return false;
    NormalisePaperArgs(orientation, paperSize, paperSource);
    return service->WritePaper(orientation, paperSize, paperSource);
}

TPageLayOut::TPageLayOut(QObject *owner) : QObject(owner) { SetDefaults(); }

void TPageLayOut::SetDefaults()
{
    // With the page size undefined, TDocPrintData::BeginPrint measures the paint device instead.
    OffsetLeft = OffsetTop = PageWidth = PageHeight = PrintableWidth = PrintableHeight = UndefInt;
    FMargL = FMargR = FMargT = FMargB = 2.0;
    FGutter = 0.0;
    PenWidth = 0;
    PenColor = 0;
    FPaperSource = 1;
    PaperSize = 9;
    Orientation = 1;
    FPrinterIndex = -1;
    FFont = DefaultPrintFont();
    // A font sized in pixels answers -1 as its point size; 10 stands in for it, giving a 40 point
    // watermark.
    FWaterMarkFont.setPointSizeF(4 * (FFont.pointSizeF() > 0 ? FFont.pointSizeF() : 10));
    PrintPageNumber = PrintHeader = PrintFooter = true;
    StartPageNo = 1;
}

void TPageLayOut::SetMargL(double v)
{
    if (!IsUndefinedReal(v))
        FMargL = v;
}
void TPageLayOut::SetMargR(double v)
{
    if (!IsUndefinedReal(v))
        FMargR = v;
}
void TPageLayOut::SetMargT(double v)
{
    if (!IsUndefinedReal(v))
        FMargT = v;
}
void TPageLayOut::SetMargB(double v)
{
    if (!IsUndefinedReal(v))
        FMargB = v;
}
void TPageLayOut::SetGutter(double v)
{
    if (!IsUndefinedReal(v))
        FGutter = v;
}

qint32 TPageLayOut::PaperSource() const
{
    const auto &sources = PrinterSource().PaperSources;
    if (!sources)
        return FPaperSource;
    const QList<TPrinterPaper> trays = sources();
    if (trays.isEmpty())
        return FPaperSource;
    for (const TPrinterPaper &tray : trays)
        if (tray.Number == FPaperSource)
            return FPaperSource;
    // The stored tray stays as it is, so it counts again once a printer offers it.
    return trays.first().Number;
}

void TPageLayOut::SetPrinterIndex(qint32 value)
{
    if (value == FPrinterIndex)
        return;
    const qint32 count = PrinterService() ? qint32(PrinterService()->PrinterNames().size()) : 0;
    // NoPrinterIndex is a negative number and needs its own exemption from the range check. With
    // three printers 0 to 2 pass and 3 becomes -1.
    if (value != NoPrinterIndex && (value < -1 || value >= count))
        value = -1;
    FPrinterIndex = value;
    UpdateFromPrinter();
}

void TPageLayOut::UpdateFromPrinter()
{
    TPrinterService *service = PrinterService();
    if (FPrinterIndex == NoPrinterIndex || !service || service->Printing())
        return;
    // The order matters: the paper goes to the current printer, and the sizes read below depend on
    // the paper written.
    service->SelectPrinter(FPrinterIndex);
    SetPrinterPaper(Orientation, PaperSize, FPaperSource);
    try {
        service->CheckPrinter();
    } catch (const Exception &e) {
        ErrorBoxText(e.Message());
    }
    QSize page = service->PageSize();
    if (page.width() < 2 || page.height() < 2) {
        // SetDefaults also resets the printer index, which must survive the second attempt.
        const qint32 index = FPrinterIndex;
        SetDefaults();
        FPrinterIndex = index;
        SetPrinterPaper(Orientation, PaperSize, FPaperSource);
        page = service->PageSize();
    }
    PageWidth = page.width();
    PageHeight = page.height();
    const QPoint offset = service->PrinterOffset();
    OffsetLeft = offset.x();
    OffsetTop = offset.y();
    const QSize printable = service->PrintableSize();
    PrintableWidth = printable.width();
    PrintableHeight = printable.height();
    // Margins never reach into the strips the printer cannot print.
    FMargL = qMax(FMargL, OffsetLeft / 100.0);
    // Margins are centimetres, metrics tenths of a millimetre: page 2100, printable 2000 and left
    // offset 42 leave 58, so the right margin is at least 0.58.
    FMargR = qMax(FMargR, (PageWidth - PrintableWidth - OffsetLeft) / 100.0);
    FMargT = qMax(FMargT, OffsetTop / 100.0);
    FMargB = qMax(FMargB, (PageHeight - PrintableHeight - OffsetTop) / 100.0);
}
