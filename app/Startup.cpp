#include "app/Startup.h"

#include "app/ProgramEnvironment.h"
#include "lib/LibRegistration.h"

void RegisterAllClasses()
{
    RegisterLibClasses();
}

void InitProgram()
{
    RegisterAllClasses();
    SetupProgramEnvironment();
}
