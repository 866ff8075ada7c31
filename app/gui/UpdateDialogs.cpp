/*
 * Puts the update check's questions, download progress and options on the screen.
 * TShellUpdateWindows is the way in: InstallUpdateWindowsGui hands it to the seam, and its methods
 * open a dialog and turn the outcome into a bool or a call back into the TDM_AutoUpdate module.
 * The questions and the options run modally with exec(), while the progress window is shown
 * without blocking and is held by a guarded pointer between calls. Dialogs call back through
 * std::function members, which are set after construction and may be empty.
 */
#include "app/gui/UpdateDialogs.h"

#include "app/AutoUpdate.h"
#include "app/AutoUpdateOptions.h"
#include "app/UpdateWindowsSeam.h"
#include "lib/text/TextHelpers.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <climits>

namespace {
const QString KCaption = QStringLiteral("Automatisches Update");

// CustomizeWindowHint switches off the default title bar hints, so a button such as close appears
// only if its hint is added here. TF_ActuOptions takes the stay-on-top hint out again.
constexpr Qt::WindowFlags KDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;

// Call this once the controls are in the layout, because adjustSize() takes the size from them and
// the centring uses that size. With 1920 x 1040 available at 0,0 and a window of 400 x 100, the
// centres are 959,519 and 199,49, so the window moves to 760,470. Without a screen the position is
// left alone.
void CentreOnScreen(QWidget &window)
{
    window.adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}
} // namespace

// ------------------------------------------------------------------- messages

TF_UpdateMessage::TF_UpdateMessage(const QString &text, QWidget *parent) : QDialog(parent, KDialogFlags)
{
    setWindowTitle(KCaption);
    auto *layout = new QVBoxLayout(this);
    Lbl_Text = new QLabel(text, this);
    Lbl_Text->setObjectName(QStringLiteral("Lbl_Text"));
    Lbl_Text->setWordWrap(false);
    layout->addWidget(Lbl_Text);
    // This row must stay the second item of the layout, because AddButton finds it by index 1 and
    // casts it to QHBoxLayout. The leading stretch keeps the buttons at the right.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    layout->addLayout(buttons);
}

// Buttons stand in the order of the calls. A result of 0 or more ends the dialog with that code,
// which includes QDialog::Rejected with its value 0. A negative result leaves the click
// unconnected, for a button that must not end the dialog; the caller connects it through the
// returned pointer.
QPushButton *TF_UpdateMessage::AddButton(const char *name, const QString &caption, int result)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    static_cast<QHBoxLayout *>(layout()->itemAt(1)->layout())->addWidget(button);
    if (result >= 0)
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

TF_UpdateExistsMsg::TF_UpdateExistsMsg(QWidget *parent)
    : TF_UpdateMessage(QStringLiteral("Neues Update ist verfügbar.\nWollen Sie es herunterladen?"), parent)
{
    setObjectName(QStringLiteral("F_UpdateExistsMsg"));
    Btn_yes = AddButton("Btn_yes", QStringLiteral("&Ja"), QDialog::Accepted);
    Btn_no = AddButton("Btn_no", QStringLiteral("&Nein"), QDialog::Rejected);
    Btn_Options = AddButton("Btn_Options", QStringLiteral("&Optionen..."), -1);
    Btn_yes->setDefault(true);
    // OnOptions is tested at the click because the caller can set it only after this constructor
    // has run.
    connect(Btn_Options, &QPushButton::clicked, this, [this] {
        if (OnOptions)
            OnOptions();
    });
    CentreOnScreen(*this);
}

TF_UpdateNotExistsMsg::TF_UpdateNotExistsMsg(QWidget *parent)
    : TF_UpdateMessage(
          QStringLiteral("Keine neuen Updates.\nDie neueste Version auf Ihrem Computer installiert ist zur Zeit."),
          parent)
{
    setObjectName(QStringLiteral("F_UpdateNotExistsMsg"));
    Btn_Ok = AddButton("Btn_Ok", QStringLiteral("OK"), QDialog::Accepted);
    Btn_Ok->setDefault(true);
    adjustSize();
    // The parent may be a nested widget, so its top-level window is taken for the centre. Without
    // a parent the position is not set here.
    if (QWidget *main = parent ? parent->window() : nullptr)
        move(main->geometry().center() - rect().center());
}

TF_UpdateDownloadedMsg::TF_UpdateDownloadedMsg(QWidget *parent)
    : TF_UpdateMessage(
          QStringLiteral("Das Update wurde erfolgreich heruntergeladen.\nWollen Sie es jetzt installieren?"), parent)
{
    setObjectName(QStringLiteral("F_UpdateDownloadedMsg"));
    Btn_yes = AddButton("Btn_yes", QStringLiteral("&Ja"), QDialog::Accepted);
    Btn_no = AddButton("Btn_no", QStringLiteral("&Nein"), QDialog::Rejected);
    Btn_yes->setDefault(true);
    CentreOnScreen(*this);
}

// ------------------------------------------------------------------- progress

