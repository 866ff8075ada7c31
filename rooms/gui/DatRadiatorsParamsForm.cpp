/*
 * Builds a tabbed settings page whose edits are bound straight to fields of the open project's
 * parts, so the form keeps no copies of the values. The tab set is the point of control: its
 * change handler switches the stacked pages, creates or deletes the catalogue window and redraws
 * the construction picture, while a page change made by focus is fed back into the tab set.
 * Project parts are looked up afresh at each use and may be absent, in which case the widgets stay
 * empty. The constructor fills the pages before it installs the tab handler, because that handler
 * works on widgets built there.
 */
#include "rooms/gui/DatRadiatorsParamsForm.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/modules/CatDlg.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatEditTreeForm.h"
#include "catalogue/gui/CustomCatForm.h"
#include "controls/gui/hints/HelpWindow.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/messages/MessageBoxes.h"
#include "project/diagnostics/DMErrors.h"
#include "project/document/DMDat.h"
#include "project/gui/PageErrorPanel.h"
#include "project/document/RootModuleSeam.h"
#include "project/gui/ItemPageFields.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/fields/StringFields.h"
#include "records/groups/FieldGroups.h"
#include "records/record/QXDBControl.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/DMCatUFRadiators.h"

#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QGroupBox>
#include <QHBoxLayout>
#include "underfloor/automation/DatUFRadAttomationSystem.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/gui/UFPictureWindowHooks.h"
#include "underfloor/systems/DatUFRadSystem.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Null when no project is open or the part at that place has another type, so callers test the
// result before they use it. The same holds for the two lookups below.
TDM_DatCOCommon *COCommon()
{
    TDM_Dat *root = DM_Dat();
    return root ? dynamic_cast<TDM_DatCOCommon *>(root->PartAt(TProjectPartPlace::COCommon)) : nullptr;
}

TDM_DatRadiatorsCommon *RadiatorSettings()
{
    TDM_Dat *root = DM_Dat();
    return root ? dynamic_cast<TDM_DatRadiatorsCommon *>(root->PartAt(TProjectPartPlace::RadiatorsCommon)) : nullptr;
}

TDM_DatUFRadiatorsCommon *UFSettings()
{
    TDM_Dat *root = DM_Dat();
    return root ? dynamic_cast<TDM_DatUFRadiatorsCommon *>(root->PartAt(TProjectPartPlace::UFRadiatorsCommon))
                : nullptr;
}

// The grid set here is what AddRows later fetches with an unchecked cast, so a box passed to
// AddRows has to come from this function.
QGroupBox *NewBox(QWidget *page, QVBoxLayout *column, const char *name, const QString &caption)
{
    auto *box = new QGroupBox(caption, page);
    box->setObjectName(QString::fromLatin1(name));
    new QGridLayout(box);
    column->addWidget(box);
    return box;
}

// Captions of the default system's fields, which carry none of their own.
QString SystemFieldCaption(const TCustomQXField *field)
{
    // Built once, on the first call. The keys are field names without the prefix that is cut off
    // below.
    static const QHash<QString, QString> captions{
        {QStringLiteral("PipesDisplaySymbol"), QStringLiteral("Rohr")},
        {QStringLiteral("Dn"), QStringLiteral("DN")},
        {QStringLiteral("FloorCovering"), QStringLiteral("Bodenbelag")},
        {QStringLiteral("FloorCoveringResistance"), QStringLiteral("R des Bodenbelags")},
        {QStringLiteral("ScreedDisplaySymbol"), QStringLiteral("Estrich")},
        {QStringLiteral("ScreedD"), QStringLiteral("Dicke des Estrichs")},
        {QStringLiteral("BoardDisplaySymbol"), QStringLiteral("Systemplatte")},
        {QStringLiteral("BoardD"), QStringLiteral("Dicke der Systemplatte")},
        {QStringLiteral("InsulationDisplaySymbol"), QStringLiteral("Dämmung")},
        {QStringLiteral("InsulationD"), QStringLiteral("Dicke der Dämmung")},
        {QStringLiteral("DPCDisplaySymbol"), QStringLiteral("Feuchtesperre")},
        {QStringLiteral("DPCD"), QStringLiteral("Dicke der Feuchtesperre")},
        {QStringLiteral("CeilingDisplaySymbol"), QStringLiteral("Decke")},
        {QStringLiteral("CeilingD"), QStringLiteral("Dicke der Decke")},
        {QStringLiteral("CeilingLambda"), QStringLiteral("λ der Decke")},
        {QStringLiteral("CeilingR"), QStringLiteral("R der Decke")},
    };
    const QString name = field->objectName();
    const QLatin1String prefix("PF_DefUFSystem");
    // For example, PF_DefUFSystemScreedD leaves ScreedD and gives "Dicke des Estrichs". A name
    // without the prefix, or with a remainder missing from the table, gives an empty string.
    return name.startsWith(prefix) ? captions.value(name.mid(prefix.size())) : QString();
}

