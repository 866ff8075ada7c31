#pragma once
// The settings page of the design window: the project's default heating system above three tabs:
// the radiator settings, the underfloor settings (with the panel of the default construction's
// picture) and the catalogue of underfloor constructions, whose tree window lives only while its
// tab is shown. The heating system decides which tabs are offered; the constructions tab cannot be
// entered while the underfloor settings hold a blocking diagnostic. A diagnostic of the settings
// selects the constructions tab (pages 299 and 428) or focuses the field it names.
#include "controls/gui/diagnostics/CustomErrorHandlingForm.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QStackedWidget;
class QToolButton;
class TCustomQXField;
class TQXDBLookUpComboBox;
class TQXTabSetExt;

class TF_DatRadiatorsParams : public TF_CustomErrorHandlingForm {
    Q_OBJECT
public:
    enum TTab : int { tabRadiators, tabUnderfloor, tabConstructions };
    static constexpr int KHelpContext = 62320;
    static constexpr qint64 KMsgUFSettingsBlock = 198426;

    explicit TF_DatRadiatorsParams(QObject *owner = nullptr);
    ~TF_DatRadiatorsParams() override;

    QLabel *L_HeatingSystem = nullptr;
    TQXDBLookUpComboBox *CB_HeatingSystem = nullptr;
    TQXTabSetExt *TabSet = nullptr;
    QStackedWidget *Notebook = nullptr;
    QGroupBox *GB_RadOperation = nullptr;
    QGroupBox *GB_RadDefaults = nullptr;
    QGroupBox *GB_RadAdditional = nullptr;
    QGroupBox *GB_UFOperation = nullptr;
    QGroupBox *GB_UFDefaults = nullptr;
    QGroupBox *GB_UFAdditional = nullptr;
    QGroupBox *GB_UFConstruction = nullptr;
    QGroupBox *GB_UFAutomation = nullptr;
    QWidget *P_UFRadiatorPicture = nullptr;
    // The picture window of the default construction in P_UFRadiatorPicture (none without the
    // drawing windows).
    QWidget *PictureWindow() const { return FPictureWindow; }
    QWidget *P_Help1 = nullptr;
    QWidget *P_Error = nullptr;
    QLabel *S_Error = nullptr;
    QToolButton *Btn_ErrList = nullptr;
    QWidget *P_Help = nullptr;
    QToolButton *SB_Help = nullptr;
    QToolButton *Sbtn_ErrList = nullptr;

    int TabIndex() const;
    void SetTabIndex(int tab);
    bool TabVisible(int tab) const;
    // The construction catalogue's tree window (only while the constructions tab is shown).
    QWidget *ConstructionsWindow() const { return FConstructionsWindow.data(); }
    // The control bound to a field on this page; none when the field has none here.
    QWidget *ControlOf(const TCustomQXField *field) const;

    // Codes 1-3 offer every tab, 4 only the radiators, 5 only the underfloor tabs.
    void PF_HeatingSystemChange();
    void TabSetChange(int tab);
    void ShowErrorItem();
    void Sbtn_ErrListClick();
    void SB_HelpClick();
    void P_ErrorClick();

protected:
    void LocateErrorItem(TErrorItem *item) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildRadiatorsPage(QWidget *page);
    void BuildUnderfloorPage(QWidget *page);
    void ShowConstructionsWindow();
    // On the underfloor tab the picture shows the default construction, else nothing.
    void ShowDefaultConstruction(bool show);
    void ShowErrorLevel();
    // Whether the item's diagnostics hold a blocking message of the underfloor settings.
    static bool UFSettingsBlocked();

    QList<QWidget *> FControls;
    QPointer<QWidget> FConstructionsWindow;
    QWidget *FPictureWindow = nullptr;
    int FCurrent = tabRadiators;
};
