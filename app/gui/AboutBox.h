#pragma once
// The about box (also the splash window at start) and the information window that shows the
// program's information text.
#include <QDialog>
#include <QLabel>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTextBrowser;
class QTimer;

// A label that opens its link when clicked.
class TAboutLinkLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // The address opened by a click (none: the label is not clickable).
    QString Link;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

class TF_CustomAbout : public QDialog {
    Q_OBJECT
public:
    explicit TF_CustomAbout(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QFrame *S_Border = nullptr;
    QLabel *L_ApplName = nullptr;
    QLabel *L_ApplVersion = nullptr;
    TAboutLinkLabel *L_TarvelWWW = nullptr;
    TAboutLinkLabel *L_TarvelEMail = nullptr;
    TAboutLinkLabel *L_TarvelCopyRight = nullptr;
    TAboutLinkLabel *Img_TarvelLogo = nullptr;
    QLabel *L_FirmName = nullptr;
    QLabel *L_FirmAddress = nullptr;
    QLabel *L_FirmPhoneFax = nullptr;
    TAboutLinkLabel *L_FirmWWW = nullptr;
    TAboutLinkLabel *L_FirmEmail = nullptr;
    TAboutLinkLabel *Img_FirmLogo = nullptr;
    QLabel *L_ProgramVersionDateLabel = nullptr;
    QLabel *L_ProgramVersionDate = nullptr;
    QPushButton *Btn_Info = nullptr;
    QPushButton *Btn_OK = nullptr;
    QTimer *WaitTimer = nullptr;

    // Shows the window: modally with the buttons, the ordering firm and the version date (the
    // about command), or as the splash window with names, version and logos only.
    int ShowAbout();
    void ShowSplash();
    // Whether the 2-second timer has fired (the splash window may then be freed).
    bool WaitTimerFired() const { return FWaitTimerFired; }
    // Whether the window was shown as the start-up splash (only that one is freed after start-up).
    bool ShownAsSplash() const { return FShownAsSplash; }

    // Opens addresses (web, "mailto:"); the desktop's handler by default. Tests replace it.
    static std::function<void(const QString &address)> &OpenAddress();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The controls shown only in the about command.
    QList<QWidget *> ModalOnlyControls() const;
    void SetModalControlsVisible(bool visible);

private:
    bool FWaitTimerFired = false;
    bool FShownAsSplash = false;
};

class TF_ProgramAbout : public TF_CustomAbout {
    Q_OBJECT
public:
    using TF_CustomAbout::TF_CustomAbout;
};

class TF_About : public TF_ProgramAbout {
    Q_OBJECT
public:
    explicit TF_About(QWidget *parent = nullptr);
    TAboutLinkLabel *I_FirmLogo = nullptr;
    TAboutLinkLabel *L_FirmHTTP = nullptr;
};

class TF_CustomInfo : public QDialog {
    Q_OBJECT
public:
    explicit TF_CustomInfo(QWidget *parent = nullptr);
    QTextBrowser *RichView = nullptr;
    QPushButton *Btn_OK = nullptr;
    // Loads an information text (HTML or plain text); a file that cannot be read gives the
    // program's built-in information.
    void LoadFile(const QString &fileName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Shows an information file in a new information window, modally, and frees it afterwards.
void ShowInfoFile(const QString &fileName);
// The program's information file: "ProgramInfo.html" in the program folder, shown as HTML (the
// "Informationen" of the about box); a built-in text stands in when the file is missing.
QString ProgramInfoFileName();
