#pragma once
// The line a picture-manager command or the sheet gluer asks the user for: a command frame whose
// code tells what the line means (1 and 2 scale horizontally and vertically, 3 and 4 straighten
// horizontally and vertically, 11 to 13 glue lines). It is drawn as a line from (X, Y) to
// (X + DX, Y + DY) with the editor's system blocks as markers at its ends and middle.
#include "graph/shapes/CommandGraphObject.h"

#include <QColor>

class TDrawnBlock;

class TPicManCommandObject : public TCommandGraphObject {
public:
    enum : quint8 { pcScaleH = 1, pcScaleV = 2, pcAlignH = 3, pcAlignV = 4, pcGlue1 = 11, pcGlue2 = 12, pcGlue = 13 };

    TPicManCommandObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2, quint8 command);

    // The line colour of the code; invalid for codes that take the layer's pen.
    static QColor LineColor(quint8 command);
    // The symbol of the middle marker ("" for none).
    static QString MiddleSymbol(quint8 command);
    // The symbol of the end markers.
    static QString EndSymbol(quint8 command);

    void Draw(TDrawDevice &device, double scale) const override;
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    qint32 DistanceTo(qint32 x, qint32 y) const override;

private:
    // Each marker: its block, place and turn (a mirrored end is turned by pi).
    struct TMarker {
        TDrawnBlock *Block;
        QPoint At;
        double Angle;
    };
    std::vector<TMarker> Markers(bool withMiddle) const;
};
