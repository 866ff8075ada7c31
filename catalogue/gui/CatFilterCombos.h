#pragma once
// The producer and type filter combo boxes beside catalogue lists and trees: choosing an entry
// pushes a producer or type filter into the bound list or tree, which refills. The type combo
// also restricts the producer combo to the producers of the chosen type. A small "all" control
// resets a combo to its first entry.
#include <QComboBox>
#include <QPointer>
#include <memory>

class QAbstractButton;
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/lists/CatListModel.h"
class TIntSet;

class TProdComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TProdComboBox(QWidget *parent = nullptr);
    ~TProdComboBox() override;

    TCustomCat *Cat() const { return FCat; }
    // A changed catalogue refills the entries.
    void SetCat(TCustomCat *cat);
    void SetCatListModel(TCatListModel *model) { FListModel = model; }
    void SetCatTreeModel(TCatTreeModel *model) { FTreeModel = model; }
    // Types whose producers are offered; none or empty: all. Not owned.
    void SetTypeRestriction(const TIntSet *types);
    const TIntSet *TypeRestriction() const { return FRestriction; }
    // The control that resets the combo; it is enabled only when there is something to reset.
    void SetAllItemsControl(QAbstractButton *control);
    // The list (or tree) the combo filters; with AutoFocusListBox a choice made with the mouse or
    // from the open list hands it the focus, typing in the combo does not.
    void SetCatListBox(QWidget *list) { FCatListBox = list; }
    QWidget *CatListBox() const { return FCatListBox; }
    bool GetAutoFocusListBox() const { return FAutoFocusListBox; }
    void SetAutoFocusListBox(bool value) { FAutoFocusListBox = value; }

    virtual void FillItems();
    virtual void ApplySelection();
    void UpdateAllItemsControl();

protected:
    void ClampSelection();
    void OnActivated();
    void OnAllClicked();
    void keyPressEvent(QKeyEvent *event) override;

    QPointer<TCustomCat> FCat;
    QPointer<TCatListModel> FListModel;
    QPointer<TCatTreeModel> FTreeModel;
    QPointer<QAbstractButton> FAllControl;
    const TIntSet *FRestriction = nullptr;
    QPointer<QWidget> FCatListBox;
    bool FAutoFocusListBox = false;
    bool FTyped = false;
};

class TTypesComboBox : public TProdComboBox {
    Q_OBJECT
public:
    explicit TTypesComboBox(QWidget *parent = nullptr);
    ~TTypesComboBox() override;
    // The producer combo restricted by the chosen type.
    void SetProdComboBox(TProdComboBox *combo) { FProdCombo = combo; }
    const TIntSet &ChosenTypes() const { return *FChosen; }

    void FillItems() override;
    void ApplySelection() override;

private:
    QPointer<TProdComboBox> FProdCombo;
    std::unique_ptr<TIntSet> FChosen;
};