// The rows of a group box: captions take the room left of the edits.
QList<QWidget *> AddRows(QGroupBox *box, const QList<TCustomQXField *> &fields)
{
    // The unchecked cast holds because NewBox gives its boxes a QGridLayout.
    auto *grid = static_cast<QGridLayout *>(box->layout());
    const QList<QWidget *> controls = AddFieldRows(grid, fields, SystemFieldCaption);
    for (QWidget *control : controls)
        control->setFixedWidth(120);
    // A caption cut short shows in full as its hint.
    for (int row = 0; row < grid->rowCount(); ++row)
        if (QLayoutItem *item = grid->itemAtPosition(row, 0))
            if (auto *label = qobject_cast<QLabel *>(item->widget())) {
                // Ignored lets the layout make the label narrower than its text, which a long
                // caption would otherwise prevent. The minimum width below stops it from vanishing
                // altogether.
                label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                label->setMinimumWidth(80);
                // A hint that the label already carries is kept.
                if (label->toolTip().isEmpty())
                    label->setToolTip(label->text());
            }
    // The edits have a fixed width, so the spare width of the box goes to the caption column.
    grid->setColumnStretch(0, 1);
    return controls;
}

// The fields of the underfloor group that belong to the construction catalogue module, by their
// name's start: the default system's layers, else the automation system.
QList<TCustomQXField *> ConstructionModuleFields(bool system)
{
    // Without a project or its underfloor group the list stays empty, and the box filled from it
    // gets no rows.
    QList<TCustomQXField *> fields;
    TDM_Dat *root = DM_Dat();
    if (!root || !root->FG_UFRadiators)
        return fields;
    for (int i = 0; i < root->FG_UFRadiators->GetCount(); ++i) {
        TCustomQXField *field = root->FG_UFRadiators->GetField(i);
        if (!field || !field->objectName().startsWith(QLatin1String("PF_DefUF")))
            continue;
        // Comparing the test with the argument splits the fields in two: PF_DefUFSystemDn is taken
        // when system is true, and a PF_DefUF name that does not go on with System when it is
        // false. No field can land in both boxes, and the order of the group is kept.
        if (field->objectName().startsWith(QLatin1String("PF_DefUFSystem")) == system)
            fields.append(field);
    }
    return fields;
}

} // namespace

