#pragma once
// Symbol entries and simple series: a bare symbol, optionally bound to the catalogue item that
// carries it, and a catalogue item that groups other items of its catalogue by their symbols.
// Entries and series link rows to items through watchers: a freed item unbinds its rows.
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/items/SeriesRows.h"

class TObjectCollection;

// A bare symbol.
class TSymbol : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(QString DisplaySymbol READ GetDisplaySymbol)
    Q_PROPERTY(QString Symbol READ GetSymbol WRITE SetSymbol)
    ZRG_LINES_ITEM()
public:
    TSymbol();
    explicit TSymbol(const QString &symbol);
    ~TSymbol() override;
    QString GetSymbol() const override { return FSymbol; }
    // Trimmed.
    void SetSymbol(const QString &value) override;
    bool IsEmpty() const override { return FSymbol.trimmed().isEmpty(); }

    // The part before the first TAB is the symbol.
    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    void SetSymbolField(const QString &value) { FSymbol = value; }

private:
    QString FSymbol;
};

// A symbol bound to the catalogue item that carries it (not owned; the link drops when it goes).
class TSymbolAnd_CatItem : public TSymbol {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TSymbolAnd_CatItem();
    ~TSymbolAnd_CatItem() override;
    virtual TCatItem *GetCatItemLink() const { return FCatItem; }
    void SetCatItemLink(TCatItem *item);
    TCatItem *GetCatItem() const override { return FCatItem; }
    // The linked item's display symbol, else the own.
    QString GetDisplaySymbol() const override;
    // A different symbol drops the link first.
    void SetSymbol(const QString &value) override;
    void ObjectNotification(TStreamableObject *object, qint32 operation) override;

    // A linked row writes the symbol of its item.
    void Store(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TCatItem *FCatItem = nullptr;
};

// A row of a series.
class TSeriesItem : public TSymbolAnd_CatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TSeriesItem();
    explicit TSeriesItem(TCatItem *series);
    ~TSeriesItem() override;
    TCatItem *GetSeries() const { return FSeries; }
    void SetSeries(TCatItem *series) { FSeries = series; }
    // Stored trimmed; then linked to the item of that symbol in the series' catalogue.
    void SetSymbol(const QString &value) override;
    // "%P", the symbol padded or cut to 6 characters, and a blank.
    QString GetLineText(qint32 line, qint32 column) const override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TCatItem *FSeries = nullptr; // the series owns the row
};

// The item a series row names: looked up by symbol in the series' catalogue, then in the other
// one; an index entry of an editable catalogue is loaded in full and added to it, a replacement
// entry is followed to its successor. None when nothing is found.
TCatItem *ResolveSeriesMember(TCustomCat *owner, TCustomCat *other, const QString &symbol);

// A catalogue item that lists other items of its catalogue.
class TCatSimpleSeriesItem : public TSDPPicBloCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatSimpleSeriesItem();
    ~TCatSimpleSeriesItem() override;

    bool GetIsSeries() const override { return true; }
    qint32 GetSubItemCount() const override { return RowCount(); }
    TLinesItem *GetSubItem(qint32 index) const override;

    // ---- rows
    qint32 RowCount() const;
    TSeriesItem *Row(qint32 index) const;
    // Inserted at the index when it lies inside the list, appended otherwise.
    void PutRow(qint32 index, TSeriesItem *row);
    // Removed without freeing (the caller owns it).
    TSeriesItem *RemoveRow(qint32 index);
    void DeleteRow(qint32 index);
    TObjectCollection &Rows() { return FRows.Collection(); }

    // Binds every row to its item in the series' catalogue (or the given one), resolving
    // replacement entries; rows bound to nothing are dropped.
    void SetOwnerCat(TCustomCat *cat) override;
    void Compact() override;
    void ForEachNode(qint32 level, qint32 limit, bool skipSelf, TNodeCallback callback, void *data) override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    // A series has no 16-bit form: the error box, and nothing is written.
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TSeriesRows FRows;
};
