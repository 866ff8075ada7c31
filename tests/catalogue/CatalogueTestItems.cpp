#include "CatalogueTestItems.h"

ZRG_STREAM_CLASS_INHERITED(TTestCatItem, TCatItem)
ZRG_STREAM_CLASS_INHERITED(TTestVarItem, TTestCatItem)

TTestCatItem::~TTestCatItem() { FreedLog() << FSymbol; }

QStringList &TTestCatItem::FreedLog()
{
    static QStringList log;
    return log;
}

qint64 &TTestCatItem::DisplaySymbolReads()
{
    static qint64 reads = 0;
    return reads;
}

void TTestCatItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TTestCatItem &>(target);
    t.FSymbol = FSymbol;
    t.FDisplay = FDisplay;
    t.FPicture = FPicture;
    t.FPredefined = FPredefined;
}
