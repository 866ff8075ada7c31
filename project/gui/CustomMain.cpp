/*
 * Builds the frame of the main window and takes it through start-up and closing. FormCreate
 * registers the window with the project document and lends its status widgets to the
 * application-wide progress display. The first show or activation starts a short timer, whose
 * timeout runs the remaining start-up once, including a silent batch if requested. Closing is
 * refused while the document is being saved; otherwise it may ask the user, closes the document
 * and unregisters the window.
 */
#include "project/gui/CustomMain.h"

#include "controls/gui/forms/ApplProgress.h"
#include "lib/settings/InternetSettings.h"
#include "lib/text/TextMarkup.h"
#include "project/document/CustomDat.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

TF_CustomMain::TF_CustomMain(QObject *owner) : TF_CustomErrorHandlingForm(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    P_Main = new QWidget(this);
    P_Main->setObjectName(QStringLiteral("P_Main"));
    auto *main = new QVBoxLayout(P_Main);
    main->setContentsMargins(0, 0, 0, 0);

    P_Status = new QWidget(this);
    P_Status->setObjectName(QStringLiteral("P_Status"));
    P_Status->setFixedHeight(22);
    auto *status = new QVBoxLayout(P_Status);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(0);
    P_BottomOverStatus = new QWidget(P_Status);
    P_BottomOverStatus->setObjectName(QStringLiteral("P_BottomOverStatus"));
    P_BottomOverStatus->setFixedHeight(2);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    P_Progress = new QWidget(P_Status);
    P_Progress->setObjectName(QStringLiteral("P_Progress"));
    P_Progress->setFixedWidth(95);
    P_Progress->hide();
    auto *progress = new QHBoxLayout(P_Progress);
    progress->setContentsMargins(0, 0, 0, 0);
    ProgressBar = new QProgressBar(P_Progress);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setFixedWidth(95);
    ProgressBar->setTextVisible(false);
    progress->addWidget(ProgressBar);
    P_Position = new QLabel(P_Status);
    P_Position->setObjectName(QStringLiteral("P_Position"));
    P_Position->setFixedWidth(95);
    P_Position->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    P_StatusBar = new QLabel(P_Status);
    P_StatusBar->setObjectName(QStringLiteral("P_StatusBar"));
    P_StatusBar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    P_StatusBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // An explicit minimum overrides the label's text-based one, so a long hint can't force the
    // window to grow wider.
    P_StatusBar->setMinimumWidth(1);
    row->addWidget(P_Progress);
    row->addWidget(P_Position);
    row->addWidget(P_StatusBar, 1);
    status->addWidget(P_BottomOverStatus);
    status->addLayout(row, 1);

    layout->setMenuBar(MenuBar);
    layout->addWidget(ToolBar);
    layout->addWidget(P_Main, 1);
    layout->addWidget(P_Status);

    // Only prepared here; event() starts it, so the 500 ms run from the moment the window is shown
    // or activated.
    Timer_Init = new QTimer(this);
    Timer_Init->setObjectName(QStringLiteral("Timer_Init"));
    Timer_Init->setSingleShot(true);
    Timer_Init->setInterval(500);
    connect(Timer_Init, &QTimer::timeout, this, [this] { AfterMainFormShown(); });
}

