/*
 * Builds a frame with a radiator table above a group of read-only results for the current radiator
 * record. The base constructor creates the table, the symbol row and an empty grid; the derived
 * constructor then binds the symbol edit and fills the grid through RadiatorField and AddResult.
 * Text changes in the symbol edit switch the button beside it, and a click on that button opens
 * the edit's pull-down.
 */
#include "rooms/gui/DatRadSelecionForm.h"

#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "project/items/RoomEntriesTable.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "rooms/radiators/DatRadiators.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

TF_CustomDatRadSelecion::TF_CustomDatRadSelecion(TDM_CustomDatRadiators *radiators, QWidget *parent)
    : QFrame(parent), FRadiators(radiators)
{
    setObjectName(QStringLiteral("F_DatRadSelecion"));
    setWindowTitle(QStringLiteral("Auslegung der Heizkörper"));
    setWindowFlag(Qt::FramelessWindowHint);
    auto *page = new QVBoxLayout(this);
    TabRad = new TTab(this);
    TabRad->setObjectName(QStringLiteral("TabRad"));
    // With a null module the frame is still built, but the table gets no data.
    if (radiators)
        TabRad->SetTabData(radiators->TD_RadInRoom);
    page->addWidget(TabRad, 1);

    GB_Results = new QGroupBox(this);
    GB_Results->setObjectName(QStringLiteral("GB_Results"));
    auto *results = new QHBoxLayout(GB_Results);
    auto *grid = new QWidget(GB_Results);
    FResultsGrid = new QGridLayout(grid);
    FResultsGrid->setContentsMargins(0, 0, 0, 0);
    results->addWidget(grid, 1);
    page->addWidget(GB_Results);

    auto *symbolRow = new QHBoxLayout;
    ED_RadSymbol = new TQXDBEdit(grid);
    ED_RadSymbol->setObjectName(QStringLiteral("ED_RadSymbol"));
    ED_RadSymbol->setReadOnly(true);
    Sbtn_RadChar = new QToolButton(grid);
    Sbtn_RadChar->setObjectName(QStringLiteral("Sbtn_RadChar"));
    Sbtn_RadChar->setText(QStringLiteral("Charakteristik"));
    Sbtn_RadChar->setToolTip(QStringLiteral("Charakteristik des gewählten Heizkörpers."));
    Sbtn_RadChar->setEnabled(false);
    symbolRow->addWidget(ED_RadSymbol, 1);
    symbolRow->addWidget(Sbtn_RadChar);
    // Row 0 spans all six columns, the width of two result blocks of caption, edit and units;
    // results therefore start at row 1.
    FResultsGrid->addLayout(symbolRow, 0, 0, 1, 6);
    connect(ED_RadSymbol, &QLineEdit::textChanged, this, [this] { ED_RadSymbolChange(); });
    connect(Sbtn_RadChar, &QToolButton::clicked, this, [this] { Sbtn_RadCharClick(); });
}

TF_CustomDatRadSelecion::~TF_CustomDatRadSelecion() = default;

// Gives null when there is no module or no current record, which both AddResult and the derived
// constructor accept.
TCustomQXField *TF_CustomDatRadSelecion::RadiatorField(const char *name) const
{
    return FRadiators && FRadiators->R_Item ? FRadiators->R_Item->FindFieldByName(QString::fromLatin1(name))
                                            : nullptr;
}

TQXDBEdit *TF_CustomDatRadSelecion::AddResult(int row, int column, TCustomQXField *field)
{
    // A missing field adds no widgets, and the null result tells the caller that the cell is still
    // free.
    if (!field)
        return nullptr;
    QWidget *parent = FResultsGrid->parentWidget();
    auto *caption = new TQXDBCaptionLabel(parent);
    auto *edit = new TQXDBEdit(parent);
    auto *units = new TQXDBUnitsLabel(parent);
    // Drops the three-character prefix of the field's name, so PF_RL gives E_RL.
    edit->setObjectName(QStringLiteral("E_") + field->objectName().mid(3));
    caption->SetBoundField(field);
    edit->SetBoundField(field);
    units->SetBoundField(field);
    edit->setReadOnly(true);
    edit->setMaximumWidth(90);
    FResultsGrid->addWidget(caption, row, column);
    FResultsGrid->addWidget(edit, row, column + 1);
    FResultsGrid->addWidget(units, row, column + 2);
    ResultEdits << edit;
    return edit;
}

void TF_CustomDatRadSelecion::ED_RadSymbolChange()
{
    // A symbol of blanks only counts as empty.
    Sbtn_RadChar->setEnabled(!ED_RadSymbol->text().trimmed().isEmpty());
}

void TF_CustomDatRadSelecion::Sbtn_RadCharClick()
{
    if (ED_RadSymbol->CanPullDown())
        ED_RadSymbol->PullDownNow();
}

// ------------------------------------------------------------------ TF_DatRadSelecion

TF_DatRadSelecion::TF_DatRadSelecion(TDM_CustomDatRadiators *radiators, QWidget *parent)
    : TF_CustomDatRadSelecion(radiators, parent)
{
    if (TCustomQXField *symbol = RadiatorField("PF_DSymbol"))
        ED_RadSymbol->SetBoundField(symbol);
    // Sets the button explicitly, since textChanged is not emitted when binding leaves the text as
    // it was.
    ED_RadSymbolChange();
    const char *names[] = {"PF_RL", "PF_RH", "PF_RG", "PF_RQp", "PF_RQr", "PF_RQdef"};
    int index = 0;
    // The index advances only for a field that was found, so absent ones leave no gap. Cells fill
    // downwards, three to a block: index 4 gives row 2, column 3.
    for (const char *name : names)
        if (AddResult(1 + index % 3, 3 * (index / 3), RadiatorField(name)))
            ++index;
}

TF_DatRadSelecion::~TF_DatRadSelecion() = default;
