/*
 * Creates labels, buttons and the usage group with an object name and a starting size, each owned
 * by the parent it is given.
 */
#include "catalogue/gui/CatFormWidgets.h"

#include "controls/gui/edits/QXCheckBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

TUsageGroup NewUsageGroup(QWidget *parent, const char *name, const char *waterName, int waterMinWidth)
{
    TUsageGroup made;
    made.Group = new QGroupBox(QStringLiteral("Anwendungsbereich"), parent);
    made.Group->setObjectName(QString::fromLatin1(name));
    made.Grid = new QGridLayout(made.Group);
    made.Grid->setContentsMargins(4, 2, 4, 2);
    made.Grid->setVerticalSpacing(1);
    // The box becomes a child of the group but is not added to the grid here, so its cell is up to
    // the caller.
    TQXCustomExtCheckBox *water = made.Water = new TQXCustomExtCheckBox(made.Group);
    water->setObjectName(QString::fromLatin1(waterName));
    water->SetCaption(QStringLiteral("Wasser"));
    water->setMinimumSize(waterMinWidth, 18);
    water->SetChecked(true);
    // A click would clear the box, so the handler checks it again.
    water->OnClick = [water](QObject *) { water->SetChecked(true); };
    return made;
}

QLabel *NewLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Gives the label the size of its text, so it is usable without a layout.
    label->adjustSize();
    return label;
}

QPushButton *NewButton(QWidget *parent, const char *name, const QString &text, const QString &hint, int minWidth)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    // The text can widen the button but not narrow it: with a minimum of 96, a hint of 70 gives 96
    // and a hint of 120 gives 120.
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
