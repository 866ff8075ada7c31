#pragma once
// The command window of a drawing command (the move command and the like): docked in the drawing
// module's host control, it names the running command and shows the fields of the command record
// R_CommandPar. StartCommand makes it once per host: a window in another parent is freed first,
// and the host frees its window with itself.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>

class QLabel;

class TF_Command : public TdxBar_Form {
    Q_OBJECT
public:
    // Docked in host; without a host a small tool window.
    explicit TF_Command(QWidget *host);
    ~TF_Command() override;

    QLabel *L_Command = nullptr;
    qint32 Command() const { return FCommand; }
    // The command shown: its number and caption.
    void SetCommand(qint32 command, const QString &caption);
    // The controls made for the fields of the command record.
    const QList<QWidget *> &FieldControls() const { return FFieldControls; }

private:
    qint32 FCommand = 0;
    QList<QWidget *> FFieldControls;
};

// The drawing module's host control of the command window (none: the window floats).
QPointer<QWidget> &CommandHostControl();
// The command window while it lives.
TF_Command *CommandWindow();
// Shows the command in the window of the host control, made there unless one exists there.
void ShowCommandWindow(qint32 command, const QString &caption);
