#pragma once
// Command-line switches.
#include <QString>
#include <QStringList>

// Looks through the parameters (without the program's own name) in order. A parameter matches
// when it equals the switch or starts with it followed by ":" or "=", ignoring case; Value is the
// text after that separator. A path that merely contains the switch text never matches.
bool FindCmdLineSwitch(const QString &switchText, QString &value, const QStringList &parameters);
// The same over the program's own command line.
bool FindCmdLineSwitch(const QString &switchText, QString &value);
