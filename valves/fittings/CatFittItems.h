#pragma once
// The fitting catalogue items: pipe parts without a hydraulic role of their own that the bill of
// materials needs (elbows, tees, reducers, couplings, adaptors). A fitting is a product without a
// diameter (TCatFittDn0Item, code 323) or one with rows of one, two or three diameters
// (TCatFittDn1Item 324, TCatFittDn2Item 322, TCatFittDn3Item 325; rows TFittDn1Item 360,
// TFittDn2Item 361, TFittDn3Item 362). A DN index 255 in a query matches every row.
//
// Stored after the base item part (type, flags, date, symbol, description, producer): the picture
// symbol, the Fitt16 word (int16), Size (double), Units (int32), the additional fittings (object
// collection); then either the order number and price (without diameter) or the end count and
// type bytes, PrefConnSymbol, the DN set (int32) and the rows (sorted collection, each row with
// its code). A row stores the DN-row base, Dn1Index (byte), UseConnSymbol, then Dn2Index and
// Dn3Index (bytes) where the class has them.
//
// The 16-bit catalogue keeps fixed records: after the common head (type word, symbol, description,
// producer) three empty strings, a flag word, then the order number (15 ANSI bytes) and Real48
// price of a fitting without diameter, or the DN set, the old codes of the ends and arrays of
// order numbers and prices by DN index; at the end the symbols of two additional fittings. A
// first DN holds at most 14 second-DN entries: a fitting with more is refused (text 198790).
#include "valves/items/CatDztOrFittItem0.h"
#include "valves/items/ConnEnds.h"
#include "valves/items/DztRows.h"

class TCompareEventSortedCollection;

// A diameter row of a fitting.
class TFittDn1Item : public TDztDNOrPresetOrTcyrItem0 {
    Q_GADGET
    Q_PROPERTY(qint32 Dn1Index READ GetDn1Index WRITE SetDn1Index)
    Q_PROPERTY(QString UseConnSymbol READ GetUseConnSymbol WRITE SetUseConnSymbol)
    Q_PROPERTY(QString UseItemSymbol READ GetUseItemSymbol WRITE SetUseItemSymbol)
    ZRG_LINES_ITEM()
public:
    TFittDn1Item();
    quint8 GetDn1Index() const { return FDn1; }
    void SetDn1Index(qint32 value) { FDn1 = value >= 0 && value <= 255 ? quint8(value) : 255; }
    virtual quint8 GetDn2Index() const { return 255; }
    virtual quint8 GetDn3Index() const { return 255; }
    QString GetUseConnSymbol() const { return FUseConnSymbol; }
    // Trimmed and upper-cased.
    void SetUseConnSymbol(const QString &value) { FUseConnSymbol = value.trimmed().toUpper(); }
    // The order number without its leading ">" when it has one, else empty.
    QString GetUseItemSymbol() const;
    // ">" and the trimmed, upper-cased symbol as the order number; empty clears it.
    void SetUseItemSymbol(const QString &value);
    // The row's DN indexes equal the given ones on every index the class has.
    virtual bool Matches(quint8 dn1, quint8 dn2, quint8 dn3) const { return FDn1 == dn1; }
    // The third key of the row order: Dn3Index here, the outlet count for manifold rows.
    virtual quint8 GetSortKey3() const { return GetDn3Index(); }
    // The DN-size text of the owning fitting for the row's indexes.
    QString GetSize() const override;
    // The row base is empty and every DN index is 255 (UseConnSymbol does not count).
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    quint8 FDn1 = 255;
    QString FUseConnSymbol;
};

class TFittDn2Item : public TFittDn1Item {
    Q_GADGET
    Q_PROPERTY(qint32 Dn2Index READ GetDn2IndexInt WRITE SetDn2Index)
    ZRG_LINES_ITEM()
public:
    TFittDn2Item();
    quint8 GetDn2Index() const override { return FDn2; }
    qint32 GetDn2IndexInt() const { return FDn2; }
    void SetDn2Index(qint32 value) { FDn2 = value >= 0 && value <= 255 ? quint8(value) : 255; }
    bool Matches(quint8 dn1, quint8 dn2, quint8 dn3) const override { return GetDn1Index() == dn1 && FDn2 == dn2; }
    bool IsEmpty() const override { return TFittDn1Item::IsEmpty() && FDn2 == 255; }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    quint8 FDn2 = 255;
};

