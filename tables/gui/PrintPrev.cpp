/*
 * Shows a print document one sheet at a time and wraps that view in a window with toolbar, page
 * field, format panel and status bar. The vertical scroll position is the zero-based page index,
 * so keys, wheel, scroll bar and commands all end in the same current page. Pagination is lazy:
 * setting Repaginate makes the page count read as 0 until the next paint or an explicit
 * PaginateIfNeeded lays the document out again. Printer and layout failures are kept as text and
 * drawn on the sheet. A document belongs to one preview at a time through its InUse flag, and the
 * window attaches its document on first activation, not when it is set.
 */
#include "tables/gui/PrintPrev.h"

#include "controls/gui/forms/ApplProgress.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/system/ProgramFonts.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"
#include "platform/WaitCursor.h"
#include "records/record/QXDBRecord.h"
#include "tables/DM_Printing.h"
#include "tables/TabData.h"
#include "tables/gui/PageRecording.h"
#include "tables/gui/PrintDialogs.h"
#include "tables/gui/PrintFormat.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
QString Text(qint64 number) { return LoadNumberedText(number); }
// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Round(double v) { return int(std::nearbyint(v)); }
// Taken off the width and the height once, so a centred sheet keeps 7 pixels on each side, enough
// for the frame and the shadow lines that paintEvent draws outside it.
constexpr int SheetBorder = 14;
} // namespace

// ------------------------------------------------------------------------------ TPrintPrevScroller

TPrintPrevScroller::TPrintPrevScroller(TWindow *window) : TScroller(window, 0x200000, 1, 1, 1, 1)
{
    AutoOrg = false;
}

// One vertical unit is one page. The position is clamped to the range first, and an unchanged one
// returns early, which ends the round trip between SetCurrentPage, this method and Scrolled.
void TPrintPrevScroller::ScrollTo(qint32 x, qint32 y)
{
    x = qBound(0, x, XRange);
    y = qBound(0, y, YRange);
    if (x == XPos && y == YPos)
        return;
    XPos = x;
    YPos = y;
    if (!Window)
        return;
    Window->InvalidateClient();
    if (HasVScroll)
        Window->verticalScrollBar()->setValue(ScaleToBar(YPos, YRange));
    Window->Scrolled(XPos, YPos);
}

// -------------------------------------------------------------------------------------- TPrintPrev

TPrintPrev::TPrintPrev(QWidget *parent) : TWindow(parent)
{
    setObjectName(QStringLiteral("PrintPrev"));
    resize(200, 100);
    SetScroller(std::make_unique<TPrintPrevScroller>(this));
    SetScrollBars(2);
    SetTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    Color = 15000804;
}

// Gives up the claim on the document so another preview can take it; SetPrintData refuses one
// whose InUse is still set.
TPrintPrev::~TPrintPrev()
{
    if (FPrintData)
        FPrintData->InUse = false;
    ApplPosLine().SetText(QString());
}

// Swaps the document shown and moves the InUse claim along with it. The same document returns
// before the claim is tested, since the flag would then be this preview's own. The test also comes
// before any change, so when it throws, the old document stays attached and claimed.
void TPrintPrev::SetPrintData(TPrintData *document)
{
    if (document == FPrintData)
        return;
    if (document && document->InUse)
        throw EPrinter(LoadNumberedTextFmt(3144, {objectName()}));
    if (FPrintData)
        FPrintData->InUse = false;
    FPrintData = document;
    FCurrentPage = 0;
    if (Scroller())
        Scroller()->SetRange(0, 0);
    if (document) {
        document->InUse = true;
        // Pages counted earlier may belong to another printer or layout, so the count is treated
        // as unknown until the next pagination.
        document->Repaginate = true;
    }
    CheckPrinter();
    InvalidateClient();
}

// Answers 0 while a new pagination is due, even if the document still holds an old count. Callers
// that compare with PageCount() - 1 then see -1, which disables paging forward.
qint32 TPrintPrev::PageCount() const { return FPrintData && !FPrintData->Repaginate ? FPrintData->PageCount : 0; }

void TPrintPrev::SetBackgroundColor(quint32 value)
{
    Color = value;
    InvalidateClient();
}

void TPrintPrev::SetCurrentPage(qint32 page)
{
    // The order of the clamps matters for an empty document: with 0 pages the minimum gives -1 and
    // the outer maximum brings it back to 0. With 5 pages, index 7 becomes 4.
    page = qMax(0, qMin(page, PageCount() - 1));
    if (page == FCurrentPage)
        return;
    FCurrentPage = page;
    if (OnPageChange)
        OnPageChange(this, page);
    // FCurrentPage already holds the new page here, so the Scrolled call that follows finds
    // nothing to do and OnPageChange is not raised twice.
    if (Scroller())
        Scroller()->ScrollTo(0, page);
}

// Takes over a page reached by scrolling. The upper limit is at least 1, so position 0 is accepted
// even while no pages are counted.
void TPrintPrev::Scrolled(qint32, qint32 y)
{
    if (y != FCurrentPage && y < qMax(1, PageCount())) {
        FCurrentPage = y;
        if (OnPageChange)
            OnPageChange(this, y);
    }
}

// Writes the one-based page to the position line, with the printed number in brackets when the
// layout does not start at 1. With StartPageNo 5 and index 2 it shows 3 (7).
void TPrintPrev::ShowPagePosition()
{
    const TPageLayOut *layout = FPrintData ? FPrintData->GetPageLayOut() : nullptr;
    const qint32 start = layout && !IsUndefinedInt(layout->StartPageNo) ? layout->StartPageNo : 1;
    if (start != 1)
        ApplPosLine().SetText(Text(3440) + QStringLiteral(": %1 (%2)").arg(FCurrentPage + 1).arg(start + FCurrentPage));
    else
        ApplPosLine().SetText(Text(3440) + QStringLiteral(": %1").arg(FCurrentPage + 1));
}

