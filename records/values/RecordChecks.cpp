/*
 * Derives a component's key as the CRC-32 of two joined names.
 */
#include "records/values/RecordChecks.h"

#include "lib/text/TextChecksums.h"

#include "records/record/QXDBRecord.h"

qint32 ComponentKey(const QString &ownerClassName, const QString &name)
{
    return Crc32OfText(ownerClassName + name);
}
