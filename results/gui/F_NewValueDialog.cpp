/*
 * Builds a small modal text editor and wraps it in one function that shows it and returns the
 * edited text.
 */
#include "results/gui/F_NewValueDialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TF_NewValueDialog::TF_NewValueDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_NewValueDialog"));
    setWindowTitle(QString::fromUtf8("Podaj nową wartość"));
    auto *layout = new QVBoxLayout(this);
    edMemo = new QPlainTextEdit(this);
    edMemo->setObjectName(QStringLiteral("edMemo"));
    layout->addWidget(edMemo);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool AskNewValue(const QString &current, QString &newValue)
{
    TF_NewValueDialog dialog;
    // The current text is copied into the memo before newValue is written, so a caller may pass
    // the same string for both arguments.
    dialog.edMemo->setPlainText(current);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // A cancelled dialog still overwrites newValue, so callers must check the return value before
    // using it.
    newValue = accepted ? dialog.edMemo->toPlainText() : QString();
    return accepted;
}
