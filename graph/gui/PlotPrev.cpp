/*
 * Shows the drawings of a plot data chain as they will fall on paper, with zoom, page lines and
 * page numbers, inside a modal window with a tool bar and tabs. Picking a tab stores a chain-wide
 * index in the plot data, and Resolve turns it back into a chain member and a local index whenever
 * the preview measures or paints. The layout's NeedsRecompute flag links the steps: a new plot
 * data or a resize sets it, and the next paint recomputes the layout, fits the canvas again and
 * leaves the drawing to a further paint.
 */
#include "graph/gui/PlotPrev.h"

#include "graph/document/VectPicture.h"
#include "graph/module/DM_Graph.h"
#include "graph/plotting/CustomPicturePlotData.h"
#include "graph/plotting/PictureLayOut.h"
#include "graph/plotting/VectPicturesPlotData.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "records/record/QXDBRecord.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// Percentages of the viewport that the sheet may fill. ZoomIn takes the first larger entry and
// ZoomOut the first smaller one from the back, so the list must stay in ascending order.
constexpr qint32 KZoomLevels[] = {97, 150, 200, 300, 400, 500};
// Tenths of a millimetre: an A4 sheet of 210 x 297 mm, used until a layout has computed totals.
constexpr QSize KEmptySheet(2100, 2970);

QString Text(qint64 number) { return LoadNumberedText(number); }

// The preview's page as the drawing actions see it: plotting and the format of its plot data.
class TPlotPagePicture : public TDrawingPictureTarget {
public:
    explicit TPlotPagePicture(TPlotPrev *preview) : FPreview(preview) {}
    QObject *Picture() const
    {
        // Looked up on each call, so the answers follow the tab that is chosen at that moment.
        TCustomPicturePlotData *data = FPreview->PlotData();
        return data ? data->GetPicture(data->CurrentIndex()) : nullptr;
    }
    QString PictureName() const override { return Picture() ? Picture()->objectName() : QString(); }
    bool IsResultsPicture() const override
    {
        // The cast gives null when there is no picture or it is not a TVectPicture, and that null
        // is passed on.
        return TVectPicturesPlotData::IsResultsDrawing(qobject_cast<TVectPicture *>(Picture()));
    }
    bool CanPlot() const override { return FPreview->PlotData() != nullptr; }
    bool CanPlotFormat() const override { return CanPlot(); }
    // Layers, labels, selection and export do not apply to a preview page, so these answers are
    // false and the matching actions below do nothing.
    bool CanEditLayers() const override { return false; }
    bool CanEditLabels() const override { return false; }
    bool PlotDataHasPages() const override { return CanPlot(); }
    bool HasSelection() const override { return false; }
    void Plot() override
    {
        if (TCustomPicturePlotData *data = FPreview->PlotData())
            data->Plot();
    }
    // Goes through the preview rather than the plot data, because FormatDialog also repaints the
    // sheet afterwards.
    void PlotFormatDialog() override { FPreview->FormatDialog(); }
    void LayersDialog() override {}
    void LabelsDialog() override {}
    void Export(TExportFormat, const QString &) override {}
    void CopyAsMetafileToClipboard(bool) override {}

private:
    // Not owned. The preview holds this object in FPagePicture, so the pointer stays valid for the
    // object's life.
    TPlotPrev *FPreview;
};
} // namespace

// --------------------------------------------------------------------------------------- TPlotPrev0

TPlotPrev0::TPlotPrev0(TPlotPrev *owner) : QWidget(nullptr), FOwner(owner)
{
    setObjectName(QStringLiteral("PlotPrev0"));
    // Lets the canvas take the keyboard. Keys it does not handle travel up its parents to
    // TPlotPrev::keyPressEvent, which zooms.
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the widget before a paint, so PaintSheet has to cover the old pixels
    // itself; it does so through PaintEmptySheet.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPlotPrev0::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    FOwner->PaintSheet(painter, size());
}

