/*
 * Declares a widget that paints a single figure from a pen, a brush and a kind, and a descendant
 * that drives pen and brush from its checked state and the mouse. The drawing routine is static,
 * so other code can paint the same figures without creating a widget.
 */
#pragma once
// Shapes of ten kinds including lines, and a shape that acts as a checkable tile.
#include <QBrush>
#include <QPen>
#include <QWidget>
#include <functional>

enum class TQXShapeType : quint8 {
    stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle, stLineLTRB, stLineLBRT, stLineH, stLineV
};

class TQXShape : public QWidget {
    Q_OBJECT
public:
    explicit TQXShape(QWidget *parent = nullptr);
    QPen Pen() const { return FPen; }
    void SetPen(const QPen &pen);
    QBrush Brush() const { return FBrush; }
    void SetBrush(const QBrush &brush);
    TQXShapeType Shape() const { return FShape; }
    void SetShape(TQXShapeType value);
    // Draws the shape into a painter for a control of the given size.
    static void DrawShape(QPainter &painter, TQXShapeType shape, const QPen &pen, const QBrush &brush, const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Protected because TQXCheckShape writes both directly; whoever does so must call update()
    // afterwards, as the setters do.
    QPen FPen;
    QBrush FBrush;

private:
    TQXShapeType FShape = TQXShapeType::stRectangle;
};

class TQXCheckShape : public TQXShape {
    Q_OBJECT
public:
    explicit TQXCheckShape(QWidget *parent = nullptr);
    // Called after the brush has changed; an empty function is skipped.
    std::function<void(QObject *)> OnMouseLeave, OnMouseEnter;
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    void SetColor(const QColor &color);
    void SetColorChecked(const QColor &color);
    // Read when the mouse enters, so a new value shows at the next entry.
    QColor ColorMouseOver;
    QString Symbol;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void ApplyBrush();
    QColor FColorChecked;
    QColor FColor = Qt::white;
    bool FChecked = false;
};
