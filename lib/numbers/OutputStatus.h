#pragma once
// Status codes that compare a computed value with a required one, as the heating calculations
// report them: 0 met (or equal), 1 too low, 2 too high, 255 no value (an operand is undefined).
// StatusRank orders them for choosing the better of two results: met above too high above too low
// above no value.
#include <QtGlobal>

constexpr qint32 StatusMet = 0;
constexpr qint32 StatusTooLow = 1;
constexpr qint32 StatusTooHigh = 2;
constexpr qint32 StatusNoValue = 255;

// 2 when a > b, 1 when a < b, 0 when equal, 255 when either is undefined.
qint32 CompareValues(double a, double b);
// CompareValues with "too low" counted as met.
qint32 ExceedStatus(double a, double b);
// 255 when Q or Qreq is undefined; 2 when Q > Qreq·(1 + up); 1 when Q < Qreq·(1 + down); else 0.
qint32 HeatOutputStatus(double q, double qReq, double up, double down);
// HeatOutputStatus with down = 0 and "too low" counted as met.
qint32 ExceedStatusTolerance(double q, double qReq, double up);
// CompareValues(Q, Qreq); rel := (Q − Qreq)/Qreq, undefined when |Qreq| ≤ 1e-10 or an operand is.
qint32 RelativeDeviation(double &rel, double q, double qReq);
// 3 for met, 2 for too high, 1 for too low, 0 for anything else.
qint32 StatusRank(qint32 code);
bool StatusRanksAbove(qint32 a, qint32 b);
