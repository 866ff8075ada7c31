#pragma once
// The project climate: the weather station nearest to the building, the heating and cooling
// climate zones, the design outdoor temperature of the heating period (TeH), the design
// temperature of the cooling period, the mean annual outdoor temperature (Tme) and the wind
// conditions. TDatClimat holds the values (D_ the entered ones, the others effective);
// TDM_DatClimat shows them through R_Data, writes them into the project file (pass 1 field values)
// and publishes TE (TeH) and TG (8) among the temperature variables.
//
// The heating zones I to IV take the design temperatures their captions show (−16, −18, −20 and
// −22 °C, the national annex of EN 12831) and a mean annual temperature of 7.9 °C: one table
// serves the captions and the values. In zone 5 ("Andere") TeH and Tme follow the designer's
// D_TeH and D_Tme at every change, and TE is published again.
//
// Rooms and underfloor constructions read TeH, Tme, the wind conditions and the adjacent-space
// temperature through DatClimat() and DM_DatClimat().
#include "lib/items/LinesItem.h"
#include "project/document/CustomDatItem.h"

#include <QPointer>

class TCatStMeteoNewItem;
class TDataLookUpField;
class TEventLookUpField;
class TImageList;
class TLabelField;
class TLookUp;
class TPropertyFloatField;
class TPropertyLookUpField;
class TPropertyStringField;
class TQXDBRecord;
class TSubLookUp;
class TDM_DatClimat;

// The heating zone the designer fills in with temperatures of his own.
constexpr qint32 KClimatZoneOther = 5;

// A heating zone of the table: its look-up id, design outdoor and mean annual temperature.
struct TClimatZone {
    qint32 Id;
    const char *Numeral;
    double TeH;
    double Tme;
};
// Zones I to IV (ids 0 .. 3).
const std::array<TClimatZone, 4> &ClimatZones();

class TDatClimat : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(QString D_MeteoStationSymbol READ GetD_MeteoStationSymbol WRITE SetD_MeteoStationSymbol)
    Q_PROPERTY(QString MeteoStationSymbol READ GetMeteoStationSymbol)
    Q_PROPERTY(qint32 D_ClimatZoneH READ GetD_ClimatZoneH WRITE SetD_ClimatZoneH)
    Q_PROPERTY(qint32 ClimatZoneH READ GetClimatZoneH)
    Q_PROPERTY(qint32 D_ClimatZoneC READ GetD_ClimatZoneC WRITE SetD_ClimatZoneC)
    Q_PROPERTY(qint32 ClimatZoneC READ GetClimatZoneC)
    Q_PROPERTY(double D_TeH READ GetD_TeH WRITE SetD_TeH)
    Q_PROPERTY(QString D_ForTeH READ GetD_ForTeH WRITE SetD_ForTeH)
    Q_PROPERTY(double TeH READ GetTeH)
    Q_PROPERTY(double TgH READ GetTgH)
    Q_PROPERTY(double D_TeC READ GetD_TeC WRITE SetD_TeC)
    Q_PROPERTY(QString D_ForTeC READ GetD_ForTeC WRITE SetD_ForTeC)
    Q_PROPERTY(double TeC READ GetTeC)
    Q_PROPERTY(double D_Tme READ GetD_Tme WRITE SetD_Tme)
    Q_PROPERTY(QString D_ForTme READ GetD_ForTme WRITE SetD_ForTme)
    Q_PROPERTY(double Tme READ GetTme)
    Q_PROPERTY(bool CalcQsExt READ GetCalcQsExt WRITE SetCalcQsExt)
    Q_PROPERTY(double TotalDT READ GetTotalDT)
    Q_PROPERTY(double TotalDRH READ GetTotalDRH)
    ZRG_LINES_ITEM()
