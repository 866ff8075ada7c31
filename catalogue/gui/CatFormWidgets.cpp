#include "catalogue/gui/CatFormWidgets.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

QLabel *NewLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->adjustSize();
    return label;
}

QPushButton *NewButton(QWidget *parent, const char *name, const QString &text, const QString &hint, int minWidth)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->resize(std::max(minWidth, button->sizeHint().width()), 25);
    return button;
}

QToolButton *NewToolButton(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(hint);
    button->resize(22, 22);
    return button;
}
