/*
 * Finds the first parameter that carries a switch; the short overload strips the program name and
 * hands over to the other one.
 */
#include "lib/settings/CommandLine.h"

#include <QCoreApplication>

bool FindCmdLineSwitch(const QString &switchText, QString &value, const QStringList &parameters)
{
    value.clear();
    if (switchText.isEmpty())
        return false;
    for (const QString &parameter : parameters) {
        if (!parameter.startsWith(switchText, Qt::CaseInsensitive))
            continue;
        if (parameter.size() == switchText.size())
            return true;
        // For the switch "-log", "-log=x" gives "x", while "-logfile=x" has "f" here and the
        // search goes on.
        const QChar next = parameter.at(switchText.size());
        if (next == QLatin1Char(':') || next == QLatin1Char('=')) {
            value = parameter.mid(switchText.size() + 1);
            return true;
        }
    }
    return false;
}

bool FindCmdLineSwitch(const QString &switchText, QString &value)
{
    QStringList parameters = QCoreApplication::arguments();
    if (!parameters.isEmpty())
        parameters.removeFirst();
    return FindCmdLineSwitch(switchText, value, parameters);
}
