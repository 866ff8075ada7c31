#pragma once
// A drawing layer with its objects. The list keeps the order of insertion, which is the painting
// order. A layer owns its objects: freeing the layer frees them. An object lies on one layer at a
// time: AddObject refuses an object that lies on any layer (EGraphError, text 2571).
//
// The objects are a sorted collection whose comparison always answers less-than, so that every
// insertion appends; the record of a layer ends with that collection (count, capacity, delta,
// each object by registration code, then Duplicates and Unsorted) when StoreGraphObjects is set.
// Damaged collections raise the stream's format error; an item that is no drawing object is a
// stream error too.
//
// Older record (read only): short string Name, compact Number, FontName as a 32-byte short string,
// compact FontSize, byte FontStyle code (order 0, 2, 1, 3, 4, 6, 5, 7), Booleans Visible,
// Printable, Frozen, CanRemove, 2 bytes EditOptions, 4 bytes PenColor and BrushColor, compact
// PenWidth, bytes PenStyle and BrushStyle, Booleans StoreGraphObjects and NeedStoreForRes, then
// the older collection when StoreGraphObjects was true. The flags start from 0x004D and each true
// Boolean sets its bit; the Id is -1000 and the character set 1.
#include "graph/document/LayerIndex.h"
#include "graph/objects/CustomLayer.h"
#include "lib/collections/SortedCollection.h"

#include <memory>
#include <utility>
#include <vector>

class TDrawDevice;
class TGraphObject;
class TPictureViews;
class TVectPicture;

// The object list of a layer: insertion order; reading accepts drawing objects only.
class TGraphObjectList : public TCustomSortedCollection {
public:
    using TCustomSortedCollection::TCustomSortedCollection;
    TGraphObject *Object(qint32 index) const;
    // Appends where Insert puts every object (the list keeps insertion order), without its search.
    void Append(TGraphObject *object);
    // Room for count objects.
    void Reserve(qint32 count);
    TStreamableObject *ReadItem(TObjectStream &stream) override;
    TStreamableObject *ReadItemAsResult(TObjectStream &stream) override;
    TStreamableObject *ReadItem16(TObjectStream &stream) override;
    // The spatial index of the objects, told of every object the list takes and lets go of
    // unless the list is quiet (a layer that rebuilds the list tells the index itself).
    TLayerIndex &Index() const { return *FIndex; }
    void SetQuiet(bool value) { FQuiet = value; }

protected:
    void Notify(TStreamableObject *item, TObjectCollectionOperation operation) override;

private:
    std::unique_ptr<TLayerIndex> FIndex = std::make_unique<TLayerIndex>(*this);
    bool FQuiet = false;
};

// While one lives, the layers answer their queries by walking every object (the tests compare
// both answers).
class TFullScanScope {
public:
    TFullScanScope();
    ~TFullScanScope();
    TFullScanScope(const TFullScanScope &) = delete;
    TFullScanScope &operator=(const TFullScanScope &) = delete;
    static bool Active();
};


class TLayer : public TCustomLayer {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TLayer();
    explicit TLayer(qint32 id);
    ~TLayer() override;

    // The drawing's windows, when the layer belongs to a drawing.
    TPictureViews *GetPicture() const override { return FPicture; }
    void SetPictureField(TPictureViews *picture) { FPicture = picture; }
    // The drawing document the layer belongs to, none without one.
    TVectPicture *GetVectPicture() const;
    TObjectHost *GetHost() const override;
    bool HasObjectList() const override { return true; }

    qint32 Count() const { return FObjects->Count(); }
    TGraphObject *At(qint32 index) const { return FObjects->Object(index); }
    TGraphObjectList &ObjectList() const { return *FObjects; }
    // The objects as they stand now (a copy to walk while the list may change).
    std::vector<TGraphObject *> Snapshot() const;

    // ---- stored forms
    // The current record, then the objects when StoreGraphObjects is set (else an empty, unsorted
    // list); every object read is bound to the layer and pulled into the drawing area.
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    // The current record; the objects in the result form when NeedStoreForRes, else plain.
    void StoreAsResult(TObjectStream &stream) override;
    // The older record (above).
    void LoadOld(TObjectStream &stream) override;

