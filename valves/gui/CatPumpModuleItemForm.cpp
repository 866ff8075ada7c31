/*
 * Shows one pump module: paired data fields, a table of its pumps and a marker button that repeats
 * a hint. The constructor builds everything inside the base class's P_Data panel and calls
 * FormCreate last. UpdateControls then refreshes fields and table, and InstallPumpModuleForms ties
 * the window class to its item class.
 */
#include "valves/gui/CatPumpModuleItemForm.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/ItemFormOfClass.h"
#include "controls/gui/databound/QXDBBinding.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/messages/MessageBoxes.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "records/fields/StringFields.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "valves/kinds/CatPumpModuleItem.h"
#include "valves/modules/CatPumpModulesModule.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TF_CatPumpModuleItem::TF_CatPumpModuleItem(QObject *owner, qint32 mode, TDM_CatPumpModules *module)
    : TF_CustomDataPanelCatItem(owner, mode, module), FModule(module)
{
    setObjectName(QStringLiteral("F_CatPumpModuleItem"));
    setWindowTitle(QString::fromUtf8("Moduł pompowy"));
    resize(640, 500);
    SetTabsWithIds({{QStringLiteral("Allgemeine Daten|Allgemeine Daten des Pumpenmoduls."), KBasicDataTab},
                    {QStringLiteral("Zeichnungen|Bild und Blöcke des Pumpenmoduls."), KBlocksTab},
                    {QStringLiteral("Dokumentation|Technische Dokumentation des Pumpenmoduls."), KDocTab}});
    ShowItemsIn(FModule, &TDM_CatPumpModules::ShowItem);
    auto *layout = new QVBoxLayout(P_Data);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    // Each pair shares one grid row; a null second name leaves the right half empty, as beside
    // PF_CatSymbol.
    const char *const fields[][2] = {{"PF_Typ", "PF_TypExt"},
                                     {"PF_CatSymbol", nullptr},
                                     {"PF_KvBoiler", "PF_KvInstallation"},
                                     {"PF_MixingValveSymbol", "PF_Valve2Symbol"},
                                     {"PF_SourceSideConnText", "PF_InstallationSideConnText"}};
    int row = 0;
    for (const auto &pair : fields) {
        for (int column = 0; column < 2; ++column) {
            if (!pair[column])
                continue;
            // Each field has two grid columns, so the second of a pair starts at column 2:
            // PF_TypExt goes to row 0, column 2. Columns 1 and 3 get the stretch below.
            AddFieldRow(grid, row, column * 2, pair[column], 170);
        }
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    PFL_COPumps = NewHeading("PFL_COPumps", QStringLiteral("Pompy"));
    layout->addWidget(PFL_COPumps);
    T_COPumps = NewTable("T_COPumps", module ? module->TD_COPumps : nullptr);
    layout->addWidget(T_COPumps, 1);
    BindNotUpdatedMarker();
    // After the base button's information box, the hint once more as a plain message.
    connect(SBtn_NotUpdated, &QToolButton::clicked, this, [this] {
        // An unbound marker has no field and so no hint to show.
        if (TCustomQXField *field = L_NotUpdated->GetField())
            ShowMessageBox(field->GetOwnHint(), QString(), 0);
    });
    // Comes last, since UpdateControls uses T_COPumps without testing it for null.
    FormCreate();
}

TF_CatPumpModuleItem::~TF_CatPumpModuleItem() = default;

// The table is not covered by UpdateBoundControls here, so its viewport is repainted separately.
void TF_CatPumpModuleItem::UpdateControls()
{
    UpdateBoundControls();
    T_COPumps->viewport()->update();
}

void InstallPumpModuleForms(TDM_CatPumpModules &module)
{
    InstallItemFormOfClass<TCatPumpModuleItem, TF_CatPumpModuleItem>(module);
}
