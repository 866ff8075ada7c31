/*
 * Hands out one shared opener, built on the first call.
 */
#include "controls/LookUpListOpener.h"

TLookUpListOpener &LookUpListOpener()
{
    static TLookUpListOpener opener;
    return opener;
}
