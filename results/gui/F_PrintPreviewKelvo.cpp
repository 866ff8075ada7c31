/*
 * Combines a toolbar, a page view and a thumbnail column into a window for paging, zooming,
 * printing and exporting a prepared report. SetReport supplies the report with its export filters,
 * the first showing runs FormShow, and ReportPrepared discards what was drawn from earlier pages.
 * The current page and zoom live in frPreview: the actions change them there, and its callbacks
 * bring the spin box, zoom box and thumbnail selection back in line. Print and Export work on the
 * report's prepared pages and return false when they could not finish or were cancelled.
 */
#include "results/gui/F_PrintPreviewKelvo.h"

#include "controls/gui/forms/BarForm.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextFormat.h"
#include "results/DM_PrintEngineKelvo.h"
#include "results/gui/ReportPreviewControl.h"
#include "tables/PageLayOut.h"
#include "tables/gui/QtPrinterService.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The factors stand in the same order as the first ten entries of cmbZoom, so row 3 is 1 and reads
// 100%. A change to one list needs the same change in the other and in the row limits of
// cmbZoomChange.
const double KZoomRows[] = {0.25, 0.5, 0.75, 1, 1.5, 2, 2.5, 3, 4, 5};
const int KThumbnailWidth = 90; // pixels
}