void TPlotPrev0::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setFocus();
    QWidget::mousePressEvent(event);
}

// ---------------------------------------------------------------------------------------- TPlotPrev

TPlotPrev::TPlotPrev(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("PlotPrev"));
    FHost = new QWidget;
    FHost->setObjectName(QStringLiteral("PlotPrevHost"));
    FHost->setAutoFillBackground(true);
    FShadow = new QFrame(FHost);
    FShadow->setObjectName(QStringLiteral("PlotPrevShadow"));
    FShadow->setFrameShape(QFrame::NoFrame);
    FShadow->setAutoFillBackground(true);
    QPalette shadow = FShadow->palette();
    shadow.setColor(QPalette::Window, palette().color(QPalette::Dark));
    FShadow->setPalette(shadow);
    // Created without a parent and then moved into the host after the shadow, which stacks it
    // above the shadow.
    FCanvas = new TPlotPrev0(this);
    FCanvas->setParent(FHost);
    setWidget(FHost);
    // LayoutCanvas sizes the host itself. With automatic resizing the scroll area would override
    // that size.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FPagePicture = std::make_unique<TPlotPagePicture>(this);
    resize(200, 100);
    LayoutCanvas();
}

// The chain members hold callbacks that capture this preview, and they may outlive it. The canvas
// still exists here, which the Repaint inside SetPlotData needs.
TPlotPrev::~TPlotPrev() { SetPlotData(nullptr); }

TCustomPicturePlotData *TPlotPrev::PlotData() const
{
    // The cast holds because SetPlotData, which fills the pointer, accepts only this type.
    return static_cast<TCustomPicturePlotData *>(FPlotData.data());
}

// Moves the preview to another chain, or to none with null. The old callbacks are cleared before
// the new ones are set; in the reverse order, setting the same data again would leave it without
// callbacks.
void TPlotPrev::SetPlotData(TCustomPicturePlotData *data)
{
    if (TCustomPicturePlotData *old = PlotData())
        for (TCustomPicturePlotData *member : old->Chain())
            member->PreviewRepaint = nullptr;
    FPlotData = data;
    if (data) {
        for (TCustomPicturePlotData *member : data->Chain()) {
            // Each member gets the callback, since a change in any of them may concern the drawing
            // on the canvas.
            member->PreviewRepaint = [this] { Repaint(); };
            if (member->PictureLayOut())
                member->PictureLayOut()->NeedsRecompute = true;
        }
    }
    Repaint();
}

void TPlotPrev::SetScale(qint32 value)
{
    // Clamped before the comparison, so a request beyond a limit that is already reached changes
    // nothing.
    value = qBound(KMinScale, value, KMaxScale);
    if (value == FScale)
        return;
    FScale = value;
    FShadowOffset = 2;
    LayoutCanvas();
}

// Steps to the next listed level above the current scale: from 150 it asks for 200, and from 160
// also for 200. At 500 no level is larger and the scale stays.
void TPlotPrev::ZoomIn()
{
    for (qint32 level : KZoomLevels)
        if (level > FScale) {
            SetScale(level);
            return;
        }
}

// Searches from the largest level down, so from 300 it asks for 200. When no level is smaller the
// scale stays.
void TPlotPrev::ZoomOut()
{
    for (auto at = std::rbegin(KZoomLevels); at != std::rend(KZoomLevels); ++at)
        if (*at < FScale) {
            SetScale(*at);
            return;
        }
}

void TPlotPrev::ZoomAll() { SetScale(KMinScale); }

// The canvas is fitted first because the sheet size may have changed. The explicit update is
// needed because setting an unchanged geometry triggers no paint.
void TPlotPrev::Repaint()
{
    LayoutCanvas();
    FCanvas->update();
}

