/*
 * Edits one underfloor system with its fields, flags, picture and slot table. The constructor lays
 * out the page and has the shown item passed to the module; UpdateControls then takes the current
 * system back from the module and refreshes the controls and both pictures. The slot picture also
 * follows the table's cursor through OnCellEnter. An event filter on the table turns a key
 * combination into row moves.
 */
#include "underfloor/gui/CatUFSystemItemForm.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatItemEditors.h"
#include "catalogue/gui/ItemFormOfClass.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "records/fields/QXFieldCore.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "underfloor/elements/ElementMatItems.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DMCatUFSystems.h"
#include "underfloor/systems/UFSystemElementItem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

TF_CatUFSystemItem::TF_CatUFSystemItem(QObject *owner, qint32 mode, TDM_CatUFSystems *module)
    : TF_CustomDataPanelCatItem(owner, mode, module), FModule(module)
{
    setObjectName(QStringLiteral("F_CatUFSystemItem"));
    setWindowTitle(QString::fromUtf8("Fußbodenheizungssystem"));
    resize(720, 560);
    SetTabsWithIds({{QStringLiteral("Allgemeine Daten|Allgemeine Daten des Systems."), KBasicDataTab},
                    {QStringLiteral("Zeichnungen|Bild und Blöcke des Systems."), KBlocksTab},
                    {QStringLiteral("Dokumentation|Technische Dokumentation des Systems."), KDocTab}});
    ShowItemsIn(FModule, &TDM_CatUFSystems::CatItemSelChange);
    auto *grid = new QGridLayout(P_Data);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(3);
    AddField(fields, 0, "PF_Typ");
    AddField(fields, 1, "PF_ENRadiatorType");
    AddField(fields, 2, "PF_TypExt");
    fields->setColumnStretch(2, 1);
    grid->addLayout(fields, 0, 0, Qt::AlignTop);
    L_Picture = NewPictureFrame("L_Picture", 112);
    L_Picture->setToolTip(QString::fromUtf8("Zeichnung oder Abbildung des gewählten Elements"));
    grid->addWidget(L_Picture, 0, 1, Qt::AlignTop | Qt::AlignRight);
    grid->addLayout(NewCatalogueFlagsRow(), 1, 0, 1, 2);
    L_Elements = NewHeading("L_Elements", QStringLiteral("Elemente des Systems"));
    grid->addWidget(L_Elements, 2, 0, 1, 2);
    T_Slots = NewTable("T_Slots", module ? module->TD_DatUfSystemElementItem : nullptr);
    // The picture depends on the row alone, so the column is ignored.
    T_Slots->OnCellEnter = [this](QObject *, qint32 row, qint32) { ShowSlotPicture(row); };
    // The slot table is read-only, yet its rows move.
    T_Slots->installEventFilter(this);
    // The slot table reaches down to the bottom edge.
    grid->addWidget(T_Slots, 3, 0);
    L_SlotPicture = NewPictureFrame("L_SlotPicture", 112);
    grid->addWidget(L_SlotPicture, 3, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);
    BindNotUpdatedMarker();
    FormCreate();
}

TF_CatUFSystemItem::~TF_CatUFSystemItem() = default;

bool TF_CatUFSystemItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == T_Slots && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Both modifiers must be down; an arrow key with just one of them goes on to the table as
        // usual.
        const bool move = (key->modifiers() & Qt::ControlModifier) && (key->modifiers() & Qt::ShiftModifier);
        if (move && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            const qint32 delta = key->key() == Qt::Key_Up ? -1 : 1;
            const qint32 row = T_Slots->CurrentRow();
            // The target row must exist: from row 0 upwards it would be -1, and in a table of 4
            // rows, from row 3 downwards, it would be 4, so neither moves anything.
            if (row + delta >= 0 && row + delta < T_Slots->GetRowCount())
                T_Slots->MoveSelectedRows(delta);
            // The key is consumed even at the edge where nothing moves, so the table does not
            // handle it as an ordinary arrow key.
            return true;
        }
    }
    return TF_CustomDataPanelCatItem::eventFilter(watched, event);
}

void TF_CatUFSystemItem::AddField(QGridLayout *grid, int row, const char *name)
{
    const TFieldControls controls = AddFieldRow(grid, row, 0, name, 260);
    // A field the module hides keeps its controls hidden.
    const TCustomQXField *field = Field(name);
    // A name without a field counts as hidden. The visibility is read once, while the window is
    // built; this method does not follow a later change of it.
    const bool shown = field && field->GetVisible();
    controls.Label->setVisible(shown);
    controls.Edit->setVisible(shown);
}

void TF_CatUFSystemItem::UpdateControls()
{
    UpdateBoundControls();
    const TCatUFSystemItem *system = FModule ? FModule->GetCurrentSystem() : nullptr;
    ShowPicture(L_Picture, system ? system->GetPictureBMP() : QImage());
    T_Slots->viewport()->update();
    // Without a current row the index can be negative; it is raised to 0, so the first slot's
    // picture is shown. In an empty table row 0 is out of range too, and the frame is hidden.
    ShowSlotPicture(std::max(0, T_Slots->CurrentRow()));
}

void TF_CatUFSystemItem::ShowSlotPicture(qint32 row)
{
    // The row is an index into the displayed slots, so that list has to have the same order as the
    // table's rows. A missing module, a row outside the list, a slot without an element and an
    // element without a picture all end in a null image.
    const QList<TUFSystemElementItem *> shown = FModule ? FModule->DisplayedSlots() : QList<TUFSystemElementItem *>();
    const TUFSystemElementItem *slot = row >= 0 && row < shown.size() ? shown[row] : nullptr;
    const TCustomCatElementMatItem *element = slot ? slot->GetElement() : nullptr;
    const QImage picture = element ? element->GetPictureBMP() : QImage();
    ShowPicture(L_SlotPicture, picture);
    // Set after ShowPicture, so the visibility decided here is the one that holds.
    L_SlotPicture->setVisible(!picture.isNull());
}

void InstallUFSystemForms(TDM_CatUFSystems &module)
{
    InstallItemFormOfClass<TCatUFSystemItem, TF_CatUFSystemItem>(module);
}
