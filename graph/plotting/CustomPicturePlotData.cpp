/*
 * Connects the pictures of an owner with a page layout and plots them page by page. Picture count,
 * rectangles and painting come from handlers, and objects can be linked so that an index past the
 * own pictures continues in the next object. Plot asks for the job through replaceable window
 * hooks, then PlotPictures lays out each picture, picks the pages in range and paints them on the
 * target. The layout holds one picture at a time, so counting pages or plotting moves it to
 * another picture, and NeedsRecompute marks it for a fresh computation afterwards.
 */
#include "graph/plotting/CustomPicturePlotData.h"

#include "graph/document/DrawingModuleState.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/SafeSaving.h"
#include "lib/system/ProgramFonts.h"
#include "lib/text/NumberedTexts.h"
#include "platform/WaitCursor.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace {
constexpr qint64 KNoPrinterDriver = 3475, KOnlyEmptyDrawings = 2557, KPlottingPage = 2567;
constexpr qint32 KPrintingActivity = 3;

// In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
qint32 RoundEven(double v) { return qint32(std::nearbyint(v)); }

bool HavePrinters() { return PrinterService() && !PrinterService()->PrinterNames().isEmpty(); }

// Puts a value back on every way out.
template <class T> struct TRestore {
    T &Ref;
    T Saved;
    explicit TRestore(T &ref) : Ref(ref), Saved(ref) {}
    ~TRestore() { Ref = Saved; }
};
} // namespace

TCustomPicturePlotData::TCustomPicturePlotData(QObject *owner) : QObject(owner) {}

TCustomPicturePlotData::~TCustomPicturePlotData()
{
    // The layout may meanwhile belong to another plot data object; the link is cut only while it
    // still points here.
    if (FLayOut && FLayOut->PlotData() == this)
        FLayOut->SetPlotData(nullptr);
}

void TCustomPicturePlotData::SetPictureLayOut(TPictureLayOut *layout)
{
    // The former layout is released before the new one is taken, so that it does not keep pointing
    // to this object.
    if (FLayOut && FLayOut->PlotData() == this)
        FLayOut->SetPlotData(nullptr);
    FLayOut = layout;
    if (layout) {
        layout->SetPlotData(this);
        layout->NeedsRecompute = true;
    }
}

std::vector<TCustomPicturePlotData *> TCustomPicturePlotData::Chain()
{
    std::vector<TCustomPicturePlotData *> chain;
    for (TCustomPicturePlotData *data = this; data; data = data->NextPicturePlotData()) {
        // Stops at the first repeated object, so links that form a ring still give a finite list.
        if (std::find(chain.begin(), chain.end(), data) != chain.end())
            break;
        chain.push_back(data);
    }
    return chain;
}

qint32 TCustomPicturePlotData::GetPictureCount() const { return OnGetPictureCount ? OnGetPictureCount() : 0; }

QObject *TCustomPicturePlotData::GetPicture(qint32 index) const
{
    const qint32 count = GetPictureCount();
    // With 3 pictures of its own, index 4 asks the next object for its picture 1. The check
    // against this prevents endless recursion when an object is linked to itself.
    if (index >= count)
        return FNext && FNext != this ? FNext->GetPicture(index - count) : nullptr;
    return OnGetPicture && index >= 0 ? OnGetPicture(index) : nullptr;
}

qint32 TCustomPicturePlotData::IndexOfPicture(QObject *picture) const
{
    // Searches the own pictures only, unlike GetPicture, which goes on into the linked objects.
    for (qint32 i = 0, count = GetPictureCount(); i < count; ++i)
        if (OnGetPicture && OnGetPicture(i) == picture)
            return i;
    return -1;
}

void TCustomPicturePlotData::SetPlotRect(qint32 index)
{
    if (!FLayOut)
        return;
    // This rectangle is what the layout gets if no handler fills in another. It serves as a pair
    // of corners: right() and bottom() return the second point just as it was set.
    QRect rect(QPoint(0, 0), QPoint(1, 1));
    if (OnGetPictureRect)
        OnGetPictureRect(index, rect, FLayOut->PlotWindow);
    FLayOut->SetPlotRect(rect.left(), rect.top(), rect.right(), rect.bottom());
}

