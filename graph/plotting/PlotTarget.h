#pragma once
// Where a plot job goes: a print document per drawing on a paint device, and the abort window's
// side of a running job. TPagedPlotTarget serves a printer or a PDF writer.
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;

class TPlotTarget {
public:
    virtual ~TPlotTarget();
    virtual QString PrinterName() const = 0;
    virtual QString Port() const = 0;
    // Begins a print document; the painter of its pages (active). Raises EPrinter when the device
    // cannot print.
    virtual QPainter &BeginDoc(const QString &title) = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
};

// The abort window of a running job: the printer and port it shows, the page text, its button.
class TPlotAbortView {
public:
    virtual ~TPlotAbortView();
    virtual void ShowJob(const QString &printerName, const QString &port) = 0;
    virtual void ShowPage(const QString &text) = 0;
    virtual bool Aborted() const = 0;
};

// Documents on a paged device. With OneFile every document goes on in the same output (a file
// holds the whole job): documents after the first start on a new page.
class TPagedPlotTarget : public TPlotTarget {
public:
    TPagedPlotTarget(QPagedPaintDevice &device, bool oneFile, const QString &printerName, const QString &port);
    ~TPagedPlotTarget() override;
    QString PrinterName() const override { return FPrinterName; }
    QString Port() const override { return FPort; }
    QPainter &BeginDoc(const QString &title) override;
    void NewPage() override;
    void EndDoc() override;
    // Ends the output of a one-file job (the destructor does it too).
    void Finish();
    // Told the job title as a document begins (a printer names its job by it).
    std::function<void(const QString &title)> OnTitle;

private:
    QPagedPaintDevice &FDevice;
    bool FOneFile;
    QString FPrinterName, FPort;
    std::unique_ptr<QPainter> FPainter;
};

// The page layout of a device that prints like the layout's printer: paper of Width x Height
// tenths of a millimetre with the unprintable strips as margins.
QPageLayout PlotPageLayout(qint32 width, qint32 height, qint32 offsetLeft, qint32 offsetTop, qint32 offsetRight,
                           qint32 offsetBottom);