void TPrintPrev::Update() { viewport()->update(); }

void TPrintPrev::GoToPageDialog()
{
    TF_GoToPage dialog(this);
    dialog.ED_pageNo->SetValue(FCurrentPage + 1);
    if (dialog.ShowModal() != mrOk)
        return;
    const qint32 page = dialog.ED_pageNo->GetIntValue();
    // The field is one-based and the page index zero-based. An undefined entry leaves the page
    // alone, while a number out of range is clamped by SetCurrentPage.
    if (!IsUndefinedInt(page))
        SetCurrentPage(page - 1);
}

// Jumps to the first page of a group item; a document of another kind is ignored. Unlike
// SetCurrentPage it does not clamp: a page outside the count changes nothing, and that includes
// any page while a pagination is still due.
void TPrintPrev::GoToItem(const TCustomItemViewFormat *formatNode)
{
    auto *group = qobject_cast<TGroupPrintData *>(FPrintData.data());
    if (!group || !formatNode)
        return;
    const qint32 page = group->FirstPageOf(formatNode);
    if (page >= 0 && page < PageCount())
        SetCurrentPage(page);
}

// Selects the layout's printer in the printer service and tests it. Failures of type Exception do
// not leave this method but end up in FPrinterError, which is cleared first so that an old message
// does not outlive its cause. A missing layout counts as a failure too, whereas a layout without a
// printer index skips the printer test.
void TPrintPrev::CheckPrinter()
{
    FPrinterError.clear();
    if (!FPrintData)
        return;
    try {
        const TPageLayOut *layout = FPrintData->GetPageLayOut();
        if (!layout)
            throw EPrinter(LoadNumberedTextFmt(3143, {FPrintData->objectName()}));
        if (TPrinterService *printers = PrinterService(); printers && layout->PrinterIndex() != NoPrinterIndex) {
            printers->SelectPrinter(layout->PrinterIndex());
            printers->CheckPrinter();
        }
    } catch (const Exception &e) {
        FPrinterError = e.Message();
    }
}

// Lays the document out again if that is due, then returns to the first page and refreshes the
// position line. paintEvent calls it with showProgress false; other callers use it when they need
// the page count at once. While the document is printing it does nothing, so a running job is not
// laid out anew under its own feet.
void TPrintPrev::PaginateIfNeeded(bool showProgress)
{
    if (!FPrintData || FPrintData->Printing || !FPrintData->Repaginate)
        return;
    // From painting no other window may be repainted: the progress display stays still then.
    struct TProgressScope {
        bool Quiet;
        TPrintProgress Saved;
        explicit TProgressScope(bool quiet) : Quiet(quiet)
        {
            // Puts an empty progress display in place of the real one; the destructor swaps it
            // back, also when an exception passes through.
            if (Quiet)
                std::swap(Saved, PrintProgress());
        }
        ~TProgressScope()
        {
            if (Quiet)
                std::swap(Saved, PrintProgress());
        }
    } progress(!showProgress);
    CheckPrinter();
    if (!FPrinterError.isEmpty()) {
        // Clearing the flag keeps each repaint from testing the failing printer again. The message
        // stays until something sets Repaginate once more.
        FPrintData->Repaginate = false;
        FPrintData->PageCount = 0;
    } else {
        // No box may open from painting: a failure becomes the sheet's note.
        TShowMessagesScope quiet(false);
        try {
            PaginateOnRecording(*FPrintData);
        } catch (const Exception &e) {
            FPrinterError = e.Message();
            FPrintData->PageCount = 0;
        }
    }
    Scroller()->SetRange(0, qMax(0, FPrintData->PageCount - 1));
    // An index that no page has gets SetCurrentPage past its equality check, so OnPageChange is
    // raised and the scroller goes back to the top even if page 0 was already current.
    FCurrentPage = -1;
    SetCurrentPage(0);
    if (FCurrentPage < 0)
        FCurrentPage = 0;
    if (FPainting)
        QTimer::singleShot(0, this, [this] { ShowPagePosition(); });
    else
        ShowPagePosition();
    InvalidateClient();
}

// Finds the largest centred sheet of the given width to height ratio. It fits the width first and
// falls back to the height if that is too tall. For a 400 x 500 client and 2100 / 2970, width 386
// would need height 546, more than the 486 available, so the sheet becomes 344 x 486 at (28, 7).
QRect TPrintPrev::FitSheet(QSize client, double aspect)
{
    // Written as a negation so that NaN is caught as well as zero and negative ratios.
    if (!(aspect > 0))
        aspect = 1.0;
    int w = client.width() - SheetBorder;
    int h = Round(w / aspect);
    if (h > client.height() - SheetBorder) {
        h = client.height() - SheetBorder;
        w = Round(h * aspect);
    }
    return QRect(Round((client.width() - w) / 2.0), Round((client.height() - h) / 2.0), w, h);
}

QRect TPrintPrev::SheetRect() const
{
    // Only the ratio of the two numbers matters, so the unit of the page size plays no part.
    // Without a document a portrait sheet is assumed.
    const QSize page = FPrintData ? RecordingPageSize(*FPrintData) : QSize(2100, 2970);
    return FitSheet(viewport()->size(), page.height() > 0 ? double(page.width()) / page.height() : 1.0);
}

