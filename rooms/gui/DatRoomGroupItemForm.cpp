#include "rooms/gui/DatRoomGroupItemForm.h"

#include "project/gui/ItemPageFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "rooms/DatRoomGroups.h"

#include <QGridLayout>
#include <QVBoxLayout>

TF_DatRoomGroupItem::TF_DatRoomGroupItem(QObject *owner, qint32 mode, TCustomCat *cat, TQXDBRecord *itemRecord,
                                         TDM_DatRoomGroups *groups)
    : TCustomCatItemForm0(owner, mode, cat)
{
    setObjectName(QStringLiteral("F_DatRoomGroupItem"));
    setWindowTitle(QStringLiteral("Daten der Raumgruppe"));
    auto *layout = new QVBoxLayout(this);
    P_Fields = new QWidget(this);
    P_Fields->setObjectName(QStringLiteral("P_Fields"));
    auto *grid = new QGridLayout(P_Fields);
    QList<TCustomQXField *> fields{RecordField(itemRecord, "PF_DisplaySymbol"), RecordField(itemRecord, "PF_Description")};
    if (groups)
        fields << groups->PF_ManifofdDisplaySymbol << groups->PF_ManifofdBoxDisplaySymbol
               << groups->PF_UFManifofdDisplaySymbol << groups->PF_UFManifofdBoxDisplaySymbol
               << groups->PF_UFAutomationSystemDisplaySymbol << groups->PF_UFProgramatorDisplaySymbol;
    for (QWidget *control : AddFieldRows(grid, fields))
        control->setMaximumWidth(260);
    grid->setColumnStretch(3, 1);
    layout->addWidget(P_Fields);
    layout->addStretch(1);
}

TF_DatRoomGroupItem::~TF_DatRoomGroupItem() = default;
