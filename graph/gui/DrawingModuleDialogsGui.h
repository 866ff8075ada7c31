#pragma once
// The colour and font windows of the drawing data module, installed at start-up.
void InstallDrawingModuleDialogs();
