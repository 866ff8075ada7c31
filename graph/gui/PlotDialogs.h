#pragma once
// The plot dialogs: TF_Plot (printer, page range, copies, drawing choice, plot to file), the plot
// format dialog TF_PlotFormat on the drawing module's plot record, and the abort window
// TF_PlotAbort of a running job. InstallPlotWindows makes them the plot data's dialogs and runs
// jobs on the system's printer or into a PDF file.
#include "controls/gui/forms/BarForm.h"
#include "graph/plotting/CustomPicturePlotData.h"

#include <QPointer>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;
class TNumEdit;
class TQXDBEdit;
class TQXDBLookUpComboBox;
class TQXDBRadioButton;
class TQXDBCheckBox;

class TF_Plot : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_Plot(QObject *owner = nullptr);
    ~TF_Plot() override;

    QLabel *Label1 = nullptr;
    QLabel *PloterName = nullptr;
    QGroupBox *GB_Range = nullptr;
    QRadioButton *RB_PlotAll = nullptr;
    QRadioButton *RB_PlotPages = nullptr;
    QLabel *L_From = nullptr;
    QLabel *L_To = nullptr;
    TNumEdit *ED_FirstPage = nullptr;
    TNumEdit *ED_LastPage = nullptr;
    QGroupBox *GB_Copies = nullptr;
    QLabel *L_Copies = nullptr;
    TNumEdit *ED_Copies = nullptr;
    QCheckBox *CB_SortCopies = nullptr;
    QGroupBox *GB_Plot = nullptr;
    QLabel *L_Pictures = nullptr;
    QComboBox *CB_Pictures = nullptr;
    QTabBar *TS_DataRes = nullptr;
    QLabel *L_currentPicture = nullptr;
    QCheckBox *CB_PlotToFile = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;
    QPushButton *Btn_PrinterSetUp = nullptr;

    // Tabs per plot data of the chain, the drawing list and the page range.
    void AttachPlotData(TCustomPicturePlotData *data);
    TCustomPicturePlotData *SelectedData() const { return FSelected.data(); }
    // The chosen drawing (-1: all drawings).
    qint32 ChosenPicture() const { return FChosen; }
    bool SinglePicture() const { return FSingle; }
    qint32 TotalPages() const { return FTotalPages; }
    TPlotJobOptions Options() const;
    void SelectTab(int index);
    void PictureChosen(int entry);
    // The printer set-up of Btn_PrinterSetUp (the dialog stays open).
    std::function<void()> PrinterSetUp;
    bool CloseQuery() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillPictures();
    void UpdatePageRange();
    void PlotPagesClick();

    QPointer<TCustomPicturePlotData> FData;
    QPointer<TCustomPicturePlotData> FSelected;
    std::vector<QPointer<TCustomPicturePlotData>> FChain;
    qint32 FChosen = -1;
    qint32 FPicturePages = 1;
    qint32 FTotalPages = 1;
    bool FSingle = false;
    bool FFilling = false;
};

class TF_PlotAbort : public TdxBar_Form, public TPlotAbortView {
    Q_OBJECT
public:
    explicit TF_PlotAbort(QObject *owner = nullptr);
    QLabel *Page = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *PrinterName = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Port = nullptr;
    QPushButton *Btn_Abort = nullptr;

    void ShowJob(const QString &printerName, const QString &port) override;
    void ShowPage(const QString &text) override;
    bool Aborted() const override { return FAborted; }
    // Sets the flag and closes the window.
    void AbortClick();

private:
    bool FAborted = false;
};

class TF_PlotFormat : public TdxBar_Form {
    Q_OBJECT
public:
    // Unlinks the plot record first; the record's printer and paper fields take the printing
    // module's look-ups while the dialog lives.
    TF_PlotFormat(TPictureLayOut *layout, bool windowChoice, QObject *owner = nullptr);
    ~TF_PlotFormat() override;

    TQXDBLookUpComboBox *CB_PrinterIndex = nullptr;
    TQXDBLookUpComboBox *CB_PaperSize = nullptr;
    TQXDBLookUpComboBox *CB_PaperSource = nullptr;
    QGroupBox *GB_Margins = nullptr;
    TQXDBEdit *ED_MargL = nullptr, *ED_MargR = nullptr, *ED_MargT = nullptr, *ED_MargB = nullptr;
    QGroupBox *GB_Orientation = nullptr;
    TQXDBRadioButton *RB_Portrait = nullptr;
    TQXDBRadioButton *RB_Landscape = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QGroupBox *GB_Scale = nullptr;
    QLabel *L_Scale = nullptr;
    TQXDBEdit *ED_PlotScale = nullptr;
    TQXDBLookUpComboBox *CB_StandardScale = nullptr;
    QGroupBox *GB_Plot = nullptr;
    TQXDBRadioButton *RB_PlotAll = nullptr;
    TQXDBRadioButton *RB_PlotWindow = nullptr;
    TQXDBLookUpComboBox *CB_ColorMode = nullptr;
    TQXDBCheckBox *CB_PipeFlowDir = nullptr, *CB_PipeInsul = nullptr, *CB_CritItems = nullptr;
    QPushButton *Btn_Ok = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;

    TPictureLayOut *LayOut() const { return FLayOut.data(); }
    bool CloseQuery() override;
    // Remembers the layout's printer and paper, selects its printer and links the record.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<TPictureLayOut> FLayOut;
    bool FShown = false;
    qint32 FSavedPrinterIndex = -1, FSavedPaperSize = 9, FSavedPaperSource = 1;
};

// Runs the plot dialog (tests replace it).
std::function<bool(TF_Plot &dialog)> &PlotDialogShow();
// Runs the format dialog (tests replace it).
std::function<bool(TF_PlotFormat &dialog)> &PlotFormatShow();
// The plot data's dialogs, file dialog, abort window and job targets.
void InstallPlotWindows();
