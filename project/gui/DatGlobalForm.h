#pragma once
// The general-data page of the design window: the fields of the root module's general data group
// (building characteristics and default room parameters), the diagnostics buttons, the map button
// and the help panels. A diagnostic of the general data focuses the field it names.
#include "controls/gui/diagnostics/CustomErrorHandlingForm.h"

class QGroupBox;
class QLabel;
class QToolButton;
class TQXDBEdit;

class TF_DatGlobal : public TF_CustomErrorHandlingForm {
    Q_OBJECT
public:
    explicit TF_DatGlobal(QObject *owner = nullptr);
    ~TF_DatGlobal() override;

    QGroupBox *GB_Building = nullptr;
    QGroupBox *GB_RoomDefaults = nullptr;
    QWidget *P_Error = nullptr;
    QLabel *S_Error = nullptr;
    QToolButton *QXDBSpeedButton2 = nullptr;
    QWidget *P_Help1 = nullptr;
    QWidget *P_Help = nullptr;
    QToolButton *SB_Help = nullptr;
    QToolButton *Sbtn_ErrList = nullptr;
    // The edit of each field, by field name.
    QList<TQXDBEdit *> Edits;
    TQXDBEdit *EditOf(const QString &fieldName) const;

    // The help window docked into P_Help1.
    void ShowHelp();
    void Sbtn_ErrListClick();
    void SB_HelpClick();
    void P_ErrorClick();
    // Opens the web map of the place and address; false when nothing was opened.
    bool QXDBSpeedButton2Click();

protected:
    void LocateErrorItem(TErrorItem *item) override;

private:
    void ShowErrorLevel();
};
