/*
 * Builds the window of a heat-source series: edits and marks bound to the module's record, with a
 * table of the members between them. The constructor makes the controls once, and ItemChanged
 * fills them from the module's current series, so it has to be called again whenever another
 * series is linked. Choosing a table row works the other way and hands the row number to the
 * module. The producer button passes the producer's name to a hook that may or may not be
 * installed.
 */
#include "rooms/gui/CatHeatSourceSeriesForm.h"

#include "catalogue/items/CatItem.h"
#include "catalogue/items/SeriesItems.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "rooms/gui/CatHeatSourceItemForm.h"
#include "rooms/heatsources/CatHeatSourceSeriesItem.h"
#include "rooms/heatsources/CatHeatSourcesModule.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TF_CatHeatSourceCOSeriesItem::TF_CatHeatSourceCOSeriesItem(TDM_CatHeatSourcesCO *module, QObject *owner)
    : TdxBar_Form(owner)
    , FModule(module)
{
    setObjectName(QStringLiteral("F_CatHeatSourceCOSeriesItem"));
    setWindowTitle(QStringLiteral("Charakterystyka źródła ciepła"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // Null without a module; the same controls are then made but stay unbound.
    TCustomQXDBRecord *record = module ? module->R_CatItem() : nullptr;
    int row = 0;
    for (const char *name : {"PF_Symbol", "PF_Description", "PF_Producer", "PF_Typ"}) {
        auto *label = new TQXDBCaptionLabel(this);
        auto *edit = new TQXDBEdit(this);
        edit->setObjectName(QStringLiteral("E_") + QString::fromLatin1(name).mid(3));
        if (TCustomQXField *field = record ? record->FindFieldByName(QString::fromLatin1(name)) : nullptr) {
            label->SetBoundField(field);
            edit->SetBoundField(field);
        }
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        Edits.append(edit);
        ++row;
    }
    B_ProducerInfo = new QPushButton(QStringLiteral("i"), this);
    B_ProducerInfo->setObjectName(QStringLiteral("B_ProducerInfo"));
    B_ProducerInfo->setFixedWidth(28);
    // Row 2 belongs to "PF_Producer", the third name in the list above. Inserting a name before it
    // would leave the button beside another field.
    grid->addWidget(B_ProducerInfo, 2, 2);
    connect(B_ProducerInfo, &QPushButton::clicked, this, &TF_CatHeatSourceCOSeriesItem::ShowProducerInfo);
    layout->addLayout(grid);

    TD_Series = new QTableWidget(this);
    TD_Series->setObjectName(QStringLiteral("TD_Series"));
    TD_Series->setColumnCount(4);
    TD_Series->setHorizontalHeaderLabels(
        {QStringLiteral("Symbol"), QStringLiteral("Beschreibung"), QStringLiteral("Hersteller"), QStringLiteral("Typ")});
    TD_Series->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TD_Series->setSelectionBehavior(QAbstractItemView::SelectRows);
    TD_Series->horizontalHeader()->setStretchLastSection(true);
    TD_Series->verticalHeader()->setVisible(false);
    // The signal reports row -1 when the table has no current cell any more, for instance after
    // its rows were removed, and that must not reach the module. Moving sideways within a row
    // reports the same row again.
    connect(TD_Series, &QTableWidget::currentCellChanged, this, [this](int currentRow, int, int, int) {
        if (FModule && currentRow >= 0)
            FModule->EnterSeriesRow(currentRow);
    });
    layout->addWidget(TD_Series, 1);

    auto *marks = new QHBoxLayout;
    // Makes one mark box and stores it in the member passed by reference, where the OnChange
    // handler later finds it.
    const auto mark = [&](TQXDBCheckBox *&box, const char *name, const QString &caption) {
        box = new TQXDBCheckBox(this);
        box->setObjectName(QStringLiteral("CB_") + QString::fromLatin1(name).mid(3));
        box->SetFieldCaption(false);
        if (TCustomQXField *field = record ? record->FindFieldByName(QString::fromLatin1(name)) : nullptr) {
            // Visibility is set on the field itself, not on this box, so the change is not
            // confined to this window.
            field->SetVisible(true);
            box->SetBoundField(field);
        }
        // The caption has to be in place before AdjustSize(), because the resulting size becomes
        // the minimum the layout must respect.
        box->SetCaption(caption);
        box->AdjustSize();
        box->setMinimumSize(box->size());
        box->OnChange = [this](QObject *, bool) { ColourMarkBoxes(CB_NeedOrder, CB_Removed); };
        marks->addWidget(box);
    };
    mark(CB_Visible, "PF_Visible", QStringLiteral("Widoczne"));
    mark(CB_NeedOrder, "PF_NeedOrder", QStringLiteral("Na zamówienie"));
    mark(CB_Removed, "PF_Removed", QStringLiteral("Wycofane z produkcji"));
    marks->addStretch(1);
    layout->addLayout(marks);
    resize(560, 400);
    ItemChanged();
}

TF_CatHeatSourceCOSeriesItem::~TF_CatHeatSourceCOSeriesItem() = default;

void TF_CatHeatSourceCOSeriesItem::ItemChanged()
{
    if (FModule)
        FModule->R_CatItem()->RefreshViews(-1, false);
    const TCatHeatSourceCOSeriesItem *series = FModule ? FModule->CurrentSeries() : nullptr;
    const int rows = series ? series->RowCount() : 0;
    // Lowering the row count drops surplus rows, and setItem() below replaces and deletes the old
    // cell, so the table is refilled without clearing it first.
    TD_Series->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        // The symbol comes from the series entry, the other three cells from the product it stands
        // for. An entry without a product therefore still shows its symbol, followed by three
        // empty cells.
        const TSeriesItem *entry = series->Row(i);
        const TCatItem *member = series->RowItem(i);
        const QStringList cells{entry ? entry->GetSymbol() : QString(), member ? member->GetDescription() : QString(),
                                member ? member->GetDisplayProducer() : QString(),
                                member ? member->GetTypText() : QString()};
        for (int c = 0; c < cells.size(); ++c)
            TD_Series->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    TD_Series->resizeColumnsToContents();
    // A producer made up of blanks counts as none.
    B_ProducerInfo->setEnabled(series && !series->GetDisplayProducer().trimmed().isEmpty());
    ColourMarkBoxes(CB_NeedOrder, CB_Removed);
}

// Tests the producer again although the button is disabled without one, since the method is public
// and can be called directly.
void TF_CatHeatSourceCOSeriesItem::ShowProducerInfo()
{
    const TCatItem *series = FModule ? FModule->GetCurrentCatItem() : nullptr;
    if (!series || series->GetDisplayProducer().trimmed().isEmpty())
        return;
    if (const auto &show = ProducerCatalogueHooks().ShowProducerCard)
        show(series->GetDisplayProducer());
}
