#pragma once
// Sources of a water installation (cold water, hot water, circulation or combinations): single
// products (code 336) and series of products (code 337) on a common base that carries the
// property bits and answers which media a source of its type delivers.
//
// A product stores after the item part (symbol, description, producer, blocks, picture) int16
// Properties and string CatSymbol; a series stores its members as a stored collection and
// rebuilds Properties from them.
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/items/SeriesRows.h"

class TFileVerInfo;
class TSeriesItem;

// Water-source catalogue files: "TOVCDWSO1.61" (newest) and "TOVCDWSO1.60".
TFileVerInfo &WaterSourceCatalogueVerInfo();

// Types of sources (Typ).
enum TWaterSourceKind : qint32 {
    wskColdWater = 1,
    wskHotWater = 2,
    wskCirculation = 3,
    wskColdAndHotWater = 4,
    wskHotWaterAndCirculation = 5,
    wskAll = 6,
};

class TCatWaterSourItem0 : public TSDPPicBloCatItem {
    Q_GADGET
    Q_PROPERTY(qint32 Properties READ GetPropertiesInt WRITE SetPropertiesInt)
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol WRITE SetCatSymbol)
    Q_PROPERTY(bool HasCW READ GetHasCW)
    Q_PROPERTY(bool HasHW READ GetHasHW)
    Q_PROPERTY(bool HasCyr READ GetHasCyr)
    ZRG_LINES_ITEM()
public:
    TCatWaterSourItem0();
    ~TCatWaterSourItem0() override;

    quint16 GetProperties() const { return FProperties; }
    void SetProperties(quint16 value) { FProperties = value; }
    qint32 GetPropertiesInt() const { return FProperties; }
    void SetPropertiesInt(qint32 value) { FProperties = quint16(value); }
    // Cold water: types 1, 4, 6; hot water: 2, 4, 5, 6; circulation: 3, 5, 6.
    bool GetHasCW() const;
    bool GetHasHW() const;
    bool GetHasCyr() const;

    // The catalogue number caption is the CatSymbol.
    void GetCatNumberCaption(qint32 kind, QString &caption) const override { caption = GetCatSymbol(); }
    // The named block first; else the block of the item's type in the water-source module.
    TLinesItem *GetDiagramBlockItem(bool flag1, bool flag2, const QString &suffix) const override;
    TLinesItem *GetPlanBlockItem(bool flag1, bool flag2, const QString &suffix) const override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    quint16 FProperties = 0;
};

class TCatWaterSourItem : public TCatWaterSourItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatWaterSourItem();
    ~TCatWaterSourItem() override;
    QString GetCatSymbol() const override { return FCatSymbol; }
    void SetCatSymbol(const QString &value) override { FCatSymbol = value.trimmed(); }
    // Also the CatSymbol when order numbers are searched (field bit 3).
    bool MatchesSearchTextIn(const QString &text, qint32 options, quint64 fields) const override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FCatSymbol;
};

class TCatWaterSourSeriesItem : public TCatWaterSourItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatWaterSourSeriesItem();
    ~TCatWaterSourSeriesItem() override;

    bool GetIsSeries() const override { return true; }
    qint32 MemberCount() const;
    TSeriesItem *Member(qint32 index) const;
    // Appends a member naming a symbol (the series owns it).
    TSeriesItem *AddMember(const QString &symbol);
    qint32 GetSubItemCount() const override { return MemberCount(); }
    TLinesItem *GetSubItem(qint32 index) const override;

    // Takes the catalogue when it has none, then links every member by symbol there: the first
    // linked member merges its type into a series of type 0, complete water-source members their
    // property bits; a missing member is reported (67936) and stays unlinked.
    void SetOwnerCat(TCustomCat *cat) override;
    void Compact() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TSeriesRows FMembers;
};
