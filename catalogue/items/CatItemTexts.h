#pragma once
// Small text routines of the catalogue items: the symbol part of a stored reference, the display
// text of a reference, the compact form of a long text and the translation of old extended types.
#include <QString>

class TCustomCat;
class TObjectStream;

// Reads one string and keeps the part before the first TAB.
QString ReadSymbolField(TObjectStream &stream);
// The part of a text before the first TAB, or the whole text.
QString SymbolPartOf(const QString &text);
// The display text of a reference "symbol" or "symbol TAB display symbol": the display symbol of
// the catalogue's item of that symbol (case ignored); else the part after the TAB, or the whole
// text when it has none. Empty for an empty text or a lone TAB.
QString SymbolRefDisplayText(const QString &text, TCustomCat *cat);
// Texts of up to 20 characters are kept; a longer one loses every blank, "-", "/" and "\" and is
// cut to its first 20 characters.
QString CompactText(const QString &text);
constexpr int KCompactTextLength = 20;
// 10014, 11014, ... 15014 become 10117, 11117, ... 15117; every other value is kept.
qint32 TranslateOldExtendedType(qint32 typExt);
