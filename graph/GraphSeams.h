#pragma once
//
// Slots (accessor: what it serves; who installs it):
// - DrawingModuleDialogs(), PictureWindows(), GluePicture(), PicturePropertiesDialog(),
//   LabelStyleEditorInstaller(): colour, font and layer dialogs; picture manager and correction;
//   sheet gluer; picture properties; label-style editor; installed by graph/gui.
// - DrawingActionServices(): current drawing window, picture window, export dialogs for the shared
//   actions; installed by graph/gui TDrawingModuleActionServices at start-up (the last focused
//   drawing window, the picture window of the last shared pop-up, the drawing module's save
//   dialogs); graph's default finds no window.
class TSeamList;

// Lists the slots of graph's seams, which the drawing windows (graph/gui) install.
void ListGraphSeams(TSeamList &list);
