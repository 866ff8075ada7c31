/*
 * Joins the move-and-scale identifier to the stored Remarks text and splits it off again, and asks
 * hooks about the item's drawing objects. Storing and loading mirror each other around one
 * separator character.
 */
#include "project/DatProjectGraphItem.h"

#include "project/ProjectItemServices.h"

ZRG_STREAM_CLASS_INHERITED(TDatProjectGraphItem, TDatProjectItem)

namespace {
const QChar KCode1(u'\x01');
}

TDatProjectGraphItem::TDatProjectGraphItem() = default;

TDatProjectGraphItem::~TDatProjectGraphItem() = default;

void TDatProjectGraphItem::SetMoveScaleIdStr(const QString &value)
{
    QString text = value;
    // The separator is taken out of the identifier, so the stored text gains exactly one from this
    // class.
    text.remove(KCode1);
    FMoveScaleIdStr = text;
}

qint32 TDatProjectGraphItem::GetObjClass() const
{
    const auto &hook = ProjectItemServices().DrawnObjectClass;
    return hook ? hook(this) : 0;
}

TDatProjectItem *TDatProjectGraphItem::GetOwnerItem() const
{
    const auto &hook = ProjectItemServices().DrawnOwnerItem;
    return hook ? hook(this) : nullptr;
}

QString TDatProjectGraphItem::StoredRemarksText() const
{
    const QString remarks = TDatProjectItem::StoredRemarksText();
    return FMoveScaleIdStr.isEmpty() ? remarks : remarks + KCode1 + FMoveScaleIdStr;
}

void TDatProjectGraphItem::SetStoredRemarksText(const QString &text)
{
    // The first separator decides: "note", code 1, "A7" gives the remarks "note" and the
    // identifier "A7". Text without a separator clears the identifier.
    const qsizetype split = text.indexOf(KCode1);
    TDatProjectItem::SetStoredRemarksText(split < 0 ? text : text.left(split));
    SetMoveScaleIdStr(split < 0 ? QString() : text.mid(split + 1));
}

void TDatProjectGraphItem::CopyFieldsTo(TStreamableObject &target)
{
    TDatProjectItem::CopyFieldsTo(target);
    // The cast is unchecked, so the target must be a TDatProjectGraphItem.
    static_cast<TDatProjectGraphItem &>(target).FMoveScaleIdStr = FMoveScaleIdStr;
}
