#pragma once
// The editor's layer choice box in the drawing windows' tool bars: one action for the editor
// whose combo boxes (one per tool bar) show the box's entries and hand the user's choice to it.
#include <QWidgetAction>

class QComboBox;
class TLayerChoiceBox;

class TLayerChoiceAction : public QWidgetAction {
    Q_OBJECT
public:
    explicit TLayerChoiceAction(QObject *owner);
    ~TLayerChoiceAction() override;
    TLayerChoiceBox *Box() const { return FBox; }

protected:
    QWidget *createWidget(QWidget *parent) override;

private:
    static void Follow(QComboBox *combo, const TLayerChoiceBox &box);
    TLayerChoiceBox *FBox;
};

// The editor's action (made and made the editor's box at the first call).
TLayerChoiceAction *LayerChoiceAction();
