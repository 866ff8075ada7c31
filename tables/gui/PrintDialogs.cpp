/*
 * Takes a document from the user's print choices to the print job, and also holds the dialog that
 * asks for a page to go to. RunPrintDialogJob paginates where needed, fills TF_Print, lets
 * PrintDialogRunner show it, copies the choices with Options and destroys the dialog before
 * TF_PrintAbort appears; RunPrintJob then gets a callback that reads the abort flag. The page
 * edits hold positions counted from 1, with the number counted from StartPageNo in parentheses, so
 * their text is stripped before it is read. RunningAbort and PrintProgress().SetText are shared
 * state, set for the job and put back afterwards.
 */
#include "tables/gui/PrintDialogs.h"

#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "platform/WaitCursor.h"
#include "tables/gui/PageRecording.h"
#include "tables/gui/PrintJob.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

namespace {
QString Text(qint64 number) { return LoadNumberedText(number); }

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Shared by the page edits and the copies edit: the smallest value is 1, the spin step 1. The
// length limits the typed characters, not the value.
void SetUpPageEdit(TNumEdit *edit, double max, quint8 length)
{
    edit->ValMin = 1;
    edit->ValMax = max;
    edit->Increment = 1;
    edit->SetNumFP(0);
    edit->SetNumLen(0);
    edit->setMaxLength(length);
    edit->SetBtnStyle(TBtnStyle::btnsSpin);
    edit->FormulaEnabled = true;
}

// Points to the abort window on the stack of RunPrintDialogJob, and is null while no job runs.
TF_PrintAbort *RunningAbort = nullptr;
} // namespace

// ------------------------------------------------------------------------------------ TPageNumEdit

TPageNumEdit::TPageNumEdit(QWidget *parent) : TNumEdit(parent) {}

// The opening parenthesis is the only mark of an annotation; AddAnnotation and RemoveAnnotation
// both rely on it.
bool TPageNumEdit::Annotated() const { return text().contains(QLatin1Char('(')); }

// With StartPageNo 5 the text "3" becomes "3  (7)", from 3 + 5 - 1. Nothing is added when the
// numbering starts at 1, as both numbers would be equal, when an annotation is already there, or
// when the text is not a whole number.
void TPageNumEdit::AddAnnotation()
{
    if (IsUndefinedInt(StartPageNo) || StartPageNo == 1 || Annotated())
        return;
    bool ok = false;
    const qint32 n = text().trimmed().toInt(&ok);
    if (!ok)
        return;
    SetTextQuietly(QStringLiteral("%1  (%2)").arg(n).arg(n + StartPageNo - 1));
}

// Turns "3  (7)" back into "3". If no number stands before the parenthesis, the trimmed rest is
// kept, so that a later check still sees what was typed.
void TPageNumEdit::RemoveAnnotation()
{
    const QString t = text();
    const int at = t.indexOf(QLatin1Char('('));
    if (at < 0)
        return;
    bool ok = false;
    const qint32 n = t.left(at).trimmed().toInt(&ok);
    SetTextQuietly(ok ? QString::number(n) : t.left(at).trimmed());
}

// The base handler must meet a plain number, so the annotation goes first. The second call strips
// one that is there after the handler has run, and does nothing otherwise.
void TPageNumEdit::DoEnter()
{
    RemoveAnnotation();
    TNumEdit::DoEnter();
    RemoveAnnotation();
}

// The reverse order of DoEnter: the base handler finishes with the plain number before the
// annotation is put beside it.
void TPageNumEdit::DoExit()
{
    TNumEdit::DoExit();
    AddAnnotation();
}

// ---------------------------------------------------------------------------------------- TF_Print

