#pragma once
// The built-in characteristics of a few differential-pressure controller models that replace their
// catalogue data:
// - straight lines of the controlled pressure difference (kPa) over the flow (m3/h), one line per
//   setting 5, 10, .., 30, for DN indexes 0 to 6 (0, 1 and 2 share one table);
// - two families of flow curves a x^0.5 + b x + c (m3/h) over the set pressure difference x (kPa):
//   minimum, nominal and maximum flow for DN indexes 7 to 11 (family 1) and 7 to 9 (family 2).
// DN indexes without a table give the undefined value (lines) or 0 (flow curves).
#include <QtGlobal>

enum class TDpFlowCurve : quint8 { Minimum = 0, Nominal = 1, Maximum = 2 };

// The line of a setting index (0: setting 5 .. 5: setting 30) at the flow.
double LineCurveValue(quint8 dn, int settingIndex, double q);
// The lines of settings 5 and 30.
double LineCurveLowest(quint8 dn, double q);
double LineCurveHighest(quint8 dn, double q);
// The setting (5 .. 30, interpolated between two lines) whose line reaches dp at the flow.
double LineCurveSetting(quint8 dn, double q, double dp);

// Family 1 or 2; x undefined: 20 kPa (family 1) or 40 kPa (family 2).
double FlowCurveValue(int family, quint8 dn, TDpFlowCurve curve, double x);
// The proportional deviation (kPa) of the family at the flow for a set pressure difference.
double FlowCurveXp(int family, quint8 dn, double q, double dpst);
