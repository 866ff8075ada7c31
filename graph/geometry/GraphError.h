#pragma once
// Failures of drawing objects and layers.
#include "lib/messages/Exceptions.h"

class EGraphError : public Exception {
public:
    using Exception::Exception;
};
