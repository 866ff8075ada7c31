/*
 * Small numeric helpers that keep no state between calls. Many treat UndefReal and UndefInt as "no
 * value", recognised by exact comparison, and either pass the marker on or leave that operand out.
 * The two nearest-value roundings share RoundToInt64, which also settles their range. The geometry
 * is layered: DistancePointSegment asks PerpendicularFoot for the foot, which combines
 * DistancePointLine with the side given by IsLeftTurn, and then tests that foot with
 * IsPointOnSegment.
 */
#include "lib/numbers/NumericFunctions.h"

#include "lib/numbers/UndefinedValues.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A power of two, hence exact as a double, whereas 2^63 - 1 is not. That is why the upper bound is
// tested with "<" and the lower with ">=".
constexpr double Two63 = 9223372036854775808.0;

// Round to the nearest integer, halves to even, as a 64-bit value; out of range gives -2^63.
double RoundToInt64(double q, bool &inRange)
{
    // Uses the current rounding mode, by default nearest with ties to even: 2.5 gives 2 and 3.5
    // gives 4.
    const double r = std::nearbyint(q);
    inRange = std::isfinite(r) && r >= -Two63 && r < Two63;
    return inRange ? r : -Two63;
}

} // namespace

double RoundToStep(double value, double step)
{
    if (value == UndefReal)
        return value;
    bool inRange = false;
    return step * RoundToInt64(value / step, inRange);
}

double RoundToDigits(double value, quint8 digits)
{
    if (value == UndefReal)
        return value;
    const double p = std::nearbyint(std::pow(10.0, digits));
    bool inRange = false;
    const double r = RoundToInt64(value * p, inRange);
    // A scaled value outside the 64-bit range yields UndefReal: 1e17 with two digits scales to
    // 1e19, beyond about 9.22e18.
    return inRange ? r / p : UndefReal;
}

double TruncToStep(double value, double step)
{
    if (value == UndefReal)
        return value;
    // The slightly smaller divisor lifts quotients that fall just short of a whole number. 0.3 /
    // 0.1 comes out just below 3 and would be cut to 2; with the reduced step it is about
    // 3.0000003 and gives 3.
    const double q = std::trunc(value / (step - 1e-8));
    return std::isfinite(q) ? step * q : UndefReal;
}

double RoundUpToStep(double value, double step)
{
    if (value == UndefReal)
        return value;
    // With a step of 5, 10.4 gives 2.08 + 0.9 = 2.98 and stays at 10, while 10.6 gives 3.02 and
    // rises to 15.
    const double q = std::trunc(value / step + 0.9);
    return std::isfinite(q) ? step * q : UndefReal;
}

double WholePiecesFor(double need, double size)
{
    // The negated comparisons also send NaN to 0.
    if (need == UndefReal || size == UndefReal || !(need > 0) || !(size > 0))
        return 0.0;
    const double q = need / size;
    if (!std::isfinite(q) || q >= 9007199254740992.0)
        return std::ceil(q);
    const double r = std::nearbyint(q);
    // A quotient of 3.000000001 is within 3e-9 of 3 and counts as 3 pieces, not 4. Requiring r >=
    // 1 keeps a tiny positive need from becoming 0 pieces; it is rounded up to 1.
    if (r >= 1 && std::fabs(q - r) <= 1e-9 * r)
        return r;
    return std::ceil(q);
}

// The failure value equals -2147483646 when read as signed, the lower end of the accepted range,
// so the two cannot be told apart. NaN fails both comparisons and gives it too.
qint32 RealToIntChecked(double value)
{
    const double r = std::nearbyint(value);
    if (r >= -2147483646.0 && r <= 2147483646.0)
        return qint32(r);
    return qint32(0x80000002u);
}

// Reads the exponent from the printed form, so rounding to 12 digits counts: 999.9999999999999
// prints as 1.00000000000E+03 and gives 3.
int DecimalExponent(double value)
{
    if (value == 0 || !std::isfinite(value))
        return 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.11E", value);
    const char *e = std::strchr(buf, 'E');
    return e ? std::atoi(e + 1) : 0;
}

qint32 Word16ToInt(quint16 value)
{
    return value == 0xFFFF ? UndefInt : qint32(value);
}

void ZeroToUndefinedReal(double &value)
{
    if (value == 0)
        value = UndefReal;
}

void ZeroToUndefinedInt(qint32 &value)
{
    if (value == 0)
        value = UndefInt;
}

double MaxDefinedReal(double a, double b)
{
    if (a == UndefReal)
        return b;
    if (b == UndefReal)
        return a;
    return a >= b ? a : b;
}

// The undefined marker is a large negative number and would win against ordinary values if it were
// compared like them.
double MinDefinedReal(double a, double b)
{
    if (a == UndefReal)
        return b;
    if (b == UndefReal)
        return a;
    return a <= b ? a : b;
}

