#pragma once
// Bytes held in memory (a pasted block, a downloaded file) read as a file of a format: the header
// is checked as for a file, then the data follow, decompressed when the header says so. The name
// only goes into messages.
#include "lib/streams/ObjectStream.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TMemoryFileStream : public TObjectStream {
public:
    TMemoryFileStream(const QByteArray &bytes, const QString &name, TFileVerInfo &info, bool resultForm = false);
};

// The stream over the bytes, as the file openers answer it.
std::unique_ptr<TObjectStream> OpenBytesAsFile(const QByteArray &bytes, const QString &name, TFileVerInfo &info,
                                               bool resultForm = false);
