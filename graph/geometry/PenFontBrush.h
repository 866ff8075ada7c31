#pragma once
// A drawing object's own pen, font and brush. A field of -1 (an empty font name) takes the
// layer's value; BrushColor -2 takes the pen's colour.
//
// Stored record, 38 bytes and two per character of the name: int32 PenColor, PenWidth, PenStyle,
// BrushColor, BrushStyle, FontColor, string FontName, int32 FontSize, FontStyle, FontCharSet.
#include <QString>

class TObjectStream;

class TPenFontBrush {
public:
    qint32 PenColor = -1;
    qint32 BrushColor = -1;
    qint32 PenWidth = -1;
    qint32 PenStyle = -1;
    qint32 BrushStyle = -1;
    qint32 FontColor = -1;
    QString FontName;
    qint32 FontSize = -1;
    qint32 FontStyle = -1;
    qint32 FontCharSet = -1;

    void Load(TObjectStream &stream);
    void Store(TObjectStream &stream) const;

    bool IsPenDefault() const { return PenColor == -1 && PenWidth == -1 && PenStyle == -1; }
    bool IsBrushDefault() const { return BrushColor == -1 && BrushStyle == -1; }
    bool IsFontDefault() const
    {
        return FontColor == -1 && FontSize == -1 && FontStyle == -1 && FontCharSet == -1 && FontName.isEmpty();
    }
    bool IsDefault() const { return IsPenDefault() && IsBrushDefault() && IsFontDefault(); }
    bool operator==(const TPenFontBrush &other) const = default;
};
