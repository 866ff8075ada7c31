/*
 * Builds the dialog that picks the kind of a new automation element and one editor window per
 * kind, and hooks both into a catalogue module. A new item asks the dialog, whose list row plus
 * one is the kind number. For an existing item NewAutomationElementEditor switches on the element
 * type and constructs the matching editor. The base constructor lays out the shared panel and the
 * first fields; a derived constructor then sets its own object name, appends its fields through
 * AddField and ends with FormCreate, which the base leaves to it.
 */
#include "underfloor/gui/CatAutomationSystemsElementsItemForms.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/ItemFormOfClass.h"
#include "catalogue/gui/NewCatItemDialog.h"
#include "controls/gui/forms/BarForm.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSets.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "records/fields/StringFields.h"
#include "tables/gui/TabEdit.h"
#include "lib/settings/SettingsStore.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Equals the dialog's object name, but the two are separate literals. The list position is
// restored and stored under this section, so renaming it loses the remembered choice.
const QString KNewItemSection = QStringLiteral("F_NewCatAutomationSystemsElementItem");
const QString KIndex = QStringLiteral("Index");
} // namespace

// ------------------------------------------------------------------ TF_NewCatAutomationSystemsElementItem

TF_NewCatAutomationSystemsElementItem::TF_NewCatAutomationSystemsElementItem(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_NewCatAutomationSystemsElementItem"));
    setWindowTitle(QStringLiteral("Nowa armatura"));
    LB_Kinds = BuildNewCatItemDialog(this, QStringLiteral("LB_Kinds"), Btn_OK, Btn_Cancel, Btn_Help,
                                     QStringLiteral("Anuluj"), QStringLiteral("Pomo&c"));
    // Kinds are added in ascending order from 1, so list row r stands for kind r + 1. Choice
    // depends on this: sorting the list or skipping a kind would make it return the wrong number.
    for (qint32 type = 1; type <= KAutomationElementTypeCount; ++type)
        LB_Kinds->addItem(AutomationElementDialogCaption(type));
    // Runs after the loop because a row can be selected only once it exists.
    SelectLastChosenLine(LB_Kinds, KNewItemSection, 0);
    resize(320, 240);
}

// LB_Kinds is still alive here, as Qt deletes child widgets in the base destructor, after this
// body. With no selection currentRow is -1, and the clamp stores 0.
TF_NewCatAutomationSystemsElementItem::~TF_NewCatAutomationSystemsElementItem()
{
    // The position is kept however the dialog closes.
    WriteSettingInt(std::max(0, LB_Kinds->currentRow()), KNewItemSection, KIndex, skUserVersion);
}

// Turns the row into a kind number: row 2 gives 3, while no selection (-1) is clamped to row 0 and
// gives 1.
qint32 TF_NewCatAutomationSystemsElementItem::Choice() const { return std::max(0, LB_Kinds->currentRow()) + 1; }

qint32 ChooseNewAutomationElementKind(QWidget *parent)
{
    TF_NewCatAutomationSystemsElementItem dialog(parent);
    // The choice is read while the dialog still exists; its destructor then stores the row, after
    // a cancel too. Choice is at least 1, so -1 cannot be mistaken for a kind.
    return dialog.exec() == QDialog::Accepted ? dialog.Choice() : -1;
}

// ------------------------------------------------------------------ TF_CatAutomationSystemsElementsItem

TF_CatAutomationSystemsElementsItem::TF_CatAutomationSystemsElementsItem(QObject *owner, qint32 mode,
                                                                         TDM_CatAutomationSystemsElements *module)
    : TF_CustomDataPanelCatItem(owner, mode, module), FModule(module)
{
    setObjectName(QStringLiteral("F_CatAutomationSystemsElementsItem"));
    setWindowTitle(QString::fromUtf8("Element des Regelsystems"));
    resize(600, 460);
    ShowBlocksTab(QStringLiteral("Zeichnungen"));
    ShowItemsIn(FModule, &TDM_CatAutomationSystemsElements::ShowItem);
    // The grids must be stored before the first AddField, which appends to FFields.
    const TFieldsPanel panel = NewFieldsPanel();
    FData = panel.Panel;
    FFields = panel.Fields;
    L_Picture = panel.Picture;

    // The shared fields take grid rows 0 and 1, so the first field of a derived editor lands in
    // row 2.
    AddField("PF_Typ");
    AddField("PF_SystemZasilania");
}

