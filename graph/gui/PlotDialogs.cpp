/*
 * Supplies the windows of a plot job and installs them as hooks of TCustomPicturePlotData, so
 * InstallPlotWindows has to run before those hooks are needed. TF_Plot lets the user choose group,
 * drawing, pages and copies and returns them as TPlotJobOptions. TF_PlotFormat edits a layout
 * through the shared R_PLO_Plot record, and TF_PlotAbort shows the progress and notes a wish to
 * stop. The target hook runs the job into a PDF file or onto the Qt printer. Both dialogs check
 * their input in CloseQuery, where a failure resets the modal result and keeps the window open.
 */
#include "graph/gui/PlotDialogs.h"

#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/edits/NumEdit.h"
#include "graph/module/DM_Graph.h"
#include "graph/plotting/VectPicturesPlotData.h"
#include "lib/gui/FileDialogs.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/SafeSaving.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/SystemLookUps.h"
#include "records/record/QXDBRecord.h"
#include "tables/DM_Printing.h"
#include "tables/gui/QtPrinterService.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
constexpr qint64 KPageOutOfRange = 3148, KInvertedRange = 3149, KCopiesOutOfRange = 3146, KAllDrawings = 2568;
constexpr qint64 KPlotFileTitle = 3415, KPlotFiles = 3416, KAllFiles = 3379;

QString Text(qint64 number) { return LoadNumberedText(number); }

template <class T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Makes a whole-number edit from 1 to max with spin steps of 1, starting at 1. The page edits take
// 9999 and the copies edit 100; five characters leave room for one digit more than 9999, so a
// number that is too large can be typed and then reported by CloseQuery.
void SetUpNumEdit(TNumEdit *edit, double max)
{
    edit->ValMin = 1;
    edit->ValMax = max;
    edit->Increment = 1;
    edit->SetNumFP(0);
    edit->SetNumLen(0);
    edit->setMaxLength(5);
    edit->SetBtnStyle(TBtnStyle::btnsSpin);
    edit->SetValue(1);
}
} // namespace

// ------------------------------------------------------------------------------------------ TF_Plot