TF_PrintPreviewKelvo::TF_PrintPreviewKelvo(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("F_PrintPreviewKelvo"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Menu = new QToolBar(QStringLiteral("Menü"), this);
    Menu->setObjectName(QStringLiteral("dxBarManagerBar1"));
    Menu->setMovable(false);
    Menu->setFloatable(false);
    Menu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    frPreview = new TReportPreviewControl(this);
    Thumbnails = new QListWidget(this);
    Thumbnails->setObjectName(QStringLiteral("Thumbnails"));
    // Icon mode flowing downwards without wrapping gives a single column, and static movement
    // stops the user from dragging pages about.
    Thumbnails->setViewMode(QListView::IconMode);
    Thumbnails->setFlow(QListView::TopToBottom);
    Thumbnails->setWrapping(false);
    Thumbnails->setMovement(QListView::Static);
    // Each thumbnail has a box of 90 by 135 pixels. The column is 130 wide, which leaves 40 for
    // the frame, spacing and scroll bar.
    Thumbnails->setIconSize(QSize(KThumbnailWidth, KThumbnailWidth * 3 / 2));
    Thumbnails->setFixedWidth(KThumbnailWidth + 40);
    Thumbnails->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    Thumbnails->hide();
    auto *pages = new QHBoxLayout;
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);
    pages->addWidget(Thumbnails);
    pages->addWidget(frPreview, 1);
    layout->addWidget(Menu);
    layout->addLayout(pages, 1);

    acnNextPage = MakeAction("acnNextPage", QStringLiteral("Nächste Seite"), QKeySequence(Qt::Key_PageDown));
    acnPriorPage = MakeAction("acnPriorPage", QStringLiteral("Vorherige Seite"), QKeySequence(Qt::Key_PageUp));
    acnFirstPage = MakeAction("acnFirstPage", QStringLiteral("Erste Seite"), QKeySequence(Qt::CTRL | Qt::Key_Home));
    acnLastPage = MakeAction("acnLastPage", QStringLiteral("Letzte Seite"), QKeySequence(Qt::CTRL | Qt::Key_End));
    acnPrint = MakeAction("acnPrint", QStringLiteral("Drucken"), QKeySequence(Qt::CTRL | Qt::Key_P));
    acnExportPDF = MakeAction("acnExportPDF", QStringLiteral("Nach PDF exportieren"));
    acnExportRTF = MakeAction("acnExportRTF", QStringLiteral("Nach RTF exportieren"));
    acnExportX81 = MakeAction("acnExportX81", QStringLiteral("Nach GAEB DA XML exportieren"));
    acnExportBMP = MakeAction("acnExportBMP", QStringLiteral("Nach BMP exportieren"));
    acnExportJPG = MakeAction("acnExportJPG", QStringLiteral("Nach JPG exportieren"));
    acnExportHTML = MakeAction("acnExportHTML", QStringLiteral("Nach HTML exportieren"));
    // The keypad modifier ties these shortcuts to the plus and minus of the numeric keypad.
    acnZoomIn = MakeAction("acnZoomIn", QStringLiteral("Vergrößern"), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus));
    acnZoomOut = MakeAction("acnZoomOut", QStringLiteral("Verkleinern"), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus));
    acnShowThumbnails = MakeAction("acnShowThumbnails", QStringLiteral("Miniaturen"));
    acnShowThumbnails->setToolTip(QStringLiteral("Schaltet die Anzeige der Miniaturvorschau von Seiten ein."));
    acnShowThumbnails->setCheckable(true);
    acnMirrorMargins = MakeAction("acnMirrorMargins", QStringLiteral("Spiegelränder"));
    acnMirrorMargins->setCheckable(true);
    act_Help = MakeAction("act_Help", QStringLiteral("Hilfe"));

    Menu->addAction(acnPrint);
    Menu->addAction(acnExportPDF);
    Menu->addAction(acnExportRTF);
    Menu->addAction(acnExportX81);
    Menu->addAction(acnExportBMP);
    Menu->addAction(acnExportJPG);
    Menu->addAction(acnExportHTML);
    Menu->addSeparator();
    Menu->addAction(acnShowThumbnails);
    Menu->addSeparator();
    Menu->addAction(acnMirrorMargins);
    Menu->addSeparator();
    L_Scale = new QLabel(QStringLiteral("Vergrößern"), Menu);
    L_Scale->setObjectName(QStringLiteral("L_Scale"));
    Menu->addWidget(L_Scale);
    Menu->addAction(acnZoomOut);
    cmbZoom = new QComboBox(Menu);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    cmbZoom->setToolTip(QStringLiteral("Maßstab:"));
    cmbZoom->setEditable(true);
    // Typed values must not become new entries, because cmbZoomChange decides by row number what
    // an entry means.
    cmbZoom->setInsertPolicy(QComboBox::NoInsert);
    cmbZoom->setMaxVisibleItems(12);
    cmbZoom->addItems({QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                       QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("250%"), QStringLiteral("300%"),
                       QStringLiteral("400%"), QStringLiteral("500%"), QStringLiteral("Szerokość strony"),
                       QStringLiteral("Cała strona")});
    // Row 3 is 100%. It is selected before the signals are connected, so it changes nothing in the
    // preview.
    cmbZoom->setCurrentIndex(3);
    cmbZoom->setMinimumContentsLength(8);
    Menu->addWidget(cmbZoom);
    Menu->addAction(acnZoomIn);
    Menu->addSeparator();
    Menu->addAction(acnFirstPage);
    Menu->addAction(acnPriorPage);
    auto *pageLabel = new QLabel(QStringLiteral("Seite "), Menu);
    Menu->addWidget(pageLabel);
    dxBSE_PageNo = new QSpinBox(Menu);
    dxBSE_PageNo->setObjectName(QStringLiteral("dxBSE_PageNo"));
    // One page is the smallest range the box can show; UpdatePageCount widens it once a report is
    // there.
    dxBSE_PageNo->setRange(1, 1);
    dxBSE_PageNo->setValue(1);
    Menu->addWidget(dxBSE_PageNo);
    dxBS_PageCount = new QLabel(QStringLiteral("/"), Menu);
    dxBS_PageCount->setObjectName(QStringLiteral("dxBS_PageCount"));
    Menu->addWidget(dxBS_PageCount);
    Menu->addAction(acnNextPage);
    Menu->addAction(acnLastPage);
    Menu->addSeparator();
    auto *spacer = new QWidget(Menu);
    // The expanding spacer takes the free width and pushes the help button to the far end of the
    // bar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Menu->addWidget(spacer);
    Menu->addAction(act_Help);

    // Short button texts; the captions stay the hints.
    const std::pair<QAction *, const char *> buttons[] = {
        {acnPrint, "Drucken"},   {acnExportPDF, "PDF"},   {acnExportRTF, "RTF"},   {acnExportX81, "GAEB"},  {acnExportBMP, "BMP"},
        {acnExportJPG, "JPG"},   {acnExportHTML, "HTML"}, {acnShowThumbnails, "Miniaturen"}, {acnZoomOut, "\u2212"},  {acnZoomIn, "+"},        {acnFirstPage, "|\u25C0"},
        {acnPriorPage, "\u25C0"}, {acnNextPage, "\u25B6"}, {acnLastPage, "\u25B6|"}, {act_Help, "?"}};
    // acnMirrorMargins is missing from the table and so shows its full caption on the button.
    for (const auto &[action, text] : buttons)
        action->setIconText(QString::fromUtf8(text));
    // The bar's buttons carry their own names.
    const std::pair<QAction *, const char *> barButtons[] = {
        {acnPrint, "M_Print"},          {acnExportPDF, "bbnExportPDF"},     {acnExportRTF, "bbnExportRTF"},
        {acnExportX81, "bbnExportX81"}, {acnExportBMP, "bbnExportBMP"},     {acnExportJPG, "bbnExportJPG"},
        {acnExportHTML, "bbnExportHTML"}, {acnShowThumbnails, "bbnThumbnails"}, {acnMirrorMargins, "bbnMirrorMargins"},
        {acnZoomOut, "bbnZoomOut"},     {acnZoomIn, "bbnZoomIn"},           {acnFirstPage, "M_PrintPrevFirstPage"},
        {acnPriorPage, "M_PrintPrevPageUp"}, {acnNextPage, "M_PrintPrevPageDown"}, {acnLastPage, "M_PrintPrevLastPage"},
        {act_Help, "M_HelpOnHelp"}};
    // A toolbar makes a button only when an action is added to it, so this loop has to come after
    // the addAction calls.
    for (const auto &[action, name] : barButtons)
        if (QWidget *button = Menu->widgetForAction(action))
            button->setObjectName(QString::fromLatin1(name));

    // The menu uses the same action objects as the bar, so a change of visibility, check mark or
    // enabling shows in both.
    dxBarPopupMenuContainer = new QMenu(this);
    dxBarPopupMenuContainer->setObjectName(QStringLiteral("dxBarPopupMenuContainer"));
    dxBarPopupMenuContainer->addActions({act_Help, acnFirstPage, acnPriorPage, acnNextPage, acnLastPage, acnZoomIn,
                                         acnZoomOut, acnShowThumbnails, acnMirrorMargins, acnPrint, acnExportPDF,
                                         acnExportRTF, acnExportX81, acnExportBMP, acnExportJPG, acnExportHTML});
    frPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(frPreview, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { dxBarPopupMenuContainer->popup(frPreview->mapToGlobal(pos)); });

    // The GAEB export has no handler of its own: a printout window shows and binds it.
    acnExportX81->setVisible(false);

    connect(acnNextPage, &QAction::triggered, this, [this] { frPreview->Next(); });
    connect(acnPriorPage, &QAction::triggered, this, [this] { frPreview->Prior(); });
    connect(acnFirstPage, &QAction::triggered, this, [this] { frPreview->First(); });
    connect(acnLastPage, &QAction::triggered, this, [this] { frPreview->Last(); });
    connect(acnPrint, &QAction::triggered, this, [this] { Print(); });
    // The filter members are read when the action fires, not when it is connected. SetReport may
    // therefore supply them later, and until then Export receives null and returns false.
    connect(acnExportPDF, &QAction::triggered, this, [this] { Export(FPdf); });
    connect(acnExportBMP, &QAction::triggered, this, [this] { Export(FBmp); });
    connect(acnExportJPG, &QAction::triggered, this, [this] { Export(FJpeg); });
    connect(acnExportRTF, &QAction::triggered, this, [this] { Export(FRtf); });
    connect(acnExportHTML, &QAction::triggered, this, [this] { Export(FHtml); });
    // isHidden reports the list's own state, whereas isVisible would also be false while the
    // window itself is not shown. ShowThumbnails sets the check mark again, so it follows the
    // list.
    connect(acnShowThumbnails, &QAction::triggered, this, [this] { ShowThumbnails(Thumbnails->isHidden()); });
    // List rows count from 0 and pages from 1.
    connect(Thumbnails, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        frPreview->SetPageNo(Thumbnails->row(item) + 1);
    });
    connect(acnZoomIn, &QAction::triggered, this, [this] { ZoomIn(); });
    connect(acnZoomOut, &QAction::triggered, this, [this] { ZoomOut(); });
    connect(acnMirrorMargins, &QAction::triggered, this, [this](bool checked) {
        if (OnMirrorMargins)
            OnMirrorMargins(checked);
    });
    // A HelpContext of 0 means that no help topic is set, and the action then does nothing.
    connect(act_Help, &QAction::triggered, this, [this] {
        if (HelpContext != 0 && ContextHelpHandler)
            ContextHelpHandler(HelpContext);
    });
    // The activated signal comes from a user's choice only, so text written by ShowZoom does not
    // start another zoom change.
    connect(cmbZoom, qOverload<int>(&QComboBox::activated), this, [this](int row) { cmbZoomChange(row); });
    connect(cmbZoom->lineEdit(), &QLineEdit::returnPressed, this, [this] { cmbZoomChange(cmbZoom->lineEdit()->text()); });
    // The comparison stops a page that the preview already shows from being set again.
    connect(dxBSE_PageNo, &QSpinBox::valueChanged, this, [this](int page) {
        if (page != frPreview->PageNo())
            frPreview->SetPageNo(page);
    });
    // The preview can change its page or zoom without the toolbar, so it reports back through
    // these callbacks.
    frPreview->OnPageChanged = [this] { frPreviewPageChanged(); };
    frPreview->OnZoomChanged = [this] { ShowZoom(); };
    frPreview->OnClick = [this] { frPreviewClick(); };
}

