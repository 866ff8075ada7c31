#include "valves/ValvesSeams.h"

#include "lib/system/SeamList.h"
#include "valves/PlacedValveServices.h"

void ListValvesSeams(TSeamList &list)
{
    list.BeginLayer(QStringLiteral("valves"));
    list.AddPending("PlacedValveServices", "Services", PlacedValveServices() != nullptr, "valve catalogue module");
}
