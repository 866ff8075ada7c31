#include "underfloor/gui/CatAutomationSystemsItemForm.h"

#include "catalogue/CustomCat.h"
#include "controls/gui/QXDBCheckBoxes.h"
#include "controls/gui/QXDBEdit.h"
#include "controls/gui/QXDBLabels.h"
#include "controls/gui/QXDBMemo.h"
#include "controls/gui/TabSets.h"
#include "controls/gui/TabSetDrawing.h"
#include "records/fields/StringFields.h"
#include "tables/gui/TabEdit.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "underfloor/AutomationElements.h"
#include "underfloor/AutomationSystemElementItem.h"
#include "underfloor/CatAutomationSystemsItem.h"
#include "underfloor/DMCatAutomationSystems.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int KHeaderBottom = 100;
} // namespace

TF_CatAutomationSystemsItem::TF_CatAutomationSystemsItem(QObject *owner, qint32 mode, TDM_CatAutomationSystems *module)
    : TF_CustomSDPPicBloTabCatItem(owner, mode, module ? static_cast<TCustomCat *>(module->Cat()) : nullptr),
      FModule(module)
{
    setObjectName(QStringLiteral("F_CatAutomationSystemsItem"));
    setWindowTitle(QStringLiteral("Regelsystem"));
    resize(600, 460);
    SetTabsWithIds({{QStringLiteral("Allgemeine Daten|Allgemeine Daten des Systems."), KBasicDataTab},
                    {QStringLiteral("Zeichnungen|Bild und Blöcke des Systems."), KBlocksTab},
                    {QStringLiteral("Dokumentation|Technische Dokumentation des Systems."), KDocTab}});
    const auto bind = [this](auto *control, const char *name) {
        if (TCustomQXField *field = Field(name)) {
            control->SetBoundField(field);
            FBound.append(control);
        }
    };
    bind(L_Symbol, "PF_Symbol");
    bind(ED_Symbol, "PF_Symbol");
    bind(L_Description, "PF_Description");
    bind(MB_Description, "PF_Description");
    bind(L_Producer, "PF_Producer");
    bind(ED_Producer, "PF_Producer");

    P_Data = new QWidget(this);
    P_Data->setObjectName(QStringLiteral("P_Data"));
    auto *grid = new QGridLayout(P_Data);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *typLabel = new TQXDBCaptionLabel(P_Data);
    auto *typ = new TQXDBEdit(P_Data);
    typ->setObjectName(QStringLiteral("ED_Typ"));
    typ->setMinimumWidth(260);
    typ->setVisible(true);
    bind(typLabel, "PF_Typ");
    bind(typ, "PF_Typ");
    auto *top = new QHBoxLayout;
    top->addWidget(typLabel);
    top->addWidget(typ);
    top->addStretch(1);
    grid->addLayout(top, 0, 0, 1, 2);
    auto *flags = new QHBoxLayout;
    const struct {
        TQXDBCheckBox *box;
        const char *field;
        const char *caption;
    } marks[] = {{CB_psVisible, "PF_Visible", "Sichtbar"},
                 {CB_psPredefinied, "PF_Predefinied", "Vordefiniert"},
                 {CB_psNeedOrder, "PF_NeedOrder", "Auf Bestellung"},
                 {CB_psRemoved, "PF_Removed", "Aus Produktion zurückgezogen"}};
    for (const auto &m : marks) {
        m.box->setParent(P_Data);
        bind(m.box, m.field);
        m.box->SetCaption(QString::fromUtf8(m.caption));
        m.box->AdjustSize();
        m.box->setMinimumSize(m.box->size());
        m.box->setVisible(true);
        flags->addWidget(m.box);
    }
    CB_Recommended->setVisible(false);
    flags->addStretch(1);
    grid->addLayout(flags, 1, 0, 1, 2);
    L_Elements = new QLabel(QStringLiteral("Elemente des Systems"), P_Data);
    L_Elements->setObjectName(QStringLiteral("L_Elements"));
    QFont bold = L_Elements->font();
    bold.setBold(true);
    L_Elements->setFont(bold);
    grid->addWidget(L_Elements, 2, 0, 1, 2);
    T_Slots = new TTab(P_Data);
    T_Slots->setObjectName(QStringLiteral("T_Slots"));
    if (module)
        T_Slots->SetTabData(module->TD_Slots);
    T_Slots->OnCellEnter = [this](QObject *, qint32 row, qint32) { ShowSlotPicture(row); };
    grid->addWidget(T_Slots, 3, 0);
    L_SlotPicture = new QLabel(P_Data);
    L_SlotPicture->setObjectName(QStringLiteral("L_SlotPicture"));
    L_SlotPicture->setFixedSize(128, 128);
    L_SlotPicture->setFrameShape(QFrame::StyledPanel);
    L_SlotPicture->setAlignment(Qt::AlignCenter);
    L_SlotPicture->setAutoFillBackground(true);
    QPalette white = L_SlotPicture->palette();
    white.setColor(QPalette::Window, Qt::white);
    L_SlotPicture->setPalette(white);
    grid->addWidget(L_SlotPicture, 3, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);
    FormCreate();
}

