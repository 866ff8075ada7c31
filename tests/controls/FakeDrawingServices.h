#pragma once
// Drawing services for tests: items and pictures are named in the fake's tables, so that hints
// can refer to them without the drawing layer.
#include "controls/DrawingServices.h"
#include "controls/HintObjects.h"
#include "lib/items/LinesItem.h"
#include "lib/streams/ObjectIds.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <map>

// An item whose picture item can be set.
class TFakeCatItem : public TLinesItem {
public:
    TLinesItem *Picture = nullptr;
    TLinesItem *GetPictureItem() const override { return Picture; }
};

// A graphic or vector picture named by its object id.
class TFakePicture : public QObject {
public:
    explicit TFakePicture(bool vector, QImage image = QImage()) : Vector(vector), Image(std::move(image)) {}
    bool Vector;
    QImage Image;
    // Width to height of a vector picture.
    double Aspect = 1.0;
};

class TFakeDrawingServices : public TDrawingServices {
public:
    // Catalogue references ("CAT.SYMBOL") and the items they name.
    std::map<QString, TLinesItem *> Items;
    // Block items with their width-to-height ratio.
    QHash<const TLinesItem *, double> Blocks;
    QList<const TLinesItem *> InfoShown;
    QList<QRect> DrawnBlocks;
    bool PreviewWhileDrawing = false;

    bool FindHintPictureCatItem(const QString &hint, TLinesItem *&item, double &scale) override
    {
        item = nullptr;
        QString reference;
        if (!ParseHintPictureReference(hint, reference, scale))
            return false;
        const auto it = Items.find(reference);
        if (it == Items.end())
            return false;
        item = it->second;
        return true;
    }
    bool FindHintPictureObject(const QString &hint, QObject *&picture, double &scale) override
    {
        picture = nullptr;
        QString reference;
        if (!ParseHintPictureReference(hint, reference, scale) || !reference.startsWith(QLatin1Char('@')))
            return false;
        picture = ObjectOfId(reference.mid(1).toLongLong());
        return picture != nullptr;
    }
    bool IsBlockItem(const TLinesItem *item) const override { return Blocks.contains(item); }
    QRect FitRectToBlock(const TLinesItem *item, const QRect &rect) const override
    {
        return Fit(rect, Blocks.value(item, 1.0));
    }
    void DrawBlockItem(const TLinesItem *item, QPainter &painter, const QRect &rect) const override
    {
        auto *self = const_cast<TFakeDrawingServices *>(this);
        self->DrawnBlocks.append(rect);
        self->PreviewWhileDrawing = PicturePreviewActive;
        painter.setPen(QPen(Qt::darkBlue, 3));
        painter.drawEllipse(rect);
        painter.drawLine(rect.topLeft(), rect.bottomRight());
    }
    void ShowItemInfo(TLinesItem *item) override { InfoShown.append(item); }
    bool IsVectPicture(const QObject *picture) const override
    {
        auto *p = dynamic_cast<const TFakePicture *>(picture);
        return p && p->Vector;
    }
    bool IsGraphic(const QObject *picture) const override
    {
        auto *p = dynamic_cast<const TFakePicture *>(picture);
        return p && !p->Vector;
    }
    QRect FitRectToPicture(const QObject *vectPicture, const QRect &rect) const override
    {
        auto *p = dynamic_cast<const TFakePicture *>(vectPicture);
        return Fit(rect, p ? p->Aspect : 1.0);
    }
    QImage GraphicImage(const QObject *graphic, bool &isBitmap) const override
    {
        isBitmap = true;
        auto *p = dynamic_cast<const TFakePicture *>(graphic);
        return p ? p->Image : QImage();
    }

    // The rectangle shrunk to a width-to-height ratio, centred.
    static QRect Fit(const QRect &rect, double aspect)
    {
        int w = rect.width(), h = rect.height();
        if (w > h * aspect)
            w = int(h * aspect);
        else
            h = int(w / aspect);
        return QRect(rect.left() + (rect.width() - w) / 2, rect.top() + (rect.height() - h) / 2, w, h);
    }
};

// Installs a fake for the lifetime of a test.
class TFakeDrawingScope {
public:
    TFakeDrawingScope() : Fake(new TFakeDrawingServices), FPrevious(InstallDrawingServices(std::unique_ptr<TDrawingServices>(Fake))) {}
    ~TFakeDrawingScope() { InstallDrawingServices(std::move(FPrevious)); }
    TFakeDrawingServices *Fake;

private:
    std::unique_ptr<TDrawingServices> FPrevious;
};
