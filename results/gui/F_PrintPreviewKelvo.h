#pragma once
// The preview window of a printout ("Druckvorschau"): the prepared report's pages in a preview
// control under the toolbar "Menü" (print, exports to PDF, RTF, BMP, JPEG and HTML, the hidden GAEB
// button a printout window may show and bind, the page thumbnails, mirror margins when a call-back
// is set, zoom out, the zoom box, zoom in, the page moves with the page box, help), and the search
// for a text over the pages. The spreadsheet export needs a spreadsheet program, which this
// platform does not register, so its button is left out; so are the editing and copying modes,
// which no window switches on.
// Printing goes through the tables' printer service with the template's page layout.
#include "results/Report.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPrinter;
class QSpinBox;
class QToolBar;
struct TReportExportFilter;
class TReportPreviewControl;

class TF_PrintPreviewKelvo : public QWidget, public TReportPreviewTarget {
    Q_OBJECT
public:
    explicit TF_PrintPreviewKelvo(QWidget *parent = nullptr);
    ~TF_PrintPreviewKelvo() override;

    // The report and the export filters of the engine's data module.
    void SetReport(TReport *report, TReportExportFilter *pdf, TReportExportFilter *rtf, TReportExportFilter *html,
                   TReportExportFilter *bmp, TReportExportFilter *jpeg);
    TReportPreviewControl *frPreview = nullptr;
    // The page thumbnails beside the preview (hidden at start); a click shows that page.
    QListWidget *Thumbnails = nullptr;

    void UpdatePageCount();
    void SetZoom(double zoom);
    double GetZoom() const;
    // Shows the first page holding Text (without regard to case) and answers its number; 0 when none.
    int GoToText(const QString &text);
    void ReportPrepared() override;

    // ---- toolbar
    QToolBar *Menu = nullptr;
    // The preview's pop-up menu: help, page moves, zoom, thumbnails, mirror margins, print, exports.
    QMenu *dxBarPopupMenuContainer = nullptr;
    QAction *acnNextPage, *acnPriorPage, *acnFirstPage, *acnLastPage, *acnPrint, *acnExportPDF, *acnExportRTF, *acnExportBMP,
        *acnExportJPG, *acnExportHTML, *acnExportX81, *acnShowThumbnails, *acnZoomIn, *acnZoomOut, *acnMirrorMargins, *act_Help;
    QLabel *L_Scale = nullptr;
    QComboBox *cmbZoom = nullptr;
    QSpinBox *dxBSE_PageNo = nullptr;
    QLabel *dxBS_PageCount = nullptr;

    // ---- call-backs
    // The mirror-margins button is offered only when this is set (before the window is shown).
    std::function<void(bool mirror)> OnMirrorMargins;
    std::function<void(bool on)> OnEditMode;
    std::function<void(bool on)> OnCopyMode;
    // The file an export writes to, starting from its default name; empty cancels. A save dialog
    // unless replaced.
    std::function<QString(const QString &defaultName, const QString &filter)> ChooseExportFile;
    // Lets the user set up the printer; false cancels. The print dialog unless replaced.
    std::function<bool(QPrinter &printer)> ExecPrintDialog;
    bool PrintingAllowed = true;
    // The help context of the printout window the preview is docked into.
    int HelpContext = 0;

    void FormShow();
    // A row of the zoom box chosen, or a text typed into it.
    void cmbZoomChange(int row);
    void cmbZoomChange(const QString &text);
    void frPreviewClick();
    // Sets the page box (and the thumbnails) to the preview's page.
    void frPreviewPageChanged();
    void ZoomIn();
    void ZoomOut();
    bool Print();
    bool Export(TReportExportFilter *filter);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QAction *MakeAction(const char *name, const QString &caption, const QKeySequence &key = {});
    void ShowZoom();
    void ShowThumbnails(bool show);
    void FillThumbnails();

    QPointer<TReport> FReport;
    TReportExportFilter *FPdf = nullptr, *FRtf = nullptr, *FHtml = nullptr, *FBmp = nullptr, *FJpeg = nullptr;
    bool FShown = false;
};
