#pragma once
// The Windows fonts that the program's windows, tables, drawings and printouts name, and the free
// fonts that stand for them, chosen so that screens and printouts look the same on every machine:
// the metric-compatible Liberation fonts for Arial, Times New Roman and Courier New, DejaVu Sans for
// the interface fonts Tahoma, Verdana and MS Sans Serif. A machine that has the Windows font itself
// uses it (the metrics are the same).
#include <QString>
#include <utility>
#include <vector>

class QFont;

// Windows name, free font.
const std::vector<std::pair<QString, QString>> &FontSubstitutes();
// Makes each free font the substitute of its Windows name (QFont::insertSubstitution).
void InstallFontSubstitutes();
// The family to ask for: the Windows font when the machine has it, else the free font that stands
// for it (the same face the substitution gives, without Qt resolving the missing name for every
// script first); a family without a substitute as it is.
QString InstalledOrSubstitute(const QString &windows);
// The font's size in whole points, as a window font's size is read: a font given in pixels counts
// at 96 pixels an inch (11 pixels are 8 points).
int FontSizeInPoints(const QFont &font);
