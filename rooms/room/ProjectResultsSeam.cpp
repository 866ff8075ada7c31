/*
 * Keeps the one results object that callers of ProjectResults share, built on first use.
 */
#include "rooms/room/ProjectResultsSeam.h"

TProjectResults &ProjectResults()
{
    static TProjectResults results;
    return results;
}
