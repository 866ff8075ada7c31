#pragma once
// What the bill of materials reads of a placed valve or fitting: its catalogue item, DN text,
// nominal size, number of pieces and the display symbol of the catalogue pipe it sits on. A
// placed valve item can be made without a project (the valve set keeps one to offer further
// valves named by valves on pipe runs).
#include "valves/placed/CustomDatDztItem.h"

struct TValveMaterialInfo {
    explicit TValveMaterialInfo(const TCustomDatDztItem &item) : Item(item) {}
    // The stored catalogue item, else the one found by display symbol; none when neither.
    TCatDztOrFittItem0 *CatItem() const { return Item.GetCatItem(); }
    QString DnText() const { return Item.GetDnText(); }
    // The undefined integer where the item has none.
    qint32 NominalSize() const { return Item.GetNominalSize(); }
    // Pieces the item stands for (at least 1 is not enforced: an undefined count adds nothing).
    qint32 Quantity() const { return Item.GetCount(); }
    // The item's own pipe display symbol, else that of the catalogue pipe of the run it sits on,
    // else (a fitting of a take-off) the pipe it was listed with; empty when none.
    QString PipeSymbol() const;

    const TCustomDatDztItem &Item;
};
