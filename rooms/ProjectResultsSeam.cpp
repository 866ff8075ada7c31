/*
 * Holds the program's single TProjectResults, created on first use.
 */
#include "rooms/ProjectResultsSeam.h"

TProjectResults &ProjectResults()
{
    static TProjectResults results;
    return results;
}
