#pragma once
// Connects the project document to the application shell: program options, folders, progress.
class TDM_System;

// Installs the project hooks over the system module's options and the program environment.
void InstallProjectShellHooks(TDM_System *system);