class TFittDn3Item : public TFittDn2Item {
    Q_GADGET
    Q_PROPERTY(qint32 Dn3Index READ GetDn3IndexInt WRITE SetDn3Index)
    ZRG_LINES_ITEM()
public:
    TFittDn3Item();
    quint8 GetDn3Index() const override { return FDn3; }
    qint32 GetDn3IndexInt() const { return FDn3; }
    void SetDn3Index(qint32 value) { FDn3 = value >= 0 && value <= 255 ? quint8(value) : 255; }
    bool Matches(quint8 dn1, quint8 dn2, quint8 dn3) const override
    {
        return TFittDn2Item::Matches(dn1, dn2, dn3) && FDn3 == dn3;
    }
    bool IsEmpty() const override { return TFittDn2Item::IsEmpty() && FDn3 == 255; }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    quint8 FDn3 = 255;
};

// The common root of the fittings: upper-case symbol and producer, the Fitt16 switch.
class TCatFittItem00 : public TCatDztOrFittItem0 {
    Q_GADGET
    Q_PROPERTY(bool Fitt16 READ GetFitt16 WRITE SetFitt16)
    ZRG_LINES_ITEM()
public:
    TCatFittItem00();
    ~TCatFittItem00() override;
    // Trimmed and upper-cased.
    void SetSymbol(const QString &value) override;
    void SetProducer(const QString &value) override;
    // The fitting also belongs to the 16-bit catalogue (bit 0x8000 of the Fitt16 word).
    bool GetFitt16() const { return FFitt16 & 0x8000; }
    void SetFitt16(bool on) { FFitt16 = on ? quint16(FFitt16 | 0x8000) : quint16(FFitt16 & 0x7FFF); }
    quint16 GetFitt16Word() const { return FFitt16; }
    void SetFitt16Word(quint16 word) { FFitt16 = word; }
    // The picture block of PictureSymbol among the valve catalogue module's pictures.
    TLinesItem *GetPictureItem() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    // The common head; an undefined type is written as 0.
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    quint16 FFitt16 = 0;
};

// A fitting with a characteristic size and additional fittings.
class TCatFittItem0 : public TCatFittItem00 {
    Q_GADGET
    Q_PROPERTY(double Size READ GetFittSize WRITE SetFittSize)
    Q_PROPERTY(qint32 Units READ GetUnits WRITE SetUnits)
    ZRG_LINES_ITEM()
public:
    TCatFittItem0();
    ~TCatFittItem0() override;
    // The characteristic size in Units; undefined by default.
    double GetFittSize() const { return FSize; }
    void SetFittSize(double value) { FSize = value; }
    qint32 GetUnits() const { return FUnits; }
    void SetUnits(qint32 value) { FUnits = value; }
    // Size in metres through the unit table; undefined while Size is undefined, Units is no
    // length unit or no unit table is installed.
    double GetSizeInBaseUnits() const;
    TObjectCollection *GetAddFittItems() const override { return FAddFitts.get(); }
    void Compact() override;
    void Load(TObjectStream &stream) override;
    // Size and Units undefined, no additional fittings, type 0 undefined.
    void Load16(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    // The flag word of the 16-bit body.
    quint32 Flags16() const;
    // The symbols of the first two additional fittings (empty when missing); read back, each
    // non-empty one adds a fitting with N = 1.
    void StoreAddFitts16(TObjectStream &stream) const;
    void LoadAddFitts16(TObjectStream &stream);

private:
    double FSize;
    qint32 FUnits;
    std::unique_ptr<TObjectCollection> FAddFitts;
};

// A fitting without diameter: one order number and price; no valid end.
class TCatFittDn0Item : public TCatFittItem0 {
    Q_GADGET
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol WRITE SetCatSymbol)
    Q_PROPERTY(double ItemPrice READ GetItemPrice WRITE SetItemPrice)
    ZRG_LINES_ITEM()
public:
    TCatFittDn0Item();
    ~TCatFittDn0Item() override;
    QString GetCatSymbol() const override { return FCatSymbol; }
    void SetCatSymbol(const QString &value) override { FCatSymbol = value.trimmed(); }
    double GetItemPrice() const override { return FItemPrice; }
    void SetItemPrice(double value) override { FItemPrice = value; }
    bool IsValidEnd(int) const override { return false; }
    QString GetCatSymbolForDn(quint8, quint8, quint8) const override { return FCatSymbol; }
    double GetPriceForDn(quint8, quint8, quint8) const override { return FItemPrice; }
    qint32 GetPriceCurrencyForDn(quint8, quint8, quint8) const override { return 0; }
    double GetPiecesInPackageForDn(quint8, quint8, quint8) const override { return UndefReal; }
    qint32 GetPriceCurrency() const override { return 0; }
    qint32 GetSubItemCount() const override { return 1; }
    TLinesItem *GetSubItem(qint32) const override { return const_cast<TCatFittDn0Item *>(this); }
    bool MatchesSearchText(const QString &text, qint32 options) const override;
    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FCatSymbol;
    double FItemPrice;
};