// Finds the chain member that holds the current drawing and turns the chain-wide index into its
// local one. With members of 3 and 2 drawings, index 4 is not below 3, becomes 1, and selects the
// second member's drawing 1. Without plot data it returns null and leaves the index untouched.
TCustomPicturePlotData *TPlotPrev::Resolve(qint32 &index) const
{
    TCustomPicturePlotData *data = PlotData();
    if (!data)
        return nullptr;
    index = data->CurrentIndex();
    std::vector<TCustomPicturePlotData *> chain = data->Chain();
    for (size_t i = 0; i < chain.size(); ++i) {
        const qint32 count = chain[i]->GetPictureCount();
        // The last member takes whatever index remains, even one past its count, so callers must
        // not assume that the index is in range.
        if (index < count || i + 1 == chain.size())
            return chain[i];
        index -= count;
        // The next plot data takes the remaining index and the recomputation flag.
        if (chain[i]->PictureLayOut() && chain[i + 1]->PictureLayOut() && chain[i]->PictureLayOut()->NeedsRecompute)
            chain[i + 1]->PictureLayOut()->NeedsRecompute = true;
    }
    // Reached only when the chain is empty.
    return data;
}

QSize TPlotPrev::SheetSize() const
{
    qint32 index = 0;
    TCustomPicturePlotData *data = Resolve(index);
    TPictureLayOut *layout = data ? data->PictureLayOut() : nullptr;
    // While a recompute is pending the totals are out of date, and a total below 1 would break the
    // divisions by the sheet size, so both cases use the A4 size.
    if (!layout || layout->NeedsRecompute || layout->GridX.Total < 1 || layout->GridY.Total < 1)
        return KEmptySheet;
    return QSize(layout->GridX.Total, layout->GridY.Total);
}

// Fits the sheet into the viewport times the zoom and keeps its proportions. A 2100 x 2970 sheet
// in a 600 x 495 viewport at 200 has 1200 x 990 pixels available; the ratios are 1.75 and 3, so k
// is 3 and the canvas becomes 700 x 990. The scroll bars then reach what the viewport cannot show.
void TPlotPrev::LayoutCanvas()
{
    const QSize sheet = SheetSize();
    const QSize client = viewport()->size();
    const double z = FScale / 100.0;
    // At least one pixel, so an empty viewport does not cause a division by zero below.
    const double availableW = qMax(1.0, z * client.width()), availableH = qMax(1.0, z * client.height());
    // Tenths of a millimetre per pixel. The larger ratio wins, so neither side exceeds the
    // available space.
    const double k = std::max(sheet.width() / availableW, sheet.height() / availableH);
    const QSize canvas(qMax(1, int(sheet.width() / k)), qMax(1, int(sheet.height() / k)));
    // Never smaller than the viewport, which leaves room to centre a small canvas; a larger canvas
    // with its shadow makes the area scroll.
    const QSize host(qMax(canvas.width() + FShadowOffset, client.width()),
                     qMax(canvas.height() + FShadowOffset, client.height()));
    FHost->resize(host);
    // Centred only if canvas and shadow fit: a 300 pixel canvas in a 600 pixel viewport starts at
    // 150. Otherwise it starts at 0, because scrolling could not reach a negative position.
    const int x = canvas.width() + FShadowOffset < client.width() ? (client.width() - canvas.width()) / 2 : 0;
    const int y = canvas.height() + FShadowOffset < client.height() ? (client.height() - canvas.height()) / 2 : 0;
    FCanvas->setGeometry(x, y, canvas.width(), canvas.height());
    // Same size as the canvas but shifted, so only a strip at the right and bottom shows.
    FShadow->setGeometry(x + FShadowOffset, y + FShadowOffset, canvas.width(), canvas.height());
    FShadow->lower();
}

