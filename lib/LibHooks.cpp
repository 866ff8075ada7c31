/*
 * Passes calls of the library on to callables kept in one shared hook table. An empty slot is a
 * valid state: the call then yields 0, does nothing, or falls back to a flag kept here.
 */
#include "lib/LibHooks.h"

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
    // Without a hook the flag is swapped here, and the returned value lets the caller restore it:
    // the first call with false returns true.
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
