#pragma once
// The page-format dialog of a printable document: the parts to print (an extra format control the
// document supplies), the page layout through the data-bound controls of the printing settings
// record R_PLO_Print (printer, paper, tray, margins, orientation, print options) and the print
// font. It runs modally from a document's format command or embedded in the preview's format
// panel, where Apply re-paginates the shown document at once. The selected tab is kept as
// "TabIndex" under the form's name.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>
#include <functional>

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class TDM_Printing;
class TF_VisibilityFormat;
class TNumEdit;
class TPrintData;
class TPrintPrev;
class TQXDBCaptionLabel;
class TQXDBCheckBox;
class TQXDBEdit;
class TQXDBLookUpComboBox;
class TQXDBRadioButton;

class TF_PrintFormat : public TdxBar_Form {
    Q_OBJECT
public:
    // Unlinks the printing settings record from any layout first. FormatControl: the extra page
    // of the printouts tab (none: the tab is hidden); Preview: the preview Apply updates.
    TF_PrintFormat(QObject *owner, QWidget *formatControl, TPrintPrev *preview, TPrintData *document);
    ~TF_PrintFormat() override;

    TPrintData *Document() const { return FDocument.data(); }
    TDM_Printing *Printing() const { return FPrinting; }

    QTabBar *QXTabSet = nullptr;
    QStackedWidget *QXNotebook = nullptr;
    QWidget *PagePrintouts = nullptr;
    QWidget *PageLayOutPage = nullptr;
    QWidget *PageFonts = nullptr;
    TQXDBLookUpComboBox *CB_PrinterIndex = nullptr;
    TQXDBLookUpComboBox *CB_PaperSize = nullptr;
    TQXDBLookUpComboBox *CB_PaperSource = nullptr;
    QGroupBox *GB_Margins = nullptr;
    TQXDBEdit *ED_MargT = nullptr;
    TQXDBEdit *ED_MargB = nullptr;
    TQXDBEdit *ED_MargL = nullptr;
    TQXDBEdit *ED_MargR = nullptr;
    TQXDBEdit *ED_Gutter = nullptr;
    QGroupBox *GB_Orientation = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    TQXDBRadioButton *RB_Portrait = nullptr;
    TQXDBRadioButton *RB_Landscape = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    TQXDBLookUpComboBox *CB_PenWidth = nullptr;
    TQXDBEdit *ED_StartPageNo = nullptr;
    TQXDBCheckBox *CB_PrintPageNumber = nullptr;
    TQXDBCheckBox *CB_PrintHeader = nullptr;
    TQXDBCheckBox *CB_PrintFooter = nullptr;
    QListWidget *LB_Name = nullptr;
    QListWidget *LB_Style = nullptr;
    TNumEdit *ED_Size = nullptr;
    QListWidget *LB_Size = nullptr;
    QPlainTextEdit *Mem_FontPreview = nullptr;
    QPushButton *Btn_Ok = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;
    QPushButton *Btn_Apply = nullptr;
    QPushButton *Btn_Close = nullptr;
    // The printouts page's editor of the document's view format (none with an extra format control
    // or without a view format).
    TF_VisibilityFormat *VisibilityFormat = nullptr;

    // What the dialog remembered when shown (for Cancel).
    qint32 SavedPrinterIndex = -1, SavedPaperSize = 9, SavedPaperSource = 1;

    // The controls' checks, then the entries into the layout and its font; false when refused.
    bool ValidateAndGetDataFromControls();
    // Re-paginates the preview's document with the entries (nothing when refused).
    void Btn_ApplyClick();
    // Cancel restores printer, paper size and tray; otherwise the entries decide.
    bool CloseQuery() override;
    // Embedded: the close button asks here (the preview closes its panel).
    std::function<void()> OnCloseRequest;
    // Prepares the pages for the document (runs on the first show).
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayoutPage();
    void BuildFontsPage();
    void SelectTab(int index);
    void FontToControls();
    void UpdateFontPreview();
    QFont ControlsFont() const;

    QPointer<TPrintData> FDocument;
    QPointer<TPrintPrev> FPreview;
    QPointer<QWidget> FFormatControl;
    TDM_Printing *FPrinting = nullptr;
    bool FShown = false;
    bool FShowsDeviceColumns = false;
};
