#pragma once
// The edit window of an automation system: symbol, description, producer, the system type (a
// drop-down), the catalogue flags, the heading "Elemente des Systems" over the slot table with the
// picture of the current slot's element; the tabs "Allgemeine Daten", "Zeichnungen" (the picture
// and block symbols) and "Dokumentation".
#include "catalogue/gui/DataPanelCatItemForm.h"

#include <QPointer>

class QGridLayout;
class QLabel;
class TDM_CatAutomationSystems;
class TTab;

class TF_CatAutomationSystemsItem : public TF_CustomDataPanelCatItem {
    Q_OBJECT
public:
    TF_CatAutomationSystemsItem(QObject *owner, qint32 mode, TDM_CatAutomationSystems *module);
    ~TF_CatAutomationSystemsItem() override;

    // Refreshes the bound controls, the slot table and the slot picture.
    void UpdateControls() override;
    // Shows the picture of the element of a slot row.
    void ShowSlotPicture(qint32 row);

    QLabel *L_Elements = nullptr;
    TTab *T_Slots = nullptr;
    QLabel *L_SlotPicture = nullptr;

private:
    QPointer<TDM_CatAutomationSystems> FModule;
};

// Makes the module's catalogue open this window.
void InstallAutomationSystemForms(TDM_CatAutomationSystems &module);
