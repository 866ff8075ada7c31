/*
 * Shows the data of one room above two switchable pages for its radiators and underfloor coils,
 * and decides which item form the rooms catalogue displays. InstallRoomItemForms hooks two
 * catalogue events: one picks or creates the form for an item's class, the other makes a newly
 * selected item current in the module and then informs the form. The room form answers by reading
 * the heating system from the module and adapting its tabs. Both sides work on the same module, so
 * the current item has to be set before the form is told.
 */
#include "rooms/gui/DatRoomItemForm.h"

#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "project/building/DatFloors.h"
#include "project/building/FloorItems.h"
#include "project/building/DatFloors.h"
#include "project/gui/DatFloorItemForm.h"
#include "project/gui/ItemPageFields.h"
#include "project/gui/ItemPagePanels.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/groups/DatRoomGroups.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/gui/DatRadSelecionForm.h"
#include "rooms/gui/DatRoomGroupItemForm.h"
#include "rooms/radiators/DatRadiators.h"
#include "underfloor/coils/DatUFRadiators.h"
#include "underfloor/gui/DatUFRadSelecionForm.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

TF_DatRoomItem::TF_DatRoomItem(QObject *owner, qint32 mode, TDM_DatRoomsZRG *module)
    : TCustomCatItemForm0(owner, mode, module ? module->Cat() : nullptr)
    , FModule(module)
{
    setObjectName(QStringLiteral("F_DatRoomItem"));
    setWindowTitle(QStringLiteral("Raumdaten"));
    auto *outer = new QHBoxLayout(this);
    auto *layout = new QVBoxLayout;
    P_Fields = new QWidget(this);
    P_Fields->setObjectName(QStringLiteral("P_Fields"));
    auto *grid = new QGridLayout(P_Fields);
    grid->setContentsMargins(0, 0, 0, 0);
    if (module) {
        // Without a module no rows are made, CB_HeatingSystem stays null and the grid is empty.
        const QList<QWidget *> controls = AddFieldRows(
            grid, {module->PF_Symbol, module->PF_Description, module->PF_RoomType,
                   module->PF_StoreyTyp, module->PF_Height, module->PF_Hpar, module->PF_A, module->PF_V,
                   module->PF_ExternalWalls, module->PF_Glazing, module->PF_WindowConditions, module->PF_HeatingSystem,
                   module->PF_QHLC, module->PF_DQconvProc, module->PF_DQFloorProc, module->PF_DQpConv,
                   module->PF_DQpFloor});
        for (QWidget *control : controls) {
            // The column is as wide as the longest entry of a pick list needs ("Fußbodenheizung
            // und Konvektionsheizkörper"), and every control fills it.
            control->setMinimumWidth(260);
            if (auto *combo = qobject_cast<QComboBox *>(control))
                combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            // The combo box is recognised by its object name. If the name does not match, the
            // pointer stays null and no change handler is installed below.
            if (control->objectName() == QLatin1String("CB_HeatingSystem"))
                CB_HeatingSystem = qobject_cast<TQXDBLookUpComboBox *>(control);
        }
        grid->setColumnStretch(3, 1);
        LetCaptionsGiveWay(grid);
    }
    if (CB_HeatingSystem)
        CB_HeatingSystem->OnChange = [this](QObject *) { PF_HeatingSystemChange(); };
    TabSet = new TQXTabSetExt(this);
    TabSet->setObjectName(QStringLiteral("TabSet"));
    TabSet->SetTabPosition(TQXTabPosition::tpTop);
    TabSet->SetSelTabHeight(22);
    TabSet->setFixedHeight(TabSet->EffectiveSelTabHeight() + 4);
    // The order has to match that of the pages added below, because tab and page share one index.
    TabSet->SetTabs({QStringLiteral("Konvektionsheizkörper|Konvektionsheizkörper"),
                     QStringLiteral("Fußbodenheizung|Fußbodenheizung")});
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    // The tables of the pages scroll: their full size does not widen or lengthen the page.
    Notebook->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    P_Radiators = new QWidget(Notebook);
    P_Radiators->setObjectName(QStringLiteral("P_Radiators"));
    P_Underfloor = new QWidget(Notebook);
    P_Underfloor->setObjectName(QStringLiteral("P_Underfloor"));
    Notebook->addWidget(P_Radiators);
    Notebook->addWidget(P_Underfloor);
    // The selection windows of the room's radiators and coils fill the two pages.
    F_RadSelecion = new TF_DatRadSelecion(DM_DatRadiators(), P_Radiators);
    // The coil window also receives the room's record, or null when the form is made without a
    // module.
    F_UFRadSelecion = new TF_DatUFRadSelecion(DM_DatUFRadiators(), module ? module->R_CatItem : nullptr, P_Underfloor);
    for (auto [page, window] : {std::pair<QWidget *, QWidget *>{P_Radiators, F_RadSelecion},
                                std::pair<QWidget *, QWidget *>{P_Underfloor, F_UFRadSelecion}}) {
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(window);
    }
    // The module has to know when this control gains and loses the focus, which eventFilter passes
    // on.
    if (QWidget *autoMode = F_UFRadSelecion->CB_AutoModeForCalcUFRad)
        autoMode->installEventFilter(this);
    // Selected before OnChange is assigned, so the handler runs only for later changes. The page
    // is therefore set by hand as well.
    TabSet->SetTabIndex(pgRadiators);
    Notebook->setCurrentIndex(pgRadiators);
    TabSet->OnChange = [this](QObject *, int tab) { TabSetChange(tab); };
    layout->addWidget(P_Fields);
    layout->addWidget(TabSet);
    layout->addWidget(Notebook, 1);
    outer->addLayout(layout, 1);
    Panels = new TItemPagePanels(this);
    outer->addWidget(Panels->Column);
    // The catalogue handler in InstallRoomItemForms calls this after a new item has become
    // current.
    OnItemSelChange = [this](QObject *sender, TCatItem *item, bool flag) { ItemSelChange(sender, item, flag); };
}

