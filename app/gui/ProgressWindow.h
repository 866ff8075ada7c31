#pragma once
// The progress window: a message line, a gauge with the percentage and a cancel button, shown
// over the main window while a long operation runs.
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class TF_Progress : public QWidget {
    Q_OBJECT
public:
    explicit TF_Progress(QWidget *parent = nullptr);
    QLabel *L_Message = nullptr;
    QLabel *L_Percent = nullptr;
    QProgressBar *PB_Gauge = nullptr;
    QPushButton *B_Cancel = nullptr;
    bool Cancelled = false;
    // The gauge's nested range within the run's 0 .. 100.
    double RangeFrom = 0, RangeTo = 100;
    void SetPercent(double percent);
};

// Opens the progress window (one at a time) with a caption; answers it.
TF_Progress *ProgressOpen(const QString &caption, bool cancelVisible);
TF_Progress *ProgressWindow();
void ProgressWindowSetMessage(qint32 id);
void ProgressWindowSetPercent(double percent);
void ProgressWindowClose();
// Installs the shell's progress window, print progress and beep for the controls and tables.
void InstallShellProgressServices();
