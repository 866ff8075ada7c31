#pragma once
// A series of radiator models (for example one model in several heights): its members answer the
// measurement and output questions, and the size choice picks the member that suits a room.
// Members may be series themselves; a member that leads back to its series is dropped and logged
// ("zrg.catalogue"). Members are resolved through ResolveSeriesMember, and every walk over members
// keeps a visited list, so a cycle bound by other means still ends.
#include "catalogue/items/SeriesRows.h"
#include "rooms/radiators/CatRadiatorItem.h"

class TObjectCollection;
class TSeriesItem;

class TCatRadiatorsSeriesItem : public TCatRadiatorItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatRadiatorsSeriesItem();
    ~TCatRadiatorsSeriesItem() override;

    bool GetIsSeries() const override { return true; }

    // ---- members
    qint32 MemberCount() const;
    TSeriesItem *Member(qint32 index) const;
    // The radiator or series a member row is bound to; none when unbound.
    TCatRadiatorItem0 *MemberItem(qint32 index) const;
    // Inserted at the index inside the list, appended otherwise; the series owns the row.
    void PutMember(qint32 index, TSeriesItem *row);
    void DeleteMember(qint32 index);
    TObjectCollection &Members() { return FMembers.Collection(); }
    // Whether following the members (and theirs) comes to the item.
    bool Reaches(const TCatRadiatorItem0 *item) const;

    // ---- answers of the first radiator
    TCatRadiatorItem *FirstRadiator() const override;
    qint32 GetDefConn() const override;
    bool GetMirrorDZT() const override;
    qint32 GetConnVariants() const override;
    QString GetDztSymbol() const override;
    quint32 GetKvDnRows() const override;
    double GetLength(qint32 row) const override;
    double GetDepth(qint32 row) const override;
    double GetHeight(qint32 row) const override;
    double GetNetLength(qint32 row) const override;
    double GetConnectionSpacing(qint32 row) const override;
    double GetBeta3(qint32 variant) const override;
    bool HasConnVariant(qint32 variant) const override;
    double GetKv(quint8 dnIndex, qint32 row, qint32 variant) const override;
    TCatItem *GetBuiltInValve() const override;
    // ---- over all members
    double GetMinLength() const override;
    double GetMinHeight() const override;
    double GetMinDepth() const override;
    double GetMaxLength() const override;
    double GetMaxHeight() const override;
    double GetMaxDepth() const override;
    // ---- a series has no sizes of its own
    qint32 GetRowPriceCurrency(qint32) const override { return UndefInt; }
    double GetRowPiecesInPackage(qint32) const override { return UndefReal; }
    double GetRowPrice(qint32) const override { return UndefReal; }
    bool HasSize(double x) const override { return x <= 0; }
    // The member chosen for a room: under the height limit first, see the source.
    TCatRadiatorItem *SelectSize(qint32 &row, double &Q, double Ts, double ti, double G, double Qreq, double beta,
                                 double Lmax, double Hmax, quint8 &status) override;

    qint32 GetSubItemCount() const override { return MemberCount(); }
    TLinesItem *GetSubItem(qint32 index) const override;
    // Binds the members in the series' catalogue (or the given one), dropping those that are no
    // radiators or lead back to the series; takes type, producer and flags from them.
    void SetOwnerCat(TCustomCat *cat) override;
    void Compact() override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // Every radiator the members lead to, each series followed once.
    void CollectRadiators(std::vector<TCatRadiatorItem *> &radiators) const;
    TSeriesRows FMembers;
};
