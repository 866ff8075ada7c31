#pragma once
// Predefined layer identifiers of the older numbering. Streams written under an older signature of
// their file type carry the older Ids: readers map every non-negative Id with NewLayerIdFromOld,
// writers into such a stream map back with OldLayerIdFromNew. Older Ids repeat in the table, so
// the first matching pair decides: older 10 reads as 12, and both 12 and 14 write back as 10. An
// Id found in no pair stays as it is.
#include <QtGlobal>

qint32 NewLayerIdFromOld(qint32 id);
qint32 OldLayerIdFromNew(qint32 id);
