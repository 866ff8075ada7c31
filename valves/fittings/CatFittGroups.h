#pragma once
// Fitting catalogue items that group other items or rows:
// - a fitting series (TCatFittSeriesItem, code 375) lists fittings of one family by size;
// - a fitting set (TCatFittSetDn2Item 374, TCatFittSetDn3Item 377; rows TFittSetDn2Item 372,
//   TFittSetDn3Item 376) is bought as one line; each row lists the component fittings
//   (TSetItem 367) it stands for. A new set is not visible: it gives its components, not a line;
// - a manifold body (TCatFittManifoldItem 327; rows TFittManifoldItem 365) has rows by the DN of
//   its two bars and the number of outlets N.
//
// Stored after the parent's fields: a series its members (object collection); a set row its
// components (object collection); a manifold row N (byte); a component the symbol, N, PipeType,
// Dn1Index, Dn2Index and Dn3Index (bytes, 255 undefined). In the 16-bit catalogue a set is
// written as a plain fitting of its diameters (its rows without components) and a series with the
// common head only.
#include "valves/fittings/CatFittItems.h"
#include "valves/items/AddFittItem.h"
#include "valves/items/SeriesMembers.h"

class TObjectCollection;
class TCatPipeItem;

// A component of a fitting set or approach set: a fitting by symbol with a count and the DN
// indexes of its ends. Its owner (not owned) is the set row or approach item that holds it.
class TSetItem : public TSymbolAndDztOrFittCatItemAndN {
    Q_GADGET
    Q_PROPERTY(qint32 PipeType READ GetPipeType WRITE SetPipeType)
    Q_PROPERTY(qint32 Dn1Index READ GetDn1IndexInt WRITE SetDn1Index)
    Q_PROPERTY(qint32 Dn2Index READ GetDn2IndexInt WRITE SetDn2Index)
    Q_PROPERTY(qint32 Dn3Index READ GetDn3IndexInt WRITE SetDn3Index)
    ZRG_LINES_ITEM()
public:
    TSetItem();
    explicit TSetItem(const QString &symbol);
    ~TSetItem() override;

    // 255 reads as undefined; values outside 0..255 store 255.
    qint32 GetPipeType() const;
    void SetPipeType(qint32 value);
    quint8 GetDn1Index() const { return FDn[0]; }
    quint8 GetDn2Index() const { return FDn[1]; }
    quint8 GetDn3Index() const { return FDn[2]; }
    qint32 GetDn1IndexInt() const { return FDn[0]; }
    qint32 GetDn2IndexInt() const { return FDn[1]; }
    qint32 GetDn3IndexInt() const { return FDn[2]; }
    void SetDn1Index(qint32 value) { FDn[0] = ToByte(value); }
    void SetDn2Index(qint32 value) { FDn[1] = ToByte(value); }
    void SetDn3Index(qint32 value) { FDn[2] = ToByte(value); }

    TLinesItem *GetOwnerRow() const { return FOwnerRow; }
    void SetOwnerRow(TLinesItem *owner) { FOwnerRow = owner; }
    // The catalogue pipe whose embedded catalogue holds the set; none elsewhere.
    TCatPipeItem *FindOwnerPipe() const;
    // The component's fitting, found once and kept: in the owner pipe's embedded fittings, else
    // in the fittings module.
    TCatItem *GetCatItem() const override;

    // The base is empty and all four bytes are 255.
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    static quint8 ToByte(qint32 value) { return value >= 0 && value <= 255 ? quint8(value) : 255; }
    quint8 FPipeType = 255;
    quint8 FDn[3] = {255, 255, 255};
    TLinesItem *FOwnerRow = nullptr;
};

// The component list of a set row (owned).
class TSetComponents {
public:
    TSetComponents();
    ~TSetComponents();
    int Count() const;
    TSetItem *At(int index) const;
    // At the index (appended beyond the end); its owner becomes the given row.
    void Insert(int index, TSetItem *item, TLinesItem *owner);
    void Delete(int index);
    bool AllEmpty() const;
    // Frees the empty components.
    void Compact();
    void Adopt(TLinesItem *owner);
    void CopyTo(TSetComponents &target, TLinesItem *owner) const;
    void Load(TObjectStream &stream, TLinesItem *owner);
    void Store(TObjectStream &stream) const;

private:
    std::unique_ptr<TObjectCollection> FItems;
};

class TFittSetDn2Item : public TFittDn2Item {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TFittSetDn2Item();
    ~TFittSetDn2Item() override;
    TSetComponents &Components() { return FComponents; }
    const TSetComponents &Components() const { return FComponents; }
    bool IsEmpty() const override { return TFittDn2Item::IsEmpty() && FComponents.AllEmpty(); }
    void Compact() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TSetComponents FComponents;
};

