#pragma once
// The print job's dialogs: TF_Print (printer, page range, odd or even pages, copies and collation,
// print to file, printer set-up), the abort window TF_PrintAbort shown while a job prints, and the
// go-to-page dialog TF_GoToPage of the preview. RunPrintDialogJob is the print command of a
// document: the dialog, then the job with the abort window.
#include "controls/gui/edits/NumEdit.h"
#include "controls/gui/forms/BarForm.h"
#include "tables/PrintData.h"

#include <QPointer>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;

// A page edit that shows the printed number beside the page: "n  (m)" with m = n + start - 1
// while not focused, n alone while focused. No annotation for an undefined start or start 1.
class TPageNumEdit : public TNumEdit {
    Q_OBJECT
public:
    explicit TPageNumEdit(QWidget *parent = nullptr);
    qint32 StartPageNo = 1;
    bool Annotated() const;
    void AddAnnotation();
    void RemoveAnnotation();
    void DoEnter() override;
    void DoExit() override;
};

class TF_Print : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_Print(QObject *owner = nullptr);
    ~TF_Print() override;

    QLabel *Label1 = nullptr;
    QLabel *PrinterName = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *PrintAll = nullptr;
    QRadioButton *PrintPages = nullptr;
    QLabel *L_From = nullptr;
    TPageNumEdit *FirstPage = nullptr;
    QLabel *L_To = nullptr;
    TPageNumEdit *LastPage = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLabel *Label5 = nullptr;
    TNumEdit *Copies = nullptr;
    QCheckBox *SortCopies = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    // The page selection: Id 0 all pages of the range, 1 odd pages, 2 even pages.
    QComboBox *Print = nullptr;
    QCheckBox *PrintToFile = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;
    QPushButton *Btn_PrinterSetUp = nullptr;

    // Set by the job before the dialog shows; undefined or 1: no annotation.
    qint32 StartPageNo() const { return FStartPageNo; }
    void SetStartPageNo(qint32 value);
    // The printer set-up run by Btn_PrinterSetUp (none: nothing happens); the dialog stays open.
    std::function<void()> PrinterSetUp;

    // The job's options of the entries (after the dialog closed with OK).
    TPrintJobOptions Options() const;
    void PrintPagesClick();
    void Btn_PrinterSetUpClick();
    // Cancel closes; otherwise the range and copy checks decide (their boxes shown).
    bool CloseQuery() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint32 FStartPageNo = 1;
};

class TF_PrintAbort : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_PrintAbort(QObject *owner = nullptr);

    QLabel *Page = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *PrinterName = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Port = nullptr;
    QLabel *Image1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

    bool Aborted() const { return FAborted; }
    // Sets the flag and closes the window.
    void BitBtn1Click();

private:
    bool FAborted = false;
};

class TF_GoToPage : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_GoToPage(QObject *owner = nullptr);

    QLabel *Label1 = nullptr;
    TNumEdit *ED_pageNo = nullptr;
    QPushButton *Btn_Find = nullptr;
    QPushButton *Btn_Cancel = nullptr;

    // Cancel closes; otherwise only a page number within 1 .. 10000 (the edit keeps the focus).
    bool CloseQuery() override;
};

// The dialog run of a print job; tests replace it. Answers false when cancelled.
using TPrintDialogRunner = std::function<bool(TF_Print &dialog)>;
TPrintDialogRunner &PrintDialogRunner();

// The print command of a document on a printer: the printer checked and the layout updated, the
// print dialog (start page number, first page 1, last page the page count), then the job with the
// abort window, which is asked before every page. Answers the pages printed (none: cancelled).
std::vector<qint32> RunPrintDialogJob(TPrintData &document, QPrinter &printer);
// The abort window of the running job (none between jobs).
TF_PrintAbort *RunningPrintAbortWindow();
