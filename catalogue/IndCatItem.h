#pragma once
// Index entries: light catalogue items of an indexed catalogue. They keep the leading fields of a
// record of the catalogue file and where it starts, and read the description and the complete
// item from the file on demand.
#include "catalogue/CatItem.h"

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
