/*
 * Turns a numeric failure cause into the number of a stored text, loads that text and keeps the
 * cause with the exception. A cause without a text of its own falls back to a general text, which
 * is given the cause itself in place of the caller's arguments.
 */
#include "lib/streams/StreamErrors.h"

#include "lib/text/NumberedTexts.h"

qint64 EObjectStream::TextNumberOfCause(qint32 cause)
{
    // The registry's causes map by subtraction: -4 gives 199602 + 4 = 199606.
    if (cause >= -12 && cause <= -1)
        return 199602 - cause;
    switch (cause) {
    case osTruncated: return 199619;
    case osWriteFailed: return 199620;
    case osStringTooLong: return 199629;
    case osCorruptCompressed: return 199624;
    case osBadPosition: return 199627;
    case osTooDeep: return 199628;
    case osUnknownValueTag: return 199638;
    default: return 199602;
    }
}

EObjectStream::EObjectStream(qint32 cause, const QVariantList &args)
    : FCause(cause)
{
    const qint64 number = TextNumberOfCause(cause);
    SetMessage(LoadNumberedTextFmt(number, number == 199602 ? QVariantList{cause} : args));
}

EObjectStream::EObjectStream(const QString &message)
    : EStreamError(message)
{
}

qint64 ECollectionError::TextNumberOfCause(qint32 cause)
{
    // -2 gives 199617; causes outside -3 to -1 share 199615.
    return cause >= -3 && cause <= -1 ? 199615 - cause : 199615;
}

ECollectionError::ECollectionError(qint32 cause, const QVariantList &args)
    : FCause(cause)
{
    const qint64 number = TextNumberOfCause(cause);
    SetMessage(LoadNumberedTextFmt(number, number == 199615 ? QVariantList{cause} : args));
}

ECollectionError::ECollectionError(const QString &message)
    : EListError(message)
{
}
