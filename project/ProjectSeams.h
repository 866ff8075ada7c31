#pragma once
// The seams of the project layer: the shell's settings, progress, main window and file dialogs
// (ProjectHooks), the check shell and the modules above the root module (RootModuleServices),
// and what project items ask of pipes, valves, rooms and drawings (ProjectItemServices).
//
// Slots (accessor: what it serves; who installs it):
// - ProjectHooks(): options, folders, progress, file dialogs, errors writer, diagnostics list;
//   main form (for a document without its own reference), draw tool, drawing windows; installed by
//   app, app/gui, project/gui.
// - RootModuleServices(): check shell; underfloor settings link; installed by app; pending:
//   underfloor settings.
// - ProjectItemServices(): water density, connection texts, pipe types, catalogue pipes (by
//   display symbol, indexed, pipe options); room entries and current room; drawn object class,
//   owner item, editor hooks, draw tool; label styles and the set-up of the modules' label-style
//   catalogues (SetupLabelStyleCatalogue); installed by pipes, rooms (the rooms module while it
//   lives), graph.
// - ReceiverSettings(): heat-source supply and cooling, one-pipe spreading factor; installed by
//   rooms (SettingsModuleLinks).
class TSeamList;
void ListProjectSeams(TSeamList &list);
