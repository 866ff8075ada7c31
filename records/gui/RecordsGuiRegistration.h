#pragma once
// Start-up of the records' windows: the look-up pop-up lists and the print system's printers.
void RegisterRecordsWindows();
