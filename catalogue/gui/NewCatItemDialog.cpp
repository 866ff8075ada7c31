/*
 * Builds the list-and-buttons body of a new-item dialog and carries its last row from one opening
 * to the next. The caller fills the returned list, then calls SelectLastChosenLine; KeepChosenLine
 * under the same section supplies the next opening.
 */
#include "catalogue/gui/NewCatItemDialog.h"

#include "controls/gui/forms/BarForm.h"
#include "lib/settings/SettingsStore.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString KIndex = QStringLiteral("Index");
} // namespace

QListWidget *BuildNewCatItemDialog(QDialog *dialog, const QString &listName, QPushButton *&ok, QPushButton *&cancel,
                                   QPushButton *&help, const QString &cancelCaption, const QString &helpCaption)
{
    auto *layout = new QVBoxLayout(dialog);
    auto *list = new QListWidget(dialog);
    list->setObjectName(listName);
    // The flag test keeps a double click on a disabled line from confirming the dialog.
    QObject::connect(list, &QListWidget::itemDoubleClicked, dialog, [dialog](QListWidgetItem *line) {
        if (line->flags() & Qt::ItemIsEnabled)
            dialog->accept();
    });
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(dialog);
    ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Btn_OK"));
    cancel = buttons->addButton(cancelCaption, QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    help = buttons->addButton(helpCaption, QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("Btn_Help"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The help role triggers neither accepted nor rejected, so this button needs its own
    // connection and the dialog stays open.
    QObject::connect(help, &QPushButton::clicked, dialog, [dialog] { TdxBar_Form::RequestContextHelp(dialog); });
    layout->addWidget(buttons);
    return list;
}

void SelectLastChosenLine(QListWidget *list, const QString &section, int fallback)
{
    const qint32 index = ReadSettingInt(section, KIndex, skUserVersion, fallback);
    // The list may have shrunk since the row was kept: with 4 lines, a kept 6 gives way to
    // fallback.
    list->setCurrentRow(index >= 0 && index < list->count() ? index : fallback);
}

void KeepChosenLine(const QListWidget *list, const QString &section)
{
    // Without a current row currentRow() is -1, and the row kept earlier stays.
    if (list->currentRow() >= 0)
        WriteSettingInt(list->currentRow(), section, KIndex, skUserVersion);
}
