#pragma once
// The catalogue of underfloor constructions ("Grzejniki_Podlogowe.ufr", signature "MERCDUFR1.00",
// clipboard code 10049) in the form the constructions and their systems need: the catalogue, the
// find of a construction by symbol, the hidden "DEFAULT" construction whose system is the
// project's default underfloor system, and the records whose field values the streams of a
// construction hold: R_CatItem (of its fields a construction stores only PF_CatSymbol),
// R_DatSystem (a construction's system) and R_DefDatSystem (the default system, fields named
// PF_DefUFSystem..., without the detailed-construction switch). The editing behaviour of the
// records, the tables, the pick lists and the stand-alone calculation are not built here.
#include "catalogue/CatDataModule.h"

#include <memory>

class TCatUFRadiatorItem;
class TDatUFRadSystem;
class TDatDefUFRadSystem;
class TObjectStream;
class TPropertyStringField;
class TQXDBRecord;

class TDM_CatUFRadiators : public TDM_CustomDatCat {
    Q_OBJECT
public:
    explicit TDM_CatUFRadiators(QObject *owner = nullptr);
    ~TDM_CatUFRadiators() override;

    TFileVerInfo &GetFileVerInfo() const override;
    qint32 GetClipboardFormatCode() const override { return 10049; }

    // The construction of a symbol (case ignored); false and none when absent.
    bool FindConstruction(const QString &symbol, TCatUFRadiatorItem *&item) const;
    // The hidden construction and its system, the project's default underfloor system.
    TCatUFRadiatorItem *DefaultConstruction() const { return FDefault.get(); }
    TDatDefUFRadSystem *DefaultSystem() const;

    // The record of a system's stored fields: R_DefDatSystem for the default system.
    TQXDBRecord *SystemRecord(const TDatUFRadSystem *system) const;
    // The one-entry list of R_CatItem: PF_CatSymbol of the construction.
    void StoreCatItemValues(TObjectStream &stream, TCatUFRadiatorItem *item);
    void LoadCatItemValues(TObjectStream &stream, TCatUFRadiatorItem *item);

    TPropertyStringField *PF_CatSymbol = nullptr;
    TQXDBRecord *R_DatSystem = nullptr;
    TQXDBRecord *R_DefDatSystem = nullptr;

private:
    std::unique_ptr<TCatUFRadiatorItem> FDefault;
};

// The module made last (none when there is none).
TDM_CatUFRadiators *DM_CatUFRadiators();
TFileVerInfo &CatUFRadiatorsVerInfo();
