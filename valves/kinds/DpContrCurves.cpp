/*
 * Evaluates built-in controller curves from two sets of constant tables picked by DN index. The
 * line functions work along straight lines through two given points, and LineCurveSetting searches
 * the six lines of a DN for the setting that reaches a pressure difference. The flow functions
 * evaluate curves with three coefficients, and FlowCurveXp places a flow between the minimum,
 * nominal and maximum curve. No state is kept, so the calls may come in any order.
 */
#include "valves/kinds/DpContrCurves.h"

#include "lib/numbers/UndefinedValues.h"

#include <array>
#include <cmath>

namespace {

bool Def(double v) { return !IsUndefinedReal(v); }

// dP1, dP0, Q0, Q1 of one line.
struct TLine {
    // The line runs through the points (Q0, Dp0) and (Q1, Dp1), with Dp0 the higher pressure
    // difference at the lower flow.
    double Dp1, Dp0, Q0, Q1;
};
using TLineTable = std::array<TLine, 6>;

constexpr std::array<TLineTable, 5> KLines{{
    // DN indexes 0 to 2
    {{{3.431, 7.41, 0.048, 0.5005},
      {9.262, 12.83, 0.0768, 0.6101},
      {13.448, 17.839, 0.1097, 0.8282},
      {18.525, 23.053, 0.1097, 0.957},
      {22.642, 27.925, 0.1179, 1.1024},
      {27.719, 32.864, 0.1179, 1.1956}}},
    // 3
    {{{4.171, 6.427, 0.1686, 1.7811},
      {9.641, 12.855, 0.2427, 2.4557},
      {14.974, 17.915, 0.2838, 2.9986},
      {18.94, 24.342, 0.3414, 3.4922},
      {24.41, 29.675, 0.399, 3.8953},
      {29.47, 36.308, 0.3784, 4.138}}},
    // 4
    {{{3.973, 7.808, 0.1525, 1.5742},
      {7.808, 12.877, 0.2184, 2.2459},
      {12.74, 17.945, 0.239, 2.8516},
      {18.904, 24.384, 0.2637, 3.408},
      {24.384, 29.726, 0.3379, 3.8407},
      {29.178, 35.959, 0.3709, 4.1786}}},
    // 5
    {{{3.214, 9.223, 0.1647, 1.8778},
      {8.314, 14.009, 0.2649, 3.0951},
      {13.24, 19.109, 0.3396, 3.9134},
      {18.026, 24.175, 0.4448, 4.618},
      {23.022, 29.31, 0.5161, 5.2122},
      {27.913, 33.956, 0.5535, 5.7301}}},
    // 6
    {{{4.869, 8.827, 0.6828, 3.4892},
      {8.897, 14.151, 0.7984, 4.793},
      {13.73, 20.665, 0.8441, 6.078},
      {18.634, 25.569, 0.9005, 7.0081},
      {24.588, 32.084, 0.9435, 8.2124},
      {30.473, 38.284, 1.0188, 8.9866}}},
}};

// DN indexes 0 to 2 share the first table and 3 to 6 take tables 1 to 4, so dn 5 gives 5 - 2 = 3.
const TLineTable *LinesOf(quint8 dn)
{
    if (dn <= 2)
        return &KLines[0];
    if (dn <= 6)
        return &KLines[size_t(dn - 2)];
    return nullptr;
}

// a, b, c of the minimum, nominal and maximum flow.
struct TCurve {
    double A, B, C;
};
using TCurveSet = std::array<TCurve, 3>;

constexpr std::array<TCurveSet, 5> KFamily1{{
    {{{-2.7211e-5, 0.013197199, 0.485983456}, {-4.739e-4, 0.2473863, 7.6499311}, {-6.639e-4, 0.3544967, 11.4447381}}},
    {{{-2.9763e-5, 0.017133133, 0.344480258}, {-6.871e-4, 0.3758702, 12.2286175}, {-0.0010442, 0.5503005, 17.4795672}}},
    {{{-3.1458e-5, 0.020696413, 0.673374613}, {-0.001249, 0.667977, 22.2609219}, {-0.0017564, 0.9439488, 33.2155143}}},
    {{{-7.2378e-5, 0.035202, 0.109224898}, {-0.001673, 0.8738165, 29.4078168}, {-0.0023881, 1.2644392, 42.9714436}}},
    {{{-6.239e-6, 0.027326683, 0.252886201}, {-0.0019511, 1.0297383, 34.8759048}, {-0.0030432, 1.5274659, 49.7448232}}},
}};

constexpr std::array<TCurveSet, 3> KFamily2{{
    {{{-3.0621e-5, 0.015371117, 0.277789894}, {-4.174e-4, 0.2341245, 8.2577658}, {-5.743e-4, 0.334775, 12.2498331}}},
    {{{-2.2033e-5, 0.015512342, 0.67641344}, {-7.7e-6, 0.2516008, 18.6393631}, {-8.983e-4, 0.512394, 19.7761249}}},
    {{{-3.2141e-5, 0.021112324, 0.770664243}, {-0.001057, 0.6209871, 25.0296334}, {-0.0014411, 0.8654726, 37.781399}}},
}};

const TCurveSet *CurvesOf(int family, quint8 dn)
{
    // Tested before the subtraction, as a negative difference would turn into a huge size_t.
    if (dn < 7)
        return nullptr;
    const size_t i = size_t(dn - 7);
    if (family == 1 && i < KFamily1.size())
        return &KFamily1[i];
    if (family == 2 && i < KFamily2.size())
        return &KFamily2[i];
    return nullptr;
}

} // namespace

