/*
 * Shows the progress of long operations in two independent windows. The program-wide one is held
 * in OpenWindow: ProgressOpen makes or resets it, and the setters and the close function do
 * nothing while there is none. Given a work routine, ProgressOpen runs it from a timer inside a
 * nested event loop and returns only when it is over. The other window belongs to a TkxProgress,
 * which keeps range and position itself, so values set before Open appear later. Both cancel
 * buttons only raise a flag, which the running work has to poll.
 */
#include "app/gui/ProgressWindow.h"

#include "controls/gui/forms/ApplProgress.h"
#include "controls/VisualServices.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "project/ProjectHooks.h"
#include "tables/PrintData.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace {
// Turns null by itself when the window is deleted from elsewhere, for example together with its
// parent.
QPointer<TF_Progress> OpenWindow;

constexpr Qt::WindowFlags KToolWindow =
    Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

void CentreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
}
} // namespace

// ------------------------------------------------------------------ TF_Progress

TF_Progress::TF_Progress(QWidget *parent) : QWidget(parent, KToolWindow)
{
    setObjectName(QStringLiteral("F_Progress"));
    lblProgressInfo = new QLabel(this);
    lblProgressInfo->setObjectName(QStringLiteral("lblProgressInfo"));
    lblProgressInfo->setAlignment(Qt::AlignCenter);
    lblProgressInfo->setGeometry(8, 40, 296, 13);
    // Stays hidden, although SetPercent keeps its text up to date.
    lblProgressInfo->hide();
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setGeometry(7, 13, 298, 20);
    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setRange(0, 100);
    Gauge->setTextVisible(false);
    Gauge->setGeometry(8, 14, 296, 18);
    Gauge->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: white; }"
                                        "QProgressBar::chunk { background: lime; }"));
    L_Msg = new QLabel(this);
    L_Msg->setObjectName(QStringLiteral("L_Msg"));
    L_Msg->setWordWrap(true);
    L_Msg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    L_Msg->setGeometry(8, 44, 296, 28);
    btnCancel = new QPushButton(QStringLiteral("Przerwij"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(229, 80, 75, 25);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The short delay gives the window time to appear before Work occupies the event loop.
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    // Nothing is interrupted here. The button stays disabled, to show that the click was taken,
    // until ProgressOpen enables it again.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        Cancelled = true;
        btnCancel->setEnabled(false);
    });
    // Work runs inside this slot, on the thread of the window, and the window closes only after it
    // has returned.
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        if (Work)
            Work(Context);
        close();
    });
    setFixedSize(312, 111);
}

double TF_Progress::RangeValue(double percent) const
{
    // The percentage is first mapped into the inner range, and the result is taken as a percentage
    // of the outer one. With Range {50, 100, 0, 50}, 40 percent gives 20 inside and 50 + 20 * 50 /
    // 100 = 60 on the gauge. With the default ranges the value comes back unchanged.
    return Range[0] + (Range[2] + (Range[3] - Range[2]) * percent / 100) * (Range[1] - Range[0]) / 100;
}

void TF_Progress::SetPercent(double percent)
{
    const double value = RangeValue(percent);
    // Bounded before the cast, because converting a double outside the range of int is undefined.
    Gauge->setValue(int(qBound(-2147483647.0, std::nearbyint(value), 2147483647.0)));
    // Painted at once, as the work may not return to the event loop for a long time.
    Gauge->repaint();
    lblProgressInfo->setText(FormatReal(0, 1, value).trimmed() + QStringLiteral(" %"));
    // A click on the cancel button can arrive only if events are let through. Other handlers may
    // run here as well, so the caller must be ready for them; without the button no events are
    // processed.
    if (btnCancel->isVisible())
        QApplication::processEvents();
}

void TF_Progress::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Without a work routine the timer stays off, and the window remains until
    // ProgressWindowClose.
    if (Work)
        Timer1->start();
}