// Gives the caller the current page as a recording it owns, paginating first if needed. The result
// is null without a document or after a printer error. Unlike in paintEvent, an exception from
// recording goes through to the caller.
std::unique_ptr<TPageRecording> TPrintPrev::RecordCurrentPage()
{
    PaginateIfNeeded();
    if (!FPrintData || !FPrinterError.isEmpty())
        return nullptr;
    return RecordPage(*FPrintData, FCurrentPage);
}

void TPrintPrev::DrawNote(QPainter &painter, const QRect &sheet, const QString &text)
{
    painter.save();
    painter.setPen(Qt::darkRed);
    painter.drawText(sheet.adjusted(12, 12, -12, -12), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     Text(4907) + QStringLiteral("\n\n") + MarkupToUnicode(text, true));
    painter.restore();
}

// Paginates if due, then draws background, sheet, page content and frame. Errors end as a note on
// the sheet, since nothing may open a window from here.
void TPrintPrev::paintEvent(QPaintEvent *)
{
    if (FPrintData && !FPrintData->Printing) {
        // Tells PaginateIfNeeded to put off the position line; it has to be down again before
        // later calls from outside painting.
        FPainting = true;
        PaginateIfNeeded(false);
        FPainting = false;
    }
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), ColorValueToQColor(Color));
    // While a job runs only the background is drawn, as recording a page would use the document
    // the job is working with.
    if (!FPrintData || FPrintData->Printing)
        return;
    const QRect sheet = SheetRect();
    if (!FPrinterError.isEmpty()) {
        painter.fillRect(sheet, Qt::white);
        DrawNote(painter, sheet, FPrinterError);
        return;
    }
    const qint32 count = FPrintData->PageCount;
    if (count <= 0)
        return;
    // The scroller decides which page is shown. Clamping covers a position left over from a longer
    // document.
    FCurrentPage = qBound(0, Scroller()->YPos, count - 1);
    // The position line repaints itself: not from inside painting.
    if (hasFocus())
        QTimer::singleShot(0, this, [this] { ShowPagePosition(); });
    // While updates are held back the page is not recorded, and just the background stays.
    if (FUpdateCount > 0)
        return;
    std::unique_ptr<TPageRecording> page;
    QString failure;
    {
        // Message boxes stay shut while the page is recorded, and a failure is kept as text for
        // the note below.
        TShowMessagesScope quiet(false);
        try {
            page = RecordPage(*FPrintData, FCurrentPage);
        } catch (const Exception &e) {
            failure = e.Message();
        }
    }
    painter.fillRect(sheet, Qt::white);
    if (page) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setClipRect(sheet);
        DrawRecording(painter, *page, sheet);
        painter.restore();
    } else if (!failure.isEmpty()) {
        DrawNote(painter, sheet, failure);
    }
    painter.setPen(Qt::black);
    // The frame lies one pixel outside the sheet on all sides and so does not cover page content.
    // The grey lines at +2 and +3 form a shadow right and below.
    painter.drawRect(sheet.adjusted(-1, -1, 0, 0));
    painter.setPen(Qt::gray);
    painter.drawLine(sheet.left() + 1, sheet.bottom() + 2, sheet.right() + 2, sheet.bottom() + 2);
    painter.drawLine(sheet.right() + 2, sheet.top() + 1, sheet.right() + 2, sheet.bottom() + 2);
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    painter.drawLine(sheet.left() + 2, sheet.bottom() + 3, sheet.right() + 3, sheet.bottom() + 3);
    painter.drawLine(sheet.right() + 3, sheet.top() + 2, sheet.right() + 3, sheet.bottom() + 3);
    verticalScrollBar()->setValue(ScaleToBar(FCurrentPage, Scroller()->YRange));
}

// Turns paging keys into a page index; with Ctrl the step keys jump to the first or last page.
// With no pages, last is -1 and is raised to 0 before use, and SetCurrentPage cuts off the upper
// end. Keys not listed go to the base class.
void TPrintPrev::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const qint32 last = PageCount() - 1;
    qint32 page = FCurrentPage;
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_Up: page = ctrl ? 0 : FCurrentPage - 1; break;
    case Qt::Key_PageDown:
    case Qt::Key_Down: page = ctrl ? last : FCurrentPage + 1; break;
    case Qt::Key_End: page = last; break;
    case Qt::Key_Home: page = 0; break;
    default: TWindow::keyPressEvent(event); return;
    }
    SetCurrentPage(qMax(0, page));
    // SetCurrentPage returns early on an unchanged page, so the scroller is brought in line here
    // in that case as well.
    Scroller()->ScrollTo(0, FCurrentPage);
    event->accept();
}

// Tells the command system what is possible now. While a pagination is due the last index is -1,
// so BeforeLastPage is false.
bool TPrintPrev::TargetState(TTargetState state) const
{
    switch (state) {
    case TTargetState::HasPrintData: return FPrintData != nullptr;
    case TTargetState::AfterFirstPage: return FPrintData && FCurrentPage > 0;
    case TTargetState::BeforeLastPage: return FPrintData && FCurrentPage < PageCount() - 1;
    case TTargetState::CanFormatPages: return FPrintData && FPrintData->GetPageLayOut() != nullptr;
    case TTargetState::CanPrintPages: return FPrintData && FPrintData->CanPrint();
    default: return false;
    }
}

