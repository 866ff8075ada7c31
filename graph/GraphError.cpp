#include "graph/GraphError.h"
