#pragma once
// The pump-module catalogue module (DM_CatPumpModules): the catalogue "Moduly pompowe.mpo" opened
// from the data folder when asked, the look-ups of module kinds (basic and extended), the item
// record with the kv values, valves and connections, and the table of the current module's pumps.
#include "catalogue/modules/CatWithDocModules.h"

class TCatPumpModuleItem;
class TLookUp;
class TDBTabData;

class TDM_CatPumpModules : public TDM_CatCustomWithBloAndPic {
    Q_OBJECT
public:
    explicit TDM_CatPumpModules(QObject *owner = nullptr);
    ~TDM_CatPumpModules() override;

    TFileVerInfo &GetFileVerInfo() const override;
    void ClearData(bool emptySelections) override;
    // Opens the index of the catalogue once (nothing is read at start-up).
    void OpenCatalogues();
    TCatPumpModuleItem *FindPumpModule(const QString &displaySymbol) const;

    // Links R_CatItem to the item and the pump table to its pumps.
    void ShowItem(TCatItem *item);
    TCatPumpModuleItem *GetCurrentModule() const;

    // The module windows, installed on every module made after them.
    static std::function<void(TDM_CatPumpModules &module)> &FormsInstaller();

    TLookUp *LUp_Types = nullptr;
    TLookUp *LUp_TypesExt = nullptr;
    TLookUp *LUp_ConnTypes = nullptr;
    TQXDBRecord *R_COPump = nullptr;
    TDBTabData *TD_COPumps = nullptr;
};

// The module made last; none when there is none.
TDM_CatPumpModules *DM_CatPumpModules();
