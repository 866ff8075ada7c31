#pragma once
// The program's hint window: shown for the tool-tip event of every widget, it measures and draws
// the inline markup of hint texts and lets a hint object draw a picture beside the text. The tool
// bars use a variant framed with a raised edge. An application event filter on the tool-tip event
// replaces the platform's tool tips and follows the program-wide hints switch.
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "controls/HintObjects.h"

class TQXHintWindow : public QWidget {
    Q_OBJECT
public:
    explicit TQXHintWindow(QWidget *parent = nullptr);

    // The size the hint needs within maxWidth; data, when a hint object, is used instead of the
    // object the text refers to. The hint object found is kept until the next calculation.
    virtual QRect CalcHintRect(int maxWidth, const QString &hint, TCustomQXHint *data = nullptr);
    // Shows the hint with its top-left corner at pos for displayMs milliseconds (0: until hidden).
    void ActivateHint(const QPoint &pos, const QString &hint, int maxWidth, int displayMs);
    QString Text() const { return FText; }
    TCustomQXHint *HintObject() const { return FHintObject.data(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Draws the frame; answers the rectangle left for the content.
    virtual QRect PaintFrame(QPainter &painter);

    QString FText;
    QPointer<TCustomQXHint> FHintObject;
    QTimer FHideTimer;
};

class TQXdxBarHintWindow : public TQXHintWindow {
    Q_OBJECT
public:
    using TQXHintWindow::TQXHintWindow;

protected:
    QRect PaintFrame(QPainter &painter) override;
};

// The hint window of the running program (none before InstallQXHintWindow).
TQXHintWindow *ApplicationHintWindow();
// The control whose hint the hint window showed last (none when it was cleared or freed).
QWidget *ApplicationHintControl();
void SetApplicationHintControl(QWidget *control);
// A control going away: when it is the hint control, it is cleared and its hint hidden.
void ClearApplicationHintControl(const QWidget *control);
// Makes TQXHintWindow the application's hint window: tool-tip events of every widget show it.
void InstallQXHintWindow();
// The hint that the tool-tip event of widget at a local position shows: the hint of the action
// under the position in menus and tool bars, else the widget's tool tip; the short part before "|".
QString HintOfWidgetAt(QWidget *widget, const QPoint &localPos);
