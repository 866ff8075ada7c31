#pragma once
// Start-up of the object library's window half: installs the window-system hooks of LibHooks.
void RegisterLibWindows();
