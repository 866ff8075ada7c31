#pragma once
// The item window of the heat-source catalogue ("Charakterystyka źródła ciepła"): three tabs over
// the module's R_CatItem: the general data (identification, outputs, flows, pressures and water
// temperatures, the cold-water, hot-water and circulation connections, the flow-through heater and
// the visible, on-order and withdrawn marks), the pictures (diagram block, plan block and picture
// of the item) and the documentation. The circulation group shows only for an item with a
// circulation connection; ticked marks take the catalogue's marking colours. The last tab shown is
// kept in the settings ("TabIndex").
#include "controls/gui/forms/BarForm.h"

#include <QFrame>
#include <QPointer>
#include <functional>

class QGroupBox;
class QTabWidget;
class TCustomQXField;
class TDM_CatHeatSourcesCO;
class TLinesItem;
class TQXCustomExtCheckBox;
class TQXDBCheckBox;
class TQXDBEdit;

// A framed pane that draws a block item (a catalogue item that is a block) fitted into it.
class THeatSourceBlockPane : public QFrame {
    Q_OBJECT
public:
    explicit THeatSourceBlockPane(const QString &caption, QWidget *parent = nullptr);
    // Where the pane takes its block from; none: an empty pane.
    std::function<TLinesItem *()> Source;
    bool HasBlock() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString FCaption;
};

// The catalogue's marking colours on the mark boxes: on-order and withdrawn when ticked.
void ColourMarkBoxes(TQXCustomExtCheckBox *needOrder, TQXCustomExtCheckBox *removed);

class TF_CatHeatSourceCOItem : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_CatHeatSourceCOItem(TDM_CatHeatSourcesCO *module, QObject *owner = nullptr);
    ~TF_CatHeatSourceCOItem() override;

    // Follows the item now linked to the module's R_CatItem: values, circulation group, mark
    // colours and drawing panes.
    void ItemChanged();

    QTabWidget *PC_Main = nullptr;
    QWidget *TS_General = nullptr, *TS_Pictures = nullptr, *TS_Documentation = nullptr;
    QGroupBox *GB_ColdWater = nullptr, *GB_HotWater = nullptr, *GB_Circulation = nullptr, *GB_DirFlow = nullptr;
    QGroupBox *GB_Documentation = nullptr;
    TQXDBCheckBox *CB_Visible = nullptr, *CB_NeedOrder = nullptr, *CB_Removed = nullptr, *CB_DirFlow = nullptr;
    THeatSourceBlockPane *P_DiagramBlock = nullptr, *P_PlanBlock = nullptr, *P_Picture = nullptr;
    QList<TQXDBEdit *> Edits;

private:
    TQXDBEdit *AddEdit(QWidget *parent, class QGridLayout *grid, int row, const char *field);
    TQXDBCheckBox *AddMark(QWidget *parent, const char *field, const QString &caption);
    TCustomQXField *Field(const char *name) const;

    QPointer<TDM_CatHeatSourcesCO> FModule;
};
