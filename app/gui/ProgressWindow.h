#pragma once
// The program-wide progress window: a gauge, a message line and a cancel button, always on top
// while a long operation runs; at most one is open. And TkxProgress, the progress component of
// data modules with its own small window.
#include <QPointer>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

using TProgressWork = std::function<void(void *context)>;

class TF_Progress : public QWidget {
    Q_OBJECT
public:
    explicit TF_Progress(QWidget *parent = nullptr);
    QLabel *lblProgressInfo = nullptr;  // the percentage (hidden)
    QFrame *Shape1 = nullptr;
    QProgressBar *Gauge = nullptr;
    QLabel *L_Msg = nullptr;
    QPushButton *btnCancel = nullptr;
    QTimer *Timer1 = nullptr;
    bool Cancelled = false;
    // Outer low, outer high, inner low, inner high: 0, 100, 0, 100 at every opening.
    double Range[4] = {0, 100, 0, 100};
    TProgressWork Work;
    void *Context = nullptr;
    // Shows the gauge at the percentage within the nested range.
    void SetPercent(double percent);
    // The value the gauge shows for a percentage.
    double RangeValue(double percent) const;

protected:
    void showEvent(QShowEvent *event) override;
};

// Opens the progress window (made when there is none) with a caption. Without a work routine it
// shows and returns; with one it shows modally, runs the routine 100 ms later, closes and frees.
TF_Progress *ProgressOpen(const QString &caption, bool showCancel, bool showMessage,
                          const TProgressWork &work = {}, void *context = nullptr);
TF_Progress *ProgressOpenRes(qint64 captionText, bool showCancel, bool showMessage,
                             const TProgressWork &work = {}, void *context = nullptr);
TF_Progress *ProgressWindow();
// The numbered text in the message line.
void ProgressWindowSetMessage(qint64 id);
void ProgressWindowSetPercent(double percent);
void ProgressWindowClose();
// Whether the open window's cancel button was clicked; false with no window.
bool ProgressCancelled();
// Installs the shell's progress window, print progress and beep for the controls and tables.
void InstallShellProgressServices();

// ------------------------------------------------------------------ TkxProgress

class TKx_Progress : public QWidget {
    Q_OBJECT
public:
    explicit TKx_Progress(QWidget *parent = nullptr);
    QLabel *lblProgressInfo = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *btnCancel = nullptr;
    bool Cancelled = false;
};

class TkxProgress : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool CanCancel MEMBER CanCancel)
    Q_PROPERTY(int DefaultStepValue READ DefaultStepValue WRITE SetDefaultStepValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(QString ProgressTitle MEMBER ProgressTitle)
    Q_PROPERTY(bool Canceled READ Canceled WRITE SetCanceled)
public:
    explicit TkxProgress(QObject *owner = nullptr);
    ~TkxProgress() override;

    bool CanCancel = false;
    QString ProgressTitle;
    int DefaultStepValue() const { return FStep; }
    void SetDefaultStepValue(int value);
    int MaxValue() const { return FMax; }
    void SetMaxValue(int value);
    int MinValue() const { return FMin; }
    void SetMinValue(int value);
    int Position() const { return FPosition; }
    void SetPosition(int value);
    // The open window's cancelled flag; false with none open.
    bool Canceled() const;
    void SetCanceled(bool value);

    void Open();
    void Close();
    bool IsOpen() const { return !FWindow.isNull(); }
    // Advances by DefaultStepValue, repaints and lets pending events through.
    void StepIt();
    void SetInfoText(const QString &text);
    TKx_Progress *Window() const { return FWindow.data(); }

private:
    void UpdateBar();
    QPointer<TKx_Progress> FWindow;
    int FStep = 1, FMin = 0, FMax = 100, FPosition = 0;
};
