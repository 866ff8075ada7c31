/*
 * Holds one process-wide set of callbacks and looks up the hook on each call, so one installed or
 * replaced later takes effect at once. Calling an empty std::function throws, hence the test in
 * each wrapper.
 */
#include "lib/system/LibHooks.h"

#include <QGuiApplication>

TLibHooks &LibHooks()
{
    static TLibHooks hooks;
    return hooks;
}

void HookClearCheckResult()
{
    if (const auto &hook = LibHooks().ClearCheckResult)
        hook();
}

void HookRecordCheckFailure(int kind, int valueKind, const QString &valueText, const QString &evaluatorMessage)
{
    if (const auto &hook = LibHooks().RecordCheckFailure)
        hook(kind, valueKind, valueText, evaluatorMessage);
}

QString HookProgramCaption()
{
    const auto &hook = LibHooks().ProgramCaption;
    return hook ? hook() : QString();
}

QFont HookActiveWindowFont()
{
    const auto &hook = LibHooks().ActiveWindowFont;
    return hook ? hook() : QGuiApplication::font();
}

void HookReleaseMouseCapture()
{
    if (const auto &hook = LibHooks().ReleaseMouseCapture)
        hook();
}

QWidget *HookWidgetOf(QObject *object)
{
    const auto &hook = LibHooks().WidgetOf;
    // A null object gives null without reaching the hook.
    return hook && object ? hook(object) : nullptr;
}
