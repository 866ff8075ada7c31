#pragma once
// The item editor of an underfloor construction ("Aufbau der Fußbodenheizfläche"): the header with
// symbol, description, the catalogue flags (withdrawn red, on order fuchsia while checked) and the
// diagnostics and help buttons, and the pages "Konstruktionsdaten" (the system's fields, the
// calculation method, the DN/spacing table, the construction page with its five layers, a small
// cross-section and the docked help panel), "Vorläufige Berechnungen"
// (TF_CatUFRadiatorStandardCalc), "Dokumentation" (the item's documents over the whole window)
// and "Zeichnung" (the large cross-section). The calculation and documentation pages are hidden at
// creation (the tab bar's menu shows them); the tab index is kept in the settings under the
// window's name. Every field belongs to the construction module, bound to the construction being
// edited.
#include "catalogue/gui/CatItemForm.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class TCatUFRadiatorItem;
class TDM_CatUFRadiators;
class TF_CatUFRadiatorSimpleConstruction;
class TQXDBCaptionLabel;
class TQXDBCheckBox;
class TQXDBEdit;
class TTab;

// A block picture of the calculation page: the drawings' block of the name (the default block in
// place of a missing one) fitted into the widget, its texts from the calculation; a framed
// diagonal while no drawings are installed.
class TUFCalcBlockPicture : public QWidget {
    Q_OBJECT
public:
    TUFCalcBlockPicture(TDM_CatUFRadiators *module, const QString &block, QWidget *parent = nullptr);
    QString BlockName() const { return FBlock; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<TDM_CatUFRadiators> FModule;
    QString FBlock;
};

// The page of preliminary calculations: of output, area and length of the main zone the edit
// entered last is the given quantity (window colour), the other two follow (KCalculatedColor).
class TF_CatUFRadiatorStandardCalc : public QWidget {
    Q_OBJECT
public:
    // (210, 255, 254) as 0x00BBGGRR.
    static constexpr qint32 KCalculatedColor = 16711634;

    explicit TF_CatUFRadiatorStandardCalc(TDM_CatUFRadiators *module, QWidget *parent = nullptr);
    ~TF_CatUFRadiatorStandardCalc() override;

    TQXDBEdit *E_Qo = nullptr, *E_F = nullptr, *E_L = nullptr;
    TQXDBEdit *E_Qop = nullptr, *E_Fp = nullptr, *E_Lp = nullptr, *E_Lcon = nullptr;
    // The texts of the printout and its button (the module's TD_Print in the preview).
    TQXDBEdit *E_RoomSymbol = nullptr, *E_RoomDescription = nullptr, *E_Remarks = nullptr;
    QPushButton *Btn_Print = nullptr;
    // The floor section ("GP_RES") and the peripheral zone ("GP_RES_B", shown with that zone on).
    TUFCalcBlockPicture *P_SectionPicture = nullptr, *P_BorderPicture = nullptr;
    void UpdateControls();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The entered edit of a zone gets the window colour, the others the calculated colour.
    void EnterMain(TQXDBEdit *edit);
    void EnterBorder(TQXDBEdit *edit);
    // The module's choices follow the edits' colours.
    void UpdateDrivings();
    // An edit whose value the calculation cannot do without.
    bool IsNeededEdit(const QObject *watched) const;

    QPointer<TDM_CatUFRadiators> FModule;
    QList<TQXDBEdit *> FEdits;
    QList<TQXDBEdit *> FNeededEdits;
    QString FEnteredText;
    TQXDBEdit *FBorderEntered = nullptr;
    bool FUpdating = false;
};

class TF_CatUFRadiatorItem : public TCustomCatItemForm0 {
    Q_OBJECT
public:
    enum : int { tsConstruction = 0, tsCalc = 1, tsDocuments = 2, tsPicture = 3 };

    TF_CatUFRadiatorItem(TDM_CatUFRadiators *module, QObject *owner = nullptr, qint32 mode = 0);
    ~TF_CatUFRadiatorItem() override;

    // The selected construction changed: the module follows, the construction page is chosen
    // again, both pictures show it and the documents page lists its documents.
    void ShowItem(TCatUFRadiatorItem *construction);
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    TCatItem *GetEditedItem() const override;
    // Changes the page; "Vorläufige Berechnungen" is refused (error 461110) unless the current
    // construction can calculate. True when the page changed.
    bool SelectPage(int index);
    // Shows the hidden tabs too (the tab set's own menu offers it to the user).
    void SetTabShown(int index, bool shown);
    // Header, panels and the documents page follow the page and the diagnostics.
    void ArrangeControls() override;
    // The error panel shows the edited item's error level while the diagnostics show one.
    void UpdateErrorPanel();

    QWidget *P_Header = nullptr;
    TQXDBEdit *ED_Symbol = nullptr, *ED_Description = nullptr;
    TQXDBCheckBox *CB_Predefinied = nullptr, *CB_NeedOrder = nullptr, *CB_Removed = nullptr, *CB_Visible = nullptr;
    QFrame *P_Error = nullptr;
    QLabel *S_Error = nullptr;
    QWidget *P_Help = nullptr;
    QToolButton *Sbtn_ErrList = nullptr, *SB_Help = nullptr;
    QTabWidget *PC_Main = nullptr;
    QWidget *TS_Construction = nullptr, *TS_Calc = nullptr, *TS_Documents = nullptr, *TS_Picture = nullptr;
    // Konstruktionsdaten: the method's caption and name, the detailed-construction box, the DN rows.
    TQXDBCaptionLabel *L_CalcMethod = nullptr;
    QLabel *L_CalcMethodName = nullptr;
    TQXDBCheckBox *CB_DetailedConstruction = nullptr;
    TQXDBCaptionLabel *L_DnItems = nullptr;
    TTab *T_DnItems = nullptr;
    // The host of the construction page and the page, made on first use.
    QWidget *P_Construction = nullptr;
    TF_CatUFRadiatorSimpleConstruction *SimpleConstruction = nullptr;
    // The docked help panel.
    QFrame *P_Help1 = nullptr;
    QWidget *SmallPicture = nullptr;
    QWidget *LargePicture = nullptr;
    TF_CatUFRadiatorStandardCalc *StandardCalc = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PageEntered(int index);
    void UpdateControls();
    // The construction page for the system's kind of construction, made on first use.
    void ChooseConstructionPage();
    void UpdateDocuments();
    void UpdateCalcMethodName();
    void ShowTabMenu(const QPoint &at);

    QPointer<TDM_CatUFRadiators> FModule;
    QList<QWidget *> FBound;
    int FPage = tsConstruction;
    // The program's docked help window while this window holds it, and where it came from.
    QPointer<QWidget> FHelp, FHelpHome;
};

// The construction catalogue's item window: a construction is edited in TF_CatUFRadiatorItem (one
// window while it is shown, freed with the module), which then shows that construction; other
// items get no window.
void InstallUFRadiatorItemForms(TDM_CatUFRadiators &module);
