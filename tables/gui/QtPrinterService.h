#pragma once
// The printer service over the system's printers (Qt print support); RegisterTablesWindows installs
// it, tests install a fake instead.
#include "tables/PageLayOut.h"

#include <memory>

class QPrinter;

class TQtPrinterService : public TPrinterService {
public:
    TQtPrinterService();
    ~TQtPrinterService() override;
    QStringList PrinterNames() const override;
    qint32 CurrentPrinter() const override { return FCurrent; }
    void SelectPrinter(qint32 index) override;
    bool WritePaper(qint32 orientation, qint32 paperSize, qint32 paperSource) override;
    void CheckPrinter() override;
    QSize PageSize() const override;
    QPoint PrinterOffset() const override;
    QSize PrintableSize() const override;
    qint32 Resolution() const override;
    // The printer, made on first use.
    QPrinter *Printer() const;

private:
    mutable std::unique_ptr<QPrinter> FPrinter;
    qint32 FCurrent = -1;
};

// Installs the service over the system's printers.
void InstallQtPrinterService();
