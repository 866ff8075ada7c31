#pragma once
// A bill of materials written by hand into DM_PrnMaterials's tables, as the material sets would
// leave it: the building row and the room groups "Erdgeschoss" (1) and "Dachgeschoss" (2), each
// with underfloor elements and pipes; with Everything also radiators, control elements, valves
// and fittings (building rows only, but the valves of "Erdgeschoss"). The options tree holds the
// three rows, the building checked.
#include <QVariant>

#include <initializer_list>
#include <utility>

class TDM_PrnMaterials;
class TReportMemTable;

using TCells = std::initializer_list<std::pair<const char *, QVariant>>;

// Appends and posts one row.
void AddRow(TReportMemTable *table, TCells cells);
void FillFixtureBill(TDM_PrnMaterials &prn, bool everything);
