#pragma once
// Named child widgets of the catalogue windows, sized for their manual layouts.
#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class TQXCustomExtCheckBox;

QLabel *NewLabel(QWidget *parent, const char *name, const QString &text);
// A push button 25 pixels high and at least minWidth wide.
QPushButton *NewButton(QWidget *parent, const char *name, const QString &text, const QString &hint = {},
                       int minWidth = 96);
// A 22 x 22 tool button.
QToolButton *NewToolButton(QWidget *parent, const char *name, const QString &text, const QString &hint);

// The "Anwendungsbereich" group of an item window: its grid and its "Wasser" box, at least
// waterMinWidth wide, which always stays checked.
struct TUsageGroup {
    QGroupBox *Group = nullptr;
    QGridLayout *Grid = nullptr;
    TQXCustomExtCheckBox *Water = nullptr;
};
TUsageGroup NewUsageGroup(QWidget *parent, const char *name, const char *waterName, int waterMinWidth);
