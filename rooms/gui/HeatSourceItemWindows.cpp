/*
 * Picks the editing window for a heat-source item and asks for the kind of a new one.
 * HeatSourceItemWindow points the module at the item, then refreshes the form the catalogue holds
 * or replaces it. NewHeatSourceItem runs the dialog modally and passes its Choice to
 * CreateNewItem; Confirm saves that choice, so the next dialog starts on the same row.
 */
#include "rooms/gui/HeatSourceItemWindows.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/settings/SettingsStore.h"
#include "rooms/gui/CatHeatSourceItemForm.h"
#include "rooms/gui/CatHeatSourceSeriesForm.h"
#include "rooms/heatsources/CatHeatSourcesModule.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
const QString KSettingsSection = QStringLiteral("F_NewHeatSourceCOCatItem");
const QString KIndex = QStringLiteral("Index");
} // namespace

QWidget *HeatSourceItemWindow(TDM_CatHeatSourcesCO &module, TCatItem *item)
{
    // Comes before any window is touched: ItemChanged receives no item, and the constructors get
    // only the module.
    module.ShowItem(item);
    QObject *shown = module.Cat()->GetItemForm();
    // A null item counts as no series and gets the single-source window.
    const bool series = item && item->GetIsSeries();
    if (series) {
        if (auto *window = qobject_cast<TF_CatHeatSourceCOSeriesItem *>(shown)) {
            window->ItemChanged();
            return window;
        }
    } else if (auto *window = qobject_cast<TF_CatHeatSourceCOItem *>(shown)) {
        window->ItemChanged();
        return window;
    }
    // Reached when the form is of the other kind or there is none, where deleting null does
    // nothing. The new window then takes its place in the catalogue.
    delete shown;
    QWidget *window = series ? static_cast<QWidget *>(new TF_CatHeatSourceCOSeriesItem(&module, &module))
                             : static_cast<QWidget *>(new TF_CatHeatSourceCOItem(&module, &module));
    module.Cat()->SetItemForm(window);
    return window;
}

TF_NewHeatSourceCOCatItem::TF_NewHeatSourceCOCatItem(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_NewHeatSourceCOCatItem"));
    setWindowTitle(QStringLiteral("Nowe źródło ciepła"));
    auto *layout = new QVBoxLayout(this);
    LB_Kind = new QListWidget(this);
    LB_Kind->setObjectName(QStringLiteral("LB_Kind"));
    LB_Kind->addItems({QStringLiteral("Źródło ciepła"), QStringLiteral("Typoszereg źródeł ciepła")});
    // Any stored value other than 1 selects row 0.
    const qint32 index = ReadSettingInt(KSettingsSection, KIndex, skUserVersion, 0);
    LB_Kind->setCurrentRow(index == 1 ? 1 : 0);
    connect(LB_Kind, &QListWidget::itemDoubleClicked, this, [this] { Confirm(); });
    layout->addWidget(LB_Kind);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TF_NewHeatSourceCOCatItem::Confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(300, 160);
}

int TF_NewHeatSourceCOCatItem::Choice() const { return LB_Kind->currentRow() == 1 ? 1 : 0; }

void TF_NewHeatSourceCOCatItem::Confirm()
{
    // Written only on confirmation, so Cancel leaves the stored choice as it was.
    WriteSettingInt(Choice(), KSettingsSection, KIndex, skUserVersion);
    accept();
}

TCatItem *NewHeatSourceItem(TDM_CatHeatSourcesCO &module, QWidget *parent)
{
    TF_NewHeatSourceCOCatItem dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return module.CreateNewItem(dialog.Choice());
}