// Draws blank paper with a black frame and two grey lines inside the right and bottom edges. It
// serves both as the fallback and as the background under a drawing.
void TPlotPrev::PaintEmptySheet(QPainter &painter, const QSize &size)
{
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setPen(Qt::black);
    // An outline one pixel wide extends one pixel past the rectangle's size, hence the minus one
    // to keep it on the canvas.
    painter.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
    painter.setPen(Qt::gray);
    painter.drawLine(size.width() - 2, 1, size.width() - 2, size.height() - 2);
    painter.drawLine(1, size.height() - 2, size.width() - 2, size.height() - 2);
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    painter.drawLine(size.width() - 3, 2, size.width() - 3, size.height() - 3);
    painter.drawLine(2, size.height() - 3, size.width() - 3, size.height() - 3);
}

// Has three outcomes: a blank sheet when something needed is absent or the plot data is busy, a
// recompute that draws nothing, or the finished sheet with its page marks.
void TPlotPrev::PaintSheet(QPainter &painter, const QSize &size)
{
    qint32 index = 0;
    TCustomPicturePlotData *data = Resolve(index);
    TPictureLayOut *layout = data ? data->PictureLayOut() : nullptr;
    if (!data || !layout || !data->OnPaintPage || !data->OnGetPictureRect || data->Busy()) {
        PaintEmptySheet(painter, size);
        return;
    }
    if (layout->NeedsRecompute) {
        // An exception must not leave a paint event, so a failing printer or layout ends in a
        // blank sheet.
        try {
            // The layout's printer is selected before the plot rectangle is set and the layout
            // computed, so that both steps run with that printer current.
            if (PrinterService() && layout->PrinterIndex() != NoPrinterIndex)
                PrinterService()->SelectPrinter(layout->PrinterIndex());
            data->SetPlotRect(index);
            layout->Recompute();
        } catch (const Exception &) {
            PaintEmptySheet(painter, size);
            return;
        }
        // The recompute can change the sheet size, while this painter still belongs to the old
        // canvas size. The canvas is fitted again and a new paint does the drawing, which it
        // reaches only once NeedsRecompute is off.
        LayoutCanvas();
        FCanvas->update();
        return;
    }
    PaintEmptySheet(painter, size);
    const QSize sheet = SheetSize();
    // Canvas pixels per tenth of a millimetre (isotropic).
    const double perTenth = std::min(double(size.width()) / sheet.width(), double(size.height()) / sheet.height());
    // Pixels per drawing unit. 100 tenths of a millimetre are one centimetre, so Scale counts
    // drawing units per centimetre of paper: with perTenth 0.25 and Scale 50, one unit takes 0.5
    // pixel.
    const double perUnit = perTenth * 100.0 / layout->Scale;
    painter.save();
    // In drawing units, as the clip is set after the transformations. A chosen plot window cuts
    // exactly at its edges; otherwise 9 units are added on each side, so strokes lying on the
    // border are kept.
    QRectF clip(QPointF(layout->PlotLeft, layout->PlotTop), QPointF(layout->PlotRight, layout->PlotBottom));
    if (!layout->PlotWindow)
        clip.adjust(-9, -9, 9, 9);
    // Qt applies the last transformation to a point first: the plot's top left corner moves to the
    // origin, is scaled, and then lands on the margins. Margins are in centimetres, so a margin of
    // 2 is 200 tenths, or 50 pixels at perTenth 0.25.
    painter.translate(100.0 * layout->MargL() * perTenth, 100.0 * layout->MargT() * perTenth);
    painter.scale(perUnit, perUnit);
    painter.translate(-layout->PlotLeft, -layout->PlotTop);
    painter.setClipRect(clip);
    data->PaintPicture(painter, index);
    // The page lines and boxes below are in canvas pixels, so the drawing's transformation and
    // clip must be gone.
    painter.restore();

    const TPlotGridAxis gx = layout->GridX, gy = layout->GridY;
    // Canvas position of the boundary after page column i. With FirstLine 2000, LineStep 1900 and
    // perTenth 0.25, boundary 1 lies at 3900 tenths, or 975 pixels.
    const auto lineX = [&](qint32 i) { return (gx.FirstLine + i * gx.LineStep) * perTenth; };
    const auto lineY = [&](qint32 i) { return (gy.FirstLine + i * gy.LineStep) * perTenth; };
    if (layout->ShowPagenation) {
        // Pen width 0 gives a line one pixel wide at any zoom.
        painter.setPen(QPen(Qt::red, 0, Qt::DotLine));
        // Only inner boundaries are drawn: 3 pages across give 2 lines, and a single page gives
        // none.
        for (qint32 i = 0; i + 1 < gx.Pages; ++i)
            painter.drawLine(QPointF(lineX(i), 0), QPointF(lineX(i), size.height()));
        for (qint32 i = 0; i + 1 < gy.Pages; ++i)
            painter.drawLine(QPointF(0, lineY(i)), QPointF(size.width(), lineY(i)));
    }
    if (layout->ShowPageNumbers) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(8);
        font.setBold(true);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const qint32 pages = gx.Pages * gy.Pages;
        // Measured with the highest number, so the boxes share one width that fits them all.
        const int width = metrics.horizontalAdvance(QString::number(PageOffset + pages) + QStringLiteral("(W)"));
        const double height = 2.5 * metrics.height();
        for (qint32 row = 0; row < gy.Pages; ++row)
            for (qint32 col = 0; col < gx.Pages; ++col) {
                // The first column and row start at the sheet's edge, later ones at the boundary
                // before them.
                const double x0 = col == 0 ? 0 : lineX(col - 1), y0 = row == 0 ? 0 : lineY(row - 1);
                const QRectF box(x0 + gx.LineStep * perTenth / 2 - width / 2.0,
                                 y0 + gy.LineStep * perTenth / 2 - height / 2, width + 6, height);
                painter.setPen(QPen(Qt::red, 1));
                painter.setBrush(Qt::white);
                painter.drawRect(box);
                // Pages count along each row, then down: with 4 columns, row 1 and column 2 give
                // page 7. The second text line adds PageOffset, so an offset of 10 shows 17 in
                // brackets.
                const qint32 page = row * gx.Pages + col + 1;
                painter.drawText(box, Qt::AlignCenter,
                                 QStringLiteral("%1\n(%2)").arg(page).arg(PageOffset + page));
            }
        painter.setBrush(Qt::NoBrush);
    }
}

