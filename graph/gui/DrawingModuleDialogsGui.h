#pragma once
// The windows of the drawing data module, installed at start-up: the colour window, the font name
// picker, the layer list and the editor of one layer; the magnifier and the command window.
void InstallDrawingModuleDialogs();
