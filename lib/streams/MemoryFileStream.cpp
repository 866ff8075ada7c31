/*
 * Reads bytes in memory as a file: the constructor runs the header check, so a bad header throws
 * before a stream is handed out.
 */
#include "lib/streams/MemoryFileStream.h"

#include "lib/streams/ByteStreams.h"

TMemoryFileStream::TMemoryFileStream(const QByteArray &bytes, const QString &name, TFileVerInfo &info, bool resultForm)
    : TObjectStream(std::make_unique<TMemoryStream>(bytes), true)
{
    SetResultForm(resultForm);
    // ReadHeader starts decompression itself, so the flag is not kept.
    bool compressed = false;
    ReadHeader(info, name, compressed);
}

std::unique_ptr<TObjectStream> OpenBytesAsFile(const QByteArray &bytes, const QString &name, TFileVerInfo &info,
                                               bool resultForm)
{
    return std::make_unique<TMemoryFileStream>(bytes, name, info, resultForm);
}
