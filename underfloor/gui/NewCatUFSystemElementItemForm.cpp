/*
 * Lets the user pick an element kind from a list, returns its row, and hooks the dialog and the
 * element editors into the catalogue module. The constructor restores the last chosen row and the
 * position; the destructor saves both.
 */
#include "underfloor/gui/NewCatUFSystemElementItemForm.h"

#include "catalogue/gui/NewCatItemDialog.h"
#include "lib/gui/FormPlacement.h"
#include "lib/settings/SettingsStore.h"
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/gui/CatUFSystemElementItemForms.h"

#include <QListWidget>

namespace {
const QString KSection = QStringLiteral("F_NewCatUFSystemElementItem");
constexpr int KTypeCount = 29;
} // namespace

TF_NewCatUFSystemElementItem::TF_NewCatUFSystemElementItem(QWidget *parent) : QDialog(parent)
{
    setObjectName(KSection);
    setWindowTitle(QStringLiteral("Das neue Element"));
    LB_Types = BuildNewCatItemDialog(this, QStringLiteral("LB_Types"), Btn_OK, Btn_Cancel, Btn_Help);
    // Types are added in ascending order from 1, so row and type differ by one: type 5 sits in row
    // 4.
    for (qint32 typ = 1; typ <= KTypeCount; ++typ)
        LB_Types->addItem(UFElementTypeCaption(typ));
    SelectLastChosenLine(LB_Types, KSection, 1);
    resize(380, 480);
    LoadFormPosition(this, skUserVersion);
}

TF_NewCatUFSystemElementItem::~TF_NewCatUFSystemElementItem()
{
    // The list still exists here, since child widgets are deleted later, in the QWidget
    // destructor.
    KeepChosenLine(LB_Types, KSection);
    SaveFormPosition(this, skUserVersion);
}

qint32 TF_NewCatUFSystemElementItem::Choice() const
{
    // A list can have a current item that is not selected, so both are tested.
    return LB_Types->currentItem() && LB_Types->currentItem()->isSelected() ? LB_Types->currentRow() : -1;
}

qint32 ChooseNewUFSystemElementKind(QWidget *parent)
{
    TF_NewCatUFSystemElementItem dialog(parent);
    return dialog.exec() == QDialog::Accepted ? dialog.Choice() : -1;
}

void InstallUFSystemElementForms(TDM_CatUFSystemElements &module)
{
    module.NewItemChooser = [] { return ChooseNewUFSystemElementKind(nullptr); };
    InstallUFSystemElementEditors(module);
}
