#pragma once
// The error panel of a data page: the worst error level and the list of the page's errors; and
// the colour of a page's help panel.
class QLabel;
class QObject;
class QToolButton;
class QWidget;

// The worst level in the label while the diagnostics show levels; blank otherwise.
void ShowPageErrorLevel(QLabel *label);
// The list opens under the button while it is down and closes when it comes up.
void TogglePageErrorList(QObject *page, QToolButton *button);
// The list opens under the given anchor (a click on the panel).
void ShowPageErrorList(QObject *page, QObject *anchor);
// A left-button press on the panel or on its level shape opens the page's list under the panel.
void InstallPageErrorClicks(QObject *page, QWidget *panel, QWidget *shape);
// The help panel takes the help colour of the styles (before the help window docks into it).
void PaintHelpPanel(QWidget *panel);
