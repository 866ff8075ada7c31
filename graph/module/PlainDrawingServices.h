#pragma once
// The drawing layer's services for the controls: picture references of hints name live pictures
// by their object id; drawings are fitted and painted into a rectangle; block catalogue entries
// are drawn through their own drawings.
#include "controls/DrawingServices.h"

#include <QImage>
#include <QObject>

// A live graphic that hints can show by its object id.
class TGraphicObject : public QObject {
    Q_OBJECT
public:
    explicit TGraphicObject(const QImage &image = QImage(), bool isBitmap = true, QObject *owner = nullptr)
        : QObject(owner), Image(image), IsBitmap(isBitmap)
    {
    }
    QImage Image;
    bool IsBitmap = true;
};

class TPlainDrawingServices : public TDrawingServices {
public:
    bool FindHintPictureObject(const QString &hint, QObject *&picture, double &scale) override;
    // The catalogue item of the hint's picture reference, found through the picture catalogues.
    bool FindHintPictureCatItem(const QString &hint, TLinesItem *&item, double &scale) override;
    bool IsGraphic(const QObject *picture) const override;
    QImage GraphicImage(const QObject *graphic, bool &isBitmap) const override;
    // A placed picture's raster or bitmap, decoded; none for metafiles and other items.
    QImage ItemGraphic(const TLinesItem *item) const override;
    // Drawings (TVectPicture): fitted into the rectangle with a margin of 5 per cent.
    bool IsVectPicture(const QObject *picture) const override;
    QRect FitRectToPicture(const QObject *vectPicture, const QRect &rect) const override;
    void DrawVectPicture(const QObject *vectPicture, QPainter &painter, const QRect &rect) const override;
    // Block catalogue entries: their drawings fitted with a margin of 10 per cent.
    bool IsBlockItem(const TLinesItem *item) const override;
    QRect FitRectToBlock(const TLinesItem *item, const QRect &rect) const override;
    void DrawBlockItem(const TLinesItem *item, QPainter &painter, const QRect &rect) const override;
    // Catalogue list rows with their blocks.
    void DrawCatItemRowWithBlock(const QObject *control, QPainter &canvas, TLinesItem *item, quint32 state,
                                 const QRect &rect) const override;
};

// Installs the drawing layer's services (start-up).
void InstallGraphServices();
