#pragma once
// Valves that exist in several sizes and keep one DN row per size (the row's position is its DN
// index): every size question of the sizing is answered from the rows. The row class is chosen by
// each concrete kind (NewDnRow), so only the kinds are made and stored:
//   TCatDztKvItem (code 311): one kv per DN - shut-off and radiator valves, strainers, ...
//   TCatDztManifoldItem (code 658): a manifold whose rows add the allowed number of outlets, and
//   which names the valves built into it.
// The DN set is recomputed from the rows by Compact, with option-word-2 bits 0x80 / 0x100 when a
// row carries its own end-1 / end-2 connection.
//
// Current form after the valve item's: the additional fittings as an object collection, the int32
// row count and each row's record (no class code); a manifold then adds the int32 count of built-in
// valves and their symbols. Reading converts an SRSymbol suffix " >F1|*2 F2" (the 16-bit form's way
// of carrying the additional fittings) into additional fittings.
#include "valves/items/CatDztItem.h"
#include "valves/items/DztRows.h"
#include "lib/streams/FieldTable.h"

#include <memory>
#include <vector>

class TCatDztDnItemsItem : public TCatDztItem, public TDztRowOwner {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatDztDnItemsItem();
    ~TCatDztDnItemsItem() override;

    // A new empty row of the kind's class.
    virtual std::unique_ptr<TDztDNItem0> NewDnRow() const = 0;

    // ---- rows
    int GetDnCount() const override { return int(FRows.size()); }
    // None outside the rows.
    TDztDNItem0 *GetDnItem(int index) const;
    TDztDNItem0 *GetDnRowAt(quint8 dn) const override { return GetDnItem(dn); }
    // The row's position; 255 when it is none of the item's rows.
    quint8 IndexOfDnItem(const TDztDNItem0 *row) const;
    // A new row at the index (appended at or beyond the end); answers it.
    TDztDNItem0 *InsertDnRow(int index);
    // Puts a row in at the index (appended at or beyond the end); the item owns it.
    void InsertDnRow(int index, std::unique_ptr<TDztDNItem0> row);
    void DeleteDnRow(int index);
    // The DN text of a row by the size table of an end; empty for a row that is not the item's.
    QString GetDnItemText(const TDztDNItem0 *row, int end, bool flag) const;
    QString DnRowText(const TDztDNItem0 &row) const override { return GetDnItemText(&row, 1, false); }

    // ---- additional fittings
    TObjectCollection *GetAddFittItems() const override { return FAddFitts.get(); }
    void LinkAddFittItems() override;

    // ---- old connection types of the 16-bit form (end type 254: nominal DN of the row)
    void ConvertOldConnTypes();
    void RestoreOldConnTypes();

    // ---- sizes
    // The stored DN set without the rows that are not selectable; all of it when none is left.
    quint32 GetDnSet() const override;
    quint8 DnRowToPipeDnIndex(quint8 dn) const override;
    quint8 DnRowToPipeDnIndexEnd2(quint8 dn) const override;
    double GetQmaxForDn(quint8 dn) const override;
    double GetPminForDn(quint8 dn) const override;
    double GetPmaxForDn(quint8 dn) const override;
    quint32 GetDnSetFor(quint8 dn1, quint8 dn2) const override;
    quint32 DnSetOf(quint8 dn, quint8 dn2 = KNoDn) const override;
    // The base text, with the row's flow range or kv range (or kv) behind it in the add-on colour.
    QString GetDnRangeText(quint8 dn) const override;
    QString GetCatSymbolForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;
    double GetPriceForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;
    qint32 GetPriceCurrencyForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;
    double GetPiecesInPackageForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;
    // The DN for a flow: the preferred (pipe's) DN where the settings allow it, else the smallest
    // DN of the set rated for the flow, else the last row.
    quint8 ChooseDn(TCustomDatDztItem *item, quint8 dn, double q) const override;
    qint32 GetConnDescriptor(int end, quint8 dn) const override;
    double GetWeightForDn(quint8 dn) const override;
    double GetCapacityForDn(quint8 dn) const override;

