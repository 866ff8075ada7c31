#pragma once
// Failures of the object stream, the class registry, the collections and the file header.
#include "lib/messages/Exceptions.h"

#include <QVariantList>

// Causes of EObjectStream beyond the registry's own (-1 .. -12).
enum TObjectStreamCause : qint32 {
    osDuplicateCode = -4,
    osUnregisteredRead = -6,
    osInvalidReadClass = -7,
    osUnregisteredWrite = -9,
    osInvalidWriteClass = -10,
    osNotMemory = -12,
    osTruncated = -20,     // a read could not get all its bytes
    osWriteFailed = -21,   // a write or the final flush did not store all bytes
    osStringTooLong = -22, // a text over 65535 code units
    osCorruptCompressed = -23,
    osBadPosition = -24,
    osTooDeep = -25,       // objects nested deeper than a file of this program can hold
    osUnknownValueTag = -26, // a stored value of a kind this program does not know (its length is unknown)
};

class EObjectStream : public EStreamError {
public:
    EObjectStream(qint32 cause, const QVariantList &args);
    // Without a cause (cause 0), e.g. "Class mismatch.".
    explicit EObjectStream(const QString &message);
    qint32 Cause() const { return FCause; }
    // The number of the text that a cause selects.
    static qint64 TextNumberOfCause(qint32 cause);

private:
    qint32 FCause = 0;
};

class ECollectionError : public EListError {
public:
    ECollectionError(qint32 cause, const QVariantList &args);
    // A failure with a text of its own (cause 0).
    explicit ECollectionError(const QString &message);
    qint32 Cause() const { return FCause; }
    static qint64 TextNumberOfCause(qint32 cause);

private:
    qint32 FCause = 0;
};

// The file's format signature is not one of the accepted ones.
class EFVersionError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// The file comes from a newer program version.
class EFSubVersionError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
