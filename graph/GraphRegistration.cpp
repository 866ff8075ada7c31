#include "graph/GraphRegistration.h"

#include "graph/DrawnItemServices.h"
#include "graph/GroupObject.h"
#include "graph/MoveScaleObjects.h"
#include "graph/PlainDrawingServices.h"
#include "graph/PointObject.h"
#include "graph/QXColor.h"
#include "lib/streams/StreamRegistry.h"

void RegisterGraphClasses()
{
    RegisterStreamClass<TPointObject>();
    RegisterStreamClass<TGroupObject>();
    RegisterStreamClass<TDatMoveScaleObject>();
    RegisterStreamClass<TRestMoveScaleObject>();
    RegisterStreamClass<TQXColor>();
    InstallGraphServices();
    InstallDrawnItemServices();
}
