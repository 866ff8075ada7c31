#pragma once
// The window start-up: every folder's window half, then the shell's own window hooks.
void InitProgramWindows();
// The shell's parts of the windows: the buttons' captions from the options module, the hints
// switch, and bringing the program forward when another copy asks.
void InstallShellWindowHooks();
