/*
 * Turns the measures of size rows into size texts, unique symbols and a list of pipe spacings. A
 * text typed into the row wins over one computed from its measures. The spacing list is written
 * into the element, replacing what was there.
 */
#include "underfloor/UFElementSizeFields.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextFormat.h"

#include <QVariantList>

QString UFDimensionsText(qint32 unitSize, std::initializer_list<double> values, const char *metres,
                         const char *centimetres, const char *millimetres)
{
    double scale = 1;
    const char *format = nullptr;
    switch (unitSize) {
    case UFUnit::M: format = metres; break;
    // Values are held in metres, so 0.05 becomes 5 here and 50 in the millimetre case.
    case UFUnit::Cm: format = centimetres, scale = 100; break;
    case UFUnit::Mm: format = millimetres, scale = 1000; break;
    default: return {};
    }
    QVariantList args;
    for (double v : values) {
        // One undefined measure drops the whole text, so no partial size is shown.
        if (IsUndefinedReal(v))
            return {};
        args.append(v * scale);
    }
    return Format(QString::fromUtf8(format), args);
}

QString UFRowSizeText(const TCustomElementMatItemSize &row, std::initializer_list<double> values, const char *metres,
                      const char *centimetres, const char *millimetres)
{
    if (!IsBlankText(row.GetD_Size()))
        return row.GetD_Size();
    return UFDimensionsText(row.GetUnitSize(), values, metres, centimetres, millimetres);
}

QString UFRowUniqueSymbol(const TCustomElementMatItemSize &row, std::initializer_list<double> values)
{
    QString symbol = row.GetElement() ? row.GetElement()->GetUniqueSymbol() : QString();
    bool first = true;
    for (double v : values) {
        if (!first)
            symbol += QLatin1Char('/');
        symbol += FloatToGeneral(v);
        first = false;
    }
    return symbol;
}

void ListUFRowSpacings(TCustomCatElementMatItem &element, const TCustomElementMatItemSize &row, double tMin, double tMax,
                       double tStep, qint64 warning)
{
    constexpr double KSpacingTolerance = 0.001;
    // Cleared before the range is checked, so a refused row does not leave the previous row's
    // spacings behind.
    element.ClearSpacingTexts();
    if (IsUndefinedReal(tMin) || IsUndefinedReal(tStep) || !(tStep > 0)) {
        // Counting up by nothing would never reach the largest spacing.
        WarningBoxFmt(warning, {element.GetDisplaySymbol(), row.GetCatSymbol()});
        return;
    }
    const double last = tMax + KSpacingTolerance;
    for (qint32 i = 0; i < KMostUFRowSpacings; ++i) {
        // Computed from the index instead of summed up, so rounding errors do not build up. With
        // 0.10 to 0.30 in steps of 0.05 this gives five spacings, and the tolerance keeps the last
        // one if it lands a hair above 0.30.
        const double value = tMin + i * tStep;
        if (!(value <= last))
            break;
        element.AddSpacingText(UFSpacingText(value));
    }
}
