/*
 * Couples a slider with a numeric field in both directions. A field refresh turns the value into
 * an integer position and passes it to SetPosition; a move by the user arrives through
 * valueChanged, updates FPosition and, by way of Changed, can write back to the field. FSetting is
 * raised around the setRange and setValue calls made here, so that their signals are not taken for
 * user moves, while FWriteGuard marks a field write in progress. Painting takes its geometry from
 * the style but draws the channel, the selection and the thumb itself.
 */
#include "controls/gui/databound/QXDBTrackBar.h"

#include "lib/gui/WindowHelpers.h"
#include "lib/messages/MessageBoxes.h"
#include "records/fields/FloatFields.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"

#include <QFocusEvent>
#include <QPainter>
#include <qdrawutil.h>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// A limit as an integer; none for a limit beyond the integers (a field without limits).
bool IntegerLimit(double limit, int &value)
{
    // Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives
    // 4.
    const double rounded = std::nearbyint(limit);
    // The test must come before the cast, because converting a double outside the int range is
    // undefined. NaN and the infinities fail isfinite.
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<int>::min()) ||
        rounded > double(std::numeric_limits<int>::max()))
        return false;
    value = int(rounded);
    return true;
}

double DisplayScaleOf(TCustomQXField *field)
{
    // Never 0, so SetFieldData can divide by it. With a scale of 100 a value of 0.25 stands at
    // position 25, and position 25 is written back as 25 / 100 = 0.25.
    auto *floatField = qobject_cast<TCustomFloatField *>(field);
    return floatField && floatField->DisplayScale() != 0 ? floatField->DisplayScale() : 1.0;
}
} // namespace

TQXDBTrackBar::TQXDBTrackBar(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    resize(150, 45);
    setFocusPolicy(Qt::StrongFocus);
    // Has to agree with the initial FMin and FMax, since SetParams calls setRange only when those
    // two change.
    setRange(0, 10);
    setSingleStep(1);
    setPageStep(2);
    setTickInterval(1);
    ApplyTicks();
    setVisible(false);
    // Only moves that did not come from this class pass: FSetting is above 0 during its own calls,
    // and an unchanged position is no news.
    connect(this, &QAbstractSlider::valueChanged, this, [this](int value) {
        if (FSetting > 0 || value == FPosition)
            return;
        FPosition = value;
        Changed();
    });
}

// From here on focusOutEvent no longer writes to the field.
TQXDBTrackBar::~TQXDBTrackBar() { FDestroying = true; }

void TQXDBTrackBar::SetBoundField(TQXField0 *component)
{
    // The track bar refreshes even when the binding stays.
    BindComponent(component);
    UpdateFromField();
}

bool TQXDBTrackBar::FocusOnPage() { return FocusControlOnPage(this); }

qint64 TQXDBTrackBar::TickCount() const
{
    // Widened first, because the span of the full int range, 4294967295, does not fit an int. A
    // range of 0 to 10 with frequency 3 counts 3 ticks; frequency 0 counts one per unit.
    const qint64 span = qint64(FMax) - qint64(FMin);
    return FFrequency == 0 ? span : span / FFrequency;
}

void TQXDBTrackBar::ApplyTicks()
{
    QSlider::TickPosition position = QSlider::NoTicks;
    // tsManual shows no ticks either, just as tsNone does.
    if (FTickStyle == TTickStyle::tsAuto && TickCount() <= KMaxTicks) {
        switch (FTickMarks) {
        case TTickMark::tmBottomRight: position = QSlider::TicksBelow; break;
        case TTickMark::tmTopLeft: position = QSlider::TicksAbove; break;
        case TTickMark::tmBoth: position = QSlider::TicksBothSides; break;
        }
    }
    setTickPosition(position);
    // With an interval of 0 Qt would choose the spacing from the step sizes, so a frequency of 0
    // or below becomes 1.
    setTickInterval(FFrequency > 0 ? FFrequency : 1);
    update();
}

