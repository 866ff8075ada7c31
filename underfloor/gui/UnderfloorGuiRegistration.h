#pragma once
// Start-up of the underfloor layer's windows: the item windows of the automation catalogues and
// the dialog of a new automation element, the building-material windows, installed on the modules made before and after.
void RegisterUnderfloorWindows();
