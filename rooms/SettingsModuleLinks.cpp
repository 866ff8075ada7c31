/*
 * Answers the defaults of receivers and radiators by asking for the live settings module at the
 * time of each call and turning to a plain value when there is none. The two link classes hold no
 * state, so a module that is made, replaced or dropped takes effect with the next call.
 * InstallSettingsModuleLinks stores the addresses of both links in the seam slots; until it has
 * run, the slots do not lead here.
 */
#include "rooms/SettingsModuleLinks.h"

#include "project/items/ReceiverSettingsSeam.h"
#include "rooms/heatsources/DatHeatSourcesCOCommon.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "rooms/radiators/RadiatorSettingsSeam.h"

namespace {

// Supply temperature and cooling come from one module and the beta1 factor from another, so one
// can answer from the project while the other still gives its KPlain constant.
class TModuleReceiverSettings : public TReceiverSettings {
public:
    double DefaultSupplyTemperature() const override
    {
        const TDM_DatHeatSourcesCOCommon *module = DM_DatHeatSourcesCOCommon();
        return module ? module->DefSupplyTemperature() : KPlainReceiverSupplyTemperature;
    }
    double DefaultCooling() const override
    {
        const TDM_DatHeatSourcesCOCommon *module = DM_DatHeatSourcesCOCommon();
        return module ? module->DefCooling() : KPlainReceiverCooling;
    }
    double DefaultBeta1Pipe() const override
    {
        const TDM_DatRadiatorsCommon *module = DM_DatRadiatorsCommon();
        return module ? module->DefBeta1Pipe() : KPlainReceiverBeta1Pipe;
    }
};

class TModuleRadiatorSettings : public TRadiatorSettings {
public:
    QString DefaultSymbol() const override
    {
        const TDM_DatRadiatorsCommon *m = DM_DatRadiatorsCommon();
        return m ? m->DefDisplaySymbol() : PlainRadiatorSettings().DefaultSymbol();
    }
    double DefaultNL() const override { return Real(&TDM_DatRadiatorsCommon::DefNL, &TRadiatorSettings::DefaultNL); }
    double DefaultBeta2() const override
    {
        return Real(&TDM_DatRadiatorsCommon::DefBeta2, &TRadiatorSettings::DefaultBeta2);
    }
    double DefaultBeta4() const override
    {
        return Real(&TDM_DatRadiatorsCommon::DefBeta4, &TRadiatorSettings::DefaultBeta4);
    }
    double DefaultLmax() const override
    {
        return Real(&TDM_DatRadiatorsCommon::DefLmax, &TRadiatorSettings::DefaultLmax);
    }
    double DefaultHmax() const override
    {
        return Real(&TDM_DatRadiatorsCommon::DefHmax, &TRadiatorSettings::DefaultHmax);
    }
    double DefaultGmax() const override
    {
        return Real(&TDM_DatRadiatorsCommon::DefGmax, &TRadiatorSettings::DefaultGmax);
    }
    double DefaultLByH() const override
    {
        return Real(&TDM_DatRadiatorsCommon::DefLByH, &TRadiatorSettings::DefaultLByH);
    }
    qint32 DefaultConn() const override
    {
        const TDM_DatRadiatorsCommon *m = DM_DatRadiatorsCommon();
        return m ? m->DefConn() : PlainRadiatorSettings().DefaultConn();
    }
    qint32 DefaultConnectionSystem() const override
    {
        const TDM_DatRadiatorsCommon *m = DM_DatRadiatorsCommon();
        return m ? m->DefConnectionSystem() : PlainRadiatorSettings().DefaultConnectionSystem();
    }
    qint8 DefaultHasTV() const override
    {
        const TDM_DatRadiatorsCommon *m = DM_DatRadiatorsCommon();
        return m ? qint8(m->DefHasTV()) : PlainRadiatorSettings().DefaultHasTV();
    }
    qint32 DefaultState() const override
    {
        const TDM_DatRadiatorsCommon *m = DM_DatRadiatorsCommon();
        return m ? m->GetDefState() : PlainRadiatorSettings().DefaultState();
    }
    double MaxPressureDrop() const override
    {
        return Real(&TDM_DatRadiatorsCommon::dPmax, &TRadiatorSettings::MaxPressureDrop);
    }

private:
    // Member pointers let the double defaults share one choice: DefaultNL hands over DefNL and the
    // plain DefaultNL, and one of the two is called. The plain getter has to be called on
    // PlainRadiatorSettings(): it is virtual, and on this object the call would land in the
    // override again and never end.
    static double Real(double (TDM_DatRadiatorsCommon::*own)() const, double (TRadiatorSettings::*plain)() const)
    {
        const TDM_DatRadiatorsCommon *m = DM_DatRadiatorsCommon();
        return m ? (m->*own)() : (PlainRadiatorSettings().*plain)();
    }
};

} // namespace

TReceiverSettings &ReceiverSettingsOfModules()
{
    // Made at the first call and kept to the end of the run, so the address put in the slot stays
    // valid.
    static TModuleReceiverSettings settings;
    return settings;
}

TRadiatorSettings &RadiatorSettingsOfModules()
{
    static TModuleRadiatorSettings settings;
    return settings;
}

void InstallSettingsModuleLinks()
{
    // Whatever the slots held before is overwritten, not saved; a second call stores the same
    // addresses again.
    ReceiverSettings() = &ReceiverSettingsOfModules();
    InstalledRadiatorSettings() = &RadiatorSettingsOfModules();
}
