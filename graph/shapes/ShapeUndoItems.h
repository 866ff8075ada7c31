#pragma once
// The undo steps of shape edits: a label dragged, a vertex cut into or glued out of a polyline or
// curve. The shapes and the drawing tools record them in a drawing's undo stack (TPictureUndo).
#include "graph/document/DrawUndoItems.h"

#include <QPoint>

// A single label dragged: the part taken (0 the whole label, 1 the leader, 2 the text), the side
// of its text before the drag and the offset that takes it back.
class TUndoMoveLabel : public TDrawUndoItem {
public:
    QString GetCaption() const override;
    std::unique_ptr<TDrawUndoItem> CreateInverse(TVectPicture &document) override;
    bool RefersTo(const TGraphObject *object) const override { return object && object == Label; }
    void Execute(bool fromUndoStack, TVectPicture &document) override;
    void Forget(const TGraphObject *object) override;
    TGraphObject *Label = nullptr;
    quint8 Part = 0;
    quint8 Side = 0;
    qint32 DX = 0, DY = 0;
};

// A vertex a cut inserted into a polyline or curve: undoing removes it again.
class TUndoCatObject : public TDrawUndoItem {
public:
    static constexpr qint64 KCutText = 2677, KGlueText = 2678;
    TUndoCatObject(TGraphObject *object, qint32 index) : Object(object), Index(index) {}
    QString GetCaption() const override;
    QString GetReverseCaption() const override;
    // A glue step of the vertex as it stands (with its control points for a curve).
    std::unique_ptr<TDrawUndoItem> CreateInverse(TVectPicture &document) override;
    bool RefersTo(const TGraphObject *object) const override { return object && object == Object; }
    void Execute(bool fromUndoStack, TVectPicture &document) override;
    void Forget(const TGraphObject *object) override;
    TGraphObject *Object;
    qint32 Index;
};

// A vertex gluing removed, relative to the object's position: undoing inserts it again.
class TUndoGlueObject : public TDrawUndoItem {
public:
    TUndoGlueObject(TGraphObject *object, qint32 y, qint32 x, qint32 index) : Object(object), X(x), Y(y), Index(index) {}
    QString GetCaption() const override;
    QString GetReverseCaption() const override;
    std::unique_ptr<TDrawUndoItem> CreateInverse(TVectPicture &document) override;
    bool RefersTo(const TGraphObject *object) const override { return object && object == Object; }
    void Execute(bool fromUndoStack, TVectPicture &document) override;
    void Forget(const TGraphObject *object) override;
    TGraphObject *Object;
    qint32 X, Y;
    qint32 Index;

protected:
    // The vertex is back at its index (control points too for a curve).
    virtual void Restore();
};

// A node of a curve with the control points before and after it (relative to the position).
class TUndoGlueBezierObject : public TUndoGlueObject {
public:
    using TUndoGlueObject::TUndoGlueObject;
    QPoint Before;
    QPoint After;

protected:
    void Restore() override;
};