TF_Plot::TF_Plot(QObject *owner) : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_Plot"));
    setWindowTitle(Text(4940));
    SetHelpContext(this, 62220);
    auto *layout = new QVBoxLayout(this);
    auto *printerRow = new QHBoxLayout;
    Label1 = Named(new QLabel(Text(4861), this), "Label1");
    PloterName = Named(new QLabel(this), "PloterName");
    QFont bold = PloterName->font();
    bold.setBold(true);
    PloterName->setFont(bold);
    printerRow->addWidget(Label1);
    printerRow->addWidget(PloterName, 1);
    layout->addLayout(printerRow);

    auto *groups = new QHBoxLayout;
    GB_Range = Named(new QGroupBox(Text(4862), this), "GB_Range");
    auto *range = new QGridLayout(GB_Range);
    RB_PlotAll = Named(new QRadioButton(Text(4863), GB_Range), "RB_PlotAll");
    // Checked before the signals are connected, so no slot runs yet; the PlotPagesClick() call
    // near the end sets the first state of the labels.
    RB_PlotAll->setChecked(true);
    RB_PlotPages = Named(new QRadioButton(Text(4864), GB_Range), "RB_PlotPages");
    L_From = Named(new QLabel(Text(4865), GB_Range), "L_From");
    L_To = Named(new QLabel(Text(4866), GB_Range), "L_To");
    ED_FirstPage = Named(new TNumEdit(GB_Range), "ED_FirstPage");
    ED_LastPage = Named(new TNumEdit(GB_Range), "ED_LastPage");
    for (TNumEdit *edit : {ED_FirstPage, ED_LastPage}) {
        SetUpNumEdit(edit, 9999);
        edit->setMinimumWidth(70);
    }
    L_From->setBuddy(ED_FirstPage);
    L_To->setBuddy(ED_LastPage);
    range->addWidget(RB_PlotAll, 0, 0, 1, 4);
    range->addWidget(RB_PlotPages, 1, 0, 1, 4);
    range->addWidget(L_From, 2, 0);
    range->addWidget(ED_FirstPage, 2, 1);
    range->addWidget(L_To, 2, 2);
    range->addWidget(ED_LastPage, 2, 3);
    groups->addWidget(GB_Range, 1);

    GB_Copies = Named(new QGroupBox(Text(4867), this), "GB_Copies");
    auto *copies = new QGridLayout(GB_Copies);
    L_Copies = Named(new QLabel(Text(4868), GB_Copies), "L_Copies");
    ED_Copies = Named(new TNumEdit(GB_Copies), "ED_Copies");
    SetUpNumEdit(ED_Copies, 100);
    L_Copies->setBuddy(ED_Copies);
    CB_SortCopies = Named(new QCheckBox(Text(4869), GB_Copies), "CB_SortCopies");
    copies->addWidget(L_Copies, 0, 0);
    copies->addWidget(ED_Copies, 0, 1);
    copies->addWidget(CB_SortCopies, 1, 0, 1, 2);
    groups->addWidget(GB_Copies);
    layout->addLayout(groups);

    GB_Plot = Named(new QGroupBox(Text(4940), this), "GB_Plot");
    auto *plot = new QGridLayout(GB_Plot);
    TS_DataRes = Named(new QTabBar(GB_Plot), "TS_DataRes");
    TS_DataRes->setShape(QTabBar::RoundedSouth);
    TS_DataRes->setDrawBase(false);
    L_Pictures = Named(new QLabel(Text(4941), GB_Plot), "L_Pictures");
    CB_Pictures = Named(new QComboBox(GB_Plot), "CB_Pictures");
    L_Pictures->setBuddy(CB_Pictures);
    // Shares its grid cell with CB_Pictures; AttachPlotData shows it in place of the list when
    // just the current drawing is plotted.
    L_currentPicture = Named(new QLabel(GB_Plot), "L_currentPicture");
    L_currentPicture->hide();
    CB_PlotToFile = Named(new QCheckBox(Text(4870), GB_Plot), "CB_PlotToFile");
    plot->addWidget(L_Pictures, 0, 0);
    plot->addWidget(CB_Pictures, 0, 1);
    plot->addWidget(L_currentPicture, 0, 1);
    plot->addWidget(TS_DataRes, 1, 1);
    plot->addWidget(CB_PlotToFile, 2, 0, 1, 2);
    plot->setColumnStretch(1, 1);
    layout->addWidget(GB_Plot);

    auto *buttons = new QHBoxLayout;
    Btn_PrinterSetUp = Named(new QPushButton(Text(4873), this), "Btn_PrinterSetUp");
    Btn_OK = Named(new QPushButton(QStringLiteral("OK"), this), "Btn_OK");
    Btn_OK->setDefault(true);
    Btn_Cancel = Named(new QPushButton(Text(4871), this), "Btn_Cancel");
    Btn_Help = Named(new QPushButton(Text(4872), this), "Btn_Help");
    buttons->addWidget(Btn_PrinterSetUp);
    buttons->addStretch(1);
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    buttons->addWidget(Btn_Help);
    layout->addLayout(buttons);

    connect(Btn_OK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Btn_Help, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    connect(Btn_PrinterSetUp, &QPushButton::clicked, this, [this] {
        // A modal result of zero keeps this window open while the printer is being set up.
        SetModalResult(0);
        if (PrinterSetUp)
            PrinterSetUp();
    });
    // Both buttons are connected, so one change of choice runs the slot twice; it only reads the
    // state, so the second run has no further effect.
    connect(RB_PlotAll, &QRadioButton::toggled, this, [this] { PlotPagesClick(); });
    connect(RB_PlotPages, &QRadioButton::toggled, this, [this] { PlotPagesClick(); });
    // Adding, removing and selecting tabs from code emits currentChanged too. FFilling keeps those
    // signals away from SelectTab.
    connect(TS_DataRes, &QTabBar::currentChanged, this, [this](int index) {
        if (!FFilling)
            SelectTab(index);
    });
    // activated is emitted for the user's choice, not for setCurrentIndex, so filling the list
    // does not come back through PictureChosen.
    connect(CB_Pictures, &QComboBox::activated, this, [this](int entry) { PictureChosen(entry); });
    // textEdited reacts to typing and not to text set from code, so the numbers written by
    // UpdatePageRange do not switch to the page choice.
    for (TNumEdit *edit : {ED_FirstPage, ED_LastPage})
        connect(edit, &QLineEdit::textEdited, this, [this] { RB_PlotPages->setChecked(true); });
    // Has to come after the controls are created, because findChildren returns just those that
    // exist by now. A control added later would miss the F1 handling in eventFilter.
    for (QWidget *control : findChildren<QWidget *>())
        control->installEventFilter(this);
    PlotPagesClick();
    LoadFormPosition(this, 1);
    // The size the layout asks for, but at least 460 wide: a hint of 400 by 300 gives 460 by 300.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

TF_Plot::~TF_Plot() = default;

// Only the labels are disabled. The edits stay enabled so that a click or typing in them can
// itself switch to the page choice.
void TF_Plot::PlotPagesClick()
{
    const bool pages = RB_PlotPages->isChecked();
    L_From->setEnabled(pages);
    L_To->setEnabled(pages);
}

// Rebuilds the tabs from the chain of the given plot data, selects the tab with the current
// drawing and fills the list of drawings. The same pointer again changes nothing; null clears the
// tabs and the selection.
void TF_Plot::AttachPlotData(TCustomPicturePlotData *data)
{
    if (data == FData)
        return;
    FData = data;
    FChain.clear();
    // Set until the tabs are complete, or SelectTab would run on a half-built chain. Each way out
    // of the method has to clear it again, since a flag left on would make the tabs ignore the
    // user.
    FFilling = true;
    while (TS_DataRes->count() > 0)
        TS_DataRes->removeTab(0);
    FSelected = data;
    if (!data) {
        FFilling = false;
        return;
    }
    // The current drawing: the chain's current index resolved from the first plot data.
    QObject *current = data->GetPicture(data->CurrentIndex());
    int selected = -1;
    for (TCustomPicturePlotData *member : data->Chain()) {
        FChain.emplace_back(member);
        TS_DataRes->addTab(member->Caption);
        // The first member that holds the current drawing wins. If it is the second of three,
        // selected becomes 1; if no member holds it, selected stays -1 and the first tab is taken
        // below.
        if (selected < 0 && current && member->IndexOfPicture(current) >= 0)
            selected = TS_DataRes->count() - 1;
    }
    TS_DataRes->setVisible(FChain.size() > 1);
    // Set directly because FFilling blocks SelectTab at this point. Entry 0 is read even when no
    // drawing matched, so the chain must have at least one member.
    FSelected = FChain[size_t(qMax(selected, 0))];
    TS_DataRes->setCurrentIndex(qMax(selected, 0));
    auto *vect = qobject_cast<TVectPicturesPlotData *>(data);
    // Only TVectPicturesPlotData carries this flag; for other plot data the cast gives null and
    // the list stays in use.
    const bool currentOnly = vect && vect->PlotingcurrentPicture;
    if (currentOnly) {
        // Hiding the list also steers UpdatePageRange: FSingle becomes false, so the page range
        // follows the total count and no drawing number is passed to the job.
        CB_Pictures->hide();
        L_Pictures->hide();
        TS_DataRes->hide();
        L_currentPicture->show();
        L_currentPicture->setText(current ? current->objectName() : QString());
    }
    FFilling = false;
    FillPictures();
}

void TF_Plot::SelectTab(int index)
{
    // QTabBar reports -1 when no tab is left.
    if (index < 0 || index >= int(FChain.size()))
        return;
    // The first plot data is told, not the chosen member, and before the list is filled, because
    // FillPictures asks that same object for its current drawing.
    if (FData && FData->OnPictureGroupChange)
        FData->OnPictureGroupChange(this, index);
    FSelected = FChain[size_t(index)];
    FillPictures();
}

// Lists the drawings of the selected group and chooses the current one. Each entry carries its
// drawing number as item data, and -1 stands for all drawings: three drawings give the data 0, 1,
// 2 and -1.
void TF_Plot::FillPictures()
{
    TCustomPicturePlotData *data = FSelected;
    FFilling = true;
    CB_Pictures->clear();
    FChosen = -1;
    if (!data) {
        FFilling = false;
        return;
    }
    const qint32 count = data->GetPictureCount();
    for (qint32 i = 0; i < count; ++i)
        CB_Pictures->addItem(data->GetPictureText(i, 1), i);
    // With a single drawing this entry would say the same as the drawing itself, so it is added
    // from two on.
    if (count > 1)
        CB_Pictures->addItem(Text(KAllDrawings), -1);
    QObject *current = FData ? FData->GetPicture(FData->CurrentIndex()) : nullptr;
    // The current drawing comes from FData, but its place is looked up in the selected group. If
    // it belongs to another group the result is negative, and the first entry is taken.
    const qint32 at = current ? data->IndexOfPicture(current) : -1;
    const qint32 entry = qMax(at, 0);
    if (count > 0) {
        CB_Pictures->setCurrentIndex(entry);
        FChosen = entry;
        // A count of 0 is raised to 1, so the range does not end before its first page.
        FPicturePages = qMax(1, data->GetPageCount(entry));
    }
    // Also the count used for a group without drawings, where FChosen is still -1.
    FTotalPages = qMax(1, data->GetTotalPageCount());
    FFilling = false;
    UpdatePageRange();
    // An earlier page range has no meaning for the new list, so the choice returns to all pages.
    RB_PlotAll->setChecked(true);
}

// Takes over the user's choice and resets the range to it. For a drawing of 2 pages in a group of
// 7 the last page becomes 2; the entry for all drawings makes it 7.
void TF_Plot::PictureChosen(int entry)
{
    TCustomPicturePlotData *data = FSelected;
    if (!data || entry < 0)
        return;
    const qint32 picture = CB_Pictures->itemData(entry).toInt();
    if (picture >= 0) {
        FChosen = picture;
        FPicturePages = qMax(1, data->GetPageCount(picture));
    } else {
        FChosen = -1;
        if (CB_Pictures->currentIndex() < 0)
            CB_Pictures->setCurrentIndex(0);
    }
    UpdatePageRange();
}

void TF_Plot::UpdatePageRange()
{
    // A single drawing needs a list that is in use, a chosen drawing and an entry other than the
    // one for all. isVisibleTo(this) ignores whether the window itself is open, so the test
    // already holds while AttachPlotData prepares the dialog.
    FSingle = CB_Pictures->isVisibleTo(this) && FChosen >= 0 && CB_Pictures->currentIndex() >= 0 &&
              CB_Pictures->currentData().toInt() >= 0;
    ED_FirstPage->SetValue(1);
    ED_LastPage->SetValue(FSingle ? FPicturePages : FTotalPages);
}

TPlotJobOptions TF_Plot::Options() const
{
    // Collects the answer from the controls. ToFile records just the wish for a file; FileName is
    // not filled in here.
    TPlotJobOptions options;
    options.PageRange = RB_PlotPages->isChecked();
    options.FirstPage = ED_FirstPage->GetIntValue();
    options.LastPage = ED_LastPage->GetIntValue();
    // At least one copy, even if the edit yields 0.
    options.Copies = qMax(1, ED_Copies->GetIntValue());
    options.Collate = CB_SortCopies->isChecked();
    options.SinglePicture = FSingle;
    options.ToFile = CB_PlotToFile->isChecked();
    return options;
}

bool TF_Plot::CloseQuery()
{
    // Leaving by another way than OK passes whatever stands in the edits.
    if (ModalResult() != mrOk)
        return true;
    bool ok = true;
    if (RB_PlotPages->isChecked()) {
        // The page edits are checked only when a range is chosen. The second one is not tested
        // once the first has failed.
        ok = ED_FirstPage->CheckValue(true, KPageOutOfRange) && ED_LastPage->CheckValue(true, KPageOutOfRange);
        // Equal numbers pass, so 3 to 3 plots one page; 5 to 3 reports the error and puts the
        // focus on the last page.
        if (ok && ED_LastPage->GetValue() < ED_FirstPage->GetValue()) {
            ErrorBoxFmt(KInvertedRange, {ED_LastPage->GetValue(), ED_FirstPage->GetValue()});
            ED_LastPage->setFocus();
            ActiveControl = ED_LastPage;
            ok = false;
        }
    }
    ok = ok && ED_Copies->CheckValue(true, KCopiesOutOfRange);
    // Without this the refused window would stay open with the mrOk of the button still set.
    if (!ok)
        SetModalResult(0);
    return ok;
}

void TF_Plot::closeEvent(QCloseEvent *event)
{
    // The base class decides first, so a refused close does not store the position.
    TdxBar_Form::closeEvent(event);
    if (event->isAccepted())
        SaveFormPosition(this, 1);
}

bool TF_Plot::eventFilter(QObject *watched, QEvent *event)
{
    // A press in a page edit chooses the page range even before something is typed.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == ED_FirstPage || watched == ED_LastPage)
            RB_PlotPages->setChecked(true);
        else if (watched == GB_Range)
            PlotPagesClick();
    } else if (event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent *>(event)->key();
        // Just an F1 that was handled is swallowed; other events go on to the base class.
        if (key == Qt::Key_F1 && HandleHintHelpKey(watched, key))
            return true;
    }
    return TdxBar_Form::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------- TF_PlotAbort

TF_PlotAbort::TF_PlotAbort(QObject *owner) : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_PlotAbort"));
    setWindowTitle(Text(4940));
    SetHelpContext(this, 62230);
    // CustomizeWindowHint with only the title hint drops the usual title bar buttons, so Btn_Abort
    // is the visible way to stop.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QGridLayout(this);
    Page = Named(new QLabel(this), "Page");
    Label2 = Named(new QLabel(Text(4861), this), "Label2");
    PrinterName = Named(new QLabel(this), "PrinterName");
    Label3 = Named(new QLabel(Text(4879), this), "Label3");
    Port = Named(new QLabel(this), "Port");
    Btn_Abort = Named(new QPushButton(Text(4944), this), "Btn_Abort");
    layout->addWidget(Page, 0, 0, 1, 2);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(PrinterName, 1, 1);
    layout->addWidget(Label3, 2, 0);
    layout->addWidget(Port, 2, 1);
    layout->addWidget(Btn_Abort, 3, 0, 1, 2, Qt::AlignHCenter);
    layout->setColumnStretch(1, 1);
    connect(Btn_Abort, &QPushButton::clicked, this, [this] { AbortClick(); });
    setMinimumWidth(320);
}

