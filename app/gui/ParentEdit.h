#pragma once
// The base of the small modal edit dialogs: a client area for the fields and, bottom right, the
// confirm and cancel buttons. Escape goes to the cancel button and Ctrl+Enter to the confirm
// button (each when it can take the focus); the buttons close the dialog with their result.
#include <QDialog>

class QPushButton;
class QWidget;

class TF_ParentEdit : public QDialog {
    Q_OBJECT
public:
    explicit TF_ParentEdit(QWidget *parent = nullptr);
    // The empty client group that descendants fill.
    QWidget *ClientGroup = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
