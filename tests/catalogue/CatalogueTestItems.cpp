#include "CatalogueTestItems.h"

ZRG_STREAM_CLASS_INHERITED(TTestCatItem, TCatItem)
ZRG_STREAM_CLASS_INHERITED(TTestVarItem, TTestCatItem)

TTestCatItem::~TTestCatItem() { FreedLog() << FSymbol; }

QStringList &TTestCatItem::FreedLog()
{
    static QStringList log;
    return log;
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