void TF_PlotAbort::ShowJob(const QString &printerName, const QString &port)
{
    PrinterName->setText(printerName);
    Port->setText(port);
    // show() returns at once and starts no event loop of its own, so pending events are processed
    // here to get the window painted before the job goes on.
    show();
    QApplication::processEvents();
}

void TF_PlotAbort::ShowPage(const QString &text)
{
    Page->setText(text);
    // The button is heard between pages.
    QApplication::processEvents();
}

void TF_PlotAbort::AbortClick()
{
    // Nothing is interrupted here. The click arrives while ShowPage processes events, and the flag
    // keeps the wish after the window is closed.
    FAborted = true;
    close();
}

// ------------------------------------------------------------------------------------ TF_PlotFormat

namespace {
TQXDBRecord *PlotRecord() { return DM_Graph() ? DM_Graph()->R_PLO_Plot : nullptr; }

TCustomQXField *PlotField(const char *name)
{
    return DM_Graph() ? DM_Graph()->Field(DM_Graph()->R_PLO_Plot, name) : nullptr;
}

// The printer, paper-size and paper-source fields take the printing module's look-ups (or lose them).
void SetPrinterLookUps(bool on)
{
    // Without the printing module the look-ups below are null, and the fields then get none even
    // when switched on.
    TDM_Printing *printing = DM_Printing();
    const struct {
        const char *Name;
        TCustomLookUp *LookUp;
    } fields[] = {{"PF_PrinterIndex", printing ? printing->LUp_Printer : nullptr},
                  {"PF_PaperSize", printing ? printing->LUp_PaperSize : nullptr},
                  {"PF_PaperSource", printing ? printing->LUp_PaperSource : nullptr}};
    // A field that is missing or of another type fails the cast and is left as it is.
    for (const auto &f : fields)
        if (auto *field = dynamic_cast<TPropertyLookUpField *>(PlotField(f.Name))) {
            field->SetLookUp(on ? f.LookUp : nullptr);
            // Values outside the list are refused only while a look-up is really set: on with a
            // look-up gives false, while on without one, or off, gives true.
            field->SetAcceptNotLookUpValues(!on || !f.LookUp);
        }
}
} // namespace

