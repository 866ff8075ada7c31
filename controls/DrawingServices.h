#pragma once
// What the controls need of the drawing document and of the symbols and pictures, which live in a
// higher layer: finding the picture a hint refers to, fitting and drawing block symbols, vector
// pictures and graphics, and the picture-preview switch. The drawing layer installs its
// implementation at start-up; until then the base answers "nothing found" and draws nothing. Picture
// references "@number" go through the object-id registry, so a freed picture is never reached.
// Tests install a fake.
#include <QImage>
#include <QRect>
#include <QString>
#include <memory>

class QObject;
class QPainter;
class TLinesItem;

class TDrawingServices {
public:
    virtual ~TDrawingServices();

    // The catalogue item named by the picture reference of a hint text, with its scale (1 when
    // none); false when the text has no such reference or the item is not found.
    virtual bool FindHintPictureCatItem(const QString &hint, TLinesItem *&item, double &scale);
    // The live picture object (graphic or vector picture) named by a hint's picture reference.
    virtual bool FindHintPictureObject(const QString &hint, QObject *&picture, double &scale);

    // ---- catalogue items
    // True for a block item (an item with a drawing of its own).
    virtual bool IsBlockItem(const TLinesItem *item) const { return false; }
    // The rectangle shrunk to the proportions of the block's drawing.
    virtual QRect FitRectToBlock(const TLinesItem *item, const QRect &rect) const { return rect; }
    virtual void DrawBlockItem(const TLinesItem *item, QPainter &painter, const QRect &rect) const {}
    // Paints a row of a catalogue list (control: the list; state: TItemDrawState bits) with the
    // item's block below its symbol; the base paints nothing.
    virtual void DrawCatItemRowWithBlock(const QObject *control, QPainter &canvas, TLinesItem *item, quint32 state,
                                         const QRect &rect) const
    {
    }
    // A catalogue picture item that is a graphic: its image; a null image otherwise.
    virtual QImage ItemGraphic(const TLinesItem *item) const { return {}; }
    // Opens the item's information window.
    virtual void ShowItemInfo(TLinesItem *item) {}

    // ---- picture objects
    virtual bool IsVectPicture(const QObject *picture) const { return false; }
    virtual bool IsGraphic(const QObject *picture) const { return false; }
    virtual QRect FitRectToPicture(const QObject *vectPicture, const QRect &rect) const { return rect; }
    virtual void DrawVectPicture(const QObject *vectPicture, QPainter &painter, const QRect &rect) const {}
    // The image of a graphic; IsBitmap tells a bitmap (drawn transparently) from other graphics.
    virtual QImage GraphicImage(const QObject *graphic, bool &isBitmap) const
    {
        isBitmap = false;
        return {};
    }

    // The drawing module's picture-preview switch.
    bool PicturePreviewActive = false;
    // The row height of lists that show blocks, in pixels.
    int BlockRowHeight = 100;
};

// The installed services (the base until the drawing layer installs its own).
TDrawingServices &DrawingServices();
// Installs services; none restores the base. Answers the services installed before.
std::unique_ptr<TDrawingServices> InstallDrawingServices(std::unique_ptr<TDrawingServices> services);

// Sets the picture-preview switch for its lifetime and restores the previous value afterwards.
class TPicturePreviewScope {
public:
    TPicturePreviewScope() : FPrevious(DrawingServices().PicturePreviewActive)
    {
        DrawingServices().PicturePreviewActive = true;
    }
    ~TPicturePreviewScope() { DrawingServices().PicturePreviewActive = FPrevious; }
    TPicturePreviewScope(const TPicturePreviewScope &) = delete;
    TPicturePreviewScope &operator=(const TPicturePreviewScope &) = delete;

private:
    bool FPrevious;
};
