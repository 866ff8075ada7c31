#pragma once
// What catalogue items need of block items (drawn symbols), which the drawing layers supply:
// a block item implements ICatBlockItem beside its catalogue item class, and the drawing layers
// install CatBlockServices() (new block items, the block-catalogue file format, the default blocks
// of item types, the drawing module's default block). Without an installer there are no block
// items: nothing is made, found or written.
#include <QRectF>

#include <functional>
#include <memory>

class QPainter;
class TCatItem;
class TCustomLookUpItem;
class TFileVerInfo;
class TLinesItem;

// Data a composing module attaches to a block: copied with the block, freed with it.
class TBlockAddData {
public:
    virtual ~TBlockAddData();
    virtual std::unique_ptr<TBlockAddData> Clone() const = 0;
};

class ICatBlockItem {
public:
    virtual ~ICatBlockItem();
    // The extents of the block's vector picture (drawing units).
    virtual QRectF PictureExtents() const = 0;
    // Draws the vector picture into the rectangle.
    virtual void DrawPicture(QPainter &painter, const QRectF &rect) const = 0;
    // Marked for the riser diagram and for floor plans.
    virtual bool ForDiagram() const { return false; }
    virtual bool ForPlan() const { return false; }
    // The pre-built mirrored copy for the two mirror flags; none stands for the block itself.
    virtual TLinesItem *MirroredBlock(bool vertical, bool horizontal) const { return nullptr; }
    // The original of a mirrored copy; none for an original.
    virtual TLinesItem *OriginalBlock() const { return nullptr; }

    // ---- composing blocks
    // A copy of the block (its drawing, points and attached data) as a new catalogue item owned by
    // the caller; none when the block cannot be copied.
    virtual TCatItem *CopyBlock() const { return nullptr; }
    // Stretches the drawing horizontally by the factor; the vertical scale stays.
    virtual void ScaleHorizontally(double factor) {}
    // Inserts the block as a linked block at the point, its connection and reference points copied
    // (numbered on from those the block has).
    virtual void InsertLinkedBlock(TLinesItem *block, const QPointF &at) {}
    // Recomputes what the block derives from its drawing (extents, points).
    virtual void RefreshDerivedData() {}
    virtual TBlockAddData *AddData() const { return nullptr; }
    virtual void SetAddData(std::unique_ptr<TBlockAddData> data) {}
};

// A block for the mirror flags: its mirrored copy; the item itself without one or when it is no block.
TLinesItem *MirroredBlockOf(TLinesItem *block, bool vertical, bool horizontal);

struct TCatBlockServices {
    // A new, empty block item of a drawing kind; owned by the caller.
    std::function<TCatItem *(qint32 kind)> NewBlockItem;
    // The signatures of the block-catalogue file (pictures and blocks).
    std::function<TFileVerInfo *()> BlockCatalogueFormat;
    // The default block of an entry of an item-type look-up: the diagram block, or with forPlan
    // the floor-plan block; none when the entry holds none.
    std::function<TLinesItem *(const TCustomLookUpItem *typeEntry, bool forPlan)> TypeDefaultBlock;
    // The drawing module's default block.
    std::function<TLinesItem *()> DefaultBlock;
};
TCatBlockServices &CatBlockServices();

// Whether the item is a block item.
bool IsCatBlockItem(const TLinesItem *item);

// The rectangle shrunk to the proportions of the extents and centred in it; the rectangle itself
// for empty extents.
QRectF FitRectToExtents(const QRectF &rect, const QRectF &extents);

// The program-wide read-only drawing switch, read by the drawing code.
bool &ReadOnlyDrawingSwitch();

// Sets the read-only drawing switch for its lifetime.
class TReadOnlyDrawingScope {
public:
    TReadOnlyDrawingScope()
        : FPrevious(ReadOnlyDrawingSwitch())
    {
        ReadOnlyDrawingSwitch() = true;
    }
    ~TReadOnlyDrawingScope() { ReadOnlyDrawingSwitch() = FPrevious; }
    TReadOnlyDrawingScope(const TReadOnlyDrawingScope &) = delete;
    TReadOnlyDrawingScope &operator=(const TReadOnlyDrawingScope &) = delete;

private:
    bool FPrevious;
};
