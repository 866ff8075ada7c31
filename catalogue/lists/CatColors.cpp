/*
 * Creates the one shared colour set on the first call.
 */
#include "catalogue/lists/CatColors.h"

TCatColors &CatColors()
{
    static TCatColors colors;
    return colors;
}
