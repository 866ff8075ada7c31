/*
 * Builds box requests from numbered or given texts and passes them through one delivery step,
 * which decides from the program-wide switches whether a window opens, a log line is written or
 * nothing happens. The capture hook gets the request on each of these paths, before any window
 * opens. Hint help for F1 ends in the same boxes, and the test log takes the lines of silent runs.
 * Hooks, captions and switches are plain globals without locking, so the window runner and the
 * captions have to be set before the first box that needs them.
 */
#include "lib/messages/MessageBoxes.h"
#include "lib/messages/MessageBoxDetail.h"

#include "lib/messages/AutoTestLogger.h"

#include "lib/messages/Exceptions.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextHelpers.h"
#include "lib/text/TextMarkup.h"

#include <QFile>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace {

TMessageCaptureHook GCaptureHook;
THintTextResolver GHintResolver;
TMessageWindowRunner GWindowRunner;
std::function<void(const QString &)> GTestLogSink;
// Indexed by TMessageCaptionKind, which has six values; a new kind needs a larger array.
QString GCaptions[6];

void Capture(const TMessageBoxRequest &request)
{
    if (GCaptureHook)
        GCaptureHook(request);
}

// Takes the request by value so that Shown and Quiet can be filled in before the hook sees them.
int Deliver(TMessageBoxRequest request)
{
    const TMessageSwitches &switches = MessageSwitches();
    // Tested before silent mode, so with both set there is no log line and the answer is 1. That
    // equals mrOk, but in a Yes/No box it is neither mrYes (6) nor mrNo (7).
    if (!switches.ShowMessages) {
        request.Shown = false;
        request.Quiet = true;
        Capture(request);
        return 1;
    }
    const bool appDataRun = !switches.SilentMode && IsAppDataRun(false);
    request.Shown = !switches.SilentMode && !appDataRun;
    Capture(request);
    if (switches.SilentMode) {
        if (switches.TestLogActive) {
            // WriteTestLog throws EFOpenError when the log cannot be opened. Catching it here
            // keeps a log failure from breaking off the caller's work; the box still answers 0.
            try {
                WriteTestLog(QStringLiteral("   G7105791¤!!!! ") + request.Caption + QStringLiteral(": ") + request.Text
                             + QStringLiteral("!g"));
            } catch (const Exception &e) {
                qWarning("%s", e.what());
            }
        }
        return 0;
    }
    if (appDataRun)
        return 0;

    return GWindowRunner ? GWindowRunner(request) : 0;
}

} // namespace

QList<int> StandardButtonCodes(quint32 flags)
{
    // Only the low four bits count: 0x34 gives 4, so Yes and No, whatever the icon bits say. The
    // values 13 to 15 give an empty list.
    switch (flags & 0xF) {
    case 0:
        return {mrOk};
    case 1:
        return {mrOk, mrCancel};
    case 2:
        return {mrAbort, mrRetry, mrIgnore};
    case 3:
        return {mrYes, mrNo, mrCancel};
    case 4:
        return {mrYes, mrNo};
    case 5:
        return {mrRetry, mrCancel};
    case 6:
        return {mrYes, mrNo, mrSkip, mrCancel};
    case 7:
        return {mrYes, mrNo, mrSkip, mrSkipAll, mrCancel};
    case 8:
        return {mrYes, mrNo, mrIgnore, mrIgnoreAll, mrCancel};
    case 9:
        return {mrYes, mrYesToAll, mrNo, mrNoToAll, mrCancel};
    case 10:
        return {mrYes, mrYesToAll, mrNo, mrNoToAll, mrSkip, mrCancel};
    case 11:
        return {mrYes, mrYesToAll, mrNo, mrNoToAll, mrSkip, mrSkipAll, mrCancel};
    case 12:
        return {mrYes, mrYesToAll, mrNo, mrNoToAll, mrIgnore, mrIgnoreAll, mrCancel};
    default:
        return {};
    }
}

