#include "valves/ValvesSeams.h"

#include "lib/system/SeamList.h"
#include "valves/FittingUnitsSeam.h"
#include "valves/PlacedValveServices.h"

void ListValvesSeams(TSeamList &list)
{
    list.BeginLayer(QStringLiteral("valves"));
    list.AddPending("PlacedValveServices", "Services", PlacedValveServices() != nullptr, "valve catalogue module");
    list.Add("FittingUnits", "Units", FittingUnits() != nullptr);
}