TF_PlotFormat::TF_PlotFormat(TPictureLayOut *layout, bool windowChoice, QObject *owner)
    : TdxBar_Form(owner), FLayOut(layout)
{
    // No layout is linked while the look-ups are exchanged and the controls are bound; FormShow
    // links the edited one when the window is shown.
    if (DM_Graph())
        DM_Graph()->LinkPlotLayOut(nullptr);
    // The look-ups have to be on the fields before the combo boxes are bound to them below.
    SetPrinterLookUps(true);
    setObjectName(QStringLiteral("F_PlotFormat"));
    setWindowTitle(Text(4942));
    SetHelpContext(this, 62240);
    auto *layoutBox = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const auto lookUpRow = [&](TQXDBLookUpComboBox *&box, const char *field, const char *name, int row) {
        auto *label = new TQXDBCaptionLabel(this);
        box = Named(new TQXDBLookUpComboBox(this), name);
        label->SetBoundField(PlotField(field));
        box->SetBoundField(PlotField(field));
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
    };
    lookUpRow(CB_PrinterIndex, "PF_PrinterIndex", "CB_PrinterIndex", 0);
    lookUpRow(CB_PaperSize, "PF_PaperSize", "CB_PaperSize", 1);
    lookUpRow(CB_PaperSource, "PF_PaperSource", "CB_PaperSource", 2);
    grid->setColumnStretch(1, 1);
    layoutBox->addLayout(grid);

    auto *middle = new QHBoxLayout;
    GB_Margins = Named(new QGroupBox(Text(4891), this), "GB_Margins");
    auto *margins = new QGridLayout(GB_Margins);
    // Edit points at the member to fill, so one loop can build caption, edit and units for all
    // four margins.
    const struct {
        TQXDBEdit **Edit;
        const char *Name;
    } edits[] = {{&ED_MargT, "PF_MargT"}, {&ED_MargB, "PF_MargB"}, {&ED_MargL, "PF_MargL"}, {&ED_MargR, "PF_MargR"}};
    int row = 0;
    for (const auto &e : edits) {
        auto *label = new TQXDBCaptionLabel(GB_Margins);
        auto *edit = Named(new TQXDBEdit(GB_Margins), e.Name);
        auto *units = new TQXDBUnitsLabel(GB_Margins);
        label->SetBoundField(PlotField(e.Name));
        edit->SetBoundField(PlotField(e.Name));
        units->SetBoundField(PlotField(e.Name));
        margins->addWidget(label, row, 0);
        margins->addWidget(edit, row, 1);
        margins->addWidget(units, row, 2);
        *e.Edit = edit;
        ++row;
    }
    middle->addWidget(GB_Margins, 1);

    GB_Orientation = Named(new QGroupBox(Text(4892), this), "GB_Orientation");
    auto *orientation = new QGridLayout(GB_Orientation);
    Image1 = Named(new QLabel(GB_Orientation), "Image1");
    Image2 = Named(new QLabel(GB_Orientation), "Image2");
    const auto sheet = [](int w, int h) {
        // drawRect outlines one pixel more than its width and height, so the pixmap needs the
        // extra room: a 22 by 30 sheet has an outline of 23 by 31 in a pixmap of 24 by 32.
        QPixmap pixmap(w + 2, h + 2);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.fillRect(0, 0, w, h, Qt::white);
        p.drawRect(0, 0, w, h);
        p.drawLine(4, h / 2, w - 4, h / 2);
        p.drawRect(w / 4, h / 4, w / 3, h / 4);
        return pixmap;
    };
    Image1->setPixmap(sheet(22, 30));
    Image2->setPixmap(sheet(30, 22));
    // A QLabel has no click signal, so eventFilter turns a press on the image into a choice of the
    // button beside it.
    for (QLabel *image : {Image1, Image2})
        image->installEventFilter(this);
    RB_Portrait = Named(new TQXDBRadioButton(GB_Orientation), "RB_Portrait");
    RB_Portrait->SetBoundField(PlotField("PF_Portrait"));
    RB_Portrait->setText(Text(4896));
    RB_Landscape = Named(new TQXDBRadioButton(GB_Orientation), "RB_Landscape");
    RB_Landscape->SetBoundField(PlotField("PF_Landscape"));
    RB_Landscape->setText(Text(4897));
    orientation->addWidget(Image1, 0, 0);
    orientation->addWidget(RB_Portrait, 0, 1);
    orientation->addWidget(Image2, 1, 0);
    orientation->addWidget(RB_Landscape, 1, 1);
    middle->addWidget(GB_Orientation);
    layoutBox->addLayout(middle);

    GB_Scale = Named(new QGroupBox(Text(4943), this), "GB_Scale");
    auto *scale = new QHBoxLayout(GB_Scale);
    L_Scale = Named(new QLabel(QStringLiteral("1:"), GB_Scale), "L_Scale");
    ED_PlotScale = Named(new TQXDBEdit(GB_Scale), "ED_PlotScale");
    ED_PlotScale->SetBoundField(PlotField("PF_PlotScale"));
    CB_StandardScale = Named(new TQXDBLookUpComboBox(GB_Scale), "CB_StandardScale");
    CB_StandardScale->SetBoundField(PlotField("PF_StandardScale"));
    scale->addWidget(CB_StandardScale, 1);
    scale->addWidget(L_Scale);
    scale->addWidget(ED_PlotScale);
    // Sets the starting state from the edit's own hidden flag, which is valid before the window is
    // shown; later changes arrive through the filter installed next.
    L_Scale->setVisible(!ED_PlotScale->isHidden());
    ED_PlotScale->installEventFilter(this);
    layoutBox->addWidget(GB_Scale);

    GB_Plot = Named(new QGroupBox(Text(4940), this), "GB_Plot");
    auto *plot = new QGridLayout(GB_Plot);
    RB_PlotAll = Named(new TQXDBRadioButton(GB_Plot), "RB_PlotAll");
    RB_PlotAll->SetBoundField(PlotField("PF_PlotAll"));
    RB_PlotWindow = Named(new TQXDBRadioButton(GB_Plot), "RB_PlotWindow");
    RB_PlotWindow->SetBoundField(PlotField("PF_PlotWindow"));
    for (TQXDBRadioButton *button : {RB_PlotAll, RB_PlotWindow}) {
        if (TCustomQXField *field = button == RB_PlotAll ? PlotField("PF_PlotAll") : PlotField("PF_PlotWindow"))
            button->setText(field->GetCaption());
        // The caller decides whether a window can be chosen; without that choice both buttons are
        // shown but locked.
        button->setEnabled(windowChoice);
    }
    auto *colourLabel = new TQXDBCaptionLabel(GB_Plot);
    colourLabel->SetBoundField(PlotField("PF_PlotColorMode"));
    CB_ColorMode = Named(new TQXDBLookUpComboBox(GB_Plot), "CB_ColorMode");
    CB_ColorMode->SetBoundField(PlotField("PF_PlotColorMode"));
    plot->addWidget(RB_PlotAll, 0, 0, 1, 2);
    plot->addWidget(RB_PlotWindow, 1, 0, 1, 2);
    plot->addWidget(colourLabel, 2, 0);
    plot->addWidget(CB_ColorMode, 2, 1);
    int checkRow = 3;
    // Each pair holds the address of a member and a field name, so the loop creates the box and
    // fills the member together.
    for (const auto &[box, name] : {std::pair{&CB_PipeFlowDir, "PF_PlotPipeFlowDir"},
                                    std::pair{&CB_PipeInsul, "PF_PlotPipeInsul"},
                                    std::pair{&CB_CritItems, "PF_PlotCritItems"}}) {
        *box = Named(new TQXDBCheckBox(GB_Plot), name);
        (*box)->SetBoundField(PlotField(name));
        if (TCustomQXField *field = PlotField(name))
            (*box)->SetCaption(field->GetCaption());
        plot->addWidget(*box, checkRow++, 0, 1, 2);
    }
    plot->setColumnStretch(1, 1);
    layoutBox->addWidget(GB_Plot);

    auto *buttons = new QHBoxLayout;
    Btn_Ok = Named(new QPushButton(QStringLiteral("OK"), this), "Btn_Ok");
    Btn_Ok->setDefault(true);
    Btn_Cancel = Named(new QPushButton(Text(4871), this), "Btn_Cancel");
    Btn_Help = Named(new QPushButton(Text(4872), this), "Btn_Help");
    buttons->addStretch(1);
    buttons->addWidget(Btn_Ok);
    buttons->addWidget(Btn_Cancel);
    buttons->addWidget(Btn_Help);
    layoutBox->addLayout(buttons);
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Btn_Help, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    LoadFormPosition(this, 1);
    resize(sizeHint().expandedTo(QSize(440, 0)));
}

