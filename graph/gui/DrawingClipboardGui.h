#pragma once
// The SVG form of a drawing copied to the clipboard (Qt Svg's generator), installed at start-up.
#include <QByteArray>

class TVectPicture;

// The drawing (or its selection) as SVG, ten drawing units a pixel.
QByteArray DrawingAsSvg(TVectPicture &picture, bool selectedOnly);
void InstallDrawingClipboardSvg();