TF_DatRadiatorsParams::TF_DatRadiatorsParams(QObject *owner) : TF_CustomErrorHandlingForm(owner)
{
    setObjectName(QStringLiteral("F_DatRadiatorsParams"));
    SetHelpContext(this, KHelpContext);
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *systemRow = new QHBoxLayout;
    L_HeatingSystem = new QLabel(this);
    L_HeatingSystem->setObjectName(QStringLiteral("L_HeatingSystem"));
    CB_HeatingSystem = new TQXDBLookUpComboBox(this);
    CB_HeatingSystem->setObjectName(QStringLiteral("CB_HeatingSystem"));
    // Without the common part the label stays blank and the combo box unbound. The page is still
    // built.
    if (TDM_DatCOCommon *co = COCommon()) {
        L_HeatingSystem->setText(co->PF_HeatingSystem->GetCaption());
        CB_HeatingSystem->SetBoundField(co->PF_HeatingSystem);
    }
    CB_HeatingSystem->OnChange = [this](QObject *) { PF_HeatingSystemChange(); };
    systemRow->addWidget(L_HeatingSystem);
    systemRow->addWidget(CB_HeatingSystem, 1);
    left->addLayout(systemRow);

    TabSet = new TQXTabSetExt(this);
    TabSet->setObjectName(QStringLiteral("TabSet"));
    TabSet->SetTabPosition(TQXTabPosition::tpTop);
    TabSet->SetSelTabHeight(22);
    TabSet->setFixedHeight(TabSet->EffectiveSelTabHeight() + 4);
    // The order has to match TTab, whose values serve as indexes of both these tabs and the
    // notebook's pages.
    TabSet->SetTabs({QStringLiteral("Konvektionsheizkörper|Konvektionsheizkörper"),
                     QStringLiteral("Fußbodenheizung|Fußbodenheizung."),
                     QStringLiteral("Aufbau der Fußbodenheizflächen|Katalog des Aufbaus der Fußbodenheizflächen")});
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    for (int i = 0; i < 3; ++i) {
        auto *page = new QWidget(Notebook);
        page->setObjectName(QStringLiteral("Page%1").arg(i));
        Notebook->addWidget(page);
    }
    // This page gets its layout now although it starts empty, because ShowConstructionsWindow may
    // add the catalogue window to it later.
    new QVBoxLayout(Notebook->widget(tabConstructions));
    Notebook->widget(tabConstructions)->layout()->setContentsMargins(0, 0, 0, 0);
    BuildRadiatorsPage(Notebook->widget(tabRadiators));
    BuildUnderfloorPage(Notebook->widget(tabUnderfloor));
    left->addWidget(TabSet);
    left->addWidget(Notebook, 1);
    layout->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    P_Help = new QWidget(this);
    P_Help->setObjectName(QStringLiteral("P_Help"));
    auto *helpRow = new QHBoxLayout(P_Help);
    helpRow->setContentsMargins(0, 0, 0, 0);
    P_Error = new QWidget(P_Help);
    P_Error->setObjectName(QStringLiteral("P_Error"));
    auto *errorRow = new QHBoxLayout(P_Error);
    errorRow->setContentsMargins(0, 0, 0, 0);
    S_Error = new QLabel(P_Error);
    S_Error->setObjectName(QStringLiteral("S_Error"));
    S_Error->setMinimumWidth(40);
    Btn_ErrList = new QToolButton(P_Error);
    Btn_ErrList->setObjectName(QStringLiteral("Btn_ErrList"));
    Btn_ErrList->setText(QStringLiteral("..."));
    Btn_ErrList->setToolTip(QStringLiteral("Diagnose der aktuellen Daten"));
    connect(Btn_ErrList, &QToolButton::clicked, this, [this] { P_ErrorClick(); });
    errorRow->addWidget(S_Error, 1);
    errorRow->addWidget(Btn_ErrList);
    Sbtn_ErrList = new QToolButton(P_Help);
    Sbtn_ErrList->setObjectName(QStringLiteral("Sbtn_ErrList"));
    Sbtn_ErrList->setText(QStringLiteral("Diagnose"));
    Sbtn_ErrList->setToolTip(QStringLiteral("Diagnose der aktuellen Daten"));
    Sbtn_ErrList->setCheckable(true);
    connect(Sbtn_ErrList, &QToolButton::clicked, this, [this] { Sbtn_ErrListClick(); });
    SB_Help = new QToolButton(P_Help);
    SB_Help->setObjectName(QStringLiteral("SB_Help"));
    SB_Help->setText(QStringLiteral("?"));
    SB_Help->setToolTip(QStringLiteral("Hilfe zu den aktuell eingegebenen Daten."));
    connect(SB_Help, &QToolButton::clicked, this, [this] { SB_HelpClick(); });
    helpRow->addWidget(P_Error, 1);
    helpRow->addWidget(Sbtn_ErrList);
    helpRow->addWidget(SB_Help);
    P_Help1 = new QWidget(this);
    P_Help1->setObjectName(QStringLiteral("P_Help1"));
    P_Help1->setMinimumWidth(220);
    new QVBoxLayout(P_Help1);
    P_Help1->layout()->setContentsMargins(0, 0, 0, 0);
    PaintHelpPanel(P_Help1);
    right->addWidget(P_Help);
    right->addWidget(P_Help1, 1);
    // Keeps the buttons at the top while the help panel is hidden.
    right->addStretch(0);
    layout->addLayout(right);
    // Plain widgets and labels have no clicked signal, so their mouse presses are caught in
    // eventFilter.
    P_Error->installEventFilter(this);
    S_Error->installEventFilter(this);
    ShowErrorLevel();
    ShowHelpInPanel(this, P_Help1);

    // The first tab is selected before OnChange is assigned, so TabSetChange does not run for it.
    // FCurrent already starts at the same tab.
    TabSet->SetTabIndex(tabRadiators);
    Notebook->setCurrentIndex(tabRadiators);
    TabSet->OnChange = [this](QObject *, int tab) { TabSetChange(tab); };
    // A field focused on another page brings its tab along.
    connect(Notebook, &QStackedWidget::currentChanged, this, [this](int page) {
        // Acts only when tab and page differ. This keeps the two handlers, each of which can move
        // the other's index, from calling each other without end.
        if (page != TabSet->TabIndex())
            TabSet->SetTabIndex(page);
    });
    // OnChange reports later changes only, so the tabs are matched to the stored heating system
    // once by hand. The tab handler is already in place, since code 5 moves the selection to the
    // underfloor tab.
    PF_HeatingSystemChange();
}

