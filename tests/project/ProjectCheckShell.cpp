/*
 * Clearing an error list counts one check and empties its writer.
 */
#include "ProjectCheckShell.h"

void TCollectingCheckShell::ClearItemErrors()
{
    ++ItemChecks;
    Item.Reset();
}

void TCollectingCheckShell::ClearProjectErrors()
{
    ++ProjectChecks;
    Project.Reset();
}
