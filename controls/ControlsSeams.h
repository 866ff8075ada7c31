#pragma once
// The seams of the controls layer: style colours, hatch and progress of the shell, the catalogue
// and drawing services of the controls, the diagnostics window.
class TSeamList;
void ListControlsSeams(TSeamList &list);
