#pragma once
// The room window's radiator page ("Auslegung der Heizkörper"): the room's radiator table above a
// group box with the results of the radiator in the table's current row. Results are fields of
// the radiators module's R_Item, bound by name (a name the record lacks leaves its row out). The
// characteristic button is enabled exactly while the result symbol is not blank and runs that
// edit's pull-down.
#include <QFrame>
#include <QList>
#include <QPointer>

class QGridLayout;
class QGroupBox;
class QToolButton;
class TCustomQXField;
class TDM_CustomDatRadiators;
class TQXDBEdit;
class TTab;

class TF_CustomDatRadSelecion : public QFrame {
    Q_OBJECT
public:
    explicit TF_CustomDatRadSelecion(TDM_CustomDatRadiators *radiators, QWidget *parent = nullptr);
    ~TF_CustomDatRadSelecion() override;

    TTab *TabRad = nullptr;
    QGroupBox *GB_Results = nullptr;
    TQXDBEdit *ED_RadSymbol = nullptr;
    QToolButton *Sbtn_RadChar = nullptr;
    QList<TQXDBEdit *> ResultEdits;

    void ED_RadSymbolChange();
    void Sbtn_RadCharClick();

protected:
    // A caption, a read-only edit and units in a grid cell row; none without the field.
    TQXDBEdit *AddResult(int row, int column, TCustomQXField *field);
    TCustomQXField *RadiatorField(const char *name) const;
    QGridLayout *FResultsGrid = nullptr;
    QPointer<TDM_CustomDatRadiators> FRadiators;
};

// The page over the radiators module of the rooms.
class TF_DatRadSelecion : public TF_CustomDatRadSelecion {
    Q_OBJECT
public:
    explicit TF_DatRadSelecion(TDM_CustomDatRadiators *radiators, QWidget *parent = nullptr);
    ~TF_DatRadSelecion() override;
};
