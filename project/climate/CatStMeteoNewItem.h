#pragma once
// A weather station of the station catalogue ("StacjeMeteorologiczneNowe.smn"): its place, its
// country, its annual climate figures and twelve months of climate data (temperatures, humidity,
// sky temperature, rain, heating-season days, solar irradiation on the horizontal plane and on
// surfaces of eight orientations and four tilts).
//
// A user station may name a predefined parent station: each value the user station leaves
// undefined is taken from the parent's stored value (one level deep); the inclined-surface
// tables are taken from the parent as whole tables. The parent is found by display symbol in the
// station module (DM_CatStMeteoNew) on first use and linked as a watcher, so that freeing it
// drops the link.
//
// The station text format is read by LoadText: numbers use "." whatever the program shows; each
// number is parsed on its own with a fixed C locale, nothing program-wide is switched. A
// malformed number raises EConvertError (text 199850, naming the line) and changes nothing.
#include "catalogue/items/CatItemLayers.h"

#include <array>

class TFileVerInfo;

// Months 1 .. 12 of the fixed day table (February always 28).
qint32 StMeteoDaysOfMonth(qint32 month);

class TCatStMeteoNewItem : public TSDCatItem {
    Q_GADGET
    Q_PROPERTY(QString D_ParentCatStMeteoNewItemSymbol READ GetD_ParentCatStMeteoNewItemSymbol WRITE
                   SetD_ParentCatStMeteoNewItemSymbol)
    Q_PROPERTY(QString ParentCatStMeteoNewItemSymbol READ GetParentCatStMeteoNewItemSymbol)
    Q_PROPERTY(qint32 D_ArchitecRegion READ GetD_ArchitecRegion WRITE SetD_ArchitecRegion)
    Q_PROPERTY(qint32 ArchitecRegion READ GetArchitecRegion)
    Q_PROPERTY(qint32 MeteoStation READ GetMeteoStation WRITE SetMeteoStation)
    Q_PROPERTY(QString D_ActiCountry READ GetD_ActiCountry WRITE SetD_ActiCountry)
    Q_PROPERTY(QString ActiCountry READ GetActiCountry)
    Q_PROPERTY(double DatType READ GetDatType WRITE SetDatType)
    Q_PROPERTY(qint32 DisplayTextType READ GetDisplayTextType WRITE SetDisplayTextType)
    Q_PROPERTY(double D_GeoE READ GetD_GeoE WRITE SetD_GeoE)
    Q_PROPERTY(double GeoE READ GetGeoE)
    Q_PROPERTY(double D_GeoN READ GetD_GeoN WRITE SetD_GeoN)
    Q_PROPERTY(double GeoN READ GetGeoN)
    Q_PROPERTY(double MeteoFileVer READ GetMeteoFileVer WRITE SetMeteoFileVer)
    Q_PROPERTY(double StNum READ GetStNum)
    Q_PROPERTY(double D_MaxAverMDBT READ GetD_MaxAverMDBT WRITE SetD_MaxAverMDBT)
    Q_PROPERTY(double MaxAverMDBT READ GetMaxAverMDBT)
    Q_PROPERTY(double D_MinAverMDBT READ GetD_MinAverMDBT WRITE SetD_MinAverMDBT)
    Q_PROPERTY(double MinAverMDBT READ GetMinAverMDBT)
    Q_PROPERTY(double D_TotalDT READ GetD_TotalDT WRITE SetD_TotalDT)
    Q_PROPERTY(double TotalDT READ GetTotalDT)
    Q_PROPERTY(double D_TotalDRH READ GetD_TotalDRH WRITE SetD_TotalDRH)
    Q_PROPERTY(double TotalDRH READ GetTotalDRH)
    Q_PROPERTY(double D_YAmplMDBT READ GetD_YAmplMDBT WRITE SetD_YAmplMDBT)
    Q_PROPERTY(double YAmplMDBT READ GetYAmplMDBT)
    Q_PROPERTY(double D_YearAverDBT READ GetD_YearAverDBT WRITE SetD_YearAverDBT)
    Q_PROPERTY(double YearAverDBT READ GetYearAverDBT)
    Q_PROPERTY(double D_d READ GetD_d)
    Q_PROPERTY(qint32 TemperZone READ GetTemperZone)
    ZRG_LINES_ITEM()
public:
    static constexpr int KTilts = 4;        // 30, 45, 60, 90 degrees
    static constexpr int KOrientations = 8; // N, NE, E, SE, S, SW, W, NW
    // One tilt's table: per month (index 0 = January) the eight orientations.
    using TTiltTable = std::array<std::array<double, KOrientations>, 12>;

    // The monthly arrays (Ldh is an integer array of its own).
    enum TMonthArray : int {
        maMDBT,
        maMDBTh,
        maMINDBT,
        maMAXDBT,
        maMSKYT,
        maAverMDRH,
        maITH,
        maIDH,
        maISH,
        maI_N_0,
        maMDRainAmount,
        maCount
    };

    TCatStMeteoNewItem();
    ~TCatStMeteoNewItem() override;

    // The signatures of the station catalogue: "MERCDSMN1.70" written, "MERCDSMN1.60" read.
    static TFileVerInfo &FileVerInfo();
    // Set once any station has been read from a stream.
    static bool AnyStationRead();
    // Every station answers AnyStationRead.
    bool GetStationsRead() const { return AnyStationRead(); }

