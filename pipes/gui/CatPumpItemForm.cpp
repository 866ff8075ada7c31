/*
 * Builds the pump catalogue window and keeps its controls in step with the pump, characteristic,
 * speed and spline that are current in the pump module. A choice made in a table, the combo box or
 * the spline tabs is first written to the module, and the dependent controls are then refilled
 * from it, in the order characteristic, speed, spline, points. The module thus holds the selection
 * and the window keeps no copy. FFilling is shared by the refill methods and the signal handlers,
 * so that a refill is not taken for a user's choice. A test box asks the pump for a speed that
 * suits an entered Q and H.
 */
#include "pipes/gui/CatPumpItemForm.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/ItemFormOfClass.h"
#include "controls/gui/databound/QXDBBinding.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFormat.h"
#include "pipes/CatPumpItem.h"
#include "pipes/CatPumpsModule.h"
#include "pipes/PumpCharacteristics.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "records/fields/StringFields.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
constexpr qint32 TextPumpFits = 32324;    // "Die Pumpe passt für die Stufe "%S"."
// Shown both when Q or H cannot be read as a number and when no speed suits them.
constexpr qint32 TextPumpDoesNotFit = 32325; // "Die Pumpe passt nicht."

// Swaps the point in the converted text for the program's decimal separator: "1.5" is shown as
// "1,5" where the separator is a comma. The text is for display in the point list and the test
// results.
QString ShownNumber(double value)
{
    QString text = RealToShortText(3, value).trimmed();
    text.replace(QLatin1Char('.'), DecimalSeparator());
    return text;
}

// Gives the fallback when there is no look-up or when it has no item with this id, so a combo
// entry or tab still gets a caption.
QString LookUpCaption(TLookUp *lookUp, qint32 id, const QString &fallback)
{
    if (lookUp)
        if (const TCustomLookUpItem *item = lookUp->FindItemById(id))
            return item->GetCaption();
    return fallback;
}
} // namespace

