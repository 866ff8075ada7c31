#pragma once
// Building-model (gbXML) data that partition catalogue items, building materials and layers may
// carry: the data bases (a code; a code and a surface type), the model with a thickness, and the
// concrete kinds of partitions and materials.
//
// Streams (each after its parent): TCustomGBXMLData int32 code; ...WithType int32 type;
// TCustomDatDModel double D; TCatMatGBXMLData strings MaterialSymbol, MaterialName;
// TCatBCGBXMLData strings family, symbol (the construction id lives in memory only);
// TCatBCModelData a reserved double after the model.
#include "lib/items/CustomDatModel.h"

#include <QStringList>

// The gbXML surface types by index ("SLABONGRADGE" is spelt as the files have it).
const QStringList &GBXMLSurfaceTypes();
// Upper-cased text, "SLABONGRADE" read as "SLABONGRADGE"; the index, or the undefined integer.
qint32 FindGBXMLSurfaceType(const QString &text);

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

// ---- materials and layers

class TCatMatGBXMLData : public TCustomGBXMLData {
    ZRG_STREAMABLE()
public:
    QString MaterialSymbol;
    QString MaterialName;
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
};

class TCatMatItemModel : public TCustomDatDModel {
    ZRG_STREAMABLE()
public:
    // The material data, none while the model is not active.
    TCatMatGBXMLData *MatData() const { return static_cast<TCatMatGBXMLData *>(ModelData()); }

protected:
    TStreamableObject *NewModelData() override { return new TCatMatGBXMLData(); }
};

// ---- partitions

class TCatBCGBXMLData : public TCustomGBXMLDataWithType {
    ZRG_STREAMABLE()
public:
    QString Family;
    QString Symbol;
    QString ConstructionId; // in memory only
    QString TypeToText(qint32 type) const override;
    qint32 TextToType(const QString &text) const override { return FindGBXMLSurfaceType(text); }
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
};

class TCatBCModelData : public TCustomDatDModel {
    ZRG_STREAMABLE()
public:
    TCatBCGBXMLData *BCData() const { return static_cast<TCatBCGBXMLData *>(ModelData()); }
    double Reserved = -1e17;
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    TStreamableObject *NewModelData() override { return new TCatBCGBXMLData(); }
    void CopyFieldsTo(TStreamableObject &target) override;
};
