/*
 * Shows a table as a printed document on screen. The constructor sets up the layout, gives it and
 * the table to the line document, and builds a preview widget with a toolbar. The widget asks for
 * its pages through a signal, which is answered by printing the document on the printer the widget
 * hands over. The print button sends the same document to a printer picked in a dialog.
 */
#include "tables/gui/TablePrintPreview.h"

#include "lib/text/TextMarkup.h"
#include "tables/TabData.h"

#include <QAction>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

TTablePrintPreview::TTablePrintPreview(TCustomTabData *table, bool printHeader, const QString &name, QWidget *parent)
    : QDialog(parent), FPrinter(QPrinter::ScreenResolution)
{
    setObjectName(name.isEmpty() ? QStringLiteral("PrintPrev") : name);
    setWindowTitle(QStringLiteral("Table print preview"));
    setMinimumSize(655, 590);
    // The default layout of table printouts: Courier New bold, A4 portrait, 2 cm margins.
    FLayOut.SetDefaults();
    QFont font(QStringLiteral("Courier New"));
    font.setBold(true);
    font.setPixelSize(13);
    FLayOut.SetFont(font);
    FLayOut.PenWidth = 0;
    FLayOut.StartPageNo = 1;
    // The layout goes in by address. FLayOut is declared before FDocument and so destroyed after
    // it, which keeps a stored pointer valid.
    FDocument.SetPageLayOut(&FLayOut);
    FDocument.JobTitle = QStringLiteral("Drukowanie tabeli");
    if (table)
        FDocument.SetHeader(MarkupToUnicode(table->TabTitle(), true));
    FDocument.SetLinesData(table);
    FDocument.Showheader = printHeader;

    FPrinter.setOutputFormat(QPrinter::PdfFormat);
    // Full page puts the origin at the paper's corner, so the printer adds no margins to those of
    // the layout.
    FPrinter.setFullPage(true);
    FPrinter.setPageSize(QPageSize(QPageSize::A4));
    FPrinter.setPageOrientation(FLayOut.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);

    FPreview = new QPrintPreviewWidget(&FPrinter, this);
    FPreview->setObjectName(QStringLiteral("PrintPrev"));
    // Must be connected before the first UpdatePreview below, or that call would find nobody to
    // paint the pages.
    connect(FPreview, &QPrintPreviewWidget::paintRequested, this, &TTablePrintPreview::PaintPages);
    auto *bar = new QToolBar(this);
    auto add = [this, bar](const QString &caption, auto slot) {
        QAction *action = bar->addAction(caption);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QStringLiteral("Erste Seite"), [this] { FPreview->setCurrentPage(1); });
    // Clamped at both ends: on page 1 this gives qMax(1, 0) = 1, and the next button on page 5 of
    // 5 gives qMin(5, 6) = 5.
    add(QStringLiteral("Vorherige Seite"), [this] { FPreview->setCurrentPage(qMax(1, FPreview->currentPage() - 1)); });
    add(QStringLiteral("Nächste Seite"),
        [this] { FPreview->setCurrentPage(qMin(FPreview->pageCount(), FPreview->currentPage() + 1)); });
    add(QStringLiteral("Letzte Seite"), [this] { FPreview->setCurrentPage(FPreview->pageCount()); });
    bar->addSeparator();
    add(QStringLiteral("Print..."), [this] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted)
            FDocument.Print(printer, TPrintJobOptions());
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(FPreview, 1);
    FPreview->fitInView();
    // Produces the pages without showing the window, so PageCount answers right after
    // construction.
    UpdatePreview();
}

TTablePrintPreview::~TTablePrintPreview() = default;

void TTablePrintPreview::PaintPages(QPrinter *printer)
{
    // Set on each request, because the table or the layout may have changed since the last one.
    FDocument.Repaginate = true;
    FDocument.Print(*printer, TPrintJobOptions());
}

void TTablePrintPreview::UpdatePreview() { FPreview->updatePreview(); }

qint32 TTablePrintPreview::PageCount() const { return FPreview->pageCount(); }

qint32 TTablePrintPreview::CurrentPage() const { return FPreview->currentPage(); }

void InstallTablePrintPreview()
{
    // The runner blocks until the window is closed; the window lives on its stack, so the table
    // need only outlive this call.
    TCustomTabData::PreviewRunner() = [](TCustomTabData &table, bool printHeader, const QString &name) {
        TTablePrintPreview preview(&table, printHeader, name);
        preview.setWindowState(Qt::WindowMaximized);
        preview.exec();
    };
}
