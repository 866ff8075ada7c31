/*
 * Builds and fills the window for one catalogue valve and decides which window serves an item. The
 * constructor creates five notebook pages whose controls are bound to fields of the module's item
 * records. ItemSelChange binds the selected item to those records, switches the parts that depend
 * on the item's class, loads the drawings and ends with UpdateBoundControls, which refreshes the
 * controls. ArrangeControls places the panels of the flow and drawings pages by hand and has to
 * run again when a panel appears or goes. InstallDztForms hooks CatGetFormEx into the catalogue,
 * where DztFormTag tells the window kinds apart.
 */
#include "valves/gui/CatDztItemForm.h"

#include "catalogue/gui/CatFormWidgets.h"
#include "catalogue/lists/CatColors.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/items/IndCatItem.h"
#include "catalogue/gui/CatPictureWnd.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/databound/QXDBMemo.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "platform/SystemColors.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "valves/kinds/CatDZTdPContrItem.h"
#include "valves/items/CatDztItemCommon.h"
#include "valves/modules/CatDztItemRecords.h"
#include "valves/modules/CatDztModule.h"
#include "valves/items/CatDztOrFittItem0.h"
#include "valves/kinds/CatDztOrificeItem.h"
#include "valves/kinds/CatDztSeriesItem.h"
#include "valves/kinds/CatDztTVCyrKvItem.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/modules/CatFittModule.h"
#include "valves/gui/CatDztSeriesItemForm.h"
#include "valves/gui/CatMatItemForm.h"
#include "valves/gui/NewDztCatItemForm.h"
#include "valves/gui/ItemWindowParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr qint64 KPictureHintText = 198972;
constexpr qint64 KOptionsText = 519967;
constexpr qint64 KAddFittingsText = 519968;

// The order is that of the pages added to Notebook in the constructor. One index serves both the
// tab set and the notebook (KGeneralTab, KFlowTab, KDocTab and the like), so a tab moved or
// inserted here needs the same change there and in those constants.
const char *const KTabs[] = {"Allgemeine Daten|Allgemeine Daten", "Strömungscharakteristik|Charakteristik",
                             "Zusätzliche Daten|Zusätzliche Daten", "Zeichnungen|Zeichnungen",
                             "Dokumentation|Dokumentation"};

QLabel *NewLabel(QWidget *parent, const char *objectName, const char *text)
{
    auto *label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

QWidget *NewPanel(QWidget *parent, const char *objectName)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(objectName));
    return panel;
}

} // namespace

// A null module is allowed: FRecords is then null as well and the controls are created without a
// bound field. The base constructor must already have made the tab set and the producer controls,
// because they are used here. Notebook has to exist before the page builders run, as they take it
// as parent, and FormCreate comes last because it shows a page and lays it out.
TF_CatDztItem::TF_CatDztItem(QObject *owner, qint32 mode, TDM_CatDzt *module)
    : TF_CustomCatItem(owner, mode, module ? module->Cat() : nullptr)
    , FModule(module)
    , FRecords(module ? module->ItemRecords : nullptr)
{
    setObjectName(QStringLiteral("F_CatDztItem"));
    setWindowTitle(QStringLiteral("Informationen über die Armatur"));
    resize(720, 560);
    L_NotUpdated = new TQXDBCaptionLabel(this);
    L_NotUpdated->setObjectName(QStringLiteral("L_NotUpdated"));
    SBtn_NotUpdated = new QToolButton(this);
    SBtn_NotUpdated->setObjectName(QStringLiteral("SBtn_NotUpdated"));
    SBtn_NotUpdated->setText(QStringLiteral("?"));
    SBtn_NotUpdated->setAutoRaise(true);
    connect(SBtn_NotUpdated, &QToolButton::clicked, this, [this] { SBtn_NotUpdatedClick(); });
    if (FRecords)
        L_NotUpdated->SetBoundField(FRecords->Field("PF_NotUpdated"));
    // The label gets its final size before the button is placed, since the button's position is
    // taken from the label's right edge.
    L_NotUpdated->adjustSize();
    L_NotUpdated->move(SB_ProducerInfo->geometry().right() + 6, SB_ProducerInfo->y() + 3);
    SBtn_NotUpdated->setGeometry(L_NotUpdated->geometry().right() + 4, SB_ProducerInfo->y(), 21, 21);
    // Keeps the producer button in step with typing; UpdateBoundControls repeats the same test
    // after an item change.
    connect(ED_Producer, &QLineEdit::textChanged, this,
            [this](const QString &text) { SB_ProducerInfo->setEnabled(!IsBlankText(text)); });

    for (const char *tab : KTabs)
        QXTabSet->Tabs().Add(QString::fromUtf8(tab));
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    Notebook->addWidget(NewGeneralPage());
    Notebook->addWidget(NewFlowPage());
    Notebook->addWidget(NewAdditionalPage());
    Notebook->addWidget(NewDrawingsPage());
    Notebook->addWidget(NewPanel(Notebook, "TS_Documents"));
    if (FRecords)
        FRecords->SetMode(mode);
    FormCreate();
}

// The child widgets die later, in the QWidget base destructor, when the members of this class are
// already gone. A signal sent by an edit at that moment, such as the end of editing on loss of
// focus, must not reach a handler of this class.
TF_CatDztItem::~TF_CatDztItem() { DisconnectEditsFrom(this); }

// Creates a check box bound to the named field, or to none without records. FBound is handed over
// because UpdateBoundControls refreshes the controls through that list.
TQXDBCheckBox *TF_CatDztItem::NewBox(QWidget *parent, const char *objectName, const char *field)
{
    auto *box = NewBoundControl<TQXDBCheckBox>(parent, objectName, FRecords ? FRecords->Field(field) : nullptr, FBound);
    box->setMinimumSize(170, 18);
    return box;
}

TQXDBEdit *TF_CatDztItem::NewEdit(QWidget *parent, const char *objectName, const char *field)
{
    return NewBoundControl<TQXDBEdit>(parent, objectName, FRecords ? FRecords->Field(field) : nullptr, FBound);
}

