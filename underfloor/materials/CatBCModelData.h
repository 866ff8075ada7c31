#pragma once
// Building-model (gbXML) data that partition catalogue items, building materials and layers may
// carry: the concrete data and model kinds of partitions and materials.
//
// Streams (each after its parent, on the bases of lib/items/CustomDatModel): TCatMatGBXMLData
// strings MaterialSymbol, MaterialName; TCatBCGBXMLData strings family, symbol (the construction id lives in memory only);
// TCatBCModelData a reserved double after the model.
#include "lib/items/CustomDatModel.h"

#include <QStringList>

// The gbXML surface types by index ("SLABONGRADGE" is spelt as the files have it).
const QStringList &GBXMLSurfaceTypes();
// Upper-cased text, "SLABONGRADE" read as "SLABONGRADGE"; the index, or the undefined integer.
qint32 FindGBXMLSurfaceType(const QString &text);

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
    TCatMatGBXMLData *MatData() const { return static_cast<TCatMatGBXMLData *>(Data()); }

protected:
    TCustomGBXMLData *NewModelData() override { return new TCatMatGBXMLData(); }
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
    TCatBCGBXMLData *BCData() const { return static_cast<TCatBCGBXMLData *>(Data()); }
    double Reserved = -1e17;
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    TCustomGBXMLData *NewModelData() override { return new TCatBCGBXMLData(); }
    void CopyFieldsTo(TStreamableObject &target) override;
};