TF_PrintPreviewKelvo::~TF_PrintPreviewKelvo() = default;

QAction *TF_PrintPreviewKelvo::MakeAction(const char *name, const QString &caption, const QKeySequence &key)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(caption);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // The shortcut works while the focus is in this widget or one of its children, and it
        // needs the addAction call below to be tied to the widget at all.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    addAction(action);
    return action;
}

void TF_PrintPreviewKelvo::SetReport(TReport *report, TReportExportFilter *pdf, TReportExportFilter *rtf,
                                     TReportExportFilter *html, TReportExportFilter *bmp, TReportExportFilter *jpeg)
{
    FReport = report;
    FPdf = pdf;
    FRtf = rtf;
    FHtml = html;
    FBmp = bmp;
    FJpeg = jpeg;
    // The preview must have the new report before UpdatePageCount asks it for the number of pages.
    // A null report is allowed and detaches the old one from the preview.
    frPreview->SetReport(report);
    if (report)
        report->SetPreview(this);
    UpdatePageCount();
}

void TF_PrintPreviewKelvo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show event arrives each time the window is shown again, but the set-up must run just once.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TF_PrintPreviewKelvo::FormShow()
{
    // Without a handler the action would have no effect, so it leaves the bar and the menu.
    // OnMirrorMargins must be assigned before the first showing, as nothing puts the action back
    // later.
    if (!OnMirrorMargins) {
        Menu->removeAction(acnMirrorMargins);
        dxBarPopupMenuContainer->removeAction(acnMirrorMargins);
    }
    ShowThumbnails(false);
    UpdatePageCount();
}

