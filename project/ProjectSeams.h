#pragma once
// The seams of the project layer: the shell's settings, progress, main window and file dialogs
// (ProjectHooks), the check shell and the modules above the root module (RootModuleServices),
// and what project items ask of pipes, valves, rooms and drawings (ProjectItemServices).
class TSeamList;
void ListProjectSeams(TSeamList &list);