TF_Progress *ProgressOpen(const QString &caption, bool showCancel, bool showMessage, const TProgressWork &work,
                          void *context)
{
    // A window that is already open is taken over: caption, range and cancel flag are reset below
    // for the new caller.
    if (!OpenWindow)
        OpenWindow = new TF_Progress(QApplication::activeWindow());
    TF_Progress *window = OpenWindow;
    for (int i = 0; i < 4; ++i)
        window->Range[i] = i % 2 ? 100 : 0;
    window->Gauge->setValue(0);
    window->Cancelled = false;
    window->btnCancel->setEnabled(true);
    window->setWindowTitle(caption);
    window->btnCancel->setVisible(showCancel);
    window->L_Msg->setVisible(showMessage);
    // The window shrinks by what is hidden. Without the message, 28 + 6 = 34 pixels go: height 111
    // becomes 77 and the button moves from 80 to 46. Without the button as well, 79 - 34 leaves
    // 45.
    int height = 111, buttonTop = 80;
    if (!showCancel)
        height = buttonTop - 1;
    if (!showMessage) {
        const int shrink = window->L_Msg->height() + 6;
        height -= shrink;
        buttonTop -= shrink;
    }
    window->btnCancel->move(window->btnCancel->x(), buttonTop);
    window->setFixedSize(312, height);
    CentreOnScreen(window);
    // Must be set before show(), because showEvent starts the timer only when it finds a routine.
    window->Work = work;
    window->Context = context;
    if (!work) {
        window->show();
        return window;
    }
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The timer's slot closes the window while the loop still uses it, so closing must not free
    // it; ProgressWindowClose does that after the loop.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // The slot connected in the constructor is called first and runs the whole work. Only then is
    // the quit queued, so the loop ends after the work has returned and the window has closed.
    QObject::connect(window->Timer1, &QTimer::timeout, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    window->show();
    loop.exec();
    ProgressWindowClose();
    return nullptr;
}

TF_Progress *ProgressOpenRes(qint64 captionText, bool showCancel, bool showMessage, const TProgressWork &work,
                             void *context)
{
    return ProgressOpen(LoadNumberedText(captionText), showCancel, showMessage, work, context);
}

TF_Progress *ProgressWindow() { return OpenWindow; }

void ProgressWindowSetMessage(qint64 id)
{
    if (OpenWindow) {
        OpenWindow->L_Msg->setText(LoadNumberedText(id));
        OpenWindow->L_Msg->repaint();
    }
}

void ProgressWindowSetPercent(double percent)
{
    if (OpenWindow)
        OpenWindow->SetPercent(percent);
}

void ProgressWindowClose()
{
    // Deleted at once, not through deleteLater, so ProgressWindow() is null right afterwards and a
    // pointer kept from ProgressOpen is no longer valid.
    if (OpenWindow)
        delete OpenWindow.data();
}

bool ProgressCancelled() { return OpenWindow && OpenWindow->Cancelled; }

void InstallShellProgressServices()
{
    // These first hooks act on the window in OpenWindow, while the print and project hooks below
    // go to ApplProgress(). None of the functions captures anything, so they do not depend on a
    // window being open when they are installed.
    TVisualServices &services = VisualServices();
    services.ProgressSetMessage = [](qint32 id) { ProgressWindowSetMessage(id); };
    services.ProgressSetPercent = ProgressWindowSetPercent;
    services.ProgressClose = ProgressWindowClose;
    services.Beep = [] { QApplication::beep(); };
    TPrintProgress &print = PrintProgress();
    print.Start = [](const QString &text) { ApplProgress().Start(text); };
    print.SetPosition = [](qint32 percent) { ApplProgress().SetPosition(percent); };
    print.SetText = [](const QString &text) { ApplProgress().SetText(text); };
    print.Finish = [] { ApplProgress().Finish(); };
    TProjectHooks &project = ProjectHooks();
    project.ProgressStart = [](qint64 textNumber) { ApplProgress().StartRes(qint32(textNumber)); };
    project.ProgressEnd = [] { ApplProgress().Finish(); };
    project.ProgressPosition = [](qint32 percent) { ApplProgress().SetPosition(percent); };
}

// ------------------------------------------------------------------ TkxProgress

TKx_Progress::TKx_Progress(QWidget *parent) : QWidget(parent, KToolWindow)
{
    setObjectName(QStringLiteral("Kx_Progress"));
    lblProgressInfo = new QLabel(this);
    lblProgressInfo->setObjectName(QStringLiteral("lblProgressInfo"));
    lblProgressInfo->setGeometry(6, 8, 300, 13);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(6, 26, 300, 13);
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry((313 - 95) / 2, 48, 95, 25);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        Cancelled = true;
        btnCancel->setEnabled(false);
    });
    setFixedSize(313, 81);
}

TkxProgress::TkxProgress(QObject *owner) : QObject(owner) {}

// The window's parent is the active window, not this object, so it would stay open without this.
TkxProgress::~TkxProgress() { Close(); }

void TkxProgress::SetDefaultStepValue(int value)
{
    FStep = value;
    UpdateBar();
}

void TkxProgress::SetMaxValue(int value)
{
    FMax = value;
    UpdateBar();
}

void TkxProgress::SetMinValue(int value)
{
    FMin = value;
    UpdateBar();
}

void TkxProgress::SetPosition(int value)
{
    FPosition = value;
    UpdateBar();
}

bool TkxProgress::Canceled() const { return FWindow && FWindow->Cancelled; }

void TkxProgress::SetCanceled(bool value)
{
    // The flag lives in the window, so a value set while none is open is lost.
    if (FWindow)
        FWindow->Cancelled = value;
}

void TkxProgress::UpdateBar()
{
    // Without a window the values wait in the fields, and Open calls this again.
    if (!FWindow)
        return;
    // The range goes first, since the bar ignores a value outside its present range: position 150
    // of 200 would be lost while the maximum is still 100.
    FWindow->ProgressBar1->setRange(FMin, FMax);
    FWindow->ProgressBar1->setValue(FPosition);
}

void TkxProgress::Open()
{
    if (!FWindow)
        FWindow = new TKx_Progress(QApplication::activeWindow());
    FWindow->setWindowTitle(ProgressTitle);
    FWindow->btnCancel->setVisible(CanCancel);
    // The height ends 8 pixels below the last visible control: 48 + 25 + 8 = 81 with the button,
    // 26 + 13 + 8 = 47 without it.
    const QWidget *last = CanCancel ? static_cast<QWidget *>(FWindow->btnCancel) : FWindow->ProgressBar1;
    FWindow->setFixedSize(313, last->geometry().bottom() + 1 + 8);
    UpdateBar();
    CentreOnScreen(FWindow);
    FWindow->show();
}

void TkxProgress::Close()
{
    // The next Open makes a new window, which starts with its cancel flag down.
    if (FWindow)
        delete FWindow.data();
}

void TkxProgress::StepIt()
{
    // The position advances with no window open too, and is not held at the maximum.
    FPosition += FStep;
    if (FWindow) {
        UpdateBar();
        FWindow->ProgressBar1->repaint();
        // Comes last because a handler may close the window here; nothing after it touches
        // FWindow.
        QApplication::processEvents();
    }
}

void TkxProgress::SetInfoText(const QString &text)
{
    if (FWindow) {
        FWindow->lblProgressInfo->setText(text);
        FWindow->lblProgressInfo->repaint();
    }
}
