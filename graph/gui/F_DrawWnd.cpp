/*
 * Lays out a drawing window with its tool bar, mode and zoom buttons, rulers and scroll bars, and
 * binds them to each other. The buttons write to the global drawing settings, the window's own
 * configuration or the temporary zoom state, and a change of scale comes back through a callback
 * that renews the zoom text. The form also filters the events of the drawing window and the
 * controls around it. That is how focus and wheel turns reach the drawing window, and how a window
 * that had no size is zoomed to its extents once it gets one.
 */
#include "graph/gui/F_DrawWnd.h"

#include "controls/gui/panes/QXRuler.h"
#include "graph/module/DM_Graph.h"
#include "graph/config/DrawConfig.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "graph/gui/DrawWndScrollBar.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/DrawingLookUps.h"
#include "records/record/QXDBRecord.h"

#include <QAction>
#include <algorithm>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr qint64 KGridText = 47300, KOrtoText = 47301, KTempZoomText = 47302, KZoomText = 47303,
                 KDrawingAreaText = 47304;

// A button with the caption and hint of a numbered "caption|hint" text.
QToolButton *TextButton(QWidget *parent, const char *name, qint64 text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    const QString full = LoadNumberedText(text);
    // "Grid|Shows the grid" gives the caption "Grid" and the hint "Shows the grid"; a text without
    // a bar serves as both.
    const qsizetype bar = full.indexOf(QLatin1Char('|'));
    button->setText(bar < 0 ? full : full.left(bar));
    button->setToolTip(bar < 0 ? full : full.mid(bar + 1));
    button->setAutoRaise(true);
    return button;
}

// Null when there is no data module; the form then relies on its own FTempZoomState.
TCustomQXField *TempZoomField()
{
    TDM_Graph *module = DM_Graph();
    return module ? module->Field(module->R_GlobalDrawConfig, "PF_TempZoomState") : nullptr;
}

} // namespace

