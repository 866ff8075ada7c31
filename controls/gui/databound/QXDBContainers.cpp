/*
 * Lets a field steer containers, buttons and decorative controls; no value is stored back here.
 * Controls with a caption go through ApplyFieldState, which sets visibility and the enabled state
 * and tells the caller whether there is a field to read the caption from. Bevel, shape, notebook
 * and image go through ApplyDisplayVisibility, which changes visibility alone. On both paths a
 * missing field hides the control at run time but leaves it shown while designing. The bevel
 * paints itself with Polyline and Frame.
 */
#include "controls/gui/databound/QXDBContainers.h"

#include "controls/ControlGlobals.h"
#include "controls/gui/forms/BarForm.h"
#include "lib/gui/WindowHelpers.h"
#include "lib/text/TextFunctions.h"
#include "platform/SystemColors.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int ColorBtnShadow = 16, ColorBtnHighlight = 20;

// Tips of group boxes, bevels and images follow the program-wide switch.
bool TipRefused(QEvent *event) { return event->type() == QEvent::ToolTip && !ShowHintsEnabled; }

// Bevels, shapes, notebooks and images: shown while designing, else by the field.
void ApplyDisplayVisibility(QWidget *widget, TCustomQXField *field, bool designing)
{
    // One test covers two cases: while designing the control is shown, even if its field is
    // hidden, and at run time without a field it is hidden.
    if (!field || designing)
        widget->setVisible(designing);
    else
        widget->setVisible(FieldControlVisible(field));
}

// A polyline as the original drawing has it: its last point is left out.
void Polyline(QPainter &painter, const QList<QPoint> &points)
{
    // Only the last segment is shortened, by one step towards its start: (0,0) to (5,0) paints x 0
    // to 4. Corners between segments are painted in full.
    for (int i = 0; i + 1 < points.size(); ++i) {
        QPoint a = points[i], b = points[i + 1];
        if (i + 2 == points.size()) {
            if (b == a)
                return;
            b -= QPoint(b.x() > a.x() ? 1 : b.x() < a.x() ? -1 : 0, b.y() > a.y() ? 1 : b.y() < a.y() ? -1 : 0);
        }
        painter.drawLine(a, b);
    }
}

void Frame(QPainter &painter, const QRect &r, const QColor &first, const QColor &second)
{
    // Each pass leaves out its end point, which is where the other one starts, so the shared
    // corners are not painted twice: bottom left takes the first colour, top right the second.
    painter.setPen(first);
    Polyline(painter, {QPoint(r.left(), r.bottom()), r.topLeft(), r.topRight()});
    painter.setPen(second);
    Polyline(painter, {r.topRight(), r.bottomRight(), QPoint(r.left(), r.bottom())});
}
} // namespace

// ------------------------------------------------------------------------------ TDBCaptionBinding

bool TDBCaptionBinding::ApplyFieldState(TCustomQXField *field)
{
    if (!field) {
        if (Designing) {
            FControl->setVisible(true);
            FControl->setEnabled(true);
        } else {
            FControl->setVisible(false);
        }
        // False tells the caller there is no field, so it must not read a caption or colour.
        return false;
    }
    // While designing, the field cannot hide the control, but the enabled state below still
    // follows it.
    if (FVisibleAsField && !Designing)
        FControl->setVisible(FieldControlVisible(field));
    FControl->setEnabled(field->GetEnabled());
    return true;
}

void TDBCaptionBinding::SetVisibleAsField(bool value)
{
    if (value == FVisibleAsField)
        return;
    FVisibleAsField = value;
    // Switching on takes effect at once; switching off leaves the control's visibility as it is.
    if (TCustomQXField *field = GetField(); field && value)
        FControl->setVisible(field->GetVisible());
}

// ---------------------------------------------------------------------------- TCustomQXDBGroupBox

TCustomQXDBGroupBox::TCustomQXDBGroupBox(QWidget *parent) : TQXGroupBox(parent), TDBCaptionBinding(this) {}

