#pragma once
// The three fixed air layers (unventilated 608, slightly ventilated 612, well ventilated 613):
// materials without stored values, added to the homogeneous catalogue whenever it is loaded. The
// thermal resistance of an unventilated layer comes from a table chosen by the project's standard
// for U values (EN ISO 6946 for standard 1 and 101) and by the heat-flow direction that the
// partition type gives; δ of still air is 720 µg/(m·h·Pa).
#include "underfloor/materials/CatBCMatItems.h"

// Heat-flow direction of a partition type: 0 upwards, 1 horizontal, 2 downwards, -1 none.
qint32 HeatFlowOfPartitionType(qint32 partitionType);
// The thermal resistance of an unventilated air layer of thickness d (m) in a partition of the
// type under the given standard for U values; undefined for an undefined d or type and for a type
// outside the three flow groups.
double AirLayerResistanceFor(qint32 uNorm, qint32 partitionType, double d);
// The same under the project's standard (the partition-materials module's PF_UNorm). The
// humidity condition and the last real are not used.
double AirLayerResistance(qint32 partitionType, qint32 humCond, double d, double unused);

class TCatBCMatWPItem : public TCatBCMatItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatBCMatWPItem();
    ~TCatBCMatWPItem() override;

    bool CanEditInCatalogue() const override { return false; }
    bool IsAirLayer() const override { return true; }
    double GetDelta(qint32) const override { return 720; }
    double GetR(qint32 partitionType, qint32 humCond, double d, TObjectCollection *, qint32) const override;
    // d / 0.00072.
    double GetRp(qint32 partitionType, qint32 humCond, double d, TObjectCollection *, qint32) const override;

    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;

protected:
    // The class's symbol texts, description text and type.
    void ApplyIdentity(qint64 symbolText, qint64 displayText, qint64 descriptionText, qint32 typ);
    virtual qint32 ClassTyp() const { return 19; }
};

class TCatBCMatWPSWItem : public TCatBCMatWPItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatBCMatWPSWItem();
    ~TCatBCMatWPSWItem() override;
    double GetDelta(qint32) const override { return 10000; }
    // Half the unventilated value.
    double GetR(qint32 partitionType, qint32 humCond, double d, TObjectCollection *, qint32) const override;
    double GetRp(qint32, qint32, double, TObjectCollection *, qint32) const override { return 0.00001; }

protected:
    qint32 ClassTyp() const override { return 20; }
};

class TCatBCMatWPDWItem : public TCatBCMatWPItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatBCMatWPDWItem();
    ~TCatBCMatWPDWItem() override;
    double GetDelta(qint32) const override { return 10000; }
    double GetR(qint32, qint32, double, TObjectCollection *, qint32) const override { return 0.00001; }
    double GetRp(qint32, qint32, double, TObjectCollection *, qint32) const override { return 0.00001; }

protected:
    qint32 ClassTyp() const override { return 21; }
};
