/*
 * Keeps the program's single look-up list opener, assigned through the reference.
 */
#include "records/LookUpListOpener.h"

TLookUpListOpener &LookUpListOpener()
{
    static TLookUpListOpener opener;
    return opener;
}