TF_Print::TF_Print(QObject *owner) : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_Print"));
    setWindowTitle(Text(4860));
    SetHelpContext(this, 62020);
    auto *layout = new QVBoxLayout(this);

    auto *printerRow = new QHBoxLayout;
    Label1 = MakeLabel(this, "Label1", Text(4861));
    PrinterName = MakeLabel(this, "PrinterName", QString());
    QFont bold = PrinterName->font();
    bold.setBold(true);
    PrinterName->setFont(bold);
    printerRow->addWidget(Label1);
    printerRow->addWidget(PrinterName, 1);
    layout->addLayout(printerRow);

    auto *groups = new QHBoxLayout;
    GroupBox1 = new QGroupBox(Text(4862), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *range = new QGridLayout(GroupBox1);
    PrintAll = new QRadioButton(Text(4863), GroupBox1);
    PrintAll->setObjectName(QStringLiteral("PrintAll"));
    PrintAll->setChecked(true);
    PrintPages = new QRadioButton(Text(4864), GroupBox1);
    PrintPages->setObjectName(QStringLiteral("PrintPages"));
    L_From = MakeLabel(GroupBox1, "L_From", Text(4865));
    FirstPage = new TPageNumEdit(GroupBox1);
    FirstPage->setObjectName(QStringLiteral("FirstPage"));
    L_To = MakeLabel(GroupBox1, "L_To", Text(4866));
    LastPage = new TPageNumEdit(GroupBox1);
    LastPage->setObjectName(QStringLiteral("LastPage"));
    for (TPageNumEdit *edit : {FirstPage, LastPage}) {
        // The limit of 4 characters set here holds only until the setMaxLength below; the value
        // limit of 9999 stays.
        SetUpPageEdit(edit, 9999, 4);
        // Room for the annotation beside the number.
        edit->setMaxLength(20);
        edit->setMinimumWidth(90);
    }
    L_From->setBuddy(FirstPage);
    L_To->setBuddy(LastPage);
    range->addWidget(PrintAll, 0, 0, 1, 4);
    range->addWidget(PrintPages, 1, 0, 1, 4);
    range->addWidget(L_From, 2, 0);
    range->addWidget(FirstPage, 2, 1);
    range->addWidget(L_To, 2, 2);
    range->addWidget(LastPage, 2, 3);
    groups->addWidget(GroupBox1, 1);

    GroupBox2 = new QGroupBox(Text(4867), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *copies = new QGridLayout(GroupBox2);
    Label5 = MakeLabel(GroupBox2, "Label5", Text(4868));
    Copies = new TNumEdit(GroupBox2);
    Copies->setObjectName(QStringLiteral("Copies"));
    SetUpPageEdit(Copies, 100, 3);
    Copies->SetValue(1);
    // The close check reports text 3146; the edit's own text stays its hint.
    Copies->SetHint(Text(4877));
    Label5->setBuddy(Copies);
    SortCopies = new QCheckBox(Text(4869), GroupBox2);
    SortCopies->setObjectName(QStringLiteral("SortCopies"));
    copies->addWidget(Label5, 0, 0);
    copies->addWidget(Copies, 0, 1);
    copies->addWidget(SortCopies, 1, 0, 1, 2);
    groups->addWidget(GroupBox2);
    layout->addLayout(groups);

    GroupBox3 = new QGroupBox(Text(4860), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto *print = new QHBoxLayout(GroupBox3);
    Print = new QComboBox(GroupBox3);
    Print->setObjectName(QStringLiteral("Print"));
    // The item data 0 to 2 is what Options hands on as Selection; the captions are the consecutive
    // texts 4874 to 4876, so a new entry needs its text in that sequence.
    for (int id : {0, 1, 2})
        Print->addItem(Text(4874 + id), id);
    PrintToFile = new QCheckBox(Text(4870), GroupBox3);
    PrintToFile->setObjectName(QStringLiteral("PrintToFile"));
    print->addWidget(Print, 1);
    print->addWidget(PrintToFile);
    layout->addWidget(GroupBox3);

    auto *buttons = new QHBoxLayout;
    Btn_PrinterSetUp = MakeButton(this, "Btn_PrinterSetUp", Text(4873));
    Btn_OK = MakeButton(this, "Btn_OK", QStringLiteral("OK"));
    Btn_OK->setDefault(true);
    Btn_Cancel = MakeButton(this, "Btn_Cancel", Text(4871));
    Btn_Help = MakeButton(this, "Btn_Help", Text(4872));
    buttons->addWidget(Btn_PrinterSetUp);
    buttons->addStretch(1);
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    buttons->addWidget(Btn_Help);
    layout->addLayout(buttons);

    // The button only sets the result. CloseQuery checks the entries for mrOk and sets the result
    // back to 0 when it refuses them.
    connect(Btn_OK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Btn_Help, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    connect(Btn_PrinterSetUp, &QPushButton::clicked, this, [this] { Btn_PrinterSetUpClick(); });
    // Switching between the two radio buttons toggles both, so the slot runs twice; it derives
    // everything from the current state, and the second run changes nothing.
    connect(PrintAll, &QRadioButton::toggled, this, [this] { PrintPagesClick(); });
    connect(PrintPages, &QRadioButton::toggled, this, [this] { PrintPagesClick(); });
    // Typing into or clicking a page edit chooses the page range.
    for (TPageNumEdit *edit : {FirstPage, LastPage}) {
        // Qt emits textEdited for the user's edits only, so text set by code, such as an
        // annotation, does not switch the choice to the page range.
        connect(edit, &QLineEdit::textEdited, this, [this] { PrintPages->setChecked(true); });
        edit->installEventFilter(this);
    }
    // F1 has to arrive at eventFilter from whichever control has the focus. The page edits are
    // among these children too; Qt keeps one entry per filter object, so they are not filtered
    // twice. A control created after this loop would be left out.
    for (QWidget *control : findChildren<QWidget *>())
        control->installEventFilter(this);
    // PrintAll was checked before the signals were connected, so the first state of the labels has
    // to be set by hand.
    PrintPagesClick();
    LoadFormPosition(this, 1);
    // The size is fixed last, when the layout is complete: at least 420 pixels wide, and as high
    // as the contents ask for.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

TF_Print::~TF_Print() = default;

// Each edit annotates itself and needs its own copy of the number. Text that is already annotated
// keeps its old parenthesis, because AddAnnotation skips it, so set the number before the dialog
// is shown.
void TF_Print::SetStartPageNo(qint32 value)
{
    FStartPageNo = value;
    FirstPage->StartPageNo = value;
    LastPage->StartPageNo = value;
}

// Only the labels are greyed. The edits stay enabled, because clicking or typing in them is itself
// a way to choose the page range.
void TF_Print::PrintPagesClick()
{
    const bool pages = PrintPages->isChecked();
    L_From->setEnabled(pages);
    L_To->setEnabled(pages);
}

void TF_Print::Btn_PrinterSetUpClick()
{
    // The button never closes the dialog.
    SetModalResult(0);
    if (PrinterSetUp)
        PrinterSetUp();
}

// Can be read whether or not the edits are annotated: the helper cuts at the parenthesis, so "3
// (7)" gives 3, and text without a number gives 0. From and To are filled even when AllPages is
// set. Selection is kept within 0 to 2, and Copies is at least 1.
TPrintJobOptions TF_Print::Options() const
{
    TPrintJobOptions options;
    options.AllPages = PrintAll->isChecked();
    auto page = [](TPageNumEdit *edit) {
        const QString t = edit->text();
        const int at = t.indexOf(QLatin1Char('('));
        return (at < 0 ? t : t.left(at)).trimmed().toInt();
    };
    options.From = page(FirstPage);
    options.To = page(LastPage);
    options.Selection = quint8(qBound(0, Print->currentData().toInt(), 2));
    options.Copies = qMax(1, Copies->GetIntValue());
    options.Collate = SortCopies->isChecked();
    options.PrintToFile = PrintToFile->isChecked();
    return options;
}

// Any result but mrOk closes unchecked. For mrOk the annotations go first, so that CheckValue and
// GetValue work on plain numbers; they are put back only when the dialog stays open. The page
// range is checked only if it is chosen.
bool TF_Print::CloseQuery()
{
    if (ModalResult() != mrOk)
        return true;
    FirstPage->RemoveAnnotation();
    LastPage->RemoveAnnotation();
    bool ok = true;
    if (PrintPages->isChecked()) {
        ok = FirstPage->CheckValue(true, 3148) && LastPage->CheckValue(true, 3148);
        // Equal numbers pass: 3 to 3 is a range of one page. In a reversed range such as 5 to 3
        // the focus goes to the last page.
        if (ok && LastPage->GetValue() < FirstPage->GetValue()) {
            ErrorBoxFmt(3149, {LastPage->GetValue(), FirstPage->GetValue()});
            LastPage->setFocus();
            ActiveControl = LastPage;
            ok = false;
        }
    }
    // Because of the short circuit the copies are checked only after the range has passed, so one
    // attempt reports one error.
    ok = ok && Copies->CheckValue(true, 3146);
    if (!ok) {
        // The dialog stays open; a later close must be asked for anew.
        SetModalResult(0);
        FirstPage->AddAnnotation();
        LastPage->AddAnnotation();
    }
    return ok;
}

// Values are set as plain numbers before the dialog is shown, so the annotations are added here.
// Each showing also starts with the first entry of Print again.
void TF_Print::showEvent(QShowEvent *event)
{
    TdxBar_Form::showEvent(event);
    Print->setCurrentIndex(0);
    FirstPage->AddAnnotation();
    LastPage->AddAnnotation();
}

// The base class decides first; the position is saved only for a close that was accepted, not for
// one that was refused.
void TF_Print::closeEvent(QCloseEvent *event)
{
    TdxBar_Form::closeEvent(event);
    if (event->isAccepted())
        SaveFormPosition(this, 1);
}

// The mouse press chooses the page range and is then passed on, so the edit still gets its click.
// F1 is swallowed only if HandleHintHelpKey has dealt with it; otherwise it takes the usual way.
bool TF_Print::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == FirstPage || watched == LastPage)) {
        PrintPages->setChecked(true);
        PrintPagesClick();
    } else if (event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F1 && HandleHintHelpKey(watched, key))
            return true;
    }
    return TdxBar_Form::eventFilter(watched, event);
}