TCustomQXDBGroupBox::~TCustomQXDBGroupBox() = default;

void TCustomQXDBGroupBox::UpdateControlState()
{
    TCustomQXField *field = GetField();
    // The order of the test matters: ApplyFieldState has to run even when no caption is wanted,
    // and its false keeps a null field from being read.
    if (ApplyFieldState(field) && FieldCaption())
        SetCaption(field->GetCaption());
    if (!isHidden())
        update();
}

bool TCustomQXDBGroupBox::event(QEvent *event)
{
    // Reporting the event as handled keeps Qt from showing the tip.
    if (TipRefused(event))
        return true;
    return TQXGroupBox::event(event);
}

// ------------------------------------------------------------------------------- TCustomQXDBPanel

TCustomQXDBPanel::TCustomQXDBPanel(QWidget *parent) : TQXPanel(parent), TDBCaptionBinding(this) {}

TCustomQXDBPanel::~TCustomQXDBPanel() = default;

bool TCustomQXDBPanel::FocusOnPage() { return FocusControlOnPage(this); }

void TCustomQXDBPanel::UpdateControlState()
{
    TCustomQXField *field = GetField();
    if (ApplyFieldState(field)) {
        if (FieldCaption())
            SetCaption(field->GetCaption());
        // Colours are taken separately from the caption; a field colour of clDefault leaves the
        // panel's present colour in place.
        if (FFieldColor) {
            if (field->BackGroundColor() != QXColors::clDefault)
                SetColor(ToQColor(field->BackGroundColor()));
            if (field->FontColor() != QXColors::clDefault) {
                QPalette p = palette();
                p.setColor(QPalette::WindowText, ToQColor(field->FontColor()));
                setPalette(p);
            }
        }
    }
    if (!isHidden())
        update();
}

void TCustomQXDBPanel::SetFieldColor(bool value) { SetStateFlag(FFieldColor, value); }

// ------------------------------------------------------------------------------- TQXDBSpeedButton

TQXDBSpeedButton::TQXDBSpeedButton(QWidget *parent) : TQXSpeedButton(parent), TDBCaptionBinding(this) {}

TQXDBSpeedButton::~TQXDBSpeedButton() = default;

void TQXDBSpeedButton::UpdateControlState()
{
    TCustomQXField *field = GetField();
    if (ApplyFieldState(field) && FieldCaption())
        setText(field->GetCaption());
}

// ------------------------------------------------------------------------------------ TQXDBBitBtn

TQXDBBitBtn::TQXDBBitBtn(QWidget *parent) : QPushButton(parent), TDBCaptionBinding(this) {}

TQXDBBitBtn::~TQXDBBitBtn() { ForgetPopupMenuComponent(this); }

bool TQXDBBitBtn::FocusOnPage() { return FocusControlOnPage(this); }

void TQXDBBitBtn::UpdateControlState()
{
    TCustomQXField *field = GetField();
    if (ApplyFieldState(field) && FieldCaption())
        setText(field->GetCaption());
}

// ------------------------------------------------------------------------------------- TQXDBBevel

TQXDBBevel::TQXDBBevel(QWidget *parent) : QWidget(parent) { resize(50, 50); }

TQXDBBevel::~TQXDBBevel() = default;

void TQXDBBevel::UpdateControlState() { ApplyDisplayVisibility(this, GetField(), Designing); }

void TQXDBBevel::SetShape(TBevelShape value)
{
    if (value != FShape) {
        FShape = value;
        update();
    }
}

void TQXDBBevel::SetStyle(TBevelStyle value)
{
    if (value != FStyle) {
        FStyle = value;
        update();
    }
}

bool TQXDBBevel::event(QEvent *event)
{
    if (TipRefused(event))
        return true;
    return QWidget::event(event);
}

void TQXDBBevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width(), h = height();
    if (Designing) {
        // A spacer paints nothing at run time, so designing gives it a dotted outline to be found
        // by. A one-pixel outline covers one pixel more than the size given, hence w - 1 and h -
        // 1.
        if (FShape == TBevelShape::bsSpacer) {
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.setPen(QPen(ToQColor(16767182), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(0, 0, w - 1, h - 1);
            return;
        }
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::SolidPattern);
    }
    const QColor highlight = SysQColor(ColorBtnHighlight), shadow = SysQColor(ColorBtnShadow);
    // A raised bevel has the highlight at the top and left and the shadow at the bottom and right;
    // otherwise the two are swapped.
    const QColor first = FStyle == TBevelStyle::bsRaised ? highlight : shadow;
    const QColor second = FStyle == TBevelStyle::bsRaised ? shadow : highlight;
    // Polyline leaves out the end point, so callers pass w or h itself: with w = 50 a line from 0
    // to 50 paints x 0 to 49.
    auto line = [&painter](const QColor &color, int x0, int y0, int x1, int y1) {
        painter.setPen(color);
        Polyline(painter, {QPoint(x0, y0), QPoint(x1, y1)});
    };
    switch (FShape) {
    case TBevelShape::bsBox: Frame(painter, QRect(QPoint(0, 0), QPoint(w - 1, h - 1)), first, second); break;
    case TBevelShape::bsFrame:
        // The frame in the second colour lies one pixel further right and down and is drawn first,
        // so where the two cross the first colour stays on top.
        Frame(painter, QRect(QPoint(1, 1), QPoint(w - 1, h - 1)), second, second);
        Frame(painter, QRect(QPoint(0, 0), QPoint(w - 2, h - 2)), first, first);
        break;
    case TBevelShape::bsTopLine:
        line(first, 0, 0, w, 0);
        line(second, 0, 1, w, 1);
        break;
    case TBevelShape::bsBottomLine:
        // The pair takes the last two rows: with h = 50 these are 48 and 49.
        line(first, 0, h - 2, w, h - 2);
        line(second, 0, h - 1, w, h - 1);
        break;
    case TBevelShape::bsLeftLine:
        line(first, 0, 0, 0, h);
        line(second, 1, 0, 1, h);
        break;
    case TBevelShape::bsRightLine:
        line(first, w - 2, 0, w - 2, h);
        line(second, w - 1, 0, w - 1, h);
        break;
    case TBevelShape::bsSpacer: break;
    }
}

// ------------------------------------------------------------------------------------- TQXDBShape

TQXDBShape::TQXDBShape(QWidget *parent) : TQXShape(parent) {}

TQXDBShape::~TQXDBShape() = default;

void TQXDBShape::UpdateControlState() { ApplyDisplayVisibility(this, GetField(), Designing); }

void TQXDBShape::paintEvent(QPaintEvent *event)
{
    // UpdateControlState hides a shape without a field, but a paint can come before it first runs;
    // this check keeps the shape blank until then.
    if (GetField() || Designing)
        TQXShape::paintEvent(event);
}

// ---------------------------------------------------------------------------------- TQXDBNotebook

TQXDBNotebook::TQXDBNotebook(QWidget *parent) : TQXNotebook(parent) {}

TQXDBNotebook::~TQXDBNotebook() = default;

void TQXDBNotebook::UpdateControlState() { ApplyDisplayVisibility(this, GetField(), Designing); }

// ------------------------------------------------------------------------------------- TQXDBImage

TQXDBImage::TQXDBImage(QWidget *parent) : QLabel(parent) {}

TQXDBImage::~TQXDBImage() { ForgetPopupMenuComponent(this); }

// The field decides only whether the image shows; its enabled state and its picture are not
// touched here.
void TQXDBImage::UpdateControlState() { ApplyDisplayVisibility(this, GetField(), Designing); }

bool TQXDBImage::event(QEvent *event)
{
    if (TipRefused(event))
        return true;
    return QLabel::event(event);
}