// Builds the page from top to bottom with one running row counter, so a block's place follows from
// the order of the code. Blocks that suit only some items start hidden and are switched by
// ItemSelChange.
QWidget *TF_CatDztItem::NewGeneralPage()
{
    // The general data scroll when the window is too low for them.
    auto *tab = NewPanel(Notebook, "TS_General");
    auto *fill = new QVBoxLayout(tab);
    fill->setContentsMargins(0, 0, 0, 0);
    SB_General = new QScrollArea(tab);
    SB_General->setObjectName(QStringLiteral("SB_General"));
    SB_General->setFrameShape(QFrame::NoFrame);
    SB_General->setWidgetResizable(true);
    fill->addWidget(SB_General);
    // Created without a parent because setWidget hands the page over to the scroll area, which
    // owns it from then on.
    auto *page = NewPanel(nullptr, "P_General");
    SB_General->setWidget(page);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    auto caption = [this](QWidget *parent, const char *name) {
        auto *label = new TQXDBCaptionLabel(parent);
        label->SetBoundField(FRecords ? FRecords->Field(name) : nullptr);
        return label;
    };
    // The combo boxes do not go through NewBoundControl, so they are appended to FBound here; one
    // left out would keep showing the previous item's value after a change of selection.
    auto combo = [&](const char *objectName, const char *name) {
        auto *c = new TQXDBLookUpComboBox(page);
        c->setObjectName(QLatin1String(objectName));
        c->SetBoundField(FRecords ? FRecords->Field(name) : nullptr);
        FBound.append(c);
        return c;
    };
    L_Typ = NewLabel(page, "L_Typ", "Typ");
    CB_Typ = combo("CB_Typ", "PF_Typ");
    L_TypExt = NewLabel(page, "L_TypExt", "Typ");
    CB_TypExt = combo("CB_TypExt", "PF_TypExt");
    // Long type names must not widen the page.
    for (TQXDBLookUpComboBox *types : {CB_Typ, CB_TypExt}) {
        types->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        types->setMinimumContentsLength(20);
    }
    // The extended type is laid over the base type, whose field is hidden.
    CB_Typ->hide();
    // The base type box is hidden and not put into the grid, yet it stays bound and in FBound, so
    // it is still refreshed with the other controls.
    L_Typ->hide();
    ED_Material = NewEdit(page, "ED_Material", "PF_Material");
    ED_PrefConnSymbol = NewEdit(page, "ED_PrefConnSymbol", "PF_PrefConnSymbol");
    ED_SRSymbol = NewEdit(page, "ED_SRSymbol", "PF_MatSetSymbol");
    int row = 0;
    grid->addWidget(L_TypExt, row, 0);
    grid->addWidget(CB_TypExt, row++, 1);
    for (const auto &[name, control] : {std::pair<const char *, QWidget *>{"PF_Material", ED_Material},
                                        {"PF_PrefConnSymbol", ED_PrefConnSymbol},
                                        {"PF_MatSetSymbol", ED_SRSymbol}}) {
        grid->addWidget(caption(page, name), row, 0);
        grid->addWidget(control, row++, 1);
    }
    // The connection types of the ends, two to a line.
    auto *ends = new QGridLayout;
    ends->setContentsMargins(0, 0, 0, 0);
    // Places caption and box as a pair: row (end - 1) / 2, caption column (end - 1) % 2 * 2, box
    // one column further. End 3 gives row 1 with columns 0 and 1, end 4 gives row 1 with columns 2
    // and 3. The array is indexed from 0, the field names from 1.
    for (int end = 1; end <= 4; ++end) {
        const QByteArray field = "PF_Conn" + QByteArray::number(end) + "Type";
        TQXDBLookUpComboBox *box = combo(("QXDBLookUpComboBox" + QByteArray::number(end)).constData(), field.constData());
        QXDBLookUpComboBoxes[end - 1] = box;
        ends->addWidget(caption(page, field.constData()), (end - 1) / 2, (end - 1) % 2 * 2);
        ends->addWidget(box, (end - 1) / 2, (end - 1) % 2 * 2 + 1);
    }
    ends->setColumnStretch(1, 1);
    ends->setColumnStretch(3, 1);
    grid->addLayout(ends, row++, 0, 1, 2);
    // The fields of the 16-bit edition, hidden with their fields.
    QXDBEdit4 = NewEdit(page, "QXDBEdit4", "PF_PrefConnSymbol16");
    QXDBEdit5 = NewEdit(page, "QXDBEdit5", "PF_SRSymbol");
    QXDBEdit6 = NewEdit(page, "QXDBEdit6", "PF_NConn16");
    // These edits are in no layout, so an empty rectangle keeps them from covering the page's top
    // left corner.
    for (TQXDBEdit *edit : {QXDBEdit4, QXDBEdit5, QXDBEdit6})
        edit->setGeometry(0, 0, 0, 0);

    G_PropEndur = new QGroupBox(QStringLiteral("Festigkeitseigenschaften"), page);
    G_PropEndur->setObjectName(QStringLiteral("G_PropEndur"));
    auto *endurance = new QGridLayout(G_PropEndur);
    endurance->setContentsMargins(4, 2, 4, 2);
    endurance->setVerticalSpacing(1);
    int line = 0;
    for (const char *name : {"PF_TRmax", "PF_Tmax", "PF_TRmin", "PF_Tmin", "PF_PRmax", "PF_Pmax"}) {
        endurance->addWidget(caption(G_PropEndur, name), line, 0);
        // Skipping three characters drops the "PF_" prefix, so "PF_TRmax" gives the object name
        // "ED_TRmax". The names in this list must therefore begin with a three-character prefix.
        auto *edit = NewEdit(G_PropEndur, (QByteArray("ED_") + (name + 3)).constData(), name);
        edit->setMaximumWidth(70);
        edit->setMinimumHeight(19);
        endurance->addWidget(edit, line, 1);
        auto *units = new TQXDBUnitsLabel(G_PropEndur);
        units->SetBoundField(FRecords ? FRecords->Field(name) : nullptr);
        endurance->addWidget(units, line++, 2);
    }
    // The strength limits and the usage range side by side.
    auto *groups = new QHBoxLayout;
    groups->setContentsMargins(0, 0, 0, 0);
    groups->addWidget(G_PropEndur, 0);
    grid->addLayout(groups, row++, 0, 1, 2);

    const TUsageGroup usageGroup = NewUsageGroup(page, "GB_UsageRange", "CB_WaterSupply", 170);
    // Set before the boxes below are made, because they take the group as their parent.
    GB_UsageRange = usageGroup.Group;
    QGridLayout *usage = usageGroup.Grid;
    CB_WaterSupply = usageGroup.Water;
    CB_NeedOrder = NewBox(GB_UsageRange, "CB_NeedOrder", "PF_NeedOrder");
    CB_Removed = NewBox(GB_UsageRange, "CB_Removed", "PF_Removed");
    CB_Recommended = NewBox(GB_UsageRange, "CB_Recommended", "PF_Recommended");
    const QList<QWidget *> usageBoxes = {CB_WaterSupply, NewBox(GB_UsageRange, "CB_GlicolProp", "PF_coGlicolProp"),
                                         NewBox(GB_UsageRange, "CB_GlicolEtyl", "PF_coGlicolEtyl"), CB_NeedOrder,
                                         CB_Removed, CB_Recommended};
    for (int i = 0; i < usageBoxes.size(); ++i)
        usage->addWidget(usageBoxes.at(i), i, 0);
    // These three boxes are coloured by their state, so a change repaints them at once instead of
    // waiting for the next UpdateBoundControls.
    for (TQXDBCheckBox *status : {CB_NeedOrder, CB_Removed, CB_Recommended})
        status->OnChange = [this](QObject *, bool) { UpdateStatusColours(); };
    groups->addWidget(GB_UsageRange, 1);

    GB_Localization = new QGroupBox(QStringLiteral("Standort"), page);
    GB_Localization->setObjectName(QStringLiteral("GB_Localization"));
    auto *place = new QGridLayout(GB_Localization);
    place->setContentsMargins(4, 2, 4, 2);
    place->setVerticalSpacing(1);
    CB_CHSupply = NewBox(GB_Localization, "CB_CHSupply", "PF_coCHSupply");
    CB_CHReturn = NewBox(GB_Localization, "CB_CHReturn", "PF_coCHReturn");
    CB_CHSupplyOrReturn = NewBox(GB_Localization, "CB_CHSupplyOrReturn", "PF_coCHSupplyorReturn");
    QXDBCheckBox1 = NewBox(GB_Localization, "QXDBCheckBox1", "PF_coOnCUPipeConn");
    const QList<QWidget *> placeBoxes = {CB_CHSupply,
                                         CB_CHReturn,
                                         CB_CHSupplyOrReturn,
                                         NewBox(GB_Localization, "CB_WaterSupplyCW", "PF_coWaterSupplyCW"),
                                         NewBox(GB_Localization, "CB_WaterSupplyHW", "PF_coWaterSupplyHW"),
                                         NewBox(GB_Localization, "CB_WaterSupplyCyr", "PF_coWaterSupplyCyr"),
                                         QXDBCheckBox1};
    // Fills column by column with four rows: index 3 goes to row 3 of column 0, index 4
    // (CB_WaterSupplyHW) to row 0 of column 1.
    for (int i = 0; i < placeBoxes.size(); ++i)
        place->addWidget(placeBoxes.at(i), i % 4, i / 4);
    CB_CHSupplyOrReturn->OnClick = [this](QObject *) { CB_CHSupplyOrReturnClick(); };
    QXDBCheckBox1->OnClick = [this](QObject *) { CB_CHSupplyOrReturnClick(); };
    // Both location boxes share one handler and pass themselves, so that the handler can look at
    // the state of the box that was clicked.
    CB_CHSupply->OnClick = [this](QObject *) { CB_CHSupplyClick(CB_CHSupply); };
    CB_CHReturn->OnClick = [this](QObject *) { CB_CHSupplyClick(CB_CHReturn); };
    grid->addWidget(GB_Localization, row++, 0, 1, 2);

    // The options of the item and what its class is (the class flags are never edited).
    GB_Options = new QGroupBox(LoadNumberedText(KOptionsText), page);
    GB_Options->setObjectName(QStringLiteral("GB_Options"));
    auto *options = new QGridLayout(GB_Options);
    options->setContentsMargins(4, 2, 4, 2);
    options->setVerticalSpacing(1);
    const char *const optionFields[] = {
        "PF_coDnDown",      "PF_coDNUp",          "PF_coReduction",   "PF_coExtension",    "PF_coPSignal",
        "PF_coPSignalHole", "PF_coAddPTodPStS",   "PF_coAddPTodPStR", "PF_coInsertInRes",  "PF_coDontPutToMatSet",
        "PF_coBuildInManifold", "PF_coCheckQrange", "PF_coSmoothQReg", "PF_coRegXp",      "PF_coSmoothKvReg",
        "PF_coAddXp",       "PF_coXpFKv",         "PF_coXpFQ",        "PF_coXpUnitProcdP", "PF_coSmoothdPReg",
        "PF_coUsedInMatSet", "PF_coDztSet",       "PF_coUserDztSet",  "PF_coGlobal",       "PF_coSeries",
        "PF_coRegdP",       "PF_coRegQ",          "PF_coFlowMeter",   "PF_coRegKv",        "PF_coNeedMatInfo",
        "PF_coValveInRad"};
    // Sixteen rows split the 31 options into two columns: option 15 ends column 0, and option 16
    // (PF_coXpFKv) starts column 1 at row 0. More than 32 options would open a third column.
    constexpr int KOptionRows = 16;
    int option = 0;
    for (const char *name : optionFields) {
        TQXDBCheckBox *box = NewBox(GB_Options, (QByteArray("CB_") + (name + 3)).constData(), name);
        OptionBoxes.append(box);
        options->addWidget(box, option % KOptionRows, option / KOptionRows);
        ++option;
    }
    grid->addWidget(GB_Options, row++, 0, 1, 3);

    // The additional fittings of the item.
    P_AddFittItems = NewPanel(page, "P_AddFittItems");
    auto *fittings = new QVBoxLayout(P_AddFittItems);
    fittings->setContentsMargins(0, 0, 0, 0);
    fittings->setSpacing(2);
    QLabel *fittingsLabel = NewLabel(P_AddFittItems, "L_AddFittItems", "");
    fittingsLabel->setText(LoadNumberedText(KAddFittingsText));
    fittings->addWidget(fittingsLabel);
    T_AddFittItems = NewTable(P_AddFittItems, "T_AddFittItems", FRecords ? FRecords->TD_AddFittItems : nullptr, true);
    T_AddFittItems->setMinimumHeight(80);
    fittings->addWidget(T_AddFittItems);
    P_AddFittItems->hide();
    grid->addWidget(P_AddFittItems, row++, 0, 1, 3);

    // The additional catalogue valves of a manifold with the picture of the chosen one.
    P_AddDztCatItems = NewPanel(page, "P_AddDztCatItems");
    auto *additional = new QHBoxLayout(P_AddDztCatItems);
    additional->setContentsMargins(0, 0, 0, 0);
    Tab1 = NewTable(P_AddDztCatItems, "Tab1", FRecords ? FRecords->TD_AddDztCatItems : nullptr, true);
    additional->addWidget(Tab1, 1);
    // A few rows and the picture's height.
    Tab1->setMinimumHeight(96);
    // The picture follows the row that is entered; ItemSelChange shows row 0 until then.
    Tab1->OnCellEnter = [this](QObject *, qint32 row, qint32) { ShowAddDztCatItem(row); };
    Pic_AddCatDztItems = NewDrawingWindow(P_AddDztCatItems, "Pic_AddCatDztItems");
    Pic_AddCatDztItems->setFixedSize(96, 96);
    if (FRecords)
        if (TCustomQXField *symbol = FRecords->AnyField("PF_ManifoldAddDztCatItemSymbol"))
            Pic_AddCatDztItems->setToolTip(symbol->GetOwnHint());
    additional->addWidget(Pic_AddCatDztItems, 0, Qt::AlignTop);
    P_AddDztCatItems->hide();
    grid->addWidget(P_AddDztCatItems, row++, 0, 1, 3);

    Pic_CatItem = NewDrawingWindow(page, "Pic_CatItem");
    Pic_CatItem->setFixedSize(96, 96);
    Pic_CatItem->setToolTip(LoadNumberedText(KPictureHintText));
    // Spans rows 0 to 3 in the third column, beside the type and the three symbol edits. The end
    // types and the two groups below them take only columns 0 and 1, while the options and the
    // tables span three columns.
    grid->addWidget(Pic_CatItem, 0, 2, 4, 1, Qt::AlignTop | Qt::AlignRight);
    // Here row is one past the last block, so spare height collects in an empty row at the bottom
    // instead of pulling the blocks apart.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return tab;
}

