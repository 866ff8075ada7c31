/*
 * Grades a value against a required one and returns a status code. CompareValues is exact and
 * HeatOutputStatus allows a relative band; the two Exceed variants build on them and turn "too
 * low" into "met", for cases where only an excess matters. An undefined operand gives
 * StatusNoValue throughout. StatusRank puts the codes in order of preference so that two results
 * can be compared.
 */
#include "lib/numbers/OutputStatus.h"

#include "lib/numbers/UndefinedValues.h"

#include <cmath>

qint32 CompareValues(double a, double b)
{
    if (IsUndefinedReal(a) || IsUndefinedReal(b))
        return StatusNoValue;
    if (a > b)
        return StatusTooHigh;
    if (a < b)
        return StatusTooLow;
    return StatusMet;
}

qint32 ExceedStatus(double a, double b)
{
    const qint32 code = CompareValues(a, b);
    return code == StatusTooLow ? StatusMet : code;
}

// Both tolerances are fractions added to 1, so a lower allowance is passed as a negative number:
// with qReq 1000, up 0.1 and down -0.05, 960 is met, 940 too low and 1120 too high.
qint32 HeatOutputStatus(double q, double qReq, double up, double down)
{
    if (IsUndefinedReal(q) || IsUndefinedReal(qReq))
        return StatusNoValue;
    if (q > qReq * (1 + up))
        return StatusTooHigh;
    if (q < qReq * (1 + down))
        return StatusTooLow;
    return StatusMet;
}

qint32 ExceedStatusTolerance(double q, double qReq, double up)
{
    const qint32 code = HeatOutputStatus(q, qReq, up, 0);
    return code == StatusTooLow ? StatusMet : code;
}

qint32 RelativeDeviation(double &rel, double q, double qReq)
{
    const qint32 code = CompareValues(q, qReq);
    // A requirement of practically zero leaves the ratio undefined, yet the returned code still
    // holds the comparison. For q = 90 and qReq = 100, rel is -0.1.
    rel = code == StatusNoValue || std::fabs(qReq) <= 1e-10 ? UndefReal : (q - qReq) / qReq;
    return code;
}

qint32 StatusRank(qint32 code)
{
    switch (code) {
    case StatusMet:
        return 3;
    case StatusTooLow:
        return 1;
    case StatusTooHigh:
        return 2;
    default:
        return 0;
    }
}

// Strict, so a code does not rank above itself.
bool StatusRanksAbove(qint32 a, qint32 b) { return StatusRank(a) > StatusRank(b); }
