#pragma once
// The catalogue of underfloor automation systems ("Systemy automatyki ogrzewania podlogowego.ufas",
// clipboard code 10086) in the form the control sets use it: finding a system by display symbol.
// The automation catalogue completes the module with its slot records, tables and windows.
#include "catalogue/CatDataModule.h"

class TCatAutomationSystemsItem;

class TDM_CatAutomationSystems : public TDM_CustomDatCat {
    Q_OBJECT
public:
    explicit TDM_CatAutomationSystems(QObject *owner = nullptr);
    ~TDM_CatAutomationSystems() override;

    TFileVerInfo &GetFileVerInfo() const override;
    qint32 GetClipboardFormatCode() const override { return 10086; }

    // The automation system of a display symbol (case ignored); false and none when absent.
    bool FindCatItem(const QString &displaySymbol, TCatAutomationSystemsItem *&item) const;
    TCatAutomationSystemsItem *FindSystem(const QString &displaySymbol) const;
};

// The module made last; none when there is none.
TDM_CatAutomationSystems *DM_CatAutomationSystems();
TFileVerInfo &CatAutomationSystemsVerInfo();