TF_CatAutomationSystemsElementsItem::~TF_CatAutomationSystemsElementsItem() = default;

// Each call takes the next free row, so the order of calls is the order on screen.
void TF_CatAutomationSystemsElementsItem::AddField(const char *name)
{
    AddFieldRow(FFields, FRow++, 0, name, 160, TEditShow::AlwaysShown, true);
}

void TF_CatAutomationSystemsElementsItem::UpdateControls()
{
    UpdateBoundControls();
    // FModule turns null when the module is destroyed. Without a module or a current element the
    // picture label is given an empty image.
    const TCatItem *item = FModule ? FModule->GetCurrentElement() : nullptr;
    ShowPicture(L_Picture, item ? item->GetPictureBMP() : QImage());
}

// ------------------------------------------------------------------ the kinds

TF_CatAutomationSystemElementListwaPolaczeniowaItem::TF_CatAutomationSystemElementListwaPolaczeniowaItem(
    QObject *owner, qint32 mode, TDM_CatAutomationSystemsElements *module)
    : TF_CatAutomationSystemsElementsItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatAutomationSystemElementListwaPolaczeniowaItem"));
    AddField("PF_SystemKomunikacjiTermostatycznej");
    // The table is made even without a module, then with no data attached, because UpdateControls
    // uses T_Sizes unchecked.
    T_Sizes = new TTab(P_Data);
    T_Sizes->setObjectName(QStringLiteral("T_Sizes"));
    if (module)
        T_Sizes->SetTabData(module->TD_DatWielkoscListwyItem);
    T_Sizes->setMinimumHeight(120);
    // FData is the grid of the whole panel, not the field grid FFields, so this row 2 has nothing
    // to do with FRow.
    FData->addWidget(T_Sizes, 2, 0, 1, 2);
    FormCreate();
}

void TF_CatAutomationSystemElementListwaPolaczeniowaItem::UpdateControls()
{
    TF_CatAutomationSystemsElementsItem::UpdateControls();
    // Only queues a repaint; Qt paints the table later from the event loop, after the base call
    // has refreshed the fields.
    T_Sizes->viewport()->update();
}

TF_CatAutomationSystemElementRozModulPompowyItem::TF_CatAutomationSystemElementRozModulPompowyItem(
    QObject *owner, qint32 mode, TDM_CatAutomationSystemsElements *module)
    : TF_CatAutomationSystemsElementsItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatAutomationSystemElementRozModulPompowyItem"));
    // After the two base rows these fields take rows 2, 3 and 4; reordering the names reorders the
    // window.
    for (const char *name : {"PF_CatSymbol", "PF_Size", "PF_ItemPrice"})
        AddField(name);
    FormCreate();
}

TF_CatAutomationSystemElementRozModulTermostatowItem::TF_CatAutomationSystemElementRozModulTermostatowItem(
    QObject *owner, qint32 mode, TDM_CatAutomationSystemsElements *module)
    : TF_CatAutomationSystemsElementsItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatAutomationSystemElementRozModulTermostatowItem"));
    for (const char *name : {"PF_CatSymbol", "PF_MaxLiczbaSilownikow", "PF_MaxLiczbaTermostatow", "PF_Size",
                             "PF_ItemPrice"})
        AddField(name);
    FormCreate();
}

TF_CatAutomationSystemElementSilownikItem::TF_CatAutomationSystemElementSilownikItem(
    QObject *owner, qint32 mode, TDM_CatAutomationSystemsElements *module)
    : TF_CatAutomationSystemsElementsItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatAutomationSystemElementSilownikItem"));
    for (const char *name : {"PF_CatSymbol", "PF_Size", "PF_ItemPrice"})
        AddField(name);
    FormCreate();
}

