#pragma once
// The 16 x 16 glyphs of the drawing actions on the editor's tool bar (and the tool cursors made
// from them): one per object class a class tool draws (filled variants filled), and one for each
// other tool by its action name.
#include <QImage>
#include <QString>

// The glyph of an object class (ObjClass code); a null image for a class without one.
QImage ObjClassGlyph(qint32 classCode);
// The glyph of a drawing action by its name; a null image for an action without one.
QImage DrawingActionGlyph(const QString &actionName);
