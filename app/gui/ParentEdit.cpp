/*
 * Lays out an empty client area above a right-aligned pair of buttons and turns Escape and
 * Ctrl+Enter into clicks on them. Keyboard and mouse therefore end in the same accept or reject
 * connection made in the constructor, and other keys go on to QDialog.
 */
#include "app/gui/ParentEdit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Moves the focus to the button and presses it, when it can take the focus.
bool PressWhenFocusable(QPushButton *button)
{
    // A hidden or disabled button also switches its key off: hiding the cancel button stops Escape
    // from closing the dialog.
    if (!button->isVisible() || !button->isEnabled() || button->focusPolicy() == Qt::NoFocus)
        return false;
    // Focus moves before the click, so a field being edited gets its focus-out event before the
    // slots of clicked run.
    button->setFocus();
    button->click();
    return true;
}
} // namespace

TF_ParentEdit::TF_ParentEdit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ParentEdit"));
    resize(300, 130);
    setMinimumSize(300, 50);
    auto *layout = new QVBoxLayout(this);
    ClientGroup = new QWidget(this);
    ClientGroup->setObjectName(QStringLiteral("ClientGroup"));
    layout->addWidget(ClientGroup, 1);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("Zatwierdź"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TF_ParentEdit::keyPressEvent(QKeyEvent *event)
{
    // The event is not passed on even when the button refuses it, since QDialog would reject the
    // dialog on Escape by itself.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!PressWhenFocusable(btnCancel))
            event->ignore();
        return;
    }
    // Control is tested as a bit, not by equality, because the keypad's Enter brings the keypad
    // modifier along.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ControlModifier)) {
        if (!PressWhenFocusable(btnOK))
            event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
