#pragma once
// The data modules the main block makes after the update check, in the program's fixed order, the
// project parts' registration and the material sets. Modules of subsystems not built yet keep
// their places in the order and are skipped.
#include "lib/messages/Exceptions.h"

#include <QStringList>

class QObject;

// A module or window could not be made: the start ends, naming it.
class EStartupModule : public Exception {
public:
    EStartupModule(const QString &module, const QString &cause);
    QString Module;
};

struct TStartupOrderLog {
    QStringList Modules;  // the modules made, in the order they were made
    QStringList Parts;    // the project parts, in their registration order
    QStringList Sets;     // the material sets, in their registration order
    void Clear();
};
// The order of the last start (tests and the instrumented start compare it with the fixed order).
TStartupOrderLog &StartupOrderLog();

// The fixed order of the remaining data modules, each with whether it exists in this program.
struct TModuleEntry {
    const char *Name;
    bool Built;
};
const QList<TModuleEntry> &ProgramModuleOrder();
// The names of the modules this program makes, in the fixed order.
QStringList BuiltModuleNames();

// Makes the modules of the fixed order that exist and are not made yet, owned by owner, registers
// the project parts and the material sets. A failing module raises EStartupModule naming it.
void CreateProgramModules(QObject *owner);