// A fitting with diameter rows and connection ends.
class TCatFittDnItem0 : public TCatFittItem0 {
    Q_GADGET
    Q_PROPERTY(qint32 NConn16 READ GetNConn16)
    Q_PROPERTY(QString PrefConnSymbol16 READ GetPrefConnSymbol16 WRITE SetPrefConnSymbol16)
    ZRG_LINES_ITEM()
public:
    TCatFittDnItem0();
    ~TCatFittDnItem0() override;

    quint8 GetConnItemsCount() const override { return FEnds.Count(); }
    void SetConnItemsCount(quint8 count) override { FEnds.SetCount(count); }
    qint32 GetConnType(int end) const override { return FEnds.Type(end); }
    void SetConnType(int end, qint32 code) override { FEnds.SetType(end, code); }
    QString GetPrefConnSymbol() const override { return FPrefConnSymbol; }
    void SetPrefConnSymbol(const QString &value) override { FPrefConnSymbol = value.trimmed().toUpper(); }
    QString GetPrefConnSymbol16() const { return FPrefConnSymbol16; }
    void SetPrefConnSymbol16(const QString &value) { FPrefConnSymbol16 = value; }
    qint32 GetNConn16() const { return FD_NConn16; }
    void SetD_NConn16(quint8 value) { FD_NConn16 = value; }
    qint32 GetPriceCurrency() const override { return 0; }
    // A fitting with DN rows: the pipe takes it as the branch item of its tees and crosses.
    bool IsFittingDnItem() const override { return true; }

    // ---- rows
    int GetDnCount() const override;
    TFittDn1Item *GetRow(int index) const;
    // Appended (the collection keeps the insertion order once packed); the item owns it.
    void AddRow(TFittDn1Item *row);
    // Frees the row at the index; nothing outside the rows.
    void DeleteRow(int index);
    // A new empty row of the item's row class.
    virtual TFittDn1Item *NewRow() const = 0;
    // The first row, in collection order, with the given DN indexes; none when no row matches.
    TFittDn1Item *FindRow(quint8 dn1, quint8 dn2, quint8 dn3) const;
    quint32 GetDnSet() const override { return FDnSet; }
    // The first DN index that goes with a second-end DN index: the identity here.
    virtual quint8 FindDn1ForDn2(quint8 dn2) const { return dn2; }
    // The sizes of ends 1, 3 and 2 joined by "/", the count behind a blank; manifold kinds end
    // with " 1/2 Dampf".
    QString FormatDnSizes(quint8 dn1, quint8 dn2, qint32 n, quint8 dn3) const;

