#include "catalogue/gui/DataPanelCatItemForm.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatWithDocModules.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "records/fields/QXFieldCore.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
// The data panel starts under the header of symbol, description and producer.
constexpr int KHeaderBottom = 100;
} // namespace

TF_CustomDataPanelCatItem::TF_CustomDataPanelCatItem(QObject *owner, qint32 mode, TDM_CatCustomWithBloAndPic *module)
    : TF_CustomSDPPicBloTabCatItem(owner, mode, module ? static_cast<TCustomCat *>(module->Cat()) : nullptr),
      FCatModule(module)
{
    Bind(L_Symbol, "PF_Symbol");
    Bind(ED_Symbol, "PF_Symbol");
    Bind(L_Description, "PF_Description");
    Bind(MB_Description, "PF_Description");
    Bind(L_Producer, "PF_Producer");
    Bind(ED_Producer, "PF_Producer");
    P_Data = new QWidget(this);
    P_Data->setObjectName(QStringLiteral("P_Data"));
}

TF_CustomDataPanelCatItem::~TF_CustomDataPanelCatItem() = default;

TCustomQXField *TF_CustomDataPanelCatItem::Field(const char *name) const
{
    return FCatModule ? FCatModule->R_CatItem()->FindFieldByName(QString::fromLatin1(name)) : nullptr;
}

QHBoxLayout *TF_CustomDataPanelCatItem::NewCatalogueFlagsRow(const TFlagCaptions &captions)
{
    auto *row = new QHBoxLayout;
    const struct {
        TQXDBCheckBox *box;
        const char *field;
        const char *caption;
    } flags[] = {{CB_psVisible, "PF_Visible", captions[0]},
                 {CB_psPredefinied, "PF_Predefinied", captions[1]},
                 {CB_psNeedOrder, "PF_NeedOrder", captions[2]},
                 {CB_psRemoved, "PF_Removed", captions[3]}};
    for (const auto &f : flags) {
        f.box->setParent(P_Data);
        Bind(f.box, f.field);
        f.box->SetCaption(QString::fromUtf8(f.caption));
        f.box->AdjustSize();
        f.box->setMinimumSize(f.box->size());
        f.box->setVisible(true);
        row->addWidget(f.box);
    }
    CB_Recommended->setVisible(false);
    row->addStretch(1);
    return row;
}

QLabel *TF_CustomDataPanelCatItem::NewPictureFrame(const char *name, int size)
{
    auto *frame = new QLabel(P_Data);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFixedSize(size, size);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAlignment(Qt::AlignCenter);
    frame->setAutoFillBackground(true);
    QPalette white = frame->palette();
    white.setColor(QPalette::Window, Qt::white);
    frame->setPalette(white);
    return frame;
}

void TF_CustomDataPanelCatItem::UpdateBoundControls()
{
    for (QWidget *widget : std::as_const(FBound))
        if (auto *binding = dynamic_cast<TDBEditBinding *>(widget))
            binding->UpdateFromField();
    ShowNotUpdatedMarker();
}

void TF_CustomDataPanelCatItem::BindNotUpdatedMarker()
{
    TCustomQXField *field = Field("PF_NotUpdated");
    if (!field)
        return;
    L_NotUpdated->SetBoundField(field);
    L_NotUpdated->adjustSize();
    L_NotUpdated->move(SB_ProducerInfo->geometry().right() + 6, SB_ProducerInfo->y() + 3);
    SBtn_NotUpdated->setGeometry(L_NotUpdated->geometry().right() + 4, SB_ProducerInfo->y(), 21, 21);
    ShowNotUpdatedMarker();
}

void TF_CustomDataPanelCatItem::ShowNotUpdatedMarker()
{
    TCustomQXField *field = L_NotUpdated ? L_NotUpdated->GetField() : nullptr;
    if (!field)
        return;
    const bool notUpdated = field->GetLinkedObject() && field->GetAsBoolean();
    L_NotUpdated->setVisible(notUpdated);
    SBtn_NotUpdated->setVisible(notUpdated);
}

std::array<TCustomQXField *, 3> TF_CustomDataPanelCatItem::GetBlockFields()
{
    if (!FCatModule)
        return {nullptr, nullptr, nullptr};
    return {FCatModule->PF_PictureSymbol(), FCatModule->PF_BlockForDiagramSymbol(),
            FCatModule->PF_BlockForPlanSymbol()};
}

void TF_CustomDataPanelCatItem::ArrangeControls()
{
    TF_CustomSDPPicBloTabCatItem::ArrangeControls();
    if (!P_Data || !QXTabSet)
        return;
    MB_Description->setGeometry(4, 56, width() - 8, 40);
    const int bottom = QXTabSet->y() - 4;
    P_Data->setGeometry(4, KHeaderBottom + 4, width() - 8, std::max(0, bottom - KHeaderBottom - 4));
    P_Data->setVisible(!IsBlocksTabSelected() && !IsDocTabSelected());
}
