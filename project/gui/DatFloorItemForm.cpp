/*
 * Builds the page for one storey's data, with the field rows and drawing buttons on the left and
 * the panels column on the right. The constructor does all the work; it uses the record only to
 * look up the fields and keeps no pointer to it in this class.
 */
#include "project/gui/DatFloorItemForm.h"

#include "lib/text/NumberedTexts.h"
#include "project/ProjectHooks.h"
#include "project/gui/ItemPageFields.h"
#include "project/gui/ItemPagePanels.h"
#include "records/record/QXDBRecord.h"

#include <QGridLayout>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TF_DatFloorItem::TF_DatFloorItem(QObject *owner, qint32 mode, TCustomCat *cat, TQXDBRecord *record)
    : TCustomCatItemForm0(owner, mode, cat)
{
    setObjectName(QStringLiteral("F_DatFloorItem"));
    setWindowTitle(QStringLiteral("Etagendaten"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    P_Fields = new QWidget(this);
    P_Fields->setObjectName(QStringLiteral("P_Fields"));
    auto *grid = new QGridLayout(P_Fields);
    // The controls are returned so that their width can be limited afterwards.
    const QList<QWidget *> controls =
        AddFieldRows(grid, {RecordField(record, "PF_Symbol"), RecordField(record, "PF_Description"),
                            RecordField(record, "PF_StoreyTyp"), RecordField(record, "PF_DefRoomHeight"),
                            RecordField(record, "PF_DefHpar")});
    // The controls stop growing at 260 pixels; the stretch on column 3 takes up the width that is
    // left.
    for (QWidget *control : controls)
        control->setMaximumWidth(260);
    grid->setColumnStretch(3, 1);
    LetCaptionsGiveWay(grid);
    left->addWidget(P_Fields);
    // The storey's plan and the project's riser diagram, each in its window.
    auto *drawings = new QHBoxLayout;
    BT_Plan = new QPushButton(QStringLiteral("Grundriss"), this);
    BT_Plan->setObjectName(QStringLiteral("BT_Plan"));
    BT_Plan->setStatusTip(LoadNumberedText(2592));
    // The hook is looked up at each click, so it can be set after the page was built; while it is
    // unset, the button does nothing. The argument picks the drawing: false here for the plan,
    // true below for the riser diagram.
    connect(BT_Plan, &QPushButton::clicked, this, [] {
        if (ProjectHooks().OpenDrawing)
            ProjectHooks().OpenDrawing(false);
    });
    BT_RiserDiagram = new QPushButton(QStringLiteral("Strangschema"), this);
    BT_RiserDiagram->setObjectName(QStringLiteral("BT_RiserDiagram"));
    BT_RiserDiagram->setStatusTip(LoadNumberedText(2591));
    connect(BT_RiserDiagram, &QPushButton::clicked, this, [] {
        if (ProjectHooks().OpenDrawing)
            ProjectHooks().OpenDrawing(true);
    });
    drawings->addWidget(BT_Plan);
    drawings->addWidget(BT_RiserDiagram);
    drawings->addStretch(1);
    left->addLayout(drawings);
    // The stretch holds the fields and buttons at the top when the page is taller than they need.
    left->addStretch(1);
    layout->addLayout(left, 1);
    Panels = new TItemPagePanels(this);
    layout->addWidget(Panels->Column);
}

TF_DatFloorItem::~TF_DatFloorItem() = default;