// The pointer is null if the window is already gone, and deleting null does nothing. Otherwise the
// window goes here, before the base class destroys the remaining child widgets.
TF_DatRadiatorsParams::~TF_DatRadiatorsParams() { delete FConstructionsWindow.data(); }

void TF_DatRadiatorsParams::BuildRadiatorsPage(QWidget *page)
{
    auto *column = new QVBoxLayout(page);
    GB_RadOperation = NewBox(page, column, "GB_RadOperation", QStringLiteral("Betriebsparameter der Heizungsanlage"));
    GB_RadDefaults = NewBox(page, column, "GB_RadDefaults", QStringLiteral("Standard Heizkörperdaten"));
    GB_RadAdditional =
        NewBox(page, column, "GB_RadAdditional", QStringLiteral("Zusätzliche Angaben der Heizungsanlage"));
    column->addStretch(1);
    // The boxes are made before this test, so their public pointers are set even when the project
    // has no radiator settings.
    TDM_DatRadiatorsCommon *m = RadiatorSettings();
    if (!m)
        return;
    // The controls are also gathered in FControls, which is the list ControlOf searches.
    FControls += AddRows(GB_RadOperation, {m->PF_ZRGDefTs, m->PF_ZRGDefdT, m->PF_ZRG_Tsr_Trr});
    FControls += AddRows(GB_RadDefaults, {m->PF_DefDisplaySymbol, m->PF_DefBeta2, m->PF_DefBeta4,
                                                       m->PF_DefHasTV, m->PF_DefLmax, m->PF_DefConn, m->PF_RadTVIncF});
    FControls += AddRows(GB_RadAdditional,
                              {m->PF_DefSVDisplaySymbol, m->PF_DefRVDisplaySymbol, m->PF_DefVKVDisplaySymbol,
                               m->PF_DefPipelinesSystem, m->PF_DefPipesDisplaySymbol, m->PF_DefManifofdDisplaySymbol,
                               m->PF_DefLconnPipe, m->PF_DefManifofdBoxDisplaySymbol});
}

