#pragma once
// The options of the valve catalogue that the rows of valve items read: which rows cannot be
// selected, and the largest proportional band of circulation thermostatic valves. The valve
// catalogue module keeps them up to date; without it the defaults apply. Tests set them through
// TValveCatalogueOptionsScope.
struct TValveCatalogueOptions {
    bool NoSelNeedOrder = false;
    bool NoSelRemoved = false;
    bool NoSelNotRecommend = false;
    // K
    double XpTvcyrMax = 5.0;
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