// The page itself has no layout: P_DnItems and P_Presets are placed by ArrangeControls, which
// divides the height between them. Only the insides of the two panels are laid out here.
QWidget *TF_CatDztItem::NewFlowPage()
{
    auto *page = NewPanel(Notebook, "TS_Flow");
    P_DnItems = NewPanel(page, "P_DnItems");
    auto *dnLayout = new QVBoxLayout(P_DnItems);
    dnLayout->setContentsMargins(0, 0, 0, 0);
    T_DnItems = NewTable(P_DnItems, "T_DnItems", FRecords ? FRecords->TD_DnItems : nullptr, true);
    // Entering another row makes it the current DN row, whose presets the lower table lists. The
    // handler uses the value label and the presets panel made further below, so it must not be
    // called before this function has finished.
    T_DnItems->OnCellEnter = [this](QObject *, qint32 row, qint32) {
        // Moving between the cells of one row changes nothing, so the label and the panel are left
        // alone.
        if (!FRecords || row == FRecords->CurrentDnRowIndex())
            return;
        FRecords->SetCurrentDnRow(row);
        L_ActivePresetsDnValue->UpdateControlState();
        ShowPresetsPanel();
    };
    dnLayout->addWidget(T_DnItems);

    P_Presets = NewPanel(page, "P_Presets");
    auto *presets = new QVBoxLayout(P_Presets);
    presets->setContentsMargins(0, 0, 0, 0);
    presets->setSpacing(2);
    auto *head = new QHBoxLayout;
    L_ActivePresetsDn = new TQXDBCaptionLabel(P_Presets);
    L_ActivePresetsDn->setObjectName(QStringLiteral("L_ActivePresetsDn"));
    L_ActivePresetsDn->SetBoundField(FRecords ? FRecords->PF_ActivePresetsDn : nullptr);
    head->addWidget(L_ActivePresetsDn);
    // The DN of the listed row and its units.
    L_ActivePresetsDnValue = new TQXDBTextLabel(P_Presets);
    L_ActivePresetsDnValue->setObjectName(QStringLiteral("L_ActivePresetsDnValue"));
    L_ActivePresetsDnValue->SetBoundField(FRecords ? FRecords->PF_ActivePresetsDn : nullptr);
    L_ActivePresetsDnValue->setMinimumWidth(40);
    head->addWidget(L_ActivePresetsDnValue);
    auto *units = new TQXDBUnitsLabel(P_Presets);
    units->SetBoundField(FRecords ? FRecords->PF_ActivePresetsDn : nullptr);
    head->addWidget(units);
    head->addStretch(1);
    TS_Presets = new TQXTabSetExt(P_Presets);
    TS_Presets->setObjectName(QStringLiteral("TS_Presets"));
    TS_Presets->SetTabPosition(TQXTabPosition::tpTop);
    TS_Presets->SetStyle(TTabStyle::tsFlat);
    TS_Presets->Tabs().Add(QStringLiteral("dP|Einstellungen dP"));
    TS_Presets->Tabs().Add(QStringLiteral("Kv|Einstellungen kv"));
    TS_Presets->setFixedSize(120, 21);
    // The first tab is chosen before the handler is attached. The handler switches T_Presets,
    // which is created only a few lines further down.
    TS_Presets->SetTabIndex(0);
    TS_Presets->OnChange = [this](QObject *, int index) { QXTabSetExt1Change(index); };
    head->addWidget(TS_Presets);
    presets->addLayout(head);
    T_Presets = NewTable(P_Presets, "T_Presets", FRecords ? FRecords->TD_Presets : nullptr, true);
    presets->addWidget(T_Presets);
    // Hidden at first; ShowPresetsPanel shows it as soon as the records have a current DN row.
    P_Presets->hide();
    return page;
}

