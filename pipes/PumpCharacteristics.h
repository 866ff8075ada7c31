#pragma once
// The characteristics of a circulation pump: per control mode (TPumpCharacteristic) one curve set
// per speed (TPumpSpeedCharacteristic), each of up to four splines of head over flow. Spline 0 is
// the pump curve; the program adds auxiliary parabolas for the working field, which are never
// stored.
//
// Stored forms (no registration codes inside a pump): a characteristic writes int32 Typ, int32
// count and that many speeds; a speed writes its symbol, int32 count of its non-auxiliary splines
// and the spline bodies (int32 n, the two end slopes, n pairs x, y). A speed keeps at most four
// splines when read.
#include "lib/items/DatObject.h"
#include "underfloor/en1264/CubicSplineEngines.h"

#include <memory>

class TCatPumpItem;
class TObjectCollection;
class TPumpCharacteristic;

constexpr int KMaxSpeedSplines = 4;

class TPumpCharacteristicCubicSpline : public TCubicSplineInterpolationEngine {
    ZRG_STREAMABLE()
public:
    TPumpCharacteristicCubicSpline();
    ~TPumpCharacteristicCubicSpline() override;
    bool GetAuxiliary() const { return FAuxiliary; }
    void SetAuxiliary(bool value) { FAuxiliary = value; }
    bool HasPoints() const { return Added() > 0; }

    // A spline of 6 points through the origin and (qe, he), natural ends, auxiliary.
    static std::unique_ptr<TPumpCharacteristicCubicSpline> Parabola(double qe, double he);

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    bool FAuxiliary = false;
};

class TPumpSpeedCharacteristic : public TDatOrResObject {
    Q_GADGET
    Q_PROPERTY(QString Symbol READ GetSymbol WRITE SetSymbol)
    ZRG_LINES_ITEM()
public:
    TPumpSpeedCharacteristic();
    ~TPumpSpeedCharacteristic() override;

    TPumpCharacteristic *GetOwner() const { return FOwner; }
    void SetOwner(TPumpCharacteristic *owner) { FOwner = owner; }
    QString GetSymbol() const override { return FSymbol; }
    void SetSymbol(const QString &value) override { FSymbol = value.trimmed(); }

    int GetSplineCount() const;
    TPumpCharacteristicCubicSpline *GetSpline(int index) const;
    // Appends a spline (the speed owns it).
    void AddSpline(std::unique_ptr<TPumpCharacteristicCubicSpline> spline);
    void DeleteSpline(int index);

    // Spline 0; none without splines.
    TPumpCharacteristicCubicSpline *GetMainSpline() const;
    bool MainSplineHasPoints() const;
    // Smallest and largest flow of the main spline (undefined without one).
    double GetFlowMin() const;
    double GetFlowMax() const;
    // More than one speed of the characteristic has a main spline with points.
    bool HasSeveralSpeeds() const;
    // 0 unless the characteristic has several speeds; else k - p - 1 with k the speeds that are not
    // empty and have a main curve with points and p this speed's position among them.
    int GetSpeedRank() const;
    // Deletes the auxiliary splines; when exactly one stored spline has points, adds the parabola
    // through the main curve's end point, then the one through its start point.
    void RebuildAuxiliaryCurves();
    void RemoveAuxiliaryCurves();

    // The base is empty and the symbol blank.
    bool IsEmpty() const override;
    // Empty splines go; while more than four remain the first empty (else the last) goes; then
    // the auxiliary ones.
    void Compact() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TPumpCharacteristic *FOwner = nullptr;
    QString FSymbol;
    std::unique_ptr<TObjectCollection> FSplines;
};

class TPumpCharacteristic : public TDatOrResObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TPumpCharacteristic();
    ~TPumpCharacteristic() override;

    TCatPumpItem *GetOwner() const { return FOwner; }
    void SetOwner(TCatPumpItem *owner) { FOwner = owner; }
    // The control mode: 0 standard, 1 constant, 2 variable differential pressure; undefined when new.
    qint32 GetTyp() const override { return FTyp; }
    void SetTyp(qint32 value) override { FTyp = value; }

    int GetSpeedCount() const;
    TPumpSpeedCharacteristic *GetSpeed(int index) const;
    int IndexOfSpeed(const TPumpSpeedCharacteristic *speed) const;
    // Appends a speed (owned) and makes this its owner.
    TPumpSpeedCharacteristic *AddSpeed(std::unique_ptr<TPumpSpeedCharacteristic> speed);
    void DeleteSpeed(int index);
    TObjectCollection &Speeds() { return *FSpeeds; }
    void CompactSpeeds();

    // The base is empty and Typ undefined.
    bool IsEmpty() const override;
    void Compact() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void AdoptSpeeds();

    TCatPumpItem *FOwner = nullptr;
    qint32 FTyp;
    std::unique_ptr<TObjectCollection> FSpeeds;
};