void TF_DatRadiatorsParams::BuildUnderfloorPage(QWidget *page)
{
    auto *row = new QHBoxLayout(page);
    auto *column = new QVBoxLayout;
    auto *second = new QVBoxLayout;
    row->addLayout(column, 1);
    row->addLayout(second, 1);
    GB_UFOperation = NewBox(page, column, "GB_UFOperation", QStringLiteral("Betriebsparameter der Heizungsanlage"));
    GB_UFDefaults = NewBox(page, column, "GB_UFDefaults", QStringLiteral("Standarddaten der Fußbodenheizflächen"));
    GB_UFAdditional =
        NewBox(page, column, "GB_UFAdditional", QStringLiteral("Zusätzliche Angaben der Heizungsanlage"));
    GB_UFConstruction = NewBox(page, second, "GB_UFConstruction", QStringLiteral("Standardaufbau"));
    GB_UFAutomation = NewBox(page, second, "GB_UFAutomation", QStringLiteral("Regelungssystem"));
    second->addStretch(1);
    // The default construction's section takes the room under the settings.
    P_UFRadiatorPicture = new QWidget(page);
    P_UFRadiatorPicture->setObjectName(QStringLiteral("P_UFRadiatorPicture"));
    P_UFRadiatorPicture->setMinimumHeight(200);
    auto *pictureLayout = new QVBoxLayout(P_UFRadiatorPicture);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(P_UFRadiatorPicture, 1);
    // The drawing windows are reached through hooks. When no creator is installed, FPictureWindow
    // stays null and ShowDefaultConstruction skips the drawing.
    if (UFPictureWindowHooks().CreateWindow) {
        FPictureWindow = UFPictureWindowHooks().CreateWindow(P_UFRadiatorPicture);
        FPictureWindow->setObjectName(QStringLiteral("UFRadiatorPicture"));
        pictureLayout->addWidget(FPictureWindow);
        FPictureWindow->show();
    }
    if (TDM_DatUFRadiatorsCommon *m = UFSettings()) {
        FControls += AddRows(GB_UFOperation, {m->PF_ZRGDefTs, m->PF_ZRGDefdT, m->PF_ZRG_Tsr_Trr});
        FControls += AddRows(GB_UFDefaults, {m->PF_DefDisplaySymbol, m->PF_DefACoverAll,
                                                          m->PF_DefEnablePeripheralArea, m->PF_DefPeripheralAreaW});
        FControls += AddRows(GB_UFAdditional, {m->PF_DefManifofdDisplaySymbol,
                                                            m->PF_DefManifofdBoxDisplaySymbol, m->PF_DefLconnPipe});
    }
    // These two boxes take their fields from the root's underfloor group and not from the settings
    // part, so they are filled even if that part is absent.
    FControls += AddRows(GB_UFConstruction, ConstructionModuleFields(true));
    FControls += AddRows(GB_UFAutomation, ConstructionModuleFields(false));
}

QWidget *TF_DatRadiatorsParams::ControlOf(const TCustomQXField *field) const
{
    // Without this test a null argument would match the first control that has no field bound.
    if (!field)
        return nullptr;
    // The controls are kept as plain widgets, so the cast crosses over to their binding interface
    // and gives null for a widget without one. The search is linear and the first match wins.
    for (QWidget *control : FControls)
        if (auto *bound = dynamic_cast<TQXDBControl *>(control);
            bound && bound->QXField() == static_cast<const TQXField0 *>(field))
            return control;
    return nullptr;
}

int TF_DatRadiatorsParams::TabIndex() const { return TabSet->TabIndex(); }

void TF_DatRadiatorsParams::SetTabIndex(int tab) { TabSet->SetTabIndex(tab); }

bool TF_DatRadiatorsParams::TabVisible(int tab) const
{
    TTabObject *object = TabSet->TabObjectOfIndex(tab);
    // An index without a tab object counts as not visible.
    return object && object->Visible();
}

void TF_DatRadiatorsParams::PF_HeatingSystemChange()
{
    // Without the common part there is no code to go by, and the tabs stay as they are.
    TDM_DatCOCommon *co = COCommon();
    if (!co)
        return;
    TTabObject *radiators = TabSet->TabObjectOfIndex(tabRadiators);
    TTabObject *underfloor = TabSet->TabObjectOfIndex(tabUnderfloor);
    TTabObject *constructions = TabSet->TabObjectOfIndex(tabConstructions);
    switch (co->PF_HeatingSystem->GetAsInteger()) {
    case 1:
    case 2:
    case 3:
        radiators->SetVisible(true);
        underfloor->SetVisible(true);
        constructions->SetVisible(true);
        break;
    case 4:
        // The order matters here: the tab that remains is shown first, then selected, and only
        // then are the others hidden. If the user is on the underfloor tab when the code becomes
        // 4, the selection has moved to the radiators before that tab disappears.
        radiators->SetVisible(true);
        SetTabIndex(tabRadiators);
        underfloor->SetVisible(false);
        constructions->SetVisible(false);
        break;
    case 5:
        // Same order as for code 4, with the roles swapped: show, select, then hide the radiators
        // tab that may have been current.
        underfloor->SetVisible(true);
        constructions->SetVisible(true);
        SetTabIndex(tabUnderfloor);
        radiators->SetVisible(false);
        break;
    // A code outside 1 to 5 changes neither the visible tabs nor the selection.
    default:
        break;
    }
    TabSet->update();
}

