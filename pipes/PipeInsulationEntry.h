#pragma once
// The insulation entries of pipe types, their DN rows and the project default: empty (no
// insulation), "-", the symbol of an insulation catalogue item, or an efficiency in per cent
// ("70%"; a bare integer is stored with "%" added). Efficiencies lie within 0 .. 100 %: a negative
// one would scale the heat losses up instead of down.
#include <QString>

enum TInsulationEntryKind { ieEmpty, ieDash, iePercent, ieSymbol };

// The kind of a trimmed entry; for a percentage (an integer before "%", or a bare integer) its value.
TInsulationEntryKind InsulationEntryKind(const QString &text, qint32 &percent);
// The text reads as a bare integer (no "%").
bool InsulationEntryIsBareInteger(const QString &text);
// A bare integer gets "%" appended; anything else stays as entered.
QString InsulationEntryToStore(const QString &text);
// A percentage entry within 0 .. 100; else the check result 519837 (shown when asked) and false.
bool CheckInsulationPercent(const QString &text, bool show);
// A percentage right-aligned in four characters followed by "%"; other entries as entered.
QString InsulationEntryDisplay(const QString &text);
