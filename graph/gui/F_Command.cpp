/*
 * Builds the window that names the running command and lists its parameter fields, and keeps at
 * most one current. ShowCommandWindow replaces a window left under another host, makes one if
 * there is none, and then sets the command and shows it.
 */
#include "graph/gui/F_Command.h"

#include "controls/gui/databound/QXDBLabels.h"
#include "graph/module/DM_Graph.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QPointer<TF_Command> GCommandWindow;

} // namespace

TF_Command::TF_Command(QWidget *host) : TdxBar_Form(host)
{
    setObjectName(QStringLiteral("F_Command"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    L_Command = new QLabel(this);
    L_Command->setObjectName(QStringLiteral("L_Command"));
    QFont bold = L_Command->font();
    bold.setBold(true);
    L_Command->setFont(bold);
    column->addWidget(L_Command);
    if (TDM_Graph *module = DM_Graph(); module && module->R_CommandPar) {
        TQXDBRecord *record = module->R_CommandPar;
        for (int i = 0; i < record->GetFieldCount(); ++i) {
            TCustomQXField *field = record->GetField(i);
            // Visibility is read only while the window is built: a field that becomes visible
            // later gets no label until a new window is made.
            if (!field || !field->GetVisible())
                continue;
            auto *label = new TQXDBCaptionLabel(this);
            label->setObjectName(QStringLiteral("L_") + field->objectName());
            label->SetBoundField(field);
            column->addWidget(label);
            FFieldControls.append(label);
        }
    }
    column->addStretch(1);
    if (host)
        EmbedInto(host);
    else
        setWindowFlags(Qt::Tool);
}

TF_Command::~TF_Command() = default;

void TF_Command::SetCommand(qint32 command, const QString &caption)
{
    FCommand = command;
    // Menu captions mark the shortcut key with an ampersand: "&Move" shows as "Move".
    L_Command->setText(QString(caption).remove(QLatin1Char('&')));
    setWindowTitle(L_Command->text());
}

QPointer<QWidget> &CommandHostControl()
{
    // The reference lets a caller set the host. A destroyed host reads as null, and the next
    // window is then made without one.
    static QPointer<QWidget> host;
    return host;
}

TF_Command *CommandWindow() { return GCommandWindow.data(); }

void ShowCommandWindow(qint32 command, const QString &caption)
{
    QWidget *host = CommandHostControl().data();
    // A null host compares as well, so a window without a parent is used again while no host is
    // set.
    if (GCommandWindow && GCommandWindow->parentWidget() != host) {
        delete GCommandWindow.data();
        GCommandWindow = nullptr;
    }
    if (!GCommandWindow)
        GCommandWindow = new TF_Command(host);
    GCommandWindow->SetCommand(command, caption);
    GCommandWindow->show();
}
