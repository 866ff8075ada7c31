#include "underfloor/gui/NewCatUFSystemElementItemForm.h"

#include "controls/gui/forms/BarForm.h"
#include "lib/gui/FormPlacement.h"
#include "lib/settings/SettingsStore.h"
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/gui/CatUFSystemElementItemForms.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString KSection = QStringLiteral("F_NewCatUFSystemElementItem");
const QString KIndex = QStringLiteral("Index");
constexpr int KTypeCount = 29;
} // namespace

TF_NewCatUFSystemElementItem::TF_NewCatUFSystemElementItem(QWidget *parent) : QDialog(parent)
{
    setObjectName(KSection);
    setWindowTitle(QStringLiteral("Das neue Element"));
    auto *layout = new QVBoxLayout(this);
    LB_Types = new QListWidget(this);
    LB_Types->setObjectName(QStringLiteral("LB_Types"));
    for (qint32 typ = 1; typ <= KTypeCount; ++typ)
        LB_Types->addItem(UFElementTypeCaption(typ));
    const qint32 index = ReadSettingInt(KSection, KIndex, skUserVersion, 1);
    LB_Types->setCurrentRow(index >= 0 && index < KTypeCount ? index : 1);
    connect(LB_Types, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(LB_Types);
    auto *buttons = new QDialogButtonBox(this);
    Btn_OK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Help = buttons->addButton(QStringLiteral("Hilfe"), QDialogButtonBox::HelpRole);
    Btn_Help->setObjectName(QStringLiteral("Btn_Help"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Btn_Help, &QPushButton::clicked, this, [this] { TdxBar_Form::RequestContextHelp(this); });
    layout->addWidget(buttons);
    resize(380, 480);
    LoadFormPosition(this, skUserVersion);
}

TF_NewCatUFSystemElementItem::~TF_NewCatUFSystemElementItem()
{
    if (LB_Types->currentRow() >= 0)
        WriteSettingInt(LB_Types->currentRow(), KSection, KIndex, skUserVersion);
    SaveFormPosition(this, skUserVersion);
}

qint32 TF_NewCatUFSystemElementItem::Choice() const
{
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
