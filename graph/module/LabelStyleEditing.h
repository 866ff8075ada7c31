#pragma once
// The label style editor's rules without its window: where a dragged field or preview control
// lands in the laid-out preview, what a drop does to the style's rows, how rows are tidied before
// each layout, how the field list names its entries and how the current control and the control
// under the mouse are marked.
#include "graph/module/CatLabelStyleItem.h"

#include <QPoint>
#include <QString>

struct TLabelDropPlace {
    bool Valid = false;
    TCatLabelStyleItem::TGroup Group = TCatLabelStyleItem::grTop;
    // The row's index in its group; -1 a new first row; the group's row count a new last row.
    qint32 Row = 0;
    // The control's insertion index in the row.
    qint32 Insert = 0;
    QPoint Marker;
    qint32 MarkerHeight = 0;
    bool operator==(const TLabelDropPlace &other) const = default;
};

// The drop place for a point of the preview laid out with the leader end (x1, oy); none outside
// the groups and their gaps.
TLabelDropPlace FindDropPlace(const TCatLabelStyleItem &style, const TLabelLayoutConstants &c, qint32 x1,
                                   qint32 oy, const QPoint &point);

// Drops a preview control (moved) or a new control of a list field at the place: a new first row
// takes the alignment of the row after it, a new last row that of the row before it. Without a
// place the control is not added and a dragged preview control leaves the style. Answers the new
// control (none without a place).
TLabelFieldControl *DropLabelControl(TCatLabelStyleItem &style, const TLabelDropPlace &place,
                                     TLabelFieldControl *fromPreview, TLabelFieldItem *fromList);

// Before every layout: rows without controls leave their group; a group without rows gets one
// empty row. Answers whether a row was removed.
bool NormalizeLabelRows(TCatLabelStyleItem &style);

// The field list's entry: the caption, with " - (sample)" when the sample text differs from it.
QString LabelFieldListText(const QString &caption, const QString &sample);

// The current control (being edited) and the control under the mouse, kept in the controls'
// display states.
class TLabelEditorMarks {
public:
    TLabelFieldControl *Current() const { return FCurrent; }
    TLabelFieldControl *UnderMouse() const { return FUnderMouse; }
    void SetCurrent(TLabelFieldControl *control);
    void SetUnderMouse(TLabelFieldControl *control);
    // A control leaving the style is neither current nor under the mouse any more.
    void Forget(const TLabelFieldControl *control);

private:
    TLabelFieldControl *FCurrent = nullptr, *FUnderMouse = nullptr;
};
