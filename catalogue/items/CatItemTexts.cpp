/*
 * Splits and shortens the texts that catalogue items store, where a reference is a symbol,
 * optionally followed by a TAB and a display symbol.
 */
#include "catalogue/items/CatItemTexts.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/streams/ObjectStream.h"

QString ReadSymbolField(TObjectStream &stream) { return SymbolPartOf(stream.ReadString()); }

QString SymbolPartOf(const QString &text)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

QString SymbolRefDisplayText(const QString &text, TCustomCat *cat)
{
    if (text.isEmpty() || text == QLatin1String("\t"))
        return {};
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    const QString symbol = tab < 0 ? text : text.left(tab);
    // A blank symbol is not looked up, so a TAB followed by "A 1" gives "A 1"; without a catalogue
    // or a matching item the stored text is used as well.
    if (cat && !symbol.trimmed().isEmpty())
        if (TCatItem *item = cat->FindBySymbol(symbol, false))
            return item->GetDisplaySymbol();
    return tab < 0 ? text : text.mid(tab + 1);
}

QString CompactText(const QString &text)
{
    // Short texts return before the filter, so "AB-12" keeps its hyphen; 24 characters with 3
    // hyphens shrink to 21 and are cut to 20.
    if (text.size() <= KCompactTextLength)
        return text;
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('-') && c != QLatin1Char('/') && c != QLatin1Char('\\'))
            compact.append(c);
    return compact.left(KCompactTextLength);
}

qint32 TranslateOldExtendedType(qint32 typExt)
{
    switch (typExt) {
    case 10014: case 11014: case 12014: case 13014: case 14014: case 15014:
        return typExt + 103;
    default:
        return typExt;
    }
}