// The module may be null: the tables and the speed field then stay unbound, and the handlers set
// up here do nothing.
TF_CatPumpItem::TF_CatPumpItem(QObject *owner, qint32 mode, TDM_CatPumps *module)
    : TF_CustomDataPanelCatItem(owner, mode, module), FModule(module)
{
    setObjectName(QStringLiteral("F_CatPumpItem"));
    setWindowTitle(QStringLiteral("Pompa"));
    resize(640, 520);
    // The pages are chosen by these ids and not by tab position, so a tab can be moved without
    // touching ArrangeControls.
    SetTabsWithIds({{QStringLiteral("Charakterystyki|Charakterystyki pompy dla trybów regulacji."), KBasicDataTab},
                    {QStringLiteral("Biegi|Biegi i krzywe bieżącej charakterystyki."), KSpeedsTab},
                    {QStringLiteral("Zeichnungen|Bild und Blöcke der Pumpe."), KBlocksTab},
                    {QStringLiteral("Dokumentation|Technische Dokumentation der Pumpe."), KDocTab}});
    ShowItemsIn(FModule, &TDM_CatPumps::ShowItem);
    auto *layout = new QVBoxLayout(P_Data);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    for (const char *name : {"PF_Typ", "PF_CatSymbol"}) {
        const TFieldControls controls = NewFieldControls(name, 150);
        top->addWidget(controls.Label);
        top->addWidget(controls.Edit, 1);
    }
    layout->addLayout(top);

    NB_Pages = new QStackedWidget(P_Data);
    // The table sits in a page of its own: a table that shows itself stays inside a hidden page.
    auto *characteristicsPage = new QWidget(NB_Pages);
    auto *characteristics = new QVBoxLayout(characteristicsPage);
    characteristics->setContentsMargins(0, 0, 0, 0);
    T_Characteristics = new TTab(characteristicsPage);
    characteristics->addWidget(T_Characteristics);
    T_Characteristics->setObjectName(QStringLiteral("T_Characteristics"));
    if (module)
        T_Characteristics->SetTabData(module->TD_PumpCharacteristic);
    // Entering another cell of the current row changes nothing. A new row changes the
    // characteristic, on which the combo box, speeds, splines and points depend, hence the full
    // update.
    T_Characteristics->OnCellEnter = [this](QObject *, qint32 row, qint32) {
        if (FModule && !FFilling && row != FModule->CurrentCharacteristicIndex()) {
            FModule->SelectCharacteristic(row);
            UpdateControls();
        }
    };
    NB_Pages->addWidget(characteristicsPage);
    auto *speedsPage = new QWidget(NB_Pages);
    auto *speeds = new QGridLayout(speedsPage);
    speeds->setContentsMargins(0, 0, 0, 0);
    auto *characteristicRow = new QHBoxLayout;
    L_CurrentCharacteristic = new QLabel(speedsPage);
    L_CurrentCharacteristic->setObjectName(QStringLiteral("L_CurrentCharacteristic"));
    characteristicRow->addWidget(L_CurrentCharacteristic);
    CB_Characteristic = new QComboBox(speedsPage);
    CB_Characteristic->setObjectName(QStringLiteral("CB_Characteristic"));
    characteristicRow->addWidget(CB_Characteristic, 1);
    L_CurrentSpeed = new QLabel(speedsPage);
    L_CurrentSpeed->setObjectName(QStringLiteral("L_CurrentSpeed"));
    characteristicRow->addWidget(L_CurrentSpeed);
    ED_CurrentSpeed = new TQXDBEdit(speedsPage);
    ED_CurrentSpeed->setObjectName(QStringLiteral("ED_CurrentSpeed"));
    // Shows the speed chosen in the table; the table selects.
    ED_CurrentSpeed->setReadOnly(true);
    characteristicRow->addWidget(ED_CurrentSpeed, 1);
    if (module) {
        L_CurrentCharacteristic->setText(module->PF_CurrentPumpCharacteristicTyp->GetCaption());
        L_CurrentSpeed->setText(module->PF_CurrentSpeedSymbol->GetCaption());
        ED_CurrentSpeed->SetBoundField(module->PF_CurrentSpeedSymbol);
    }
    speeds->addLayout(characteristicRow, 0, 0, 1, 2);
    // The combo index equals the characteristic's index, because UpdateControls adds one entry for
    // each in order. The bounds check also drops the -1 that Qt sends for an empty box.
    connect(CB_Characteristic, &QComboBox::currentIndexChanged, this, [this](int index) {
        const TCatPumpItem *pump = FModule ? FModule->GetCurrentPump() : nullptr;
        if (pump && !FFilling && index >= 0 && index < pump->GetCharacteristicCount()) {
            if (pump->GetCharacteristic(index)->GetTyp() != FModule->PF_CurrentPumpCharacteristicTyp->GetAsInteger())
                FModule->PF_CurrentPumpCharacteristicTyp->SetAsInteger(pump->GetCharacteristic(index)->GetTyp());
            // The type alone does not settle the choice. If characteristics 0 and 1 share a type,
            // going from 0 to 1 leaves the type field as it is, and only this comparison of
            // indexes selects the second one.
            if (FModule->CurrentCharacteristicIndex() != index)
                FModule->SelectCharacteristic(index);
            UpdateControls();
        }
    });
    T_Speeds = new TTab(speedsPage);
    T_Speeds->setObjectName(QStringLiteral("T_Speeds"));
    if (module)
        T_Speeds->SetTabData(module->TD_PumpSpeedCharacteristic);
    // A change of speed leaves the characteristic as it was, so only the speed field, the spline
    // tabs and, through them, the points are refreshed.
    T_Speeds->OnCellEnter = [this](QObject *, qint32 row, qint32) {
        if (FModule && !FFilling && row != FModule->CurrentSpeedIndex()) {
            FModule->SelectSpeed(row);
            ED_CurrentSpeed->UpdateFromField();
            FillSplineTabs();
        }
    };
    speeds->addWidget(T_Speeds, 1, 0, 2, 1);
    TS_SpeedSplines = new QTabBar(speedsPage);
    TS_SpeedSplines->setObjectName(QStringLiteral("TS_SpeedSplines"));
    TS_SpeedSplines->setDrawBase(true);
    TS_SpeedSplines->setMinimumHeight(26);
    speeds->addWidget(TS_SpeedSplines, 1, 1);
    // Qt also emits this signal while tabs are added and removed. FFilling keeps those passing
    // indexes out of the spline field.
    connect(TS_SpeedSplines, &QTabBar::currentChanged, this, [this](int index) {
        if (FModule && !FFilling && index >= 0) {
            FModule->PF_CurrentCubicSpline->SetAsInteger(index);
            FillPoints();
        }
    });
    LB_Points = new QListWidget(speedsPage);
    LB_Points->setObjectName(QStringLiteral("LB_Points"));
    speeds->addWidget(LB_Points, 2, 1);
    speeds->setColumnStretch(0, 1);
    speeds->setColumnStretch(1, 1);
    speeds->setRowStretch(2, 1);
    NB_Pages->addWidget(speedsPage);
    layout->addWidget(NB_Pages, 1);

    auto *test = new QGroupBox(QStringLiteral("Test"), P_Data);
    test->setObjectName(QStringLiteral("P_Test"));
    auto *grid = new QGridLayout(test);
    // Makes a caption and an edit, both owned by the group box, and returns them as a pair so that
    // the caller can place them in the grid.
    const auto edit = [test](const char *name, const char *caption, const QString &text, bool readOnly) {
        auto *e = new QLineEdit(text, test);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        e->setFixedWidth(80);
        auto *label = new QLabel(QString::fromLatin1(caption), test);
        label->setBuddy(e);
        return std::pair{label, e};
    };
    const auto [lq, eq] = edit("E_Qinst", "Qinst", QStringLiteral("0,5"), false);
    const auto [lh, eh] = edit("E_Hinst", "Hinst", QStringLiteral("1,5"), false);
    const auto [lpq, epq] = edit("E_QPomp", "PompQ", QString(), true);
    const auto [lph, eph] = edit("E_HPomp", "PompH", QString(), true);
    E_Qinst = eq;
    E_Hinst = eh;
    E_QPomp = epq;
    E_HPomp = eph;
    grid->addWidget(lq, 0, 0);
    grid->addWidget(E_Qinst, 0, 1);
    grid->addWidget(lh, 0, 2);
    grid->addWidget(E_Hinst, 0, 3);
    grid->addWidget(lpq, 1, 0);
    grid->addWidget(E_QPomp, 1, 1);
    grid->addWidget(lph, 1, 2);
    grid->addWidget(E_HPomp, 1, 3);
    B_TestPump = new QPushButton(QStringLiteral("Test pompy"), test);
    B_TestPump->setObjectName(QStringLiteral("B_TestPump"));
    B_Draw = new QPushButton(QStringLiteral("Rysuj"), test);
    B_Draw->setObjectName(QStringLiteral("B_Draw"));
    B_TestSelection = new QPushButton(QStringLiteral("Test doboru"), test);
    B_TestSelection->setObjectName(QStringLiteral("B_TestSelection"));
    grid->addWidget(B_TestPump, 0, 4);
    grid->addWidget(B_Draw, 1, 4);
    grid->addWidget(B_TestSelection, 0, 5);
    grid->setColumnStretch(6, 1);
    connect(B_TestPump, &QPushButton::clicked, this, [this] { TestPumpClick(); });
    layout->addWidget(test);
    BindNotUpdatedMarker();
    // Has to stay last: UpdateControls and the fill methods use the controls built above without
    // checking them for null.
    FormCreate();
}

