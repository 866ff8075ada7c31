#pragma once
// The drawing editor's file dialogs as the program runs them (the program's open dialog, or its
// picture dialog for several files), installed at start-up.
void InstallDrawingFileDialogs();
