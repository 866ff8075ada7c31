#pragma once
// The drawing library's program-wide state in one place: the colour mode and one-colour value
// that every pen, brush and font goes through, the pen-width switch, the painting switches of
// printing and export, and the editor's grey levels. Code that changes a value for the time of a
// drawing does it through TDrawingSwitch, which restores the old value on every exit, so that no
// painting (and no test) leaves a switch behind.
#include <QPoint>
#include <QRect>
#include <QtGlobal>
#include <unordered_set>

class TCustomLayer;

struct TDrawingContext {
    // Colour mode of pens, brushes and fonts (0 .. 12; other values act as 1).
    quint8 ColorMode = 1;
    // The colour of colour modes 7 and 8 (0x00BBGGRR).
    quint32 SingleColor = 0;
    // Every pen is one device pixel wide.
    bool ZeroPenWidth = false;
    // Plain drawing: no grips, marks or highlight colours.
    bool PlainDrawing = false;
    // Painting goes to a printer or an export file.
    bool Printing = false;
    bool Exporting = false;
    // The areas of an object's labels are added to its update region.
    bool AddLabelAreas = true;
    // Storing drawing objects leaves out their data objects (a construction's own picture).
    bool SuppressDataObjects = false;
    // While a project's drawings are written: exactly the objects in this set store the project
    // item they show (the item's first object that is written, none for items a part stores).
    const std::unordered_set<const void *> *ItemStorers = nullptr;
    // The rectangle overlap test is false also for a rectangle strictly inside the other.
    bool OutlineOnlyOverlap = false;
    // Objects may be moved into frozen layers.
    bool UnfreezeOnMove = false;
    // A deep copy of objects has created a layer.
    bool LayerCreatedByCopy = false;
    // The editor's grey levels in percent: light grey drawing and inactive layers.
    quint8 LightGrayLevel = 80;
    quint8 InactiveLevel = 60;
    // The editor's light grey colour of colour mode 6: round(LightGrayLevel x 2.53) in each channel.
    quint32 LightGrayColor = 0xCACACA;
    // The editor's timer intervals (ms) and the colours of a drawing's internal layers.
    qint32 DrawDelay = 150;
    qint32 PanTimerInterval = 2000;
    qint32 SelectorColor = 0x000000;
    qint32 ConnectorPenColor = 0x000000;
    qint32 ConnectorBrushColor = 0xFFFFFF;
    qint32 GroupFrameColor = 0x000000;
    // Older drawings are being read (objects that convert older geometry ask for it).
    bool ReadingOldDrawing = false;

    // ---- painting
    // The background of the window being painted: hidden objects are drawn in it (0x00BBGGRR).
    qint32 HiddenColor = 0xFFFFFF;
    // The paint-state cache: the drawn state of the last painted object (-1 unknown) and whether
    // the next object must select its layer's style again.
    qint32 LastPaintedState = -1;
    bool ForceLayerStyle = false;
    // Objects outside this rectangle (drawing units, inclusive corners) are not painted.
    QRect ClipRect = DefaultClipRect();
    // Added to every object's position while it is drawn for export or print.
    QPoint ExportOffset;
    QPoint PrintOffset;
    // A drawing is painted fitted into a rectangle (previews, symbols).
    bool FittedPainting = false;
    // While a block drawn by layer is painted: the layer it is placed on, whose style its drawing's
    // objects take where they take their layer's.
    const TCustomLayer *ByLayerStyle = nullptr;
    // Connectors draw small marks.
    bool SmallMarks = false;
    // State changes are not passed on to an object's children.
    bool KeepChildrenState = false;
    // Fonts are drawn with the default output quality.
    bool PlainFont = false;
    // The screen's pixels per inch (the reference of metafiles and font sizes).
    qint32 ScreenPixelsPerInch = 96;

    // The square from -2 x limit to 2 x limit.
    static QRect DefaultClipRect() { return QRect(QPoint(-64000, -64000), QPoint(64000, 64000)); }
};

// The offset of the view origin and the drawing limit, in drawing units.
constexpr qint32 KViewOriginOffset = 16000;
constexpr qint32 KDrawingLimit = 32000;

// The one drawing context of the program (user-interface thread only).
TDrawingContext &DrawingContext();

// Sets a value of the drawing context for the lifetime of the guard, e.g.
//     TDrawingSwitch mode(&TDrawingContext::ColorMode, quint8(7));
template <class T> class TDrawingSwitch {
public:
    TDrawingSwitch(T TDrawingContext::*field, T value) : FField(field), FOld(DrawingContext().*field)
    {
        DrawingContext().*field = value;
    }
    ~TDrawingSwitch() { DrawingContext().*FField = FOld; }
    TDrawingSwitch(const TDrawingSwitch &) = delete;
    TDrawingSwitch &operator=(const TDrawingSwitch &) = delete;

private:
    T TDrawingContext::*FField;
    T FOld;
};
