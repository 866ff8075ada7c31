#pragma once
// The print preview. TPrintPrev shows one page of a printable document at a time, fitted into its
// client area with a 14-pixel border as a white sheet with a frame and a shadow: the page is
// recorded at the paper's metrics (PageRecording) and stretched onto the sheet. The scroller's
// vertical position is the page index. The printer is checked when a document is attached,
// re-paginated or its layout applied; painting only draws a short note on the sheet for a printer
// that fails, never a window.
// TF_PrintPrev frames it with a toolbar (page navigation, page spin edit, print, format, sort,
// close), a status bar with the position line and the progress display, and the format panel that
// embeds the page-format dialog beside the page. Its open state, the splitter position, the
// font and the page layout are kept under the settings key prefix ("SysPrint" by default) + "Font"
// and + "PageLayOut". InstallPrintPreview makes it the tables' preview.
#include "controls/LinesDataSource.h"
#include "controls/gui/forms/ActionTarget.h"
#include "controls/gui/forms/BarForm.h"
#include "controls/gui/panes/Scroller.h"
#include "controls/gui/panes/Window.h"
#include "tables/LinesPrintData.h"
#include "tables/gui/PrintFormat.h"

#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSplitter;
class QToolBar;
class QToolButton;
class TDM_Printing;
class TPageRecording;

class TPrintPrevScroller : public TScroller {
public:
    explicit TPrintPrevScroller(TWindow *window);
    // Clamped to the ranges; a change repaints the whole window at once (pages are never moved
    // by pixels).
    void ScrollTo(qint32 x, qint32 y) override;
};

class TPrintPrev : public TWindow, public TActionTarget {
    Q_OBJECT
public:
    using TPageChangeEvent = std::function<void(QObject *sender, qint32 newPage)>;

    explicit TPrintPrev(QWidget *parent = nullptr);
    ~TPrintPrev() override;

    TPrintData *PrintData() const { return FPrintData.data(); }
    // Raises EPrinter (text 3144) for a document in use elsewhere; the previous document stays.
    void SetPrintData(TPrintData *document);
    qint32 CurrentPage() const { return FCurrentPage; }
    // Lowered to the last page; fires OnPageChange and moves the scroller.
    void SetCurrentPage(qint32 page);
    qint32 PageCount() const;
    TPageChangeEvent OnPageChange;
    quint32 BackgroundColor() const { return Color; }
    void SetBackgroundColor(quint32 value);

    // "Seite: n" or, with a start page number other than 1, "Seite: n (m)" into the position line.
    void ShowPagePosition();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() { --FUpdateCount; }
    void Update();
    // The go-to-page dialog with the current page number.
    void GoToPageDialog();
    // Shows the first page of the group member whose view format holds the node (nothing when that
    // page is not among the pages).
    void GoToItem(const TCustomItemViewFormat *formatNode);
    // Paginates now when the document asks for it (painting does so on its own, without the
    // progress display).
    void PaginateIfNeeded(bool showProgress = true);

    // Checks the document's printer and layout; the failure text is kept for painting.
    void CheckPrinter();
    QString PrinterError() const { return FPrinterError; }
    // The sheet of a page with aspect (width / height) fitted into a client area, 14 pixels free.
    static QRect FitSheet(QSize client, double aspect);
    // The sheet as painted now.
    QRect SheetRect() const;
    // The current page as recorded for painting (none without pages).
    std::unique_ptr<TPageRecording> RecordCurrentPage();

    // TActionTarget: page moves as the keys Page Up, Page Down, Home and End; print and format
    // through the window's own commands.
    TTargetKind TargetKind() const override { return TTargetKind::PrintPreview; }
    bool TargetState(TTargetState state) const override;
    bool TargetExecute(TTargetCommand command) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void FocusChanged() override;
    void Scrolled(qint32 x, qint32 y) override;

private:
    void DrawNote(QPainter &painter, const QRect &sheet, const QString &text);

    QPointer<TPrintData> FPrintData;
    qint32 FCurrentPage = 0;
    int FUpdateCount = 0;
    bool FPainting = false;
    QString FPrinterError;
};

class TF_PrintPrev : public TdxBar_Form {
    Q_OBJECT
public:
    // Key: the settings key prefix; blank takes "SysPrint".
    explicit TF_PrintPrev(QObject *owner = nullptr, const QString &key = QString());
    ~TF_PrintPrev() override;

    QString KeyPrefix() const { return FKey; }
    TPrintData *GetDocument() const;
    void SetDocument(TPrintData *document);

    QWidget *FormatPanel = nullptr;
    QSplitter *cxSplitter = nullptr;
    QWidget *Panel2 = nullptr;
    TPrintPrev *PrintPrev = nullptr;
    QWidget *P_Status = nullptr;
    QLabel *P_Position = nullptr;
    QWidget *P_Progress = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *P_StatusBar = nullptr;
    QToolBar *ToolBar = nullptr;
    QLineEdit *dxBSE_PageNo = nullptr;
    QToolButton *PageNoUp = nullptr;
    QToolButton *PageNoDown = nullptr;
    QLabel *dxBS_PageCount = nullptr;
    QAction *Act_SortTab = nullptr;
    QAction *act_Print = nullptr;
    QAction *act_Format = nullptr;
    QAction *act_FirstPage = nullptr;
    QAction *act_PageUp = nullptr;
    QAction *act_PageDown = nullptr;
    QAction *act_LastPage = nullptr;
    QAction *M_PrintPrevGoToPage = nullptr;
    QAction *M_Close = nullptr;
    TPageLayOut *DefPageLayOut = nullptr;
    TLinesPrintData *DefPrintData = nullptr;
    TF_PrintFormat *FormatDialog() const { return FFormat.data(); }

    // n limited to 1 .. page count; moves the preview and updates the page display.
    void GoToPage(qint32 page);
    void UpdatePageDisplay();
    void ShowFormatPanel();
    // True when the panel is closed (or was not open); false when its dialog refused to close.
    bool CloseFormatPanel();
    bool FormatPanelOpen() const;
    // The print command of the shown document (none: nothing); tests replace it.
    static std::function<void(TPrintData &document)> &PrintRunner();

    // Takes the typed page number: Enter goes there, other keys that are no digits are dropped.
    bool PageNoKey(int key, const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();
    void UpdateActions();
    void SendKey(int key);
    void PageNoEnter();
    void PageNoExit();
    TDM_Printing *Printing();
    void ReadSettings();
    void WriteSettings();

    QString FKey;
    QPointer<TPrintData> FDocument;
    QPointer<TF_PrintFormat> FFormat;
    TDM_Printing *FOwnPrinting = nullptr;
    bool FFirstActivation = true;
    bool FClosingPanel = false;
    bool FEditingPageNo = false;
    int FPanelWidth = 321;
    // The status controls active before the window opened.
    QPointer<QLabel> FOldPosLine;
    QPointer<QWidget> FOldStatusPanel, FOldProgressPanel, FOldNormalPanel;
    QPointer<QLabel> FOldTextPanel, FOldPercent;
    QPointer<QProgressBar> FOldProgressBar;
};

// Shows a document in a preview window modally (key prefix "SysPrint").
void RunDocumentPreview(TPrintData &document);
// Makes the preview window the tables' preview.
void InstallPrintPreview();
