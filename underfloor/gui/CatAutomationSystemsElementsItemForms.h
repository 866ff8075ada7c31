#pragma once
// The windows of the automation element catalogue: the dialog that picks the kind of a new
// element ("Nowa armatura"; the list position is kept in the settings under the dialog's name,
// value "Index"; a double click confirms) and the element editors. The base editor shows symbol,
// description, producer, picture, type, power supply, the catalogue flags and the blocks tab; each
// kind's editor adds its fields (the bar's editor its communication and the table of its sizes).
#include "catalogue/gui/DataPanelCatItemForm.h"

#include <QDialog>
#include <QPointer>

class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class TDM_CatAutomationSystemsElements;
class TTab;

class TF_NewCatAutomationSystemsElementItem : public QDialog {
    Q_OBJECT
public:
    explicit TF_NewCatAutomationSystemsElementItem(QWidget *parent = nullptr);
    ~TF_NewCatAutomationSystemsElementItem() override;
    // The chosen kind, 1 to 8.
    qint32 Choice() const;

    QListWidget *LB_Kinds = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;
};

// Runs the dialog; the chosen kind, -1 when cancelled.
qint32 ChooseNewAutomationElementKind(QWidget *parent);

class TF_CatAutomationSystemsElementsItem : public TF_CustomDataPanelCatItem {
    Q_OBJECT
public:
    TF_CatAutomationSystemsElementsItem(QObject *owner, qint32 mode, TDM_CatAutomationSystemsElements *module);
    ~TF_CatAutomationSystemsElementsItem() override;

    // Refreshes every bound control and the picture.
    void UpdateControls() override;

    QLabel *L_Picture = nullptr;

protected:
    // Adds a caption, edit and units row of a field of R_CatItem to the field grid.
    void AddField(const char *name);
    QPointer<TDM_CatAutomationSystemsElements> FModule;
    QGridLayout *FFields = nullptr;
    QGridLayout *FData = nullptr;
    int FRow = 0;
};

class TF_CatAutomationSystemElementListwaPolaczeniowaItem : public TF_CatAutomationSystemsElementsItem {
    Q_OBJECT
public:
    TF_CatAutomationSystemElementListwaPolaczeniowaItem(QObject *owner, qint32 mode,
                                                        TDM_CatAutomationSystemsElements *module);
    void UpdateControls() override;
    TTab *T_Sizes = nullptr;
};

class TF_CatAutomationSystemElementRozModulPompowyItem : public TF_CatAutomationSystemsElementsItem {
    Q_OBJECT
public:
    TF_CatAutomationSystemElementRozModulPompowyItem(QObject *owner, qint32 mode,
                                                     TDM_CatAutomationSystemsElements *module);
};

class TF_CatAutomationSystemElementRozModulTermostatowItem : public TF_CatAutomationSystemsElementsItem {
    Q_OBJECT
public:
    TF_CatAutomationSystemElementRozModulTermostatowItem(QObject *owner, qint32 mode,
                                                         TDM_CatAutomationSystemsElements *module);
};

class TF_CatAutomationSystemElementSilownikItem : public TF_CatAutomationSystemsElementsItem {
    Q_OBJECT
public:
    TF_CatAutomationSystemElementSilownikItem(QObject *owner, qint32 mode, TDM_CatAutomationSystemsElements *module);
};

class TF_CatAutomationSystemElementTermostatPokojowyItem : public TF_CatAutomationSystemsElementsItem {
    Q_OBJECT
public:
    TF_CatAutomationSystemElementTermostatPokojowyItem(QObject *owner, qint32 mode,
                                                       TDM_CatAutomationSystemsElements *module);
};

class TF_CatAutomationSystemElementProgramatorItem : public TF_CatAutomationSystemsElementsItem {
    Q_OBJECT
public:
    TF_CatAutomationSystemElementProgramatorItem(QObject *owner, qint32 mode, TDM_CatAutomationSystemsElements *module);
};

class TF_CatAutomationSystemElementUniwersalnyItem : public TF_CatAutomationSystemsElementsItem {
    Q_OBJECT
public:
    TF_CatAutomationSystemElementUniwersalnyItem(QObject *owner, qint32 mode, TDM_CatAutomationSystemsElements *module);
};

class TF_CatAutomationSystemElementRozModulSilownikowItem : public TF_CatAutomationSystemsElementsItem {
    Q_OBJECT
public:
    TF_CatAutomationSystemElementRozModulSilownikowItem(QObject *owner, qint32 mode,
                                                        TDM_CatAutomationSystemsElements *module);
};

// The editor of an element's kind (made, not shown); none for another item.
TF_CatAutomationSystemsElementsItem *NewAutomationElementEditor(QObject *owner, qint32 mode,
                                                                TDM_CatAutomationSystemsElements *module,
                                                                TCatItem *item);
// Makes the module's catalogue open these editors and its new items ask the dialog.
void InstallAutomationElementForms(TDM_CatAutomationSystemsElements &module);