TF_CatAutomationSystemsItem::~TF_CatAutomationSystemsItem() = default;

TCustomQXField *TF_CatAutomationSystemsItem::Field(const char *name) const
{
    return FModule ? FModule->R_CatItem()->FindFieldByName(QString::fromLatin1(name)) : nullptr;
}

std::array<TCustomQXField *, 3> TF_CatAutomationSystemsItem::GetBlockFields()
{
    if (!FModule)
        return {nullptr, nullptr, nullptr};
    return {FModule->PF_PictureSymbol(), FModule->PF_BlockForDiagramSymbol(), FModule->PF_BlockForPlanSymbol()};
}

void TF_CatAutomationSystemsItem::ArrangeControls()
{
    TF_CustomSDPPicBloTabCatItem::ArrangeControls();
    if (!P_Data || !QXTabSet)
        return;
    MB_Description->setGeometry(4, 56, width() - 8, 40);
    const int bottom = QXTabSet->y() - 4;
    P_Data->setGeometry(4, KHeaderBottom + 4, width() - 8, std::max(0, bottom - KHeaderBottom - 4));
    P_Data->setVisible(!IsBlocksTabSelected() && !IsDocTabSelected());
}

void TF_CatAutomationSystemsItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    if (FModule && !flag)
        FModule->ShowItem(item);
    TF_CustomSDPPicBloTabCatItem::ItemSelChange(sender, item, flag);
    UpdateControls();
}

void TF_CatAutomationSystemsItem::UpdateControls()
{
    for (QWidget *widget : std::as_const(FBound))
        if (auto *binding = dynamic_cast<TDBEditBinding *>(widget))
            binding->UpdateFromField();
    T_Slots->viewport()->update();
    ShowSlotPicture(std::max(0, T_Slots->CurrentRow()));
}

void TF_CatAutomationSystemsItem::ShowSlotPicture(qint32 row)
{
    const TCatAutomationSystemsItem *system = FModule ? FModule->GetCurrentSystem() : nullptr;
    const TAutomationSystemElementItem *slot = system ? system->GetSlot(row) : nullptr;
    const TCustomAutomationSystemElementItem *element = slot ? slot->GetElement() : nullptr;
    const QImage picture = element ? element->GetPictureBMP() : QImage();
    if (picture.isNull())
        L_SlotPicture->clear();
    else
        L_SlotPicture->setPixmap(QPixmap::fromImage(picture).scaled(L_SlotPicture->size() - QSize(8, 8),
                                                                     Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void InstallAutomationSystemForms(TDM_CatAutomationSystems &module)
{
    QPointer<TDM_CatAutomationSystems> moduleRef(&module);
    LinkCatItemForms(*module.Cat(), *module.R_CatItem());
    module.Cat()->OnGetFormEx = [moduleRef](QObject *sender, qint32 displayMode, QObject *&form, TCatItem *item) {
        form = nullptr;
        if (!moduleRef || !dynamic_cast<TCatAutomationSystemsItem *>(item))
            return;
        QObject *shown = moduleRef->Cat()->GetItemForm();
        if (qobject_cast<TF_CatAutomationSystemsItem *>(shown)) {
            form = shown;
            return;
        }
        delete shown;
        auto *made = new TF_CatAutomationSystemsItem(sender, displayMode, moduleRef);
        QObject::connect(moduleRef.data(), &QObject::destroyed, made, [made] { delete made; });
        form = made;
    };
}
