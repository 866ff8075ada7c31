/*
 * Prints documents page by page onto a paint device, alone or joined in a group. Print opens the
 * painter, lets BeginPrint measure the page and settle PageCount, then calls PrintPage for each
 * number of the requested sequence. TDocPrintData adds the frame of header, body, footer and
 * watermark, while TGroupPrintData numbers its members' pages in one run and hands each page to
 * the member that owns it. Canvas, the scale factors and the body sizes are shared state set by
 * BeginPrint, so it must run before a page is drawn.
 */
#include "tables/PrintData.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/system/ProgramFonts.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextHelpers.h"
#include "lib/text/TextMarkup.h"
#include "platform/WaitCursor.h"
#include "tables/DM_Printing.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

// Answers one-based page numbers in print order. With 5 pages, From 2, To 9 and Selection 1, the
// range is 3, 5; two copies give 3, 5, 3, 5 collated and 3, 3, 5, 5 otherwise. A range that starts
// after its end gives no pages.
std::vector<qint32> PrintPageSequence(qint32 pageCount, const TPrintJobOptions &options)
{
    qint32 from = options.AllPages ? 1 : options.From;
    qint32 to = options.AllPages ? pageCount : options.To;
    to = qMin(to, pageCount);
    from = qMax(1, from);
    std::vector<qint32> range;
    for (qint32 p = from; p <= to; ++p) {
        if (options.Selection == 1 && p % 2 == 0)
            continue;
        if (options.Selection == 2 && p % 2 != 0)
            continue;
        range.push_back(p);
    }
    const qint32 copies = qMax(1, options.Copies);
    std::vector<qint32> pages;
    if (options.Collate) {
        for (qint32 c = 0; c < copies; ++c)
            pages.insert(pages.end(), range.begin(), range.end());
    } else {
        for (qint32 p : range)
            pages.insert(pages.end(), size_t(copies), p);
    }
    return pages;
}

TPrintProgress &PrintProgress()
{
    static TPrintProgress progress;
    return progress;
}

std::function<QString()> &FirstPageLineProvider()
{
    // DrawFooter calls the provider without testing it, so a replacement must be callable.
    static std::function<QString()> provider = [] { return ProgramTitle(); };
    return provider;
}

