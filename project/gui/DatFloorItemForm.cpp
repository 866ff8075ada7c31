#include "project/gui/DatFloorItemForm.h"

#include "project/gui/ItemPageFields.h"
#include "records/record/QXDBRecord.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TF_DatFloorItem::TF_DatFloorItem(QObject *owner, qint32 mode, TCustomCat *cat, TQXDBRecord *record)
    : TCustomCatItemForm0(owner, mode, cat)
{
    setObjectName(QStringLiteral("F_DatFloorItem"));
    setWindowTitle(QStringLiteral("Etagendaten"));
    auto *layout = new QVBoxLayout(this);
    P_Fields = new QWidget(this);
    P_Fields->setObjectName(QStringLiteral("P_Fields"));
    auto *grid = new QGridLayout(P_Fields);
    const QList<QWidget *> controls =
        AddFieldRows(grid, {RecordField(record, "PF_DisplaySymbol"), RecordField(record, "PF_Description"),
                            RecordField(record, "PF_StoreyTyp"), RecordField(record, "PF_DefRoomHeight"),
                            RecordField(record, "PF_DefHpar")});
    for (QWidget *control : controls)
        control->setMaximumWidth(260);
    grid->setColumnStretch(3, 1);
    layout->addWidget(P_Fields);
    layout->addStretch(1);
}

TF_DatFloorItem::~TF_DatFloorItem() = default;
