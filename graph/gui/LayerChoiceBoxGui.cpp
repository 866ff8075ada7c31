/*
 * Offers the layer choice as a toolbar action whose combo boxes all mirror one shared choice box.
 * A user's pick goes to the box through Choose, and the box's Changed signal refills each combo
 * through Follow. The action registers its box as the editor and withdraws it on destruction only
 * if it is still the registered one.
 */
#include "graph/gui/LayerChoiceBoxGui.h"

#include "graph/document/LayerChoiceBox.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QSignalBlocker>

TLayerChoiceAction::TLayerChoiceAction(QObject *owner) : QWidgetAction(owner), FBox(new TLayerChoiceBox(this))
{
    setObjectName(QStringLiteral("act_LayerChoice"));
    TLayerChoiceBox::SetEditor(FBox);
}

TLayerChoiceAction::~TLayerChoiceAction()
{
    if (TLayerChoiceBox::Editor() == FBox)
        TLayerChoiceBox::SetEditor(nullptr);
}

void TLayerChoiceAction::Follow(QComboBox *combo, const TLayerChoiceBox &box)
{
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItems(box.Items);
    combo->setCurrentIndex(box.ItemIndex);
    combo->setEnabled(!box.Items.isEmpty());
}

QWidget *TLayerChoiceAction::createWidget(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("CB_Layers"));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMinimumContentsLength(12);
    combo->setFocusPolicy(Qt::NoFocus);
    Follow(combo, *FBox);
    // The combo is the context object, so the connection ends when a toolbar deletes its widget.
    connect(FBox, &TLayerChoiceBox::Changed, combo, [this, combo] { Follow(combo, *FBox); });
    connect(combo, &QComboBox::activated, this, [this](int index) { FBox->Choose(index); });
    return combo;
}

TLayerChoiceAction *LayerChoiceAction()
{
    // The guarded pointer turns null when the application deletes the action.
    static QPointer<TLayerChoiceAction> action;
    if (!action)
        action = new TLayerChoiceAction(QCoreApplication::instance());
    return action.data();
}
