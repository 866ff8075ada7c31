#pragma once
// The ruler along the edges of the drawing window: ticks and numbers that follow the window's
// scroll position and zoom, and a marker line drawn by inverting the pixels under it.
#include <QPointer>
#include <QWidget>
#include <QString>
#include <functional>
#include <vector>

enum class TQXRulerStyle : quint8 { rlHorizontal, rlVertical, rlVerticalRight };

// One tick of the scale: its pixel offset along the ruler, its length and its number (empty
// for ticks without one).
struct TRulerMark {
    int Offset = 0;
    int Tick = 0;
    QString Number;
    bool operator==(const TRulerMark &) const = default;
};

class TCustomQXRuler : public QWidget {
    Q_OBJECT
public:
    explicit TCustomQXRuler(QWidget *parent = nullptr);

    std::function<void(QObject *sender, bool visible)> OnVisibleChanged;

    qint32 Pos() const { return FPos; }
    // The value given is divided by Scale and rounded.
    void SetPos(qint32 value);
    qint32 Marker() const { return FMarker; }
    void SetMarker(qint32 value);
    qint32 ZeroPos() const { return FZeroPos; }
    void SetZeroPos(qint32 value);
    qint32 Start() const { return FStart; }
    void SetStart(qint32 value);
    qint32 Range() const { return FRange; }
    void SetRange(qint32 value);
    TQXRulerStyle Style() const { return FStyle; }
    void SetStyle(TQXRulerStyle value);
    double Scale() const { return FScale; }
    void SetScale(double value);
    bool Negate = false;
    bool PaintSuspended = false;
    quint32 Color = 0xFF00000F;
    QPointer<QWidget> DrawWnd;

    qint32 MajorStep = 0, HalfStep = 0, MinorStep = 0;
    // Units per numbered unit: 10 here.
    virtual qint32 GetUnitDivisor() const { return 10; }
    void ComputeSteps();
    // The ticks and numbers painted over the ruler's current length.
    std::vector<TRulerMark> Marks() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void DrawMarker(QPainter &painter);
    void InvertMarkerNow();

    qint32 FPos = 0;
    qint32 FMarker = qint32(0x80000001);
    qint32 FZeroPos = 0;
    qint32 FStart = 0;
    qint32 FRange = 100;
    TQXRulerStyle FStyle = TQXRulerStyle::rlHorizontal;
    double FScale = 1.0;
};

// The drawing window's ruler: one numbered unit per unit, so that the numbers count metres of a
// drawing in centimetres.
class TQXRuler : public TCustomQXRuler {
    Q_OBJECT
public:
    explicit TQXRuler(QWidget *parent = nullptr);
    qint32 GetUnitDivisor() const override { return 1; }
};
