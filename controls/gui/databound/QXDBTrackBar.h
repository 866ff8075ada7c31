#pragma once
// The data-bound track bar: a slider whose position is a numeric field's value (times the
// display scale of a float field) and whose range is the field's limits. Over a field without
// integer limits (the ±1.1e17 of a field without limits, or limits that do not fit an integer or are
// crossed) the track bar keeps its own range.
#include "controls/gui/databound/QXDBBinding.h"
#include "lib/messages/Exceptions.h"

#include <QSlider>
#include <functional>

class TCustomQXField;

enum class TTrackBarOrientation : quint8 { trHorizontal, trVertical };
enum class TTickMark : quint8 { tmBottomRight, tmTopLeft, tmBoth };
enum class TTickStyle : quint8 { tsNone, tsAuto, tsManual };
enum class TPositionToolTip : quint8 { ptNone, ptTop, ptLeft, ptBottom, ptRight };

// An operation the control's state does not allow.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

class TQXDBTrackBar : public QSlider, public TDBEditBinding {
    Q_OBJECT
public:
    // Ranges of more ticks than this show none.
    static constexpr qint64 KMaxTicks = 10000;

    explicit TQXDBTrackBar(QWidget *parent = nullptr);
    ~TQXDBTrackBar() override;

    void SetBoundField(TQXField0 *component) override;
    void UpdateFromField() override;
    void UpdateControlState() override;
    void SetFieldData() override;

    bool SetFieldDataOnExit = true;
    bool SetFieldDataOnChange = true;
    bool Loading = false;

    // ---- range and position
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetMin(int value) { SetParams(FPosition, value, FMax); }
    void SetMax(int value) { SetParams(FPosition, FMin, value); }
    int Position() const { return FPosition; }
    void SetPosition(int value) { SetParams(value, FMin, FMax); }
    // Raises EInvalidOperation when max lies below min; clamps the position into the range.
    void SetParams(int position, int min, int max);

    // ---- look
    int LineSize() const { return singleStep(); }
    void SetLineSize(int value) { setSingleStep(value); }
    int PageSize() const { return pageStep(); }
    void SetPageSize(int value) { setPageStep(value); }
    int Frequency() const { return FFrequency; }
    void SetFrequency(int value);
    TTrackBarOrientation Orientation() const { return FOrientation; }
    // Swaps width and height unless loading.
    void SetOrientation(TTrackBarOrientation value);
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark value);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle value);
    // The ticks of the current range and frequency.
    qint64 TickCount() const;
    // Whether ticks are drawn (never for more than KMaxTicks).
    bool TicksShown() const { return tickPosition() != QSlider::NoTicks; }
    bool SliderVisible() const { return FSliderVisible; }
    void SetSliderVisible(bool value);
    bool ShowSelRange() const { return FShowSelRange; }
    void SetShowSelRange(bool value);
    int SelStart() const { return FSelStart; }
    void SetSelStart(int value);
    int SelEnd() const { return FSelEnd; }
    void SetSelEnd(int value);
    // The selection marked in the channel, in pixels: empty when both ends are 0, when the range is
    // not shown, or when the end lies before the start.
    QRect SelRangeRect() const;
    // The thumb's length across the channel, in pixels (the thumb never outgrows the control).
    int ThumbLength() const { return FThumbLength; }
    void SetThumbLength(int value);
    // Where the thumb is drawn: the style's place along the channel, ThumbLength across it.
    QRect ThumbRect() const;
    TPositionToolTip PositionToolTip = TPositionToolTip::ptNone;

    std::function<void(QObject *sender)> OnChange;
    virtual void Changed();

    bool FocusOnPage() override;

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void ApplyTicks();
    int FMin = 0, FMax = 10, FPosition = 0;
    int FFrequency = 1;
    TTrackBarOrientation FOrientation = TTrackBarOrientation::trHorizontal;
    TTickMark FTickMarks = TTickMark::tmBottomRight;
    TTickStyle FTickStyle = TTickStyle::tsAuto;
    bool FSliderVisible = true;
    bool FShowSelRange = true;
    int FSelStart = 0, FSelEnd = 0;
    int FThumbLength = 20;
    bool FDestroying = false;
    int FSetting = 0;
};
