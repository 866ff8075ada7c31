#pragma once
// A series of valves that share a description and differ by size (registration code 300); each
// member is a complete valve of the catalogue, named by its symbol. The series answers every size
// question by picking a member: by DN, by flow (with coCheckQrange) or by the pressure drop the
// placed valve may take.
//
// Linking (SetOwnerCat) binds each member to its item; a member whose item is not found, or is
// itself a series, stays unbound, is written back as it was read and is reported with message 2081
// naming the series and the member. The member look-ups skip unbound members; a series without a
// bound member answers no member and undefined values.
//
// Current form after the common valve part: the picture symbol, then the members as an object
// collection. 16-bit form: the base item's part with the type written as its old code, then the
// members as a 16-bit collection.
#include "valves/items/CatDztItemCommon.h"
#include "valves/items/SeriesMembers.h"

class TSeriesItem;

class TCatDztSeriesItem : public TCatDztItemCommon {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatDztSeriesItem();
    ~TCatDztSeriesItem() override;

    bool GetIsSeries() const override { return true; }

    // ---- members
    qint32 GetSubItemCount() const override;
    TLinesItem *GetSubItem(qint32 index) const override;
    TSeriesItem *GetMemberRow(int index) const;
    // The valve of member i; none when unbound or out of range.
    TCatDztOrFittItem0 *GetMember(int index) override;
    TCatDztOrFittItem0 *MemberItem(int index) const;
    // Appended when the index lies beyond the end; the series owns the row.
    void InsertMember(int index, TSeriesItem *member);
    void DeleteMember(int index);
    // The first selectable member whose allowed DN set holds dn; 0 when members are selectable but
    // none holds it; without selectable members the first of all that holds it, else 0.
    int FirstMemberIndexForDn(quint8 dn) const;
    // The same searching from the last member; the fallback is the last index.
    int LastMemberIndexForDn(quint8 dn) const;
    // The member for a DN and the DN it takes (see the source); none without bound members.
    TCatDztOrFittItem0 *GetMemberForDn(quint8 dn, quint8 &dnOut) const;
    TCatDztOrFittItem0 *GetMemberForDn(quint8 dn) const;
    // The first selectable member (else of all) rated for the flow, else the last one visited; the
    // DN becomes the member's choice for the flow.
    virtual TCatDztOrFittItem0 *FindMemberForFlow(quint8 &dn, double q) const;

    // ---- sizes
    quint32 GetDnSet() const override;
    quint32 GetAllowedDnSet() const override;
    quint32 GetDnSetFor(quint8 dn1, quint8 dn2) const override;
    qint32 GetConn1Size(quint8 dn) const override;
    qint32 GetConn1SizeAny(quint8 dn) const override;
    qint32 GetConn2Size(quint8 dn) const override;
    quint8 NearestDnDown(quint8 dn) const override { return NearestDnDownInSet(GetDnSet(), dn); }
    quint8 NearestDnUp(quint8 dn) const override { return NearestDnUpInSet(GetDnSet(), dn); }
    bool CheckConn1Dn(double size, quint8 flags, bool show) const override;
    bool CheckConn2Dn(double size, quint8 dn1, quint8 flags, bool show) const override;
    bool CheckConn3Dn(double size, quint8 dn1, quint8 flags, bool show) const override;

    // ---- hydraulics
    double GetKv(quint8 dn, double q = UndefReal) const override;
    double PressureDropForFlow(quint8 dn, quint8 ignored, TCustomDatDztItem *item, double q) const override;
    double PressureDropAt(quint8 dn, qint32 position, qint32 ignored, TCustomDatDztItem *item, quint8 second,
                          double q) const override;
    // The members in order, each for a DN it has (fixed) or allows; the first answer of at least dp.
    double PressureDropToTake(quint8 dn, qint32 position, TCustomDatDztItem *item, bool dnFixed, double q,
                              double dp) const override;
    // Chooses the member that takes up as much of the excess as it can (see the source) and lets
    // it size the placed item.
    TCatDztOrFittItem0 *SizeDatItem(TCustomDatDztItem *item, double &excess, double q, qint32 mode,
                                    bool direction) override;

    // ---- catalogue
    void SetOwnerCat(TCustomCat *cat) override;
    // The type of the first bound member.
    void AfterAddToCat(TCustomCat *cat) override;
    void Compact() override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void AdoptMembers();
    bool MemberSelectable(int index) const;
    TSeriesMembers FMembers;
};

// A two-part manifold (registration code 657): a top manifold, a bottom manifold and optionally a
// pump module, each named by the symbol of another valve catalogue item and found there on first
// use. DN set, end size and installation kinds come from its parts.
//
// Current form after the common valve part: picture, diagram and plan block symbols, option words
// 1 and 2, the top and bottom symbols, the pump module symbol (not in files older than the
// previous signature), the entered distance (double).
class TCatDztManifold2Item : public TCatDztItemCommon {
    Q_GADGET
    Q_PROPERTY(QString TopManifoldSymbol READ GetTopManifoldSymbol WRITE SetTopManifoldSymbol)
    Q_PROPERTY(QString BottomManifoldSymbol READ GetBottomManifoldSymbol WRITE SetBottomManifoldSymbol)
    Q_PROPERTY(QString PumpModuleSymbol READ GetPumpModuleSymbol WRITE SetPumpModuleSymbol)
    Q_PROPERTY(double D_TopBoottomDist READ GetD_TopBoottomDist WRITE SetD_TopBoottomDist)
    Q_PROPERTY(double TopBoottomDist READ GetTopBoottomDist)
    Q_PROPERTY(QString TopManifoldDisplaySymbol READ GetTopManifoldDisplaySymbol)
    Q_PROPERTY(QString BottomManifoldDisplaySymbol READ GetBottomManifoldDisplaySymbol)
    ZRG_LINES_ITEM()
public:
    TCatDztManifold2Item();
    ~TCatDztManifold2Item() override;

    QString GetTopManifoldSymbol() const;
    // Trimmed and upper-cased; the part is looked up again on next use.
    void SetTopManifoldSymbol(const QString &value);
    QString GetBottomManifoldSymbol() const;
    void SetBottomManifoldSymbol(const QString &value);
    QString GetPumpModuleSymbol() const;
    void SetPumpModuleSymbol(const QString &value);
    // m; undefined in a new item.
    double GetD_TopBoottomDist() const { return FD_TopBoottomDist; }
    void SetD_TopBoottomDist(double value) { FD_TopBoottomDist = value; }
    // D_TopBoottomDist, or 0.3 m while it is undefined.
    double GetTopBoottomDist() const;
    // The part's display symbol, else the stored symbol.
    QString GetTopManifoldDisplaySymbol() const;
    QString GetBottomManifoldDisplaySymbol() const;
    TCatDztOrFittItem0 *GetTopManifold() const;
    TCatDztOrFittItem0 *GetBottomManifold() const;
    TCatDztOrFittItem0 *GetPumpModule() const;

    // The top manifold's answers; false without it.
    bool GetSupportsHeating() const override;
    bool GetSupportsCooling() const override;
    bool GetSupportsWaterSupply() const override;
    bool GetSupportsFireProtection() const override;
    // The top manifold's set without bit 31, else the bottom's, else every DN index 0..30.
    quint32 GetDnSet() const override;
    // The top manifold's, else the bottom's, else 0.
    qint32 GetConn1Size(quint8 dn) const override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::unique_ptr<TSymbolAndDztCatItem> FTop, FBottom, FPump;
    double FD_TopBoottomDist;
};
