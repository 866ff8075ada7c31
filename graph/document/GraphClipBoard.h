#pragma once
// The drawing editor's own clipboard: copies of drawing objects kept in layers named like the
// layers they came from, and copies of groups in a group layer "G". Pasting puts copies of the
// copies into the target drawing's layers of the same names (made when missing), moved by the
// paste offset; the clipboard keeps its content, so it can be pasted again. The clipboard owns its
// layers, their objects and both bounds.
//
// Bounds: Bounds is the union of the copies' extents, widened outward to the snap grid when the
// copy came from a selection; ExactBounds is the union before the widening.
#include "graph/objects/UpdateRegion.h"

#include <functional>
#include <memory>
#include <vector>

class TGraphObject;
class TLayer;
class TVectPicture;

class TGraphClipBoard {
public:
    static constexpr qint64 KRefusedText = 2554, KFrozenText = 2555, KMirrorOutsideText = 2618;

    TGraphClipBoard();
    ~TGraphClipBoard();
    TGraphClipBoard(const TGraphClipBoard &) = delete;
    TGraphClipBoard &operator=(const TGraphClipBoard &) = delete;

    TLayer &GroupLayer() const { return *FGroupLayer; }
    const std::vector<std::unique_ptr<TLayer>> &Layers() const { return FLayers; }
    qint32 PasteOffsetX = 0;
    qint32 PasteOffsetY = 0;
    TUpdateRegion Bounds;
    TUpdateRegion ExactBounds;

    // The selected objects that have no group and no parent and may be copied; with a snap step
    // of 2 or more the bounds widen to the grid counted from the drawing's zero point.
    void CopySelection(TVectPicture &picture, qint32 snapStep);
    // Every object of the user layers and of "G" that has no group and no parent, unasked.
    void CopyAll(TVectPicture &picture);
    bool IsEmpty() const { return FLayers.empty(); }
    // Every copy and both bounds move.
    void Offset(qint32 dx, qint32 dy);
    // Copies of the content go into the picture, moved by the paste offset. Without noUndo (and
    // with undo in the picture) they form one paste step (added to the last step when asked).
    // keepStates leaves them unselected; pasted receives the copies when given.
    void PasteInto(TVectPicture &picture, bool addToLast, bool noUndo, bool keepStates,
                   std::vector<TGraphObject *> *pasted = nullptr);
    // Mirror copies beside their own bounds about an axis on the grid of the step (none below 2)
    // through the zero coordinate; false (text 2618 when outside) when nothing was mirrored.
    bool MirrorLeft(qint32 zero, qint32 snap);
    bool MirrorRight(qint32 zero, qint32 snap);
    bool MirrorUp(qint32 zero, qint32 snap);
    bool MirrorDown(qint32 zero, qint32 snap);

    // Called with the source and its new copy after every copy and paste of one object.
    static std::function<void(TGraphObject *source, TGraphObject *copy)> &CopyHook();

private:
    TLayer &LayerNamed(const TLayer &source);
    TGraphObject *CopyObject(TGraphObject *object, TLayer &into);
    TGraphObject *CopyTree(TGraphObject *object);
    void CopyOne(TGraphObject *object);
    bool Mirror(qint32 side, qint32 zero, qint32 snap);

    std::unique_ptr<TLayer> FGroupLayer;
    std::vector<std::unique_ptr<TLayer>> FLayers;
};
