/*
 * Builds a window over one plate record: a grid of controls bound to fields of the module's
 * R_CatItem, and a tab page whose table shows the module's TD_ItemSizes. The window keeps no plate
 * of its own; ShowItem makes the module link another plate to its records, and UpdateControls then
 * has the bound controls read their fields again. FBound lists the controls to refresh, so a new
 * bound control has to be appended there.
 */
#include "underfloor/gui/CatUFPlateItemForm.h"

#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "underfloor/constructions/CatUFPlateItem.h"
#include "underfloor/constructions/DMCatUFPlates.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

// The module must be non-null here, since its record and table data are read at once. The guarded
// pointer FModule covers later calls, when the module may already be gone.
TF_CatUFPlateItem::TF_CatUFPlateItem(TDM_CatUFPlates *module, QWidget *parent) : QWidget(parent), FModule(module)
{
    setObjectName(QStringLiteral("F_CatUFPlateItem"));
    setWindowTitle(QString::fromUtf8("Elemente (Bleche) zur Wärmeverteilung in Fußbodenheizflächen"));
    TQXDBRecord *item = module->R_CatItem();
    // The object name drops the three characters of the field prefix: PF_sWLmm becomes E_sWLmm.
    auto edit = [this, item](const char *name, int width) {
        auto *e = new TQXDBEdit(this);
        e->setObjectName(QStringLiteral("E_") + QString::fromLatin1(name).mid(3));
        e->SetBoundField(item->FindFieldByName(QString::fromLatin1(name)));
        e->setFixedWidth(width);
        FBound.append(e);
        return e;
    };
    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Symbol"), this), 0, 0);
    E_Symbol = edit("PF_Symbol", 200);
    top->addWidget(E_Symbol, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Hersteller"), this), 0, 2);
    E_Producer = edit("PF_Producer", 160);
    top->addWidget(E_Producer, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Beschreibung"), this), 1, 0);
    M_Description = new TQXDBMemo(this);
    M_Description->SetBoundField(item->FindFieldByName(QStringLiteral("PF_Description")));
    M_Description->setFixedHeight(44);
    FBound.append(M_Description);
    top->addWidget(M_Description, 1, 1, 1, 4);

    // Thickness in m and, read-only, in mm; conductivity.
    top->addWidget(new QLabel(QStringLiteral("Stärke s [m]"), this), 2, 0);
    E_sWL = edit("PF_sWL", 90);
    top->addWidget(E_sWL, 2, 1, Qt::AlignLeft);
    top->addWidget(new QLabel(QStringLiteral("[mm]"), this), 2, 2);
    E_sWLmm = edit("PF_sWLmm", 90);
    top->addWidget(E_sWLmm, 2, 3, Qt::AlignLeft);
    top->addWidget(new QLabel(QString::fromUtf8("Wärmeleitfähigkeit λ [W/mK]"), this), 3, 0);
    E_LambdaWL = edit("PF_LambdaWL", 90);
    top->addWidget(E_LambdaWL, 3, 1, Qt::AlignLeft);
    top->setColumnStretch(4, 1);

    PC_Main = new QTabWidget(this);
    PC_Main->setObjectName(QStringLiteral("PC_Main"));
    TS_Sizes = new QWidget(PC_Main);
    TS_Sizes->setObjectName(QStringLiteral("TS_Sizes"));
    auto *sizes = new QVBoxLayout(TS_Sizes);
    sizes->setContentsMargins(4, 4, 4, 4);
    T_ItemSizes = new TTab(TS_Sizes);
    T_ItemSizes->setObjectName(QStringLiteral("T_ItemSizes"));
    T_ItemSizes->SetTabData(module->TD_ItemSizes);
    sizes->addWidget(T_ItemSizes);
    PC_Main->addTab(TS_Sizes, QString::fromUtf8("Wielkości"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addWidget(PC_Main, 1);
    resize(640, 420);
    // Comes last because the refresh also touches T_ItemSizes.
    UpdateControls();
}

TF_CatUFPlateItem::~TF_CatUFPlateItem() = default;

// The link comes before the refresh, otherwise the controls would show the previous plate.
void TF_CatUFPlateItem::ShowItem(TCatUFPlateItem *plate)
{
    if (FModule)
        FModule->LinkPlate(plate);
    UpdateControls();
}

void TF_CatUFPlateItem::UpdateControls()
{
    for (QWidget *widget : FBound) {
        if (auto *e = qobject_cast<TQXDBEdit *>(widget))
            e->UpdateFromField();
        else if (auto *m = qobject_cast<TQXDBMemo *>(widget))
            m->UpdateFromField();
    }
    // The table paints its cells on the viewport, so the repaint is asked of that and not of the
    // frame around it.
    T_ItemSizes->viewport()->update();
}
