/*
 * Builds the room's coil page from two sources: the room settings record feeds the editable rows
 * above the table, and the coils module feeds the table and the read-only results below it. The
 * base constructor lays out the common controls and keeps both grids, so that TF_DatUFRadSelecion
 * can append its own rows afterwards. RoomField and CoilField turn a field name into a field or
 * null, and AddRow places its controls either way, bound or not. After construction the bound
 * controls do the work.
 */
#include "underfloor/gui/DatUFRadSelecionForm.h"

#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "project/items/RoomEntriesTable.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "underfloor/coils/DatUFRadiators.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

// FCoils and FRoomSettings are set before the body, because RoomField reads FRoomSettings while
// the rows are being made. Either may be null: the page is still laid out completely, with unbound
// controls and a table without data.
TF_CustomDatUFRadSelecion::TF_CustomDatUFRadSelecion(TDM_CustomDatUFRadiators *coils, TCustomQXDBRecord *roomSettings,
                                                     QWidget *parent)
    : QFrame(parent), FCoils(coils), FRoomSettings(roomSettings)
{
    setObjectName(QStringLiteral("F_DatUFRadSelecion"));
    setWindowTitle(QStringLiteral("Auslegung der Heizkörper"));
    setWindowFlag(Qt::FramelessWindowHint);
    auto *page = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *settings = new QWidget(this);
    FSettingsGrid = new QGridLayout(settings);
    FSettingsGrid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // The left block takes columns 0 to 2: these three edits fill grid rows 0 to 2, and the count
    // label below them spans all three columns of row 3.
    for (const char *name : {"PF_AUFRad", "PF_ApUFRad", "PF_DefUFRadiatorLconnPipe"})
        SettingEdits << AddRow(settings, FSettingsGrid, row++, 0, RoomField(name), false);
    auto *count = new TQXDBTextLabel(settings);
    count->setObjectName(QStringLiteral("L_ActiveCoilCount"));
    if (TCustomQXField *field = RoomField("PF_ActiveCoilCount"))
        count->SetBoundField(field);
    FSettingsGrid->addWidget(count, row++, 0, 1, 3);
    // The right block starts again at row 0 in column 3. Its four edits fill rows 0 to 3, which
    // leaves row 4 for the location box.
    row = 0;
    for (const char *name : {"PF_DefUFRadiatorEnablePeripheralArea", "PF_DefUFRadiatorDisplaySymbol",
                             "PF_DefUFRadiatorACoverAll", "PF_HasUFSystemThermostatExt"})
        SettingEdits << AddRow(settings, FSettingsGrid, row++, 3, RoomField(name), false);
    auto *locationCaption = new TQXDBCaptionLabel(settings);
    auto *location = new TQXDBLookUpComboBox(settings);
    location->setObjectName(QStringLiteral("CB_DefUFRadiatorLocation"));
    if (TCustomQXField *field = RoomField("PF_DefUFRadiatorLocation")) {
        locationCaption->SetBoundField(field);
        location->SetBoundField(field);
    }
    FSettingsGrid->addWidget(locationCaption, row, 3);
    FSettingsGrid->addWidget(location, row, 4, 1, 2);
    top->addWidget(settings, 1);

    CB_AutoModeForCalcUFRad = new TQXDBCheckBox(this);
    CB_AutoModeForCalcUFRad->setObjectName(QStringLiteral("CB_AutoModeForCalcUFRad"));
    CB_AutoModeForCalcUFRad->SetFieldCaption(false);
    CB_AutoModeForCalcUFRad->SetCaption(QStringLiteral("Automatik-Modus"));
    CB_AutoModeForCalcUFRad->SetFieldDataAfterClick = true;
    CB_AutoModeForCalcUFRad->setMinimumSize(150, 22);
    if (TCustomQXField *field = RoomField("PF_AutoModeForCalcUFRad"))
        CB_AutoModeForCalcUFRad->SetBoundField(field);
    top->addWidget(CB_AutoModeForCalcUFRad, 0, Qt::AlignTop);
    page->addLayout(top);

    TabRad = new TTab(this);
    TabRad->setObjectName(QStringLiteral("TabRad"));
    if (coils)
        TabRad->SetTabData(coils->TD_RadInRoom);
    page->addWidget(TabRad, 1);

    GB_Results = new QGroupBox(this);
    GB_Results->setObjectName(QStringLiteral("GB_Results"));
    auto *results = new QHBoxLayout(GB_Results);
    Shape = new QFrame(GB_Results);
    Shape->setObjectName(QStringLiteral("Shape"));
    Shape->setFrameShape(QFrame::Box);
    Shape->setFixedWidth(6);
    results->addWidget(Shape);
    auto *grid = new QWidget(GB_Results);
    FResultsGrid = new QGridLayout(grid);
    FResultsGrid->setContentsMargins(0, 0, 0, 0);
    results->addWidget(grid, 1);
    page->addWidget(GB_Results);
}

