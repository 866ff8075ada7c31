#pragma once
// The small column and sort dialog of tree lists: check boxes choose the shown columns (mode 0,
// with an optional switch that shows only the first line of each entry) or radio buttons the
// sort key (mode 1). It sizes itself to its choices, in one or two columns.
#include "controls/gui/forms/BarForm.h"

#include <QList>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TF_SortFormat : public TdxBar_Form {
    Q_OBJECT
public:
    // Value: the column mask in mode 0, the chosen index in mode 1. Items starting with "%" and a
    // code letter configure the first-line switch ("%G": its group box) instead of adding a box.
    TF_SortFormat(QObject *owner, quint8 mode, bool firstLineOnly, qint64 value, const QStringList &items);

    quint8 Mode = 0;
    QStringList Items;
    qint64 Value = 0;
    bool FirstLineOnly = false;
    qint32 CodeItems = 0;

    QGroupBox *RadioGroup = nullptr;
    QGroupBox *CheckBoxGroup = nullptr;
    QGroupBox *GB_FirstLineOnly = nullptr;
    QCheckBox *CB_FirstLineOnly = nullptr;
    QWidget *P_Bottom = nullptr;
    QWidget *P_Buttons = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;

    // The boxes of the ordinary items, in item order (check boxes in mode 0, radio buttons in 1).
    QList<QCheckBox *> CheckBoxes;
    QList<QRadioButton *> RadioButtons;
    // Columns the boxes lie in after the layout.
    int Columns() const { return FColumns; }
    // Lays the dialog out for the items and the screen height given.
    void LayOut(int screenHeight);

    // With OK: mode 1 takes the chosen index; mode 0 needs a checked box (else warning 3205 and
    // the dialog stays open) and takes the mask and the switch.
    bool CloseQuery() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CB_FirstLineOnlyClick();
    void PlaceBoxes(QGroupBox *group, const QList<QWidget *> &boxes, int columns);
    int FColumns = 1;
    bool FLaidOut = false;
};

// Installs the dialog as the records' sort and format dialog.
void InstallSortFormatDialog();