    // Appends the object and binds it to the layer when the object agrees; an object that lies on
    // a layer already raises EGraphError (text 2571) and nothing changes.
    bool AddObject(TGraphObject *object) override;
    // Takes the object out of the list and clears its layer reference; the object is not freed.
    void RemoveObject(TGraphObject *object, bool fromSelection = false) override;
    // The place of the object in the list, -1 when it is not there.
    qint32 IndexOfObject(const TGraphObject *object) const;
    // Binds the object at the place (appended beyond the end); refused as AddObject.
    bool InsertObject(TGraphObject *object, qint32 index);
    // Takes every object that carries the edit-list mark out in one pass and clears its mark (the
    // drawing is not told); answers each with its place before the pass, in list order.
    std::vector<std::pair<TGraphObject *, qint32>> TakeMarkedObjects(quint8 mark);
    // Puts objects back at the places they had before one such pass (ascending places).
    void RestoreObjects(std::vector<std::pair<TGraphObject *, qint32>> entries);
    // The same for an editable object only.
    void RemoveEditableObject(TGraphObject *object, bool fromSelection = false);
    // Removes and frees an editable object.
    void DeleteObject(TGraphObject *object);
    // Empties the list without freeing; the objects lose their layer reference.
    void ClearObjects();
    // Frees every object, last first (the layer is unfrozen; its visibility stays as it was).
    void FreeObjects();
    bool ContainsObject(const TGraphObject *object) const override;

    // PenWidth and FontSize scale, then every object.
    void ScaleBy(double fx, double fy);
    void MirrorH(qint32 x);
    void MirrorV(qint32 y);
    // Objects whose identifiers run in list order: the object at id - first when its id matches,
    // else a search; none for ids outside the first and last identifier.
    TGraphObject *FindObjectById(qint32 id) const;
    // The first object whose IdStr is the upper-cased text.
    TGraphObject *FindObjectByIdStr(const QString &text) const;
    TGraphObject *FindObjectByClass(qint32 code) const;
    // Every object's after-load step; then the list drops empty entries.
    void AfterLoad();
    void ResolveAfterLoad();
    // The nearest object to the point (never the reference itself), the later one of equally
    // near objects; locked objects only when locked is set (with a locked reference: only
    // then), unlocked ones only when it is not.
    TGraphObject *FindNearestObject(qint32 x, qint32 y, bool locked, qint32 precision,
                                    const TGraphObject *reference) const;
    // The smallest defined distance of an object from the point, 2147483647 without one.
    qint32 NearestDistance(qint32 x, qint32 y) const;
    // The objects that may meet the rectangle (drawing units, inclusive corners) or lie within
    // reach of it, in list order: the spatial index's candidates; every object for an invalid
    // rectangle. A caller that tests each candidate as it would test every object gets the same
    // answer.
    std::vector<TGraphObject *> ObjectsNear(const QRect &area) const;
    // The same for corners beyond the stored coordinates' range (strips along an axis).
    std::vector<TGraphObject *> ObjectsNear(qint64 left, qint64 top, qint64 right, qint64 bottom) const;
    // The candidates of either of two rectangles (left, top, right, bottom), in list order.
    std::vector<TGraphObject *> ObjectsNearEither(const qint64 (&a)[4], const qint64 (&b)[4]) const;
    void ObjectExtentChanged(TGraphObject &object) override;
    // Scales (options 1 along X, 2 along Y) or moves (0x0400 along X, 0x0800 along Y) every
    // object whose move-scale identifier is the upper-cased idStr, every object when it is empty.
    void ScaleByMoveScaleId(const QString &idStr, double fx, double fy);
    // Unlinks the data object of every object.
    void ClearDataObjects();
    // While the layer is visible, every object gets the value through its broadcast handler.
    void Broadcast(void *value);
    // Repaints the object in the drawing's windows while the layer is visible.
    void RepaintObject(TGraphObject *object) override;

    // ---- painting (scale: drawing units per device pixel)
    // A visible layer with objects: every object neither hidden nor moving that meets the
    // drawing context's clip rectangle, in colour mode 9 when inactive (and the mode is below 2).
    void Paint(TDrawDevice &device, double scale);
    // Every visible object meeting the clip (shifted back by the print offset) in the layer's own
    // style, shifted by the print offset, in the colour mode given.
    void PaintForPrint(TDrawDevice &device, quint8 colourMode);
    // Every object not hidden by an owner (only selected ones when asked) in state 1 shifted by
    // the export offset; the layer's visibility is not asked.
    void PaintForExport(TDrawDevice &device, bool selectedOnly);

    bool IsUserOrDefault() const { return GetUserLayer() || GetId() == 0; }
    // Removable, or any layer of a block's symbol drawing.
    bool IsListed() const;
    // TreatAsAmpty or no objects.
    bool IsEmpty() const override;
    void Changed() override;
    void AssignIndex(qint32 &counter) override;
    void AssignRefNumber(qint32 &counter) override;

protected:
    bool DrawingZeroPoint(qint32 &x, qint32 &y) const override;
    // A copy of the settings, without objects, belonging to no drawing.
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // Binds the objects read and pulls them into the drawing area.
    void AdoptLoadedObjects();
    void NormalizeCapacity();
    void NewObjectList(bool unsorted);

    std::unique_ptr<TGraphObjectList> FObjects;
    TPictureViews *FPicture = nullptr;
};