    // ---- hydraulics
    double CalcKvForDatItem(TCustomDatDztItem *item, double q = UndefReal) const override;
    double GetQmin(quint8 dn, qint32 selector) const override;
    double GetQmax(quint8 dn, const TCustomDatDztItem *item) const override;
    // The current maximum flow of the largest selectable row of the set (else the largest row).
    double GetMaxRatedFlow() const override;

    // ---- catalogue
    qint32 GetSubItemCount() const override { return GetDnCount(); }
    TLinesItem *GetSubItem(qint32 index) const override { return GetDnItem(index); }
    void GetCatNumberCaption(qint32 kind, QString &caption) const override;
    // The inherited test; failing that, with option bit 3 (8) the rows' order numbers.
    bool MatchesSearchText(const QString &text, qint32 options) const override;
    // Trailing empty rows go, the DN set and the end bits are worked out from the rows.
    void Compact() override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    std::vector<std::unique_ptr<TDztDNItem0>> &Rows() { return FRows; }
    // Reads count rows of the 16-bit kv form.
    void ReadRows16(TObjectStream &stream);
    // The old 16-bit DN array (per row the price, the order number and 20 blanks, 47 bytes):
    // skipped on reading, its count answered (error 199660 when it exceeds the bytes left);
    // written from the rows.
    qint32 SkipOldDnArray16(TObjectStream &stream);
    void WriteOldDnArray16(TObjectStream &stream) const;
    // Count new rows of the kind, each in its 16-bit form, in place of the rows.
    void LoadDnRows16(TObjectStream &stream, qint32 count);
    // Every row in its 16-bit form.
    void StoreDnRows16(TObjectStream &stream);

private:
    std::unique_ptr<TObjectCollection> FAddFitts;
    std::vector<std::unique_ptr<TDztDNItem0>> FRows;
};

// The additional fittings carried in an SRSymbol text: "SR >F1|*2 F2" gives "SR" and the fittings
// F1 (N 1) and F2 (N 2). A text without ">" gives itself and no fittings.
struct TSRSymbolSuffix {
    QString Symbol;
    QList<QPair<QString, qint32>> Fittings;
};
TSRSymbolSuffix SplitSRSymbolSuffix(const QString &text);

class TCatDztKvItem : public TCatDztDnItemsItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatDztKvItem();
    ~TCatDztKvItem() override;
    std::unique_ptr<TDztDNItem0> NewDnRow() const override;
    double GetKv(quint8 dn, double q = UndefReal) const override;
    // The catalogue check of an item embedded in a pipe: the first of the pipe's rows whose kv is
    // undefined is reported once, at level 8 on the pipe (false then).
    bool VerifyCatItem() const;
    // 16-bit rows: kv, dPmax (kPa), price (6-byte reals) and the order number (21 bytes).
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
};

// A manifold's row: the kv row and the allowed number of outlets.
class TDztManifoldDNItem : public TDztKvDNItem {
    Q_GADGET
    Q_PROPERTY(qint32 D_Nmin READ GetD_Nmin WRITE SetD_Nmin)
    Q_PROPERTY(qint32 D_Nmax READ GetD_Nmax WRITE SetD_Nmax)
    Q_PROPERTY(qint32 Nmin READ GetNmin)
    Q_PROPERTY(qint32 Nmax READ GetNmax)
    ZRG_LINES_ITEM()
public:
    TDztManifoldDNItem();
    qint32 GetD_Nmin() const { return FD_Nmin; }
    void SetD_Nmin(qint32 value) { FD_Nmin = value; }
    qint32 GetD_Nmax() const { return FD_Nmax; }
    void SetD_Nmax(qint32 value) { FD_Nmax = value; }
    // The entered counts; 2 and 64 for a row with data and no entry.
    qint32 GetNmin() const;
    qint32 GetNmax() const;
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The own fields in stream order.
    static const TStreamField<TDztManifoldDNItem> KFields[];
    qint32 FD_Nmin, FD_Nmax;
};

class TCatDztManifoldItem : public TCatDztKvItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatDztManifoldItem();
    ~TCatDztManifoldItem() override;
    std::unique_ptr<TDztDNItem0> NewDnRow() const override;
    TObjectCollection *GetBuiltInItems() const override { return FBuiltIn.get(); }
    // Then every built-in valve found in the catalogue is marked coBuildInManifold.
    void Compact() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::unique_ptr<TObjectCollection> FBuiltIn;
};