void TF_PrintPreviewKelvo::ReportPrepared()
{
    frPreview->Reset();
    // The old images are dropped even while the column is hidden. The empty list then makes
    // ShowThumbnails draw the new pages when the column is next opened.
    Thumbnails->clear();
    if (Thumbnails->isVisible())
        FillThumbnails();
    UpdatePageCount();
}

void TF_PrintPreviewKelvo::ShowThumbnails(bool show)
{
    // Thumbnails are drawn on first need, since rendering each page takes time that a closed
    // column would waste.
    if (show && Thumbnails->count() == 0)
        FillThumbnails();
    Thumbnails->setVisible(show);
    acnShowThumbnails->setChecked(show);
    // A freshly filled list has no selection yet, so the current page is marked here.
    frPreviewPageChanged();
}

void TF_PrintPreviewKelvo::FillThumbnails()
{
    Thumbnails->clear();
    if (!FReport)
        return;
    const TPreparedPages &pages = FReport->PreparedPages();
    for (int i = 0; i < pages.Count(); ++i) {
        // A resolution that gives the page the thumbnail's width.
        const double widthMm = pages.Page(i).Size.width();
        // For a page 210 mm wide this gives 90 * 25.4 / 210, about 10.9 dots per inch, at which
        // 210 mm come to 90 pixels. A page without width gets an empty picture but keeps its row,
        // so that row numbers still match page numbers.
        const QImage image = widthMm > 0 ? pages.PageImage(i, KThumbnailWidth * 25.4 / widthMm) : QImage();
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(image)), QString::number(i + 1), Thumbnails);
        item->setTextAlignment(Qt::AlignHCenter);
    }
}