bool TPrintPrev::TargetExecute(TTargetCommand command)
{
    // Commands pass through the key handler and so share its clamping and scrolling.
    auto sendKey = [this](int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        keyPressEvent(&press);
        return true;
    };
    auto *form = qobject_cast<TF_PrintPrev *>(window());
    switch (command) {
    case TTargetCommand::PageUp: return sendKey(Qt::Key_PageUp);
    case TTargetCommand::PageDown: return sendKey(Qt::Key_PageDown);
    case TTargetCommand::FirstPage: return sendKey(Qt::Key_Home);
    case TTargetCommand::LastPage: return sendKey(Qt::Key_End);
    case TTargetCommand::GoToPage: GoToPageDialog(); return true;
    case TTargetCommand::PrintPages:
        // Inside its own window the preview uses the window's action, which also repaginates and
        // refreshes the page display after the run. A preview placed elsewhere calls the runner
        // directly.
        if (form && form->PrintPrev == this) {
            form->act_Print->trigger();
            return true;
        }
        if (!FPrintData || !TF_PrintPrev::PrintRunner())
            return false;
        TF_PrintPrev::PrintRunner()(*FPrintData);
        return true;
    case TTargetCommand::FormatPages:
        if (!form || form->PrintPrev != this)
            return false;
        form->ShowFormatPanel();
        return true;
    default: return false;
    }
}

// One wheel event moves one page, however large its delta. The event is accepted even at the ends,
// so a surrounding widget does not start to scroll there.
void TPrintPrev::wheelEvent(QWheelEvent *event)
{
    const int dy = event->angleDelta().y();
    if (dy > 0 && FCurrentPage > 0)
        SetCurrentPage(FCurrentPage - 1);
    else if (dy < 0 && FCurrentPage < PageCount() - 1)
        SetCurrentPage(FCurrentPage + 1);
    event->accept();
}

void TPrintPrev::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    TWindow::mousePressEvent(event);
}

// Shows the position only while this preview has the focus. With a pagination due it is left
// blank, and PaginateIfNeeded fills it in afterwards.
void TPrintPrev::FocusChanged()
{
    if (hasFocus() && FPrintData && !FPrintData->Repaginate)
        ShowPagePosition();
    else
        ApplPosLine().SetText(QString());
}

// ------------------------------------------------------------------------------------ TF_PrintPrev

std::function<void(TPrintData &document)> &TF_PrintPrev::PrintRunner()
{
    static std::function<void(TPrintData &)> runner = [](TPrintData &document) {
        if (!document.OnPrint)
            return;
        bool useDefault = false;
        document.OnPrint(&document, useDefault);
        if (!useDefault)
            return;
        QPrinter printer(QPrinter::HighResolution);
        RunPrintDialogJob(document, printer);
    };
    return runner;
}