    // ---- parent station
    QString GetD_ParentCatStMeteoNewItemSymbol() const { return FParentSymbol; }
    // Trimmed; a parent that is not predefined is refused (error box 2188) and cleared.
    void SetD_ParentCatStMeteoNewItemSymbol(const QString &value);
    QString GetParentCatStMeteoNewItemSymbol() const;
    // The parent whose data fill this station's gaps: none for a predefined station.
    TCatStMeteoNewItem *ParentStation() const;
    bool UsesParent() const { return ParentStation() != nullptr; }

    // ---- scalar values (D_ stored, the others effective)
    qint32 GetD_ArchitecRegion() const { return FArchitecRegion; }
    void SetD_ArchitecRegion(qint32 value) { FArchitecRegion = value; }
    qint32 GetArchitecRegion() const;
    qint32 GetMeteoStation() const { return FMeteoStation; }
    void SetMeteoStation(qint32 value) { FMeteoStation = value; }
    QString GetD_ActiCountry() const { return FActiCountry; }
    void SetD_ActiCountry(const QString &value) { FActiCountry = value; }
    QString GetActiCountry() const;
    double GetDatType() const { return FDatType; }
    void SetDatType(double value) { FDatType = value; }
    qint32 GetDisplayTextType() const { return FDisplayTextType; }
    void SetDisplayTextType(qint32 value) { FDisplayTextType = value; }
    double GetD_GeoE() const { return FGeoE; }
    void SetD_GeoE(double value) { FGeoE = value; }
    double GetGeoE() const;
    double GetD_GeoN() const { return FGeoN; }
    void SetD_GeoN(double value) { FGeoN = value; }
    double GetGeoN() const;
    double GetMeteoFileVer() const { return FMeteoFileVer; }
    void SetMeteoFileVer(double value) { FMeteoFileVer = value; }
    double GetStNum() const { return FStNum; }
    void SetStNum(double value) { FStNum = value; }
    double GetD_MaxAverMDBT() const { return FMaxAverMDBT; }
    void SetD_MaxAverMDBT(double value) { FMaxAverMDBT = value; }
    double GetMaxAverMDBT() const;
    double GetD_MinAverMDBT() const { return FMinAverMDBT; }
    void SetD_MinAverMDBT(double value) { FMinAverMDBT = value; }
    double GetMinAverMDBT() const;
    double GetD_TotalDT() const { return FTotalDT; }
    void SetD_TotalDT(double value) { FTotalDT = value; }
    double GetTotalDT() const;
    double GetD_TotalDRH() const { return FTotalDRH; }
    void SetD_TotalDRH(double value) { FTotalDRH = value; }
    double GetTotalDRH() const;
    double GetD_YAmplMDBT() const { return FYAmplMDBT; }
    void SetD_YAmplMDBT(double value) { FYAmplMDBT = value; }
    // Half the span of the effective monthly-mean extremes; undefined unless both are defined.
    // A user station whose own amplitude is undefined takes its parent's stored one.
    double GetYAmplMDBT() const;
    double GetD_YearAverDBT() const { return FYearAverDBT; }
    void SetD_YearAverDBT(double value) { FYearAverDBT = value; }
    double GetYearAverDBT() const;
    // Heating degree-days: the sum of (20 - MDBT) x Ldh over the months whose product is defined.
    double GetD_d() const;
    // 1 above 3501 degree-days, else 2 (two named stations are zone 1 whatever their days).
    qint32 GetTemperZone() const;

    // ---- monthly values (month 1 .. 12; undefined outside)
    double StoredMonthValue(TMonthArray array, qint32 month) const;
    void SetMonthValue(TMonthArray array, qint32 month, double value);
    double MonthValue(TMonthArray array, qint32 month) const;
    qint32 StoredLdh(qint32 month) const;
    void SetLdh(qint32 month, qint32 value);
    qint32 Ldh(qint32 month) const;
    double MDBT(qint32 month) const { return MonthValue(maMDBT, month); }
    // Tilt 0 .. 3.
    const TTiltTable &StoredTiltTable(int tilt) const { return FTilt[size_t(tilt)]; }
    TTiltTable &TiltTableRef(int tilt) { return FTilt[size_t(tilt)]; }
    // The parent's table as a whole when the station uses its parent.
    const TTiltTable &TiltTable(int tilt) const;

    // "Wetterstation: <display symbol>."
    QString GetDescription() const override;
    // A user station stores the display symbol upper-cased; a predefined one stores none.
    void SetD_DisplaySymbol(const QString &value) override;
    bool IsEmpty() const override { return false; }
    // A predefined station passes; a user station checks its fields and its twelve month rows.
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    // Leads to the station field, else to the month table cell, of a diagnostic.
    bool LocateError(TErrorItem *errorItem) override;

    void ObjectNotification(TStreamableObject *object, qint32 operation) override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    // One station of the station text format; raises EConvertError and keeps the item as it was
    // on a malformed number or a cut file.
    void LoadText(QTextStream &text) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    struct TMonth {
        std::array<double, maCount> Values;
        qint32 Ldh;
    };
    void DropParent() const;

    QString FParentSymbol;
    QString FActiCountry;
    double FDatType = 0;
    double FGeoE, FGeoN;
    double FMeteoFileVer = 0;
    double FStNum = 0;
    double FMaxAverMDBT, FMinAverMDBT, FTotalDT, FTotalDRH, FYAmplMDBT, FYearAverDBT;
    qint32 FArchitecRegion;
    qint32 FDisplayTextType = 0;
    qint32 FMeteoStation = 0;
    std::array<TMonth, 12> FMonths;
    std::array<TTiltTable, KTilts> FTilt;
    // Resolved on first use; dropped when the parent symbol changes or the parent goes.
    mutable TCatStMeteoNewItem *FParent = nullptr;
    mutable bool FParentResolved = false;
};
