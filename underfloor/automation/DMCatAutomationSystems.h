#pragma once
// The catalogue of underfloor automation systems ("Systemy automatyki ogrzewania podlogowego.ufas",
// signatures "TOVCDUAS1.61"/"TOVCDUAS1.60", clipboard code 10086): the system-type look-up, the
// system fields of R_CatItem and the read-only table TD_Slots of the slots of the system linked to
// R_CatItem (row record R_Slot; the columns "D", "Elementtyp" and "Gewählt" hidden, the symbol
// column showing DisplaySymbol). Rows of the table are neither inserted nor deleted; moving rows
// moves the slots.
#include "catalogue/modules/CatWithDocModules.h"

#include <functional>

class TCatAutomationSystemsItem;
class TDBTabData;
class TLookUp;

class TDM_CatAutomationSystems : public TDM_CatCustomWithBloAndPic {
    Q_OBJECT
public:
    explicit TDM_CatAutomationSystems(QObject *owner = nullptr);
    ~TDM_CatAutomationSystems() override;

    TFileVerInfo &GetFileVerInfo() const override;
    qint32 GetClipboardFormatCode() const override { return 10086; }
    void ClearData(bool emptySelections) override;

    // The automation system of a display symbol (case ignored); false and none when absent.
    bool FindCatItem(const QString &displaySymbol, TCatAutomationSystemsItem *&item) const;
    TCatAutomationSystemsItem *FindSystem(const QString &displaySymbol) const;

    // A new item: an empty system.
    TCatItem *CatGetNewItem() const;
    // Links R_CatItem to the item and refreshes the slot table.
    void ShowItem(TCatItem *item);
    TCatAutomationSystemsItem *GetCurrentSystem() const;
    // Moves count slots from a row to another; false outside the slots.
    bool MoveSlots(qint32 from, qint32 count, qint32 to);

    // The systems catalogue's windows, installed on every module made after them.
    static std::function<void(TDM_CatAutomationSystems &module)> &FormsInstaller();

    TLookUp *LUp_Types = nullptr;
    TQXDBRecord *R_Slot = nullptr;
    TDBTabData *TD_Slots = nullptr;
};

// The module made last; none when there is none.
TDM_CatAutomationSystems *DM_CatAutomationSystems();
TFileVerInfo &CatAutomationSystemsVerInfo();