bool TF_DatRadiatorsParams::UFSettingsBlocked()
{
    // With no check shell, or with a writer of another type, there are no diagnostics to read and
    // the tab is not blocked.
    TProjectCheckShell *shell = RootModuleServices().Shell;
    auto *writer = shell ? dynamic_cast<TErrorsWriter *>(&shell->ItemErrorsWriter()) : nullptr;
    if (!writer)
        return false;
    // Three conditions must hold together: the item exists, its number is that of the underfloor
    // settings page, and its level is a blocking one. A mere warning level, or a blocking message
    // of another page, does not close the tab.
    for (int i = 0; i < writer->Count(); ++i)
        if (const TErrorItem *item = writer->Item(i);
            item && item->Number() == TDM_Dat::KUFSettingsPage && IsBlockingLevel(item->GetLevel()))
            return true;
    return false;
}

void TF_DatRadiatorsParams::TabSetChange(int tab)
{
    // An index without a page, such as -1, is ignored.
    if (tab < 0 || tab >= Notebook->count())
        return;
    // Only entering the tab is refused. Once it is the current one, a blocking diagnostic that
    // turns up later does not throw the user out.
    if (tab == tabConstructions && FCurrent != tabConstructions && UFSettingsBlocked()) {
        // CaptionAt takes a position in the tab row, so the TTab index is converted first.
        ErrorBoxFmt(KMsgUFSettingsBlock, {TabSet->CaptionAt(TabSet->OriginalIndexToPosition(tab))});
        // Sends the user to the tab with the settings that block. The return below keeps the
        // refused tab out of FCurrent and leaves the catalogue window uncreated.
        SetTabIndex(tabUnderfloor);
        return;
    }
    FCurrent = tab;
    // The default construction shows the layers of the default system as it is now.
    if (TDM_CatUFRadiators *module = DM_CatUFRadiators())
        if (TDatUFRadSystem *system = module->DefaultSystem())
            system->RebuildOwnerLayers();
    // The catalogue tab gets the width of the help panel as well.
    P_Help1->setVisible(tab != tabConstructions);
    Notebook->setCurrentIndex(tab);
    // After the page is shown, so that the picture fits the window it gets.
    ShowDefaultConstruction(tab == tabUnderfloor);
    if (tab == tabConstructions) {
        // Hiding the button also turns off clicks on the error label, because eventFilter asks
        // whether this button is visible.
        Btn_ErrList->hide();
        S_Error->clear();
        ShowConstructionsWindow();
        return;
    }
    Btn_ErrList->show();
    ShowErrorLevel();
    // Leaving the constructions tab ends the catalogue window. The guarded pointer becomes null by
    // itself, which is how ShowConstructionsWindow knows that it has to create a new one next
    // time.
    delete FConstructionsWindow.data();
    // The settings are checked last, when the page is switched and the catalogue window is gone.
    if (TDM_Dat *root = DM_Dat())
        root->CheckSettingsData();
}

void TF_DatRadiatorsParams::ShowDefaultConstruction(bool show)
{
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    // The conditional covers both tests: if show is false or the module is absent, the
    // construction is null. The refresh below is then skipped.
    TCatUFRadiatorItem *construction = show && module ? module->DefaultConstruction() : nullptr;
    if (construction) {
        // The default system and the control set may have changed elsewhere.
        construction->UpdateLinks();
        if (TDefDatUFRadAttomationSystem *controls = module->DefaultControlSet())
            controls->UpdateLinks();
        if (module->R_DefDatAtomationSystem)
            module->R_DefDatAtomationSystem->RefreshViews(-1, false);
    }
    // The hook is called with a null construction too, since that is how the picture is emptied on
    // the other tabs.
    if (FPictureWindow && UFPictureWindowHooks().ShowConstruction)
        UFPictureWindowHooks().ShowConstruction(FPictureWindow, construction);
}

