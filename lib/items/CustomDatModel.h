#pragma once
// The model attachments of items: the model data bases (TCustomGBXMLData with a code,
// TCustomGBXMLDataWithType adding a surface type) and the models (TCustomDatModel with a symbol, a
// code and an owned data object; TCustomDatDModel adding a thickness). The underfloor subsystem's
// materials and partitions derive from them and name the data class their model owns.
//
// Streams (each after its parent): TCustomGBXMLData int32 Code; ...WithType int32 GBXMLType;
// TCustomDatModel int32 ModelCode, a byte telling whether Data follows, Data's fields (no class
// code), string Symbol; TCustomDatDModel 8-byte real D.
#include "lib/items/LinesItem.h"

#include <memory>

class TCustomGBXMLData : public TLinesItem {
    ZRG_STREAMABLE()
public:
    qint32 Code = 0;
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
};

class TCustomGBXMLDataWithType : public TCustomGBXMLData {
    ZRG_STREAMABLE()
public:
    qint32 GBXMLType = qint32(0x80000001);
    // The name of a type (empty for a negative one) and the type of a name.
    virtual QString TypeToText(qint32 type) const { return type < 0 ? QString() : QString::number(type); }
    virtual qint32 TextToType(const QString &text) const { return text.toInt(); }
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
};

class TCustomDatModel : public TLinesItem {
    ZRG_STREAMABLE()
public:
    TCustomDatModel();
    ~TCustomDatModel() override;

    // True when Data exists.
    bool GetModelActive() const override { return FData != nullptr; }
    // True makes Data through NewModelData, false frees it; nothing when unchanged.
    void SetModelActive(bool value) override;
    bool IsEmpty() const override;
    QString GetSymbol() const override { return FSymbol; }
    void SetSymbol(const QString &value) override { FSymbol = value; }

    qint32 GetModelCode() const { return FModelCode; }
    void SetModelCode(qint32 value) { FModelCode = value; }
    TCustomGBXMLData *Data() const { return FData.get(); }

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    // A new data object of the model's data class.
    virtual TCustomGBXMLData *NewModelData();
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FModelCode = 0;
    std::unique_ptr<TCustomGBXMLData> FData;
    QString FSymbol;
};

// A model with a thickness; undefined after creation.
class TCustomDatDModel : public TCustomDatModel {
    ZRG_STREAMABLE()
public:
    virtual double GetD() const { return FD; }
    virtual void SetD(double value) { FD = value; }
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FD = -1e17;
};
