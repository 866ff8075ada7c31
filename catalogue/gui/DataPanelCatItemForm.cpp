/*
 * Item page whose header and data panel show the fields of a catalogue module's R_CatItem.
 * Controls are bound by field name through Bind, which also collects them in FBound so that one
 * call refreshes them together. On a change of selection the module first takes over the item,
 * then the base class reacts, and the bound edits are read last. The helpers that build rows,
 * frames, headings and tables make their widgets children of P_Data, so that panel has to exist
 * before they run.
 */
#include "catalogue/gui/DataPanelCatItemForm.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatWithDocModules.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "controls/gui/tabs/TabSets.h"
#include "records/fields/QXFieldCore.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

namespace {
// The data panel starts under the header of symbol, description and producer.
constexpr int KHeaderBottom = 100;
} // namespace

// FCatModule is set before the body runs, and the Bind calls rely on it. Without a module the base
// gets no catalogue and the header controls stay unbound.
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

// FCatModule is a QPointer, so this also returns null once the module has been destroyed, not only
// when none was given.
TCustomQXField *TF_CustomDataPanelCatItem::Field(const char *name) const
{
    return FCatModule ? FCatModule->R_CatItem()->FindFieldByName(QString::fromLatin1(name)) : nullptr;
}

// The four check boxes come from the base class and are only moved here. The captions follow the
// order of the array below: visible, predefined, on order, removed. The returned row has no parent
// yet, so the caller has to add it to a layout.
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
        // Pins the size that fits the caption, so the layout cannot squeeze the text.
        f.box->setMinimumSize(f.box->size());
        // Qt hides a widget when its parent changes, so each box has to be shown again.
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
    // A child widget paints its own window colour only with this switched on; the white palette
    // below depends on it.
    frame->setAutoFillBackground(true);
    QPalette white = frame->palette();
    white.setColor(QPalette::Window, Qt::white);
    frame->setPalette(white);
    return frame;
}

// The margin of 8 keeps the picture off the frame line: in a frame of 112 a picture of 208 x 104
// is scaled to 104 x 52.
void TF_CustomDataPanelCatItem::ShowPicture(QLabel *frame, const QImage &picture)
{
    if (picture.isNull())
        frame->clear();
    else
        frame->setPixmap(QPixmap::fromImage(picture).scaled(frame->size() - QSize(8, 8), Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation));
}

QLabel *TF_CustomDataPanelCatItem::NewHeading(const char *name, const QString &text)
{
    auto *heading = new QLabel(text, P_Data);
    heading->setObjectName(QString::fromLatin1(name));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}

TTab *TF_CustomDataPanelCatItem::NewTable(const char *name, TDBTabData *data)
{
    auto *table = new TTab(P_Data);
    table->setObjectName(QString::fromLatin1(name));
    if (data)
        table->SetTabData(data);
    return table;
}

// An empty caption leaves the present one in place; without a blocks tab nothing happens.
void TF_CustomDataPanelCatItem::ShowBlocksTab(const QString &caption)
{
    if (TTabObject *blocks = QXTabSet->TabObjectOfIndex(TabOfId(KBlocksTab))) {
        if (!caption.isEmpty())
            blocks->SetCaption(caption);
        blocks->SetVisible(true);
    }
}

// Binding may change the visibility of the edit, so the place of setVisible decides who wins:
// before Bind the field can still hide the edit, after Bind the edit is shown regardless.
TF_CustomDataPanelCatItem::TFieldControls TF_CustomDataPanelCatItem::NewFieldControls(const char *name, int minWidth,
                                                                                     TEditShow show, bool withUnits)
{
    TFieldControls controls;
    controls.Label = new TQXDBCaptionLabel(P_Data);
    controls.Edit = new TQXDBEdit(P_Data);
    // Cuts the first three characters unchecked: "PF_Producer" becomes "ED_Producer".
    controls.Edit->setObjectName(QStringLiteral("ED_") + QString::fromLatin1(name).mid(3));
    controls.Edit->setMinimumWidth(minWidth);
    if (withUnits)
        controls.Units = new TQXDBUnitsLabel(P_Data);
    if (show == TEditShow::ShownUnbound)
        controls.Edit->setVisible(true);
    Bind(controls.Label, name);
    Bind(controls.Edit, name);
    if (controls.Units)
        Bind(controls.Units, name);
    if (show == TEditShow::AlwaysShown)
        controls.Edit->setVisible(true);
    return controls;
}

