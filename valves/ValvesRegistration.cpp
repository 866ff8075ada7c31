#include "valves/ValvesRegistration.h"

#include "valves/ValveTypes.h"

void RegisterValvesClasses()
{
    // The type tables are read at start-up, so that a damaged resource stops the program at once.
    ValveTypes();
    ValveTypesExt();
    ValveTypeFamilies();
}
