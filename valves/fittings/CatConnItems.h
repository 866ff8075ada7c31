#pragma once
// Connection elements and approach sets of the fitting take-off.
// - A connection element (TCatConnItem, code 328) names for each diameter end of a joint the
//   connector that closes it: empty or "S" the standard connector, "R" the detachable one, "X"
//   none, any other text a fitting's symbol. ConnSymbol4 is stored and edited only.
// - An approach set (TCatWaterSupplyRecApproachSetItem 369 on TCatApproachSetItem0) lists the
//   parts that connect a water receiver to its pipes: common components and one row
//   (TApproachSetDnItem 368) per approach kind and connection sizes.
//
// Stored: a connection element its picture item part and the four symbols; an approach set the
// fitting root part, the common components and the rows (sorted collection); a row Typ and the
// three descriptors (int32), PrefConnSymbol and its components.
#include "catalogue/items/CatItemLayers.h"
#include "valves/fittings/CatFittGroups.h"

class TCompareEventSortedCollection;

class TCatConnItem : public TSDPPicCatItem {
    Q_GADGET
    Q_PROPERTY(QString ConnSymbol1 READ GetConnSymbol1 WRITE SetConnSymbol1)
    Q_PROPERTY(QString ConnSymbol2 READ GetConnSymbol2 WRITE SetConnSymbol2)
    Q_PROPERTY(QString ConnSymbol3 READ GetConnSymbol3 WRITE SetConnSymbol3)
    Q_PROPERTY(QString ConnSymbol4 READ GetConnSymbol4 WRITE SetConnSymbol4)
    ZRG_LINES_ITEM()
public:
    TCatConnItem();
    ~TCatConnItem() override;
    // End 1..4; empty beyond.
    QString GetConnSymbolOf(int end) const { return end >= 1 && end <= 4 ? FSymbols[end - 1] : QString(); }
    // Trimmed and upper-cased, as the editing field keeps them.
    void SetConnSymbolOf(int end, const QString &value);
    QString GetConnSymbol1() const { return FSymbols[0]; }
    QString GetConnSymbol2() const { return FSymbols[1]; }
    QString GetConnSymbol3() const { return FSymbols[2]; }
    QString GetConnSymbol4() const { return FSymbols[3]; }
    void SetConnSymbol1(const QString &value) { SetConnSymbolOf(1, value); }
    void SetConnSymbol2(const QString &value) { SetConnSymbolOf(2, value); }
    void SetConnSymbol3(const QString &value) { SetConnSymbolOf(3, value); }
    void SetConnSymbol4(const QString &value) { SetConnSymbolOf(4, value); }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FSymbols[4];
};

// One approach kind and combination of connection sizes with its components.
class TApproachSetDnItem : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(qint32 Typ READ GetTyp WRITE SetTyp)
    Q_PROPERTY(qint32 Dn1Data READ GetDn1Data WRITE SetDn1Data)
    Q_PROPERTY(qint32 Dn2Data READ GetDn2Data WRITE SetDn2Data)
    Q_PROPERTY(qint32 Dn3Data READ GetDn3Data WRITE SetDn3Data)
    Q_PROPERTY(QString PrefConnSymbol READ GetPrefConnSymbol WRITE SetPrefConnSymbol)
    ZRG_LINES_ITEM()
public:
    TApproachSetDnItem();
    ~TApproachSetDnItem() override;
    qint32 GetTyp() const override { return FTyp; }
    void SetTyp(qint32 value) override { FTyp = value; }
    qint32 GetDn1Data() const { return FDnData[0]; }
    qint32 GetDn2Data() const { return FDnData[1]; }
    qint32 GetDn3Data() const { return FDnData[2]; }
    void SetDn1Data(qint32 value) { FDnData[0] = value; }
    void SetDn2Data(qint32 value) { FDnData[1] = value; }
    void SetDn3Data(qint32 value) { FDnData[2] = value; }
    qint32 GetDnData(int index) const { return index >= 0 && index < 3 ? FDnData[index] : qint32(0x80000001); }
    QString GetPrefConnSymbol() const { return FPrefConnSymbol; }
    void SetPrefConnSymbol(const QString &value) { FPrefConnSymbol = value.trimmed().toUpper(); }
    TSetComponents &Components() { return FComponents; }
    const TSetComponents &Components() const { return FComponents; }
    TCatItem *GetOwnerSet() const { return FOwnerSet; }
    void SetOwnerSet(TCatItem *owner) { FOwnerSet = owner; }
    // Typ, the descriptors and every component undefined or empty (PrefConnSymbol does not count).
    bool IsEmpty() const override;
    void Compact() override { FComponents.Compact(); }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FTyp;
    qint32 FDnData[3];
    QString FPrefConnSymbol;
    TSetComponents FComponents;
    TCatItem *FOwnerSet = nullptr;
};

class TCatApproachSetItem0 : public TCatFittItem00 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatApproachSetItem0();
    ~TCatApproachSetItem0() override;
    TSetComponents &CommonComponents() { return FCommon; }
    const TSetComponents &CommonComponents() const { return FCommon; }
    int GetRowCount() const;
    TApproachSetDnItem *GetRow(int index) const;
    // At the index (appended beyond the end); the item owns it.
    void InsertRow(int index, TApproachSetDnItem *row);
    void DeleteRow(int index);
    qint32 GetSubItemCount() const override { return GetRowCount(); }
    TLinesItem *GetSubItem(qint32 index) const override { return GetRow(index); }
    // Owners of the common components and the rows.
    void LinkAddFittItems() override;
    // Rows sorted once by Typ and descriptors (undefined last), empty ones and empty components
    // freed.
    void Compact() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TSetComponents FCommon;
    std::unique_ptr<TCompareEventSortedCollection> FRows;
};

class TCatWaterSupplyRecApproachSetItem : public TCatApproachSetItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatWaterSupplyRecApproachSetItem();
    ~TCatWaterSupplyRecApproachSetItem() override;
};
