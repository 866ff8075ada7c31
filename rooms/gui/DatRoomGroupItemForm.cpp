/*
 * Lays out the page of one room group: a grid of edits bound to the groups module's fields, with
 * the shared error and help panels in a column to its right. The edits work on the module's own
 * fields, so the form holds no data and has no handlers of its own.
 */
#include "rooms/gui/DatRoomGroupItemForm.h"

#include "project/gui/ItemPageFields.h"
#include "project/gui/ItemPagePanels.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "rooms/groups/DatRoomGroups.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TF_DatRoomGroupItem::TF_DatRoomGroupItem(QObject *owner, qint32 mode, TCustomCat *cat, TDM_DatRoomGroups *groups)
    : TCustomCatItemForm0(owner, mode, cat)
{
    setObjectName(QStringLiteral("F_DatRoomGroupItem"));
    setWindowTitle(QStringLiteral("Daten der Raumgruppe"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    P_Fields = new QWidget(this);
    P_Fields->setObjectName(QStringLiteral("P_Fields"));
    auto *grid = new QGridLayout(P_Fields);
    // Stays empty without a groups module, and the page then shows only the panels.
    QList<TCustomQXField *> fields;
    if (groups)
        fields << RecordField(groups->R_CatItem, "PF_Symbol") << RecordField(groups->R_CatItem, "PF_Description")
               << groups->PF_ManifofdDisplaySymbol << groups->PF_ManifofdBoxDisplaySymbol
               << groups->PF_UFManifofdDisplaySymbol << groups->PF_UFManifofdBoxDisplaySymbol
               << groups->PF_UFAutomationSystemDisplaySymbol << groups->PF_UFProgramatorDisplaySymbol;
    for (QWidget *control : AddFieldRows(grid, fields))
        control->setMaximumWidth(260);
    // Spare width goes to grid column 3, as the edits are capped at 260 pixels.
    grid->setColumnStretch(3, 1);
    LetCaptionsGiveWay(grid);
    left->addWidget(P_Fields);
    left->addStretch(1);
    layout->addLayout(left, 1);
    Panels = new TItemPagePanels(this);
    layout->addWidget(Panels->Column);
}

TF_DatRoomGroupItem::~TF_DatRoomGroupItem() = default;