// Either widget counts, since the canvas usually takes the focus but the scroll area can hold it
// too.
bool TPlotPrev::HasFocus() const { return FCanvas->hasFocus() || hasFocus(); }

bool TPlotPrev::HasPageSet() const
{
    qint32 index = 0;
    TCustomPicturePlotData *data = Resolve(index);
    return data && data->PictureLayOut();
}

bool TPlotPrev::Pagination() const
{
    qint32 index = 0;
    TCustomPicturePlotData *data = Resolve(index);
    return data && data->PictureLayOut() && data->PictureLayOut()->ShowPagenation;
}

// The switch is kept in the layout of the member on show. It affects only the painting, so an
// update is enough and no recompute is requested.
void TPlotPrev::SetPagination(bool on)
{
    qint32 index = 0;
    if (TCustomPicturePlotData *data = Resolve(index); data && data->PictureLayOut())
        data->PictureLayOut()->ShowPagenation = on;
    FCanvas->update();
}

bool TPlotPrev::PageNumbers() const
{
    qint32 index = 0;
    TCustomPicturePlotData *data = Resolve(index);
    return data && data->PictureLayOut() && data->PictureLayOut()->ShowPageNumbers;
}

void TPlotPrev::SetPageNumbers(bool on)
{
    qint32 index = 0;
    if (TCustomPicturePlotData *data = Resolve(index); data && data->PictureLayOut())
        data->PictureLayOut()->ShowPageNumbers = on;
    FCanvas->update();
}