QWidget *TF_CatDztItem::NewAdditionalPage()
{
    auto *page = NewPanel(Notebook, "TS_Additional");
    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(4, 4, 4, 8);
    int line = 0;
    // Four lines of caption, edit and units. Afterwards line is 4, which is the row of the table
    // below; that row takes the spare height, and the empty column 3 takes the spare width.
    for (const char *name : {"PF_TdisStart", "PF_Tdis", "PF_Xpo", "PF_dPcwhwmax"}) {
        auto *label = new TQXDBCaptionLabel(page);
        label->setObjectName(QStringLiteral("L_") + QLatin1String(name + 3));
        label->SetBoundField(FRecords ? FRecords->Field(name) : nullptr);
        layout->addWidget(label, line, 0);
        auto *edit = NewEdit(page, (QByteArray("ED_") + (name + 3)).constData(), name);
        edit->setMaximumWidth(70);
        layout->addWidget(edit, line, 1);
        auto *units = new TQXDBUnitsLabel(page);
        units->SetBoundField(FRecords ? FRecords->Field(name) : nullptr);
        layout->addWidget(units, line++, 2);
    }
    P_TcyrItems = NewPanel(page, "P_TcyrItems");
    auto *tables = new QVBoxLayout(P_TcyrItems);
    tables->setContentsMargins(0, 0, 0, 0);
    T_TcyrItems = NewTable(P_TcyrItems, "T_TcyrItems", FRecords ? FRecords->TD_TPresetItems : nullptr, true);
    tables->addWidget(T_TcyrItems);
    layout->addWidget(P_TcyrItems, line, 0, 1, 4);
    layout->setRowStretch(line, 1);
    layout->setColumnStretch(3, 1);
    return page;
}

