#pragma once
// The message panel: a borderless window with the picture of the message kind, the marked-up text
// and a drawing, sizing itself to the text.
#include "controls/gui/forms/BarForm.h"

class QLabel;

// A label that shows a text with inline markup, wrapped at words.
class TMarkupLabel : public QWidget {
    Q_OBJECT
public:
    explicit TMarkupLabel(QWidget *parent = nullptr);
    QString text() const { return FText; }
    void setText(const QString &text);
    // The size the text needs when wrapped at maxWidth.
    QSize TextExtent(int maxWidth) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return TextExtent(width).height(); }
    QSize sizeHint() const override { return TextExtent(width() > 0 ? width() : 400); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString FText;
};

class TF_CustomMessage : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_CustomMessage(QObject *owner = nullptr);

    QLabel *Pic_MsgType;
    TMarkupLabel *L_Help;
    QLabel *Pic_Drawing;

    // Shows the text (inline markup allowed); the same text again changes nothing.
    virtual void SetHelpText(const QString &text);
    QString HelpText() const { return FText; }
    // The message kind (icon flags 0x10 error, 0x20 question, 0x30 warning, 0x40 information,
    // 0x80 serious warning) selects picture and background; any other kind hides the picture.
    void SetMsgType(int kind);
    int MsgType() const { return FMsgType; }
    // The window size for the current text within the bounds, aiming at width / height = ratio.
    QSize FitToText(int minWidth, int maxWidth, double ratio, int maxHeight);
    // The window height the current text needs at a given window width.
    int HeightForWidth(int width) const;
    // Places the pictures and the text inside the window.
    void ArrangeControls();
    // Shows the block drawing the text refers to (at most three times 130 pixels, no wider than the
    // window), or hides the drawing when it names none.
    void UpdateDrawing();

private:
    void PictureArea(int &picW, int &picH) const;
    QString FText;
    int FMsgType = -1;
};
