#pragma once
// The new-item dialog of the valve and fitting catalogues ("Neue Armatur", "Neues Fitting"): the kinds of new valve catalogue items, those that cannot
// be made greyed. It opens on the entry chosen last (setting "Index" under the dialog's name) and
// writes the entry back however it closes; the position is kept under "ControlSize\" and the
// dialog's name. A double click confirms.
#include "valves/modules/CatDztModule.h"

#include <QDialog>

class QListWidget;
class QPushButton;

class TF_NewDztCatItem : public QDialog {
    Q_OBJECT
public:
    // name: the window name the settings are kept under.
    TF_NewDztCatItem(QWidget *parent, const QString &caption, const QList<TNewCatItemRow> &rows,
                     const QString &name = QStringLiteral("F_NewDztCatItem"));
    ~TF_NewDztCatItem() override;
    // The Id of the selected row; negative without a selection or on a row that cannot be chosen.
    qint32 Choice() const;

    QListWidget *LB_Items = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;

private:
    QList<TNewCatItemRow> FRows;
};

// Runs the dialog: the chosen row's Id, negative when cancelled.
qint32 ChooseNewDztCatItem(QWidget *parent, const QString &caption, const QList<TNewCatItemRow> &rows,
                           const QString &name = QStringLiteral("F_NewDztCatItem"));
