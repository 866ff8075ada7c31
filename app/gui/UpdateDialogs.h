#pragma once
// The windows of the update check: the offer, "no updates", "downloaded: install now?", the
// download progress and the options dialog; and the shell's implementation of the update windows
// seam over them.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TDM_AutoUpdate;
class TDM_AutoUpdate_LANG;

// A question or message of the update check: caption "Automatisches Update", stays on top, no
// border icons.
class TF_UpdateMessage : public QDialog {
    Q_OBJECT
public:
    TF_UpdateMessage(const QString &text, QWidget *parent = nullptr);
    QLabel *Lbl_Text = nullptr;

protected:
    QPushButton *AddButton(const char *name, const QString &caption, int result);
};

class TF_UpdateExistsMsg : public TF_UpdateMessage {
    Q_OBJECT
public:
    // Options: called by "&Optionen..." (the question stays open).
    explicit TF_UpdateExistsMsg(QWidget *parent = nullptr);
    QPushButton *Btn_yes = nullptr;
    QPushButton *Btn_no = nullptr;
    QPushButton *Btn_Options = nullptr;
    std::function<void()> OnOptions;
};

class TF_UpdateNotExistsMsg : public TF_UpdateMessage {
    Q_OBJECT
public:
    explicit TF_UpdateNotExistsMsg(QWidget *parent = nullptr);
    QPushButton *Btn_Ok = nullptr;
};

class TF_UpdateDownloadedMsg : public TF_UpdateMessage {
    Q_OBJECT
public:
    explicit TF_UpdateDownloadedMsg(QWidget *parent = nullptr);
    QPushButton *Btn_yes = nullptr;
    QPushButton *Btn_no = nullptr;
};

// The download window: a bar and "Abbrechen"; the button and closing the window cancel.
class TF_UpdateDownloadingProgress : public QDialog {
    Q_OBJECT
public:
    explicit TF_UpdateDownloadingProgress(QWidget *parent = nullptr);
    QLabel *Lbl_Text = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    std::function<void()> OnCancel;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
};

// The options: automatic checking, how often, check now.
class TF_ActuOptions : public QDialog {
    Q_OBJECT
public:
    TF_ActuOptions(TDM_AutoUpdate_LANG &options, QWidget *parent = nullptr);
    QCheckBox *QXCB_AutoMaticActualization = nullptr;
    QLabel *Lbl_AutoActuTime = nullptr;
    QComboBox *LUpCB_AutoActuFrequency = nullptr;
    QPushButton *Btn_CheckActuNow = nullptr;
    QPushButton *Btn_Ok = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;
    // "Jetzt prüfen": true when an installation was accepted (the dialog then closes).
    std::function<bool()> OnCheckNow;

    // The controls from the fields, and back.
    void RefreshFromFields();
    void StoreToFields();

private:
    void UpdateEnabled();
    TDM_AutoUpdate_LANG &FOptions;
};

// Installs the shell's update windows into the seam.
void InstallUpdateWindowsGui();
