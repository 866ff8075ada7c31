/*
 * Holds the pointer to the installed receiver settings and answers three defaults through it, with
 * 80, 20 and -1 while none is installed.
 */
#include "project/ReceiverSettingsSeam.h"

TReceiverSettings::~TReceiverSettings() = default;

// Returned by reference, so assigning to the result installs or removes the settings.
TReceiverSettings *&ReceiverSettings()
{
    static TReceiverSettings *settings = nullptr;
    return settings;
}

double ReceiverDefaultSupplyTemperature()
{
    const TReceiverSettings *settings = ReceiverSettings();
    return settings ? settings->DefaultSupplyTemperature() : 80.0;
}

double ReceiverDefaultCooling()
{
    const TReceiverSettings *settings = ReceiverSettings();
    return settings ? settings->DefaultCooling() : 20.0;
}

double ReceiverDefaultBeta1Pipe()
{
    const TReceiverSettings *settings = ReceiverSettings();
    return settings ? settings->DefaultBeta1Pipe() : -1.0;
}
