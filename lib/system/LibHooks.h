#pragma once
// Calls of the base units into units that are linked in above them: the message window, the last
// check result, the formula evaluators, the program's caption and the window system. Each of those units installs its hook at start-up;
// until then the least behaviour applies (nothing shown, nothing recorded, plain numbers only).
// RegisterLibClasses installs the library's own: InstallFormulaHooks, InstallMessageBoxHooks and
// InstallCheckResultHooks.
#include <QFont>
#include <QString>
#include <QVariantList>
#include <functional>

class QObject;
class QWidget;

struct TLibHooks {
    // The message-box core: shows Text with Caption and message-box flags, answers the button code.
    std::function<int(const QString &text, const QString &caption, quint32 flags)> ShowMessageBox;
    // The error box with numbered text Number formatted with Args (quiet while messages are off).
    std::function<int(qint64 number, const QVariantList &args)> ErrorBoxFmt;
    // Sets the show-messages switch and answers its previous value.
    std::function<bool(bool show)> ExchangeShowMessages;
    // The last check result: cleared on success, filled with a failure of Kind for a value of
    // ValueKind with the offending text (and, for formula errors, the evaluator's message).
    std::function<void()> ClearCheckResult;
    std::function<void(int kind, int valueKind, const QString &valueText, const QString &evaluatorMessage)>
        RecordCheckFailure;
    // The formula evaluator: true with the value when the text parses and evaluates; a formula it
    // accepts but cannot compute raises its own exception.
    std::function<bool(const QString &text, double &value)> EvaluateFormula;
    // The fallback evaluator: true on failure (after reporting it), with the undefined real.
    std::function<bool(const QString &text, double &value)> EvaluateFallbackFormula;
    // The program's caption as set up at start-up (empty before).
    std::function<QString()> ProgramCaption;
    // The font of the active window (the application's font when none is active).
    std::function<QFont()> ActiveWindowFont;
    // Ends a mouse capture of any window, so that a pop-up can take the mouse.
    std::function<void()> ReleaseMouseCapture;
    // The widget an object is; none for other objects (and while no window layer is linked in).
    std::function<QWidget *(QObject *object)> WidgetOf;
};

TLibHooks &LibHooks();

// The hooks' entry points with their defaults.
int HookShowMessageBox(const QString &text, const QString &caption, quint32 flags);
int HookErrorBoxFmt(qint64 number, const QVariantList &args);
bool HookExchangeShowMessages(bool show);
void HookClearCheckResult();
void HookRecordCheckFailure(int kind, int valueKind, const QString &valueText, const QString &evaluatorMessage = {});
QString HookProgramCaption();
QFont HookActiveWindowFont();
void HookReleaseMouseCapture();
QWidget *HookWidgetOf(QObject *object);

// Sets the show-messages switch for its lifetime and restores the previous value afterwards.
class TShowMessagesScope {
public:
    explicit TShowMessagesScope(bool show) : FPrevious(HookExchangeShowMessages(show)) {}
    ~TShowMessagesScope() { HookExchangeShowMessages(FPrevious); }
    TShowMessagesScope(const TShowMessagesScope &) = delete;
    TShowMessagesScope &operator=(const TShowMessagesScope &) = delete;

private:
    bool FPrevious;
};