TF_PlotFormat::~TF_PlotFormat()
{
    if (DM_Graph()) {
        // The edited layout belongs to the caller, so the shared record must not go on pointing at
        // it once this window is gone.
        DM_Graph()->LinkPlotLayOut(nullptr);
        // The record edits the module's own plot layout again.
        DM_Graph()->LinkPlotLayOut(DM_Graph()->PLO_Plot);
    }
    // Undoes the constructor's change, as the fields belong to the module and not to this window.
    SetPrinterLookUps(false);
}

void TF_PlotFormat::FormShow()
{
    // The work is done once: a second show would otherwise overwrite the saved printer and paper
    // with values already edited.
    if (FShown || !FLayOut)
        return;
    FShown = true;
    TPictureLayOut *layout = FLayOut;
    // Taken before the printer check below, which may replace them, so that Cancel gives back what
    // the layout held on opening.
    FSavedPrinterIndex = layout->PrinterIndex();
    FSavedPaperSize = layout->PaperSize;
    FSavedPaperSource = layout->PaperSource();
    if (TPrinterService *printers = PrinterService(); printers && layout->PrinterIndex() != NoPrinterIndex) {
        try {
            printers->SelectPrinter(layout->PrinterIndex());
            printers->CheckPrinter();
        } catch (const EPrinter &) {
            // A printer that fails the check is given up together with the settings that go with
            // it: source 1, size 9 and orientation 1 replace the old ones, so the layout does not
            // keep paper chosen for that printer.
            layout->SetPrinterIndex(-1);
            layout->SetPaperSource(1);
            layout->PaperSize = 9;
            layout->Orientation = 1;
            printers->SelectPrinter(-1);
        }
    }
    if (DM_Printing()) {
        // Both lists are renewed before the layout is linked, so the combo boxes can find the
        // layout's values in them.
        DM_Printing()->RefreshPrinters();
        DM_Printing()->UpdatePaperLookUps();
    }
    try {
        // The scope object limits the silence to this block. The user has not yet had a chance to
        // change the values, so a failure is dropped and must not keep the window from opening.
        TShowMessagesScope quiet(false);
        layout->Recompute();
    } catch (const Exception &) {
        // The margins are corrected in the dialog.
    }
    if (DM_Graph()) {
        DM_Graph()->LinkPlotLayOut(layout);
        // The scale edit is shown only while StandardScale is -1; the label beside it follows
        // through eventFilter.
        if (TCustomQXField *scale = PlotField("PF_PlotScale"))
            scale->SetVisible(layout->StandardScale == -1);
        DM_Graph()->R_PLO_Plot->RefreshViews(-1, false);
    }
}

