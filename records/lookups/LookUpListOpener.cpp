/*
 * Keeps the single opener in a function-local static, created on first use.
 */
#include "records/lookups/LookUpListOpener.h"

TLookUpListOpener &LookUpListOpener()
{
    static TLookUpListOpener opener;
    return opener;
}
