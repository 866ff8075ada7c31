#include "underfloor/gui/CatAutomationSystemsElementsItemForms.h"

#include "catalogue/catalogues/CustomCat.h"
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
const QString KNewItemSection = QStringLiteral("F_NewCatAutomationSystemsElementItem");
const QString KIndex = QStringLiteral("Index");
} // namespace

// ------------------------------------------------------------------ TF_NewCatAutomationSystemsElementItem

TF_NewCatAutomationSystemsElementItem::TF_NewCatAutomationSystemsElementItem(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_NewCatAutomationSystemsElementItem"));
    setWindowTitle(QStringLiteral("Nowa armatura"));
    auto *layout = new QVBoxLayout(this);
    LB_Kinds = new QListWidget(this);
    LB_Kinds->setObjectName(QStringLiteral("LB_Kinds"));
    for (qint32 type = 1; type <= KAutomationElementTypeCount; ++type)
        LB_Kinds->addItem(AutomationElementDialogCaption(type));
    const qint32 index = ReadSettingInt(KNewItemSection, KIndex, skUserVersion, 0);
    LB_Kinds->setCurrentRow(index >= 0 && index < KAutomationElementTypeCount ? index : 0);
    connect(LB_Kinds, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(LB_Kinds);
    auto *buttons = new QDialogButtonBox(this);
    Btn_OK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Help = buttons->addButton(QStringLiteral("Pomo&c"), QDialogButtonBox::HelpRole);
    Btn_Help->setObjectName(QStringLiteral("Btn_Help"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Btn_Help, &QPushButton::clicked, this, [this] { TdxBar_Form::RequestContextHelp(this); });
    layout->addWidget(buttons);
    resize(320, 240);
}

TF_NewCatAutomationSystemsElementItem::~TF_NewCatAutomationSystemsElementItem()
{
    // The position is kept however the dialog closes.
    WriteSettingInt(std::max(0, LB_Kinds->currentRow()), KNewItemSection, KIndex, skUserVersion);
}

qint32 TF_NewCatAutomationSystemsElementItem::Choice() const { return std::max(0, LB_Kinds->currentRow()) + 1; }

qint32 ChooseNewAutomationElementKind(QWidget *parent)
{
    TF_NewCatAutomationSystemsElementItem dialog(parent);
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
    if (TTabObject *blocks = QXTabSet->TabObjectOfIndex(TabOfId(KBlocksTab))) {
        blocks->SetCaption(QStringLiteral("Zeichnungen"));
        blocks->SetVisible(true);
    }
    FData = new QGridLayout(P_Data);
    FData->setContentsMargins(0, 0, 0, 0);
    FFields = new QGridLayout;
    FFields->setVerticalSpacing(3);
    FFields->setColumnMinimumWidth(0, 190);
    FData->addLayout(FFields, 0, 0, Qt::AlignTop);
    L_Picture = NewPictureFrame("L_Picture", 112);
    FData->addWidget(L_Picture, 0, 1, Qt::AlignTop | Qt::AlignRight);
    FData->addLayout(NewCatalogueFlagsRow(), 1, 0, 1, 2);
    FData->setColumnStretch(0, 1);
    FData->setRowStretch(2, 1);

    AddField("PF_Typ");
    AddField("PF_SystemZasilania");
}

TF_CatAutomationSystemsElementsItem::~TF_CatAutomationSystemsElementsItem() = default;

void TF_CatAutomationSystemsElementsItem::AddField(const char *name)
{
    TCustomQXField *field = Field(name);
    auto *label = new TQXDBCaptionLabel(P_Data);
    auto *edit = new TQXDBEdit(P_Data);
    edit->setObjectName(QStringLiteral("ED_") + QString::fromLatin1(name).mid(3));
    edit->setMinimumWidth(160);
    auto *units = new TQXDBUnitsLabel(P_Data);
    if (field) {
        label->SetBoundField(field);
        edit->SetBoundField(field);
        units->SetBoundField(field);
        FBound.append(edit);
    }
    edit->setVisible(true);
    FFields->addWidget(label, FRow, 0);
    FFields->addWidget(edit, FRow, 1);
    FFields->addWidget(units, FRow, 2);
    ++FRow;
}

void TF_CatAutomationSystemsElementsItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    if (FModule && !flag)
        FModule->ShowItem(item);
    TF_CustomDataPanelCatItem::ItemSelChange(sender, item, flag);
    UpdateControls();
}

void TF_CatAutomationSystemsElementsItem::UpdateControls()
{
    UpdateBoundControls();
    const TCatItem *item = FModule ? FModule->GetCurrentElement() : nullptr;
    const QImage picture = item ? item->GetPictureBMP() : QImage();
    if (picture.isNull())
        L_Picture->clear();
    else
        L_Picture->setPixmap(QPixmap::fromImage(picture).scaled(L_Picture->size() - QSize(8, 8), Qt::KeepAspectRatio,
                                                                 Qt::SmoothTransformation));
}

// ------------------------------------------------------------------ the kinds

TF_CatAutomationSystemElementListwaPolaczeniowaItem::TF_CatAutomationSystemElementListwaPolaczeniowaItem(
    QObject *owner, qint32 mode, TDM_CatAutomationSystemsElements *module)
    : TF_CatAutomationSystemsElementsItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatAutomationSystemElementListwaPolaczeniowaItem"));
    AddField("PF_SystemKomunikacjiTermostatycznej");
    T_Sizes = new TTab(P_Data);
    T_Sizes->setObjectName(QStringLiteral("T_Sizes"));
    if (module)
        T_Sizes->SetTabData(module->TD_DatWielkoscListwyItem);
    T_Sizes->setMinimumHeight(120);
    FData->addWidget(T_Sizes, 2, 0, 1, 2);
    FormCreate();
}

void TF_CatAutomationSystemElementListwaPolaczeniowaItem::UpdateControls()
{
    TF_CatAutomationSystemsElementsItem::UpdateControls();
    T_Sizes->viewport()->update();
}

TF_CatAutomationSystemElementRozModulPompowyItem::TF_CatAutomationSystemElementRozModulPompowyItem(
    QObject *owner, qint32 mode, TDM_CatAutomationSystemsElements *module)
    : TF_CatAutomationSystemsElementsItem(owner, mode, module)
{
    setObjectName(QStringLiteral("F_CatAutomationSystemElementRozModulPompowyItem"));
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
    const auto *element = dynamic_cast<TCustomAutomationSystemElementItem *>(item);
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
    QPointer<TDM_CatAutomationSystemsElements> moduleRef(&module);
    LinkCatItemForms(*module.Cat(), *module.R_CatItem());
    module.NewItemChooser = [] { return ChooseNewAutomationElementKind(nullptr); };
    module.Cat()->OnGetFormEx = [moduleRef](QObject *sender, qint32 displayMode, QObject *&form, TCatItem *item) {
        form = nullptr;
        if (!moduleRef)
            return;
        // The shown editor is kept while it is of the item's kind.
        QObject *shown = moduleRef->Cat()->GetItemForm();
        TF_CatAutomationSystemsElementsItem *made = NewAutomationElementEditor(sender, displayMode, moduleRef, item);
        if (!made)
            return;
        if (shown && shown->metaObject() == made->metaObject()) {
            delete made;
            form = shown;
            return;
        }
        delete shown;
        QObject::connect(moduleRef.data(), &QObject::destroyed, made, [made] { delete made; });
        form = made;
    };
}