// Builds the widgets, connects them and borrows the application's progress and position displays.
// A blank key falls back to SysPrint; the key is the prefix under which font and page layout are
// stored. The document itself is attached later, in FormActivate.
TF_PrintPrev::TF_PrintPrev(QObject *owner, const QString &key)
    : TdxBar_Form(owner), FKey(key.trimmed().isEmpty() ? QStringLiteral("SysPrint") : key)
{
    setObjectName(QStringLiteral("F_PrintPrev"));
    setWindowTitle(Text(4901));
    SetHelpContext(this, 62050);
    setMinimumSize(655, 590);

    DefPageLayOut = new TPageLayOut(this);
    DefPageLayOut->setObjectName(QStringLiteral("DefPageLayOut"));
    DefPageLayOut->SetDefaults();
    QFont font(QStringLiteral("Courier New"));
    font.setBold(true);
    font.setPixelSize(13);
    DefPageLayOut->SetFont(font);
    // Stands in when no document has been set, so GetDocument has something to answer.
    DefPrintData = new TLinesPrintData(this);
    DefPrintData->setObjectName(QStringLiteral("DefPrintData"));
    DefPrintData->SetPageLayOut(DefPageLayOut);
    DefPrintData->SetParentPageLayOut(false);
    DefPrintData->JobTitle = QStringLiteral("Drukowanie tabeli");
    DefPrintData->OnPrint = [](QObject *, bool &useDefault) { useDefault = true; };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("dxBarManager1Bar1"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Stores the new action in the member passed as slot and also returns it, so a caller can go
    // on configuring it in the same statement.
    const auto action = [this](QAction *&slot, const char *name, const QString &caption) {
        slot = new QAction(caption, this);
        slot->setObjectName(QString::fromLatin1(name));
        ToolBar->addAction(slot);
        return slot;
    };
    action(act_FirstPage, "act_FirstPage", QStringLiteral("Erste Seite"));
    action(act_PageUp, "act_PageUp", QStringLiteral("Vorherige Seite"));
    action(act_PageDown, "act_PageDown", QStringLiteral("Nächste Seite"));
    action(act_LastPage, "act_LastPage", QStringLiteral("Letzte Seite"));
    action(M_PrintPrevGoToPage, "M_PrintPrevGoToPage", Text(4906));
    ToolBar->addSeparator();
    auto *pageLabel = new QLabel(Text(3440) + QLatin1Char(' '), ToolBar);
    ToolBar->addWidget(pageLabel);
    dxBSE_PageNo = new QLineEdit(ToolBar);
    dxBSE_PageNo->setObjectName(QStringLiteral("dxBSE_PageNo"));
    dxBSE_PageNo->setFixedWidth(80);
    // The field's focus changes and keys are handled in eventFilter, which switches it between
    // display and editing.
    dxBSE_PageNo->installEventFilter(this);
    ToolBar->addWidget(dxBSE_PageNo);
    PageNoUp = new QToolButton(ToolBar);
    PageNoUp->setArrowType(Qt::UpArrow);
    PageNoDown = new QToolButton(ToolBar);
    PageNoDown->setArrowType(Qt::DownArrow);
    ToolBar->addWidget(PageNoUp);
    ToolBar->addWidget(PageNoDown);
    dxBS_PageCount = new QLabel(QStringLiteral("/ 1"), ToolBar);
    dxBS_PageCount->setObjectName(QStringLiteral("dxBS_PageCount"));
    dxBS_PageCount->setContentsMargins(6, 0, 6, 0);
    ToolBar->addWidget(dxBS_PageCount);
    ToolBar->addSeparator();
    action(act_Format, "act_Format", Text(4904))->setCheckable(true);
    action(act_Print, "act_Print", Text(4903));
    action(Act_SortTab, "Act_SortTab", Text(4902));
    ToolBar->addSeparator();
    action(M_Close, "M_Close", Text(4905));
    layout->addWidget(ToolBar);

    cxSplitter = new QSplitter(Qt::Horizontal, this);
    cxSplitter->setObjectName(QStringLiteral("cxSplitter"));
    cxSplitter->setChildrenCollapsible(false);
    FormatPanel = new QWidget(cxSplitter);
    FormatPanel->setObjectName(QStringLiteral("FormatPanel"));
    FormatPanel->resize(321, FormatPanel->height());
    Panel2 = new QWidget(cxSplitter);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setMinimumWidth(315);
    auto *panel2 = new QVBoxLayout(Panel2);
    panel2->setContentsMargins(0, 0, 0, 0);
    auto *shape = new QFrame(Panel2);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameShape(QFrame::Box);
    auto *frame = new QVBoxLayout(shape);
    frame->setContentsMargins(1, 1, 1, 1);
    PrintPrev = new TPrintPrev(shape);
    frame->addWidget(PrintPrev);
    panel2->addWidget(shape);
    cxSplitter->addWidget(FormatPanel);
    cxSplitter->addWidget(Panel2);
    cxSplitter->setStretchFactor(1, 1);
    FormatPanel->hide();
    layout->addWidget(cxSplitter, 1);

    P_Status = new QWidget(this);
    P_Status->setObjectName(QStringLiteral("P_Status"));
    auto *status = new QHBoxLayout(P_Status);
    status->setContentsMargins(4, 2, 4, 2);
    P_Position = new QLabel(P_Status);
    P_Position->setObjectName(QStringLiteral("P_Position"));
    P_Position->setMinimumWidth(140);
    P_Progress = new QWidget(P_Status);
    P_Progress->setObjectName(QStringLiteral("P_Progress"));
    auto *progress = new QHBoxLayout(P_Progress);
    progress->setContentsMargins(0, 0, 0, 0);
    ProgressBar = new QProgressBar(P_Progress);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    progress->addWidget(ProgressBar);
    P_Progress->hide();
    P_StatusBar = new QLabel(P_Status);
    P_StatusBar->setObjectName(QStringLiteral("P_StatusBar"));
    status->addWidget(P_Position);
    status->addWidget(P_Progress, 1);
    status->addWidget(P_StatusBar, 1);
    layout->addWidget(P_Status);

    connect(act_FirstPage, &QAction::triggered, this, [this] { SendKey(Qt::Key_Home); });
    connect(act_PageUp, &QAction::triggered, this, [this] { SendKey(Qt::Key_PageUp); });
    connect(act_PageDown, &QAction::triggered, this, [this] { SendKey(Qt::Key_PageDown); });
    connect(act_LastPage, &QAction::triggered, this, [this] { SendKey(Qt::Key_End); });
    connect(M_PrintPrevGoToPage, &QAction::triggered, this, [this] {
        PrintPrev->GoToPageDialog();
        UpdatePageDisplay();
    });
    // GoToPage counts from 1 and CurrentPage from 0. On the third page the index is 2, so Up asks
    // for page 4 and Down for page 2.
    connect(PageNoUp, &QToolButton::clicked, this, [this] { GoToPage(PrintPrev->CurrentPage() + 2); });
    connect(PageNoDown, &QToolButton::clicked, this, [this] { GoToPage(PrintPrev->CurrentPage()); });
    // Connected to triggered and not to toggled, so the setChecked calls in ShowFormatPanel and
    // CloseFormatPanel do not come back here.
    connect(act_Format, &QAction::triggered, this, [this](bool on) {
        if (on)
            ShowFormatPanel();
        else
            CloseFormatPanel();
    });
    connect(act_Print, &QAction::triggered, this, [this] {
        if (TPrintData *document = PrintPrev->PrintData()) {
            PrintRunner()(*document);
            // A print run may leave the document due for pagination, and the page display needs
            // the new count right away.
            PrintPrev->PaginateIfNeeded();
            PrintPrev->Update();
            UpdatePageDisplay();
        }
    });
    connect(Act_SortTab, &QAction::triggered, this, [this] {
        auto *lines = qobject_cast<TLinesPrintData *>(PrintPrev->PrintData());
        auto *table = lines ? dynamic_cast<TTabData *>(lines->LinesData()) : nullptr;
        if (!table)
            return;
        table->EditCompareKey();
        // A new sort order can move page breaks. The flag makes the repaint requested below lay
        // the pages out again.
        lines->Repaginate = true;
        PrintPrev->Update();
    });
    connect(M_Close, &QAction::triggered, this, [this] { close(); });
    PrintPrev->OnPageChange = [this](QObject *, qint32) { UpdatePageDisplay(); };

    // The status bar takes the progress display and the position line while the window lives.
    TApplProgress &appl = ApplProgress();
    // The previous controls are remembered because the destructor puts them back. Previews opened
    // on top of each other must therefore close in reverse order.
    FOldStatusPanel = appl.StatusPanel;
    FOldTextPanel = appl.TextPanel;
    FOldPercent = appl.PercentLabel;
    FOldProgressBar = appl.ProgressBar;
    FOldProgressPanel = appl.ProgressPanel;
    FOldNormalPanel = appl.NormalPanel;
    FOldPosLine = ApplPosLine().Panel;
    appl.SetControls(P_Status, P_StatusBar, nullptr, ProgressBar, P_Progress, P_StatusBar);
    ApplPosLine().SetPanel(P_Position);

    LoadFormPlacementAs(this, objectName(), true, 1);
    ReadSettings();
    UpdatePageDisplay();
    UpdateActions();
}

// The format form goes first, as it was given pointers to the preview and the document. The
// borrowed displays are handed back before the child widgets are destroyed, or the application
// would keep pointers to dead panels.
TF_PrintPrev::~TF_PrintPrev()
{
    // The preview lets its document go before the document's owner does.
    delete FFormat.data();
    PrintPrev->SetPrintData(nullptr);
    ApplProgress().SetControls(FOldStatusPanel, FOldTextPanel, FOldPercent, FOldProgressBar, FOldProgressPanel,
                               FOldNormalPanel);
    ApplPosLine().SetPanel(FOldPosLine);
}

// Prefers the shared printing settings. If there are none, it creates a private set on first use,
// owned by this window.
TDM_Printing *TF_PrintPrev::Printing()
{
    if (DM_Printing())
        return DM_Printing();
    if (!FOwnPrinting)
        FOwnPrinting = new TDM_Printing(this);
    return FOwnPrinting;
}

TPrintData *TF_PrintPrev::GetDocument() const { return FDocument ? FDocument.data() : DefPrintData; }

// Before the first activation the document is just remembered and its settings are loaded;
// FormActivate attaches it. Later it goes to the preview at once and the stored settings are not
// read again. The attaching comes first because it throws for a document in use, and FDocument
// then keeps its old value.
void TF_PrintPrev::SetDocument(TPrintData *document)
{
    if (!FFirstActivation)
        PrintPrev->SetPrintData(document ? document : DefPrintData);
    FDocument = document;
    if (FFirstActivation)
        ReadSettings();
    UpdatePageDisplay();
}

// Loads font and page layout stored under FKey into the document's layout, with the default print
// font filling the gaps. Style is a bit set, 1 for bold and 2 for italic, so 3 means both.
void TF_PrintPrev::ReadSettings()
{
    TPageLayOut *layout = GetDocument()->GetPageLayOut();
    if (!layout)
        return;
    const QString fontKey = FKey + QStringLiteral("Font");
    QFont font = DefaultPrintFont();
    font.setFamily(ReadSettingStr(fontKey, QStringLiteral("Name"), 1, font.family()));
    const qint32 style = ReadSettingInt(fontKey, QStringLiteral("Style"), 1, (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0));
    font.setBold(style & 1);
    font.setItalic(style & 2);
    double size = ReadSettingReal(fontKey, QStringLiteral("Size"), 1, font.pointSizeF());
    // Qt reports a point size of -1 for a font set in pixels, so the default can be unusable as
    // well as the stored value.
    if (!(size > 0))
        size = 10;
    font.setPointSizeF(size);
    layout->SetFont(font);
    TDM_Printing *printing = Printing();
    // The layout has to be linked first, as the record loads its values into the linked one.
    printing->LinkLayOut(layout);
    printing->R_PLO_Print->LoadFromSettings(FKey + QStringLiteral("PageLayOut"), 1);
}

// Counterpart of ReadSettings; keys and style bits must match there. The document in the preview
// takes precedence, since that is the one the user has been working on.
void TF_PrintPrev::WriteSettings()
{
    TPageLayOut *layout = PrintPrev->PrintData() ? PrintPrev->PrintData()->GetPageLayOut() : GetDocument()->GetPageLayOut();
    if (!layout)
        return;
    const QString fontKey = FKey + QStringLiteral("Font");
    const QFont &font = layout->Font();
    WriteSettingStr(font.family(), fontKey, QStringLiteral("Name"), 1);
    WriteSettingInt((font.bold() ? 1 : 0) | (font.italic() ? 2 : 0), fontKey, QStringLiteral("Style"), 1);
    WriteSettingReal(font.pointSizeF() > 0 ? font.pointSizeF() : 10, fontKey, QStringLiteral("Size"), 1);
    TDM_Printing *printing = Printing();
    printing->LinkLayOut(layout);
    printing->R_PLO_Print->SaveToSettings(FKey + QStringLiteral("PageLayOut"), 1);
}

// Delivers the key to the preview synchronously, so an event on the stack is enough and the page
// has changed when this returns.
void TF_PrintPrev::SendKey(int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(PrintPrev, &event);
}

// Takes a one-based page and clamps it; without pages it settles on 1. The display is refreshed
// even if the page stays the same, so a typed 12 in a document of 5 pages is replaced by 5.
void TF_PrintPrev::GoToPage(qint32 page)
{
    page = qMin(qMax(1, page), qMax(1, PrintPrev->PageCount()));
    if (page - 1 != PrintPrev->CurrentPage())
        PrintPrev->SetCurrentPage(page - 1);
    UpdatePageDisplay();
}

// Shows page and count, with the printed numbers in brackets if the layout starts above 1. With
// start 11, page 2 of 4 reads 2 (12) and / 4 (14). The page field is left alone during editing, so
// paging does not overwrite what the user is typing.
void TF_PrintPrev::UpdatePageDisplay()
{
    const qint32 count = PrintPrev->PageCount();
    const qint32 current = PrintPrev->CurrentPage() + 1;
    const TPrintData *document = PrintPrev->PrintData();
    const TPageLayOut *layout = document ? document->GetPageLayOut() : nullptr;
    const qint32 start = layout && !IsUndefinedInt(layout->StartPageNo) ? layout->StartPageNo : 1;
    const bool printed = count > 0 && start > 1;
    if (!FEditingPageNo) {
        dxBSE_PageNo->setText(printed ? QStringLiteral("%1 (%2)").arg(current).arg(current + start - 1)
                                      : QString::number(current));
    }
    dxBS_PageCount->setText(printed ? QStringLiteral("/ %1 (%2)").arg(count).arg(count + start - 1)
                                    : QStringLiteral("/ %1").arg(count));
    UpdateActions();
}

void TF_PrintPrev::UpdateActions()
{
    const qint32 page = PrintPrev->CurrentPage();
    // With no pages this is -1, which disables the forward actions without a separate test.
    const qint32 last = PrintPrev->PageCount() - 1;
    act_FirstPage->setEnabled(page > 0);
    act_PageUp->setEnabled(page > 0);
    act_PageDown->setEnabled(page < last);
    act_LastPage->setEnabled(page < last);
    act_Print->setEnabled(PrintPrev->PageCount() > 0);
    auto *lines = qobject_cast<TLinesPrintData *>(PrintPrev->PrintData());
    auto *table = lines ? dynamic_cast<TTabData *>(lines->LinesData()) : nullptr;
    Act_SortTab->setEnabled(table && table->SortEnabled);
}

void TF_PrintPrev::PageNoEnter()
{
    FEditingPageNo = true;
    // Leaves just the plain number, because a text such as 2 (12) would not convert back.
    dxBSE_PageNo->setText(QString::number(PrintPrev->CurrentPage() + 1));
}

void TF_PrintPrev::PageNoExit()
{
    bool ok = false;
    const qint32 page = dxBSE_PageNo->text().trimmed().toInt(&ok);
    // Must be cleared before the refresh, otherwise UpdatePageDisplay would leave the typed text
    // in the field. Text that is no number is replaced by the current page.
    FEditingPageNo = false;
    if (ok)
        GoToPage(page);
    else
        UpdatePageDisplay();
}

// Answers true when the key is used up and must not reach the field. Enter jumps to the typed page
// and stays in editing; with invalid text it does nothing but is still swallowed.
bool TF_PrintPrev::PageNoKey(int key, const QString &text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        bool ok = false;
        const qint32 page = dxBSE_PageNo->text().trimmed().toInt(&ok);
        if (ok) {
            const bool editing = FEditingPageNo;
            // Lifted for the jump so that the field follows the page, then restored. The plain
            // number is written again because the display may have added the bracketed one.
            FEditingPageNo = false;
            GoToPage(page);
            FEditingPageNo = editing;
            if (editing)
                dxBSE_PageNo->setText(QString::number(PrintPrev->CurrentPage() + 1));
        }
        return true;
    }
    // Characters other than digits are refused with a beep. Keys without text, such as the arrows,
    // and control characters, such as backspace, go on to the field.
    if (!text.isEmpty() && !text.at(0).isDigit() && !text.at(0).isNull() && text.at(0).category() != QChar::Other_Control) {
        QApplication::beep();
        return true;
    }
    return false;
}

