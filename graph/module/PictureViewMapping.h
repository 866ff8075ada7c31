#pragma once
// How a small picture view maps a whole drawing, and the references by which texts (hints, fields)
// name a catalogue symbol whose drawing is shown: "¤symbol¤", optionally "¤symbol%Sscale¤".
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class TLinesItem;
class TVectPicture;

// Factor drawing units per pixel, Origin the drawing point at the top-left pixel of the client.
struct TPictureViewMapping {
    double Factor = 1;
    QPoint Origin;
};
// Scale (per cent, 0 = fit) gives 100 / Scale units a pixel; fitting takes the larger of the
// extent's width and height over the client's less one pixel, at least 0.1, widened by Margin per
// cent. The extents are centred in the client.
TPictureViewMapping PictureViewMapping(const QRect &extents, const QSize &client, qint32 scale, qint32 margin);

// The symbol and scale of the reference between the first two "¤" of a text (a doubled "¤" is no
// reference); "%S" (any case) separates the scale, which counts as 1 when missing or undefined.
bool ParseSymbolReference(const QString &text, QString &symbol, double &scale);
// The catalogue item a text references, looked up through the drawing module's picture catalogues.
bool FindCatItemByReference(const QString &text, TLinesItem *&item, double &scale);
// The drawing of the referenced item when it is a block item; false when none.
bool FindPictureByReference(const QString &text, TVectPicture *&picture, double &scale);
