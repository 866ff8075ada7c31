#pragma once
// The room page of the rooms window: the room's fields of the rooms module and, below them, the
// tab row "Konvektionsheizkörper" / "Fußbodenheizung" over the pages of the radiator and the
// underfloor selection, and the error and help panels at the side. The room's heating system
// decides which tabs are offered. Also the installation of the storey, room-group and room pages
// on the rooms catalogue.
#include "catalogue/gui/CatItemForm.h"

class QStackedWidget;
class TF_DatRadSelecion;
class TF_DatUFRadSelecion;
class TItemPagePanels;
class TDM_DatRoomsZRG;
class TQXDBLookUpComboBox;
class TQXTabSetExt;

class TF_DatRoomItem : public TCustomCatItemForm0 {
    Q_OBJECT
public:
    enum TPage : int { pgRadiators, pgUnderfloor };

    TF_DatRoomItem(QObject *owner, qint32 mode, TDM_DatRoomsZRG *module);
    ~TF_DatRoomItem() override;

    QWidget *P_Fields = nullptr;
    TQXDBLookUpComboBox *CB_HeatingSystem = nullptr;
    TQXTabSetExt *TabSet = nullptr;
    QStackedWidget *Notebook = nullptr;
    // The pages of the radiator and the underfloor selection.
    QWidget *P_Radiators = nullptr;
    QWidget *P_Underfloor = nullptr;
    TF_DatRadSelecion *F_RadSelecion = nullptr;
    TF_DatUFRadSelecion *F_UFRadSelecion = nullptr;
    TItemPagePanels *Panels = nullptr;

    void TabSetChange(int tab);
    // The heating system of the current room changed: system 6 hides the tab row, 4 offers only
    // the radiators, 5 only the underfloor heating, 1 to 3 both.
    void PF_HeatingSystemChange();
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    // Whether a tab is offered.
    bool TabVisible(int tab) const;

protected:
    // The automatic-mode box tells the module when it has the focus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<TDM_DatRoomsZRG> FModule;
};

// The rooms catalogue shows the storey, room-group and room pages of its items; a selected item
// becomes the rooms module's current item.
void InstallRoomItemForms(TDM_DatRoomsZRG &module);
