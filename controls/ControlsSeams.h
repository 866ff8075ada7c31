#pragma once
// The seams of the controls layer: style colours, hatch and progress of the shell, the catalogue
// and drawing services of the controls, the diagnostics window.
//
// Slots (accessor: what it serves; who installs it):
// - VisualServices(): style colours, hatch, progress, beep; installed by app, app/gui.
// - DrawingServices(): hint pictures, block items, graphics; installed by graph.
// - ErrListWindowHooks(): diagnostics window; installed by controls/gui.
class TSeamList;
void ListControlsSeams(TSeamList &list);