TMessageSwitches &MessageSwitches()
{
    // Created on the first call, so other static initialisers can use it too; callers get a
    // reference to the one instance and change it directly.
    static TMessageSwitches switches;
    return switches;
}

bool ExchangeShowMessages(bool show)
{
    // The old value must be read before it is overwritten; TShowMessagesScope puts it back, so
    // nested scopes unwind in the right order.
    const bool previous = MessageSwitches().ShowMessages;
    MessageSwitches().ShowMessages = show;
    return previous;
}

void SetMessageCaption(TMessageCaptionKind kind, const QString &caption) { GCaptions[kind] = caption; }

QString MessageCaption(TMessageCaptionKind kind) { return GCaptions[kind]; }

TMessageWindowRunner SetMessageWindowRunner(TMessageWindowRunner runner)
{
    // The caller gets the old runner back and can reinstall it later.
    return std::exchange(GWindowRunner, std::move(runner));
}
bool HasMessageWindowRunner() { return bool(GWindowRunner); }

TMessageCaptureHook SetMessageCaptureHook(TMessageCaptureHook hook)
{
    TMessageCaptureHook previous = std::move(GCaptureHook);
    GCaptureHook = std::move(hook);
    return previous;
}

// Passes text and flags on as they are: "|" stays, no MB_TASKMODAL is added, Number remains -1 and
// the focus is not marked for restoring. The numbered and text boxes below go through MessageBox
// instead, which differs in these points.
int ShowMessageBox(const QString &text, const QString &caption, quint32 flags, const QList<int> &extraButtons)
{
    TMessageBoxRequest request;
    request.Caption = caption;
    request.Text = text;
    request.Flags = flags;
    request.ExtraButtons = extraButtons;
    return Deliver(request);
}

namespace {

int MessageBox(const QString &caption, const QString &text, qint64 number, quint32 flags, const QVariantList &args = {})
{
    TMessageBoxRequest request;
    request.Caption = caption;
    request.Text = text;
    request.Flags = flags | MB_TASKMODAL;
    request.Number = number;
    request.Args = args;
    request.RestoreFocus = true;
    return Deliver(request);
}

} // namespace

int MessageBoxById(const QString &caption, qint64 number, quint32 flags)
{
    return MessageBox(caption, BarsToLineBreaks(LoadNumberedText(number)), number, flags);
}

int MessageBoxById(const QString &caption, qint64 number, quint32 flags, const QVariantList &args)
{
    // Bars are converted after formatting, so a "|" that comes in through an argument becomes a
    // line break as well.
    return MessageBox(caption, BarsToLineBreaks(LoadNumberedTextFmt(number, args)), number, flags, args);
}

int MessageBoxText(const QString &caption, const QString &text, quint32 flags)
{
    return MessageBox(caption, BarsToLineBreaks(text), -1, flags);
}

int MessageBoxText(const QString &caption, const QString &text, quint32 flags, const QVariantList &args)
{
    // Here the bars are converted before formatting, so a "|" inside an argument is kept as a
    // character. Swapping the two calls would change how arguments such as file names appear.
    return MessageBox(caption, Format(BarsToLineBreaks(text), args), -1, flags);
}

