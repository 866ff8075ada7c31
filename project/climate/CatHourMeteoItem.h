#pragma once
// One station's hourly weather data for a year (catalogue file "Dane_godzinowe_stacji_meteo.hmeteo",
// signature "MERCDHME1.60"): the header values of the source file, one row per hour, and what is
// derived from the hours after every read and copy: the lowest daily mean temperature of the year
// with that day's humidity, and the mean humidity of each month.
//
// A day is closed when its month or day changes (or at the last hour) and its means divide by the
// hours counted, so a day with missing hours is not merged into the next one. The hourly text
// reader parses numbers with a fixed C locale and refuses a month outside 1 .. 12, a day outside
// 1 .. 31 or an hour outside 0 .. 23 (text 199851, naming the line), keeping the item unchanged.
#include "catalogue/items/CatItemLayers.h"

#include <array>
#include <memory>
#include <vector>

class TFileVerInfo;

class THourDat : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(qint32 M READ GetM)
    Q_PROPERTY(qint32 D READ GetD)
    Q_PROPERTY(qint32 H READ GetH)
    Q_PROPERTY(double DBT READ GetDBT)
    Q_PROPERTY(qint32 RH READ GetRH)
    Q_PROPERTY(double HR READ GetHR)
    Q_PROPERTY(double WS READ GetWS)
    Q_PROPERTY(qint32 WD READ GetWD)
    Q_PROPERTY(double ITH READ GetITH)
    Q_PROPERTY(double IDH READ GetIDH)
    Q_PROPERTY(double ISH READ GetISH)
    Q_PROPERTY(double TSKY READ GetTSKY)
    Q_PROPERTY(double IH0 READ GetIH0)
    ZRG_LINES_ITEM()
public:
    // Size of one stored row: 5 int32 and 40 reals.
    static constexpr qint64 KStoredSize = 5 * 4 + 40 * 8;

    THourDat();
    qint32 GetM() const { return M; }
    qint32 GetD() const { return D; }
    qint32 GetH() const { return H; }
    double GetDBT() const { return DBT; }
    qint32 GetRH() const { return RH; }
    double GetHR() const { return HR; }
    double GetWS() const { return WS; }
    qint32 GetWD() const { return WD; }
    double GetITH() const { return ITH; }
    double GetIDH() const { return IDH; }
    double GetISH() const { return ISH; }
    double GetTSKY() const { return TSKY; }
    double GetIH0() const { return IH0; }
    // Every value but IH0 and the inclined ones undefined.
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    qint32 M, D, H, RH, WD;
    double DBT, HR, WS, ITH, IDH, ISH, TSKY, IH0;
    // Tilts 30, 45, 60, 90; orientations N, NE, E, SE, S, SW, W, NW.
    std::array<std::array<double, 8>, 4> Inclined;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
};

// One month of the hourly data: its mean humidity and its hours (not owned).
class TMonthDat : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(qint32 Id READ GetId)
    Q_PROPERTY(double DRH READ GetDRH)
    ZRG_LINES_ITEM()
public:
    qint32 GetId() const { return Id; }
    double GetDRH() const { return DRH; }

    qint32 Id = 0;
    double DRH;
    std::vector<const THourDat *> Hours;
    TMonthDat();
};

class TCatHourMeteoItem : public TSDCatItem {
    Q_GADGET
    Q_PROPERTY(double TotalDT READ GetTotalDT)
    Q_PROPERTY(double TotalDRH READ GetTotalDRH)
    ZRG_LINES_ITEM()
public:
    TCatHourMeteoItem();
    ~TCatHourMeteoItem() override;

    static TFileVerInfo &FileVerInfo();

    double GetTotalDT() const { return FTotalDT; }
    double GetTotalDRH() const { return FTotalDRH; }
    qint32 HourCount() const { return qint32(FHours.size()); }
    const THourDat &Hour(qint32 index) const { return *FHours[size_t(index)]; }
    // Month 1 .. 12; none outside.
    const TMonthDat *Month(qint32 month) const;
    // Adds a row (the item owns it); Derive makes the derived values afresh.
    void AddHour(std::unique_ptr<THourDat> hour);
    void Derive();

    // Header values: data type, A (station number), latitude, longitude, B, C, D, E.
    std::array<double, 8> Header;

    bool IsEmpty() const override { return false; }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void LoadText(QTextStream &text) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::vector<std::unique_ptr<THourDat>> FHours;
    std::array<TMonthDat, 12> FMonths;
    double FTotalDT = 100;
    double FTotalDRH = 100;
};
