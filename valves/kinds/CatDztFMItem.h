#pragma once
// Three DN-row devices whose rows extend the kv row:
//   TCatDztFMItem (code 319): water and heat meters, rows with mean and nominal flow and the four
//   meter flows Q1..Q4 (entered only, not stored); sizing leaves the row's nominal flow on the
//   placed meter (in XpDeviation).
//   TCatDztCompensatorItem (code 435): bellows compensators, rows with the elongation and shortening
//   they take up; the type is always 184.
//   TCatDztPRegItem (code 371): pressure regulators, rows with the maximum flows of residential
//   (D_Qmax) and industrial installations and the outlet pressure range.
//
// 16-bit forms, after the DN-row valve's: the meter a Boolean, the old DN array (item size 47,
// skipped) and per DN a point array (item size 18: three reals a point) with price and order
// number; the compensator one array (item size 51) of kv, dLplus, dLminus, dPmax (kPa), price and
// order number. The pressure regulator has none of its own.
#include "valves/kinds/CatDztDnItemsItem.h"
#include "lib/streams/FieldTable.h"

class TDztFMDNItem : public TDztKvDNItem {
    Q_GADGET
    Q_PROPERTY(double Qt READ GetQt WRITE SetQt)
    Q_PROPERTY(double Qn READ GetQn WRITE SetQn)
    Q_PROPERTY(double D_Q1 READ GetD_Q1 WRITE SetD_Q1)
    Q_PROPERTY(double D_Q2 READ GetD_Q2 WRITE SetD_Q2)
    Q_PROPERTY(double D_Q3 READ GetD_Q3 WRITE SetD_Q3)
    Q_PROPERTY(double D_Q4 READ GetD_Q4 WRITE SetD_Q4)
    Q_PROPERTY(double Q1 READ GetQ1)
    Q_PROPERTY(double Q2 READ GetQ2)
    Q_PROPERTY(double Q3 READ GetQ3)
    Q_PROPERTY(double Q4 READ GetQ4)
    Q_PROPERTY(double dPQn READ GetdPQn)
    Q_PROPERTY(double dPQ3 READ GetdPQ3)
    ZRG_LINES_ITEM()
public:
    TDztFMDNItem();
    double GetQt() const { return FQt; }
    void SetQt(double value) { FQt = value; }
    double GetQn() const { return FQn; }
    void SetQn(double value) { FQn = value; }
    double GetD_Q1() const { return FD_Q[0]; }
    void SetD_Q1(double value) { FD_Q[0] = value; }
    double GetD_Q2() const { return FD_Q[1]; }
    void SetD_Q2(double value) { FD_Q[1] = value; }
    double GetD_Q3() const { return FD_Q[2]; }
    void SetD_Q3(double value) { FD_Q[2] = value; }
    double GetD_Q4() const { return FD_Q[3]; }
    void SetD_Q4(double value) { FD_Q[3] = value; }
    // Entered values, else derived from the neighbour (Q2 = 1.6 Q1, Q4 = 1.25 Q3).
    double GetQ1() const;
    double GetQ2() const;
    double GetQ3() const;
    double GetQ4() const;
    // Pa; undefined while the flow or kv is undefined or the kv is 0.
    double GetdPQn() const;
    double GetdPQ3() const;
    // The nominal flow.
    double GetC_Qmax() const override { return FQn; }

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FQt, FQn;
    std::array<double, 4> FD_Q;
};

class TDztCompensatorDNItem : public TDztKvDNItem {
    Q_GADGET
    Q_PROPERTY(double dLplus READ GetdLplus WRITE SetdLplus)
    Q_PROPERTY(double dLminus READ GetdLminus WRITE SetdLminus)
    Q_PROPERTY(double dL READ GetdL)
    ZRG_LINES_ITEM()
public:
    TDztCompensatorDNItem();
    // m.
    double GetdLplus() const { return FdLplus; }
    void SetdLplus(double value) { FdLplus = value; }
    double GetdLminus() const { return FdLminus; }
    void SetdLminus(double value) { FdLminus = value; }
    // The sum of the defined parts; undefined when both are.
    double GetdL() const;

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The own fields in stream order.
    static const TStreamField<TDztCompensatorDNItem> KFields[];
    double FdLplus, FdLminus;
};

class TDztPRegDNItem : public TDztKvDNItem {
    Q_GADGET
    Q_PROPERTY(double QmaxHouse READ GetQmaxHouse WRITE SetQmaxHouse)
    Q_PROPERTY(double QmaxIndustry READ GetQmaxIndustry WRITE SetQmaxIndustry)
    Q_PROPERTY(double Poutmin READ GetPoutmin WRITE SetPoutmin)
    Q_PROPERTY(double Poutmax READ GetPoutmax WRITE SetPoutmax)
    ZRG_LINES_ITEM()
public:
    TDztPRegDNItem();
    // Kept in D_Qmax.
    double GetQmaxHouse() const { return GetD_Qmax(); }
    void SetQmaxHouse(double value) { SetD_Qmax(value); }
    double GetQmaxIndustry() const { return FQmaxIndustry; }
    void SetQmaxIndustry(double value) { FQmaxIndustry = value; }
    // Pa.
    double GetPoutmin() const { return FPoutmin; }
    void SetPoutmin(double value) { FPoutmin = value; }
    double GetPoutmax() const { return FPoutmax; }
    void SetPoutmax(double value) { FPoutmax = value; }

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The own fields in stream order.
    static const TStreamField<TDztPRegDNItem> KFields[];
    double FQmaxIndustry, FPoutmin, FPoutmax;
};

class TCatDztFMItem : public TCatDztDnItemsItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // Type 11; coFlowmeter, coSmoothQReg and coCheckQrange.
    TCatDztFMItem();
    ~TCatDztFMItem() override;
    std::unique_ptr<TDztDNItem0> NewDnRow() const override;
    double GetKv(quint8 dn, double q = UndefReal) const override;
    // The base sizing; then the row's nominal flow goes to the placed meter's XpDeviation.
    TCatDztOrFittItem0 *SizeDatItem(TCustomDatDztItem *item, double &excess, double q, qint32 mode,
                                    bool direction) override;
    // Then coFlowmeter; a hot-water meter serves circulation pipes too.
    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
};

class TCatDztCompensatorItem : public TCatDztDnItemsItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // Type 184.
    TCatDztCompensatorItem();
    ~TCatDztCompensatorItem() override;
    std::unique_ptr<TDztDNItem0> NewDnRow() const override;
    double GetKv(quint8 dn, double q = UndefReal) const override;
    // Type 184 whatever was stored (in both forms).
    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
};

class TCatDztPRegItem : public TCatDztDnItemsItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // Type 160; coCheckQrange.
    TCatDztPRegItem();
    ~TCatDztPRegItem() override;
    std::unique_ptr<TDztDNItem0> NewDnRow() const override;
    TDztPRegDNItem *GetPRegRow(quint8 dn) const;
    double GetKv(quint8 dn, double q = UndefReal) const override;
    // Poutmin and Poutmax of the row (Pa); undefined without them.
    double GetPRegValue1(quint8 dn) const override;
    double GetPRegValue2(quint8 dn) const override;
    // The residential maximum.
    double GetQmax(quint8 dn, const TCustomDatDztItem *item) const override;
    // Largest DN of the set first: the first selectable row's residential maximum, else the
    // largest row's; undefined for an empty set.
    double GetMaxRatedFlow() const override;
};
