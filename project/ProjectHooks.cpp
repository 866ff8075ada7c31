/*
 * Holds one shared table of hooks and wraps calls to them in functions that fall back to a default
 * while a slot is empty. The table is read on each call, so a hook installed later takes effect
 * from the next call on.
 */
#include "project/ProjectHooks.h"

#include <QCoreApplication>

TProjectHooks &ProjectHooks()
{
    static TProjectHooks hooks;
    return hooks;
}

bool ProjectOptionBackUpData()
{
    const auto &hook = ProjectHooks().BackUpData;
    return hook ? hook() : false;
}

bool ProjectOptionTimerDataAutoSave()
{
    const auto &hook = ProjectHooks().TimerDataAutoSave;
    return hook ? hook() : false;
}

qint32 ProjectOptionAutoSaveTime()
{
    const auto &hook = ProjectHooks().AutoSaveTime;
    const qint32 minutes = hook ? hook() : 15;
    // The limits also apply to the hook's answer: 0 becomes 1 and 500 becomes 120. Without a hook
    // the result is 15.
    return qBound(1, minutes, 120);
}

bool ProjectOptionConfigAutoSave()
{
    const auto &hook = ProjectHooks().ConfigAutoSave;
    // Without a hook this option is on, unlike the two saving switches above.
    return hook ? hook() : true;
}

QString ProjectProgramFolder()
{
    const auto &hook = ProjectHooks().ProgramFolder;
    return hook ? hook() : QCoreApplication::applicationDirPath();
}

QString ProjectCatalogueDataFolder()
{
    const auto &hook = ProjectHooks().CatalogueDataFolder;
    // The program folder has no trailing slash, so the appended text brings its own and also ends
    // with one.
    return hook ? hook() : ProjectProgramFolder() + QStringLiteral("/Dane katalogowe ZRG/");
}

TProjectProgressScope::TProjectProgressScope(qint64 textNumber)
{
    if (ProjectHooks().ProgressStart)
        ProjectHooks().ProgressStart(textNumber);
}

TProjectProgressScope::~TProjectProgressScope()
{
    // The destructor also runs when the work throws, so the display is ended on that way out too.
    if (ProjectHooks().ProgressEnd)
        ProjectHooks().ProgressEnd();
}

void TProjectProgressScope::SetPosition(qint32 percent)
{
    if (ProjectHooks().ProgressPosition)
        ProjectHooks().ProgressPosition(percent);
}

TProjectMainWindow::~TProjectMainWindow() = default;

qint32 ExchangeErrorsWriterRow(qint32 row)
{
    const auto &hook = ProjectHooks().ExchangeErrorsWriterRow;
    return hook ? hook(row) : -1;
}
