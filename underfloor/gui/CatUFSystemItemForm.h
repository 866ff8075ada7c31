#pragma once
// The edit window of a manufacturer's underfloor system: symbol, description, producer and the
// system's picture; the type, the calculation model and the special construction type; the
// catalogue flags; the heading "Elemente des Systems" over the element-slot table (its rows move
// with Ctrl+Shift+Up/Down) with the picture of the current slot's element beside it, hidden when
// there is none; the tabs "Allgemeine Daten", "Zeichnungen" (picture and block symbols) and
// "Dokumentation".
#include "catalogue/gui/DataPanelCatItemForm.h"

#include <QPointer>

class QLabel;
class TDM_CatUFSystems;
class TTab;

class TF_CatUFSystemItem : public TF_CustomDataPanelCatItem {
    Q_OBJECT
public:
    TF_CatUFSystemItem(QObject *owner, qint32 mode, TDM_CatUFSystems *module);
    ~TF_CatUFSystemItem() override;

    // Refreshes the bound controls, the pictures and the slot table.
    void UpdateControls() override;
    // Shows the picture of the element of a shown slot row; hides the frame without one.
    void ShowSlotPicture(qint32 row);

    QLabel *L_Picture = nullptr;
    QLabel *L_Elements = nullptr;
    TTab *T_Slots = nullptr;
    QLabel *L_SlotPicture = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddField(class QGridLayout *grid, int row, const char *name);
    QPointer<TDM_CatUFSystems> FModule;
};

// Makes the module's catalogue open this window for its systems.
void InstallUFSystemForms(TDM_CatUFSystems &module);