    QString GetCatSymbolForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;
    double GetPriceForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;
    qint32 GetPriceCurrencyForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;
    double GetPiecesInPackageForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;
    QString GetConnSymbolForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;
    qint32 GetSubItemCount() const override { return GetDnCount(); }
    TLinesItem *GetSubItem(qint32 index) const override { return GetRow(index); }
    bool MatchesSearchText(const QString &text, qint32 options) const override;
    void LinkAddFittItems() override;
    // Empty rows go, the rows are sorted once by their DN indexes (255 first) and keep their order
    // after; the DN set is rebuilt from the rows' first DN.
    void Compact() override;
    void Load(TObjectStream &stream) override;
    // Ends 2 (3 for three diameters) from their old codes; the rows from the class's arrays;
    // packed and linked afterwards.
    void Load16(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    // Raises the end count to at least EndCount16(); EObjectStream (nothing written) when the
    // rows do not fit the old records.
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    TCompareEventSortedCollection &Rows() const { return *FRows; }
    virtual int EndCount16() const { return 2; }
    virtual void CheckStore16() const {}
    // The class's row arrays of the 16-bit body.
    virtual void StoreRows16(TObjectStream &stream) = 0;
    virtual void LoadRows16(TObjectStream &stream) = 0;

private:
    void SetUpRows();
    TConnEnds FEnds;
    QString FPrefConnSymbol, FPrefConnSymbol16;
    quint8 FD_NConn16 = 255;
    quint32 FDnSet = 0;
    std::unique_ptr<TCompareEventSortedCollection> FRows;
};

class TCatFittDn1Item : public TCatFittDnItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatFittDn1Item();
    ~TCatFittDn1Item() override;
    TFittDn1Item *NewRow() const override { return new TFittDn1Item(); }
    quint32 DnSetOf(quint8 dn, quint8 = KNoDn) const override { return dn < 32 ? 1u << dn : 0u; }
    quint32 GetDnSet3(quint8 dn3, quint8) const override { return dn3 < 32 ? 1u << dn3 : 0u; }
    bool IsValidEnd(int end) const override { return end == 1; }

protected:
    // One record of 21 bytes per DN index up to the highest one with a row; record i holds the
    // first row with Dn1Index i, a blank record where there is none.
    void StoreRows16(TObjectStream &stream) override;
    void LoadRows16(TObjectStream &stream) override;
};

class TCatFittDn2Item : public TCatFittDnItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatFittDn2Item();
    ~TCatFittDn2Item() override;
    TFittDn1Item *NewRow() const override { return new TFittDn2Item(); }
    quint32 GetDnSetFor(quint8 dn1, quint8 dn2) const override;
    quint32 DnSetOf(quint8 dn, quint8 dn2 = KNoDn) const override;
    quint32 GetDnSet3(quint8 dn3, quint8 dn1) const override { return DnSetOf(dn3, dn1); }
    bool IsValidEnd(int end) const override { return end != 3; }
    // From the last row: the first DN of a row whose second DN equals dn2, else that of the
    // lowest row with a larger second DN; 255 when none.
    quint8 FindDn1ForDn2(quint8 dn2) const override;

protected:
    void CheckStore16() const override;
    // A record of 14 entries per first DN index; set rows go without their components.
    void StoreRows16(TObjectStream &stream) override;
    void LoadRows16(TObjectStream &stream) override;
};

class TCatFittDn3Item : public TCatFittDnItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatFittDn3Item();
    ~TCatFittDn3Item() override;
    TFittDn1Item *NewRow() const override { return new TFittDn3Item(); }
    quint32 GetDnSetFor(quint8 dn1, quint8 dn2) const override;
    quint32 DnSetOf(quint8 dn, quint8 dn2 = KNoDn) const override;
    quint32 GetDnSet3(quint8 dn1, quint8 dn2) const override;
    bool IsValidEnd(int end) const override { return end != 4; }
    quint8 FindDn1ForDn2(quint8 dn2) const override;

protected:
    int EndCount16() const override { return 3; }
    void CheckStore16() const override;
    void StoreRows16(TObjectStream &stream) override;
    void LoadRows16(TObjectStream &stream) override;
};

// The 16-bit record arrays of the two- and three-diameter fittings.
void StoreDnRows16(TObjectStream &stream, const TCatFittDnItem0 &item, bool withDn3);
void LoadDnRows16(TObjectStream &stream, TCatFittDnItem0 &item, bool withDn3);
// EObjectStream (text 198790) when a first DN has more rows than the old record holds.
void CheckDnRows16(const TCatFittDnItem0 &item);

// The search of FindDn1ForDn2 over a fitting's rows.
quint8 FindDn1ForDn2InRows(const TCatFittDnItem0 &item, quint8 dn2);