// The flags below combine an icon with a button type: 0x40 is the information icon with OK alone,
// and 0x10 the error icon with OK alone.
int InfoBox(qint64 number) { return MessageBoxById(MessageCaption(mcInformation), number, 0x40); }
int InfoBoxFmt(qint64 number, const QVariantList &args) { return MessageBoxById(MessageCaption(mcInformation), number, 0x40, args); }
int InfoBoxText(const QString &text) { return MessageBoxText(MessageCaption(mcInformation), text, 0x40); }
int HelpBoxText(const QString &text) { return MessageBoxText(MessageCaption(mcHelp), text, 0x40); }
int ErrorBox(qint64 number) { return MessageBoxById(MessageCaption(mcError), number, 0x10); }
int ErrorBoxFmt(qint64 number, const QVariantList &args) { return MessageBoxById(MessageCaption(mcError), number, 0x10, args); }
int ErrorBoxText(const QString &text) { return MessageBoxText(MessageCaption(mcError), text, 0x10); }
int ErrorBoxFmtWithDetail(qint64 number, const QVariantList &args, const QString &detail)
{
    QString text = LoadNumberedTextFmt(number, args);
    // The detail is joined after formatting, so nothing in it is taken for a placeholder, and
    // before the bars are converted, so the joining "|" becomes the line break. The hook still
    // receives only args, without the detail.
    if (!detail.isEmpty())
        text += QLatin1Char('|') + detail;
    return MessageBox(MessageCaption(mcError), BarsToLineBreaks(text), number, 0x10, args);
}
int ErrorBoxTextFmt(const QString &text, const QVariantList &args) { return MessageBoxText(MessageCaption(mcError), text, 0x10, args); }
// 0x31 is the warning icon with OK and Cancel. While messages are switched off the answer 1 equals
// mrOk, so the caller sees the warning as accepted.
int WarningBox(qint64 number) { return MessageBoxById(MessageCaption(mcWarning), number, 0x31); }
int WarningBoxFmt(qint64 number, const QVariantList &args) { return MessageBoxById(MessageCaption(mcWarning), number, 0x31, args); }
int WarningBoxText(const QString &text) { return MessageBoxText(MessageCaption(mcWarning), text, 0x31); }
int SeriousWarningBoxText(const QString &text) { return MessageBoxText(MessageCaption(mcSeriousWarning), text, 0x81); }
// 0x34 is the warning icon with Yes and No. Callers should compare with mrYes: 0 in silent mode
// and 1 with messages off then both count as not confirmed.
int ConfirmBox(qint64 number) { return MessageBoxById(MessageCaption(mcConfirmation), number, 0x34); }
int ConfirmBoxFmt(qint64 number, const QVariantList &args) { return MessageBoxById(MessageCaption(mcConfirmation), number, 0x34, args); }
int ConfirmBoxText(const QString &text) { return MessageBoxText(MessageCaption(mcConfirmation), text, 0x34); }
int ConfirmBoxTextFmt(const QString &text, const QVariantList &args) { return MessageBoxText(MessageCaption(mcConfirmation), text, 0x34, args); }
// 0x23 is the question icon with Yes, No and Cancel; the three boxes after it keep Yes and No and
// change only the icon.
int ConfirmCancelBoxFmt(qint64 number, const QVariantList &args) { return MessageBoxById(MessageCaption(mcConfirmation), number, 0x23, args); }
int ConfirmErrorBox(qint64 number) { return MessageBoxById(MessageCaption(mcConfirmation), number, 0x14); }
int ConfirmInfoBox(qint64 number) { return MessageBoxById(MessageCaption(mcConfirmation), number, 0x44); }
int ConfirmQuestionBox(qint64 number) { return MessageBoxById(MessageCaption(mcConfirmation), number, 0x24); }

// ---- Hint help ----

namespace {
bool GSuppressHelp = false;
}

void SuppressNextHelpMessage()
{
    // A pending suppression already has its timer queued, so a second one is not needed.
    if (GSuppressHelp)
        return;
    GSuppressHelp = true;
    // The zero timer fires once control is back in the event loop, so a suppression that no help
    // request picked up cannot swallow a later, unrelated one.
    QTimer::singleShot(0, [] { GSuppressHelp = false; });
}

bool TakeSuppressedHelpMessage()
{
    const bool suppressed = GSuppressHelp;
    GSuppressHelp = false;
    return suppressed;
}

int HelpContextOf(const QObject *control)
{
    // A control without the property gives an invalid QVariant, whose toInt() is 0, the value for
    // no context.
    return control ? control->property("HelpContext").toInt() : 0;
}

void SetHelpContext(QObject *control, int context)
{
    if (control)
        control->setProperty("HelpContext", context);
}

