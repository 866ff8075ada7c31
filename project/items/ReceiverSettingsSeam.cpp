/*
 * Each getter asks the installed settings object when there is one and otherwise returns the plain
 * constant; an undefined value from an installed object is passed on unchanged.
 */
#include "project/items/ReceiverSettingsSeam.h"

TReceiverSettings::~TReceiverSettings() = default;

// Returning a reference lets callers install or restore settings by assignment.
TReceiverSettings *&ReceiverSettings()
{
    static TReceiverSettings *settings = nullptr;
    return settings;
}

double ReceiverDefaultSupplyTemperature()
{
    const TReceiverSettings *settings = ReceiverSettings();
    return settings ? settings->DefaultSupplyTemperature() : KPlainReceiverSupplyTemperature;
}

double ReceiverDefaultCooling()
{
    const TReceiverSettings *settings = ReceiverSettings();
    return settings ? settings->DefaultCooling() : KPlainReceiverCooling;
}

double ReceiverDefaultBeta1Pipe()
{
    const TReceiverSettings *settings = ReceiverSettings();
    return settings ? settings->DefaultBeta1Pipe() : KPlainReceiverBeta1Pipe;
}
