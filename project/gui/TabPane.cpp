#include "project/gui/TabPane.h"

TTabPane::TTabPane(QWidget *parent) : ToxScrollPane(parent)
{
    setObjectName(QStringLiteral("TabPane"));
    setWidgetResizable(true);
    SetAutoDock(false);
}

TTabPane::~TTabPane() { delete Component(); }

QWidget *TTabPane::Component() const
{
    // A component taken out of the pane is no longer its own.
    return FComponent && widget() == FComponent.data() ? FComponent.data() : nullptr;
}

void TTabPane::SetComponent(QWidget *component)
{
    if (component == Component())
        return;
    delete Component();
    FComponent = component;
    if (component)
        setWidget(component);
}
