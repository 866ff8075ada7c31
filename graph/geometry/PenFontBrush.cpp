/*
 * Reads and writes a drawing object's pen, brush and font settings as one fixed run of values, so
 * that Load takes back what Store put out.
 */
#include "graph/geometry/PenFontBrush.h"

#include "lib/streams/ObjectStream.h"

void TPenFontBrush::Load(TObjectStream &stream)
{
    PenColor = stream.ReadInteger();
    PenWidth = stream.ReadInteger();
    PenStyle = stream.ReadInteger();
    BrushColor = stream.ReadInteger();
    BrushStyle = stream.ReadInteger();
    FontColor = stream.ReadInteger();
    FontName = stream.ReadString();
    FontSize = stream.ReadInteger();
    FontStyle = stream.ReadInteger();
    FontCharSet = stream.ReadInteger();
}

void TPenFontBrush::Store(TObjectStream &stream) const
{
    // The order must match Load's: two swapped integers would land in the wrong fields without an
    // error.
    stream.WriteInteger(PenColor);
    stream.WriteInteger(PenWidth);
    stream.WriteInteger(PenStyle);
    stream.WriteInteger(BrushColor);
    stream.WriteInteger(BrushStyle);
    stream.WriteInteger(FontColor);
    stream.WriteString(FontName);
    stream.WriteInteger(FontSize);
    stream.WriteInteger(FontStyle);
    stream.WriteInteger(FontCharSet);
}
