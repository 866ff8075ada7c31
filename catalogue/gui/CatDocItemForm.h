#pragma once
// The item window of the documents catalogue ("Informacja o dokumentacji"): symbol, description,
// producer, the visibility and indentation of the entry, its type, and below the type the
// documents window with the entry's documents, refreshed whenever the current item changes.
#include "catalogue/gui/CatItemEditors.h"

#include <QPointer>

class TDM_CatDoc;
class TQXDBEdit;
class TQXDBLookUpComboBox;

class TF_CatDocItem : public TF_CustomSDPCatItem {
    Q_OBJECT
public:
    TF_CatDocItem(QObject *owner, qint32 mode, TDM_CatDoc *module);
    ~TF_CatDocItem() override;

    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    void ArrangeControls() override;
    // Hands the documents of the edited item to the documents window (made on the first show).
    void UpdateDocItems();

    TQXDBCaptionLabel *L_Typ = nullptr;
    TQXDBLookUpComboBox *CB_Typ = nullptr;
    TQXDBCaptionLabel *L_TreeLevel = nullptr;
    TQXDBEdit *ED_TreeLevel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UpdateBoundControls();
    QPointer<TDM_CatDoc> FModule;
    QList<QWidget *> FBound;
};

// The module's catalogue opens this window for its entries; the help buttons of the document
// fields choose a document file (starting at the given name, else at the one chosen last) and a
// catalogue entry.
void InstallCatDocForms(TDM_CatDoc &module);
