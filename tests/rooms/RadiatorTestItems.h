#pragma once
// The radiator catalogue as the rooms tests build it: a sectional model sized by elements, a panel
// model sized by length, a series of two heights and a valve built into radiators, written with
// the program's own writers.
#include "catalogue/items/CatItemLayers.h"
#include "lib/numbers/UndefinedValues.h"
#include "rooms/radiators/RadiatorCatalogueSeam.h"
#include "rooms/radiators/RadiatorSettingsSeam.h"

#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

class TCatRadiatorItem;
class TCatRadiatorsSeriesItem;
class TFileVerInfo;
class TLookUp;

// A built-in valve with a type and a diameter set.
class TFakeBuiltInValve : public TSDPPicCatItem, public TRadiatorValveItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TFakeBuiltInValve() = default;
    TFakeBuiltInValve(const QString &symbol, qint32 typ, quint32 dnSet);
    ~TFakeBuiltInValve() override;
    quint32 GetDnSet() const override { return FDnSet; }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    quint32 FDnSet = 0;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
};

// Registers the fake valve class (once).
void RegisterRadiatorTestClasses();
// The signatures the fake valve catalogue module gives its files.
TFileVerInfo &FakeValveFileVerInfo();
// The services of a valve catalogue module that knows the fake valves.
TRadiatorCatalogueServices FakeValveServices();

// A model sized by elements: 0.6 m high, 0.06 m deep, 0.1 m per element; n 1.3; sizes of 4, 6
// and 10 elements; order numbers from "T1/%N2".
std::unique_ptr<TCatRadiatorItem> SectionalRadiator(const QString &symbol = QStringLiteral("CZL600"));
// A model sized by length (PrefL): sizes 0.4, 0.6 and 1.0 m; a flow characteristic of two rows.
std::unique_ptr<TCatRadiatorItem> PanelRadiator(const QString &symbol = QStringLiteral("PLY22"));
// A radiator whose sizes (one element each, lengths 0.5, 1.0, 1.5 m ...) give exactly the rounded
// outputs asked for at Ts 70, ti 20, G 0.05 kg/s, beta 1.
std::unique_ptr<TCatRadiatorItem> RadiatorWithOutputs(const std::vector<double> &watts,
                                                      const QString &symbol = QStringLiteral("TEST"));
constexpr double KFixtureTs = 70;
constexpr double KFixtureTi = 20;
constexpr double KFixtureG = 0.05;
// A series naming the symbols.
std::unique_ptr<TCatRadiatorsSeriesItem> RadiatorSeries(const QString &symbol, std::initializer_list<QString> members);
// Fills the look-up with the program's search fields of radiator catalogues ("Symbol" 0 to
// "Sichtbares Symbol 16" 38).
void FillRadiatorSearchFields(TLookUp &fields);

// Radiator settings of panel radiators "PLY22" (or the symbol given) by default, at most lmax
// metres long, no thermostatic valve, 20000 Pa.
class TPanelRadiatorSettings : public TRadiatorSettings {
public:
    explicit TPanelRadiatorSettings(double lmax = 1, const QString &symbol = QStringLiteral("PLY22"))
        : FLmax(lmax), FSymbol(symbol)
    {
    }
    QString DefaultSymbol() const override { return FSymbol; }
    double DefaultNL() const override { return UndefReal; }
    double DefaultBeta2() const override { return 1; }
    double DefaultBeta4() const override { return 1; }
    double DefaultLmax() const override { return FLmax; }
    double DefaultHmax() const override { return UndefReal; }
    double DefaultGmax() const override { return UndefReal; }
    double DefaultLByH() const override { return UndefReal; }
    qint32 DefaultConn() const override { return 0; }
    qint32 DefaultConnectionSystem() const override { return 0; }
    qint8 DefaultHasTV() const override { return 0; }
    qint32 DefaultState() const override { return 0; }
    double MaxPressureDrop() const override { return 20000; }

private:
    double FLmax;
    QString FSymbol;
};
