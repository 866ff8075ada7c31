#pragma once
// The program's message window: a message panel with the text and the icon of its kind, a
// separator line and a row of buttons; the result is the code of the pressed button. The message
// boxes of the library decide whether and what to show; this window shows it through the runner that
// RegisterControlsWindows installs.
#include "controls/gui/forms/BarForm.h"

#include <QList>
#include <memory>

class QFrame;
class QPushButton;
class TF_CustomMessage;
class TSystemButtonsCreator;

class TF_MessageBoxExt : public TdxBar_Form {
    Q_OBJECT
public:
    TF_MessageBoxExt(QObject *owner, const QString &caption, const QString &text, quint32 flags,
                     const QList<int> &extraButtons);
    ~TF_MessageBoxExt() override;

    // The code of the pressed button; 2 after Esc; 0 while none was pressed.
    int Result() const { return FResult; }

    TF_CustomMessage *MessagePanel = nullptr;
    QFrame *Shape = nullptr;
    QList<QPushButton *> Buttons() const;
    // The button of a code, or none.
    QPushButton *ButtonOf(int code) const;

    void BtnClick(QPushButton *button);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<TSystemButtonsCreator> FButtons;
    int FResult = 0;
};

// Makes every message box show this window (the message boxes' window runner).
void InstallMessageWindow();
