#pragma once
// The element editors of the underfloor system elements catalogue: the base editor shows symbol,
// description, producer, picture, type, units, package and order number, the catalogue flags and
// the blocks tab; each kind's editor adds the kind's size table of the elements module (the screed
// its plasticiser box, the cabinet its cabinet type, the smooth board the table of its usage
// rows). Rows are entered in the empty row the editor keeps at the end of each table.
#include "catalogue/gui/DataPanelCatItemForm.h"

#include <QPointer>

class QGridLayout;
class QLabel;
class QVBoxLayout;
class TDM_CatUFSystemElements;
class TQXDBCheckBox;
class TTab;

class TF_CatUFSystemElementItem : public TF_CustomDataPanelCatItem {
    Q_OBJECT
public:
    TF_CatUFSystemElementItem(QObject *owner, qint32 mode, TDM_CatUFSystemElements *module);
    ~TF_CatUFSystemElementItem() override;

    // Refreshes every bound control, the tables and the picture.
    void UpdateControls() override;

    QLabel *L_Picture = nullptr;
    TTab *T_Sizes = nullptr;

protected:
    // Adds a caption, edit and units row of a field of R_CatItem to the field grid.
    void AddField(const char *name);
    // Adds the module's size table of an element type under the fields.
    void AddSizeTable(qint32 typ);
    // Gives the current element an empty row at the end of its rows to enter a new one in.
    virtual void KeepEntryRows();
    QPointer<TDM_CatUFSystemElements> FModule;
    QGridLayout *FFields = nullptr;
    QVBoxLayout *FTables = nullptr;
    int FRow = 0;
};

// An editor of a kind with a size table and nothing else.
class TF_CatUFSystemElementSizesItem : public TF_CatUFSystemElementItem {
    Q_OBJECT
public:
    TF_CatUFSystemElementSizesItem(QObject *owner, qint32 mode, TDM_CatUFSystemElements *module, qint32 typ,
                                   const QString &name);
};

class TF_CatUFSystemElementJastrychItem : public TF_CatUFSystemElementItem {
    Q_OBJECT
public:
    TF_CatUFSystemElementJastrychItem(QObject *owner, qint32 mode, TDM_CatUFSystemElements *module);
    TQXDBCheckBox *CB_NeedPlastyfikator = nullptr;
};

class TF_CatUFSystemElementSzafkaDoRozdzielaczyItem : public TF_CatUFSystemElementItem {
    Q_OBJECT
public:
    TF_CatUFSystemElementSzafkaDoRozdzielaczyItem(QObject *owner, qint32 mode, TDM_CatUFSystemElements *module);
};

class TF_CatUFSystemElementPlytaVPKGladkaItem : public TF_CatUFSystemElementItem {
    Q_OBJECT
public:
    TF_CatUFSystemElementPlytaVPKGladkaItem(QObject *owner, qint32 mode, TDM_CatUFSystemElements *module);
    void UpdateControls() override;
    TTab *T_UsageParams = nullptr;

protected:
    void KeepEntryRows() override;
};

// The editor of an element's kind (made, not shown); none for a kind without one.
TF_CatUFSystemElementItem *NewUFSystemElementEditor(QObject *owner, qint32 mode, TDM_CatUFSystemElements *module,
                                                    TCatItem *item);
// Makes the module's catalogue open these editors.
void InstallUFSystemElementEditors(TDM_CatUFSystemElements &module);