// Null without plot data, so callers must check. The preview keeps ownership.
TDrawingPictureTarget *TPlotPrev::PagePicture() const { return PlotData() ? FPagePicture.get() : nullptr; }

void TPlotPrev::FormatDialog()
{
    if (TCustomPicturePlotData *data = PlotData())
        data->PlotFormat();
    // The dialog may have changed paper, margins or scale, so the canvas is fitted again, not just
    // painted.
    Repaint();
}

void TPlotPrev::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    qint32 index = 0;
    // With the flag set, the LayoutCanvas below works with the A4 size until the next paint has
    // recomputed the layout.
    if (TCustomPicturePlotData *data = Resolve(index); data && data->PictureLayOut())
        data->PictureLayOut()->NeedsRecompute = true;
    LayoutCanvas();
}

// The wheel zooms instead of scrolling, one level per event however large its delta. Accepting the
// event also stops a purely horizontal turn from going further.
void TPlotPrev::wheelEvent(QWheelEvent *event)
{
    if (event->angleDelta().y() > 0)
        ZoomIn();
    else if (event->angleDelta().y() < 0)
        ZoomOut();
    event->accept();
}

void TPlotPrev::keyPressEvent(QKeyEvent *event)
{
    if ((event->modifiers() & Qt::ControlModifier) && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
        if (event->key() == Qt::Key_Plus)
            ZoomIn();
        else
            ZoomOut();
        event->accept();
        return;
    }
    // Other keys, such as the arrows, keep their scrolling function.
    QScrollArea::keyPressEvent(event);
}

void TPlotPrev::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    // Paints at once instead of waiting for the event loop, so the sheet keeps up with the
    // scrolling.
    FCanvas->repaint();
}

// -------------------------------------------------------------------------------- TF_CustomPlotPrev