QWidget *TF_CatDztItem::NewDrawingsPage()
{
    auto *page = NewPanel(Notebook, "TS_Drawings");
    // Makes label, edit and drawing window for one drawing and stores them in the members passed
    // by reference. The connection at the end captures only this, so it does not depend on those
    // references after the call. No position is set here because ArrangeControls does that.
    auto drawing = [&](QLabel *&label, const char *labelName, const char *text, TQXDBEdit *&edit,
                       const char *editName, const char *field, QWidget *&panel, const char *panelName,
                       TCatPictureWnd *&window, const char *windowName) {
        label = NewLabel(page, labelName, text);
        edit = NewEdit(page, editName, field);
        panel = NewPanel(page, panelName);
        window = NewDrawingWindow(panel, windowName);
        auto *fill = new QVBoxLayout(panel);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(window);
        connect(edit, &QLineEdit::editingFinished, this, [this] { ED_BlockForDiagramSymbolExit(); });
    };
    drawing(L_BlockForDiagramSymbol, "L_BlockForDiagramSymbol", "Block für das Schema", ED_BlockForDiagramSymbol,
            "ED_BlockForDiagramSymbol", "PF_BlockForDiagramSymbol", P_BlockForDiagram, "P_BlockForDiagram",
            DWnd_Diagram, "DWnd_Diagram");
    drawing(L_BlockForPlanSymbol, "L_BlockForPlanSymbol", "Block für den Grundriss", ED_BlockForPlanSymbol,
            "ED_BlockForPlanSymbol", "PF_BlockForPlanSymbol", P_BlockForPlan, "P_BlockForPlan", DWnd_Plan,
            "DWnd_Plan");
    drawing(L_PictureSymbol, "L_PictureSymbol", "Zeichnung", ED_PictureSymbol, "ED_PictureSymbol",
            "PF_PictureSymbol", P_Picture, "P_Picture", DWnd_Picture, "DWnd_Picture");
    return page;
}

// Hands the header fields to the base class before its FormCreate runs, then hides two tabs and
// shows the current page. It relies on the notebook pages being there, hence the call at the end
// of the constructor.
void TF_CatDztItem::FormCreate()
{
    if (FRecords)
        SetCommonFields(FRecords->PF_Symbol, FRecords->PF_Description, FRecords->PF_Producer);
    TF_CustomCatItem::FormCreate();
    // The documentation is not shown in this edition; the additional data come with the valves
    // that have them.
    HideItemPages(QXTabSet, Notebook, {KDocTab, KAdditionalTab}, KGeneralTab);
    QXTabSetChange(Notebook->currentIndex());
}

// The order is picture, diagram, plan, which differs from the drawings page (diagram, plan,
// picture), so go by position with care. Without records the array holds three null pointers.
std::array<TCustomQXField *, 3> TF_CatDztItem::GetBlockFields()
{
    if (!FRecords)
        return {nullptr, nullptr, nullptr};
    return {FRecords->Field("PF_PictureSymbol"), FRecords->Field("PF_BlockForDiagramSymbol"),
            FRecords->Field("PF_BlockForPlanSymbol")};
}

