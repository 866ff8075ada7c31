/*
 * Builds the edit window of an automation system and keeps the picture beside its slot table in
 * step with the current row. The constructor stacks the type field, the flags, the heading and the
 * table with its picture in one grid, then calls FormCreate. Both entering a table cell and a full
 * refresh end in ShowSlotPicture, which walks from the module's current system through the slot to
 * its element.
 */
#include "underfloor/gui/CatAutomationSystemsItemForm.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/ItemFormOfClass.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSets.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "records/fields/StringFields.h"
#include "tables/gui/TabEdit.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/AutomationSystemElementItem.h"
#include "underfloor/automation/CatAutomationSystemsItem.h"
#include "underfloor/automation/DMCatAutomationSystems.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TF_CatAutomationSystemsItem::TF_CatAutomationSystemsItem(QObject *owner, qint32 mode, TDM_CatAutomationSystems *module)
    : TF_CustomDataPanelCatItem(owner, mode, module), FModule(module)
{
    setObjectName(QStringLiteral("F_CatAutomationSystemsItem"));
    setWindowTitle(QStringLiteral("Regelsystem"));
    resize(600, 460);
    SetTabsWithIds({{QStringLiteral("Allgemeine Daten|Allgemeine Daten des Systems."), KBasicDataTab},
                    {QStringLiteral("Zeichnungen|Bild und Blöcke des Systems."), KBlocksTab},
                    {QStringLiteral("Dokumentation|Technische Dokumentation des Systems."), KDocTab}});
    auto *grid = new QGridLayout(P_Data);
    grid->setContentsMargins(0, 0, 0, 0);
    ShowItemsIn(FModule, &TDM_CatAutomationSystems::ShowItem);
    const TFieldControls typ = NewFieldControls("PF_Typ", 260, TEditShow::ShownUnbound);
    auto *top = new QHBoxLayout;
    top->addWidget(typ.Label);
    top->addWidget(typ.Edit);
    top->addStretch(1);
    grid->addLayout(top, 0, 0, 1, 2);
    grid->addLayout(NewCatalogueFlagsRow(), 1, 0, 1, 2);
    L_Elements = NewHeading("L_Elements", QStringLiteral("Elemente des Systems"));
    grid->addWidget(L_Elements, 2, 0, 1, 2);
    // A null module is accepted: the table is still made, without data, so UpdateControls can use
    // T_Slots unchecked.
    T_Slots = NewTable("T_Slots", module ? module->TD_Slots : nullptr);
    // Moving to another row changes only the picture, so no full refresh is needed here.
    T_Slots->OnCellEnter = [this](QObject *, qint32 row, qint32) { ShowSlotPicture(row); };
    grid->addWidget(T_Slots, 3, 0);
    L_SlotPicture = NewPictureFrame("L_SlotPicture", 128);
    grid->addWidget(L_SlotPicture, 3, 1, Qt::AlignTop);
    // Column 0 and row 3 take all spare space, so the table grows with the window while the
    // picture stays at the top right.
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);
    FormCreate();
}

TF_CatAutomationSystemsItem::~TF_CatAutomationSystemsItem() = default;

void TF_CatAutomationSystemsItem::UpdateControls()
{
    UpdateBoundControls();
    T_Slots->viewport()->update();
    // The current row is negative when no cell is current; the clamp then shows the picture of
    // slot 0.
    ShowSlotPicture(std::max(0, T_Slots->CurrentRow()));
}

// Each step of the chain may be null: module, system, slot or element. An empty image is then
// passed, so the picture of the previous slot does not stay.
void TF_CatAutomationSystemsItem::ShowSlotPicture(qint32 row)
{
    const TCatAutomationSystemsItem *system = FModule ? FModule->GetCurrentSystem() : nullptr;
    const TAutomationSystemElementItem *slot = system ? system->GetSlot(row) : nullptr;
    const TCustomAutomationSystemElementItem *element = slot ? slot->GetElement() : nullptr;
    ShowPicture(L_SlotPicture, element ? element->GetPictureBMP() : QImage());
}

void InstallAutomationSystemForms(TDM_CatAutomationSystems &module)
{
    InstallItemFormOfClass<TCatAutomationSystemsItem, TF_CatAutomationSystemsItem>(module);
}
