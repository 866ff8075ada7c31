#pragma once
// Start-up of the catalogue's windows: the style catalogue's edit and choice windows, the item
// information and edit windows and the producers catalogue's item forms.
void RegisterCatalogueWindows();
