#pragma once
// Start-up of the object library: program-wide stream values and the classes of this folder.
// Called once, in the fixed order of the program's start-up (see app/Startup.h).
void RegisterLibClasses();
