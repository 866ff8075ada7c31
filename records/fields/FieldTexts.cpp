/*
 * Fits field texts to a column width and prepares units for display. Plain texts go to the layout
 * helpers by alignment, while texts with markup are measured without it and are padded but not
 * cut. The functions keep no state.
 */
#include "records/fields/FieldTexts.h"

#include "lib/text/TextLayout.h"
#include "lib/text/TextMarkup.h"

QString FitTextToWidth(const QString &text, int width, TAlignmentEx alignment)
{
    switch (alignment) {
    case TAlignmentEx::taRightJustify:
        return PadTextLeft(text, width, true);
    case TAlignmentEx::taCenter:
        return CenterText(text, width);
    case TAlignmentEx::taNoJustify:
        return PadOrCutRight(text, width);
    default:
        return PadTextRight(text, width, true);
    }
}

QString ReplaceUnitsPlaceholder(const QString &text, const QString &units)
{
    if (!text.contains(QLatin1String("%U"), Qt::CaseInsensitive))
        return text;
    // With the units "kg", both "%U" and "%u" become "kg!=".
    return QString(text).replace(QStringLiteral("%U"), units + QStringLiteral("!="), Qt::CaseInsensitive);
}

QString PlainUnits(const QString &units)
{
    return MarkupToUnicode(units, false);
}

QString PadMarkupText(const QString &text, int width, TAlignmentEx alignment)
{
    const QString trimmed = text.trimmed();
    const int d = width - int(MarkupToUnicode(trimmed, true).length());
    // An unjustified text goes back as it came, with its outer blanks and without padding.
    if (alignment == TAlignmentEx::taNoJustify)
        return text;
    if (d <= 0)
        return trimmed;
    switch (alignment) {
    case TAlignmentEx::taRightJustify:
        return SpaceText(d) + trimmed;
    case TAlignmentEx::taCenter:
        // An odd remainder puts the extra blank on the left: d = 5 gives three before and two
        // after.
        return SpaceText((d + 1) / 2) + trimmed + SpaceText(d / 2);
    default:
        return trimmed + SpaceText(d);
    }
}

// ------------------------------------------------------------------ captions and units

// ------------------------------------------------------------------ value texts

// ------------------------------------------------------------------ setting texts

// ------------------------------------------------------------------ hints
