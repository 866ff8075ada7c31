#include "valves/gui/NewDztCatItemForm.h"

#include "controls/gui/forms/BarForm.h"
#include "lib/gui/FormPlacement.h"
#include "lib/settings/SettingsStore.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString KIndex = QStringLiteral("Index");
} // namespace

TF_NewDztCatItem::TF_NewDztCatItem(QWidget *parent, const QString &caption, const QList<TNewCatItemRow> &rows,
                                   const QString &name)
    : QDialog(parent)
    , FRows(rows)
{
    setObjectName(name);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    LB_Items = new QListWidget(this);
    LB_Items->setObjectName(QStringLiteral("LB_Items"));
    for (const TNewCatItemRow &row : rows) {
        auto *line = new QListWidgetItem(row.Caption, LB_Items);
        if (!row.Enabled)
            line->setFlags(line->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    const qint32 index = ReadSettingInt(objectName(), KIndex, skUserVersion, 0);
    LB_Items->setCurrentRow(index >= 0 && index < rows.size() ? index : 0);
    connect(LB_Items, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *line) {
        if (line->flags() & Qt::ItemIsEnabled)
            accept();
    });
    layout->addWidget(LB_Items);
    auto *buttons = new QDialogButtonBox(this);
    Btn_OK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Help = buttons->addButton(QStringLiteral("Hilfe"), QDialogButtonBox::HelpRole);
    Btn_Help->setObjectName(QStringLiteral("Btn_Help"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Btn_Help, &QPushButton::clicked, this, [this] { TdxBar_Form::RequestContextHelp(this); });
    layout->addWidget(buttons);
    resize(360, 460);
    LoadFormPosition(this, skUserVersion);
}

TF_NewDztCatItem::~TF_NewDztCatItem()
{
    if (LB_Items->currentRow() >= 0)
        WriteSettingInt(LB_Items->currentRow(), objectName(), KIndex, skUserVersion);
    SaveFormPosition(this, skUserVersion);
}

qint32 TF_NewDztCatItem::Choice() const
{
    const int row = LB_Items->currentRow();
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