qint32 TCustomPicturePlotData::GetPageCount(qint32 index)
{
    if (index == -1 || !FLayOut)
        return 0;
    TWaitCursor wait;
    // The layout stays on this picture afterwards. A caller that needs another one must set its
    // rectangle and recompute again.
    SetPlotRect(index);
    FLayOut->Recompute();
    return FLayOut->PageCount();
}

qint32 TCustomPicturePlotData::GetTotalPageCount()
{
    if (!OnGetPictureCount)
        return 1;
    qint32 total = 0;
    for (qint32 i = 0, count = GetPictureCount(); i < count; ++i)
        total += GetPageCount(i);
    return total;
}

void TCustomPicturePlotData::SetCurrentIndex(qint32 index)
{
    // Only the lower end is limited; an index past the own pictures is passed on to the next
    // object by PaintPicture.
    FCurrentIndex = qMax(index, 0);
    if (FLayOut)
        FLayOut->NeedsRecompute = true;
    RepaintPreview();
}

TCustomLayer *TCustomPicturePlotData::EditLayers(QObject *picture, const QString &layerName, qint32 mode)
{
    bool useDefaultProc = true;
    TCustomLayer *chosen = nullptr;
    if (OnEditLayers)
        OnEditLayers(this, layerName, mode, useDefaultProc, chosen);
    // A handler that clears useDefaultProc supplies the layer through chosen; otherwise the
    // default editing replaces whatever it put there. The end handler and the repaint follow in
    // both cases.
    if (useDefaultProc)
        chosen = DefaultEditLayers(picture, layerName, mode);
    if (OnEditLayersEnd)
        OnEditLayersEnd(this);
    RepaintPreview();
    return chosen;
}

void TCustomPicturePlotData::EditLabels(TGraphObject *label)
{
    bool useDefaultProc = true;
    if (OnEditLabels)
        OnEditLabels(this, label, useDefaultProc);
    if (OnEditLabelsEnd)
        OnEditLabelsEnd(this);
    RepaintPreview();
}

void TCustomPicturePlotData::RepaintPreview()
{
    if (PreviewRepaint)
        PreviewRepaint();
}

void TCustomPicturePlotData::PaintPicture(QPainter &painter, qint32 index)
{
    const qint32 count = GetPictureCount();
    // Uses the same index shift as GetPicture, so both reach the same picture for an index.
    if (index >= count) {
        if (FNext && FNext != this)
            FNext->PaintPicture(painter, index - count);
        return;
    }
    if (OnPaintPage)
        OnPaintPage(painter, index);
}

void TCustomPicturePlotData::PaintPage(QPainter &painter) { PaintPicture(painter, FCurrentIndex); }

QString TCustomPicturePlotData::GetPictureText(qint32, quint8) const { return {}; }

// ------------------------------------------------------------------------------------ commands

bool TCustomPicturePlotData::PlotFormat()
{
    if (!HavePrinters()) {
        ErrorBox(KNoPrinterDriver);
        return false;
    }
    bool useDefault = true;
    if (OnPlotFormat)
        OnPlotFormat(this, useDefault);
    if (!useDefault || !FLayOut)
        return false;
    // When no window choice is offered, a window left over from earlier is switched off and
    // everything is plotted.
    if (!OffersWindowChoice()) {
        FLayOut->PlotAll = true;
        FLayOut->PlotWindow = false;
    }
    const bool ok = PlotFormatRunner() && PlotFormatRunner()(*FLayOut, OffersWindowChoice());
    // Runs also after a refused dialog, and for every object in the chain, so that all their
    // previews are laid out anew.
    for (TCustomPicturePlotData *data : Chain()) {
        if (data->PictureLayOut())
            data->PictureLayOut()->NeedsRecompute = true;
        data->RepaintPreview();
    }
    if (ok && OnFormatChanged)
        OnFormatChanged(this);
    return ok;
}

