#pragma once
// The user-variables dialog of a variables catalogue, as the in-cell editor opens it. The catalogue
// layer installs the selector at start-up (RegisterCatalogueWindows); without one nothing is chosen.
#include <QString>
#include <functional>

class QObject;
class QWidget;

// True with the chosen variable's symbol.
using TVariableSelector = std::function<bool(QObject *varCat, QWidget *control, QString &symbol)>;
TVariableSelector &VariableSelector();
