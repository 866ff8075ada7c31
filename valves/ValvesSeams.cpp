#include "valves/ValvesSeams.h"

#include "lib/system/SeamList.h"
#include "valves/FittingUnitsSeam.h"
#include "valves/MaterialListsSeam.h"
#include "valves/PipeRunDrawing.h"
#include "valves/PlacedValveServices.h"
#include "valves/ValveDrawingServices.h"

void ListValvesSeams(TSeamList &list)
{
    list.BeginLayer(QStringLiteral("valves"));
    list.Add("PlacedValveServices", "Services", PlacedValveServices() != nullptr);
    list.Add("ValveDrawingServices", "Services", ValveDrawingServices() != nullptr);
    list.Add("FittingUnits", "Units", FittingUnits() != nullptr);
    list.Add("MaterialLists", "Lists", MaterialLists() != nullptr);
    list.Add("PipeRunDrawing", "DrawnLength", PipeRunDrawing() != nullptr);
}
