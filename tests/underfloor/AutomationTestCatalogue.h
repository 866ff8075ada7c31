#pragma once
// A small automation catalogue for the control-set tests: the two catalogue modules with
// elements and systems.
//
// Elements: strips L1, L2, L3; actuators S1, S2; room thermostats T1, T2; programmers P1, P2;
// pump module M1; thermostat module X1.
// Systems (producer):
//   SYS-A (P): strips L1 (default), L3; actuator S1 (default); room thermostat T1 (default);
//              programmer P1 (default); pump module M1 (default); thermostat module X1 (default)
//   SYS-B (Q): strip L2 (default); actuator S2 (default); room thermostats T1, T2 (T2 default);
//              no programmer
//   SYS-C (P): strip L1 (default); actuator S1; room thermostat T1; programmer P2 (default)
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"

class TAutomationTestCatalogue {
public:
    TAutomationTestCatalogue();
    TDM_CatAutomationSystems Systems;
    TDM_CatAutomationSystemsElements Elements;
};
