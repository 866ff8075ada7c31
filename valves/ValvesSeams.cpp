/*
 * Adds the five accessors of the valves layer to a seam list under the layer name "valves", each
 * with a label and a flag that is true if the accessor returns an object at that moment.
 */
#include "valves/ValvesSeams.h"

#include "lib/system/SeamList.h"
#include "valves/fittings/FittingUnitsSeam.h"
#include "valves/modules/ValveDrawingServices.h"
#include "valves/placed/PlacedValveServices.h"
#include "valves/runs/MaterialListsSeam.h"
#include "valves/runs/PipeRunDrawing.h"

void ListValvesSeams(TSeamList &list)
{
    list.BeginLayer(QStringLiteral("valves"));
    list.Add("PlacedValveServices", "Services", PlacedValveServices() != nullptr);
    list.Add("ValveDrawingServices", "Services", ValveDrawingServices() != nullptr);
    list.Add("FittingUnits", "Units", FittingUnits() != nullptr);
    list.Add("MaterialLists", "Lists", MaterialLists() != nullptr);
    list.Add("PipeRunDrawing", "DrawnLength", PipeRunDrawing() != nullptr);
}
