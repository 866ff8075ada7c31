#pragma once
// The description of a printed page: printer, paper, tray and orientation, margins and gutter,
// fonts, watermark, rule pen and the header, footer and page-number switches. The page metrics
// come from the selected printer through a printer service, which tests replace.
#include "lib/messages/Exceptions.h"

#include <QFont>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class EPrinter : public Exception {
public:
    using Exception::Exception;
};

constexpr qint32 NoPrinterIndex = qint32(0x80000002);

// What printing needs of the system's printers. Sizes and offsets in tenths of a millimetre.
class TPrinterService {
public:
    virtual ~TPrinterService() = default;
    virtual QStringList PrinterNames() const = 0;
    virtual qint32 CurrentPrinter() const = 0;
    // -1 or the current index: nothing.
    virtual void SelectPrinter(qint32 index) = 0;
    virtual bool Printing() const { return false; }
    // Writes the paper into the current printer; answers whether the printer's mode changed.
    virtual bool WritePaper(qint32 orientation, qint32 paperSize, qint32 paperSource) = 0;
    // Raises EPrinter (text 3196) when the current printer does not work.
    virtual void CheckPrinter() = 0;
    virtual QSize PageSize() const = 0;
    virtual QPoint PrinterOffset() const = 0;
    virtual QSize PrintableSize() const = 0;
    // Device pixels per inch of the current printer.
    virtual qint32 Resolution() const { return 1200; }
};

// The installed service (the window layer installs one over the system's printers); null until then.
TPrinterService *PrinterService();
void SetPrinterService(std::unique_ptr<TPrinterService> service);

// The paper arguments as written to a printer: undefined or 0xFFFF take orientation 1, A4 (9), tray 1.
void NormalisePaperArgs(qint32 &orientation, qint32 &paperSize, qint32 &paperSource);
// Writes the paper through the installed service; nothing while it prints.
bool SetPrinterPaper(qint32 orientation, qint32 paperSize, qint32 paperSource);

class TPageLayOut : public QObject {
    Q_OBJECT
public:
    explicit TPageLayOut(QObject *owner = nullptr);

    // Page metrics from the printer (0.1 mm); undefined until read.
    qint32 OffsetLeft, OffsetTop, PageWidth, PageHeight, PrintableWidth, PrintableHeight;

    const QFont &Font() const { return FFont; }
    void SetFont(const QFont &font) { FFont = font; }
    const QFont &WaterMarkFont() const { return FWaterMarkFont; }
    void SetWaterMarkFont(const QFont &font) { FWaterMarkFont = font; }
    double MargL() const { return FMargL; }
    double MargR() const { return FMargR; }
    double MargT() const { return FMargT; }
    double MargB() const { return FMargB; }
    double Gutter() const { return FGutter; }
    // The undefined real keeps the previous value.
    void SetMargL(double v);
    void SetMargR(double v);
    void SetMargT(double v);
    void SetMargB(double v);
    void SetGutter(double v);
    qint32 PenWidth = 0;
    qint32 PrinterIndex() const { return FPrinterIndex; }
    void SetPrinterIndex(qint32 value);
    // The stored tray while the current printer offers it (or offers none), else its first tray.
    qint32 PaperSource() const;
    void SetPaperSource(qint32 value) { FPaperSource = value; }
    qint32 PaperSize = 9;
    qint32 Orientation = 1;
    QString WaterMark() const { return FWaterMark; }
    void SetWaterMark(const QString &text) { FWaterMark = text; }
    bool PrintPageNumber = true;
    bool PrintHeader = true;
    bool PrintFooter = true;
    qint32 StartPageNo = 1;
    quint32 PenColor = 0;
    // The colour the watermark is filled with (the watermark font's colour).
    quint32 WaterMarkColor = 0xC0C0C0;

    virtual void SetDefaults();
    virtual void UpdateFromPrinter();

private:
    QFont FFont;
    QFont FWaterMarkFont;
    double FMargL = 2, FMargR = 2, FMargT = 2, FMargB = 2, FGutter = 0;
    qint32 FPrinterIndex = -1;
    qint32 FPaperSource = 1;
    QString FWaterMark;
};
