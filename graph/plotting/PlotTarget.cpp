/*
 * Runs print documents on a paged paint device through one QPainter at a time. BeginDoc opens the
 * painter, and EndDoc closes it unless the whole job shares one output, in which case Finish or
 * the destructor does. The device is held by reference and must outlive the target.
 */
#include "graph/plotting/PlotTarget.h"

#include "lib/text/NumberedTexts.h"
#include "tables/PageLayOut.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace {
constexpr qint64 KPrinterFails = 3196;
}

TPlotTarget::~TPlotTarget() = default;
TPlotAbortView::~TPlotAbortView() = default;

TPagedPlotTarget::TPagedPlotTarget(QPagedPaintDevice &device, bool oneFile, const QString &printerName,
                                   const QString &port)
    : FDevice(device), FOneFile(oneFile), FPrinterName(printerName), FPort(port)
{
}

TPagedPlotTarget::~TPagedPlotTarget() { Finish(); }

QPainter &TPagedPlotTarget::BeginDoc(const QString &title)
{
    if (OnTitle)
        OnTitle(title);
    // A painter that is still active means the previous document was left open, as in a one-file
    // job, so this one only starts a new page.
    if (FPainter && FPainter->isActive()) {
        FDevice.newPage();
        return *FPainter;
    }
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(&FDevice))
        throw EPrinter(LoadNumberedTextFmt(KPrinterFails, {FPrinterName}));
    return *FPainter;
}

void TPagedPlotTarget::NewPage() { FDevice.newPage(); }

void TPagedPlotTarget::EndDoc()
{
    if (!FOneFile)
        Finish();
}

void TPagedPlotTarget::Finish()
{
    if (FPainter && FPainter->isActive())
        FPainter->end();
    FPainter.reset();
}

QPageLayout PlotPageLayout(qint32 width, qint32 height, qint32 offsetLeft, qint32 offsetTop, qint32 offsetRight,
                           qint32 offsetBottom)
{
    // Tenths of a millimetre become millimetres (2100 gives 210). ExactMatch keeps the size from
    // being replaced by a close standard one.
    const QPageSize size(QSizeF(width / 10.0, height / 10.0), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    // Right and bottom offsets are differences of paper sizes and can come out negative; they then
    // count as zero.
    const QMarginsF margins(offsetLeft / 10.0, offsetTop / 10.0, qMax(0, offsetRight) / 10.0,
                            qMax(0, offsetBottom) / 10.0);
    QPageLayout layout(size, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
    layout.setMode(QPageLayout::StandardMode);
    return layout;
}