bool TCustomPicturePlotData::Plot()
{
    if (!HavePrinters()) {
        ErrorBox(KNoPrinterDriver);
        return false;
    }
    bool useDefault = true;
    if (OnPlot)
        OnPlot(this, useDefault);
    // The answer is also false when a handler has taken over the plotting: it tells only whether
    // pages were plotted here.
    if (!useDefault || !OnPaintPage || !OnGetPictureRect || !FLayOut)
        return false;
    if (GetPictureCount() == 0) {
        ErrorBox(KOnlyEmptyDrawings);
        return false;
    }
    const qint32 formerIndex = FCurrentIndex;
    // The destructor puts the index back on each early return and after an exception.
    struct TAfter {
        TCustomPicturePlotData *Data;
        qint32 Index;
        ~TAfter()
        {
            Data->FCurrentIndex = Index;
            if (Data->FLayOut)
                Data->FLayOut->NeedsRecompute = true;
        }
    } after{this, formerIndex};
    try {
        FLayOut->UpdateFromPrinter();
        TPlotJobOptions options;
        TCustomPicturePlotData *chosen = this;
        qint32 picture = -1;
        // The dialog may choose another object of the chain and one of its pictures; -1 leaves
        // that object's current index as it is.
        if (!PlotDialogRunner() || !PlotDialogRunner()(*this, options, chosen, picture) || !chosen)
            return false;
        if (options.ToFile) {
            const QString name = PlotFileDialog() ? PlotFileDialog()(LastPlotFileName()) : QString();
            if (name.isEmpty())
                return false;
            // Remembered before the read-only check, so the next dialog offers the name even if
            // the file was refused.
            LastPlotFileName() = name;
            if (ReportReadOnlyFile(name))
                return false;
            options.FileName = name;
        }
        if (picture >= 0)
            chosen->FCurrentIndex = picture;
        if (!PlotTargetRunner())
            return false;
        TRestore<quint8> activity(ActivityMode());
        ActivityMode() = KPrintingActivity;
        // Without a factory there is no abort view, and PlotPictures then runs without asking for
        // one.
        std::unique_ptr<TPlotAbortView> abort = AbortViewFactory() ? AbortViewFactory()() : nullptr;
        std::vector<TPlottedPage> printed;
        TPictureLayOut *layout = chosen->PictureLayOut() ? chosen->PictureLayOut() : FLayOut.data();
        // The callback refers to local variables, so the runner has to finish using it before it
        // returns. If it does not call it, printed stays empty and the answer is false.
        PlotTargetRunner()(options, *layout,
                           [&](TPlotTarget &target) { printed = chosen->PlotPictures(target, abort.get(), options); });
        return !printed.empty();
    } catch (const Exception &e) {
        ErrorBoxText(e.Message());
        return false;
    }
}

