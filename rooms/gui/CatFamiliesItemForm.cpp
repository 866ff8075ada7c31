/*
 * Builds and refreshes the editor form of a radiator family: the family's own fields on top, the
 * table of its members on the left and the chosen member's product on the right. Entering a table
 * row tells the module which member is meant; the module's R_FamilyCatItem record then feeds the
 * product controls, and UpdateMemberControls brings them up to date. UpdateControls refreshes the
 * whole form and ends with that same step.
 */
#include "rooms/gui/CatFamiliesItemForm.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatItemEditors.h"
#include "catalogue/gui/ItemFormOfClass.h"
#include "catalogue/items/CatItem.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "controls/gui/tabs/TabSets.h"
#include "lib/messages/MessageBoxes.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "rooms/families/CatRadiatorFamilies.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TF_CatFamiliesItem::TF_CatFamiliesItem(QObject *owner, qint32 mode, TDM_CatRadiatorFamilies *module)
    : TF_CustomDataPanelCatItem(owner, mode, module), FModule(module)
{
    setObjectName(QStringLiteral("F_CatFamiliesItem"));
    setWindowTitle(QStringLiteral("Familie"));
    resize(640, 520);
    ShowBlocksTab();
    ShowItemsIn(FModule, &TDM_CatRadiatorFamilies::CatItemSelChange);

    auto *grid = new QGridLayout(P_Data);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    for (const char *name : {"PF_Typ", "PF_TreeLevel"}) {
        const TFieldControls controls =
            NewFieldControls(name, qstrcmp(name, "PF_Typ") == 0 ? 200 : 60, TEditShow::ShownUnbound);
        top->addWidget(controls.Label);
        top->addWidget(controls.Edit);
    }
    top->addStretch(1);
    grid->addLayout(top, 0, 0, 1, 2);
    grid->addLayout(NewCatalogueFlagsRow(), 1, 0, 1, 2);

    grid->addWidget(NewHeading("L_Items", QStringLiteral("Elemente der Familie")), 2, 0, 1, 2);
    T_Items = NewTable("T_Items", module ? module->TD_Items : nullptr);
    T_Items->setToolTip(QString::fromUtf8("Tabelle mit den Symbolen aller zur gewählten Familie gehörenden Elementen."));
    // The module has to switch to the new member first, since the refresh after it reads the
    // member from the module's record.
    T_Items->OnCellEnter = [this](QObject *, qint32 row, qint32) {
        if (FModule)
            FModule->EnterMemberRow(row);
        UpdateMemberControls();
    };
    grid->addWidget(T_Items, 3, 0, 2, 1);

    // The chosen member's product.
    auto *member = new QGridLayout;
    // Shared by both helpers below, so edits and check boxes continue in one column in the order
    // of the calls.
    int row = 0;
    // Adds one read-only line for a product field. The control's name swaps the three-character
    // prefix, so PF_CatSymbol gives ED_CatSymbol. Without a field the line still appears, but
    // unbound and left out of FMemberBound.
    const auto addEdit = [&](TQXDBEdit *&edit, const char *name, QToolButton *button) {
        auto *label = new TQXDBCaptionLabel(P_Data);
        edit = new TQXDBEdit(P_Data);
        edit->setObjectName(QStringLiteral("ED_") + QString::fromLatin1(name).mid(3));
        edit->setReadOnly(true);
        edit->setVisible(true);
        if (TCustomQXField *field = MemberField(name)) {
            label->SetBoundField(field);
            edit->SetBoundField(field);
            FMemberBound.append(edit);
        }
        member->addWidget(label, row, 0);
        member->addWidget(edit, row, 1);
        if (button)
            member->addWidget(button, row, 2);
        ++row;
    };
    // Made before the edits because addEdit places it beside the producer edit. The click handler
    // reads ED_CatProducer only when clicked, by which time the edit exists.
    SB_CatProducerInfo = new QToolButton(P_Data);
    SB_CatProducerInfo->setObjectName(QStringLiteral("SB_CatProducerInfo"));
    SB_CatProducerInfo->setText(QStringLiteral("i"));
    connect(SB_CatProducerInfo, &QToolButton::clicked, this, [this] {
        if (ProducerCatalogueHooks().ShowProducerCard)
            ProducerCatalogueHooks().ShowProducerCard(ED_CatProducer->text().trimmed());
    });
    addEdit(ED_CatSymbol, "PF_CatSymbol", nullptr);
    addEdit(ED_CatProducer, "PF_CatProducer", SB_CatProducerInfo);
    addEdit(ED_CatDescription, "PF_CatDescription", nullptr);
    addEdit(ED_CatTyp, "PF_CatTyp", nullptr);
    const auto addBox = [&](TQXDBCheckBox *&box, const char *name) {
        box = new TQXDBCheckBox(P_Data);
        box->setObjectName(QStringLiteral("CB_") + QString::fromLatin1(name).mid(3));
        if (TCustomQXField *field = MemberField(name)) {
            box->SetBoundField(field);
            FMemberBound.append(box);
        }
        box->AdjustSize();
        box->setMinimumSize(box->size());
        box->setVisible(true);
        member->addWidget(box, row++, 1);
    };
    addBox(CB_CatNeedOrder, "PF_CatNeedOrder");
    addBox(CB_CatRemoved, "PF_CatRemoved");
    SB_CatNotUpdated = new QToolButton(P_Data);
    SB_CatNotUpdated->setObjectName(QStringLiteral("SB_CatNotUpdated"));
    SB_CatNotUpdated->setText(QStringLiteral("nicht aktualisiert"));
    QPalette red = SB_CatNotUpdated->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    SB_CatNotUpdated->setPalette(red);
    // The explanation shown is the hint of the PF_CatNotUpdated field, which has no control of its
    // own on this form.
    connect(SB_CatNotUpdated, &QToolButton::clicked, this, [this] {
        if (TCustomQXField *field = MemberField("PF_CatNotUpdated"))
            ShowMessageBox(field->Hint(), QString(), 0x40);
    });
    member->addWidget(SB_CatNotUpdated, row++, 1);
    // The empty row below the last control takes the spare height, which keeps the lines together
    // at the top.
    member->setRowStretch(row, 1);
    grid->addLayout(member, 3, 1);
    L_Picture = NewPictureFrame("L_Picture", 112);
    grid->addWidget(L_Picture, 4, 1, Qt::AlignTop | Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);
    // Comes after all controls are made, because the update methods use the table, edits and
    // buttons without testing them for null.
    FormCreate();
}

