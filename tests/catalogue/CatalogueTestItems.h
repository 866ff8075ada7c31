#pragma once
// Catalogue items for the tests: a symbol, an entered display symbol and a few texts.
#include "catalogue/items/CatItem.h"
#include "catalogue/variables/CatVarItem.h"

#include <QStringList>

class TTestCatItem : public TCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // Items of a defined type: only they have a symbol hash.
    TTestCatItem() { SetTyp(1); }
    explicit TTestCatItem(const QString &symbol, const QString &display = {})
        : FSymbol(symbol)
        , FDisplay(display)
    {
        SetTyp(1);
    }
    ~TTestCatItem() override;

    QString GetSymbol() const override { return FSymbol; }
    void SetSymbol(const QString &v) override
    {
        FSymbol = v;
        KeysChanged();
    }
    QString GetD_DisplaySymbol() const override { return FDisplay; }
    void SetD_DisplaySymbol(const QString &v) override
    {
        FDisplay = v;
        KeysChanged();
    }
    QString GetDisplaySymbol() const override
    {
        ++DisplaySymbolReads();
        return TCatItem::GetDisplaySymbol();
    }
    QString GetPictureSymbol() const override { return FPicture; }
    bool GetPredefinied() const override { return FPredefined; }
    void AfterAddToCat(TCustomCat *cat) override { ++FAfterAddCount; }

    QString FSymbol, FDisplay, FPicture;
    bool FPredefined = false;
    int FAfterAddCount = 0;
    // Symbols of the items freed, in order (cleared by the tests).
    static QStringList &FreedLog();
    // Reads of DisplaySymbol of all test items (set to 0 by the tests).
    static qint64 &DisplaySymbolReads();

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
};

// A variable: a symbol and a value.
class TTestVarItem : public TCatVarItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TTestVarItem(const QString &symbol, double value)
        : TCatVarItem(symbol, QString::number(value), value)
    {
    }
};

// A formula evaluator for the tests: a product of numbers and variables ("2*TE") of the variable
// catalogue being evaluated; false when a factor is neither.
bool EvaluateTestProduct(const QString &text, double &value);