QObject *HelpContextControl(QObject *control)
{
    QObject *helpControl = control;
    // Climbs only while the context is 0, so -1 also ends the search. If no widget on the way has
    // a context, the outermost one reached is returned, not null; a null control gives null.
    while (helpControl && HelpContextOf(helpControl) == 0 && helpControl->parent()
           && helpControl->parent()->isWidgetType())
        helpControl = helpControl->parent();
    return helpControl;
}

void SetHintTextResolver(THintTextResolver resolver) { GHintResolver = std::move(resolver); }
bool HasHintTextResolver() { return bool(GHintResolver); }

QString ResolveHintText(const QString &hint) { return GHintResolver ? GHintResolver(hint) : hint; }

bool HandleHintHelpKey(QObject *control, int &key)
{
    if (key != Qt::Key_F1 || !control)
        return true;
    const QString hint = HintLongPart(ResolveHintText(control->property("toolTip").toString()));
    QObject *helpControl = HelpContextControl(control);
    // key is left at F1 here, so the caller can tell that no hint was shown and handle the key
    // further.
    if (hint.trimmed().isEmpty())
        return true;
    key = 0;
    // The box may run an event loop in which the control is destroyed; the QPointer then turns
    // null and the restore below is skipped.
    QPointer<QObject> guarded(helpControl);
    const int saved = HelpContextOf(helpControl);
    // While the box is open the context is -1, no help; the saved value is put back afterwards.
    SetHelpContext(helpControl, -1);
    const int result = HelpBoxText(hint);
    if (guarded)
        SetHelpContext(guarded, saved);
    // False when the box answered 0, as in silent mode, although key has already been cleared.
    return result != 0;
}

bool ShowHintHelp(QObject *control)
{
    // HandleHintHelpKey acts only on F1, so it is given a local F1 whose clearing is of no
    // interest here.
    int key = Qt::Key_F1;
    return HandleHintHelpKey(control, key);
}

// ---- Test log ----

namespace {

void AppendToFile(const QString &fileName, const QString &line)
{
    // The file is opened for each line and closed by the destructor, so no handle stays open
    // between lines.
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw EFOpenError(LoadNumberedTextFmt(199625, {fileName, file.errorString()}));
    file.write((line + QLatin1Char('\n')).toUtf8());
}

} // namespace

void StartTestLog(const QString &fileName, bool append, bool recordStart)
{
    TMessageSwitches &switches = MessageSwitches();
    // An empty name keeps the one already set in the switches.
    if (!fileName.isEmpty())
        switches.TestLogFileName = fileName;
    // The log is ready (appended to or started afresh) before the logger starts, so that the
    // logger's own line lands in it.
    QString failure;
    if (!switches.TestLogFileName.isEmpty()) {
        QFile file(switches.TestLogFileName);
        // With append set, a failed open for appending falls back to truncating; without it the
        // file is emptied at once. The failure text is made only when the last attempt fails too.
        if (!(append && file.open(QIODevice::WriteOnly | QIODevice::Append))
            && !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            failure = LoadNumberedTextFmt(199626, {switches.TestLogFileName, file.errorString()});
    }
    StartAutoTestLogger(recordStart);
    // Thrown only now, so the logger is running even when the caller gets the exception.
    if (!failure.isEmpty())
        throw EFCreateError(failure);
}

void WriteTestLog(const QString &line)
{
    const QString plain = MarkupToUnicode(line, false);
    const QString &fileName = MessageSwitches().TestLogFileName;
    // The file comes first: if opening it throws, the sink does not get the line. Without a file
    // name only the sink is served.
    if (!fileName.isEmpty())
        AppendToFile(fileName, plain);
    if (GTestLogSink)
        GTestLogSink(plain);
}

void StopTestLog()
{
    // The name is cleared after the logger has stopped, so a line written during the stop still
    // reaches the file.
    StopAutoTestLogger();
    MessageSwitches().TestLogFileName.clear();
}

void SetTestLogWindowSink(std::function<void(const QString &)> sink) { GTestLogSink = std::move(sink); }
