/*
 * A slider is kept in step with a bound field in both directions. Refreshes take the range from
 * the field's limits and the position from its value times the display scale; storing divides by
 * the same scale. FPosition is the control's own record of the position, and FSetting is raised
 * around the code's own slider calls so that valueChanged ignores them. A real change goes through
 * Changed, which calls OnChange and then SetFieldData. FWriteGuard is set during that write and is
 * tested by the refresh methods.
 */
#include "controls/gui/QXDBTrackBar.h"

#include "lib/MessageBoxes.h"
#include "lib/gui/WindowHelpers.h"
#include "records/FloatFields.h"
#include "records/QXField.h"
#include "records/QXFieldCore.h"

#include <QFocusEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// A limit as an integer; none for a limit beyond the integers (a field without limits).
bool IntegerLimit(double limit, int &value)
{
    // Rounding comes before the range test, and the test is made on doubles, because casting a
    // double outside the int range is undefined. Infinity and NaN are refused by isfinite, and
    // value is left untouched on refusal.
    const double rounded = std::nearbyint(limit);
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<int>::min()) ||
        rounded > double(std::numeric_limits<int>::max()))
        return false;
    value = int(rounded);
    return true;
}

double DisplayScaleOf(TCustomQXField *field)
{
    auto *floatField = qobject_cast<TCustomFloatField *>(field);
    // A scale of 0 counts as 1, since SetFieldData divides by the result.
    return floatField && floatField->DisplayScale() != 0 ? floatField->DisplayScale() : 1.0;
}
} // namespace

TQXDBTrackBar::TQXDBTrackBar(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    resize(150, 45);
    setFocusPolicy(Qt::StrongFocus);
    setRange(0, 10);
    setSingleStep(1);
    setPageStep(2);
    setTickInterval(1);
    ApplyTicks();
    // The control starts hidden; UpdateControlState decides its visibility once a field is bound.
    setVisible(false);
    connect(this, &QAbstractSlider::valueChanged, this, [this](int value) {
        if (FSetting > 0 || value == FPosition)
            return;
        FPosition = value;
        Changed();
    });
}

TQXDBTrackBar::~TQXDBTrackBar() { FDestroying = true; }

TCustomQXField *TQXDBTrackBar::GetField() const { return ResolveDBField(FBound.data(), TDBFieldClass::AnyField); }

void TQXDBTrackBar::SetBoundField(TQXField0 *component)
{
    // The track bar refreshes even when the binding stays.
    if (!(component && component == GetField())) {
        // GetField resolves through FBound, so the new component must be in place before
        // SetQXField receives the field.
        FBound = component;
        TQXDBControl::SetQXField(GetField());
    }
    UpdateFromField();
}

bool TQXDBTrackBar::FocusOnPage() { return FocusControlOnPage(this); }

qint64 TQXDBTrackBar::TickCount() const
{
    // The span is computed in 64 bits because the full int range, 4294967295, would overflow an
    // int.
    const qint64 span = qint64(FMax) - qint64(FMin);
    // The division truncates: a range of 0 to 10 with frequency 3 counts 3 ticks. A frequency of 0
    // counts every step and avoids dividing by zero.
    return FFrequency == 0 ? span : span / FFrequency;
}

void TQXDBTrackBar::ApplyTicks()
{
    QSlider::TickPosition position = QSlider::NoTicks;
    // Past KMaxTicks no ticks are drawn at all, whatever the tick marks setting says.
    if (FTickStyle == TTickStyle::tsAuto && TickCount() <= KMaxTicks) {
        switch (FTickMarks) {
        case TTickMark::tmBottomRight: position = QSlider::TicksBelow; break;
        case TTickMark::tmTopLeft: position = QSlider::TicksAbove; break;
        case TTickMark::tmBoth: position = QSlider::TicksBothSides; break;
        }
    }
    setTickPosition(position);
    setTickInterval(FFrequency > 0 ? FFrequency : 1);
    update();
}

void TQXDBTrackBar::SetParams(int position, int min, int max)
{
    if (max < min)
        throw EInvalidOperation(QStringLiteral("%1 property out of range").arg(QStringLiteral("TQXDBTrackBar")));
    // std::clamp needs min <= max, which the check above has ensured.
    position = std::clamp(position, min, max);
    const bool rangeChanged = min != FMin || max != FMax;
    if (rangeChanged) {
        // This has to be read before FMin and FMax change, because TickCount works from them. The
        // ticks are applied again just when the count crosses KMaxTicks.
        const bool manyBefore = TickCount() > KMaxTicks;
        FMin = min;
        FMax = max;
        // setRange may pull the slider's value into the new range and emit valueChanged; the
        // raised counter keeps that from being taken for a user's move.
        ++FSetting;
        setRange(min, max);
        --FSetting;
        if (manyBefore != (TickCount() > KMaxTicks))
            ApplyTicks();
    }
    // The slider can differ from FPosition after a range change has moved it. In that case it is
    // set back silently, and Changed runs just when FPosition itself changes.
    if (position != FPosition || value() != position) {
        const bool changed = position != FPosition;
        FPosition = position;
        ++FSetting;
        setValue(position);
        --FSetting;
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
    // Width and height are swapped, so 150 by 45 becomes 45 by 150. While Loading is set the size
    // is kept as it is.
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
    // The handler runs before the store, so it still finds the field's previous value.
    if (OnChange)
        OnChange(this);
    if (SetFieldDataOnChange)
        SetFieldData();
}

void TQXDBTrackBar::UpdateControlState()
{
    TCustomQXField *field = GetField();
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
    UpdateControlState();
    // A null field leaves the slider where it was.
    if (!field->IsNull()) {
        // With a display scale of 100, a value of 0.25 gives position 25, and SetFieldData turns
        // 25 back into 0.25. A product beyond the int range leaves the position unchanged.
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
        // While the guard is set, a nested SetFieldData returns at once. The inner block ends the
        // guard before the refresh below, which tests the same flag.
        TGuardScope writing(FWriteGuard, true);
        if (qobject_cast<TCustomFloatField *>(field))
            field->SetAsFloat(FPosition / DisplayScaleOf(field));
        else
            field->SetValueVariant(FPosition);
    }
    if (field->HasNoValue())
        UpdateFromField();
}

void TQXDBTrackBar::focusOutEvent(QFocusEvent *event)
{
    // Focus lost to a pop-up is not treated as leaving, so nothing is stored then.
    if (!FDestroying && GetField() && SetFieldDataOnExit && event->reason() != Qt::PopupFocusReason)
        SetFieldData();
    QSlider::focusOutEvent(event);
}

void TQXDBTrackBar::paintEvent(QPaintEvent *event)
{
    if (!FSliderVisible) {
        // No thumb: only the groove and the ticks.
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderTickmarks;
        QPainter painter(this);
        style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
        return;
    }
    QSlider::paintEvent(event);
}
