/*
 * Builds the window that shows the log of a silent run and keeps it fed. The constructor lays out
 * the controls, fills Memo from the log file, then makes itself the current window and registers a
 * sink through which new lines reach AddLine. SilentModeLog() hands out the current window, and
 * the destructor takes back both the sink and that pointer. The last window constructed holds
 * both, so a second window takes the new lines over from the first.
 */
#include "app/gui/SilentModeLog.h"

#include "controls/gui/edits/QXEdit.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"

#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTextStream>
#include <QVBoxLayout>

namespace {
constexpr qint64 KStageCaption = 519918;
constexpr qint64 KStageHint = 519919;

QPointer<TF_SilentModeLog> GWindow;
} // namespace

TF_SilentModeLog *SilentModeLog() { return GWindow.data(); }

TF_SilentModeLog::TF_SilentModeLog(const QString &logFileName, QObject *owner) : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_SilentModeLog"));
    setWindowTitle(QStringLiteral("Silent Mode Log"));
    QFont tahoma = font();
    tahoma.setPointSize(8);
    setFont(tahoma);
    resize(938, 557);
    // Needs the size set by resize() above. With 1920 x 1040 available at 0,0 the centres are
    // 959,519 and 468,278, so the window goes to 491,241.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setFixedWidth(353);
    Memo = new TQXMemo(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(97);
    Label2 = new QLabel(LoadNumberedText(KStageCaption), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    M_CalcProgress = new TQXMemo(Panel1);
    M_CalcProgress->setObjectName(QStringLiteral("M_CalcProgress"));
    M_CalcProgress->setReadOnly(true);
    M_CalcProgress->setFocusPolicy(Qt::NoFocus);
    M_CalcProgress->setToolTip(LoadNumberedText(KStageHint));
    QFont bold = tahoma;
    bold.setBold(true);
    M_CalcProgress->setFont(bold);
    G_CalcProgress = new QProgressBar(Panel1);
    G_CalcProgress->setObjectName(QStringLiteral("G_CalcProgress"));
    G_CalcProgress->setFixedSize(329, 18);
    G_CalcProgress->setRange(0, 100);
    G_CalcProgress->setValue(0);
    G_CalcProgress->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: lime; }"));

    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->addWidget(Label2);
    panelLayout->addWidget(M_CalcProgress, 1);
    panelLayout->addWidget(G_CalcProgress);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(ListBox);
    top->addWidget(Memo, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top, 1);
    layout->addWidget(Panel1);

    QFile file(logFileName);
    if (!logFileName.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        in.setEncoding(QStringConverter::Utf8);
        // Collecting lines and joining them drops the file's final line break: "a\nb\n" becomes
        // "a\nb", and the next AddLine starts the third row without a blank one before it.
        QStringList lines;
        while (!in.atEnd())
            lines.append(in.readLine());
        Memo->setPlainText(lines.join(QLatin1Char('\n')));
    }

    // Must follow the loading, because setPlainText() would replace lines that the sink had
    // already added.
    GWindow = this;
    SetTestLogWindowSink([this](const QString &line) { AddLine(line); });
}

TF_SilentModeLog::~TF_SilentModeLog()
{
    // A window that a later one has replaced must not cut off its successor's lines. The sink
    // holds a bare this, so the current window has to remove it before it goes.
    if (GWindow == this) {
        SetTestLogWindowSink(nullptr);
        GWindow = nullptr;
    }
    // The progress object holds guarded pointers: its controls here fall to none by themselves.
}

void TF_SilentModeLog::AddLine(const QString &line) { Memo->appendPlainText(line); }
