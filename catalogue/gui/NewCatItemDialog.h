#pragma once
// The body of the catalogues' new-item dialogs: the list of kinds above OK, cancel and help (help
// asks for the dialog's context help); a double click on a line that can be chosen confirms. The
// line chosen last is kept as setting "Index" under the dialog's name.
#include <QString>

class QDialog;
class QListWidget;
class QPushButton;

// Lays out the dialog's list (named listName, answered) and its buttons Btn_OK, Btn_Cancel, Btn_Help.
QListWidget *BuildNewCatItemDialog(QDialog *dialog, const QString &listName, QPushButton *&ok, QPushButton *&cancel,
                                   QPushButton *&help, const QString &cancelCaption = QStringLiteral("Abbrechen"),
                                   const QString &helpCaption = QStringLiteral("Hilfe"));
// Opens the filled list on the line chosen last, on fallback when none is kept or it lies outside.
void SelectLastChosenLine(QListWidget *list, const QString &section, int fallback);
// Keeps the chosen line; nothing without one.
void KeepChosenLine(const QListWidget *list, const QString &section);
