#pragma once
// Pictures and probes the drawing tests share.
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

// A strip of glyphs of size h x h: glyph i is a filled square of colours[i] on a white ground
// with a one-pixel white border.
QImage Strip(int h, const QList<QColor> &colours);
// The columns of a canvas that hold a pixel of the colour (within a tolerance).
QList<int> ColumnsWith(const QImage &image, QRgb colour, int tolerance = 0);
// A list item drawn by DrawTextWithGlyph in black 11-pixel text on a white canvas.
QImage DrawItem(int width, int height, quint32 flags, int glyphWidth, quint32 state, int alignment,
                const QString &text, const QImage &glyph);