TF_DatRoomItem::~TF_DatRoomItem() = default;

bool TF_DatRoomItem::eventFilter(QObject *watched, QEvent *event)
{
    // The window pointer is tested too, because the filter reads the watched control through it.
    if (FModule && F_UFRadSelecion && watched == F_UFRadSelecion->CB_AutoModeForCalcUFRad) {
        if (event->type() == QEvent::FocusIn)
            FModule->PF_AutoModeForCalcUFRadControlEnter();
        else if (event->type() == QEvent::FocusOut)
            FModule->PF_AutoModeForCalcUFRadControlExit();
    }
    // The focus events are only observed. They still reach the base class and the control itself.
    return TCustomCatItemForm0::eventFilter(watched, event);
}

void TF_DatRoomItem::TabSetChange(int tab)
{
    if (tab >= 0 && tab < Notebook->count())
        Notebook->setCurrentIndex(tab);
}

bool TF_DatRoomItem::TabVisible(int tab) const
{
    TTabObject *object = TabSet->TabObjectOfIndex(tab);
    return object && object->Visible();
}

void TF_DatRoomItem::PF_HeatingSystemChange()
{
    // Without a current room there is no heating system to read, and the tabs keep their last
    // state.
    if (!FModule || !FModule->GetCurrentRoom())
        return;
    const qint32 system = FModule->PF_HeatingSystem->GetAsInteger();
    // Code 6 hides tabs and pages altogether. The other codes show them again first, so going from
    // 6 to 4 brings back the radiator page.
    if (system == 6) {
        TabSet->hide();
        Notebook->hide();
        return;
    }
    TabSet->show();
    Notebook->show();
    TTabObject *radiators = TabSet->TabObjectOfIndex(pgRadiators);
    TTabObject *underfloor = TabSet->TabObjectOfIndex(pgUnderfloor);
    switch (system) {
    case 1:
    case 2:
    case 3:
        radiators->SetVisible(true);
        underfloor->SetVisible(true);
        break;
    case 4:
        radiators->SetVisible(true);
        // Selected before the underfloor tab is hidden, so the current tab is never the one that
        // disappears. Code 5 does the same the other way round.
        TabSet->SetTabIndex(pgRadiators);
        underfloor->SetVisible(false);
        break;
    case 5:
        underfloor->SetVisible(true);
        TabSet->SetTabIndex(pgUnderfloor);
        radiators->SetVisible(false);
        break;
    // Other codes leave the visibility and the selection of the tabs alone.
    default:
        break;
    }
}