void TF_PlotFormat::showEvent(QShowEvent *event)
{
    // Runs before the base class, so the controls are linked to the layout by the time it handles
    // the show.
    FormShow();
    TdxBar_Form::showEvent(event);
}

void TF_PlotFormat::closeEvent(QCloseEvent *event)
{
    TdxBar_Form::closeEvent(event);
    if (event->isAccepted())
        SaveFormPosition(this, 1);
}

bool TF_PlotFormat::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == Image1 || watched == Image2)) {
        TQXDBRadioButton *button = watched == Image1 ? RB_Portrait : RB_Landscape;
        // click() emits the button's clicked signal as a real click does, which setChecked() would
        // not.
        button->click();
        button->setFocus();
        return true;
    }
    // The "1:" label shows and hides with the scale edit.
    if (watched == ED_PlotScale && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        L_Scale->setVisible(event->type() == QEvent::ShowToParent);
    return TdxBar_Form::eventFilter(watched, event);
}

bool TF_PlotFormat::CloseQuery()
{
    TPictureLayOut *layout = FLayOut;
    // Leaving without OK puts the saved printer, paper size and source back. The printer goes
    // first, because the source is matched against the trays of the layout's printer.
    if (ModalResult() != mrOk) {
        if (layout) {
            layout->SetPrinterIndex(FSavedPrinterIndex);
            layout->PaperSize = FSavedPaperSize;
            layout->SetPaperSource(FSavedPaperSource);
        }
        return true;
    }
    TQXDBRecord *record = PlotRecord();
    if (record) {
        // Messages are switched on for the check, so the user learns which text is refused.
        // Nothing is posted until the check has passed, and a refusal keeps the window open.
        TShowMessagesScope show(true);
        if (!record->CheckControlTexts(true)) {
            SetModalResult(0);
            return false;
        }
        record->PostControlEdits();
    }
    if (layout) {
        // A tray the printer does not offer becomes its first one.
        layout->SetPaperSource(layout->PaperSource());
        // The page is only marked as out of date here; the recomputing is left to later.
        layout->NeedsRecompute = true;
    }
    return true;
}

