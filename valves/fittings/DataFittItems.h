#pragma once
// The fittings a calculation selects for the bill of materials: TDataFittItem is a placed fitting
// with the DN index of each end, the outlet count of a manifold body and the catalogue item it is
// listed under (usually a catalogue pipe); TFittItems gathers them and expands fitting sets and
// additional fittings into further items. Selected fittings are results only: they are never
// stored in the project; the list's result form is the int32 count and each item's result form.
//
// Catalogue data can be edited by the user, so the expansion keeps the catalogue items it is
// expanding: a set or additional fitting that leads back to one of them stops there and is
// reported (69180). Any error inside AddFitting is reported with the fitting's symbol (69181) and
// answers false; what was already listed stays.
#include "lib/collections/ObjectCollection.h"
#include "valves/placed/CustomDatDztItem.h"

#include <vector>

class TCatPipeItem;

class TDataFittItem : public TCustomDatDztItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDataFittItem();
    // A fitting with a state, a count and a catalogue item.
    TDataFittItem(qint32 state, qint32 count, TCatDztOrFittItem0 *item);
    ~TDataFittItem() override;

    // ---- DN indexes of the ends (255: none). End 1 and 2 fall back on DnIndex and go through
    // the catalogue item's row-to-pipe mapping.
    void SetDnIndex(quint8 dn) override { FDnIndex = dn; }
    quint8 GetDnIndex() const override;
    quint8 GetDn1Index() const override;
    quint8 GetDn2Index() const override;
    quint8 GetDn3Index() const override { return FDn[2]; }
    void SetDn1Index(quint8 dn) override { FDn[0] = dn; }
    void SetDn2Index(quint8 dn) override { FDn[1] = dn; }
    void SetDn3Index(quint8 dn) override { FDn[2] = dn; }
    quint8 GetStoredDnIndex(int end) const { return end >= 1 && end <= 3 ? FDn[end - 1] : quint8(255); }
    // Outlet count of the chosen manifold row; undefined by default.
    qint32 GetN() const { return FN; }
    void SetN(qint32 n) { FN = n; }
    // The catalogue item the fitting is listed under (not owned).
    TCatItem *GetListOwner() const { return FListOwner; }
    void SetListOwner(TCatItem *owner) { FListOwner = owner; }

    qint32 GetNominalSize() const override;
    QString GetDnText() const override;
    TCatItem *GetLinkedCatItem() const override { return GetCatItem(); }
    bool IsFittingKind() const override;
    QString GetR_CatSymbol() const override;
    double GetR_ItemPrice() const override;
    qint32 GetR_PriceCurrency() const override;
    double GetR_PiecesInPackage() const override;
    // The display symbol of the list owner (the pipe column of the materials list).
    QString GetMatPipeSymbol() const;
    // The catalogue item's connection symbol for the stored DN indexes.
    QString GetConnSymbol() const;
    // The connection element of a symbol (empty: GetConnSymbol) in the pipe's (else the owner
    // pipe's) connection elements, then in the fittings module; else PrefConnSymbol's element.
    TCatItem *FindConnFitting(TCatPipeItem *pipe, const QString &symbol) const override;
    using TCustomDatDztItem::SetEndDnFromPipe;
    // Sets an end (1..3) from the DN index d of type on the other side of a joint: converted to
    // the end's own series, the nearest index the catalogue item offers with the other ends;
    // ends only grow.
    void SetEndDnFromPipe(TCatPipeItem *pipe, int end, quint8 d, qint32 type);
    // Manifold bodies: the smallest and largest outlet count of the matching rows (1 when none).
    void GetOutletRange(qint32 &min, qint32 &max) const;
    // Takes the first matching row with at least the wanted outlets: its order number, price,
    // currency, pieces and N. Nothing changes when no row has that many.
    void PickManifoldRow(qint32 wanted);

    void ResetResults() override;

private:
    void SetDefaults();
    quint8 FDnIndex = 255;
    quint8 FDn[3] = {255, 255, 255};
    qint32 FN = UndefIntValue;
    TCatItem *FListOwner = nullptr;
};

// The first DN index the item's catalogue item offers with a second-end DN index; 255 for items
// without DN rows.
quint8 FindFittDn1ForDn2(const TCustomDatDztItem *item, quint8 dn2);

// Flags of AddFitting.
namespace FittFlags {
// Additional fittings with the continuation codes 240 to 244.
constexpr quint32 Continuation = 1;
// Additional fittings with a plain DN code.
constexpr quint32 Plain = 2;
} // namespace FittFlags

class TFittItems : public TObjectCollection {
public:
    explicit TFittItems(qint32 capacity = 8);
    ~TFittItems() override;
    TDataFittItem *Fitting(int index) const { return ItemAs<TDataFittItem>(index); }
    // Takes the fitting (the list owns it from now on, listed or not): sets its list owner,
    // lists it when its catalogue item is visible, and adds the components of its set row and its
    // additional fittings by the flags. False when something failed (reported).
    bool AddFitting(TCatItem *owner, TDataFittItem *fitting, quint32 flags);
    // int32 count, then each listed fitting's result form.
    void StoreAsResult(TObjectStream &stream) override;

private:
    bool Add(TCatItem *owner, TDataFittItem *fitting, quint32 flags, std::vector<const TCatItem *> &expanding);
    bool AddSetComponents(TCatItem *owner, TDataFittItem &fitting, std::vector<const TCatItem *> &expanding);
    bool AddAdditionalFittings(TCatItem *owner, TDataFittItem &fitting, quint32 flags,
                               std::vector<const TCatItem *> &expanding);
    // Fittings handed over but not listed (invisible sets): kept alive for the caller's reads.
    std::vector<std::unique_ptr<TDataFittItem>> FHidden;
};
