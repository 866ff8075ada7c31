#pragma once
// The view-format data module: the records through which view-format nodes are stored and shown
// in tree lists. R_ItemVisility stores a visibility node's six device switches as Boolean
// fields bound to the node's properties IVAll to IVNo; R_Label shows label nodes.
#include "records/QXFieldCore.h"

class TQXDBRecord;

// A Boolean field bound to one device switch of the visibility node the record is linked to.
class TVisibilityPropertyField : public TQXField {
    Q_OBJECT
public:
    TVisibilityPropertyField(QObject *owner, const QString &name, const char *property);
    int GetDataKind() const override { return QXDataKind::Boolean; }
    QVariant GetAsVariant() override { return GetAsBoolean(); }
    bool GetAsBoolean() override;
    void SetAsBoolean(bool value) override;
    QString GetAsString() override;
    bool IsNull() override { return false; }
    void WriteValue(TObjectStream &stream) override;

private:
    const char *FProperty;
};

class TDM_VisibilityFormat : public QObject {
    Q_OBJECT
public:
    explicit TDM_VisibilityFormat(QObject *owner = nullptr);

    TQXDBRecord *R_ItemVisility = nullptr;
    TQXDBRecord *R_Label = nullptr;
    TQXDBRecord *R_RootItemVisility = nullptr;
    TQXField *PF_IVCaption = nullptr;
    TQXField *L_Label = nullptr;
};

// The module, made on first use.
TDM_VisibilityFormat &VisibilityFormatModule();
