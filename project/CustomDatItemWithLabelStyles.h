#pragma once
// Module bases of the parts whose items are drawn (pipes, radiators, underfloor coils): a
// catalogue of label styles for the labels of drawn items, and the drawn items of the current
// drawing. The label-style items themselves come from the drawing subsystem through
// ProjectItemServices().NewLabelStyleItem.
#include "project/CustomDatItemWithDefaultDatItems.h"

class TCatItem;
class TCustomCat;
class TQXDBRecord;

class TDM_CustomDatItemWithLabelStyles : public TDM_CustomDatItemWithDefaultDatItems {
    Q_OBJECT
public:
    explicit TDM_CustomDatItemWithLabelStyles(QObject *owner = nullptr);
    ~TDM_CustomDatItemWithLabelStyles() override;

    // An empty catalogue gets the predefined style "STANDARD".
    void EnsureDefaultLabelStyle();
    // The symbol of the current style (empty without one).
    virtual void StoreCurrentLabelStyle(TObjectStream &stream);
    // The stored style, else "STANDARD", else the first style becomes current.
    virtual void LoadCurrentLabelStyle(TObjectStream &stream);

    TCustomCat *Cat_LabelStyles = nullptr;
    TQXDBRecord *R_Item = nullptr;
};

class TDM_CustomDatForGraphItem : public TDM_CustomDatItemWithLabelStyles {
    Q_OBJECT
public:
    explicit TDM_CustomDatForGraphItem(QObject *owner = nullptr);
    ~TDM_CustomDatForGraphItem() override;

    virtual bool SelectDrawnItems() { return false; }
    // Empties the drawn items of the current drawing; the drawing number becomes 0.
    virtual void ClearDrawnItems();
    void ClearItems() override;
    void ClearData(quint8 flag) override;
    qint32 DrawingNumber() const { return FDrawingNumber; }

private:
    qint32 FDrawingNumber = 0;
};