TF_CatFamiliesItem::~TF_CatFamiliesItem() = default;

TCustomQXField *TF_CatFamiliesItem::MemberField(const char *name) const
{
    // Looks in the record of the chosen member's product, not in the family's own record. Null
    // without a module or when the name is unknown.
    return FModule ? FModule->R_FamilyCatItem->FindFieldByName(QString::fromLatin1(name)) : nullptr;
}

void TF_CatFamiliesItem::UpdateControls()
{
    UpdateBoundControls();
    T_Items->viewport()->update();
    UpdateMemberControls();
}

void TF_CatFamiliesItem::UpdateMemberControls()
{
    // Only the member's controls are refreshed, so moving through the table does not update the
    // whole form.
    UpdateBoundEdits(FMemberBound);
    PaintStatusBox(CB_CatNeedOrder, KColorFuchsia);
    PaintStatusBox(CB_CatRemoved, KColorRed);
    // Enabled only with a producer to look up; a text of blanks counts as none.
    SB_CatProducerInfo->setEnabled(!ED_CatProducer->text().trimmed().isEmpty());
    // Null when no member is linked or the linked object is no catalogue item; the button for
    // outdated data is then hidden.
    const TCatItem *product = FModule ? dynamic_cast<TCatItem *>(FModule->R_FamilyCatItem->LinkedObject()) : nullptr;
    SB_CatNotUpdated->setVisible(product && product->GetNotUpdated());
    // The picture belongs to the family, so it stays the same from member to member. Without a
    // family an empty image is passed.
    const TCatFamilyItem *family = FModule ? FModule->GetCurrentFamily() : nullptr;
    ShowPicture(L_Picture, family ? family->GetPictureBMP() : QImage());
}

// Ties the form to the item class, so the module's family items are edited with it.
void InstallFamilyForms(TDM_CatRadiatorFamilies &module)
{
    InstallItemFormOfClass<TCatFamilyItem, TF_CatFamiliesItem>(module);
}
