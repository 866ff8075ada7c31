#pragma once
// The pump-module window: symbol, description, producer; the basic and extended kind, catalogue
// number, the kv values of both flow paths, the mixing and the additional valve, the connections
// towards the source and the installation, and the table of the module's pumps ("Pompy").
#include "catalogue/gui/DataPanelCatItemForm.h"

#include <QPointer>

class QLabel;
class TDM_CatPumpModules;
class TTab;

class TF_CatPumpModuleItem : public TF_CustomDataPanelCatItem {
    Q_OBJECT
public:
    TF_CatPumpModuleItem(QObject *owner, qint32 mode, TDM_CatPumpModules *module);
    ~TF_CatPumpModuleItem() override;

    void UpdateControls() override;

    QLabel *PFL_COPumps = nullptr;
    TTab *T_COPumps = nullptr;

private:
    QPointer<TDM_CatPumpModules> FModule;
};

// Makes the module's catalogue open this window.
void InstallPumpModuleForms(TDM_CatPumpModules &module);
