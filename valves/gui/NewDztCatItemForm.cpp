/*
 * Shows the rows as list lines in their given order, so a line's number is also its index in
 * FRows, and Choice turns the current line back into an Id through that index. Sorting or
 * filtering the list would break this link.
 */
#include "valves/gui/NewDztCatItemForm.h"

#include "catalogue/gui/NewCatItemDialog.h"
#include "lib/gui/FormPlacement.h"
#include "lib/settings/SettingsStore.h"

#include <QListWidget>

TF_NewDztCatItem::TF_NewDztCatItem(QWidget *parent, const QString &caption, const QList<TNewCatItemRow> &rows,
                                   const QString &name)
    : QDialog(parent)
    , FRows(rows)
{
    // The name comes first, since the stored choice below is looked up by objectName().
    setObjectName(name);
    setWindowTitle(caption);
    LB_Items = BuildNewCatItemDialog(this, QStringLiteral("LB_Items"), Btn_OK, Btn_Cancel, Btn_Help);
    for (const TNewCatItemRow &row : rows) {
        auto *line = new QListWidgetItem(row.Caption, LB_Items);
        if (!row.Enabled)
            line->setFlags(line->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    SelectLastChosenLine(LB_Items, objectName(), 0);
    resize(360, 460);
    LoadFormPosition(this, skUserVersion);
}

TF_NewDztCatItem::~TF_NewDztCatItem()
{
    // The list still exists here, as child widgets are deleted by the base destructor after this
    // body.
    KeepChosenLine(LB_Items, objectName());
    SaveFormPosition(this, skUserVersion);
}

qint32 TF_NewDztCatItem::Choice() const
{
    const int row = LB_Items->currentRow();
    // A greyed line can still be the current one, so Enabled is tested again.
    if (row < 0 || row >= FRows.size() || !FRows.at(row).Enabled)
        return -1;
    return FRows.at(row).Id;
}

qint32 ChooseNewDztCatItem(QWidget *parent, const QString &caption, const QList<TNewCatItemRow> &rows,
                           const QString &name)
{
    TF_NewDztCatItem dialog(parent, caption, rows, name);
    return dialog.exec() == QDialog::Accepted ? dialog.Choice() : -1;
}