// Sets the geometry that no layout covers: tab bar, notebook, the flow page's panels and the
// drawings page. Panels are tested with isHidden(), which tells whether the panel itself was
// hidden; isVisible() would also be false while another notebook page is in front.
void TF_CatDztItem::ArrangeControls()
{
    // The window may be resized while it is still being built, when the controls used below do not
    // exist yet.
    if (!Notebook || !QXTabSet || !FCreated)
        return;
    // A hidden tab bar takes no height, so the notebook then reaches down to the window's lower
    // edge.
    const int tabHeight = QXTabSet->isHidden() ? 0 : QXTabSet->EffectiveSelTabHeight() + 1;
    QXTabSet->setGeometry(0, height() - tabHeight, width(), tabHeight);
    const int bottom = height() - tabHeight;
    if (Notebook->currentIndex() == KDocTab) {
        Notebook->setGeometry(0, 0, width(), bottom);
        if (FDocItems) {
            FDocItems->setGeometry(4, 2, Notebook->width() - 6, Notebook->height() - 6);
            FDocItems->show();
        }
    } else {
        NotifyOwnerForm(0);
        const int top = MB_Description->geometry().bottom() + 2;
        Notebook->setGeometry(0, top, width(), std::max(0, bottom - top));
        // Eight pixels are the margins above and below. With h = 405 and the presets shown, 202.5
        // rounds to 202 and c is 198; the DN table gets 405 - 198 - 4 = 203 and ends at y 207, the
        // presets start at 211 and end at 409, four pixels above the notebook's lower edge of 413.
        const int h = Notebook->height() - 8;
        // Half the height, ties to even, for the presets when they are shown.
        const int c = P_Presets->isHidden() ? 0 : int(std::nearbyint(h / 2.0)) - 4;
        P_DnItems->setGeometry(4, 4, Notebook->width() - 8, std::max(0, h - c - 4));
        if (!P_Presets->isHidden())
            P_Presets->setGeometry(4, P_DnItems->geometry().bottom() + 1 + 4, P_DnItems->width(), c);
        MB_Description->setGeometry(MB_Description->x(), MB_Description->y(),
                                    std::max(40, width() - MB_Description->x() - 4), MB_Description->height());
        if (FDocItems)
            FDocItems->hide();
    }
    // Drawings: diagram and plan side by side, the picture below them.
    QWidget *page = Notebook->widget(KDrawingsTab);
    // Two columns with margins and a gap of four pixels. A width of 720 gives w = 354 and x2 =
    // 362, so the right column ends at 716, as does the picture with its width of 2 * w + 4 = 712.
    const int w = std::max(0, Notebook->width() - 12) / 2;
    const int x2 = 8 + w;
    L_BlockForDiagramSymbol->setGeometry(4, 4, w, 16);
    ED_BlockForDiagramSymbol->setGeometry(4, 20, std::min(w, 160), 21);
    L_BlockForPlanSymbol->setGeometry(x2, 4, w, 16);
    ED_BlockForPlanSymbol->setGeometry(x2, 20, std::min(w, 160), 21);
    // The 48 pixels are the captions and edits above the blocks plus a margin. For a height of 400
    // with a picture, rest is 352 and upper 176: the blocks take 172 pixels from y 44, the
    // picture's caption stands at 220 and its panel runs from 260 to 396. Without a picture the
    // blocks get the whole rest.
    const int rest = std::max(0, Notebook->height() - 48);
    const int upper = P_Picture->isHidden() ? rest : rest / 2;
    P_BlockForDiagram->setGeometry(4, 44, w, std::max(0, upper - 4));
    P_BlockForPlan->setGeometry(x2, 44, w, std::max(0, upper - 4));
    const int pictureTop = 44 + upper;
    L_PictureSymbol->setGeometry(4, pictureTop, w, 16);
    ED_PictureSymbol->setGeometry(4, pictureTop + 16, std::min(w, 160), 21);
    P_Picture->setGeometry(4, pictureTop + 40, 2 * w + 4, std::max(0, Notebook->height() - pictureTop - 44));
    Q_UNUSED(page);
}

void TF_CatDztItem::QXTabSetChange(int index) { ShowNotebookPage(index, KDocTab); }

// The panel is shown exactly while the records have a current DN row. Layout is redone only on a
// real change, because the DN table gives up or regains about half the page's height.
void TF_CatDztItem::ShowPresetsPanel()
{
    const bool listed = FRecords && FRecords->CurrentDnRow();
    if (listed == !P_Presets->isHidden())
        return;
    P_Presets->setVisible(listed);
    ArrangeControls();
}