TF_DrawWnd::TF_DrawWnd(QObject *owner) : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_DrawWnd"));
    setWindowFlag(Qt::FramelessWindowHint);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(2);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setIconSize(QSize(16, 16));
    ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addWidget(ToolBar, 1);
    Btn_Grid = TextButton(this, "Btn_Grid", KGridText);
    Btn_Grid->setCheckable(true);
    Btn_Orto = TextButton(this, "Btn_Orto", KOrtoText);
    Btn_Orto->setCheckable(true);
    // Set before the toggled signal is connected below, so showing the stored state does not write
    // it back.
    Btn_Orto->setChecked(GlobalDrawConfig().GetOrto());
    Btn_TempZoom = TextButton(this, "Btn_TempZoom", KTempZoomText);
    Btn_Zoom = TextButton(this, "Btn_Zoom", KZoomText);
    // Stands until the drawing window exists and its scale can be read.
    Btn_Zoom->setText(QStringLiteral("100"));
    Btn_Zoom->setPopupMode(QToolButton::MenuButtonPopup);
    // A framed button, so that its pull-down arrow shows.
    Btn_Zoom->setAutoRaise(false);
    ZoomMenu = new QMenu(Btn_Zoom);
    ZoomMenu->setObjectName(QStringLiteral("ZoomMenu"));
    Btn_Zoom->setMenu(ZoomMenu);
    // Filled anew at each opening, so the menu follows the current look-up.
    connect(ZoomMenu, &QMenu::aboutToShow, this, [this] { FillZoomMenu(); });
    Btn_Zoom->setMinimumWidth(56);
    for (QToolButton *button : {Btn_Grid, Btn_Orto, Btn_TempZoom, Btn_Zoom})
        bar->addWidget(button);
    column->addLayout(bar);

    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    RulerH = new TQXRuler(this);
    RulerH->setObjectName(QStringLiteral("RulerH"));
    RulerH->SetStyle(TQXRulerStyle::rlHorizontal);
    RulerH->setFixedHeight(20);
    RulerV = new TQXRuler(this);
    RulerV->setObjectName(QStringLiteral("RulerV"));
    RulerV->SetStyle(TQXRulerStyle::rlVertical);
    // A small font: four-character numbers stand 25 pixels apart at some zooms.
    QFont rulerFont = RulerH->font();
    // A font sized in pixels has no point size (Qt answers -1), so its pixels are scaled instead:
    // 13 becomes 10, and the result is never below 8.
    if (rulerFont.pointSizeF() > 0)
        rulerFont.setPointSizeF(rulerFont.pointSizeF() * 0.8);
    else
        rulerFont.setPixelSize(std::max(8, rulerFont.pixelSize() * 4 / 5));
    RulerH->setFont(rulerFont);
    RulerV->setFont(rulerFont);
    // Wide enough for the longest number of the drawing area ("-160") beside its tick.
    RulerV->setFixedWidth(std::max(20, RulerV->fontMetrics().horizontalAdvance(QStringLiteral("-888")) + 8));
    DrawWindow = new TDrawWnd(this);
    DrawWindow->setObjectName(QStringLiteral("DrawWindow"));
    DrawWindow->setToolTip(LoadNumberedText(KDrawingAreaText));
    // The window's built-in bars stay off, because the two separate bars of the grid take their
    // place.
    DrawWindow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No frame: the rulers' pixels are the drawing area's.
    DrawWindow->setFrameShape(QFrame::NoFrame);
    ScrollBarH = new TDrawWndScrollBar(Qt::Horizontal, this);
    ScrollBarH->setObjectName(QStringLiteral("ScrollBarH"));
    ScrollBarV = new TDrawWndScrollBar(Qt::Vertical, this);
    ScrollBarV->setObjectName(QStringLiteral("ScrollBarV"));
    grid->addWidget(RulerH, 0, 1);
    grid->addWidget(RulerV, 1, 0);
    grid->addWidget(DrawWindow, 1, 1);
    grid->addWidget(ScrollBarV, 1, 2);
    grid->addWidget(ScrollBarH, 2, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid, 1);

    DrawWindow->SetHRuler(RulerH);
    DrawWindow->SetVRuler(RulerV);
    DrawWindow->SetHScrollBar(ScrollBarH);
    DrawWindow->SetVScrollBar(ScrollBarV);
    DrawWindow->OnScaleChange = [this](TDrawWnd *, double, double, qint32, qint32) {
        Btn_Zoom->setText(ZoomText(DrawWindow->Scale()));
    };
    // Set once by hand for the scale the window already has; later changes come through the
    // callback.
    Btn_Zoom->setText(ZoomText(DrawWindow->Scale()));

    connect(Btn_Orto, &QToolButton::toggled, this, [](bool on) { GlobalDrawConfig().SetOrto(on); });
    connect(Btn_Grid, &QToolButton::toggled, this, [this](bool on) {
        if (TDrawWndConfig *config = DrawWindow->GetDrawConfig())
            config->SetShowGrid(on);
    });
    connect(Btn_TempZoom, &QToolButton::clicked, this, [this] { TempZoomClicked(); });
    // The main part of the button only returns the focus to the drawing; the zoom menu opens from
    // the arrow.
    connect(Btn_Zoom, &QToolButton::clicked, this, [this] { FocusDrawWindow(); });
    for (QWidget *entry : std::initializer_list<QWidget *>{RulerH, RulerV, Btn_Zoom, ScrollBarH, ScrollBarV})
        entry->installEventFilter(this);
    DrawWindow->installEventFilter(this);
    FZoomToExtentsOnSize = false;
    resize(640, 480);
}

TF_DrawWnd::~TF_DrawWnd() = default;

QString TF_DrawWnd::ZoomText(double scale)
{
    // Scale is the inverse of the zoom: 0.5 is 200 percent, with one decimal, and 0.05 is 2000
    // percent, without decimals as it lies above 1000. A scale of zero or less has no inverse to
    // show and reads as 100.
    if (scale <= 0)
        return QStringLiteral("100");
    const double percent = 100.0 / scale;
    // Width 3 is the least width: one decimal is kept also where it makes the text longer.
    return FormatReal(12, 1 / scale > 10 ? 0 : 1, percent).trimmed();
}

qint32 TF_DrawWnd::TempZoomState() const
{
    // The record's field has precedence; the form's own copy counts only where there is no field.
    if (TCustomQXField *field = TempZoomField())
        return field->GetAsInteger();
    return FTempZoomState;
}

void TF_DrawWnd::TempZoomClicked()
{
    // The new state goes to the field if there is one, to the copy that TempZoomState falls back
    // on, and to the shared tool options. A change here must keep the three in step.
    const qint32 next = NextTempZoomState(TempZoomState());
    if (TCustomQXField *field = TempZoomField())
        field->SetAsInteger(next);
    FTempZoomState = next;
    DrawToolOptions().TempZoomState = next;
    FocusDrawWindow();
}

