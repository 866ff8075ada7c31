#include "graph/GraphRegistration.h"

#include "graph/PlainDrawingServices.h"

void RegisterGraphClasses() { InstallGraphServices(); }
