#pragma once
// A splitter pane that holds one component filling it: the pane owns the component and frees it
// with itself; a component freed or taken out elsewhere is forgotten. Panes of this kind never
// dock windows by themselves.
#include "controls/gui/panes/OxSplit.h"

#include <QPointer>

class TTabPane : public ToxScrollPane {
    Q_OBJECT
public:
    explicit TTabPane(QWidget *parent = nullptr);
    ~TTabPane() override;

    QWidget *Component() const;
    // Takes the component over (none empties the pane); the one held before is freed.
    void SetComponent(QWidget *component);

private:
    QPointer<QWidget> FComponent;
};
