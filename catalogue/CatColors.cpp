/*
 * Hands out one shared TCatColors object, made on first use.
 */
#include "catalogue/CatColors.h"

TCatColors &CatColors()
{
    static TCatColors colors;
    return colors;
}