std::vector<TPlottedPage> TCustomPicturePlotData::PlotPictures(TPlotTarget &target, TPlotAbortView *abort,
                                                               const TPlotJobOptions &options)
{
    std::vector<TPlottedPage> printed;
    TPictureLayOut *layout = FLayOut;
    if (!layout)
        return printed;
    TRestore<bool> busy(FBusy);
    TRestore<qint32> current(FCurrentIndex);
    const qint32 copies = qMax(options.Copies, 1);
    const qint32 count = GetPictureCount();
    // Counting pages moves the layout through the pictures, which is why each picture is set and
    // recomputed again in the loop below.
    const qint32 total = options.SinglePicture ? GetPageCount(FCurrentIndex) : GetTotalPageCount();
    // Page numbers start at 1, run on across the pictures, and include both ends of the range.
    qint32 first = 1, last = total;
    if (options.PageRange) {
        first = options.FirstPage;
        last = qMin(options.LastPage, total);
    }
    FBusy = true;
    qint32 picture = options.SinglePicture ? FCurrentIndex : 0;
    qint32 pagesBefore = 0;
    if (!options.SinglePicture) {
        // Skips pictures that lie wholly before the range. With 2 and 3 pages and first = 4,
        // picture 0 ends at page 2 and is skipped; picture 1 ends at page 5, so plotting starts
        // there with pagesBefore = 2. The last picture is not skipped.
        while (picture < count - 1) {
            const qint32 pages = GetPageCount(picture);
            if (pagesBefore + pages >= first)
                break;
            pagesBefore += pages;
            ++picture;
        }
    }
    if (abort)
        abort->ShowJob(target.PrinterName(), target.Port());
    bool aborted = false;
    qint32 document = 0;
    for (; picture < count && !aborted; ++picture, ++document) {
        // The rectangle must be set before Recompute, and the grid read after it, or the pages
        // would be those of the previous picture.
        SetPlotRect(picture);
        layout->Recompute();
        FCurrentIndex = picture;
        const TPlotGridAxis gx = layout->GridX, gy = layout->GridY;
        const qint32 scale = layout->Scale;
        // The pages in range, row by row, with their drawing corner and paper part.
        struct TPage {
            qint32 Number, Left, Top, OffX, OffY, Width, Height;
        };
        std::vector<TPage> pages;
        qint32 top = layout->PlotTop;
        for (qint32 row = 0; row < gy.Pages; ++row) {
            qint32 left = layout->PlotLeft;
            for (qint32 col = 0; col < gx.Pages; ++col) {
                TPage page;
                // Counts along the rows: with pagesBefore 2 and two columns, the first page of the
                // second row is 2 + 2 + 0 + 1 = 5.
                page.Number = pagesBefore + row * gx.Pages + col + 1;
                page.Left = left;
                page.Top = top;
                // Paper measures are tenths of a millimetre. A left margin of 1.5 cm gives 150,
                // and an OffsetLeft of 40 leaves 110. Only the first column and the first row
                // carry the margin.
                page.OffX = col == 0 ? RoundEven(100.0 * layout->MargL()) - layout->OffsetLeft : 0;
                page.OffY = row == 0 ? RoundEven(100.0 * layout->MargT()) - layout->OffsetTop : 0;
                page.Width = layout->PageWidth - layout->OffsetLeft - layout->OffsetRight();
                page.Height = layout->PageHeight - layout->OffsetTop - layout->OffsetBottom();
                // The last column is cut to what is left of the drawing. At scale 200, meaning 200
                // units per centimetre, 1600 remaining units take 800 tenths of a millimetre, plus
                // OffX.
                if (col == gx.Pages - 1)
                    page.Width = qMin(page.Width, page.OffX + RoundEven(100.0 / scale * (layout->PlotRight - left)));
                if (row == gy.Pages - 1)
                    page.Height = qMin(page.Height, page.OffY + RoundEven(100.0 / scale * (layout->PlotBottom - top)));
                if (page.Number >= first && page.Number <= last)
                    pages.push_back(page);
                // The corner advances for pages outside the range too, since each page starts
                // where the previous one leaves off. The overlap is converted to drawing units: 50
                // tenths at scale 200 are 100 units.
                left += col == 0 ? gx.FirstCover - RoundEven(scale / 100.0 * gx.Overlap) : gx.NextCover;
            }
            top += row == 0 ? gy.FirstCover - RoundEven(scale / 100.0 * gy.Overlap) : gy.NextCover;
        }
        std::vector<const TPage *> sequence;
        // For pages 1 and 2 in two copies, collating gives 1 2 1 2, otherwise 1 1 2 2.
        if (options.Collate) {
            for (qint32 c = 0; c < copies; ++c)
                for (const TPage &page : pages)
                    sequence.push_back(&page);
        } else {
            for (const TPage &page : pages)
                for (qint32 c = 0; c < copies; ++c)
                    sequence.push_back(&page);
        }
        // A picture without pages in range opens no document on the target.
        if (!sequence.empty()) {
            QPainter &painter = target.BeginDoc(JobTitle);
            // Closes the document on every way out, including an abort and an exception from the
            // painting.
            struct TDocEnd {
                TPlotTarget &Target;
                ~TDocEnd() { Target.EndDoc(); }
            } docEnd{target};
            const QPaintDevice *device = painter.device();
            const double ppiX = device->logicalDpiX(), ppiY = device->logicalDpiY();
            // Isotropic: scale drawing units fill one centimetre.
            const double perUnit = std::min(std::round(ppiX / 2.54), std::round(ppiY / 2.54)) / scale;
            bool firstPage = true;
            for (const TPage *page : sequence) {
                // Asked before each page, so a page already begun is finished and the pages done
                // so far stay in the answer.
                if (abort && abort->Aborted()) {
                    aborted = true;
                    break;
                }
                // The first page is open after BeginDoc; a new one is needed only between pages.
                if (!firstPage)
                    target.NewPage();
                firstPage = false;
                painter.save();
                // Origin and clip are in device pixels, so they are set before the scaling. An
                // inch has 254 tenths of a millimetre: 100 tenths at 600 dpi are about 236 pixels.
                painter.resetTransform();
                const QPointF origin(page->OffX * ppiX / 254.0, page->OffY * ppiY / 254.0);
                // Width and Height count from the paper corner and include the offsets, which are
                // therefore subtracted.
                QRectF clip(origin, QSizeF((page->Width - page->OffX) * ppiX / 254.0,
                                           (page->Height - page->OffY) * ppiY / 254.0));
                // A plot window cuts exactly at its edge; otherwise about 3.5 drawing units beyond
                // each side still show.
                if (!layout->PlotWindow) {
                    const double widen = 9 / 2.54 * perUnit;
                    clip.adjust(-widen, -widen, widen, widen);
                }
                painter.setClipRect(clip);
                painter.translate(origin);
                painter.scale(perUnit, perUnit);
                // The painter applies the last transformation first: the page's drawing corner
                // moves to zero, is scaled, and then lands on the origin. At 600 dpi and scale
                // 100, perUnit is 236 / 100 = 2.36 pixels.
                painter.translate(-page->Left, -page->Top);
                if (abort)
                    abort->ShowPage(LoadNumberedTextFmt(KPlottingPage, {page->Number}));
                // Paints the whole picture at FCurrentIndex, set above; the clip and the shift
                // pick out this page's part.
                PaintPage(painter);
                painter.restore();
                printed.push_back({page->Number, document});
            }
        }
        // All pages of the picture count, also those not printed, so that the numbering of the
        // next picture stays right.
        pagesBefore += gx.Pages * gy.Pages;
        if (options.SinglePicture || pagesBefore >= last)
            break;
    }
    // The layout still holds the last plotted picture while the former index comes back on return.
    layout->NeedsRecompute = true;
    return printed;
}

