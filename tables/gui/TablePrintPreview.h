#pragma once
// The print preview of a table: the table printed as a line document (its title as the header)
// on the pages of a preview widget, with page navigation, fitting and printing. The window is
// built without being shown, so that its pages can be looked at before (or without) running it.
#include "controls/LinesDataSource.h"
#include "tables/LinesPrintData.h"

#include <QDialog>
#include <QPrinter>

class QPrintPreviewWidget;
class TCustomTabData;

class TTablePrintPreview : public QDialog {
    Q_OBJECT
public:
    TTablePrintPreview(TCustomTabData *table, bool printHeader, const QString &name, QWidget *parent = nullptr);
    ~TTablePrintPreview() override;

    TLinesPrintData *Document() { return &FDocument; }
    TPageLayOut *PageLayOut() { return &FLayOut; }
    QPrintPreviewWidget *Preview() const { return FPreview; }
    QPrinter *Printer() { return &FPrinter; }
    // Lays the pages out again (after the table or the layout changed).
    void UpdatePreview();
    qint32 PageCount() const;
    qint32 CurrentPage() const;

private:
    void PaintPages(QPrinter *printer);

    TPageLayOut FLayOut;
    TLinesPrintData FDocument;
    QPrinter FPrinter;
    QPrintPreviewWidget *FPreview = nullptr;
};

// Makes the table preview the tables' preview window (run modally).
void InstallTablePrintPreview();
