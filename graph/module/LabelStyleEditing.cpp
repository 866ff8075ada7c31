/*
 * Turns a mouse point in the laid-out label preview into a drop place, applies the drop to the
 * style's rows and keeps the display states of the marked controls. FindDropPlace only reads the
 * layout, and its result goes to DropLabelControl while the rows are still the ones it was
 * computed from, because it holds plain indexes. A move can leave a row empty, which
 * NormalizeLabelRows clears up before the next layout.
 */
#include "graph/module/LabelStyleEditing.h"

#include <algorithm>

namespace {

// The band is half-open, so rows that touch never both claim a point. A width or height of 0
// counts as 1: a row with Top 10 and Height 0 is still hit at y = 10.
bool InBand(const TLabelRow &row, const QPoint &p)
{
    return p.x() >= row.BandLeft && p.x() < row.BandLeft + std::max(1, row.BandWidth) && p.y() >= row.Top
           && p.y() < row.Top + std::max(1, row.Height);
}

} // namespace

TLabelDropPlace FindDropPlace(const TCatLabelStyleItem &style, const TLabelLayoutConstants &c, qint32 x1,
                                   qint32 oy, const QPoint &point)
{
    TLabelDropPlace place;
    const qint32 x = point.x(), y = point.y();
    // The x position alone separates the side group from the other two. With x1 = 100, W = 80, G =
    // 4 and S = 60, x from 189 to 260 is the side group, anything beyond 260 is no place, and up
    // to 188 y against oy chooses top or bottom.
    if (x > x1 + c.W + 2 * c.G) {
        if (x > x1 + c.W + 5 * c.G + c.S)
            return place;
        place.Group = TCatLabelStyleItem::grSide;
    } else {
        place.Group = y < oy ? TCatLabelStyleItem::grTop : TCatLabelStyleItem::grBottom;
    }
    const TLabelRows &rows = style.Rows(place.Group);
    for (size_t i = 0; i < rows.size(); ++i) {
        const TLabelRow &row = *rows[i];
        if (!InBand(row, point))
            continue;
        place.Valid = true;
        place.Row = qint32(i);
        place.Marker.setY(row.Top - 1);
        place.MarkerHeight = row.Height;
        if (TLabelFieldControl *control = row.ControlAt(point)) {
            const qint32 index = row.IndexOfControl(control);
            // The half under the mouse decides between before and after: with left 100 and width
            // 40, x = 120 still inserts before the control and x = 121 after it.
            const bool rightHalf = x > control->Bounds.left() + control->Bounds.width() / 2;
            place.Insert = rightHalf ? index + 1 : index;
            // Not on a control but at or right of the text start: the drop appends to the row.
            // Left of the text, or in a row without controls, it goes to index 0.
            place.Marker.setX(rightHalf ? control->Bounds.left() + control->Bounds.width() : control->Bounds.left());
        } else if (row.GetControlCount() > 0 && x >= row.TextLeft) {
            place.Insert = row.GetControlCount();
            place.Marker.setX(row.TextLeft + row.TextWidth);
        } else {
            place.Insert = 0;
            place.Marker.setX(row.TextLeft);
        }
        return place;
    }
    if (rows.empty())
        return place;
    const TLabelRow &first = *rows.front(), &last = *rows.back();
    const qint32 h = std::max(1, c.H);
    // No row was hit, so the strip of one row height next to the group can still make a new row.
    // With first.Top = 50 and H = 12 that is y from 38 to 49.
    const bool aboveFirst = y < first.Top && y >= first.Top - h;
    if ((place.Group == TCatLabelStyleItem::grTop || place.Group == TCatLabelStyleItem::grSide) && aboveFirst) {
        place.Valid = true;
        place.Row = -1;
        place.Marker = QPoint(first.BandLeft, first.Top - h);
        place.MarkerHeight = h;
        return place;
    }
    const qint32 lastBottom = last.Top + last.Height;
    // The bottom and side groups grow downwards here, while the top group only takes a new first
    // row, so the strips facing the leader end make no rows.
    if (place.Group != TCatLabelStyleItem::grTop && y >= lastBottom && y < lastBottom + h) {
        place.Valid = true;
        place.Row = qint32(rows.size());
        place.Marker = QPoint(last.BandLeft, lastBottom);
        place.MarkerHeight = h;
    }
    return place;
}

