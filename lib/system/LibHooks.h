#pragma once
// Calls of the base units into units that are linked in above them: the last check result, the
// formula evaluators, the program's caption and the window system. Each of those units installs its
// hook at start-up; until then the least behaviour applies (nothing recorded, plain numbers only).
// RegisterLibClasses installs the library's own: InstallFormulaHooks and InstallCheckResultHooks.
// Message boxes are called directly (lib/messages/MessageBoxes).
#include <QFont>
#include <QString>
#include <QVariantList>
#include <functional>

class QObject;
class QWidget;

struct TLibHooks {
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
void HookClearCheckResult();
void HookRecordCheckFailure(int kind, int valueKind, const QString &valueText, const QString &evaluatorMessage = {});
QString HookProgramCaption();
QFont HookActiveWindowFont();
void HookReleaseMouseCapture();
QWidget *HookWidgetOf(QObject *object);
