/*
 * Backs the test items with two counters shared by the whole process and with a small product
 * evaluator. Destructors add to the freed log and symbol reads add up across tests, so a test
 * resets them before it counts.
 */
#include "CatalogueTestItems.h"

#include "catalogue/variables/VarCat.h"
#include "lib/numbers/UndefinedValues.h"

ZRG_STREAM_CLASS_INHERITED(TTestCatItem, TCatItem)
ZRG_STREAM_CLASS_INHERITED(TTestVarItem, TCatVarItem)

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

bool EvaluateTestProduct(const QString &text, double &value)
{
    double product = 1;
    for (const QString &factor : text.split(QLatin1Char('*'))) {
        double v = 0;
        if (TryPlainTextToReal(factor, v)) {
            product *= v;
            continue;
        }
        TVarCat *cat = TVarCat::EvaluatingCat();
        // Without an evaluating catalogue a name counts as unknown. On false, value stays
        // untouched; "2*TE" with TE = 3 gives 6.
        auto *var = cat ? dynamic_cast<TTestVarItem *>(cat->FindBySymbol(factor, false)) : nullptr;
        if (!var)
            return false;
        product *= var->GetValue();
    }
    value = product;
    return true;
}
