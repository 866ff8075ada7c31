#pragma once
// Direct entries where a valve symbol is expected: "KV=2.5" (kv, m3/h), "DP=350" (pressure drop,
// Pa) or "DZT=5" (loss coefficient zeta), each with a number or a formula over the user
// variables; and the display of their values. Failures go to the last check result, never to a box.
#include <QString>

class TFieldVariables;

// True with the value when the text is an entry of that kind (prefix matched without case) with a
// valid value. Out of range (kv and zeta 0.01 .. 1,000,000; dp 0 .. 500,000): false with check
// kind 6, the limits, value kind 7 and the value in the last check result. No value behind the
// prefix: true with the undefined value unless one is required (then false, check kind 1). A value
// that is no number and no valid formula: false. Nothing is shown. Without variables only plain
// numbers and formulas without variables are read.
bool ParseKvEntry(const QString &text, bool valueRequired, TFieldVariables *variables, double &value);
bool ParseDpEntry(const QString &text, bool valueRequired, TFieldVariables *variables, double &value);
bool ParseDztEntry(const QString &text, bool valueRequired, TFieldVariables *variables, double &value);

// Width 7: kv below 100 with three decimals, below 10,000 with two, else none; dp with the given
// decimals; zeta with one. Undefined gives seven spaces.
QString FormatKvValue(double value);
QString FormatDpValue(int decimals, double value);
QString FormatDztValue(double value);

// The length of the entry prefix at the start of a text ("KV=" and "DP=" 3, "DZT=" 4, case
// ignored); 0 for other texts.
int EntryPrefixLength(const QString &text);
