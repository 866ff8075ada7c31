#include "graph/geometry/GraphError.h"
