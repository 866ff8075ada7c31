#pragma once
// A user variable: a named value (upper-case symbol) given by a formula, used in the formulas of
// numeric input.
#include "catalogue/items/CatItemLayers.h"

class TCatVarItem : public TSDCatItem {
    Q_GADGET
    Q_PROPERTY(QString Formula READ GetFormula WRITE SetFormula)
    Q_PROPERTY(double Value READ GetValue WRITE SetValue)
    ZRG_LINES_ITEM()
public:
    TCatVarItem();
    TCatVarItem(const QString &symbol, const QString &formula, double value);
    ~TCatVarItem() override;

    // Stored upper case.
    void SetSymbol(const QString &value) override;
    // A symbol read or copied is kept as it stands.
    void SetStoredSymbol(const QString &value) override { TSDCatItem::SetSymbol(value); }
    QString GetFormula() const { return FFormula; }
    void SetFormula(const QString &value);
    double GetValue() const { return FValue; }
    void SetValue(double value) { FValue = value; }
    // A formula naming a variable without a value fails (text 3172).
    bool GetNoValue() const { return FNoValue; }
    void SetNoValue(bool value) { FNoValue = value; }
    // Formula, symbol and description blank.
    bool IsEmpty() const override;

    void Load(TObjectStream &stream) override;
    // Formula as a short 8-bit string; a blank formula becomes the value with 3 decimals.
    void Load16(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FFormula;
    double FValue;
    bool FStoredFlag = false;
    bool FNoValue = false;
};
