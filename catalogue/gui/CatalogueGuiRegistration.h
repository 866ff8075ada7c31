#pragma once
// Start-up of the catalogue's windows: the style catalogue's edit and choice windows.
void RegisterCatalogueWindows();
