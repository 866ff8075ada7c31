/*
 * Carries out and reverses edits to a drawing's shapes: a label moved, a vertex cut into a line or
 * curve, and a vertex glued out of it. CreateInverse belongs before Execute, since for a label or
 * a cut it reads the side or the vertex that Execute then changes. The cut and glue steps create
 * each other as inverses, so undo and redo alternate between them. Once Forget has cleared the
 * object pointer, Execute returns without touching the picture.
 */
#include "graph/shapes/ShapeUndoItems.h"

#include "graph/document/VectPicture.h"
#include "graph/shapes/LabelObject.h"
#include "graph/shapes/PolyBezierObject.h"
#include "lib/text/NumberedTexts.h"

namespace {
constexpr qint64 KMoveLabelText = 2669;
} // namespace

QString TUndoMoveLabel::GetCaption() const { return LoadNumberedText(KMoveLabelText); }

std::unique_ptr<TDrawUndoItem> TUndoMoveLabel::CreateInverse(TVectPicture &)
{
    auto inverse = std::make_unique<TUndoMoveLabel>(*this);
    if (auto *label = dynamic_cast<TCustomLabelObject *>(Label))
        inverse->Side = label->GetPosition();
    // The copy keeps label and part; only the way back is turned round, so an offset of (30, -5)
    // becomes (-30, 5).
    inverse->DX = -DX;
    inverse->DY = -DY;
    return inverse;
}

void TUndoMoveLabel::Execute(bool, TVectPicture &document)
{
    auto *label = dynamic_cast<TCustomLabelObject *>(Label);
    if (!label)
        return;
    document.DeselectAll(nullptr, false);
    // Erased while the label still has its old geometry, before the move changes it.
    label->Erase(nullptr);
    label->SetPickedPart(Part);
    label->BeginMove();
    if (DX != 0 || DY != 0)
        label->MoveWithLabels(label->GetX() + DX, label->GetY() + DY, DX, DY);
    // Stored after the move, so that the recorded side replaces whatever side the move left.
    label->StorePosition(Side);
    label->StoreState(TGraphObject::stNormal);
    label->GeometryChanged();
    label->Select();
    label->MoveFinished();
    document.ClearMoving();
    label->Repaint();
}

void TUndoMoveLabel::Forget(const TGraphObject *object)
{
    if (object == Label)
        Label = nullptr;
}

namespace {
// The object takes the normal state, repaints and is selected.
void ShowChangedObject(TGraphObject *object)
{
    object->StoreState(TGraphObject::stNormal);
    object->Repaint();
    object->Select();
}
} // namespace

QString TUndoCatObject::GetCaption() const { return LoadNumberedText(KCutText); }
QString TUndoCatObject::GetReverseCaption() const { return LoadNumberedText(KGlueText); }

std::unique_ptr<TDrawUndoItem> TUndoCatObject::CreateInverse(TVectPicture &)
{
    auto *line = dynamic_cast<TPolyLineObject *>(Object);
    if (!line || Index < 0 || Index >= line->GetPointCount())
        return nullptr;
    const QPoint at = line->GetPoint(Index);
    if (dynamic_cast<TPolyBezierObject *>(line)) {
        // A curve node needs a control point on both sides: with 7 points, index 3 works, while 0
        // and 6 give no inverse.
        if (Index < 1 || Index + 1 >= line->GetPointCount())
            return nullptr;
        auto glue = std::make_unique<TUndoGlueBezierObject>(Object, at.y(), at.x(), Index);
        glue->Before = line->GetPoint(Index - 1);
        glue->After = line->GetPoint(Index + 1);
        return glue;
    }
    return std::make_unique<TUndoGlueObject>(Object, at.y(), at.x(), Index);
}

void TUndoCatObject::Execute(bool, TVectPicture &document)
{
    auto *line = dynamic_cast<TPolyLineObject *>(Object);
    if (!line)
        return;
    document.DeselectAll(nullptr, false);
    line->Erase(nullptr);
    line->DeletePoint(Index, false);
    ShowChangedObject(line);
}

void TUndoCatObject::Forget(const TGraphObject *object)
{
    if (object == Object)
        Object = nullptr;
}

QString TUndoGlueObject::GetCaption() const { return LoadNumberedText(TUndoCatObject::KGlueText); }
QString TUndoGlueObject::GetReverseCaption() const { return LoadNumberedText(TUndoCatObject::KCutText); }

std::unique_ptr<TDrawUndoItem> TUndoGlueObject::CreateInverse(TVectPicture &)
{
    return Object ? std::make_unique<TUndoCatObject>(Object, Index) : nullptr;
}

void TUndoGlueObject::Restore()
{
    auto *line = static_cast<TPolyLineObject *>(Object);
    // X and Y are relative to the object but the insertion takes a drawing position: (20, 10) on
    // an object at (100, 50) goes in at (120, 60).
    line->InsertPoint(Index, QPoint(X, Y) + QPoint(line->GetX(), line->GetY()));
}

void TUndoGlueBezierObject::Restore()
{
    // The node goes in first, because Index - 1 and Index + 1 count the points with the node back
    // in place.
    TUndoGlueObject::Restore();
    auto *curve = static_cast<TPolyBezierObject *>(Object);
    if (Index >= 1 && Index + 1 < curve->GetPointCount()) {
        curve->SetPoint(Index - 1, Before);
        curve->SetPoint(Index + 1, After);
        curve->UpdateBounds();
    }
}

void TUndoGlueObject::Execute(bool, TVectPicture &document)
{
    // Restore casts without a check, so the type is tested here; a forgotten object is null and
    // fails the test too.
    if (!dynamic_cast<TPolyLineObject *>(Object))
        return;
    document.DeselectAll(nullptr, false);
    Object->Erase(nullptr);
    Restore();
    ShowChangedObject(Object);
}

void TUndoGlueObject::Forget(const TGraphObject *object)
{
    if (object == Object)
        Object = nullptr;
}