class TFittSetDn3Item : public TFittDn3Item {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TFittSetDn3Item();
    ~TFittSetDn3Item() override;
    TSetComponents &Components() { return FComponents; }
    const TSetComponents &Components() const { return FComponents; }
    bool IsEmpty() const override { return TFittDn3Item::IsEmpty() && FComponents.AllEmpty(); }
    void Compact() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TSetComponents FComponents;
};

// The components of a set row of either kind; none for other rows.
const TSetComponents *SetComponentsOf(const TFittDn1Item *row);

class TCatFittSetDn2Item : public TCatFittDn2Item {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // Created not visible.
    TCatFittSetDn2Item();
    ~TCatFittSetDn2Item() override;
    TFittDn1Item *NewRow() const override { return new TFittSetDn2Item(); }
    // The first row whose DN indexes equal the given ones exactly; none when no row does.
    TFittSetDn2Item *FindSetRow(quint8 dn1, quint8 dn2) const;
};

class TCatFittSetDn3Item : public TCatFittDn3Item {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatFittSetDn3Item();
    ~TCatFittSetDn3Item() override;
    TFittDn1Item *NewRow() const override { return new TFittSetDn3Item(); }
    TFittSetDn3Item *FindSetRow(quint8 dn1, quint8 dn2, quint8 dn3) const;
};

// A row of a manifold body: the DN of its two bars and its number of outlets.
class TFittManifoldItem : public TFittDn2Item {
    Q_GADGET
    Q_PROPERTY(qint32 N READ GetNInt WRITE SetN)
    ZRG_LINES_ITEM()
public:
    TFittManifoldItem();
    ~TFittManifoldItem() override;
    quint8 GetN() const { return FN; }
    qint32 GetNInt() const { return FN; }
    void SetN(qint32 value) { FN = value >= 0 && value <= 255 ? quint8(value) : 255; }
    quint8 GetSortKey3() const override { return FN; }
    // The body's size text for the row's DNs and outlet count.
    QString GetSize() const override;
    bool IsEmpty() const override { return TFittDn2Item::IsEmpty() && FN == 255; }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    quint8 FN = 255;
};

class TCatFittManifoldItem : public TCatFittDnItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatFittManifoldItem();
    ~TCatFittManifoldItem() override;
    TFittDn1Item *NewRow() const override { return new TFittManifoldItem(); }
    TFittManifoldItem *GetManifoldRow(int index) const;
    // Dn2Index of the rows whose Dn1Index is dn1 (255: every row).
    quint32 DnSetOf(quint8 dn1, quint8 = KNoDn) const override;
    quint32 GetDnSet3(quint8 dn1, quint8) const override { return DnSetOf(dn1); }
    bool IsValidEnd(int end) const override { return end != 3; }
    quint8 FindDn1ForDn2(quint8 dn2) const override { return FindDn1ForDn2InRows(*this, dn2); }
    // N of the last row with these DNs (255 matches every row); undefined when none.
    qint32 GetOutletCount(quint8 dn1, quint8 dn2) const;
    // Rows are chosen by outlet count, not by DN: the DN queries answer the base's defaults.
    QString GetCatSymbolForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;
    double GetPriceForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;
    qint32 GetPriceCurrencyForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;
    double GetPiecesInPackageForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;
    QString GetConnSymbolForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;

protected:
    // The DNs of the first row with a defined first DN, then a 23-byte record per row (outlet
    // count, filler, price, order number); every row read takes those DNs.
    void StoreRows16(TObjectStream &stream) override;
    void LoadRows16(TObjectStream &stream) override;
};

// A series of fittings of one family by size; each member names a fitting of the catalogue.
class TCatFittSeriesItem : public TCatFittItem00 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatFittSeriesItem();
    ~TCatFittSeriesItem() override;

    bool GetIsSeries() const override { return true; }
    qint32 GetSubItemCount() const override;
    TLinesItem *GetSubItem(qint32 index) const override;
    TSeriesItem *GetMemberRow(int index) const;
    // The member's fitting; none when unbound or out of range.
    TCatDztOrFittItem0 *MemberItem(int index) const;
    // Appended when the index lies beyond the end; the series owns the row.
    void InsertMember(int index, TSeriesItem *member);
    void DeleteMember(int index);
    // The first member whose fitting is at least size - 1 mm (metres); else the last member's
    // fitting (none when it has none).
    TCatDztOrFittItem0 *FindItemBySize(double size) const;

    // Binds the members (message 2081 for each unknown one) and takes their type.
    void SetOwnerCat(TCustomCat *cat) override;
    void AfterAddToCat(TCustomCat *cat) override;
    void Compact() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void AdoptMembers();
    TSeriesMembers FMembers;
};
