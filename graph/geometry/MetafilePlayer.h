#pragma once
// Plays an enhanced (EMF) or Windows (WMF, with or without the placeable header) metafile onto a
// painter: its frame (the EMF header's bounds, the WMF placeable bounds or window) is fitted into
// the target rectangle (a negative width or height mirrors it). Pens, brushes, fonts and text
// colours go through the drawing context's colour mode; without fills brushes are left out.
// Polygons, polylines, poly-polygons, rectangles, ellipses and texts are drawn; records the player
// does not know are skipped; data that breaks off or lies about its sizes stops the playing.
#include <QByteArray>
#include <QRectF>

class QPainter;

struct TMetafilePlayOptions {
    bool Fills = true;
};

// False when the data is no metafile or breaks off (what came before is drawn).
bool PlayMetafile(QPainter &painter, const QByteArray &bytes, const QRectF &target,
                  const TMetafilePlayOptions &options = {});

// The frame the player fits into the target, in the metafile's logical units; empty for data
// that is no metafile.
QRectF MetafileFrame(const QByteArray &bytes);
