/*
 * Finds a round preset on the line between two catalogue presets, and turns preset labels into
 * numbers and back. The two kv searches only fix the direction of FindPresetByStep, whose value
 * argument is the target on entry and the value of the returned preset on exit. PackPresetLabel
 * stores text as a negative real, and FormatPresetLabel unpacks whatever is below zero.
 */
#include "valves/items/PresetValues.h"

#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextLayout.h"

#include <QLocale>
#include <array>
#include <cmath>

namespace {

constexpr std::array<double, 17> KSteps{100, 75, 50, 25, 20, 10, 5, 2.5, 2, 1, 0.75, 0.5, 0.25, 0.2, 0.1, 0.05, 0.025};

double OnLine(double preset, double presetA, double presetB, double valueA, double valueB)
{
    return valueB + (valueA - valueB) * (preset - presetB) / (presetA - presetB);
}

double RelativeDeviation(double value, double target) { return std::fabs(value - target) / target; }

} // namespace

double FindPresetByStep(double &value, double tolerance, double presetA, double presetB, double valueA, double valueB,
                        bool above, double finestStep)
{
    if (presetA == presetB || valueA == valueB)
        return presetA;
    const double target = value;
    // The exact preset for the target, before rounding. Presets 5 and 1 with kv 2.5 and 0.5 and a
    // target of 1.3 give 2.6; searching above with tolerance 0.2, step 2 gives preset 4 (kv 2, too
    // far off) and step 1 gives 3 (kv 1.5, accepted).
    const double r = presetB + (presetA - presetB) * (target - valueB) / (valueA - valueB);
    // The end point the search starts from: the larger value when the answer lies above the
    // target, the smaller when below.
    const bool fromA = (valueA > valueB) == above;
    double preset = fromA ? presetA : presetB;
    double found = fromA ? valueA : valueB;
    // Signed: when the target lies beyond the starting end, this is negative, the loop is skipped
    // and that end is the answer.
    const double off = above ? (found - target) / target : (target - found) / target;
    if (off > tolerance) {
        // Towards the starting end: up when it is the larger preset.
        const bool roundUp = fromA == (presetA > presetB);
        for (size_t i = 0; i < KSteps.size(); ++i) {
            const double step = KSteps[i];
            // The small slack keeps a step equal to the finest one in the search despite rounding
            // errors.
            if (i > 0 && step < finestStep * (1.0 - 1e-9))
                break;
            preset = roundUp ? RoundUpToStep(r, step) : TruncToStep(r, step);
            found = OnLine(preset, presetA, presetB, valueA, valueB);
            if (RelativeDeviation(found, target) <= tolerance)
                break;
        }
    }
    value = found;
    return preset;
}

double PresetForKvAbove(double &kv, double tolerance, double presetA, double presetB, double kvA, double kvB,
                        double finestStep)
{
    return FindPresetByStep(kv, tolerance, presetA, presetB, kvA, kvB, true, finestStep);
}

double PresetForKvBelow(double &kv, double tolerance, double presetA, double presetB, double kvA, double kvB,
                        double finestStep)
{
    return FindPresetByStep(kv, tolerance, presetA, presetB, kvA, kvB, false, finestStep);
}

double PackPresetLabel(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return UndefReal;
    // Otherwise "1,000" would be read as the number 1000 instead of being packed as text.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = c.toDouble(t, &ok);
    // The words "inf" and "nan" also parse as numbers; they are packed as text.
    if (ok && std::isfinite(number))
        return number;
    // Two decimal digits per character, the first character lowest: "1/2" gives 17, 15 and 18,
    // packed as -181517.
    double packed = 0;
    double weight = 1;
    for (const QChar c : t) {
        const int code = c.unicode();
        const int digits = code < 32 || code > 131 ? 99 : code - 32;
        // A space adds nothing (and never 0 times an overflowed weight).
        if (digits != 0)
            packed += digits * weight;
        weight *= 100;
    }
    return -packed;
}

bool ParsePresetLabel(const QString &text, double &value)
{
    value = PackPresetLabel(text);
    return true;
}

QString FormatPresetLabel(int width, double value)
{
    QString text;
    // Infinity has to stop here, because the unpacking loop below would never end on it.
    if (IsUndefinedReal(value) || !std::isfinite(value)) {
        text = QString(6, QLatin1Char(' '));
    } else if (value >= 0) {
        text = FormatRealFit(4, value);
        // Labels are read with "." whatever separator the screen shows.
        text.replace(DecimalSeparator(), QLatin1Char('.'));
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
    } else {
        double m = std::fabs(std::nearbyint(value));
        // Takes the lowest pair first, which restores the reading order: 181517 yields "1", "/"
        // and "2".
        while (m >= 1) {
            const double pair = std::fmod(m, 100.0);
            text += QChar(char16_t(int(pair) + 32));
            m = std::floor(m / 100.0);
        }
        text = text.leftJustified(6, QLatin1Char(' '));
    }
    if (width <= 0)
        return text.trimmed();
    return PadTextRight(text, width, true);
}