// ------------------------------------------------------------------------------------ installation

std::function<bool(TF_Plot &)> &PlotDialogShow()
{
    // The default runs the window modally. A replacement can fill in the dialog and answer for the
    // user without showing it.
    static std::function<bool(TF_Plot &)> show = [](TF_Plot &dialog) { return dialog.ShowModal() == mrOk; };
    return show;
}

std::function<bool(TF_PlotFormat &)> &PlotFormatShow()
{
    static std::function<bool(TF_PlotFormat &)> show = [](TF_PlotFormat &dialog) { return dialog.ShowModal() == mrOk; };
    return show;
}

namespace {
QPrinter *SystemPrinter()
{
    // Null when there is no service or when it is not the Qt one, since dynamic_cast passes a null
    // pointer through as null.
    auto *service = dynamic_cast<TQtPrinterService *>(PrinterService());
    return service ? service->Printer() : nullptr;
}

// Prefers the Qt printer and otherwise searches the service's list. An index outside the list
// falls back to the first name, so two names and an index of -1 give the first; an empty list
// gives an empty string.
QString CurrentPrinterName()
{
    if (QPrinter *printer = SystemPrinter())
        return printer->printerName();
    TPrinterService *service = PrinterService();
    if (!service)
        return {};
    const QStringList names = service->PrinterNames();
    const qint32 current = service->CurrentPrinter();
    return current >= 0 && current < names.size() ? names[current] : (names.isEmpty() ? QString() : names.first());
}

// The job into a PDF file written through the safe saving; the page as the layout's printer has it.
void RunIntoFile(const TPlotJobOptions &options, const std::function<void(TPlotTarget &)> &job, TPictureLayOut *layout)
{
    TSafeSaveOptions saving;
    saving.KeepBackup = false;
    saving.ReportWriteError = [](const QString &text) { ErrorBoxText(text); };
    SaveFileSafely(
        options.FileName,
        [&](const QString &tempFileName) {
            // Writer and target are local to this function, so both are destroyed, and the PDF is
            // finished, before SaveFileSafely goes on with the temporary file.
            QPdfWriter writer(tempFileName);
            // The page has to be set before the job starts painting; without a layout the writer
            // keeps its default page.
            if (layout)
                writer.setPageLayout(PlotPageLayout(layout->PageWidth, layout->PageHeight, layout->OffsetLeft,
                                                    layout->OffsetTop, layout->OffsetRight(), layout->OffsetBottom()));
            // The target is told the final file name, not the temporary one being written.
            TPagedPlotTarget target(writer, true, CurrentPrinterName(), options.FileName);
            job(target);
        },
        saving);
}
} // namespace

