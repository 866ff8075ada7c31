#pragma once
// The view-format nodes of records and fields: a record's node stands for the whole record, a
// field's node for one field, and a value node keeps the value of one field for one item.
#include "records/fields/QXFieldCore.h"
#include "records/viewformats/ViewFormats.h"

class TCustomQXDBRecord;
class TCustomQXField;

class TDBRecordViewFormat : public TCustomObjectViewVisibilityFormat {
    ZRG_STREAMABLE()
public:
    explicit TDBRecordViewFormat(TCustomQXDBRecord *record = nullptr, qint32 number = -1, qint32 captionId = -1,
                                 qint32 hintId = -1);
    TCustomQXDBRecord *Record() const;
    // False while the owner record is not Visible.
    bool GetVisible() const override;
};

class TCustomQXFieldViewVisibilityFormat : public TCustomObjectViewVisibilityFormat {
    ZRG_STREAMABLE()
public:
    explicit TCustomQXFieldViewVisibilityFormat(TCustomQXField *field = nullptr, qint32 number = -1,
                                                qint32 captionId = -1, qint32 hintId = -1);
    TCustomQXField *Field() const;
    // The field whose visibility the node follows instead of its own; none by default.
    TCustomQXField *VisiblityParentQXField() const { return FVisiblityParentQXField.data(); }
    void SetVisiblityParentQXField(TCustomQXField *field) { FVisiblityParentQXField = field; }
    QString GetSymbol() const override;
    bool GetVisible() const override;
    bool IsVisibleOn(int device) const override;
    // The field's tab caption; with a different first hint line: bold caption, " - " and the hint.
    QString GetPlainCaption() const override;

private:
    QPointer<TCustomQXField> FVisiblityParentQXField;
};

class TQXFieldViewVisibilityFormat : public TCustomQXFieldViewVisibilityFormat {
    ZRG_STREAMABLE()
public:
    using TCustomQXFieldViewVisibilityFormat::TCustomQXFieldViewVisibilityFormat;
};

class TCustomQXFieldValueViewFormat : public TCustomObjectValueViewFormat {
    ZRG_STREAMABLE()
public:
    using TCustomObjectValueViewFormat::TCustomObjectValueViewFormat;
    TCustomQXField *Field() const;
    void SetField(TCustomQXField *field);
    QString GetSymbol() const override;
    bool GetVisible() const override;
    TCustomQXDBRecord *GetTreeRecord() const override;
};

class TCustomQXFieldObjectValueViewFormat : public TCustomQXFieldValueViewFormat {
    ZRG_STREAMABLE()
public:
    using TCustomQXFieldValueViewFormat::TCustomQXFieldValueViewFormat;
    // The item whose value is kept.
    TStreamableObject *GetLineObject() const override { return FLineObject; }
    void SetLineObject(TStreamableObject *object) override { FLineObject = object; }
    TStreamableObject *ValueItem() const override { return FLineObject; }

private:
    TStreamableObject *FLineObject = nullptr;
};

class TQXFieldObjectValueViewFormat : public TCustomQXFieldObjectValueViewFormat {
    ZRG_STREAMABLE()
public:
    using TCustomQXFieldObjectValueViewFormat::TCustomQXFieldObjectValueViewFormat;
};
