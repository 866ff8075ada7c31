#pragma once
// The construction page of the construction editor: the five layers of the construction's system
// (screed, system board, additional insulation, damp-proof insulation, ceiling), each with its
// symbol, thickness d, conductivity λ and resistance R, bound to the construction module's
// R_DatSystem. A value follows its field: hidden, read-only or entered as the module decides.
#include <QList>
#include <QWidget>

class TDM_CatUFRadiators;
class TQXDBEdit;

class TF_CatUFRadiatorSimpleConstruction : public QWidget {
    Q_OBJECT
public:
    // The layers in their rows and the values in their columns.
    static constexpr const char *KLayers[5] = {"Screed", "Board", "Insulation", "DPC", "Ceiling"};
    static constexpr const char *KValues[4] = {"DisplaySymbol", "D", "Lambda", "R"};

    explicit TF_CatUFRadiatorSimpleConstruction(TDM_CatUFRadiators *module, QWidget *parent = nullptr);
    ~TF_CatUFRadiatorSimpleConstruction() override;

    // The edit of a layer's value (rows and columns as above); none outside them.
    TQXDBEdit *Edit(int layer, int value) const;
    void UpdateControls();

private:
    QList<TQXDBEdit *> FEdits;
};