// ----------------------------------------------------------------------------------- TF_PrintAbort

TF_PrintAbort::TF_PrintAbort(QObject *owner) : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_PrintAbort"));
    setWindowTitle(Text(4860));
    SetHelpContext(this, 62030);
    // With customised hints the title bar has no close button; the window is meant to be left
    // through BitBtn1, which records the abort.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QGridLayout(this);
    Image1 = MakeLabel(this, "Image1", QString());
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    Page = MakeLabel(this, "Page", Text(4878));
    Label2 = MakeLabel(this, "Label2", Text(4861));
    PrinterName = MakeLabel(this, "PrinterName", QString());
    Label5 = MakeLabel(this, "Label5", Text(4879));
    Port = MakeLabel(this, "Port", QString());
    BitBtn1 = MakeButton(this, "BitBtn1", Text(4880));
    layout->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(Page, 0, 1, 1, 2);
    layout->addWidget(Label2, 1, 1);
    layout->addWidget(PrinterName, 1, 2);
    layout->addWidget(Label5, 2, 1);
    layout->addWidget(Port, 2, 2);
    layout->addWidget(BitBtn1, 3, 0, 1, 3, Qt::AlignHCenter);
    layout->setColumnStretch(2, 1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    setMinimumWidth(320);
}

// Sets only a flag: the job learns of the abort the next time it calls the callback from
// RunPrintDialogJob. The window object outlives close(), so the flag can still be read.
void TF_PrintAbort::BitBtn1Click()
{
    FAborted = true;
    close();
}

