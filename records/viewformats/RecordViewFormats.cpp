/*
 * Ties view-format nodes to the record or field behind them. Symbols and visibility are asked of
 * that component at each call instead of being kept in the node. Record and Field are casts of the
 * owner or value object, so they answer null when it is missing or of another type, and the
 * GetVisible methods count such a node as visible.
 */
#include "records/viewformats/RecordViewFormats.h"

ZRG_STREAM_CLASS(TDBRecordViewFormat, TCustomObjectViewVisibilityFormat, 168)
ZRG_STREAM_CLASS_INHERITED(TCustomQXFieldViewVisibilityFormat, TCustomObjectViewVisibilityFormat)
ZRG_STREAM_CLASS(TQXFieldViewVisibilityFormat, TCustomQXFieldViewVisibilityFormat, 167)
ZRG_STREAM_CLASS_INHERITED(TCustomQXFieldValueViewFormat, TCustomObjectValueViewFormat)
ZRG_STREAM_CLASS_INHERITED(TCustomQXFieldObjectValueViewFormat, TCustomQXFieldValueViewFormat)
ZRG_STREAM_CLASS(TQXFieldObjectValueViewFormat, TCustomQXFieldObjectValueViewFormat, 163)

// ------------------------------------------------------------------ records

TDBRecordViewFormat::TDBRecordViewFormat(TCustomQXDBRecord *record, qint32 number, qint32 captionId, qint32 hintId)
    : TCustomObjectViewVisibilityFormat(record, number, captionId, hintId)
{
}

TCustomQXDBRecord *TDBRecordViewFormat::Record() const
{
    return qobject_cast<TCustomQXDBRecord *>(OwnerComponent());
}

bool TDBRecordViewFormat::GetVisible() const
{
    const TCustomQXDBRecord *record = Record();
    return !record || record->GetVisible();
}

// ------------------------------------------------------------------ fields

TCustomQXFieldViewVisibilityFormat::TCustomQXFieldViewVisibilityFormat(TCustomQXField *field, qint32 number,
                                                                       qint32 captionId, qint32 hintId)
    : TCustomObjectViewVisibilityFormat(field, number, captionId, hintId)
{
}

TCustomQXField *TCustomQXFieldViewVisibilityFormat::Field() const
{
    return qobject_cast<TCustomQXField *>(OwnerComponent());
}

QString TCustomQXFieldViewVisibilityFormat::GetSymbol() const
{
    return Field() ? Field()->objectName() : QString();
}

bool TCustomQXFieldViewVisibilityFormat::GetVisible() const
{
    // The parent field, when one is set, and the node's own field must both be visible; a node
    // with neither stays visible.
    bool visible = true;
    if (const TCustomQXField *parent = VisiblityParentQXField())
        visible = parent->GetVisible();
    if (const TCustomQXField *field = Field())
        visible = visible && field->GetVisible();
    return visible;
}

bool TCustomQXFieldViewVisibilityFormat::IsVisibleOn(int device) const
{
    // A parent field decides alone here: the node's own device set is not consulted. Without one
    // the base class answers.
    if (const TCustomQXField *parent = VisiblityParentQXField())
        return parent->IsVisibleOnDevice(device);
    return TCustomObjectViewVisibilityFormat::IsVisibleOn(device);
}

QString TCustomQXFieldViewVisibilityFormat::GetPlainCaption() const
{
    const QString caption = Field() ? Field()->GetTabCaption() : TCustomObjectViewVisibilityFormat::GetPlainCaption();
    const QString hint = GetPlainHintLine();
    // A hint equal to the caption would only repeat it, so the caption goes out without markup.
    // Otherwise caption Width and hint in mm give "!BWidth!b!_ - in mm".
    if (caption == hint)
        return caption;
    return QStringLiteral("!B") + caption + QStringLiteral("!b!_ - ") + hint;
}

// ------------------------------------------------------------------ value nodes

TCustomQXField *TCustomQXFieldValueViewFormat::Field() const
{
    return qobject_cast<TCustomQXField *>(ValueObject());
}

void TCustomQXFieldValueViewFormat::SetField(TCustomQXField *field)
{
    SetValueObject(field);
}

QString TCustomQXFieldValueViewFormat::GetSymbol() const
{
    return Field() ? Field()->objectName() : QString();
}

bool TCustomQXFieldValueViewFormat::GetVisible() const
{
    const TCustomQXField *field = Field();
    return !field || field->GetVisible();
}

TCustomQXDBRecord *TCustomQXFieldValueViewFormat::GetTreeRecord() const
{
    // With a field, the field's own record is answered and the base class is not asked; the base
    // answer serves only a node without a field.
    if (const TCustomQXField *field = Field())
        return field->Record();
    return TCustomObjectValueViewFormat::GetTreeRecord();
}

// ------------------------------------------------------------------ the field's own format
