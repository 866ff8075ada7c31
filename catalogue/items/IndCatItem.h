#pragma once
// Index entries: light catalogue items of an indexed catalogue. They keep the leading fields of a
// record of the catalogue file and where it starts, and read the description and the complete
// item from the file on demand.
#include "catalogue/items/CatItemLayers.h"

class TIndCatItem : public TCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TIndCatItem();
    ~TIndCatItem() override;

    // The symbol field, or the symbol extension when it is empty; writing trims.
    QString GetSymbol() const override;
    void SetSymbol(const QString &value) override;
    QString GetProducer() const override { return FProducer; }
    void SetProducer(const QString &value) override { FProducer = value.trimmed(); }
    // Read from the catalogue file on every call; empty without an owner catalogue or file.
    QString GetD_Description() const override;
    bool IsFrom16BitFile() const { return FFrom16; }

    // The complete item of the record, read from the owner catalogue's file; the caller owns it.
    // None without an owner catalogue.
    TCatItem *LoadFullItem() const;
    // The picture item of the complete item (never the complete item itself).
    TLinesItem *GetPictureItem() const override;
    // Shows the information of the complete item.
    void ShowInfo(QWidget *owner) override;

    // The stream stands at the record's registration code (short code): type, flags, date,
    // symbol and producer are kept, the description pair is skipped.
    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;

private:
    // Skips a stored text: its count and the characters.
    static void SkipText(TObjectStream &stream);

    QString FProducer;
    QString FSymbol;
    bool FFrom16 = false;
};

// An entry of a material list: it names its source catalogue item by symbol and pipe symbol and
// shows that item's data while it is found.
class TCustomMatCatItem : public TSDPCatItem {
    Q_GADGET
    Q_PROPERTY(QString PipeSymbol READ GetPipeSymbol)
    ZRG_LINES_ITEM()
public:
    TCustomMatCatItem();
    ~TCustomMatCatItem() override;

    // The source item's texts while there is one, else the own.
    QString GetSymbol() const override;
    QString GetDisplaySymbol() const override;
    QString GetDescription() const override;
    QString GetProducer() const override;
    QString GetPipeSymbol() const override;
    // The texts follow the source item, which the index of this catalogue does not watch.
    bool HasOwnKeys() const override { return false; }
    void SetPipeSymbol(const QString &value) { FPipeSymbol = value; }
    TLinesItem *GetPictureItem() const override;
    // The description preparation, stored without comparing.
    void SetDescription(const QString &value) override;
    // Looks for the source item once (by symbol and pipe symbol, then by display symbol and pipe
    // symbol) in the source catalogue of the material catalogue that holds the entry.
    virtual TCatItem *ResolveSourceItem();
    TCatItem *GetSourceItem() const { return FSource; }
    // Binds the entry to a source item found elsewhere (embedded items included).
    void SetSourceItem(TCatItem *item)
    {
        SetSource(item);
        FResolved = item != nullptr;
    }
    void SetOwnerCat(TCustomCat *cat) override;
    void ObjectNotification(TStreamableObject *object, qint32 operation) override;

    // The symbol text holds the pipe symbol behind "|".
    void Load(TObjectStream &stream) override;
    // Symbol, TAB and display symbol when they differ, "|" and the pipe symbol: the values shown.
    void Store(TObjectStream &stream) override;

private:
    void SetSource(TCatItem *item);
    bool FResolved = false;
    TCatItem *FSource = nullptr; // not owned; dropped when it goes
    QString FPipeSymbol;
};