// Brings the window to the given item, which may be null. The order matters: the records are bound
// first, then the panels and tabs that ask the records or the item's class are switched, and the
// controls are refreshed last. ED_BlockForDiagramSymbolExit also calls it to reload the same item.
void TF_CatDztItem::ItemSelChange(QObject *sender, TCatItem *item, bool flag)
{
    TF_CustomCatItem::ItemSelChange(sender, item, flag);
    if (FRecords) {
        // The cast gives null for no item and for an item of another class, and the records are
        // then bound to null. Binding is skipped when the item is unchanged, but RowsChanged still
        // runs, so changed rows of the same item are picked up.
        auto *shown = dynamic_cast<TCatDztOrFittItem0 *>(item);
        if (FRecords->CurrentItem() != shown)
            FRecords->BindItem(shown);
        FRecords->RowsChanged();
    }
    ShowPresetsPanel();
    const bool kvPresets = dynamic_cast<TCatDztdPContrRKvItem *>(item) != nullptr;
    TS_Presets->setVisible(kvPresets);
    if (!kvPresets) {
        // The table is switched directly below because QXTabSetExt1Change returns early while the
        // selector is hidden; otherwise the second preset list of the previous item could stay in
        // the table.
        TS_Presets->SetTabIndex(0);
        // Hidden or on its first tab the selector lists the presets of the listed DN row.
        T_Presets->SetTabData(FRecords ? FRecords->TD_Presets : nullptr);
    }
    ShowDrawings(item);
    // The additional fittings of an item that keeps them (read only, like the other tables).
    auto *valve = dynamic_cast<TCatDztOrFittItem0 *>(item);
    P_AddFittItems->setVisible(valve && valve->GetAddFittItems() && !dynamic_cast<TCatDztOrificeItem *>(item));
    // The additional data belong to circulation and mixing valves.
    if (TTabObject *tab = QXTabSet->TabObjectOfIndex(KAdditionalTab))
        tab->SetVisible(dynamic_cast<TCatDztTVCyrKvItem *>(item) || dynamic_cast<TCatDztTVMixCWUKvItem *>(item));
    // The built-in valves of a manifold, while they can be edited.
    P_AddDztCatItems->setVisible(FRecords && FRecords->TD_AddDztCatItems->Visible());
    // Starts with the first row's picture, as no cell has been entered for the new item yet.
    ShowAddDztCatItem(0);
    if (TTabObject *tab = QXTabSet->TabObjectOfIndex(KAdditionalTab);
        tab && !tab->Visible() && Notebook->currentIndex() == KAdditionalTab) {
        // The page in front has just lost its tab, so the window moves to the flow page. The
        // notebook is switched by an explicit call, so it does not rely on the tab set reporting
        // its new index.
        QXTabSet->SetTabIndex(KFlowTab);
        QXTabSetChange(KFlowTab);
    }
    // The documents are loaded only when their page is in front or the document list has no parent
    // yet; with another page open the list keeps its contents.
    if (FDocItems && (Notebook->currentIndex() == KDocTab || !FDocItems->parent()))
        SetWindowDocItems(FDocItems, item ? item->GetDocItems() : nullptr);
    // Has to follow the binding above, since the controls read their values from the records'
    // fields.
    UpdateBoundControls();
}

// Loads the four drawing windows of the item. Diagram and plan symbols are looked up in the block
// catalogue; the picture on the drawings page and the small one on the general page share one
// symbol from the picture catalogue.
void TF_CatDztItem::ShowDrawings(TCatItem *item)
{
    TCustomCat *blocks = FModule ? FModule->CatBlocks() : nullptr;
    TCustomCat *pictures = FModule ? FModule->CatPictures() : nullptr;
    if (!item) {
        for (TCatPictureWnd *window : {DWnd_Diagram, DWnd_Plan, DWnd_Picture, Pic_CatItem})
            window->Clear();
    } else {
        DWnd_Diagram->SetBlock(blocks, item->GetBlockForDiagramSymbol());
        DWnd_Plan->SetBlock(blocks, item->GetBlockForPlanSymbol());
        DWnd_Picture->SetBlock(pictures, item->GetPictureSymbol());
        Pic_CatItem->SetBlock(pictures, item->GetPictureSymbol());
    }
    // The two flags are equal exactly when the panel's state is wrong: a picture with the panel
    // hidden, or no picture with the panel shown. Only then is the page laid out again, as the
    // blocks above take half or the whole of the height.
    const bool picture = DWnd_Picture->BlockItem() != nullptr;
    if (picture == P_Picture->isHidden()) {
        P_Picture->setVisible(picture);
        ArrangeControls();
    }
}

// Shows the picture of the valve in the given row of the additional valves. Missing records, a row
// object of another type, an entry without a valve or a missing module lead to an empty window,
// which is then hidden.
void TF_CatDztItem::ShowAddDztCatItem(int row)
{
    const auto *entry = FRecords ? dynamic_cast<const TSymbolAndDztCatItem *>(FRecords->TD_AddDztCatItems->RowObject(row))
                                 : nullptr;
    TCatItem *valve = entry ? entry->GetItem() : nullptr;
    if (valve && FModule)
        Pic_AddCatDztItems->SetBlock(FModule->CatPictures(), valve->GetPictureSymbol());
    else
        Pic_AddCatDztItems->Clear();
    // Hidden while there is nothing to show.
    Pic_AddCatDztItems->setVisible(Pic_AddCatDztItems->BlockItem() != nullptr);
}

// Switches the one presets table between two data sources: tab 0 shows TD_Presets, tab 1
// TD_PresetsAdd. Calls while the selector is hidden are ignored; ItemSelChange picks the source
// itself in that case.
void TF_CatDztItem::QXTabSetExt1Change(int index)
{
    if (TS_Presets->isHidden() || !FRecords)
        return;
    if (index == 0)
        T_Presets->SetTabData(FRecords->TD_Presets);
    else if (index == 1)
        T_Presets->SetTabData(FRecords->TD_PresetsAdd);
}

// Serves all three symbol edits, whichever was left. The texts go to their fields first, because
// ShowDrawings reads the symbols from the item; calling ItemSelChange in the reverse order would
// load the old drawings.
void TF_CatDztItem::ED_BlockForDiagramSymbolExit()
{
    for (TQXDBEdit *edit : {ED_BlockForDiagramSymbol, ED_BlockForPlanSymbol, ED_PictureSymbol})
        if (edit->GetField() && !edit->isReadOnly())
            edit->SetFieldData();
    ItemSelChange(this, GetEditedItem(), false);
}

// The explanation is the bound field's own hint; without a bound field the click does nothing.
void TF_CatDztItem::SBtn_NotUpdatedClick()
{
    TCustomQXField *field = L_NotUpdated->GetField();
    if (field)
        InfoBoxText(field->GetOwnHint());
}

// Checking "supply or return" clears the two single locations. Clearing this box leaves them as
// they are.
void TF_CatDztItem::CB_CHSupplyOrReturnClick()
{
    if (!CB_CHSupplyOrReturn->Checked())
        return;
    for (TQXDBCheckBox *box : {CB_CHSupply, CB_CHReturn})
        if (box->Checked()) {
            // SetFieldData passes the cleared state on to the record; changing only the box would
            // let the old value return at the next refresh.
            box->SetChecked(false);
            box->SetFieldData();
        }
}

