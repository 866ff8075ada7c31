#pragma once
// The object stream of catalogue, results and diagnostics files: it keeps the language number
// and program identifier of the file it reads.
#include "lib/streams/ObjectStream.h"

class TObjectStreamExt : public TObjectStream {
public:
    TObjectStreamExt();
    using TObjectStream::TObjectStream;

    QString GetLanguageName() const override;
    void SetLanguageName(const QString &name) override;
    qint32 GetLanguageId() const override;
    void SetLanguageId(qint32 id) override;
    QString GetProgramId() const override;
    void SetProgramId(const QString &id) override;

private:
    qint32 FLanguageId = qint32(0x80000001);
    QString FProgramId;
};
