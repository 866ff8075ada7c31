/*
 * Builds the signature slots that file headers are written and matched with, and holds the
 * program-wide header values and the standard descriptor, each created on first use.
 */
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"

#include "lib/text/CodePage.h"

namespace {
constexpr qint32 KUndefinedInteger = UndefInt;
}

QByteArray TFileVerInfo::NormalizeSignature(const QString &signature)
{
    QByteArray bytes = ToAnsi(signature);
    bytes.truncate(KSignatureLength);
    while (bytes.size() < KSignatureLength)
        bytes.append(' ');
    return bytes;
}

TFileVerInfo::TFileVerInfo(const QStringList &signatures, bool extHeader)
    : TFileVerInfo(signatures, extHeader, 5)
{
}

// Slots from filled on stay empty and match no signature; five slots given one text hold spaces in
// slots 1 to 4.
TFileVerInfo::TFileVerInfo(const QStringList &signatures, bool extHeader, int filled)
    : FExtHeader(extHeader)
{
    const int given = int(qMin<qsizetype>(signatures.size(), filled));
    for (int i = 0; i < filled; ++i)
        FSignatures[size_t(i)] = NormalizeSignature(i < given ? signatures[i] : QString());
}

TFileVerInfo TFileVerInfo::CreateWith7(const QStringList &signatures, bool extHeader)
{
    return TFileVerInfo(signatures, extHeader, 7);
}

const QByteArray &TFileVerInfo::Signature(int index) const
{
    // A reference is returned, so an index out of range needs an object that outlives the call.
    static const QByteArray none;
    return index >= 0 && index < KSlots ? FSignatures[size_t(index)] : none;
}

void TFileVerInfo::SetWriteIndex(qint32 index)
{
    // The sign is dropped: -2 and 2 both store 2, which the getter answers as -2; larger sizes
    // stop at 255.
    FWriteIndex = index == KUndefinedInteger ? 255 : quint8(qMin(qAbs(index), 255));
}

void TFileVerInfo::SetReadIndex(qint32 index)
{
    FReadIndex = index == KUndefinedInteger ? 255 : quint8(qMin(qAbs(index), 255));
}

TFileHeaderValues &FileHeaderValues()
{
    static TFileHeaderValues values;
    return values;
}

TFileVerInfo &StandardFileVerInfo()
{
    static TFileVerInfo info({QStringLiteral("STANDARD_4.0")}, true);
    return info;
}
