#pragma once
// The seams of the records layer: the windows a field or look-up opens (text editor, yes/no
// choice, look-up list, sort and format dialog), the glyphs and cell painter of the look-ups, the
// view-format styles, the fonts and printers of the platform.
class TSeamList;
void ListRecordsSeams(TSeamList &list);