TF_UpdateDownloadingProgress::TF_UpdateDownloadingProgress(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("F_UpdateDownloadingProgress"));
    setWindowTitle(ProgramTitle() + QStringLiteral(" - ") + QStringLiteral("Die Update-Datei wird heruntergeladen."));
    auto *layout = new QVBoxLayout(this);
    Lbl_Text = new QLabel(QStringLiteral("Die Update-Datei wird heruntergeladen."), this);
    layout->addWidget(Lbl_Text);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setMinimumWidth(320);
    // Minimum and maximum both 0 make the bar a busy indicator, as the file's size is not known
    // yet. SetProgress replaces the range when it gets a total.
    ProgressBar->setRange(0, 0);
    layout->addWidget(ProgressBar);
    auto *row = new QHBoxLayout;
    row->addStretch();
    Btn_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    row->addWidget(Btn_Cancel);
    row->addStretch();
    layout->addLayout(row);
    // The click reports the cancel and does not close the window itself; that is left to
    // CloseProgress.
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] {
        if (OnCancel)
            OnCancel();
    });
    CentreOnScreen(*this);
}

// QDialog::closeEvent() calls reject() on a visible dialog, so one closing can report the cancel
// twice. A handler put into OnCancel has to bear repeated calls.
void TF_UpdateDownloadingProgress::closeEvent(QCloseEvent *event)
{
    if (OnCancel)
        OnCancel();
    QDialog::closeEvent(event);
}

// Escape reaches a dialog through reject() without a close event, so the cancel is reported here
// as well.
void TF_UpdateDownloadingProgress::reject()
{
    if (OnCancel)
        OnCancel();
    QDialog::reject();
}

// ------------------------------------------------------------------- options

