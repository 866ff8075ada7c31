/*
 * Keeps a language number and a program identifier for one stream and converts language names
 * through the languages module. While the number is undefined, GetLanguageId falls back to the
 * file header's value, but GetLanguageName stays empty.
 */
#include "app/ObjectStreamExt.h"

#include "app/DM_Languages.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"

namespace {
constexpr qint32 KUndefinedInteger = UndefInt;
}

TObjectStreamExt::TObjectStreamExt() = default;

// Names go through the languages module; without it a language has no name and a name no number.
QString TObjectStreamExt::GetLanguageName() const
{
    if (!DM_LanguagesIfMade() || FLanguageId == KUndefinedInteger)
        return QString();
    return LanguageLongName(FLanguageId);
}

void TObjectStreamExt::SetLanguageName(const QString &name)
{
    // Without the module the name is lost: an earlier number is overwritten with the undefined
    // one.
    FLanguageId = DM_LanguagesIfMade() ? IndexOfLanguageName(name) : KUndefinedInteger;
}

qint32 TObjectStreamExt::GetLanguageId() const
{
    return FLanguageId != KUndefinedInteger ? FLanguageId : FileHeaderValues().LanguageId;
}

void TObjectStreamExt::SetLanguageId(qint32 id) { FLanguageId = id; }

QString TObjectStreamExt::GetProgramId() const { return FProgramId; }

void TObjectStreamExt::SetProgramId(const QString &id) { FProgramId = id; }