qint32 MaxDefinedInt(qint32 a, qint32 b)
{
    if (a == UndefInt)
        return b;
    if (b == UndefInt)
        return a;
    return a >= b ? a : b;
}

qint32 MinDefinedInt(qint32 a, qint32 b)
{
    if (a == UndefInt)
        return b;
    if (b == UndefInt)
        return a;
    return a <= b ? a : b;
}

quint32 MaxUnsigned(quint32 a, quint32 b)
{
    return a >= b ? a : b;
}

// Values of x outside x1..x2 are extrapolated, not clamped.
double InterpolateLinear(double x, double x1, double x2, double y1, double y2)
{
    if (x1 == x2)
        return UndefReal;
    return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

double InterpolateTable(const double *xs, const double *ys, int count, double x)
{
    if (count < 1 || !xs || !ys)
        return UndefReal;
    int i = 0;
    // Stops at the first entry not below x. With xs 0, 10, 20 and x = 12 that is index 2, so the
    // result lies a fifth of the way from ys[1] to ys[2].
    while (i < count && xs[i] < x)
        ++i;
    if (i == 0)
        return ys[0];
    if (i == count)
        return ys[count - 1];
    if (xs[i - 1] == xs[i])
        return ys[i];
    return ys[i - 1] + (ys[i] - ys[i - 1]) * (x - xs[i - 1]) / (xs[i] - xs[i - 1]);
}

double PolynomialValue(std::span<const double> coefficients, double x)
{
    double sum = 0;
    double power = 1;
    for (double c : coefficients) {
        if (c != UndefReal)
            sum += c * power;
        // Runs for undefined coefficients too, so later ones keep their power: 2, undefined, 3 at
        // x = 2 gives 2 + 3 * 4 = 14.
        power *= x;
    }
    return sum;
}

// For A = (0, 0), B = (10, 0) and P = (0, -5) the test is 0 > -50, true. A point exactly on the
// line gives false.
bool IsLeftTurn(double x, double y, double x1, double y1, double x2, double y2)
{
    return (x - x1) * (y2 - y1) > (x2 - x1) * (y - y1);
}

double DistancePointLine(double x, double y, double x1, double y1, double x2, double y2)
{
    // A vertical line has no finite slope. A = B also ends here and gives only the horizontal
    // distance; PerpendicularFoot rules that case out before calling.
    if (x1 == x2)
        return std::fabs(x1 - x);
    const double k = (y2 - y1) / (x2 - x1);
    const double m = (x2 * y1 - x1 * y2) / (x2 - x1);
    return std::fabs(k * x - y + m) / std::sqrt(k * k + 1);
}

double PerpendicularFoot(double x, double y, double x1, double y1, double x2, double y2, double &footX,
                         double &footY)
{
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (length == 0 || !std::isfinite(length)) {
        footX = UndefReal;
        footY = UndefReal;
        return UndefReal;
    }
    const double d = DistancePointLine(x, y, x1, y1, x2, y2);
    const double ux = (x2 - x1) / length;
    const double uy = (y2 - y1) / length;
    // The distance carries no sign, so the side decides which way to step along the normal. For A
    // = (0, 0), B = (10, 0) and P = (3, -5), d is 5 and the foot is (3, -5 + 5) = (3, 0).
    if (IsLeftTurn(x, y, x1, y1, x2, y2)) {
        footX = x - uy * d;
        footY = y + ux * d;
    } else {
        footX = x + uy * d;
        footY = y - ux * d;
    }
    return d;
}

bool IsPointOnSegment(double x, double y, double x1, double y1, double x2, double y2)
{
    const double cross = x2 * y1 + x1 * y + x * y2 - y1 * x - x2 * y - x1 * y2;
    // The cross product is the distance from the line times the segment length, so the allowed
    // distance shrinks with length: 0.0001 for a segment of length 10.
    if (std::fabs(cross) > 0.001)
        return false;
    return x >= MinDefinedReal(x1, x2) && x <= MaxDefinedReal(x1, x2) && y >= MinDefinedReal(y1, y2)
        && y <= MaxDefinedReal(y1, y2);
}

double DistancePointSegment(double x, double y, double x1, double y1, double x2, double y2, double &footX,
                            double &footY, bool &onSegment)
{
    onSegment = false;
    const double d = PerpendicularFoot(x, y, x1, y1, x2, y2, footX, footY);
    // When A = B the distance is undefined, so control falls through to the end points, which also
    // replace the undefined foot.
    if (d != UndefReal && IsPointOnSegment(footX, footY, x1, y1, x2, y2)) {
        onSegment = true;
        return d;
    }
    const double toA = std::hypot(x - x1, y - y1);
    const double toB = std::hypot(x - x2, y - y2);
    if (toB >= toA) {
        footX = x1;
        footY = y1;
        return toA;
    }
    footX = x2;
    footY = y2;
    return toB;
}
