#pragma once
// Registered catalogue kinds for the record tests: one on the producer layer, one with every
// facet.
#include "catalogue/items/CatItemLayers.h"

class TTestProducerItem : public TSDPCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
};

class TTestProductItem : public TSDPPicBloCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
};

constexpr quint32 KTestProducerItemCode = 32401;
constexpr quint32 KTestProductItemCode = 32402;

// Registers the kinds above and the catalogue's own classes once.
void RegisterCatRecordItems();
