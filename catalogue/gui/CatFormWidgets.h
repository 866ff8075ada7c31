#pragma once
// Named child widgets of the catalogue windows, sized for their manual layouts.
#include <QString>

class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

QLabel *NewLabel(QWidget *parent, const char *name, const QString &text);
// A push button 25 pixels high and at least minWidth wide.
QPushButton *NewButton(QWidget *parent, const char *name, const QString &text, const QString &hint = {},
                       int minWidth = 96);
// A 22 x 22 tool button.
QToolButton *NewToolButton(QWidget *parent, const char *name, const QString &text, const QString &hint);