TF_CatPumpItem::~TF_CatPumpItem() = default;

void TF_CatPumpItem::ArrangeControls()
{
    TF_CustomDataPanelCatItem::ArrangeControls();
    // The speeds have page 1; any other tab id leaves the stack on the characteristics, page 0.
    if (NB_Pages)
        NB_Pages->setCurrentIndex(SelectedTabId() == KSpeedsTab ? 1 : 0);
}

void TF_CatPumpItem::TabChanged()
{
    // The base handles the change first, then the stack is switched to the page of the newly
    // selected tab.
    TF_CustomSDPPicBloTabCatItem::TabChanged();
    ArrangeControls();
}

// Refreshes the whole window from the module. It is called after a change of characteristic and
// after a successful pump test.
void TF_CatPumpItem::UpdateControls()
{
    UpdateBoundControls();
    // Clearing the box, adding its first entry and setting the index all emit currentIndexChanged.
    // Without the flag the handler would select the first characteristic in place of the current
    // one and call this method again.
    FFilling = true;
    CB_Characteristic->clear();
    const TCatPumpItem *pump = FModule ? FModule->GetCurrentPump() : nullptr;
    for (int i = 0; pump && i < pump->GetCharacteristicCount(); ++i) {
        const qint32 typ = pump->GetCharacteristic(i)->GetTyp();
        // A type without a look-up entry is shown by its position counted from one: the third
        // characteristic gets "3".
        CB_Characteristic->addItem(LookUpCaption(FModule->LUp_CharTypes, typ, QString::number(i + 1)));
    }
    if (FModule)
        CB_Characteristic->setCurrentIndex(FModule->CurrentCharacteristicIndex());
    // Cleared before FillSplineTabs, which sets and clears the same flag itself. It is a plain
    // flag and not a counter, so a nested fill would end the outer one early.
    FFilling = false;
    ED_CurrentSpeed->UpdateFromField();
    T_Characteristics->viewport()->update();
    T_Speeds->viewport()->update();
    FillSplineTabs();
}

