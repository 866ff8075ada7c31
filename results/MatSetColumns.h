#pragma once
// The columns of a material set's tables, made from one list per set: each column binds a
// published property of the rows and sub-rows by name and appears in the sub-row record
// (R_ResMatSubItem, fields "PF_MS" + name), in the sub-row line of the row table (R_ResMatHeader,
// "PF_M" + name) and in the totals line (R_ResMatTotal, "PF_MT" + name) as the column says.
#include <QString>
#include <initializer_list>

class TDM_CustomResMatSet;
class TCustomQXField;
class TCustomLookUp;

enum TMatColumnPlace : unsigned { mcSub = 1, mcLine = 2, mcTotal = 4, mcAll = 7, mcSubLine = 3 };
// Typ: a whole number shown as the caption of that type in the material catalogue's type look-up
// (empty for a type the look-up lacks). Caption: a whole number shown as its caption in the
// column's look-up (empty without the look-up or for a value it lacks).
enum class TMatColumnKind { Text, Real, Integer, Typ, Caption };

struct TMatColumn {
    const char *Name;
    const char *Caption;
    const char *Property;
    TMatColumnKind Kind;
    unsigned Places;
    const char *Units = "";
    double Scale = 1;
    const char *Hint = "";
    // The look-up of a Caption column, asked when the cell is shown.
    TCustomLookUp *(*LookUp)() = nullptr;
};

// Adds the columns to the set's records (read-only, as wide as their kind of value needs); the
// totals line starts with the label "Insgesamt". The row table's line records are then fitted.
void AddMatColumns(TDM_CustomResMatSet &set, std::initializer_list<TMatColumn> columns);