TF_CustomPlotPrev::TF_CustomPlotPrev(TCustomPicturePlotData *data, QObject *owner) : TdxBar_Form(owner), FData(data)
{
    setObjectName(QStringLiteral("F_CustomPlotPrev"));
    setWindowTitle(Text(4945));
    SetHelpContext(this, 62051);
    setMinimumSize(300, 200);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    PlotPrev = new TPlotPrev(this);
    // Creates a tool bar action, stores it in the given member and connects it. The triggered
    // signal carries the checked state, which the two switches take and the other handlers ignore.
    const auto action = [this](QAction *&slot, const char *name, const QString &caption, auto slotFn) {
        slot = ToolBar->addAction(caption);
        slot->setObjectName(QString::fromLatin1(name));
        connect(slot, &QAction::triggered, this, slotFn);
    };
    action(Act_ZoomIn, "Act_ZoomIn", Text(4949), [this] { PlotPrev->ZoomIn(); });
    action(Act_ZoomOut, "Act_ZoomOut", Text(4950), [this] { PlotPrev->ZoomOut(); });
    action(Act_ZoomAll, "Act_ZoomAll", Text(4951), [this] { PlotPrev->ZoomAll(); });
    action(Act_Repaint, "Act_Repaint", Text(4952), [this] { PlotPrev->Repaint(); });
    ToolBar->addSeparator();
    action(Act_Pagination, "Act_Pagination", Text(4953), [this](bool on) { PlotPrev->SetPagination(on); });
    action(Act_PageNumbers, "Act_PageNumbers", Text(4954), [this](bool on) { PlotPrev->SetPageNumbers(on); });
    Act_Pagination->setCheckable(true);
    Act_PageNumbers->setCheckable(true);
    ToolBar->addSeparator();
    // The numbered text holds the tool tip and the status tip separated by a bar. Without a bar
    // the whole text becomes the tool tip and the status tip is empty.
    const auto hinted = [](QAction *a, qint64 number) {
        const QString hint = Text(number);
        a->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
        a->setStatusTip(hint.section(QLatin1Char('|'), 1));
    };
    action(Act_PlotFormat, "Act_PlotFormat", Text(4942), [this] { PlotPrev->FormatDialog(); });
    hinted(Act_PlotFormat, 4946);
    action(act_Plot, "act_Plot", Text(4947), [this] {
        if (TCustomPicturePlotData *current = PlotPrev->PlotData())
            current->Plot();
        PlotPrev->Repaint();
    });
    hinted(act_Plot, 4948);
    ToolBar->addSeparator();
    action(M_Close, "M_Close", Text(4905), [this] { close(); });
    TS_PlotDatas = new QTabBar(this);
    TS_PlotDatas->setObjectName(QStringLiteral("TS_PlotDatas"));
    TS_Pictures = new QTabBar(this);
    TS_Pictures->setObjectName(QStringLiteral("TS_Pictures"));
    TS_Pictures->setShape(QTabBar::RoundedSouth);
    for (QTabBar *bar : {TS_PlotDatas, TS_Pictures}) {
        bar->setAutoFillBackground(true);
        bar->setDrawBase(false);
    }
    layout->addWidget(ToolBar);
    layout->addWidget(TS_PlotDatas);
    layout->addWidget(PlotPrev, 1);
    layout->addWidget(TS_Pictures);

    // The link is moved to the current picture's layout before the record is loaded. The
    // destructor moves it back to PLO_Plot.
    if (DM_Graph()) {
        DM_Graph()->LinkPlotLayOut(DM_Graph()->currentPicturePlotLayout);
        DM_Graph()->R_PLO_Plot->LoadFromSettings(QStringLiteral("SysPlotLayout"), skUserVersion);
    }
    // Tabs and FChain are filled in step, so a tab's index is also its member's index in FChain.
    if (data)
        for (TCustomPicturePlotData *member : data->Chain()) {
            FChain.emplace_back(member);
            TS_PlotDatas->addTab(member->Caption);
        }
    TS_PlotDatas->setVisible(FChain.size() > 1);
    // Connected only after the tabs exist: adding the first tab already emits currentChanged,
    // which would choose a drawing before the preview has its data. The first choice is therefore
    // made by hand below.
    connect(TS_PlotDatas, &QTabBar::currentChanged, this, [this](int index) { ChoosePlotData(index); });
    connect(TS_Pictures, &QTabBar::currentChanged, this, [this](int index) { ChoosePicture(index); });
    PlotPrev->SetPlotData(data);
    ChoosePlotData(0);
    if (TPictureLayOut *plotLayout = data ? data->PictureLayOut() : nullptr) {
        // Setting the check state from code does not emit triggered, so this copies the layout's
        // switches to the buttons without calling back into the preview.
        Act_Pagination->setChecked(plotLayout->ShowPagenation);
        Act_PageNumbers->setChecked(plotLayout->ShowPageNumbers);
    }
    resize(760, 560);
    // Comes after the default size, so that a stored placement can replace it.
    LoadFormPosition(this, 1);
}

TF_CustomPlotPrev::~TF_CustomPlotPrev()
{
    // Detaches the callbacks while the preview widget still exists; child widgets are deleted only
    // after this body.
    PlotPrev->SetPlotData(nullptr);
    if (DM_Graph())
        DM_Graph()->LinkPlotLayOut(DM_Graph()->PLO_Plot);
}

