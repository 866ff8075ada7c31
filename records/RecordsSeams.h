#pragma once
// The seams of the records layer: the windows a field or look-up opens (text editor, yes/no
// choice, look-up list, sort and format dialog), the glyphs and cell painter of the look-ups, the
// view-format styles, the fonts and printers of the platform.
//
// Slots (accessor: what it serves; who installs it):
// - TextEditorOpener(): multi-line text editor; installed by controls/gui.
// - BooleanTextChooser(), LookUpListOpener(), SortFormatDialogRunner(): yes/no choice, look-up
//   lists, sort and format dialog; installed by records/gui, controls/gui.
// - LookUpEnvironment(): program glyphs, owner screen rectangle; symbol cell painter; installed by
//   app, controls/gui; pending: drawings.
// - ViewFormatStyleHooks(), FontSource(), PrinterSource(): view-format styles, fonts, printers and
//   paper; installed by catalogue, records/gui, tables/gui.
// - SetHelpTextHook, DefaultPaperSizesLookUp(): field help line, default paper sizes; installed by
//   tables (the printing module: paper sizes); pending: main window (help line).
class TSeamList;
void ListRecordsSeams(TSeamList &list);
