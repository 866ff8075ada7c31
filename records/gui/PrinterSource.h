#pragma once
// The printers of the print system as the source of the printer and paper look-ups.
// Installed once at start-up.
void InstallPrinterSource();
