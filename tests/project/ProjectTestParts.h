#pragma once
// The project's parts for tests that work on a whole project.
#include "project/document/DMDat.h"

#include <QObject>

// Creates the parts that the linked layers make, puts an empty part at every other place (the
// layers above keep empty lists) and registers them all.
void CreateProjectParts(TDM_Dat &root, QObject &owner);