TF_CatAutomationSystemElementTermostatPokojowyItem::TF_CatAutomationSystemElementTermostatPokojowyItem(
    QObject *owner, qint32 mode, TDM_CatAutomationSystemsElements *module)
    : TF_CatAutomationSystemsElementsItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatAutomationSystemElementTermostatPokojowyItem"));
    for (const char *name : {"PF_CatSymbol", "PF_SystemKomunikacjiTermostatycznej", "PF_Size", "PF_ItemPrice"})
        AddField(name);
    FormCreate();
}

TF_CatAutomationSystemElementProgramatorItem::TF_CatAutomationSystemElementProgramatorItem(
    QObject *owner, qint32 mode, TDM_CatAutomationSystemsElements *module)
    : TF_CatAutomationSystemsElementsItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatAutomationSystemElementProgramatorItem"));
    for (const char *name : {"PF_CatSymbol", "PF_MaxLiczbaListewPolacz", "PF_Size", "PF_ItemPrice"})
        AddField(name);
    FormCreate();
}

TF_CatAutomationSystemElementUniwersalnyItem::TF_CatAutomationSystemElementUniwersalnyItem(
    QObject *owner, qint32 mode, TDM_CatAutomationSystemsElements *module)
    : TF_CatAutomationSystemsElementsItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatAutomationSystemElementUniwersalnyItem"));
    // Six names after the two shared ones, so this editor fills rows 2 to 7.
    for (const char *name : {"PF_CatSymbol", "PF_UniwersalnyTyp", "PF_UsageUnit", "PF_UsageUnitsCount", "PF_Size",
                             "PF_ItemPrice"})
        AddField(name);
    FormCreate();
}

TF_CatAutomationSystemElementRozModulSilownikowItem::TF_CatAutomationSystemElementRozModulSilownikowItem(
    QObject *owner, qint32 mode, TDM_CatAutomationSystemsElements *module)
    : TF_CatAutomationSystemsElementsItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatAutomationSystemElementRozModulSilownikowItem"));
    for (const char *name : {"PF_CatSymbol", "PF_MaxLiczbaSilownikow", "PF_Size", "PF_ItemPrice"})
        AddField(name);
    FormCreate();
}

// ------------------------------------------------------------------ installation

TF_CatAutomationSystemsElementsItem *NewAutomationElementEditor(QObject *owner, qint32 mode,
                                                                TDM_CatAutomationSystemsElements *module,
                                                                TCatItem *item)
{
    // The cast gives null for a null item and for an item of another class; both then switch on 0
    // and end in the default branch.
    const auto *element = dynamic_cast<TCustomAutomationSystemElementItem *>(item);
    // Each case returns a newly constructed window. A kind without a case gets no editor, so a new
    // element type needs a class above and a case here.
    switch (element ? element->ElementType() : 0) {
    case aetConnectionStrip: return new TF_CatAutomationSystemElementListwaPolaczeniowaItem(owner, mode, module);
    case aetPumpModule: return new TF_CatAutomationSystemElementRozModulPompowyItem(owner, mode, module);
    case aetThermostatModule: return new TF_CatAutomationSystemElementRozModulTermostatowItem(owner, mode, module);
    case aetActuator: return new TF_CatAutomationSystemElementSilownikItem(owner, mode, module);
    case aetRoomThermostat: return new TF_CatAutomationSystemElementTermostatPokojowyItem(owner, mode, module);
    case aetProgrammer: return new TF_CatAutomationSystemElementProgramatorItem(owner, mode, module);
    case aetUniversal: return new TF_CatAutomationSystemElementUniwersalnyItem(owner, mode, module);
    case aetActuatorModule: return new TF_CatAutomationSystemElementRozModulSilownikowItem(owner, mode, module);
    default: return nullptr;
    }
}

void InstallAutomationElementForms(TDM_CatAutomationSystemsElements &module)
{
    InstallItemFormsOfKind(module, NewAutomationElementEditor);
    // The lambda captures nothing, so it does not depend on the lifetime of the module. It passes
    // on the -1 of a cancelled dialog, and the dialog has no parent window.
    module.NewItemChooser = [] { return ChooseNewAutomationElementKind(nullptr); };
}