// ------------------------------------------------------------------------------------- TF_GoToPage

TF_GoToPage::TF_GoToPage(QObject *owner) : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_GoToPage"));
    setWindowTitle(Text(4883));
    SetHelpContext(this, 62010);
    auto *layout = new QGridLayout(this);
    Label1 = MakeLabel(this, "Label1", Text(4881));
    ED_pageNo = new TNumEdit(this);
    ED_pageNo->setObjectName(QStringLiteral("ED_pageNo"));
    // The largest value, 10000, has five digits, hence the length of 5.
    SetUpPageEdit(ED_pageNo, 10000, 5);
    ED_pageNo->ErrorMsg = Text(4884);
    Label1->setBuddy(ED_pageNo);
    Btn_Find = MakeButton(this, "Btn_Find", Text(4882));
    Btn_Find->setDefault(true);
    Btn_Cancel = MakeButton(this, "Btn_Cancel", Text(4871));
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(ED_pageNo, 0, 1, 1, 2);
    layout->addWidget(Btn_Find, 1, 1);
    layout->addWidget(Btn_Cancel, 1, 2);
    connect(Btn_Find, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    ActiveControl = ED_pageNo;
    setFixedSize(sizeHint().expandedTo(QSize(260, 0)));
}

// Cancelling closes without a check. After a refused number the result returns to 0, so that the
// old mrOk does not count for a later close, and the focus goes back to the edit.
bool TF_GoToPage::CloseQuery()
{
    if (ModalResult() != mrOk)
        return true;
    if (ED_pageNo->CheckValue(true, 0))
        return true;
    SetModalResult(0);
    ED_pageNo->setFocus();
    ActiveControl = ED_pageNo;
    return false;
}

