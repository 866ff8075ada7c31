#pragma once
// "Podaj nową wartość": one memo with OK and Cancel, the value editor a print engine may call.
#include <QDialog>

class QPlainTextEdit;

class TF_NewValueDialog : public QDialog {
    Q_OBJECT
public:
    explicit TF_NewValueDialog(QWidget *parent = nullptr);
    QPlainTextEdit *edMemo = nullptr;
};

// The dialog preset to Current: the memo's text and true on OK; empty and false otherwise.
bool AskNewValue(const QString &current, QString &newValue);
