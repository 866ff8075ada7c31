#pragma once
// The new-element dialog of the underfloor system elements catalogue ("Das neue Element"): a
// list of the 29 element kinds (entries 0 to 28 for types 1 to 29) that opens on the entry chosen
// last (setting "Index" under the dialog's name) and writes the entry back however it closes; the
// position is kept under "ControlSize\" and the dialog's name. A double click confirms.
#include <QDialog>

class QListWidget;
class QPushButton;
class TDM_CatUFSystemElements;

class TF_NewCatUFSystemElementItem : public QDialog {
    Q_OBJECT
public:
    explicit TF_NewCatUFSystemElementItem(QWidget *parent = nullptr);
    ~TF_NewCatUFSystemElementItem() override;
    // The selected entry (type - 1); -1 without a selection.
    qint32 Choice() const;

    QListWidget *LB_Types = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;
};

// Runs the dialog: the chosen entry, -1 when cancelled or nothing is selected.
qint32 ChooseNewUFSystemElementKind(QWidget *parent);
// Gives the module the dialog as its new-element chooser and the element editors.
void InstallUFSystemElementForms(TDM_CatUFSystemElements &module);