bool TF_PrintPrev::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dxBSE_PageNo) {
        switch (event->type()) {
        case QEvent::FocusIn: PageNoEnter(); break;
        case QEvent::FocusOut: PageNoExit(); break;
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (PageNoKey(key->key(), key->text()))
                return true;
            break;
        }
        default: break;
        }
    }
    return TdxBar_Form::eventFilter(watched, event);
}

// In a window that is not shown its children are not visible either, so the panel's own hidden
// flag decides then.
bool TF_PrintPrev::FormatPanelOpen() const { return FormatPanel->isVisible() || (!isVisible() && !FormatPanel->isHidden()); }

// Creates the format form on first use and keeps it for later openings. It works on the preview's
// document, and its dialog buttons give way to a close button that leads to CloseFormatPanel.
void TF_PrintPrev::ShowFormatPanel()
{
    if (FClosingPanel)
        return;
    TWaitCursor wait;
    if (!FFormat) {
        FFormat = new TF_PrintFormat(this, nullptr, PrintPrev, PrintPrev->PrintData() ? PrintPrev->PrintData() : GetDocument());
        FFormat->Btn_Ok->hide();
        FFormat->Btn_Cancel->hide();
        FFormat->Btn_Help->hide();
        FFormat->Btn_Close->show();
        FFormat->OnCloseRequest = [this] { CloseFormatPanel(); };
        FFormat->EmbedInto(FormatPanel);
    }
    FormatPanel->setMinimumHeight(FFormat->minimumHeight());
    FormatPanel->setMinimumWidth(FFormat->minimumWidth());
    FFormat->show();
    FormatPanel->show();
    // The preview side keeps at least 315 pixels, its minimum width: a splitter of 1000 with a
    // panel of 321 leaves it 679.
    cxSplitter->setSizes({FPanelWidth, qMax(315, cxSplitter->width() - FPanelWidth)});
    act_Format->setChecked(true);
}