TF_CustomDatUFRadSelecion::~TF_CustomDatUFRadSelecion() = default;

TCustomQXField *TF_CustomDatUFRadSelecion::RoomField(const char *name) const
{
    // A missing record gives null just like an unknown name, so callers must test the result
    // before binding it.
    return FRoomSettings ? FRoomSettings->FindFieldByName(QString::fromLatin1(name)) : nullptr;
}

TCustomQXField *TF_CustomDatUFRadSelecion::CoilField(const char *name) const
{
    return FCoils ? FCoils->R_Item->FindFieldByName(QString::fromLatin1(name)) : nullptr;
}

TQXDBEdit *TF_CustomDatUFRadSelecion::AddRow(QWidget *parent, QGridLayout *grid, int row, int column,
                                             TCustomQXField *field, bool readOnly)
{
    auto *caption = new TQXDBCaptionLabel(parent);
    auto *edit = new TQXDBEdit(parent);
    auto *units = new TQXDBUnitsLabel(parent);
    if (field) {
        // The first three characters of the field's object name are replaced, so PF_RA gives an
        // edit called E_RA.
        edit->setObjectName(QStringLiteral("E_") + field->objectName().mid(3));
        caption->SetBoundField(field);
        edit->SetBoundField(field);
        units->SetBoundField(field);
    }
    edit->setReadOnly(readOnly);
    edit->setMaximumWidth(readOnly ? 90 : 140);
    // A row uses three neighbouring columns, so blocks placed side by side must start three
    // columns apart.
    grid->addWidget(caption, row, column);
    grid->addWidget(edit, row, column + 1);
    grid->addWidget(units, row, column + 2);
    return edit;
}

// ------------------------------------------------------------------ TF_DatUFRadSelecion

TF_DatUFRadSelecion::TF_DatUFRadSelecion(TDM_CustomDatUFRadiators *coils, TCustomQXDBRecord *roomSettings,
                                         QWidget *parent)
    : TF_CustomDatUFRadSelecion(coils, roomSettings, parent)
{
    // The base constructor has used rows 0 to 4, so rowCount() is 5 and this row goes below both
    // blocks. parentWidget() is the widget that carries the grid and must own the new controls.
    SettingEdits << AddRow(FSettingsGrid->parentWidget(), FSettingsGrid, FSettingsGrid->rowCount(), 0,
                           RoomField("PF_HasUFSystemServomotorExt"), false);
    const char *names[] = {"PF_RA", "PF_RAp", "PF_RT", "PF_RTp", "PF_LCoilPipe", "PF_RQp",
                           "PF_RQr", "PF_RdP", "PF_RQdef", "PF_RdT", "PF_RDN"};
    int index = 0;
    for (const char *name : names) {
        // Results run down four rows and then move three columns to the right: index 5, PF_RQp,
        // lands in row 1, column 3, and index 10, PF_RDN, in row 2, column 6.
        ResultEdits << AddRow(FResultsGrid->parentWidget(), FResultsGrid, index % 4, 3 * (index / 4), CoilField(name),
                              true);
        ++index;
    }
}

TF_DatUFRadSelecion::~TF_DatUFRadSelecion() = default;
