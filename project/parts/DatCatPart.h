#pragma once
// The project part of a catalogue data module: the module's calculation parameters and the items
// chosen for the project (its selections) go into the project file, and the module's catalogue
// takes part in the project's clear, check and calculation passes. For the two data checks the
// part sends the progress to the progress window unless the collection has a handler of its own. A
// module in a higher layer creates its part and registers it with the project document.
#include "project/document/CustomDatItem.h"

#include "catalogue/modules/CatDataModule.h"

#include <QPointer>

class TCatItem;

class TDatCatPart : public TDM_CustomDatItem {
    Q_OBJECT
public:
    // The part follows the module; it is owned by the module unless another owner is given.
    explicit TDatCatPart(TDM_CustomDatCat *module, QObject *owner = nullptr);
    ~TDatCatPart() override;

    TDM_CustomDatCat *Module() const { return FModule.data(); }

    // Pass 1: the base's empty list, the field values of R_CalcParams, then the selections.
    void LoadPart(TObjectStream &stream) override;
    void StorePart(TObjectStream &stream) override;
    void StoreSettings() override;
    // Flag 1 also empties the selections.
    void ClearData(quint8 flag) override;
    // Every item of the catalogue forgets the project items that refer to it.
    void ClearItems() override;
    // Items without a symbol are numbered by hash first; then the data check of every item that
    // shares a bit with the mask (all for mask 0), its progress going to the progress window.
    bool CheckAllItemsData(qint32 kindMask) override;
    // The same with the items' second data check, without the numbering.
    bool CheckAllItemsData2(qint32 kindMask) override;
    bool CheckAllItemsResults() override;
    bool CheckAllItemsResults2() override;
    void ResetCalcState() override;
    void InitCalcData() override;
    void FreeCalcData() override;
    bool CalcAllItems() override;
    void RecalculateFormulas() override;

private:
    template <class F> void ForEachItem(F &&f);

    QPointer<TDM_CustomDatCat> FModule;
};
