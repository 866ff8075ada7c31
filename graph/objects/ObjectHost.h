#pragma once
// What a drawing object asks of the drawing that holds it: the editing lists, the grips, the
// update block and repaint switches, the undo step of a table edit and the move to another layer.
// The drawing document (graph/document TVectPicture) implements it; an object reaches it through
// its layer (TCustomLayer::GetHost, answered by the document's layers). An object on no layer, or
// on a layer of no drawing, has none and does without.
#include <QString>
#include <QtGlobal>

class TGraphObject;

class TObjectHost {
public:
    virtual ~TObjectHost();
    // An object is about to be freed: the undo steps and the editing lists forget it.
    virtual void ObjectFreed(const TGraphObject *object) = 0;
    // An object leaves its layer: the moving list forgets it, the selection when asked.
    virtual void ForgetObject(TGraphObject *object, bool fromSelection) = 0;
    // An object reports that it was selected (true) or deselected.
    virtual void ReportSelChange(TGraphObject *object, bool selected) = 0;
    // Appends an object that is not listed yet.
    virtual void AddToSelection(TGraphObject *object) = 0;
    virtual void AddToMoving(TGraphObject *object) = 0;
    virtual qint64 SelectionCount() const = 0;
    // The grips of the selection are shown (nothing while updating).
    virtual void ShowGrips() = 0;
    // A grip goes: the drawing no longer drags it.
    virtual void ForgetGrip(const TGraphObject *grip) = 0;
    // The drawing is changed in one block: objects do not repaint on their own meanwhile.
    virtual bool IsUpdating() const = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // Repainting is switched off for the time of a mass change.
    virtual bool RefreshSuppressed() const = 0;
    // The drawing shows the labels of a drawing only (LabelsOnly).
    virtual bool ShowsLabelsOnly() const = 0;
    // The drawing is a block's symbol drawing.
    virtual bool IsBlockSymbol() const = 0;
    // The drawing's kind (0 riser diagram, 1 .. 4 plans and drawing areas, above cross-sections).
    virtual quint8 GetKind() const = 0;
    // Records the former text of an object's cell in the open table of drawing objects.
    virtual void RecordChangeCellUndo(TGraphObject *object, const QString &text, qint32 col, bool addToLast) = 0;
    // Moves an object that may change layers to the user layer of that name, recording the step;
    // refused with a message when there is no such layer (68110) or it is frozen and frozen layers
    // are not opened for moves (68109).
    virtual void MoveObjectToLayer(TGraphObject &object, const QString &layerName) = 0;

    // The editor-wide option: a frame selects only what lies wholly inside.
    static bool &EnclosingSelection();
};