// The progress display must not keep pointers to widgets that are about to be destroyed. They are
// withdrawn only if it still uses this window's panel, so controls set by another window stay.
TF_CustomMain::~TF_CustomMain()
{
    TApplProgress &progress = ApplProgress();
    if (progress.StatusPanel == P_Status)
        progress.SetControls(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void TF_CustomMain::FormCreate()
{
    if (TDM_CustomDat *document = ProjectDocument())
        document->SetMainWindow(this);
    ApplProgress().SetControls(P_Status, P_StatusBar, nullptr, ProgressBar, P_Progress, P_Position);
    ApplPosLine().SetPanel(P_Position);
    // A window placed as designed, without a border, when the installation asks for it.
    if (ReadConfigIniFlag(QStringLiteral("noborder"), QStringLiteral("global")))
        setWindowFlag(Qt::FramelessWindowHint, true);
}

// FFirstStart makes this a one-time step and is cleared before the work begins, so a nested call
// returns at once. From then on, closing the window may ask questions.
void TF_CustomMain::AfterMainFormShown()
{
    if (Timer_Init)
        Timer_Init->stop();
    if (!FFirstStart)
        return;
    FFirstStart = false;
    FreeSplashWindow();
    AfterStart();
    StartBackgroundUpdateCheck();
    if (SilentRunRequested()) {
        try {
            BeginSilentRun();
            try {
                RunSilentBatch();
            } catch (...) {
                // The batch's faults end up in its log; the run still ends.
            }
        } catch (...) {
            // Reached only when BeginSilentRun itself throws, because the inner handler swallows
            // the batch's faults. The run is ended before the exception goes on.
            EndSilentRun();
            throw;
        }
        EndSilentRun();
    }
    if (Timer_Init) {
        // This normally runs inside the timer's own timeout signal, so deletion is left to the
        // event loop. The null pointer tells event() that there is nothing more to start.
        Timer_Init->deleteLater();
        Timer_Init = nullptr;
    }
}

bool TF_CustomMain::ProjectBusy() const
{
    const TDM_CustomDat *document = ProjectDocument();
    return document && (document->Saving() || document->AutoSaving());
}

// Turns a hint into one line with a leading space. For example, "Save|Saves the project" gives "
// Saves the project"; a hint without a bar is used whole. Each line break character becomes its
// own space.
QString TF_CustomMain::StatusLineText(const QString &hint)
{
    // The long part follows the first '|'.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    QString text = bar >= 0 ? hint.mid(bar + 1) : hint;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return QLatin1Char(' ') + StripMarkup(text);
}

void TF_CustomMain::ShowHintInStatusLine(const QString &hint) { P_StatusBar->setText(StatusLineText(hint)); }

// The time needed to read the hint without its markup, but at least minimalMs: 50 characters at 20
// per second take 2500 ms, so a minimum of 3000 wins. A rate of 0 or less skips the division.
int TF_CustomMain::HintHideTimeout(const QString &hint, int minimalMs, int charsPerSecond)
{
    if (charsPerSecond <= 0)
        return minimalMs;
    const int reading = int(std::lround(double(StripMarkup(hint).size()) * 1000.0 / charsPerSecond));
    return std::max(minimalMs, reading);
}

bool TF_CustomMain::CloseQuery()
{
    // Checked before everything else, so even a close without questions is refused during a save.
    if (ProjectBusy())
        return false;
    TDM_CustomDat *document = ProjectDocument();
    // Before the start-up has finished the program closes without questions and saves nothing.
    if (!FFirstStart && !FNoQuestions && document && !document->CloseQuery())
        return false;
    if (document) {
        document->CloseDocument(true, false);
        // Another window may have been registered in the meantime; its registration is left alone.
        if (document->GetMainForm() == this)
            document->SetMainWindow(nullptr);
    }
    return true;
}

void TF_CustomMain::CloseWithoutQuestions()
{
    FNoQuestions = true;
    // If the close is refused the flag is taken back, so that a later ordinary close asks again.
    if (!close())
        FNoQuestions = false;
}

bool TF_CustomMain::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
    // Shown counts as well: without a window manager (a bare X server) nothing ever activates the
    // window, and the start would wait behind the splash for good.
    case QEvent::Show:
        // The isActive test keeps a second event from restarting the wait: show followed by
        // activation still counts 500 ms from the first of them.
        if (Timer_Init && FFirstStart && !Timer_Init->isActive())
            Timer_Init->start();
        break;
    case QEvent::StatusTip:
        ShowHintInStatusLine(static_cast<QStatusTipEvent *>(event)->tip());
        // Returning true marks the tip as handled, and the base class doesn't see it.
        return true;
    default:
        break;
    }
    return TF_CustomErrorHandlingForm::event(event);
}

void TF_CustomMain::closeEvent(QCloseEvent *event)
{
    // The base class settles first whether the close is accepted; FormClose must not run for a
    // window that stays open.
    TF_CustomErrorHandlingForm::closeEvent(event);
    if (event->isAccepted())
        FormClose();
}