TF_ActuOptions::TF_ActuOptions(TDM_AutoUpdate_LANG &options, QWidget *parent)
    : QDialog(parent, KDialogFlags & ~Qt::WindowStaysOnTopHint), FOptions(options)
{
    setObjectName(QStringLiteral("F_ActuOptions"));
    setWindowTitle(QStringLiteral("Auto-update"));
    auto *layout = new QVBoxLayout(this);
    QXCB_AutoMaticActualization = new QCheckBox(options.PF_AOAutoAct->GetCaption(), this);
    QXCB_AutoMaticActualization->setObjectName(QStringLiteral("QXCB_AutoMaticActualization"));
    QXCB_AutoMaticActualization->setToolTip(options.PF_AOAutoAct->GetHint());
    layout->addWidget(QXCB_AutoMaticActualization);
    auto *row = new QHBoxLayout;
    Lbl_AutoActuTime = new QLabel(options.PF_AutoActuTime->GetCaption(), this);
    Lbl_AutoActuTime->setObjectName(QStringLiteral("Lbl_AutoActuTime"));
    row->addWidget(Lbl_AutoActuTime);
    LUpCB_AutoActuFrequency = new QComboBox(this);
    LUpCB_AutoActuFrequency->setObjectName(QStringLiteral("LUpCB_AutoActuFrequency"));
    LUpCB_AutoActuFrequency->setToolTip(options.PF_AutoActuTime->GetHint());
    QFont bold = LUpCB_AutoActuFrequency->font();
    bold.setBold(true);
    LUpCB_AutoActuFrequency->setFont(bold);
    // Each row carries its item's id as data. RefreshFromFields and StoreToFields go by that id,
    // so the order of the rows has no effect on the stored value.
    for (int i = 0; i < options.LUp_CheckMessage->GetCount(); ++i) {
        const TCustomLookUpItem *item = options.LUp_CheckMessage->GetItem(i);
        LUpCB_AutoActuFrequency->addItem(item->GetCaption(), item->GetId());
    }
    Lbl_AutoActuTime->setBuddy(LUpCB_AutoActuFrequency);
    row->addWidget(LUpCB_AutoActuFrequency, 1);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    Btn_CheckActuNow = new QPushButton(QStringLiteral("Jetzt prüfen"), this);
    Btn_CheckActuNow->setObjectName(QStringLiteral("Btn_CheckActuNow"));
    buttons->addWidget(Btn_CheckActuNow);
    buttons->addStretch();
    Btn_Ok = new QPushButton(QStringLiteral("&OK"), this);
    Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
    Btn_Ok->setDefault(true);
    buttons->addWidget(Btn_Ok);
    Btn_Cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    buttons->addWidget(Btn_Cancel);
    Btn_Help = new QPushButton(QStringLiteral("&Hilfe"), this);
    Btn_Help->setObjectName(QStringLiteral("Btn_Help"));
    Btn_Help->hide(); // no help in this dialog
    buttons->addWidget(Btn_Help);
    layout->addLayout(buttons);

    connect(QXCB_AutoMaticActualization, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    // The fields must take over the controls before SaveOptions() runs, or the old values would be
    // saved.
    connect(Btn_Ok, &QPushButton::clicked, this, [this] {
        StoreToFields();
        FOptions.SaveOptions();
        accept();
    });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The fields take over the controls first, so the check runs with what the dialog shows. The
    // dialog stays open when no handler is set or the handler returns false.
    connect(Btn_CheckActuNow, &QPushButton::clicked, this, [this] {
        StoreToFields();
        if (OnCheckNow && OnCheckNow())
            accept();
    });
    // Comes after the combo box is filled, because findData() can select only rows that exist.
    RefreshFromFields();
    CentreOnScreen(*this);
}

void TF_ActuOptions::RefreshFromFields()
{
    QXCB_AutoMaticActualization->setChecked(FOptions.PF_AOAutoAct->GetAsBoolean());
    // An id that is not in the list gives -1, which leaves the combo box without a selection;
    // StoreToFields relies on that.
    const int index = LUpCB_AutoActuFrequency->findData(FOptions.PF_AutoActuTime->GetAsInteger());
    LUpCB_AutoActuFrequency->setCurrentIndex(index);
    // Called directly because setChecked() emits toggled only on a change: a box that starts
    // unchecked and stays so would leave the interval controls enabled.
    UpdateEnabled();
}

void TF_ActuOptions::StoreToFields()
{
    FOptions.PF_AOAutoAct->SetAsBoolean(QXCB_AutoMaticActualization->isChecked());
    // Without a selection the field keeps its value. Converting the empty data would write 0 over
    // an id that the list does not know.
    if (LUpCB_AutoActuFrequency->currentIndex() >= 0)
        FOptions.PF_AutoActuTime->SetAsInteger(LUpCB_AutoActuFrequency->currentData().toInt());
}

void TF_ActuOptions::UpdateEnabled()
{
    const bool on = QXCB_AutoMaticActualization->isChecked();
    Lbl_AutoActuTime->setEnabled(on);
    LUpCB_AutoActuFrequency->setEnabled(on);
}

// ------------------------------------------------------------------- the seam

namespace {
// One object serves the whole run. The questions and the options dialog are locals of their
// methods, so the progress window is the only state kept between calls.
class TShellUpdateWindows : public TUpdateWindows {
public:
    bool AskDownload(TDM_AutoUpdate &module) override
    {
        TF_UpdateExistsMsg window(QApplication::activeWindow());
        // The module is captured by reference, so it has to outlive the modal exec() below.
        window.OnOptions = [&module] { module.ShowUpdateOptions(); };
        return window.exec() == QDialog::Accepted;
    }
    void ShowNoUpdate() override
    {
        TF_UpdateNotExistsMsg window(QApplication::activeWindow());
        window.exec();
    }
    bool AskInstall() override
    {
        TF_UpdateDownloadedMsg window(QApplication::activeWindow());
        return window.exec() == QDialog::Accepted;
    }
    void OpenProgress(TDM_AutoUpdate &module) override
    {
        FProgress = new TF_UpdateDownloadingProgress(QApplication::activeWindow());
        // Closing deletes the window, and the guarded FProgress then turns null by itself, which
        // SetProgress and CloseProgress test for.
        FProgress->setAttribute(Qt::WA_DeleteOnClose);
        // The window does not block, so the module may be gone when the user cancels; the guarded
        // pointer then turns the cancel into nothing.
        QPointer<TDM_AutoUpdate> owner(&module);
        FProgress->OnCancel = [owner] {
            if (owner)
                owner->CancelDownload();
        };
        FProgress->show();
        // Lets the window be painted before control returns to the caller.
        QCoreApplication::processEvents();
    }
    // Both values are in bytes. A total of 5368709120 (5 GiB) would overflow int, but gives a
    // range of 5242880, and 1048576 bytes done put the bar at 1024. With a total of 0 or less the
    // range stays as it was, so the bar remains busy if no size was ever given.
    void SetProgress(qint64 done, qint64 total) override
    {
        if (!FProgress)
            return;
        // The bar counts kilobytes so that large files fit its range.
        if (total > 0)
            FProgress->ProgressBar->setRange(0, int(qMin<qint64>(total / 1024, INT_MAX)));
        FProgress->ProgressBar->setValue(int(qMin<qint64>(done / 1024, INT_MAX)));
    }
    void CloseProgress() override
    {
        if (!FProgress)
            return;
        // Cleared before close(), because closeEvent() and reject() would otherwise report this
        // closing as a cancel by the user.
        FProgress->OnCancel = nullptr;
        FProgress->close();
        FProgress = nullptr;
    }
    void ShowOptions(TDM_AutoUpdate &module) override
    {
        TDM_AutoUpdate_LANG *options = module.Options();
        if (!options)
            return;
        TF_ActuOptions dialog(*options, QApplication::activeWindow());
        QPointer<TDM_AutoUpdate> owner(&module);
        // Returns false when the module no longer exists, which keeps the dialog open.
        dialog.OnCheckNow = [owner] { return owner && owner->CheckForUpdatesNow(); };
        dialog.exec();
        dialog.RefreshFromFields();
    }

private:
    QPointer<TF_UpdateDownloadingProgress> FProgress;
};
} // namespace

void InstallUpdateWindowsGui()
{
    // Static, because the seam is given a bare pointer that must stay valid after this function
    // returns. A repeated call hands over the same object.
    static TShellUpdateWindows windows;
    InstallUpdateWindows(&windows);
}
