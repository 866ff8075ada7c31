#pragma once
// The seams of the controls' windows: the standard buttons' captions and the context help.
//
// Slots (accessor: what it serves; who installs it):
// - StandardButtonsLookUp(), ContextHelpHandler: button captions, context help (HTML pages in
//   "Hilfe" beside the program, app/gui/HtmlHelp); installed by app/gui.
class TSeamList;
void ListControlsGuiSeams(TSeamList &list);
