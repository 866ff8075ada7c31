#pragma once
// The formula setter shared by the data fields that keep their own formula text.
#include "records/fields/FormulaFields.h"

// A new formula of a field that keeps its own (kept empty while formulas are off); the controls
// are refreshed with update. The two-line-feed text and the same formula do nothing.
void TakeOwnFormula(TQXFormulaField &field, QString &formula, const QString &text, TControlUpdates update);
