/*
 * Holds the one selector slot, created empty at first use.
 */
#include "tables/VariableSelection.h"

TVariableSelector &VariableSelector()
{
    static TVariableSelector selector;
    return selector;
}
