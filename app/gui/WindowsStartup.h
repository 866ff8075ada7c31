#pragma once
// The window start-up: every folder's window half, then the shell's own window hooks.
void InitProgramWindows();
// The shell's parts of the windows: the buttons' captions from the options module, the hints
// switch, the update check's windows, and bringing the program forward when another copy asks.
void InstallShellWindowHooks();

class TSeamList;
// Lists the seams of every layer, engines and windows, with whether they are filled.
void ListProgramSeams(TSeamList &list);
