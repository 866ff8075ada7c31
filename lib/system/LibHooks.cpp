#include "lib/system/LibHooks.h"

#include <QGuiApplication>

namespace {
bool GShowMessages = true;
}

TLibHooks &LibHooks()
{
    static TLibHooks hooks;
    return hooks;
}

int HookShowMessageBox(const QString &text, const QString &caption, quint32 flags)
{
    const auto &hook = LibHooks().ShowMessageBox;
    return hook ? hook(text, caption, flags) : 0;
}

int HookErrorBoxFmt(qint64 number, const QVariantList &args)
{
    const auto &hook = LibHooks().ErrorBoxFmt;
    return hook ? hook(number, args) : 0;
}

bool HookExchangeShowMessages(bool show)
{
    const auto &hook = LibHooks().ExchangeShowMessages;
    if (hook)
        return hook(show);
    const bool previous = GShowMessages;
    GShowMessages = show;
    return previous;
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
    return hook && object ? hook(object) : nullptr;
}