TLabelFieldControl *DropLabelControl(TCatLabelStyleItem &style, const TLabelDropPlace &place,
                                     TLabelFieldControl *fromPreview, TLabelFieldItem *fromList)
{
    // The field is read from the preview control before that control is removed from the style; a
    // preview control takes precedence over a list field.
    TLabelFieldItem *item = fromPreview ? fromPreview->GetLabelField() : fromList;
    TLabelRows &rows = style.Rows(place.Group);
    if (!place.Valid || !item || place.Row < -1 || place.Row > qint32(rows.size())) {
        if (fromPreview)
            style.RemoveControl(fromPreview);
        return nullptr;
    }
    auto *control = new TLabelFieldControl(item);
    control->DisplayState = TLabelFieldControl::dsNormal;
    TLabelRow *row = nullptr;
    if (place.Row == -1) {
        auto added = std::make_unique<TLabelRow>();
        if (!rows.empty())
            added->SetAlign(rows.front()->GetAlign());
        row = added.get();
        rows.insert(rows.begin(), std::move(added));
    } else if (place.Row == qint32(rows.size())) {
        auto added = std::make_unique<TLabelRow>();
        if (!rows.empty())
            added->SetAlign(rows.back()->GetAlign());
        row = added.get();
        rows.push_back(std::move(added));
    } else {
        row = rows[size_t(place.Row)].get();
    }
    // The new control goes in before the dragged one leaves, because Insert was counted with the
    // old one still in its row. Dragging A in A B C to the right half of B gives Insert 2, then A
    // B A C, and after the removal B A C.
    row->InsertControl(std::clamp(place.Insert, 0, row->GetControlCount()), control);
    if (fromPreview)
        style.RemoveControl(fromPreview);
    return control;
}

bool NormalizeLabelRows(TCatLabelStyleItem &style)
{
    bool removed = false;
    for (const auto group : {TCatLabelStyleItem::grTop, TCatLabelStyleItem::grBottom, TCatLabelStyleItem::grSide}) {
        TLabelRows &rows = style.Rows(group);
        // The comparison with rows.end() must come before the erase, which invalidates the
        // iterator. A group's only empty row is also removed and replaced by a new one, so the
        // answer is then true and pointers to the old row are stale.
        const auto end = std::remove_if(rows.begin(), rows.end(),
                                        [](const std::unique_ptr<TLabelRow> &row) { return row->GetControlCount() == 0; });
        removed = removed || end != rows.end();
        rows.erase(end, rows.end());
        if (rows.empty())
            rows.push_back(std::make_unique<TLabelRow>());
    }
    return removed;
}

QString LabelFieldListText(const QString &caption, const QString &sample)
{
    return sample == caption ? caption : caption + QStringLiteral(" - (") + sample + QLatin1Char(')');
}

void TLabelEditorMarks::SetCurrent(TLabelFieldControl *control)
{
    // The old control is reset before FCurrent changes, so it falls back to the under-mouse state
    // if the mouse is still on it, and setting the same control again ends in the right state.
    if (FCurrent)
        FCurrent->DisplayState = FCurrent == FUnderMouse ? TLabelFieldControl::dsUnderMouse : TLabelFieldControl::dsNormal;
    FCurrent = control;
    if (FCurrent)
        FCurrent->DisplayState =
            FCurrent == FUnderMouse ? TLabelFieldControl::dsCurrentUnderMouse : TLabelFieldControl::dsCurrent;
}

void TLabelEditorMarks::SetUnderMouse(TLabelFieldControl *control)
{
    if (FUnderMouse)
        FUnderMouse->DisplayState =
            FUnderMouse == FCurrent ? TLabelFieldControl::dsCurrent : TLabelFieldControl::dsNormal;
    FUnderMouse = control;
    if (FUnderMouse)
        FUnderMouse->DisplayState =
            FUnderMouse == FCurrent ? TLabelFieldControl::dsCurrentUnderMouse : TLabelFieldControl::dsUnderMouse;
}

void TLabelEditorMarks::Forget(const TLabelFieldControl *control)
{
    // Only the pointers are compared and the control is not touched. Without this call the next
    // SetCurrent or SetUnderMouse would write a display state through a pointer to a control that
    // has left.
    if (FCurrent == control)
        FCurrent = nullptr;
    if (FUnderMouse == control)
        FUnderMouse = nullptr;
}