void TF_DatRadiatorsParams::ShowConstructionsWindow()
{
    // At most one window exists at a time, so a repeated call while it is open changes nothing.
    if (FConstructionsWindow)
        return;
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    const auto &create = CatWindowRunners().CreateTreeForm;
    // All that is needed is tested before the catalogue or its dialog is touched, so an early
    // return leaves their settings unchanged.
    if (!module || !module->Cat() || !module->CatDlg() || !create)
        return;
    TCatDlg *dlg = module->CatDlg();
    // Catalogue, display mode and options are set before the window is created, because the
    // creator receives this dialog.
    dlg->SetCat(module->Cat());
    module->Cat()->SetDisplayMode(cdmEditItems);
    // Clears this one option and keeps the others that the dialog has.
    dlg->SetOptions(dlg->GetOptions() & ~CatOption(voInfoItemBtn));
    auto *form = qobject_cast<QWidget *>(create(*dlg, this));
    if (!form)
        return;
    FConstructionsWindow = form;
    QWidget *page = Notebook->widget(tabConstructions);
    // A tree form is docked through its own method. Any other form is made a child of the page and
    // placed in the layout that the constructor prepared.
    if (auto *tree = qobject_cast<TF_CatTreeEx *>(form))
        tree->SetDockParent(page);
    else {
        form->setParent(page);
        page->layout()->addWidget(form);
    }
    form->show();
    if (auto *catForm = qobject_cast<TF_CustomCatForm *>(form))
        catForm->FormActivate();
}

// The argument is not used: ShowErrorItem takes the item from ErrorItem().
void TF_DatRadiatorsParams::LocateErrorItem(TErrorItem *) { ShowErrorItem(); }

void TF_DatRadiatorsParams::ShowErrorItem()
{
    TErrorItem *item = ErrorItem();
    if (!item)
        return;
    if (item->Number() == 299 || item->Number() == 428) {
        TDM_DatCOCommon *co = COCommon();
        // With code 4 the constructions tab is hidden, so the diagnostic has no place to be shown
        // and the selection stays where it is.
        if (co && co->PF_HeatingSystem->GetAsInteger() == 4)
            return;
        // Selecting the tab is what brings the catalogue window into being, through TabSetChange.
        // If the tab is refused there, the window pointer is null, the cast below gives null and
        // the item is not passed on.
        SetTabIndex(tabConstructions);
        if (auto *catForm = qobject_cast<TF_CustomCatForm *>(FConstructionsWindow.data())) {
            catForm->ShowErrorItem(item);
            catForm->FormActivate();
        }
        return;
    }
    TDM_Dat *root = DM_Dat();
    if (!root)
        return;
    // The groups are asked in this order and the first one that accepts the item ends the search.
    // Groups the project does not have are skipped.
    for (TQXFieldsGroup *group : {root->FG_RadiatorsManifodSystemVisible, root->FG_Radiators, root->FG_UFRadiators})
        if (group && group->FocusErrorItem(item))
            return;
}

void TF_DatRadiatorsParams::ShowErrorLevel() { ShowPageErrorLevel(S_Error); }

void TF_DatRadiatorsParams::Sbtn_ErrListClick() { TogglePageErrorList(this, Sbtn_ErrList); }

void TF_DatRadiatorsParams::SB_HelpClick()
{
    // Without an installed handler the button does nothing.
    if (ContextHelpHandler)
        ContextHelpHandler(KHelpContext);
}

void TF_DatRadiatorsParams::P_ErrorClick() { ShowPageErrorList(this, P_Error); }

bool TF_DatRadiatorsParams::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left press counts, and only while the list button is visible, which excludes the
    // constructions tab.
    if ((watched == S_Error || watched == P_Error) && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && Btn_ErrList->isVisible()) {
        P_ErrorClick();
        // True ends the handling of this press. Other events go on to the base class.
        return true;
    }
    return TF_CustomErrorHandlingForm::eventFilter(watched, event);
}
