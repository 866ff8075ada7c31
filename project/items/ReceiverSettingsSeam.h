#pragma once
// What heat receivers read of the project's settings above the project document: the design
// supply temperature and cooling of the heat source and the spreading factor of one-pipe
// installations of the radiator settings. The rooms subsystem installs its settings modules at
// start-up; with nothing installed the plain defaults apply (80 °C supply, 20 K cooling, the
// spreading factor left to the calculation).
#include <QtGlobal>

class TReceiverSettings {
public:
    virtual ~TReceiverSettings();
    // Default supply temperature of the heat source, °C (undefined when not set).
    virtual double DefaultSupplyTemperature() const = 0;
    // Default design cooling of the heat source, K (undefined when not set).
    virtual double DefaultCooling() const = 0;
    // Default spreading factor of one-pipe installations; -1 when the calculation chooses it.
    virtual double DefaultBeta1Pipe() const = 0;
};

// The plain defaults while no settings answer: 80 °C supply, 20 K cooling, the spreading factor
// left to the calculation.
constexpr double KPlainReceiverSupplyTemperature = 80.0;
constexpr double KPlainReceiverCooling = 20.0;
constexpr double KPlainReceiverBeta1Pipe = -1.0;

// The installed settings; none until the rooms subsystem installs them (not owned).
TReceiverSettings *&ReceiverSettings();

// The entry points with their defaults.
double ReceiverDefaultSupplyTemperature();
double ReceiverDefaultCooling();
double ReceiverDefaultBeta1Pipe();

// Installs settings for its lifetime and puts the previous ones back on every exit.
class TReceiverSettingsScope {
public:
    explicit TReceiverSettingsScope(TReceiverSettings *settings) : FSaved(ReceiverSettings())
    {
        ReceiverSettings() = settings;
    }
    ~TReceiverSettingsScope() { ReceiverSettings() = FSaved; }
    TReceiverSettingsScope(const TReceiverSettingsScope &) = delete;
    TReceiverSettingsScope &operator=(const TReceiverSettingsScope &) = delete;

private:
    TReceiverSettings *FSaved;
};