// Closes the panel if the format form agrees, and answers false if it refuses. The guard flag
// stops a close request raised during the query from starting a second round and keeps the panel
// from reopening meanwhile; it is reset on every way out.
bool TF_PrintPrev::CloseFormatPanel()
{
    if (FClosingPanel)
        return true;
    FClosingPanel = true;
    struct TGuard {
        bool &Flag;
        ~TGuard() { Flag = false; }
    } guard{FClosingPanel};
    if (!FFormat || FormatPanel->isHidden()) {
        act_Format->setChecked(false);
        return true;
    }
    // CloseQuery is asked as if the form had been confirmed. The result is reset afterwards
    // because the form lives on and is shown again later.
    FFormat->SetModalResult(mrOk);
    const bool ok = FFormat->CloseQuery();
    FFormat->SetModalResult(0);
    if (!ok) {
        // The click has already unchecked the button, so it is set back to match the panel that
        // stays open.
        act_Format->setChecked(true);
        return false;
    }
    // Read before hiding, since a splitter reports size 0 for a hidden widget.
    if (!cxSplitter->sizes().isEmpty() && cxSplitter->sizes().first() > 0)
        FPanelWidth = cxSplitter->sizes().first();
    FormatPanel->hide();
    act_Format->setChecked(false);
    return true;
}