public:
    TDatClimat();
    ~TDatClimat() override;

    QString GetD_MeteoStationSymbol() const { return FMeteoStationSymbol; }
    void SetD_MeteoStationSymbol(const QString &value);
    // "Warszawa Okęcie" when none is entered.
    QString GetMeteoStationSymbol() const;
    qint32 GetD_ClimatZoneH() const { return FClimatZoneH; }
    // A different zone recomputes TeH and Tme.
    void SetD_ClimatZoneH(qint32 value);
    qint32 GetClimatZoneH() const;
    qint32 GetD_ClimatZoneC() const { return FClimatZoneC; }
    // A different zone sets TeC to 30.
    void SetD_ClimatZoneC(qint32 value);
    qint32 GetClimatZoneC() const { return FClimatZoneC; }
    double GetD_TeH() const { return FD_TeH; }
    // In zone 5 TeH follows and TE is published again.
    void SetD_TeH(double value);
    QString GetD_ForTeH() const { return FForTeH; }
    void SetD_ForTeH(const QString &value) { FForTeH = value; }
    double GetTeH() const { return FTeH; }
    double GetTgH() const { return 8; }
    double GetD_TeC() const { return FD_TeC; }
    void SetD_TeC(double value) { FD_TeC = value; }
    QString GetD_ForTeC() const { return FForTeC; }
    void SetD_ForTeC(const QString &value) { FForTeC = value; }
    double GetTeC() const { return FTeC; }
    double GetD_Tme() const { return FD_Tme; }
    // In zone 5 Tme follows.
    void SetD_Tme(double value);
    QString GetD_ForTme() const { return FForTme; }
    void SetD_ForTme(const QString &value) { FForTme = value; }
    double GetTme() const { return FTme; }
    bool GetCalcQsExt() const { return FCalcQsExt; }
    void SetCalcQsExt(bool value) { FCalcQsExt = value; }
    // Of the chosen station; undefined without one.
    double GetTotalDT() const;
    double GetTotalDRH() const;

    // The station named by MeteoStationSymbol (display symbol), cached until the symbol changes
    // or the station goes.
    TCatStMeteoNewItem *Station() const;
    void ObjectNotification(TStreamableObject *object, qint32 operation) override;
    // Empties every entered value (through the module's record when there is one).
    void Clear() override;
    // The temperature of an adjacent space of a kind next to a room at InnerTemperature.
    double AdjacentSpaceTemperature(quint8 kind, double innerTemperature) const;

private:
    friend class TDM_DatClimat;
    void ZoneChanged();
    void DropStation() const;

    QPointer<TDM_DatClimat> FModule;
    QString FMeteoStationSymbol;
    qint32 FClimatZoneH = 0;
    qint32 FClimatZoneC = 0;
    double FD_TeH, FD_TeC, FD_Tme;
    QString FForTeH, FForTeC, FForTme;
    double FTeH, FTme;
    double FTeC = 0;
    bool FCalcQsExt = false;
    mutable TCatStMeteoNewItem *FStation = nullptr;
};

class TDM_DatClimat : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatClimat(QObject *owner = nullptr);
    ~TDM_DatClimat() override;

    TDatClimat *Climat() const { return FClimat.get(); }
    // The values of PF_TeH and PF_Tem (entered, else the effective property).
    double DesignOutdoorTemperature() const;
    double MeanAnnualTemperature() const;
    // The wind conditions chosen (0 .. 2).
    qint32 WindConditions() const;

    // Clears the climate, then reads the record's values.
    void LoadPart(TObjectStream &stream) override;
    void StorePart(TObjectStream &stream) override;
    void StoreResultPart(TObjectStream &stream) override;
    void RecalculateFormulas() override;
    // TE with TeH; TG with 8, or removed under the heat-load norm 1 or 101.
    void SetUserVariables() override;

    // The heating-zone field's change: the temperatures editable only in zone 5.
    void PF_ClimatZoneHChange();

    TQXDBRecord *R_Data = nullptr;
    TLabelField *PFL_ClimatData = nullptr;
    TPropertyStringField *PF_MeteoStationSymbol = nullptr;
    TPropertyLookUpField *PF_ClimatZoneH = nullptr;
    TPropertyLookUpField *PF_ClimatZoneC = nullptr;
    TPropertyFloatField *PF_TeH = nullptr;
    TPropertyFloatField *PF_TeC = nullptr;
    TPropertyFloatField *PF_Tem = nullptr;
    TDataLookUpField *PF_WindCond = nullptr;
    // Hidden; read from and written to the standards part's field of that name (undefined
    // while the standards part has none).
    TEventLookUpField *PF_ClimatMetodologyNorm = nullptr;
    TLookUp *LUp_ClimatZoneH = nullptr;
    TSubLookUp *SLUp_ClimatZoneH = nullptr;
    TSubLookUp *SLUp_WTClimatZoneH = nullptr;
    TLookUp *LUp_WindCond = nullptr;
    // The wind conditions' glyphs, one for each entry of LUp_WindCond.
    TImageList *IL_WindCond = nullptr;

private:
    std::unique_ptr<TDatClimat> FClimat;
};

// The climate module and object of the run (none before it is made or after it is gone).
TDM_DatClimat *DM_DatClimat();
TDatClimat *DatClimat();
