#pragma once
// The radiator settings of the project as the radiators placed in rooms read their defaults: the
// model, size, installation factors, maximum dimensions, connection, thermostatic valve, state and
// the pressure-drop limit. The settings module installs itself; with nothing installed the plain
// defaults of a new project apply (PlainRadiatorSettings()).
#include <QString>
#include <QtGlobal>

class TRadiatorSettings {
public:
    virtual ~TRadiatorSettings();
    // Default model symbol; empty when none.
    virtual QString DefaultSymbol() const = 0;
    // Defaults of the entered values; the undefined real where the settings leave them open.
    virtual double DefaultNL() const = 0;
    virtual double DefaultBeta2() const = 0;
    virtual double DefaultBeta4() const = 0;
    virtual double DefaultLmax() const = 0;
    virtual double DefaultHmax() const = 0;
    virtual double DefaultGmax() const = 0;
    virtual double DefaultLByH() const = 0;
    virtual qint32 DefaultConn() const = 0;
    virtual qint32 DefaultConnectionSystem() const = 0;
    virtual qint8 DefaultHasTV() const = 0;
    virtual qint32 DefaultState() const = 0;
    // Largest pressure drop of a designed radiator, Pa; undefined when not set.
    virtual double MaxPressureDrop() const = 0;
};

// The defaults of a new project: no model, size chosen, Beta2 and Beta4 1.0, Lmax 1 m, Hmax, Gmax
// and L/H open, connection 0, connection system 0, thermostatic valve yes, state planned, 20000 Pa.
const TRadiatorSettings &PlainRadiatorSettings();

// The installed settings; none until the settings module installs itself (not owned).
TRadiatorSettings *&InstalledRadiatorSettings();
// The installed settings, else the plain ones.
const TRadiatorSettings &RadiatorSettings();

// Installs settings for its lifetime and puts the previous ones back on every exit.
class TRadiatorSettingsScope {
public:
    explicit TRadiatorSettingsScope(TRadiatorSettings *settings) : FSaved(InstalledRadiatorSettings())
    {
        InstalledRadiatorSettings() = settings;
    }
    ~TRadiatorSettingsScope() { InstalledRadiatorSettings() = FSaved; }
    TRadiatorSettingsScope(const TRadiatorSettingsScope &) = delete;
    TRadiatorSettingsScope &operator=(const TRadiatorSettingsScope &) = delete;

private:
    TRadiatorSettings *FSaved;
};
