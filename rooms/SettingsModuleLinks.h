#pragma once
// The project's settings modules of rooms as the receivers and radiators below read them: the
// heat-source defaults give every receiver its supply temperature and cooling, the radiator
// settings the spreading factor of one-pipe installations and every default of a radiator. While a
// module does not exist (no project yet) the plain defaults answer.
class TRadiatorSettings;
class TReceiverSettings;

// The links, one each for the whole run.
TReceiverSettings &ReceiverSettingsOfModules();
TRadiatorSettings &RadiatorSettingsOfModules();

// Installs both links (the rooms layer's start-up).
void InstallSettingsModuleLinks();