// Rebuilds the tabs for the current speed; without a speed the bar stays empty.
void TF_CatPumpItem::FillSplineTabs()
{
    // The first tab added to an empty bar becomes current and emits index 0, which would overwrite
    // the module's current spline before it is read below.
    FFilling = true;
    while (TS_SpeedSplines->count() > 0)
        TS_SpeedSplines->removeTab(0);
    const TPumpSpeedCharacteristic *speed = FModule ? FModule->GetCurrentSpeed() : nullptr;
    for (int i = 0; speed && i < speed->GetSplineCount(); ++i)
        if (!speed->GetSpline(i)->GetAuxiliary())
            TS_SpeedSplines->addTab(LookUpCaption(FModule->LUp_CubicSplineTypes, i, QString::number(i)));
    if (FModule && FModule->CurrentSplineIndex() >= 0)
        TS_SpeedSplines->setCurrentIndex(FModule->CurrentSplineIndex());
    FFilling = false;
    // The tab handler was held back during the fill, so the points must be loaded here explicitly.
    FillPoints();
}

// The list is emptied before the spline is looked up, so without a current spline no points of the
// previous one remain.
void TF_CatPumpItem::FillPoints()
{
    LB_Points->clear();
    const TPumpCharacteristicCubicSpline *spline = FModule ? FModule->GetCurrentSpline() : nullptr;
    if (!spline)
        return;
    for (int i = 0; i < spline->Added(); ++i)
        LB_Points->addItem(QStringLiteral("Q = %1 m³/h   H = %2 m")
                               .arg(ShownNumber(spline->X()[size_t(i)]), ShownNumber(spline->Y()[size_t(i)])));
}

// Reads Q and H, lets the pump choose a speed and shows the resulting working point. Without a
// current pump the click has no effect.
void TF_CatPumpItem::TestPumpClick()
{
    const TCatPumpItem *pump = FModule ? FModule->GetCurrentPump() : nullptr;
    if (!pump)
        return;
    double q = UndefReal, h = UndefReal;
    // Both texts must convert before the pump is asked, so SelectSpeed never receives the
    // undefined starting values.
    if (!TryPlainTextToReal(E_Qinst->text(), q) || !TryPlainTextToReal(E_Hinst->text(), h)) {
        InfoBox(TextPumpDoesNotFit);
        return;
    }
    TPumpSpeedChoice choice;
    if (!pump->SelectSpeed(q, h, choice)) {
        // The results of an earlier successful test are removed, so they cannot be read as
        // belonging to the new input.
        E_QPomp->clear();
        E_HPomp->clear();
        InfoBox(TextPumpDoesNotFit);
        FillSplineTabs();
        return;
    }
    // These are the working values from the choice, which are kept apart from the Q and H that
    // were entered.
    E_QPomp->setText(ShownNumber(choice.SystemWorkQ));
    E_HPomp->setText(ShownNumber(choice.SystemWorkH));
    // A choice without a speed object still gives the message, with an empty symbol.
    InfoBoxFmt(TextPumpFits, {choice.Speed ? choice.Speed->GetSymbol() : QString()});
    // The selection compacts the speeds: the lists follow.
    UpdateControls();
}

// Ties this window class to the pump item class in the given module's catalogue.
void InstallPumpForms(TDM_CatPumps &module)
{
    InstallItemFormOfClass<TCatPumpItem, TF_CatPumpItem>(module);
}
