#pragma once
// The objects the drawing tools place: a press in a drawing window in a drawing tool mode asks the
// picture's owner for the new object. Drawings without an owner of their own (plain floor plans,
// block drawings, test frames) get theirs here: the plain drawing classes by their class code
// (the tool mode), a copy of the object being inserted for the insert tools (placed picture,
// block), the reference points of the block editor and the selector point of the chosen kind.
//
// Objects drawn by several clicks (lines, rectangles, ellipses, arcs, polylines, dimensions, text
// labels, the dividing polyline) come back with extended drawing: the mouse stretches their last
// vertex until the release (polylines: until a right click or Esc).
#include "graph/tools/DrawWndTools.h"

class TGraphObject;

// A new object for the tool mode at the point; none for modes that place nothing here (the label
// of an installation item, commands, tools that do not place). Filled variants come filled.
TGraphObject *NewToolObject(quint8 selMode, const QPoint &point, bool &extendedDrawing);

// The handler the drawing windows install with every picture: NewToolObject on the picture's
// current layer; nothing on a read-only picture or without a layer.
void PlainNewGraphObject(TVectPicture *picture, quint8 selMode, QPoint point, TLayer *&layer,
                         TGraphObject *&object, bool &extendedDrawing);

// What the windows install; PlainNewGraphObject unless replaced (owners of special drawings, tests).
TGetNewGraphObjectEvent &DrawToolObjectFactory();
// A handler that calls DrawToolObjectFactory() at each press (so that a later replacement counts).
TGetNewGraphObjectEvent DefaultNewGraphObjectHandler();