double LineCurveValue(quint8 dn, int settingIndex, double q)
{
    const TLineTable *lines = LinesOf(dn);
    if (!lines || settingIndex < 0 || settingIndex > 5 || !Def(q))
        return UndefReal;
    const TLine &l = (*lines)[size_t(settingIndex)];
    // Flows outside Q0 to Q1 are extrapolated, not clamped. For dn 0 and setting index 0, a flow
    // of 0.048 gives 7.41 and one of 0.5005 gives 3.431.
    return l.Dp0 + (l.Dp1 - l.Dp0) * (q - l.Q0) / (l.Q1 - l.Q0);
}

double LineCurveLowest(quint8 dn, double q) { return LineCurveValue(dn, 0, q); }

double LineCurveHighest(quint8 dn, double q) { return LineCurveValue(dn, 5, q); }

double LineCurveSetting(quint8 dn, double q, double dp)
{
    if (!LinesOf(dn) || !Def(q) || !Def(dp))
        return UndefReal;
    double previous = UndefReal;
    for (int i = 0; i < 6; ++i) {
        const double value = LineCurveValue(dn, i, q);
        // The tolerance of 0.001 lets a dp that lies on a line count as reached despite rounding.
        if (value >= dp - 0.001) {
            if (i == 0)
                return 5;
            // Line i stands for setting 5 * (i + 1), so 5 * i is the setting of the line before.
            // For dn 0, q 0.1097 and dp 15 the first three lines give 6.87, 12.61 and 17.84; the
            // result is 10 + 5 * 2.39 / 5.23, about 12.29.
            const double from = 5.0 * i;
            return from + 5.0 * (dp - previous) / (value - previous);
        }
        previous = value;
    }
    // No line reaches dp, so the highest setting is the answer; a dp below the first line ends at
    // 5 in the same way.
    return 30;
}

double FlowCurveValue(int family, quint8 dn, TDpFlowCurve curve, double x)
{
    const TCurveSet *set = CurvesOf(family, dn);
    if (!set)
        return 0;
    if (!Def(x))
        x = family == 1 ? 20.0 : 40.0;
    const TCurve &c = (*set)[size_t(curve)];
    return c.A * std::sqrt(x) + c.B * x + c.C;
}

double FlowCurveXp(int family, quint8 dn, double q, double dpst)
{
    const double qmin = FlowCurveValue(family, dn, TDpFlowCurve::Minimum, dpst);
    const double qnom = FlowCurveValue(family, dn, TDpFlowCurve::Nominal, dpst);
    const double qmax = FlowCurveValue(family, dn, TDpFlowCurve::Maximum, dpst);
    if (!Def(q))
        return UndefReal;
    // A flow of qmin gives 12.5, the nominal flow 0 and qmax -12.5. Each side is scaled by its own
    // span, because the nominal curve need not lie halfway.
    if (q < qnom)
        return (qnom - q) / (qnom - qmin) * 12.5;
    if (q > qnom)
        return -(q - qnom) / (qmax - qnom) * 12.5;
    return 0;
}
