/*
 * Turns sorting off at construction, before a caller can add items.
 */
#include "pipes/PipeEmbeddedCat.h"

TPipeEmbeddedCat::TPipeEmbeddedCat(QObject *owner)
    : TCat(owner)
{
    SetSorted(false);
}

TPipeEmbeddedCat::~TPipeEmbeddedCat() = default;
