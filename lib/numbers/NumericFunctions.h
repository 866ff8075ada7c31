#pragma once
// Rounding, range-checked conversion, interpolation, undefined-aware minimum and maximum,
// polynomials and plane geometry of a point against a line or segment. Undefined operands are the
// real -1e17 and the integer 0x80000001.
#include <QtGlobal>
#include <span>

// Step x round(Value / Step), halves to even; the undefined real stays. A quotient beyond the
// 64-bit range counts as -2^63.
double RoundToStep(double value, double step);
// round(Value x 10^Digits) / 10^Digits, halves to even; the undefined real stays, and so does
// every value whose scaled form leaves the 64-bit range.
double RoundToDigits(double value, quint8 digits);
// A multiple of Step towards zero, with a tolerance for floating error.
double TruncToStep(double value, double step);
// Value raised to a multiple of Step: Step x trunc(Value / Step + 0.9), so a value less than a
// tenth of a step above a multiple stays on it.
double RoundUpToStep(double value, double step);
// The fewest whole pieces of Size that hold Need; a quotient within a relative 1e-9 of a whole
// number counts as that number. 0 when Need or Size is not positive (or undefined); quotients
// beyond 2^53 are rounded up as they are.
double WholePiecesFor(double need, double size);
// round(Value) when that lies within -2147483646..2147483646, else 0x80000002.
qint32 RealToIntChecked(double value);
// The power of ten of the first significant digit as 12 significant digits show it; 0 for 0.
int DecimalExponent(double value);
// 0xFFFF gives the undefined integer; every other value is taken unsigned.
qint32 Word16ToInt(quint16 value);
void ZeroToUndefinedReal(double &value);
void ZeroToUndefinedInt(qint32 &value);

// The larger or smaller operand; an undefined operand is ignored, both undefined give undefined.
double MaxDefinedReal(double a, double b);
double MinDefinedReal(double a, double b);
qint32 MaxDefinedInt(qint32 a, qint32 b);
qint32 MinDefinedInt(qint32 a, qint32 b);
quint32 MaxUnsigned(quint32 a, quint32 b);

// Y1 + (Y2 - Y1)(X - X1) / (X2 - X1); undefined when X1 = X2.
double InterpolateLinear(double x, double x1, double x2, double y1, double y2);
// Piecewise-linear interpolation in a table of ascending Xs, clamped at both ends; undefined for
// an empty table.
double InterpolateTable(const double *xs, const double *ys, int count, double x);
// c0 + c1 X + c2 X^2 + ...; an undefined coefficient contributes nothing but keeps its power.
double PolynomialValue(std::span<const double> coefficients, double x);

// Points: P = (X, Y), A = (X1, Y1), B = (X2, Y2).
// True when the cross product (B - A) x (P - A) is negative.
bool IsLeftTurn(double x, double y, double x1, double y1, double x2, double y2);
// Distance of P from the infinite line through A and B.
double DistancePointLine(double x, double y, double x1, double y1, double x2, double y2);
// The distance of P from line AB and the foot of the perpendicular; undefined (foot included)
// when A = B.
double PerpendicularFoot(double x, double y, double x1, double y1, double x2, double y2, double &footX,
                         double &footY);
// True when P lies on segment AB within a tolerance of 0.001 on the cross product.
bool IsPointOnSegment(double x, double y, double x1, double y1, double x2, double y2);
// Distance of P from segment AB with the nearest point; OnSegment tells whether that is the foot
// of the perpendicular (else it is the nearer end, A on a tie).
double DistancePointSegment(double x, double y, double x1, double y1, double x2, double y2, double &footX,
                            double &footY, bool &onSegment);
