#pragma once
// Preset values of valves: the search for a round preset between two catalogue presets, and the
// labels of presets, which are numbers (2.5) or short texts (N, 1/2) packed into negative reals.
#include <QString>

// The rounding steps of the preset search, coarsest first; the search stops at its finest step.
constexpr double KPresetStepFinest = 0.05;
constexpr double KPresetStepFinest2 = 0.025;

// The coarsest round preset between (preset A, value A) and (preset B, value B), on the line
// through them, whose value lies within the relative tolerance of the target: with Above the
// search starts from the end point whose value is the larger one and rounds towards it, else from
// the smaller. The steps 100, 75, 50, 25, 20, 10, 5, 2.5, 2, 1, 0.75, 0.5, 0.25, 0.2, 0.1, 0.05,
// 0.025 are tried down to the finest step; the last candidate is the answer when none is close
// enough. The value of the answer is written back in place of the target; the preset is returned.
// Equal presets or equal values give preset A and leave the target.
double FindPresetByStep(double &value, double tolerance, double presetA, double presetB, double valueA, double valueB,
                        bool above, double finestStep = KPresetStepFinest);
// The search on kv: at or above, and at or below the required kv.
double PresetForKvAbove(double &kv, double tolerance, double presetA, double presetB, double kvA, double kvB,
                        double finestStep = KPresetStepFinest);
double PresetForKvBelow(double &kv, double tolerance, double presetA, double presetB, double kvA, double kvB,
                        double finestStep = KPresetStepFinest);

// The label as a preset number: a number ("." as separator) as it stands; a blank text the
// undefined real; any other text -sum((code(c_i) - 32) * 100^(i-1)) over its characters (codes
// outside 32..131 count as 131), so labels of up to 7 characters come back exactly.
double PackPresetLabel(const QString &text);
// PackPresetLabel; always true.
bool ParsePresetLabel(const QString &text, double &value);
// The preset number as a label, padded with spaces to the width or cut to it (width 0 or less:
// not padded): a number in at most 4 characters without trailing zeros ("2.5", "3"), a packed
// text unpacked ("N     " for width 6), the undefined real as spaces.
QString FormatPresetLabel(int width, double value);
