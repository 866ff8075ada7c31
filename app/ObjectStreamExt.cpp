#include "app/ObjectStreamExt.h"

#include "lib/UndefinedValues.h"
#include "lib/FileVerInfo.h"

namespace {
constexpr qint32 KUndefinedInteger = UndefInt;
}

TObjectStreamExt::TObjectStreamExt() = default;

// The languages module is not part of the program yet: names map to no number.
QString TObjectStreamExt::GetLanguageName() const { return QString(); }

void TObjectStreamExt::SetLanguageName(const QString &) { FLanguageId = KUndefinedInteger; }

qint32 TObjectStreamExt::GetLanguageId() const
{
    return FLanguageId != KUndefinedInteger ? FLanguageId : FileHeaderValues().LanguageId;
}

void TObjectStreamExt::SetLanguageId(qint32 id) { FLanguageId = id; }

QString TObjectStreamExt::GetProgramId() const { return FProgramId; }

void TObjectStreamExt::SetProgramId(const QString &id) { FProgramId = id; }