void TF_PrintPreviewKelvo::UpdatePageCount()
{
    const int count = frPreview->PageCount();
    // With no pages the range stays 1 to 1, while the label next to it reads "/ 0".
    dxBSE_PageNo->setRange(1, std::max(1, count));
    dxBS_PageCount->setText(QStringLiteral("/ ") + QString::number(count));
    frPreviewPageChanged();
}

void TF_PrintPreviewKelvo::frPreviewPageChanged()
{
    // Without the blocker, setting the value would emit valueChanged and send the page back to the
    // preview.
    const QSignalBlocker block(dxBSE_PageNo);
    dxBSE_PageNo->setValue(std::max(1, frPreview->PageNo()));
    // The list is empty until thumbnails are filled, so the page number is checked against its
    // length first.
    if (frPreview->PageNo() > 0 && frPreview->PageNo() <= Thumbnails->count())
        Thumbnails->setCurrentRow(frPreview->PageNo() - 1);
}

void TF_PrintPreviewKelvo::ShowZoom()
{
    // The factor is shown as a percentage, so 1.5 becomes 150%. This also replaces the name of a
    // fitted size with the zoom it led to.
    cmbZoom->setEditText(FloatToGeneral(frPreview->Zoom() * 100) + QLatin1Char('%'));
}

void TF_PrintPreviewKelvo::SetZoom(double zoom)
{
    // No limit is applied here; the zoom steps and the typed value are limited by their callers.
    frPreview->SetZoom(zoom);
    ShowZoom();
}

double TF_PrintPreviewKelvo::GetZoom() const { return frPreview ? frPreview->Zoom() : 1.0; }

void TF_PrintPreviewKelvo::ZoomIn()
{
    const double zoom = GetZoom();
    if (zoom == 5)
        return;
    // One step enlarges by about a fifth, rounded to a tenth: 1 becomes 1.2, then 14.4 rounds to
    // 14 and gives 1.4. From 4.5 the result 5.4 is cut to 5.
    SetZoom(std::min(5.0, std::nearbyint(zoom * 12) / 10));
}

void TF_PrintPreviewKelvo::ZoomOut()
{
    const double zoom = GetZoom();
    if (zoom == 0.25)
        return;
    // The step down takes about a fifth away: 1 becomes 0.8, then 6.4 rounds to 6 and gives 0.6.
    // From 0.3 the result 0.2 is raised to 0.25.
    SetZoom(std::max(0.25, std::nearbyint(zoom * 8) / 10));
}

void TF_PrintPreviewKelvo::frPreviewClick()
{
    if (frPreview->focusPolicy() != Qt::NoFocus)
        frPreview->setFocus();
}

void TF_PrintPreviewKelvo::cmbZoomChange(int row)
{
    // Rows 0 to 9 are fixed factors, 10 fits the page width and 11 the whole page. Another row
    // leaves the zoom alone.
    if (row >= 0 && row < 10)
        frPreview->SetZoom(KZoomRows[row]);
    else if (row == 10)
        frPreview->ZoomToPageWidth();
    else if (row == 11)
        frPreview->ZoomToWholePage();
    else
        return;
    // A fitted zoom is rounded to a whole percent, so 0.8367 becomes 0.84 and the box reads 84%.
    SetZoom(std::round(GetZoom() * 100) / 100);
}