// Uses up to three columns from the given one on; without units the third cell stays empty.
TF_CustomDataPanelCatItem::TFieldControls TF_CustomDataPanelCatItem::AddFieldRow(QGridLayout *grid, int row,
                                                                                int column, const char *name,
                                                                                int minWidth, TEditShow show,
                                                                                bool withUnits)
{
    const TFieldControls controls = NewFieldControls(name, minWidth, show, withUnits);
    grid->addWidget(controls.Label, row, column);
    grid->addWidget(controls.Edit, row, column + 1);
    if (controls.Units)
        grid->addWidget(controls.Units, row, column + 2);
    return controls;
}

TF_CustomDataPanelCatItem::TFieldsPanel TF_CustomDataPanelCatItem::NewFieldsPanel()
{
    TFieldsPanel panel;
    // This grid becomes the layout of P_Data itself. A widget holds only one layout, so call this
    // once per window.
    panel.Panel = new QGridLayout(P_Data);
    panel.Panel->setContentsMargins(0, 0, 0, 0);
    panel.Fields = new QGridLayout;
    panel.Fields->setVerticalSpacing(3);
    panel.Fields->setColumnMinimumWidth(0, 190);
    panel.Panel->addLayout(panel.Fields, 0, 0, Qt::AlignTop);
    panel.Picture = NewPictureFrame("L_Picture", 112);
    panel.Panel->addWidget(panel.Picture, 0, 1, Qt::AlignTop | Qt::AlignRight);
    panel.Panel->addLayout(NewCatalogueFlagsRow(), 1, 0, 1, 2);
    panel.Panel->setColumnStretch(0, 1);
    // Row 2 takes the spare height, which keeps the fields and flags at the top.
    panel.Panel->setRowStretch(2, 1);
    return panel;
}

// OnShowItem comes first so that the fields already refer to the new item when UpdateControls
// reads them. With the flag set the module keeps its item, but the base and the refresh still run.
void TF_CustomDataPanelCatItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    if (!flag && OnShowItem)
        OnShowItem(item);
    TF_CustomSDPPicBloTabCatItem::ItemSelChange(sender, item, flag);
    UpdateControls();
}

void TF_CustomDataPanelCatItem::UpdateControls() { UpdateBoundControls(); }

void TF_CustomDataPanelCatItem::UpdateBoundControls()
{
    UpdateBoundEdits(FBound);
    ShowNotUpdatedMarker();
}

// The place is computed once from the geometry of SB_ProducerInfo, so that button must already
// have its position when this is called.
void TF_CustomDataPanelCatItem::BindNotUpdatedMarker()
{
    TCustomQXField *field = Field("PF_NotUpdated");
    if (!field)
        return;
    L_NotUpdated->SetBoundField(field);
    // The label needs its final width first, because the button is placed from its right edge.
    L_NotUpdated->adjustSize();
    L_NotUpdated->move(SB_ProducerInfo->geometry().right() + 6, SB_ProducerInfo->y() + 3);
    SBtn_NotUpdated->setGeometry(L_NotUpdated->geometry().right() + 4, SB_ProducerInfo->y(), 21, 21);
    ShowNotUpdatedMarker();
}

// Does nothing for windows that never bound the marker, so the general refresh can call it for
// them too. A field without a linked object hides the marker, and its value is not read.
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

// The base runs first because the top of the tab set limits the panel's height. With the tab set
// at y = 400, bottom is 396 and the panel reaches from 104 down with a height of 292; a tab set
// too high up gives height 0 instead of a negative one. The panel gives way to the blocks and
// documents tabs.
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