void TQXDBTrackBar::SetParams(int position, int min, int max)
{
    // Thrown before anything is stored, so a refused call leaves range and position as they were.
    // It also secures the ordered bounds that std::clamp requires.
    if (max < min)
        throw EInvalidOperation(QStringLiteral("%1 property out of range").arg(QStringLiteral("TQXDBTrackBar")));
    position = std::clamp(position, min, max);
    const bool rangeChanged = min != FMin || max != FMax;
    if (rangeChanged) {
        // Taken before FMin and FMax change, as TickCount reads them. The ticks are applied anew
        // only when the limit is crossed: 0 to 10000 still shows them, 0 to 10001 does not.
        const bool manyBefore = TickCount() > KMaxTicks;
        FMin = min;
        FMax = max;
        // setRange can move the slider's own value into the new range and emit valueChanged, which
        // would otherwise count as a user move and could overwrite the field.
        ++FSetting;
        setRange(min, max);
        --FSetting;
        if (manyBefore != (TickCount() > KMaxTicks))
            ApplyTicks();
    }
    // Both are compared because a new range can clamp value() and leave FPosition alone. With
    // FPosition 40, a range of 0 to 10 pulls the slider to 10; once the range is 0 to 100 again,
    // SetPosition(40) must still move it.
    if (position != FPosition || value() != position) {
        const bool changed = position != FPosition;
        FPosition = position;
        ++FSetting;
        setValue(position);
        --FSetting;
        // A position set by code is reported too, but only after FPosition and the slider agree.
        if (changed)
            Changed();
    }
}

void TQXDBTrackBar::SetFrequency(int value)
{
    if (value != FFrequency) {
        FFrequency = value;
        ApplyTicks();
    }
}

void TQXDBTrackBar::SetOrientation(TTrackBarOrientation value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    // A horizontal bar of 150 by 45 becomes a vertical one of 45 by 150. While Loading is set, the
    // size stays as it is.
    if (!Loading)
        resize(height(), width());
    setOrientation(value == TTrackBarOrientation::trHorizontal ? Qt::Horizontal : Qt::Vertical);
    ApplyTicks();
}

void TQXDBTrackBar::SetTickMarks(TTickMark value)
{
    FTickMarks = value;
    ApplyTicks();
}

void TQXDBTrackBar::SetTickStyle(TTickStyle value)
{
    FTickStyle = value;
    ApplyTicks();
}

void TQXDBTrackBar::SetSliderVisible(bool value)
{
    FSliderVisible = value;
    update();
}

void TQXDBTrackBar::Changed()
{
    // The handler runs before this change is written to the field.
    if (OnChange)
        OnChange(this);
    if (SetFieldDataOnChange)
        SetFieldData();
}

