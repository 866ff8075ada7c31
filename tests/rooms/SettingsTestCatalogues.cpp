/*
 * Fills three symbol maps with small products: one vector owns the items, and the maps hold bare
 * pointers to them for the look-ups.
 */
#include "SettingsTestCatalogues.h"

TFakeSettingsCatalogues::TFakeSettingsCatalogues()
{
    // Symbols are entered in capitals, because Find trims and capitalises what it is asked for but
    // not the keys.
    Add(FPipes, QStringLiteral("PEX-A"), QStringLiteral("ALFA"));
    Add(FPipes, QStringLiteral("PEX-B"), QStringLiteral("BETA"));
    Add(FPipes, QStringLiteral("PEX-G"), QStringLiteral("GAMMA"));
    Add(FValves, QStringLiteral("V-A"), QStringLiteral("ALFA"));
    Add(FValves, QStringLiteral("V-B"), QStringLiteral("BETA"));
    Add(FValves, QStringLiteral("V-X"), QString());
    Add(FCabinets, QStringLiteral("S-A"), QStringLiteral("ALFA"));
    Add(FCabinets, QStringLiteral("S-B"), QStringLiteral("BETA"));
    FCabinetProducers = {QStringLiteral("ALFA"), QStringLiteral("BETA")};
}

TFakeSettingsCatalogues::~TFakeSettingsCatalogues() = default;

std::unique_ptr<TCatItem> TFakeSettingsCatalogues::Item(const QString &symbol, const QString &producer)
{
    auto item = std::make_unique<TSDPCatItem>();
    item->SetSymbol(symbol);
    item->SetProducer(producer);
    return item;
}

void TFakeSettingsCatalogues::Add(QMap<QString, TCatItem *> &items, const QString &symbol, const QString &producer)
{
    FItems.push_back(Item(symbol, producer));
    // The pointer survives later growth of FItems, as the vector moves the owning pointers and not
    // the items.
    items.insert(symbol, FItems.back().get());
}
