#pragma once
// The message panel: a borderless window with the picture of the message kind, the marked-up text
// and a drawing, sizing itself to the text.
#include "controls/BarForm.h"

class QLabel;

class TF_CustomMessage : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_CustomMessage(QObject *owner = nullptr);

    QLabel *Pic_MsgType;
    QLabel *L_Help;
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
    // Places the pictures and the text inside the window.
    void ArrangeControls();

private:
    void PictureArea(int &picW, int &picH) const;
    QString FText;
    int FMsgType = -1;
};