void TQXDBTrackBar::UpdateControlState()
{
    TCustomQXField *field = GetField();
    // Without this test a refresh set off by SetFieldData's own write could disturb the control in
    // the middle of it.
    if (!field || RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    SetHelpContext(this, field->HelpContext());
    // A field without limits has no integer range: the track bar keeps its own.
    int low = 0, high = 0;
    if (IntegerLimit(field->GetLowLimit(), low) && IntegerLimit(field->GetHighLimit(), high) && low <= high &&
        (low != FMin || high != FMax)) {
        const bool manyBefore = TickCount() > KMaxTicks;
        FMin = low;
        FMax = high;
        // FPosition is not touched here, even if setRange clamps the slider's own value; SetParams
        // later compares the two.
        ++FSetting;
        setRange(low, high);
        --FSetting;
        if (manyBefore != (TickCount() > KMaxTicks))
            ApplyTicks();
    }
    if (!Designing)
        setVisible(FieldControlVisible(field));
    setEnabled(field->GetEnabled());
}

void TQXDBTrackBar::UpdateFromField()
{
    if (RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    TCustomQXField *field = GetField();
    if (!field) {
        if (!Designing)
            setVisible(false);
        return;
    }
    // Comes first, so that the position below is clamped to the field's current limits and not to
    // the former ones.
    UpdateControlState();
    // A null field leaves the thumb where it is, as does a scaled value that does not fit an int.
    if (!field->IsNull()) {
        const double scaled = field->GetAsFloat() * DisplayScaleOf(field);
        int position = 0;
        if (IntegerLimit(scaled, position))
            SetPosition(position);
    }
}

void TQXDBTrackBar::SetFieldData()
{
    TCustomQXField *field = GetField();
    if (!field || FWriteGuard)
        return;
    {
        // The guard lasts for this block only. It has to be released before the check below, or
        // UpdateFromField would find it still set.
        TGuardScope writing(FWriteGuard, true);
        if (qobject_cast<TCustomFloatField *>(field))
            field->SetAsFloat(FPosition / DisplayScaleOf(field));
        else
            field->SetValueVariant(FPosition);
    }
    // The field can end up without a value after the write; the control is then refreshed from it.
    if (field->HasNoValue())
        UpdateFromField();
}

void TQXDBTrackBar::focusOutEvent(QFocusEvent *event)
{
    // Opening a popup, such as a context menu, takes the focus but does not count as leaving the
    // control.
    if (!FDestroying && GetField() && SetFieldDataOnExit && event->reason() != Qt::PopupFocusReason)
        SetFieldData();
    QSlider::focusOutEvent(event);
}

void TQXDBTrackBar::SetShowSelRange(bool value)
{
    if (FShowSelRange != value) {
        FShowSelRange = value;
        update();
    }
}

void TQXDBTrackBar::SetSelStart(int value)
{
    if (FSelStart != value) {
        FSelStart = value;
        update();
    }
}

void TQXDBTrackBar::SetSelEnd(int value)
{
    if (FSelEnd != value) {
        FSelEnd = value;
        update();
    }
}

void TQXDBTrackBar::SetThumbLength(int value)
{
    value = std::max(value, 1);
    if (FThumbLength != value) {
        FThumbLength = value;
        update();
    }
}

// The pixel along the channel where a value's thumb centre stands.
static int ValuePixel(const QSlider &slider, const QStyleOptionSlider &option, int value)
{
    // The centre travels over the groove less one handle length. With a groove of 100 pixels from
    // 0, a handle of 10 and a range of 0 to 10, value 5 gives 45 of 90 pixels, plus 5 for half the
    // handle: pixel 50.
    const QRect groove =
        slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider);
    const QRect handle =
        slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
    const bool horizontal = option.orientation == Qt::Horizontal;
    const int handleLength = horizontal ? handle.width() : handle.height();
    const int span = (horizontal ? groove.width() : groove.height()) - handleLength;
    const int offset = QStyle::sliderPositionFromValue(option.minimum, option.maximum,
                                                       std::clamp(value, option.minimum, option.maximum),
                                                       std::max(span, 0), option.upsideDown);
    return (horizontal ? groove.left() : groove.top()) + offset + handleLength / 2;
}

QRect TQXDBTrackBar::SelRangeRect() const
{
    if (!FShowSelRange || (FSelStart == 0 && FSelEnd == 0) || FSelEnd < FSelStart)
        return {};
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    int from = ValuePixel(*this, option, FSelStart);
    int to = ValuePixel(*this, option, FSelEnd);
    // On an upside-down slider, such as a vertical one with its maximum at the top, the start has
    // the larger pixel.
    if (from > to)
        std::swap(from, to);
    if (orientation() == Qt::Horizontal)
        return QRect(QPoint(from, groove.center().y() - 2), QPoint(to, groove.center().y() + 2));
    return QRect(QPoint(groove.center().x() - 2, from), QPoint(groove.center().x() + 2, to));
}

QRect TQXDBTrackBar::ThumbRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (orientation() == Qt::Horizontal) {
        // Cut to the control's height so that the upper bound of the clamp cannot fall below 0.
        // For height 45, length 20 and a handle centre at 22, the top is 22 - 10 = 12.
        const int across = std::min(FThumbLength, height());
        const int top = std::clamp(handle.center().y() - across / 2, 0, height() - across);
        return QRect(handle.left(), top, handle.width(), across);
    }
    const int across = std::min(FThumbLength, width());
    const int left = std::clamp(handle.center().x() - across / 2, 0, width() - across);
    return QRect(left, handle.top(), across, handle.height());
}

void TQXDBTrackBar::paintEvent(QPaintEvent *)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    QPainter painter(this);
    // The ticks by the style; the channel, the selection and the thumb drawn here, so that the
    // selection range and the thumb length show as set (a style's channel fills up to the thumb).
    option.subControls = QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    // Seven pixels across, while the selection takes the middle five, so a pixel of channel stays
    // visible on either side.
    const QRect channel = orientation() == Qt::Horizontal
                              ? QRect(groove.left(), groove.center().y() - 3, groove.width(), 7)
                              : QRect(groove.center().x() - 3, groove.top(), 7, groove.height());
    qDrawShadePanel(&painter, channel, palette(), true, 1, &palette().brush(QPalette::Base));
    const QRect selection = SelRangeRect();
    if (!selection.isEmpty())
        painter.fillRect(selection, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                    QPalette::Highlight));
    // Without the thumb there is no focus frame either, as it is drawn around the thumb.
    if (!FSliderVisible)
        return;
    QStyleOptionButton thumb;
    thumb.initFrom(this);
    thumb.rect = ThumbRect();
    thumb.state |= QStyle::State_Raised;
    if (isSliderDown())
        thumb.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &thumb, &painter, this);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = thumb.rect.adjusted(-2, -2, 2, 2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
