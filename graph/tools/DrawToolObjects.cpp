/*
 * Creates the object that belongs to a drawing tool when a drawing window asks for one. The
 * windows call the handler from DefaultNewGraphObjectHandler, which looks up the replaceable
 * factory at each call; unless replaced, that is PlainNewGraphObject, which checks the picture and
 * the layer and lets NewToolObject choose the class by mode. The new object is not yet in any
 * layer and belongs to the caller. The flag for extended drawing tells the window whether the
 * mouse goes on stretching it.
 */
#include "graph/tools/DrawToolObjects.h"

#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/shapes/ArcObject.h"
#include "graph/shapes/DimObject.h"
#include "graph/shapes/EllipseObject.h"
#include "graph/shapes/GraphTabObject.h"
#include "graph/shapes/LabelObject.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/OrdinateObject.h"
#include "graph/shapes/PointObject.h"
#include "graph/shapes/PolyBezierObject.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/shapes/RelativePointObjects.h"
#include "graph/shapes/TextObject.h"
#include "graph/shapes/TrapeziumObject.h"
#include "graph/shapes/TriangleObject.h"

namespace {
// Options of the object being inserted that its placed copies do not keep.
constexpr quint32 KInsertingOptions = 0x4000 | 0x0001 | 0x2000 | 0x8000;

// A chain of one vertex at the point; the drawing tools add the rubber vertex at the first move.
template <class T> T *NewChain(const QPoint &point, bool filled)
{
    auto *chain = new T(point.x(), point.y());
    if (filled)
        chain->SetFilled(true);
    return chain;
}

// A copy of the object being inserted, moved onto the point.
TGraphObject *CopyOfInserting(const QPoint &point)
{
    TGraphObject *inserting = GlobalDrawConfig().GetInsertingObject();
    // Without an object being inserted there is nothing to copy, and the press places nothing.
    if (!inserting)
        return nullptr;
    TStreamableObject *target = nullptr;
    inserting->GetCopy(target);
    auto *copy = dynamic_cast<TGraphObject *>(target);
    if (!copy) {
        // GetCopy hands over a new object, so one that is no graph object must be freed here.
        delete target;
        return nullptr;
    }
    copy->SetObjOptions(copy->GetObjOptions() & ~KInsertingOptions);
    // The copy starts where the inserting object stands, so it is moved by the difference and not
    // by the point itself. From (40, 10) to the point (100, 50) that is (60, 40).
    copy->MoveBy(point.x() - copy->GetX(), point.y() - copy->GetY());
    return copy;
}
} // namespace

// The caller owns the result, which may be null. The flag is cleared first, so a mode that does
// not set it counts as placed by a single click.
TGraphObject *NewToolObject(quint8 selMode, const QPoint &point, bool &extendedDrawing)
{
    const qint32 x = point.x(), y = point.y();
    extendedDrawing = false;
    switch (selMode) {
    case 1: return new TPointObject(x, y);
    case 2: extendedDrawing = true; return new TLineObject(x, y, x, y);
    case 3:
    case 4: {
        // The mouse draws its base; the apex stays 10 units off the start for its grip.
        auto *triangle = new TTriangleObject(x, y);
        triangle->SetFilled(selMode == 4);
        extendedDrawing = true;
        return triangle;
    }
    case 5:
    case 6: {
        auto *rectangle = new TRectangleObject(x, y, x, y);
        rectangle->SetFilled(selMode == 6);
        extendedDrawing = true;
        return rectangle;
    }
    case 7:
    case 8: extendedDrawing = true; return NewChain<TPolyLineObject>(point, selMode == 8);
    case 9:
    case 10: extendedDrawing = true; return NewChain<TPolyBezierObject>(point, selMode == 10);
    case 11:
    case 12: {
        auto *arc = new TArcObject(x, y, x, y);
        arc->SetFilled(selMode == 12);
        extendedDrawing = true;
        return arc;
    }
    case 13:
    case 14:
    case 15:
    case 16: {
        // The four modes combine two choices: 14 and 16 pass true to the constructor, 15 and 16
        // are filled. Mode 16 therefore gets both.
        auto *arc = new TArc2Object(x, y, x, y, selMode == 14 || selMode == 16);
        arc->SetFilled(selMode >= 15);
        extendedDrawing = true;
        return arc;
    }
    case 17:
    case 18: {
        auto *ellipse = new TEllipseObject(x, y, x, y);
        ellipse->SetFilled(selMode == 18);
        extendedDrawing = true;
        return ellipse;
    }
    case 19:
    case 20:
    case 21: {
        auto *text = new TTextObject(x, y);
        // Mode 19 is plain text, 20 gets a frame, 21 a frame and a fill.
        text->SetFramed(selMode >= 20);
        text->SetFilled(selMode == 21);
        return text;
    }
    case 23: extendedDrawing = true; return new TTextLabelObject(x, y, x, y);
    case 24:
    case 27: return CopyOfInserting(point);
    case 26: return new TGraphTabObject(x, y);
    case 28: return new TOrdinate0Object(x, y);
    case 29: return new TOrdinateObject(x, y);
    case 30:
    case 31: extendedDrawing = true; return new TDimObject(x, y, x, y, selMode);
    case 34: return new TRelativeConnectionPointObject(x, y);
    case 35: return new TRelativeSimpleInsertionPointObject(x, y);
    case 36: return new TRelativeInsertionPointObject(x, y);
    case 37: return new TRelativeMirrorHPointObject(x, y);
    case 38: return new TRelativeMirrorVPointObject(x, y);
    case 39: return new TRelativeRotatePointObject(x, y);
    case 54:
    case 55: {
        auto *trapezium = new TTrapeziumObject(x, y);
        trapezium->SetFilled(selMode == 55);
        return trapezium;
    }
    case 56: extendedDrawing = true; return NewChain<TDividePolyLineObject>(point, false);
    case 57: {
        auto *selector = new TRelativeSelectorPointObject(x, y);
        selector->SetTyp(GlobalDrawConfig().GetNewObjectTyp());
        return selector;
    }
    default: return nullptr;
    }
}

void PlainNewGraphObject(TVectPicture *picture, quint8 selMode, QPoint point, TLayer *&layer,
                         TGraphObject *&object, bool &extendedDrawing)
{
    // Both results are set before the early returns, so a refused call leaves no old values with
    // the caller.
    object = nullptr;
    extendedDrawing = false;
    if (!picture || picture->GetReadOnly())
        return;
    // A layer chosen by the caller is kept. Only a null one is replaced by the current layer, and
    // the caller sees the replacement through the reference.
    if (!layer)
        layer = picture->GetCurLayer();
    if (!layer)
        return;
    object = NewToolObject(selMode, point, extendedDrawing);
}

TGetNewGraphObjectEvent &DrawToolObjectFactory()
{
    // The reference leads to the one stored handler, so assigning to it replaces the factory for
    // every window that uses the default handler.
    static TGetNewGraphObjectEvent factory = PlainNewGraphObject;
    return factory;
}

TGetNewGraphObjectEvent DefaultNewGraphObjectHandler()
{
    return [](TVectPicture *picture, quint8 selMode, QPoint point, TLayer *&layer, TGraphObject *&object,
              bool &extendedDrawing) {
        // An empty factory is skipped, and the caller's variables then stay as they were.
        if (const TGetNewGraphObjectEvent &factory = DrawToolObjectFactory())
            factory(picture, selMode, point, layer, object, extendedDrawing);
    };
}
