#pragma once
// A heat receiver other than radiators and coils (air heater, hot-water tank, exchanger): the
// facets of a catalogue item with picture and blocks, checked by its catalogue module. Its blocks
// come from the module's blocks catalogue by the item's block symbols, else the default block of
// the type number (type offset + Typ).
#include "catalogue/items/CatItemLayers.h"

class TFileVerInfo;

class TCatRecivCOItem : public TSDPPicBloCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatRecivCOItem();
    ~TCatRecivCOItem() override;

    TLinesItem *GetDiagramBlockItem(bool verticalMirror, bool horizontalMirror, const QString &suffix) const override
    {
        return GetDiagramBlockItemOfType(verticalMirror, horizontalMirror, suffix, 0);
    }
    TLinesItem *GetPlanBlockItem(bool verticalMirror, bool horizontalMirror, const QString &suffix) const override
    {
        return GetPlanBlockItemOfType(verticalMirror, horizontalMirror, suffix, 0);
    }
    TLinesItem *GetDiagramBlockItemOfType(bool verticalMirror, bool horizontalMirror, const QString &suffix,
                                          qint32 typeOffset) const;
    TLinesItem *GetPlanBlockItemOfType(bool verticalMirror, bool horizontalMirror, const QString &suffix,
                                       qint32 typeOffset) const;

    // Predefined items pass; others are checked by the module under message 2281.
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    bool LocateError(TErrorItem *errorItem) override;
};

// "TOVCDRCO1.61" (written) and "TOVCDRCO1.60".
TFileVerInfo &RecivCOFileVerInfo();
