#pragma once
// A drawing layer with its objects. The list keeps the order of insertion, which is the painting
// order. A layer owns its objects: freeing the layer frees them. An object lies on one layer at a
// time: AddObject refuses an object that lies on any layer (EGraphError, text 2571).
#include "graph/CustomLayer.h"

#include <vector>

class TGraphObject;
class TPictureViews;

class TLayer : public TCustomLayer {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TLayer();
    explicit TLayer(qint32 id);
    ~TLayer() override;

    // The drawing's windows, when the layer belongs to a drawing.
    TPictureViews *GetPicture() const { return FPicture; }
    void SetPictureField(TPictureViews *picture) { FPicture = picture; }

    qint32 Count() const { return qint32(FObjects.size()); }
    TGraphObject *At(qint32 index) const { return FObjects.at(size_t(index)); }
    const std::vector<TGraphObject *> &Objects() const { return FObjects; }

    // Appends the object and binds it to the layer when the object agrees; an object that lies on
    // a layer already raises EGraphError (text 2571) and nothing changes.
    bool AddObject(TGraphObject *object);
    // Takes the object out of the list and clears its layer reference; the object is not freed.
    void RemoveObject(TGraphObject *object, bool fromSelection = false);
    // The same for an editable object only.
    void RemoveEditableObject(TGraphObject *object, bool fromSelection = false);
    // Removes and frees an editable object.
    void DeleteObject(TGraphObject *object);
    // Empties the list without freeing; the objects lose their layer reference.
    void ClearObjects();
    // Frees every object, last first (the layer is unfrozen; its visibility stays as it was).
    void FreeObjects();
    bool ContainsObject(const TGraphObject *object) const;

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
    // The nearest object to the point (never the reference itself); see the header of the unit.
    TGraphObject *FindNearestObject(qint32 x, qint32 y, bool locked, qint32 precision,
                                    const TGraphObject *reference) const;
    // Scales (options 1 along X, 2 along Y) or moves (0x0400 along X, 0x0800 along Y) every
    // object whose move-scale identifier is the upper-cased idStr, every object when it is empty.
    void ScaleByMoveScaleId(const QString &idStr, double fx, double fy);
    // Unlinks the data object of every object.
    void ClearDataObjects();
    // Repaints the object in the drawing's windows while the layer is visible.
    void RepaintObject(TGraphObject *object);

    bool IsUserOrDefault() const { return GetUserLayer() || GetId() == 0; }
    bool IsListed() const { return GetCanRemove(); }
    // TreatAsAmpty or no objects.
    bool IsEmpty() const override;
    void Changed() override;
    void AssignIndex(qint32 &counter) override;

protected:
    // A copy of the settings, without objects, belonging to no drawing.
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::vector<TGraphObject *> FObjects;
    TPictureViews *FPicture = nullptr;
};