// Fills the drawing tabs for one chain member and shows its first drawing. An index out of range,
// as with an empty chain, changes nothing.
void TF_CustomPlotPrev::ChoosePlotData(int index)
{
    if (index < 0 || index >= int(FChain.size()) || !FChain[size_t(index)])
        return;
    FShown = FChain[size_t(index)];
    // Removing and adding tabs emits currentChanged for passing states. The block lasts to the end
    // of the method, which is why ChoosePicture is called directly.
    const QSignalBlocker quiet(TS_Pictures);
    while (TS_Pictures->count() > 0)
        TS_Pictures->removeTab(0);
    for (qint32 i = 0, count = FShown->GetPictureCount(); i < count; ++i) {
        QObject *picture = FShown->GetPicture(i);
        // A drawing that cannot be fetched still gets a tab, labelled with its number from 1, so
        // tab and drawing indexes stay equal.
        TS_Pictures->addTab(picture ? picture->objectName() : QString::number(i + 1));
    }
    // Hidden only when there is one plot data with at most one drawing, since there is nothing to
    // choose.
    TS_Pictures->setVisible(FChain.size() > 1 || TS_Pictures->count() > 1);
    TS_Pictures->setCurrentIndex(0);
    ChoosePicture(0);
    PlotPrev->Canvas()->setFocus();
}

// Turns a tab index into the chain-wide index that Resolve later takes apart: behind a member with
// 3 drawings, tab 1 of the next one becomes 4. A negative index, which an empty tab bar reports,
// is ignored.
void TF_CustomPlotPrev::ChoosePicture(int index)
{
    if (!FData || !FShown || index < 0)
        return;
    // The picture's position across the chain.
    qint32 position = index;
    for (TCustomPicturePlotData *member : FData->Chain()) {
        if (member == FShown)
            break;
        position += member->GetPictureCount();
    }
    FData->SetCurrentIndex(position);
    auto *picture = qobject_cast<TVectPicture *>(FShown->GetPicture(index));
    // Results drawings tint both tab bars, so they can be told from the others.
    const QColor colour = TVectPicturesPlotData::IsResultsDrawing(picture) ? QColor(0xFF, 0xF4, 0xD6) : palette().color(QPalette::Light);
    for (QTabBar *bar : {TS_PlotDatas, TS_Pictures}) {
        QPalette p = bar->palette();
        p.setColor(QPalette::Window, colour);
        bar->setPalette(p);
    }
    PlotPrev->Repaint();
}

void TF_CustomPlotPrev::closeEvent(QCloseEvent *event)
{
    TdxBar_Form::closeEvent(event);
    // The base class may refuse the close; the window then stays open and nothing is saved.
    if (!event->isAccepted())
        return;
    SaveFormPosition(this, 1);
    // Runs before the destructor moves the link back to PLO_Plot, so the record is saved while
    // still linked to this window's layout.
    if (DM_Graph())
        DM_Graph()->R_PLO_Plot->SaveToSettings(QStringLiteral("SysPlotLayout"), skUserVersion);
}

// ------------------------------------------------------------------------------------- installation

void InstallPlotPreview()
{
    // Installs the function that a drawing calls to show its preview.
    TVectPicture::PlotPreviewRunner() = [](TVectPicture &picture) {
        // The drawing's own plot data, else one for this drawing alone.
        TVectPicturesPlotData *own = TVectPicturesPlotData::PlotDataOf(&picture);
        // Declared before the window and so destroyed after it, because the window's destructor
        // still reaches the plot data.
        std::unique_ptr<TVectPicturesPlotData> single;
        std::unique_ptr<TPictureLayOut> layout;
        if (!own) {
            single = std::make_unique<TVectPicturesPlotData>();
            single->PlotingcurrentPicture = true;
            single->JobTitle = picture.objectName();
            single->Caption = picture.objectName();
            // Uses the shared layout of the current picture if the module exists, so its settings
            // apply here too; otherwise a temporary one serves for this preview.
            TPictureLayOut *plotLayout = DM_Graph() ? DM_Graph()->currentPicturePlotLayout : nullptr;
            if (!plotLayout) {
                layout = std::make_unique<TPictureLayOut>();
                plotLayout = layout.get();
            }
            single->SetPictureLayOut(plotLayout);
            single->AddPicture(&picture);
            own = single.get();
        }
        TF_CustomPlotPrev window(own);
        // Returns only when the window is closed, which keeps the local plot data and layout alive
        // while they are shown.
        window.ShowModal();
    };
}