// Assigns the five static hooks through which the plot data reaches these windows. Each dialog
// lives just for the length of one call, so results are copied out before it returns.
void InstallPlotWindows()
{
    TCustomPicturePlotData::PlotDialogRunner() = [](TCustomPicturePlotData &data, TPlotJobOptions &options,
                                                    TCustomPicturePlotData *&chosen, qint32 &picture) {
        TF_Plot dialog;
        dialog.PloterName->setText(CurrentPrinterName());
        dialog.AttachPlotData(&data);
        // The setup changes the shared printer directly, so its name is read again afterwards. The
        // capture by reference holds because the function is stored in the dialog it refers to.
        dialog.PrinterSetUp = [&dialog] {
            if (QPrinter *printer = SystemPrinter()) {
                QPrintDialog setup(printer, &dialog);
                setup.exec();
                dialog.PloterName->setText(printer->printerName());
            }
        };
        // On a refusal the caller's options, chosen and picture keep their former values.
        if (!PlotDialogShow()(dialog))
            return false;
        options = dialog.Options();
        chosen = dialog.SelectedData();
        // A result of -1 means that the selected group is plotted and not one drawing of it.
        picture = dialog.SinglePicture() ? dialog.ChosenPicture() : -1;
        return true;
    };
    TCustomPicturePlotData::PlotFormatRunner() = [](TPictureLayOut &layout, bool choice) {
        TF_PlotFormat dialog(&layout, choice);
        return PlotFormatShow()(dialog);
    };
    TCustomPicturePlotData::PlotFileDialog() = [](const QString &start) {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Goes in as the suggested name and comes back as the chosen one; a cancelled dialog
        // returns an empty string instead.
        QString name = start;
        // Label and pattern alternate between the bars: PDF first, then plt, then all files.
        const QString filter = Text(KPlotFiles) + QStringLiteral(" (*.pdf)|*.pdf|") + Text(KPlotFiles) +
                               QStringLiteral(" (*.plt)|*.plt|") + Text(KAllFiles) + QStringLiteral(" (*.*)|*.*");
        return ExecuteOpenDialog(name, dialog, 60180, dialog.options(), filter, QStringLiteral("pdf"),
                                 Text(KPlotFileTitle))
                   ? name
                   : QString();
    };
    TCustomPicturePlotData::PlotTargetRunner() = [](const TPlotJobOptions &options, TPictureLayOut &layout,
                                                    const std::function<void(TPlotTarget &)> &job) {
        // A job into a file needs no printer, so it is settled before one is asked for.
        if (options.ToFile) {
            RunIntoFile(options, job, &layout);
            return;
        }
        QPrinter *printer = SystemPrinter();
        // Without a Qt printer the job is not called.
        if (!printer)
            return;
        TPagedPlotTarget target(*printer, false, printer->printerName(), printer->outputFileName());
        // The title comes from the job while it runs, so it is passed on to the printer's document
        // name through this handler.
        target.OnTitle = [printer](const QString &title) { printer->setDocName(title); };
        job(target);
    };
    TCustomPicturePlotData::AbortViewFactory() = []() -> std::unique_ptr<TPlotAbortView> {
        return std::make_unique<TF_PlotAbort>();
    };
}
