#pragma once
// The window that shows the log of a silent run: the lines already in the log file when it opens,
// then every line the run writes while it is open.
#include "controls/gui/forms/BarForm.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QWidget;
class TQXMemo;

class TF_SilentModeLog : public TdxBar_Form {
    Q_OBJECT
public:
    // Loads the log file; a file that is missing or cannot be read leaves the memo empty.
    TF_SilentModeLog(const QString &logFileName, QObject *owner = nullptr);
    ~TF_SilentModeLog() override;

    // Adds a line at the end of the memo.
    void AddLine(const QString &line);

    QListWidget *ListBox = nullptr;
    TQXMemo *Memo = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *Label2 = nullptr;
    TQXMemo *M_CalcProgress = nullptr;
    QProgressBar *G_CalcProgress = nullptr;
};

// The open log window; none when no window is open.
TF_SilentModeLog *SilentModeLog();