void TF_PrintPrev::FormActivate()
{
    if (FFirstActivation) {
        // Cleared before the work starts, so an activation arriving during pagination does not
        // attach and paginate a second time.
        FFirstActivation = false;
        PrintPrev->SetPrintData(GetDocument());
        PrintPrev->PaginateIfNeeded();
    }
    PrintPrev->show();
    PrintPrev->setFocus();
    UpdatePageDisplay();
}

bool TF_PrintPrev::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return TdxBar_Form::event(event);
}

void TF_PrintPrev::showEvent(QShowEvent *event)
{
    TdxBar_Form::showEvent(event);
    // Tested before FormActivate, which clears the flag. The stored width must also be read first,
    // because ShowFormatPanel sizes the splitter with it.
    if (FFirstActivation) {
        FPanelWidth = ReadSettingInt(objectName(), QStringLiteral("SpliterPositionBeforeClose"), 1, FPanelWidth);
        FormActivate();
        if (ReadSettingBool(objectName(), QStringLiteral("SpliterOpened"), 1, false))
            ShowFormatPanel();
    }
}

void TF_PrintPrev::closeEvent(QCloseEvent *event)
{
    TdxBar_Form::closeEvent(event);
    // The base class may refuse to close; nothing is stored then and the window carries on.
    if (!event->isAccepted())
        return;
    const bool open = !FormatPanel->isHidden();
    if (open && !cxSplitter->sizes().isEmpty())
        FPanelWidth = cxSplitter->sizes().first();
    WriteSettingBool(open, objectName(), QStringLiteral("SpliterOpened"), 1);
    WriteSettingInt(FPanelWidth, objectName(), QStringLiteral("SpliterPositionBeforeClose"), 1);
    SaveFormPlacementAs(this, objectName(), 1);
    WriteSettings();
}

// Narrows the format panel when the preview side would fall below its minimum. In a window of 655
// with a 5 pixel handle, a panel of 400 leaves 250, so the sizes become 335 and 315.
void TF_PrintPrev::resizeEvent(QResizeEvent *event)
{
    TdxBar_Form::resizeEvent(event);
    const int handle = cxSplitter->handleWidth();
    if (!FormatPanel->isHidden() && width() - FormatPanel->width() - handle < Panel2->minimumWidth())
        cxSplitter->setSizes({qMax(0, width() - Panel2->minimumWidth() - handle), Panel2->minimumWidth()});
}

// ------------------------------------------------------------------------------------- commands

void RunDocumentPreview(TPrintData &document)
{
    TF_PrintPrev preview(nullptr, QStringLiteral("SysPrint"));
    preview.SetDocument(&document);
    preview.setWindowState(Qt::WindowMaximized);
    preview.ShowModal();
}

// Hooks the preview and format windows into the print documents and tables, which reach them
// through these functions.
void InstallPrintPreview()
{
    TPrintData::WindowHooks().Preview = [](TPrintData &document) { RunDocumentPreview(document); };
    TPrintData::WindowHooks().Format = [](TPrintData &document, QObject *formatControl) {
        TF_PrintFormat dialog(nullptr, qobject_cast<QWidget *>(formatControl), nullptr, &document);
        dialog.Btn_Apply->hide();
        const bool ok = dialog.ShowModal() == mrOk;
        // A preview showing the document shows the changes.
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *preview = qobject_cast<TPrintPrev *>(widget); preview && preview->PrintData() == &document) {
                document.Repaginate = true;
                preview->Update();
            }
        return ok;
    };
    TCustomTabData::PreviewRunner() = [](TCustomTabData &table, bool printHeader, const QString &name) {
        // Layout and document are locals, which works because the preview is modal and gone before
        // they are. The layout is declared first, so it outlives the document that points to it.
        TPageLayOut layout;
        layout.SetDefaults();
        TLinesPrintData document;
        document.setObjectName(name);
        document.SetPageLayOut(&layout);
        document.JobTitle = QStringLiteral("Drukowanie tabeli");
        document.SetHeader(MarkupToUnicode(table.TabTitle(), true));
        document.SetLinesData(&table);
        document.Showheader = printHeader;
        document.OnPrint = [](QObject *, bool &useDefault) { useDefault = true; };
        RunDocumentPreview(document);
    };
}
