#pragma once
// What the project layer asks of the drawing editor about drawn items, installed into
// ProjectItemServices() at start-up: the class code and the owner's item of a drawn item's first
// object, the editor's current object (the highlighted one) and the other object it remembers
// (the one the last connection search found), making an object current, and the selection
// marking painted into table cells of the items of those objects; and the project's return to the
// select tool.
class QPainter;
class QRect;

void InstallDrawnItemServices();
// A frame in the editor's colour of selected objects, one pixel inside the cell.
void PaintDrawnItemSelectionMarking(QPainter &painter, const QRect &rect);