void TF_DatRoomItem::ItemSelChange(QObject *, TCatItem *, bool flag)
{
    // Only a call with a false flag updates the tabs. The catalogue handler below returns early on
    // a true flag and passes false on.
    if (!flag)
        PF_HeatingSystemChange();
}

void InstallRoomItemForms(TDM_DatRoomsZRG &module)
{
    // The handlers live in the catalogue and hold only this guarded pointer, so a call after the
    // module's destruction finds null and returns.
    QPointer<TDM_DatRoomsZRG> ref(&module);
    module.Cat()->OnItemSelChange = [ref](QObject *, TCatItem *item, bool store) {
        if (!ref || store)
            return;
        // Has to come before the form is told, since the room form reads the module's current room
        // in its handler.
        ref->SetCurrentItem(item);
        // Not all item forms install a handler, so both the form and its handler are tested.
        if (auto *form = qobject_cast<TCustomCatItemForm0 *>(ref->Cat()->GetItemForm()))
            if (form->OnItemSelChange)
                form->OnItemSelChange(ref->Cat(), item, false);
    };
    module.Cat()->OnGetFormEx = [ref](QObject *sender, qint32 displayMode, QObject *&form, TCatItem *item) {
        form = nullptr;
        if (!ref)
            return;
        // The item's class selects the form's class, and the first matching cast wins. A null item
        // or one of another class leaves this null: the caller gets no form and the existing one
        // is not deleted.
        const QMetaObject *wanted = nullptr;
        if (dynamic_cast<TDatRoomZRG *>(item))
            wanted = &TF_DatRoomItem::staticMetaObject;
        else if (dynamic_cast<TDatRoomGroup *>(item))
            wanted = &TF_DatRoomGroupItem::staticMetaObject;
        else if (dynamic_cast<TDatFloor *>(item))
            wanted = &TF_DatFloorItem::staticMetaObject;
        if (!wanted)
            return;
        // A form of exactly the wanted class is used again, so moving from room to room does not
        // rebuild the page.
        QObject *shown = ref->Cat()->GetItemForm();
        if (shown && shown->metaObject() == wanted) {
            form = shown;
            return;
        }
        // The form of the other item class goes before its successor is created. With no form yet
        // this deletes null, which does nothing.
        delete shown;
        QObject *made = nullptr;
        if (wanted == &TF_DatRoomItem::staticMetaObject)
            made = new TF_DatRoomItem(sender, displayMode, ref);
        else if (wanted == &TF_DatRoomGroupItem::staticMetaObject)
            made = new TF_DatRoomGroupItem(sender, displayMode, ref->Cat(), DM_DatRoomGroups());
        else
            made = new TF_DatFloorItem(sender, displayMode, ref->Cat(),
                                       DM_DatFloors() ? DM_DatFloors()->R_CatItem() : nullptr);
        // The form is bound to the module's fields and must not outlive it. With the form itself
        // as the connection's context, Qt drops the connection if the form is deleted first, so it
        // is not deleted twice.
        QObject::connect(ref.data(), &QObject::destroyed, made, [made] { delete made; });
        // Registers the new form with the catalogue, where the next call and the selection handler
        // look for it.
        ref->Cat()->SetItemForm(made);
        form = made;
    };
}
