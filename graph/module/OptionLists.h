#pragma once
// Option words shown as lists of short codes: bit n of the word is the look-up entry with id n,
// whose IdStr is its code ("SX;SY"). A set bit without an entry shows as its number.
#include <QString>

class TCustomLookUp;

QString OptionsListText(const TCustomLookUp &codes, qint32 bits);
// Reads a semicolon-separated list (codes trimmed, case ignored, numbers taken as bit numbers
// 0 .. 31). Stops at the first part that is neither: false, with that part in Unknown and the bits
// of the parts before it in Bits.
bool ParseOptionsList(const TCustomLookUp &codes, const QString &text, qint32 &bits, QString &unknown);
