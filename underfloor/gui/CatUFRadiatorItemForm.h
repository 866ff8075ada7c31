#pragma once
// The item editor of an underfloor construction ("Aufbau der Fußbodenheizfläche"): the header with
// symbol, description and the catalogue flags, and the pages "Konstruktionsdaten" (the system's
// fields, the construction page with its five layers and a small cross-section),
// "Vorläufige Berechnungen" (TF_CatUFRadiatorStandardCalc), "Dokumentation" and "Zeichnung" (the
// large cross-section). The calculation and documentation pages are hidden at creation. Every
// field belongs to the construction module, bound to the construction being edited.
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTabWidget;
class TCatUFRadiatorItem;
class TDM_CatUFRadiators;
class TQXDBEdit;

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
    void UpdateControls();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The entered edit of a zone gets the window colour, the others the calculated colour.
    void EnterMain(TQXDBEdit *edit);
    void EnterBorder(TQXDBEdit *edit);
    // The module's choices follow the edits' colours.
    void UpdateDrivings();

    QPointer<TDM_CatUFRadiators> FModule;
    QList<TQXDBEdit *> FEdits;
    TQXDBEdit *FBorderEntered = nullptr;
    bool FUpdating = false;
};

class TF_CatUFRadiatorItem : public QWidget {
    Q_OBJECT
public:
    enum : int { tsConstruction = 0, tsCalc = 1, tsDocuments = 2, tsPicture = 3 };

    explicit TF_CatUFRadiatorItem(TDM_CatUFRadiators *module, QWidget *parent = nullptr);
    ~TF_CatUFRadiatorItem() override;

    // The selected construction changed: the module follows, both pictures show it.
    void ShowItem(TCatUFRadiatorItem *construction);
    // Changes the page; "Vorläufige Berechnungen" is refused (error 461110) unless the current
    // construction can calculate. True when the page changed.
    bool SelectPage(int index);

    QTabWidget *PC_Main = nullptr;
    QWidget *TS_Construction = nullptr, *TS_Calc = nullptr, *TS_Documents = nullptr, *TS_Picture = nullptr;
    QWidget *SmallPicture = nullptr;
    QWidget *LargePicture = nullptr;
    TF_CatUFRadiatorStandardCalc *StandardCalc = nullptr;

private:
    void PageEntered(int index);
    void UpdateControls();

    QPointer<TDM_CatUFRadiators> FModule;
    QList<QWidget *> FBound;
    int FPage = tsConstruction;
};

// The construction catalogue's item window: a construction is edited in TF_CatUFRadiatorItem (one
// window while it is shown, freed with the module), which then shows that construction; other
// items get no window.
void InstallUFRadiatorItemForms(TDM_CatUFRadiators &module);
