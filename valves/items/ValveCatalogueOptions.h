#pragma once
// The settings that valve items and their rows read: of the valve catalogue (which rows cannot be
// selected, the largest proportional band of circulation thermostatic valves, the noise limit of
// radiator valves) and of the project's valve settings (DN choice, minimum pressure drop on
// balancing valves, kv reduction of thermostatic valves). The valve catalogue module and the
// project's valve settings keep them up to date; without them the defaults below apply. Tests set
// them through TValveCatalogueOptionsScope.
#include <QtGlobal>

struct TValveCatalogueOptions {
    // ---- valve catalogue
    bool NoSelNeedOrder = false;
    bool NoSelRemoved = false;
    bool NoSelNotRecommend = false;
    // K
    double XpTvcyrMax = 5.0;
    // PF_dPmaxRadValveNoiseErr: kPa, 10 .. 100.
    double dPmaxRadValveNoiseErr = 35.0;
    // ---- project
    // PF_SelectDZTDnAsPipe: valves take the DN of their pipe where possible, up to the DN index
    // PF_SelectDZTDnAsPipeDnMaxIndex (3: DN 25).
    bool SelectDZTDnAsPipe = true;
    qint32 SelectDZTDnAsPipeDnMaxIndex = 3;
    // PF_MindpOnBalancingV: Pa.
    double MindpOnBalancingV = 3000.0;
    // PF_MindpOndPContrV: Pa.
    double MindpOndPContrV = 10000.0;
    // PF_DztNoTVKvReduction: thermostatic valves keep the kv of their preset.
    bool DztNoTVKvReduction = false;
};
TValveCatalogueOptions &ValveCatalogueOptions();

// Sets the options for its lifetime and restores the previous ones on every exit.
class TValveCatalogueOptionsScope {
public:
    explicit TValveCatalogueOptionsScope(const TValveCatalogueOptions &options)
        : FPrevious(ValveCatalogueOptions())
    {
        ValveCatalogueOptions() = options;
    }
    ~TValveCatalogueOptionsScope() { ValveCatalogueOptions() = FPrevious; }
    TValveCatalogueOptionsScope(const TValveCatalogueOptionsScope &) = delete;
    TValveCatalogueOptionsScope &operator=(const TValveCatalogueOptionsScope &) = delete;

private:
    TValveCatalogueOptions FPrevious;
};