// --------------------------------------------------------------------------------- window hooks

TCustomPicturePlotData::TPlotDialogRunner &TCustomPicturePlotData::PlotDialogRunner()
{
    // Empty until a caller assigns through the returned reference, so each use tests the hook
    // first. The other hooks below work alike.
    static TPlotDialogRunner runner;
    return runner;
}

std::function<bool(TPictureLayOut &, bool)> &TCustomPicturePlotData::PlotFormatRunner()
{
    static std::function<bool(TPictureLayOut &, bool)> runner;
    return runner;
}

std::function<QString(const QString &)> &TCustomPicturePlotData::PlotFileDialog()
{
    static std::function<QString(const QString &)> dialog;
    return dialog;
}

TCustomPicturePlotData::TPlotTargetRunner &TCustomPicturePlotData::PlotTargetRunner()
{
    static TPlotTargetRunner runner;
    return runner;
}

std::function<std::unique_ptr<TPlotAbortView>()> &TCustomPicturePlotData::AbortViewFactory()
{
    static std::function<std::unique_ptr<TPlotAbortView>()> factory;
    return factory;
}

QString &TCustomPicturePlotData::LastPlotFileName()
{
    static QString name;
    TDrawingModuleState *module = DrawingModuleState();
    // The local name serves only while there is no drawing module; it is not carried over to the
    // module's own value.
    return module ? module->LastPlotFile() : name;
}
