#pragma once
// The edit window of a product family: symbol, description, producer, type, indentation and the
// catalogue flags over "Elemente der Familie", the member table and the chosen member's product
// (symbol, producer with its information button, description, type, on order, removed and the
// not-updated marker). The member's on-order box turns fuchsia while checked, its removed box red.
#include "catalogue/gui/DataPanelCatItemForm.h"

class QLabel;
class QToolButton;
class TDM_CatRadiatorFamilies;
class TQXDBCheckBox;
class TQXDBEdit;
class TTab;

class TF_CatFamiliesItem : public TF_CustomDataPanelCatItem {
    Q_OBJECT
public:
    TF_CatFamiliesItem(QObject *owner, qint32 mode, TDM_CatRadiatorFamilies *module);
    ~TF_CatFamiliesItem() override;

    // Refreshes the bound controls, the member table and the member's marks.
    void UpdateControls() override;
    // The member's product shown: its fields, colours and buttons.
    void UpdateMemberControls();

    TTab *T_Items = nullptr;
    TQXDBEdit *ED_CatSymbol = nullptr;
    TQXDBEdit *ED_CatProducer = nullptr;
    QToolButton *SB_CatProducerInfo = nullptr;
    TQXDBEdit *ED_CatDescription = nullptr;
    TQXDBEdit *ED_CatTyp = nullptr;
    TQXDBCheckBox *CB_CatNeedOrder = nullptr;
    TQXDBCheckBox *CB_CatRemoved = nullptr;
    QToolButton *SB_CatNotUpdated = nullptr;
    QLabel *L_Picture = nullptr;

private:
    TCustomQXField *MemberField(const char *name) const;
    QPointer<TDM_CatRadiatorFamilies> FModule;
    QList<QWidget *> FMemberBound;
};

// Makes the module's catalogue open this window.
void InstallFamilyForms(TDM_CatRadiatorFamilies &module);