// The counterpart of CB_CHSupplyOrReturnClick: checking supply or return clears the combined box
// and writes that to its field. Supply and return do not exclude each other here.
void TF_CatDztItem::CB_CHSupplyClick(TQXDBCheckBox *box)
{
    if (!box->Checked() || !CB_CHSupplyOrReturn->Checked())
        return;
    CB_CHSupplyOrReturn->SetChecked(false);
    CB_CHSupplyOrReturn->SetFieldData();
}

// Refreshes what the window shows from the bound fields without changing the selection.
// ItemSelChange calls it as its last step.
void TF_CatDztItem::UpdateBoundControls()
{
    UpdateHeaderEdits();
    SB_ProducerInfo->setEnabled(!IsBlankText(ED_Producer->text()));
    UpdateBoundEdits(FBound);
    TCustomQXField *marker = L_NotUpdated->GetField();
    // The value is read only when the field is linked to an object, so with no item bound the
    // marker and its button are hidden.
    const bool notUpdated = marker && marker->GetLinkedObject() && marker->GetAsBoolean();
    L_NotUpdated->setVisible(notUpdated);
    SBtn_NotUpdated->setVisible(notUpdated);
    // The tables paint on their viewport, so it is the viewport that has to be told to repaint.
    for (TTab *table : {T_DnItems, T_Presets, T_TcyrItems, Tab1, T_AddFittItems})
        table->viewport()->update();
    L_ActivePresetsDnValue->UpdateControlState();
    UpdateStatusColours();
}

void TF_CatDztItem::UpdateStatusColours()
{
    PaintStatusBox(CB_Removed, FromQColor(CatColors().Removed));
    PaintStatusBox(CB_NeedOrder, FromQColor(CatColors().NeedOrder));
    PaintStatusBox(CB_Recommended, FromQColor(CatColors().Recommended));
}

// Connects the module with its windows. The module must already have its catalogue and item
// records, as both are dereferenced here. The chooser for new items gets no parent window.
void InstallDztForms(TDM_CatDzt &module)
{
    // A guarded pointer, because the handler below is stored in the catalogue and could be called
    // after the module has gone; the request then returns a null form.
    QPointer<TDM_CatDzt> moduleRef(&module);
    TCatDztItemRecords *records = module.ItemRecords;
    LinkCatItemForms(*module.Cat(), *records->R_CatItem);
    module.NewItemChooser = [](const QString &caption, const QList<TNewCatItemRow> &rows) {
        return ChooseNewDztCatItem(nullptr, caption, rows);
    };
    module.Cat()->OnGetFormEx = [moduleRef](QObject *sender, qint32 displayMode, QObject *&form, TCatItem *item) {
        form = nullptr;
        if (moduleRef)
            CatGetFormEx(*moduleRef, sender, displayMode, form, item);
    };
}

// The tag is stored in a new window by CatGetFormEx and compared on the next request, so items
// with equal tags share an open window. The order of the tests has to match the choice of window
// class there. A null item gives 0.
qint32 DztFormTag(const TCatItem *item)
{
    // The window serving the item's class: series, two-part manifold, any other valve.
    if (dynamic_cast<const TCatDztSeriesItem *>(item))
        return 1;
    if (dynamic_cast<const TCatDztManifold2Item *>(item))
        return 2;
    return item ? 3 : 0;
}

// Answers the catalogue's request for an item window through form, which stays null when nothing
// fits. Fittings are passed on to their module, material items that are not valves to MatItemForm.
// For valves an open window of the same kind is reused, otherwise it is replaced.
void CatGetFormEx(TDM_CatDzt &module, QObject *sender, qint32 displayMode, QObject *&form, TCatItem *item)
{
    form = nullptr;
    // Fittings are the fitting module's.
    if (dynamic_cast<TCatFittItem00 *>(item)) {
        // Without a fittings module, or when its catalogue has no handler, the form stays null.
        if (TDM_CatFitt *fittings = DM_CatFitt(); fittings && fittings->Cat()->OnGetFormEx)
            fittings->Cat()->OnGetFormEx(sender, displayMode, form, item);
        return;
    }
    TCatDztItemRecords *records = module.ItemRecords;
    QObject *shown = module.Cat()->GetItemForm();
    // The open window of the same tag stays as it is.
    if (auto *open = qobject_cast<TCustomCatItemForm0 *>(shown); open && item && open->EditorTag() == DztFormTag(item)) {
        // Only the display mode is renewed; the window and its bound controls are kept.
        records->SetMode(displayMode);
        form = shown;
        return;
    }
    // With no item an open window is neither returned nor closed.
    if (!item)
        return;
    if (dynamic_cast<TCustomMatCatItem *>(item) && !dynamic_cast<TCatDztOrFittItem0 *>(item)) {
        form = MatItemForm(module.Cat(), records->R_CatItem, sender);
        return;
    }
    if (!dynamic_cast<TCatDztOrFittItem0 *>(item))
        return;
    // The old window goes before the new one is built on the same item records. Deleting null does
    // nothing, so a first request needs no test. A pointer to the earlier window is invalid from
    // here on.
    delete shown;
    TCustomCatItemForm0 *made = nullptr;
    if (dynamic_cast<TCatDztSeriesItem *>(item)) {
        made = new TF_CatDztSeriesItem(sender, displayMode, &module);
    } else if (dynamic_cast<TCatDztManifold2Item *>(item)) {
        made = new TF_CatDztManifold2Item(sender, displayMode, &module);
    } else {
        auto *window = new TF_CatDztItem(sender, displayMode, &module);
        // The module's window keeps only the location group of the general page.
        window->G_PropEndur->hide();
        window->GB_UsageRange->hide();
        window->GB_Localization->setFixedHeight(98);
        made = window;
    }
    // Without the tag the next request could not recognise this window and would build it anew for
    // each item.
    made->SetEditorTag(DztFormTag(item));
    records->SetMode(displayMode);
    // The window must not outlive the module whose records its controls use. With the window
    // itself as context object, Qt drops the connection when the window is deleted first, so it is
    // not deleted twice.
    QObject::connect(&module, &QObject::destroyed, made, [made] { delete made; });
    form = made;
}