void TF_DrawWnd::FocusDrawWindow()
{
    if (DrawWindow->isVisible() && DrawWindow->isEnabled())
        DrawWindow->setFocus();
}

void TF_DrawWnd::showEvent(QShowEvent *event)
{
    TdxBar_Form::showEvent(event);
    // The drawing window can be hidden apart from the form, and ShowDrawWindow decides whether
    // showing the form brings it back.
    if (ShowDrawWindow)
        DrawWindow->setVisible(true);
}

void TF_DrawWnd::FillZoomMenu()
{
    // The menu does not take ownership of actions added to it, so clearing it takes the look-up's
    // actions out without deleting them.
    ZoomMenu->clear();
    TDM_Graph *module = DM_Graph();
    if (!module || !module->ZoomLookUp)
        return;
    for (int i = 0; i < module->ZoomLookUp->GetCount(); ++i)
        if (QAction *action = module->ZoomLookUp->GetItemAction(i))
            ZoomMenu->addAction(action);
}

void TF_DrawWnd::DrawWindowResized(const QSize &size)
{
    // An empty size is only remembered, and the next real one zooms once: 0 x 300 followed by 640
    // x 300 fits the drawing. A change between two real sizes keeps the scale.
    if (size.width() <= 0 || size.height() <= 0) {
        FZoomToExtentsOnSize = true;
        return;
    }
    if (FZoomToExtentsOnSize) {
        FZoomToExtentsOnSize = false;
        // After the window has taken its new size.
        QTimer::singleShot(0, DrawWindow, [wnd = DrawWindow] {
            // The size is tested again because the window may have collapsed before the timer
            // fires. With the window as the timer's context, the call is dropped if the window is
            // destroyed first.
            if (wnd->PixelSize().width() > 0 && wnd->PixelSize().height() > 0)
                wnd->ZoomToExtents(0.02);
        });
    }
}

// Gives 1 for the horizontal ruler and bar, 2 for the vertical ones, and 0 for any other control.
quint8 TF_DrawWnd::WheelOrientationOver(const QWidget *control) const
{
    if (control == RulerH || control == ScrollBarH)
        return 1;
    if (control == RulerV || control == ScrollBarV)
        return 2;
    return 0;
}

bool TF_DrawWnd::eventFilter(QObject *watched, QEvent *event)
{
    // A filter sees the resize before the window handles it, so the size is taken from the event,
    // and the event is passed on rather than consumed.
    if (watched == DrawWindow) {
        if (event->type() == QEvent::Resize)
            DrawWindowResized(static_cast<QResizeEvent *>(event)->size());
        return TdxBar_Form::eventFilter(watched, event);
    }
    // Pressing or entering a control beside the drawing hands the focus back to the drawing. A
    // press on Btn_Zoom is left out, since its clicked handler does this when the click is
    // complete.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)
        if (watched != Btn_Zoom || event->type() == QEvent::FocusIn)
            FocusDrawWindow();
    auto *control = qobject_cast<QWidget *>(watched);
    const bool beside = control && control != Btn_Zoom;
    // The axis holds while the pointer is over a ruler or bar. Leaving sets it back to 0, or the
    // axis would stay set for wheel turns over the drawing itself.
    if (beside && event->type() == QEvent::Enter)
        DrawWindow->Tools().WheelOrientation = WheelOrientationOver(control);
    else if (beside && event->type() == QEvent::Leave)
        DrawWindow->Tools().WheelOrientation = 0;
    if (beside && event->type() == QEvent::Wheel) {
        // The window turns the wheel along the control's axis.
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Set again here, so that the axis is right even if no Enter event came first.
        DrawWindow->Tools().WheelOrientation = WheelOrientationOver(control);
        // The pointer is over the ruler or bar, outside the drawing area, so the forwarded event
        // is given the centre of the viewport as its position.
        const QPointF centre = QRectF(DrawWindow->viewport()->rect()).center();
        QWheelEvent forwarded(centre, DrawWindow->viewport()->mapToGlobal(centre), wheel->pixelDelta(),
                              wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                              wheel->inverted());
        QCoreApplication::sendEvent(DrawWindow->viewport(), &forwarded);
        // The event ends here; passed on, it would let a scroll bar also move by its own wheel
        // handling.
        return true;
    }
    return TdxBar_Form::eventFilter(watched, event);
}