// ------------------------------------------------------------------------------------- the job

TPrintDialogRunner &PrintDialogRunner()
{
    // The slot is handed out by reference, so a caller can replace the modal dialog with a
    // function that fills in the choices itself; true means print.
    static TPrintDialogRunner runner = [](TF_Print &dialog) { return dialog.ShowModal() == mrOk; };
    return runner;
}

TF_PrintAbort *RunningPrintAbortWindow() { return RunningAbort; }

// Answers an empty list when the dialog is cancelled, otherwise what RunPrintJob answers. A
// document without a layout raises EPrinter before any window appears.
std::vector<qint32> RunPrintDialogJob(TPrintData &document, QPrinter &printer)
{
    TPageLayOut *layout = document.GetPageLayOut();
    if (!layout)
        throw EPrinter(LoadNumberedTextFmt(3145, {document.objectName()}));
    std::unique_ptr<TF_Print> dialog;
    {
        // The wait cursor lasts for this block only. The layout's printer is selected before
        // UpdateFromPrinter, so that the update works with it; NoPrinterIndex leaves the selection
        // as it is.
        TWaitCursor wait;
        if (PrinterService() && layout->PrinterIndex() != NoPrinterIndex)
            PrinterService()->SelectPrinter(layout->PrinterIndex());
        layout->UpdateFromPrinter();
        dialog = std::make_unique<TF_Print>();
    }
    // The last page offered: the pages of the document as the preview lays them out.
    if (document.Repaginate || document.PageCount <= 0)
        PaginateOnRecording(document);
    dialog->PrinterName->setText(printer.printerName());
    // Set before the dialog is shown, when showEvent annotates: with StartPageNo 5 and ten pages
    // the last page reads "10  (14)".
    dialog->SetStartPageNo(layout->StartPageNo);
    dialog->FirstPage->SetValue(1);
    // A document of no pages still offers 1, the smallest value the edit accepts.
    dialog->LastPage->SetValue(qMax(1, document.PageCount));
    dialog->PrintAll->setChecked(true);
    // The setup works on the same QPrinter that the job prints with, so its changes take effect
    // there, and the name shown is refreshed. The dialog holds this function, so the raw pointer
    // to it stays valid for every call.
    dialog->PrinterSetUp = [&printer, d = dialog.get()] {
        QPrintDialog setup(&printer, d);
        setup.exec();
        d->PrinterName->setText(printer.printerName());
    };
    if (!PrintDialogRunner()(*dialog))
        return {};
    // The choices are copied out first, because the next line destroys the dialog and its edits.
    const TPrintJobOptions options = dialog->Options();
    dialog.reset();

    TF_PrintAbort abortWindow;
    abortWindow.PrinterName->setText(printer.printerName());
    // Shows the output file when the printer writes to one, otherwise the printer's name once
    // more.
    abortWindow.Port->setText(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName());
    // Declared after the window and so destroyed before it: RunningAbort is null again before the
    // window goes, also when the job throws.
    struct TAbortScope {
        TF_PrintAbort *Window;
        explicit TAbortScope(TF_PrintAbort *w) : Window(w) { RunningAbort = w; }
        ~TAbortScope() { RunningAbort = nullptr; }
    } scope(&abortWindow);
    abortWindow.show();
    // Lets the abort window paint itself before the job takes over the thread.
    QApplication::processEvents();
    // The job's page texts go into the abort window as well.
    struct TProgressScope {
        // Saved is filled on construction, before the slot is replaced below. Without the
        // restoring destructor the slot would keep a function that refers to a window that is
        // gone.
        std::function<void(const QString &)> Saved = PrintProgress().SetText;
        ~TProgressScope() { PrintProgress().SetText = Saved; }
    } progress;
    // Passes the text on to the earlier receiver, so a progress display that was already installed
    // goes on working.
    PrintProgress().SetText = [&abortWindow, saved = progress.Saved](const QString &text) {
        abortWindow.Page->setText(text);
        if (saved)
            saved(text);
    };
    // The job blocks the event loop, so a click on the abort button is delivered only when events
    // are processed here; the flag is read after that.
    const auto abort = [&abortWindow] {
        QApplication::processEvents();
        return abortWindow.Aborted();
    };
    return RunPrintJob(document, printer, options, abort);
}
