#pragma once
// Start-up of the tables' windows: the printer service over the system's printers.
void RegisterTablesWindows();
