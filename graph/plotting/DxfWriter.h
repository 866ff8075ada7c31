#pragma once
// An ASCII DXF (R12, AC1009) of a drawing for CAD programs. Every user layer becomes a layer with
// the DWG colour nearest to its DXF pen colour, switched off when it is not visible on DXF (or not
// printable, by option); filled objects leave their fill outlines on a companion layer "<name>_FILL"
// coloured by the DXF brush colour (switched off by option). Objects are painted into a recording
// device that turns lines into LINE, polygons, rectangles and zones into closed POLYLINEs, curves
// and ellipses into flattened POLYLINEs and texts into TEXT; circles and circular quarter arcs give
// CIRCLE and ARC; a placed block gives an INSERT of one BLOCK per catalogue entry (named by its DXF
// name, else its symbol), turned, and mirrored by a negative scale. Units are centimetres, Y points
// up.
#include <QByteArray>
#include <QString>

class TVectPicture;

struct TDxfOptions {
    bool TurnOffNotPrintLayers = true;
    bool TurnOffFillLayers = true;
    // Texts keep their horizontal alignment (centre, right) with an alignment point.
    bool UseTextAlignment = false;
};

// The options of the drawing module's configuration (the defaults without one).
TDxfOptions DxfOptionsFromConfig();

// The DXF text of the drawing.
QByteArray DrawingDxfBytes(TVectPicture &picture, const TDxfOptions &options);

// Writes the drawing through SaveFileSafely; a name ending in ".dwg" is refused with a message and
// writes nothing; a name without extension gets ".dxf". False when nothing was written.
bool SaveDrawingAsDxf(TVectPicture &picture, QString &fileName, const TDxfOptions &options, bool keepBackup);

// Layer and block names as DXF accepts them: characters DXF refuses become "_"; empty gives "0".
QString DxfName(const QString &name);
// The DWG colour number 1..255 nearest to a 0x00BBGGRR colour; black gives 7 (black or white by the
// CAD program's background).
qint32 NearestDwgColor(qint32 color);
