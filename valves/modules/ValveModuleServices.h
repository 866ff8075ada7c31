#pragma once
// What the valve and fitting catalogue modules give the layers below and the valve items: the
// pipe module's hooks (valve and fitting finds, item-type look-ups, the name of kind 33, the
// fittings and connection elements, the fitting-kind names) and the placed-valve services (valve
// catalogue items, selection look-ups, heat receivers, pictures, default direct-entry items).
// Installed by the valve layer's registration into the slots still empty; they answer through the modules made last, so
// without modules nothing is found.
class TPipeValveModules;
class TPlacedValveServices;

void InstallValveModuleServices();
TPipeValveModules &ValveModulesForPipes();
TPlacedValveServices &ValveModulesPlacedServices();
