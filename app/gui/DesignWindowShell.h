#pragma once
// The design window in the program: the services it needs from the layers above the project
// (printout previews, catalogue modules of the catalogue tabs), a main window with the File menu
// that docks it, and the action that opens that window (one for the run).
class QAction;
class QObject;
class TF_CustomMainWithFileMenu;

void InstallDesignWindowServices();
// The window with the design window docked into its main panel, made on first use and shown.
TF_CustomMainWithFileMenu *OpenDesignWindow();
// "Auslegung": opens the design window.
QAction *NewDesignWindowAction(QObject *parent);