namespace {
// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double v) { return int(std::nearbyint(v)); }

QString NameOf(const QObject *object)
{
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

// Restores the activity mode on every way out.
struct TActivityScope {
    TActivityScope() : Saved(ActivityMode()) { ActivityMode() = 3; }
    ~TActivityScope() { ActivityMode() = Saved; }
    quint8 Saved;
};
} // namespace

// -------------------------------------------------------------------------------------- TPrintData

TPrintData::TPrintData(QObject *owner) : QObject(owner) {}

TPrintData::~TPrintData()
{
    // Leaving the group here takes the document out of both of its member lists.
    if (FGroup)
        FGroup->RemovePrintData(this);
}

void TPrintData::SetHeader(const QString &value)
{
    // The comparison is with the header as shown, which a subclass may supply, so setting the text
    // already shown stores nothing.
    if (value != GetHeader())
        FHeader = value;
}

QString TPrintData::Footer() const { return FFooter.isEmpty() ? LoadNumberedText(3440) : FFooter; }

void TPrintData::SetFooter(const QString &value)
{
    // Setting the standard text while no footer is stored keeps FFooter empty, and setting an
    // empty text brings the standard one back.
    if (value != Footer())
        FFooter = value;
}

TPageLayOut *TPrintData::GetPageLayOut() const
{
    // A member that follows its parent asks the group each time, so it sees a layout change at
    // once.
    if (FParentPageLayOut && FGroup)
        return FGroup->GetPageLayOut();
    return FPageLayOut.data();
}

void TPrintData::ApplyLayoutFont()
{
    // Binding the font to the canvas device makes its point size resolve at that device's
    // resolution, so measured and drawn text agree.
    if (Canvas && GetPageLayOut())
        Canvas->setFont(QFont(GetPageLayOut()->Font(), Canvas->device()));
}

bool TPrintData::BeginPrint(QPainter &canvas, bool preview, bool paginate)
{
    if (TPageLayOut *layout = GetPageLayOut(); layout && PrinterService() && layout->PrinterIndex() != NoPrinterIndex)
        PrinterService()->SelectPrinter(layout->PrinterIndex());
    Canvas = &canvas;
    ApplyLayoutFont();
    return true;
}

void TPrintData::PrintPage(qint32 pageIndex) { ApplyLayoutFont(); }

void TPrintData::ReportPaginationProgress(qint32 rows)
{
    // A member adds to the group's counts, so the percentage runs over the rows of the whole
    // group: 30 of 120 rows give 25. A total of zero reports no position.
    TPrintData *counter = Group() ? static_cast<TPrintData *>(Group()) : this;
    if (counter != this) {
        counter->ProgressDone += rows;
        ++counter->PagesNumbered;
    }
    if (PrintProgress().SetPosition && counter->ProgressTotal > 0)
        PrintProgress().SetPosition(qint32(std::nearbyint(double(counter->ProgressDone) / counter->ProgressTotal * 100)));
    if (PrintProgress().SetText)
        PrintProgress().SetText(LoadNumberedTextFmt(3188, {QString::number(counter->PagesNumbered)}));
}

std::vector<qint32> TPrintData::Print(QPagedPaintDevice &device, const TPrintJobOptions &options,
                                      std::function<bool()> abort)
{
    std::vector<qint32> printed;
    TPageLayOut *layout = GetPageLayOut();
    if (!layout)
        throw EPrinter(LoadNumberedTextFmt(3145, {NameOf(this)}));
    // This check comes before any flag is set or progress is started, so a failing printer leaves
    // the document as it was. Printing to a file needs no working printer.
    if (PrinterService() && layout->PrinterIndex() != NoPrinterIndex && !options.PrintToFile)
        PrinterService()->CheckPrinter();
    // Must be read before InUse is set below; the restoring scope puts this value back, also when
    // an exception leaves the function.
    const bool wasInUse = InUse;
    TActivityScope activity;
    Printing = true;
    PrintingToFile = options.PrintToFile;
    InUse = true;
    struct TRestore {
        TPrintData *Doc;
        bool InUse;
        ~TRestore()
        {
            Doc->Printing = false;
            Doc->PrintingToFile = false;
            Doc->Repaginate = true;
            // The flag goes back to what it was: a document attached to a group or a preview stays attached.
            Doc->InUse = InUse;
            Doc->Canvas = nullptr;
        }
    } restore{this, wasInUse};
    struct TProgressScope {
        ~TProgressScope()
        {
            if (PrintProgress().Finish)
                PrintProgress().Finish();
        }
    } progressScope;
    if (PrintProgress().Start)
        PrintProgress().Start(LoadNumberedTextFmt(3188, {QStringLiteral("1")}));
    QPainter painter(&device);
    if (!painter.isActive())
        throw EPrinter(LoadNumberedTextFmt(3196, {JobTitle}));
    if (!BeginPrint(painter, false, true)) {
        painter.end();
        return printed;
    }
    // PenWidth counts 1/96 inch: 1 at 600 dpi gives 6.25, rounded to 6 dots. Zero gives Qt's
    // cosmetic pen, one pixel wide at any scale.
    painter.setPen(QPen(ColorValueToQColor(layout->PenColor), Round(layout->PenWidth * device.logicalDpiX() / 96.0)));
    // PageCount is settled by BeginPrint, so the sequence cannot be built earlier.
    const std::vector<qint32> pages = PrintPageSequence(PageCount, options);
    bool first = true;
    for (qint32 page : pages) {
        // Asked before each page, so a page once begun is finished, and the answer still lists the
        // pages printed before the stop.
        if (abort && abort())
            break;
        // The device already stands on its first page when the painter opens; a break before it
        // would leave a blank sheet.
        if (!first)
            device.newPage();
        first = false;
        painter.resetTransform();
        if (PrintProgress().SetText)
            PrintProgress().SetText(LoadNumberedTextFmt(3152, {page}));
        PrintPage(page - 1);
        printed.push_back(page);
    }
    painter.end();
    return printed;
}

bool TPrintData::PrintCommand(QPagedPaintDevice &device, const TPrintJobOptions &options)
{
    // The handler decides: without one, or when it leaves useDefault false, nothing is printed
    // here and the answer is false.
    if (!OnPrint)
        return false;
    bool useDefault = false;
    OnPrint(this, useDefault);
    if (!useDefault)
        return false;
    Print(device, options);
    return true;
}

TPrintData::TWindowHooks &TPrintData::WindowHooks()
{
    static TWindowHooks hooks;
    return hooks;
}

bool TPrintData::CheckPrintersInstalled()
{
    // Refreshing comes before the names are counted, so that the test below sees the current list.
    if (TDM_Printing *printing = DM_Printing())
        printing->RefreshPrinters();
    TPrinterService *printers = PrinterService();
    if (!printers || printers->PrinterNames().isEmpty()) {
        ErrorBox(3475);
        return false;
    }
    return true;
}

bool TPrintData::PreviewCommand()
{
    if (!CheckPrintersInstalled())
        return false;
    // The answer is true even when no preview hook is installed; it tells that the printer check
    // passed.
    if (WindowHooks().Preview)
        WindowHooks().Preview(*this);
    return true;
}

bool TPrintData::FormatCommand()
{
    if (!CheckPrintersInstalled() || !OnPrintFormat)
        return false;
    bool useDefault = false;
    QObject *formatControl = nullptr;
    OnPrintFormat(this, useDefault, formatControl);
    if (!useDefault || !WindowHooks().Format)
        return false;
    // A refused dialog still answers true, as the command was handled; only an accepted one raises
    // OnFormatChanged.
    const bool ok = WindowHooks().Format(*this, formatControl);
    if (ok && OnFormatChanged)
        OnFormatChanged(this);
    return true;
}

// ----------------------------------------------------------------------------------- TDocPrintData

int TDocPrintData::GetHeaderHeight() const
{
    const TPageLayOut *layout = GetPageLayOut();
    // Two lines hold the text and the rule under it: a line height of 30 reserves 60, with the
    // rule at 36. LineHeight must have been measured by BeginPrint.
    return layout && layout->PrintHeader ? 2 * LineHeight : 0;
}

int TDocPrintData::GetFooterHeight() const
{
    const TPageLayOut *layout = GetPageLayOut();
    return layout && layout->PrintFooter ? 2 * LineHeight : 0;
}

bool TDocPrintData::BeginPrint(QPainter &canvas, bool preview, bool paginate)
{
    ProgressTotal = GetRowCount();
    ProgressDone = 0;
    PagesNumbered = 0;
    PreviewMode = preview;
    // The inherited step sets the layout font on the canvas; the font metrics below would
    // otherwise measure another font.
    const bool result = TPrintData::BeginPrint(canvas, preview, paginate);
    TPageLayOut *layout = GetPageLayOut();
    if (!layout)
        throw EPrinter(LoadNumberedTextFmt(3143, {NameOf(this)}));
    if (PrinterService() && layout->PrinterIndex() != NoPrinterIndex && !PrintingToFile)
        PrinterService()->CheckPrinter();
    const QFontMetrics metrics(canvas.font(), canvas.device());
    LineHeight = metrics.height();
    CharWidth = metrics.averageCharWidth();
    Spacing = Round(0.2 * LineHeight);
    QPaintDevice *device = canvas.device();
    if (preview) {
        // In preview one canvas unit is a tenth of a millimetre. On a device 600 dpi gives 600 /
        // 254, about 2.36 dots for each tenth.
        PixelsPerTenthMmX = PixelsPerTenthMmY = 1.0;
    } else {
        PixelsPerTenthMmX = device->logicalDpiX() / 254.0;
        PixelsPerTenthMmY = device->logicalDpiY() / 254.0;
    }
    const double px = PixelsPerTenthMmX, py = PixelsPerTenthMmY;
    const double pageWidth = IsUndefinedInt(layout->PageWidth) ? device->widthMM() * 10.0 : layout->PageWidth;
    const double pageHeight = IsUndefinedInt(layout->PageHeight) ? device->heightMM() * 10.0 : layout->PageHeight;
    const qint32 offsetTop = IsUndefinedInt(layout->OffsetTop) ? 0 : layout->OffsetTop;
    BodyTop = GetHeaderHeight() + Round(layout->MargT() * 100 * py);
    // A printed page starts at the corner of the printable area, not of the paper, so the strip
    // above it is already part of the top margin. The preview starts at the paper's edge.
    if (!preview)
        BodyTop -= Round(offsetTop * py);
    // Margins times 100 are tenths of a millimetre. Height 2970 with margins of 2 leaves 2570, or
    // 6071 dots at 600 dpi; a line height of 100 takes 200 each for header and footer, leaving
    // 5671.
    BodyHeight = Round((pageHeight - layout->MargT() * 100 - layout->MargB() * 100) * py) - GetFooterHeight() -
                 GetHeaderHeight();
    BodyWidth = Round((pageWidth - layout->MargL() * 100 - layout->MargR() * 100 - layout->Gutter() * 100) * px);
    // Margins, gutter, header and footer can use up the page; stopping here spares later code a
    // body without room.
    if (BodyHeight < 1 || BodyWidth < 1)
        throw EPrinter(LoadNumberedText(3191));
    return result;
}

int TDocPrintData::BodyLeft(qint32 pageIndex) const
{
    const TPageLayOut *layout = GetPageLayOut();
    if (!layout)
        return 0;
    int left = Round(layout->MargL() * PixelsPerTenthMmX * 100);
    // The gutter goes on the first, third, fifth page and so on, counted over the whole group:
    // offset 3 and index 1 make 4, which is even. With margin 2 and gutter 1 the preview starts
    // such a page at 300, others at 200.
    if ((pageIndex + PageOffset) % 2 == 0)
        left += Round(layout->Gutter() * PixelsPerTenthMmX * 100);
    return left;
}

void TDocPrintData::PrintPage(qint32 pageIndex)
{
    TPrintData::PrintPage(pageIndex);
    TPageLayOut *layout = GetPageLayOut();
    if (!Canvas || !layout)
        return;
    QPainter &canvas = *Canvas;
    QPoint d(0, 0);
    if (!PreviewMode) {
        d = QPoint(IsUndefinedInt(layout->OffsetLeft) ? 0 : Round(layout->OffsetLeft * PixelsPerTenthMmX),
                   IsUndefinedInt(layout->OffsetTop) ? 0 : Round(layout->OffsetTop * PixelsPerTenthMmY));
    }
    // The caller's transform, such as a preview's scaling, is kept and each part is placed from it
    // afresh, so the shifts do not add up. Header, body and footer can then draw from their own 0,
    // 0.
    const QTransform base = canvas.transform();
    const int x0 = BodyLeft(pageIndex) - d.x();
    const int y0 = Round(layout->MargT() * PixelsPerTenthMmY * 100) - d.y();
    canvas.setTransform(base);
    canvas.translate(x0, y0);
    if (layout->PrintHeader)
        DrawHeader(pageIndex);
    canvas.setTransform(base);
    canvas.translate(x0, y0 + GetHeaderHeight());
    DrawBody(pageIndex);
    // Drawn after the body and from the same origin, so the watermark lies over the rows.
    if (!IsBlankText(layout->WaterMark()))
        DrawWatermark(pageIndex);
    canvas.setTransform(base);
    canvas.translate(x0, y0 + GetHeaderHeight() + BodyHeight);
    if (layout->PrintFooter)
        DrawFooter(pageIndex);
    canvas.setTransform(base);
}

namespace {
void DrawCentredTop(QPainter &canvas, int x, int y, const QString &text)
{
    const QFontMetrics metrics(canvas.font(), canvas.device());
    // drawText places the baseline, so the ascent turns the given top edge into one.
    canvas.drawText(x - metrics.horizontalAdvance(text) / 2, y + metrics.ascent(), text);
}
} // namespace

void TDocPrintData::DrawHeader(qint32 pageIndex)
{
    QPainter &canvas = *Canvas;
    DrawCentredTop(canvas, Round(BodyWidth / 2.0), 0, MarkupToUnicode(GetHeader(), true));
    canvas.drawLine(0, LineHeight + Spacing, BodyWidth, LineHeight + Spacing);
}

void TDocPrintData::DrawFooter(qint32 pageIndex)
{
    QPainter &canvas = *Canvas;
    const TPageLayOut *layout = GetPageLayOut();
    // The rule is drawn even when page numbers are switched off.
    canvas.drawLine(0, Spacing, BodyWidth, Spacing);
    if (!layout->PrintPageNumber)
        return;
    const qint32 start = IsUndefinedInt(layout->StartPageNo) ? 1 : layout->StartPageNo;
    // PageOffset continues the numbering through a group: offset 4, index 1 and start 1 print 6.
    const qint32 number = PageOffset + pageIndex + start;
    DrawCentredTop(canvas, Round(BodyWidth / 2.0), 2 * Spacing, Footer() + QLatin1Char(' ') + QString::number(number));
    if (PageOffset + pageIndex == 0) {
        const QFont saved = canvas.font();
        QFont small = saved;
        small.setPointSizeF(7);
        canvas.setFont(QFont(small, canvas.device()));
        // The extra line fits the footer's two lines: with height 30 and spacing 6 it starts at 42
        // of 60.
        DrawCentredTop(canvas, Round(BodyWidth / 2.0), 2 * Spacing + LineHeight, FirstPageLineProvider()());
        canvas.setFont(saved);
    }
}

void TDocPrintData::DrawWatermark(qint32 pageIndex)
{
    QPainter &canvas = *Canvas;
    const TPageLayOut *layout = GetPageLayOut();
    const QString text = layout->WaterMark();
    if (IsBlankText(text))
        return;
    // Font and pen changed here would otherwise carry over into the footer.
    canvas.save();
    const QFont font(layout->WaterMarkFont(), canvas.device());
    const QFontMetrics metrics(font, canvas.device());
    const int th = metrics.height();
    const int x = Round(BodyWidth / 2.0) - metrics.horizontalAdvance(text) / 2;
    // Drawn as text in the watermark colour, so that the printout keeps it as text.
    canvas.setFont(font);
    canvas.setPen(ColorValueToQColor(layout->WaterMarkColor));
    canvas.setBackgroundMode(Qt::TransparentMode);
    // Top, middle and bottom of the body: height 5671, text height 400 and spacing 20 give 440,
    // 2636 and 4831.
    for (int y : {2 * Spacing + th, Round((BodyHeight - th) / 2.0), BodyHeight - 2 * Spacing - 2 * th})
        canvas.drawText(x, y + metrics.ascent(), text);
    canvas.restore();
}

// --------------------------------------------------------------------------------- TGroupPrintData

bool TPrintData::IsPrintable()
{
    // A view format, where there is one, decides alone; Visible counts for documents without one.
    if (TCustomItemViewFormat *format = GetViewFormat())
        return format->IsVisibleNow();
    return Visible;
}

TGroupPrintDataViewFormat::TGroupPrintDataViewFormat(TGroupPrintData *group)
    : TCustomItemViewFormat(group), FGroup(group)
{
    SetOwnerComponent(group);
}

QString TGroupPrintDataViewFormat::GetCaption() const
{
    return FGroup ? MarkupToUnicode(FGroup->GetHeader(), true) : QString();
}

TGroupPrintData::~TGroupPrintData()
{
    // Members are detached, not deleted: the group does not own them.
    Clear();
    FViewFormat.reset();
}

TCustomItemViewFormat *TGroupPrintData::GetViewFormat()
{
    if (!FViewFormat)
        FViewFormat = std::make_unique<TGroupPrintDataViewFormat>(this);
    return FViewFormat.get();
}

qint32 TGroupPrintData::FirstPageOf(const TCustomItemViewFormat *node) const
{
    // Climbs from the node to its nearest ancestor that is the format of a printable member, so an
    // inner node finds the page where its document starts. The zero-based result holds after
    // BeginPrint has set the offsets; -1 means no such member.
    for (const TCustomItemViewFormat *up = node; up; up = up->GetParentFormat())
        for (const QPointer<TPrintData> &member : FPrintable)
            if (member && member->GetViewFormat() == up)
                return member->PageOffset;
    return -1;
}

void TGroupPrintData::AddPrintData(TPrintData *document)
{
    if (!document)
        return;
    // InUse keeps a document from being added twice or joining a second group, which would
    // overwrite its group and page offset.
    if (document->InUse)
        throw EPrinter(LoadNumberedTextFmt(3144, {NameOf(document)}));
    FMembers.append(document);
    document->SetGroup(this);
    document->InUse = true;
}

void TGroupPrintData::RemovePrintData(TPrintData *document)
{
    if (!document)
        return;
    document->SetGroup(nullptr);
    document->InUse = false;
    FMembers.removeAll(document);
    FPrintable.removeAll(document);
}

void TGroupPrintData::Clear()
{
    // The loop runs over a copy because RemovePrintData takes entries out of FMembers.
    const auto members = FMembers;
    for (const QPointer<TPrintData> &member : members)
        if (member)
            RemovePrintData(member);
    FMembers.clear();
    FPrintable.clear();
}

void TGroupPrintData::UpdatePrintable()
{
    FPrintable.clear();
    TCustomItemViewFormat *format = GetViewFormat();
    // Only the members' formats show in the format dialog, not the group's own node.
    format->SetVisibilityInFormatControl(format->VisibilityInFormatControl() | IvBit(iv_DontAddSelf));
    // All links are dropped and built anew, so repeated calls do not link a member twice.
    format->RemoveLinksIf([](TCustomItemViewFormat *) { return true; });
    for (const QPointer<TPrintData> &member : FMembers) {
        if (!member)
            continue;
        if (member->IsPrintable())
            FPrintable.append(member);
        // Members that are hidden at the moment are linked too, so the format dialog can show them
        // again.
        if (TCustomItemViewFormat *own = member->GetViewFormat(); own && !own->HasFormatControl(iv_NoVsibleInFormat))
            format->AddLink(own);
    }
}

bool TGroupPrintData::CanPrint()
{
    UpdatePrintable();
    return !FPrintable.isEmpty();
}

void TGroupPrintData::SetPageLayOut(TPageLayOut *layout)
{
    TDocPrintData::SetPageLayOut(layout);
    PassLayOutToMembers();
}

void TGroupPrintData::SetParentPageLayOut(bool value)
{
    TDocPrintData::SetParentPageLayOut(value);
    PassLayOutToMembers();
}

void TGroupPrintData::PassLayOutToMembers()
{
    for (const QPointer<TPrintData> &member : FMembers)
        if (member && member->ParentPageLayOut())
            member->SetPageLayOut(GetPageLayOut());
}

bool TGroupPrintData::BeginPrint(QPainter &canvas, bool preview, bool paginate)
{
    UpdatePrintable();
    // Every pass counts the members' pages anew: a pass that only renews the metrics keeps the
    // members' counts, and adding them to the last count would grow it with every paint.
    PageCount = 0;
    const bool result = TDocPrintData::BeginPrint(canvas, preview, paginate);
    // The inherited step counted the group's own rows; the total is now the sum over the members
    // that will print.
    ProgressTotal = 0;
    if (paginate)
        for (const QPointer<TPrintData> &member : FPrintable)
            ProgressTotal += member->GetRowCount();
    for (const QPointer<TPrintData> &member : FPrintable) {
        // The member makes its own printer check in BeginPrint, which must be skipped for a file
        // just as for the group.
        member->PrintingToFile = PrintingToFile;
        const bool ok = member->BeginPrint(canvas, preview, paginate);
        member->PrintingToFile = false;
        if (!ok)
            return false;
        // The offset is the count before this member's pages are added: members of 3 and 2 pages
        // get offsets 0 and 3, and PageCount ends at 5.
        member->PageOffset = PageCount;
        PageCount += member->PageCount;
    }
    return result;
}

TPrintData *TGroupPrintData::GetPagePrintData(qint32 pageIndex)
{
    for (const QPointer<TPrintData> &member : FPrintable)
        if (pageIndex < member->PageOffset + member->PageCount)
            return member;
    return nullptr;
}

void TGroupPrintData::PrintPage(qint32 pageIndex)
{
    TPrintData *member = GetPagePrintData(pageIndex);
    if (!member)
        return;
    // The member draws on its own Canvas, so it is given the group's current one, and its index
    // counts from its own first page: 4 with offset 3 becomes 1.
    member->Canvas = Canvas;
    member->PrintPage(pageIndex - member->PageOffset);
}