void TF_PrintPreviewKelvo::cmbZoomChange(const QString &typed)
{
    // Spaces are removed before and after the percent sign is cut off, so "150 %" is read as 150
    // and gives 1.5.
    QString text = typed.trimmed();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    bool ok = false;
    const int percent = text.trimmed().toInt(&ok);
    // Text that is not a whole number, such as "12.5", changes nothing, and the box returns to the
    // current zoom.
    if (!ok) {
        ShowZoom();
        return;
    }
    // Typing 1000 gives 10, which is limited to 5, and 10 gives 0.1, which is raised to 0.25.
    SetZoom(std::clamp(percent / 100.0, 0.25, 5.0));
}

int TF_PrintPreviewKelvo::GoToText(const QString &text)
{
    if (!FReport)
        return 0;
    const int page = FReport->PreparedPages().FindText(text);
    // A result of 0 or less means that the text was not found, and the preview then stays on its
    // page.
    if (page > 0)
        frPreview->SetPageNo(page);
    return page;
}

bool TF_PrintPreviewKelvo::Print()
{
    if (!FReport || !PrintingAllowed || FReport->PreparedPages().IsEmpty())
        return false;
    // Painting needs the QPrinter that only this kind of service provides, so with another service
    // or none printing ends here.
    auto *service = dynamic_cast<TQtPrinterService *>(PrinterService());
    if (!service)
        return false;
    TPageLayOut layOut;
    FReport->FillPageLayOut(layOut);
    // The report's orientation and paper are set before the dialog opens, so that it starts from
    // them and the user's choice comes last.
    SetPrinterPaper(layOut.Orientation, layOut.PaperSize, layOut.PaperSource());
    QPrinter &printer = *service->Printer();
    // Full-page mode places the origin at the corner of the paper and not of the printable area.
    printer.setFullPage(true);
    // An assigned ExecPrintDialog takes the place of the standard dialog and decides alone whether
    // printing goes on.
    const bool chosen = ExecPrintDialog ? ExecPrintDialog(printer) : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
    if (!chosen)
        return false;
    try {
        // The check follows the dialog because the user may have picked another printer there. Its
        // EPrinter error is shown to the user and ends the printing.
        service->CheckPrinter();
    } catch (const EPrinter &e) {
        ErrorBoxText(e.Message());
        return false;
    }
    const double zoom = GetZoom();
    const bool done = FReport->PreparedPages().PaintAll(printer);
    // The zoom is put back to its value from before painting, which also refreshes the zoom box.
    SetZoom(zoom);
    return done;
}

bool TF_PrintPreviewKelvo::Export(TReportExportFilter *filter)
{
    if (!FReport || !filter || FReport->PreparedPages().IsEmpty())
        return false;
    const double zoom = GetZoom();
    // The window takes no input while a file is chosen and written. It is enabled again at the
    // end, so no return may be added in between.
    setEnabled(false);
    // Extension is joined on without a dot being added, so it must bring its own: ".pdf" gives
    // "NoName.pdf" here and "PDF (*.pdf)" below. FileName holds only this proposal, as the chosen
    // name is not written back.
    filter->FileName = (filter->Format == "JPG" ? QStringLiteral("Noname") : QStringLiteral("NoName")) + filter->Extension;
    const QString filterText = QString::fromLatin1(filter->Format) + QStringLiteral(" (*") + filter->Extension + QLatin1Char(')');
    const QString name = ChooseExportFile ? ChooseExportFile(filter->FileName, filterText)
                                          : QFileDialog::getSaveFileName(this, windowTitle(), filter->FileName, filterText);
    bool done = false;
    // An empty name means that the choice was cancelled, and the result stays false.
    if (!name.isEmpty()) {
        // A format other than these three is exported as images, where an empty list of written
        // files counts as failure.
        if (filter->Format == "PDF")
            done = FReport->ExportToPDF(name);
        else if (filter->Format == "RTF")
            done = FReport->ExportToRTF(name);
        else if (filter->Format == "HTML")
            done = FReport->ExportToHTML(name);
        else
            done = !FReport->ExportToImages(name, filter->Format.constData()).isEmpty();
    }
    SetZoom(zoom);
    setEnabled(true);
    return done;
}
