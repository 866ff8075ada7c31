#pragma once
// Fake pipe, valve and element catalogues for the design settings: items named by symbol with a
// producer, and the producers that have a visible manifold cabinet.
#include "catalogue/items/CatItemLayers.h"
#include "rooms/radiators/SettingsCatalogueSeam.h"

#include <QMap>
#include <QSet>
#include <memory>
#include <vector>

class TFakeSettingsCatalogues : public TSettingsCatalogues {
public:
    TFakeSettingsCatalogues();
    ~TFakeSettingsCatalogues() override;
    TCatItem *FindPipe(const QString &symbol) override { return Find(FPipes, symbol); }
    TCatItem *FindValve(const QString &symbol) override { return Find(FValves, symbol); }
    TCatItem *FindManifoldCabinet(const QString &symbol) override { return Find(FCabinets, symbol); }
    bool HasVisibleManifoldCabinet(const QString &producer) override { return FCabinetProducers.contains(producer); }

    // pipes PEX-A (producer ALFA) and PEX-B (BETA); valves V-A (ALFA), V-B (BETA) and V-X (no
    // producer); cabinets S-A (ALFA) and S-B (BETA); ALFA and BETA have cabinets, GAMMA (pipe
    // PEX-G) has none.
    static std::unique_ptr<TCatItem> Item(const QString &symbol, const QString &producer);

private:
    TCatItem *Find(const QMap<QString, TCatItem *> &items, const QString &symbol) const
    {
        return items.value(symbol.trimmed().toUpper(), nullptr);
    }
    void Add(QMap<QString, TCatItem *> &items, const QString &symbol, const QString &producer);

    std::vector<std::unique_ptr<TCatItem>> FItems;
    QMap<QString, TCatItem *> FPipes, FValves, FCabinets;
    QSet<QString> FCabinetProducers;
};
