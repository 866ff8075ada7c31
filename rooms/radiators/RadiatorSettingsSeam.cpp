/*
 * Supplies the radiator defaults, either from an installed settings object or from a constant
 * fallback object. Both the fallback and the installed pointer are function-local statics, so they
 * are ready on first use whatever the start-up order.
 */
#include "rooms/radiators/RadiatorSettingsSeam.h"

#include "lib/numbers/UndefinedValues.h"

TRadiatorSettings::~TRadiatorSettings() = default;

namespace {
class TPlainRadiatorSettings : public TRadiatorSettings {
public:
    QString DefaultSymbol() const override { return {}; }
    // The undefined real marks a value that the defaults leave open, so callers must test for it
    // before calculating.
    double DefaultNL() const override { return UndefReal; }
    double DefaultBeta2() const override { return 1.0; }
    double DefaultBeta4() const override { return 1.0; }
    double DefaultLmax() const override { return 1.0; }
    double DefaultHmax() const override { return UndefReal; }
    double DefaultGmax() const override { return UndefReal; }
    double DefaultLByH() const override { return UndefReal; }
    qint32 DefaultConn() const override { return 0; }
    qint32 DefaultConnectionSystem() const override { return 0; }
    qint8 DefaultHasTV() const override { return 1; }
    qint32 DefaultState() const override { return 0; }
    double MaxPressureDrop() const override { return 20000; }
};
} // namespace

const TRadiatorSettings &PlainRadiatorSettings()
{
    static const TPlainRadiatorSettings settings;
    return settings;
}

TRadiatorSettings *&InstalledRadiatorSettings()
{
    static TRadiatorSettings *settings = nullptr;
    return settings;
}

const TRadiatorSettings &RadiatorSettings()
{
    // The pointer is read anew on each call, so installing or removing settings takes effect at
    // the next call; a reference obtained earlier still names the previous object.
    const TRadiatorSettings *settings = InstalledRadiatorSettings();
    return settings ? *settings : PlainRadiatorSettings();
}
