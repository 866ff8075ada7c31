#pragma once
// The model object that an item may carry: an integer setting, an owned model data object and a
// symbol. The model kinds of the underfloor subsystem derive from it and make their data objects.
#include "lib/items/LinesItem.h"

#include <memory>

class TCustomDatModel : public TLinesItem {
    ZRG_STREAMABLE()
public:
    TCustomDatModel();
    ~TCustomDatModel() override;

    // True when the model data object exists.
    bool GetModelActive() const override { return FData != nullptr; }
    // True makes the data object through NewModelData, false frees it; nothing when unchanged.
    void SetModelActive(bool value) override;
    bool IsEmpty() const override;
    QString GetSymbol() const override { return FSymbol; }
    void SetSymbol(const QString &value) override { FSymbol = value; }

    qint32 Setting() const { return FSetting; }
    void SetSetting(qint32 value) { FSetting = value; }
    TStreamableObject *ModelData() const { return FData.get(); }

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    // Makes the model data object of this model class.
    virtual TStreamableObject *NewModelData();
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FSetting = 0;
    std::unique_ptr<TStreamableObject> FData;
    QString FSymbol;
};
