#pragma once
// The streamable classes of the engine layers a target links, and one empty object of each class
// that can be made: what collections, catalogues and clipboard blocks hold in the program.
#include "lib/streams/StreamableObject.h"

#include <memory>
#include <vector>

// The classes registered so far that have a factory, in code order.
std::vector<const TStreamClass *> MadeClasses();
// One new empty object per class of MadeClasses() that can store itself empty in every form (with
// a symbol where the object takes one).
std::vector<std::unique_ptr<TStreamableObject>> OneOfEachClass();
