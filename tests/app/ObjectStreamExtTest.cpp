#include "TestSupport.h"

#include "app/DM_Languages.h"
#include "app/ObjectStreamExt.h"
#include "lib/streams/FileVerInfo.h"

namespace {

class ObjectStreamExtTest : public TempDirTest {
protected:
    TFileVerInfo Err{{QStringLiteral("ZRG--ERR2.00"), QStringLiteral("ZRG--ERR1.00")}};
};

TEST_F(ObjectStreamExtTest, ExtendedStreamKeepsTheFilesProgramAndLanguage)
{
    const QString name = Path(QStringLiteral("ext.zre"));
    TObjectStream::CreateFile(0, name, &Err, fmCreate)->Close();
    auto ext = TObjectStream::CreateFile<TObjectStreamExt>(0, name, &Err, fmOpenRead);
    EXPECT_EQ(ext->GetProgramId(), QStringLiteral("ZRG_2_00       "));
    // The header's language name gives the stream its number when the languages module exists;
    // otherwise it has none of its own and answers the program's.
    EXPECT_EQ(ext->GetLanguageId(), DM_LanguagesIfMade() ? 4 : 0);
    ext->SetLanguageId(4);
    EXPECT_EQ(ext->GetLanguageId(), 4);
    auto base = TObjectStream::CreateFile(0, name, &Err, fmOpenRead);
    EXPECT_EQ(base->GetProgramId(), QStringLiteral("ZRG_2_00"));
    EXPECT_EQ(base->GetLanguageName(), QStringLiteral("GERMAN"));
}

// The file's language name reads through the languages module into the stream's own number, and
// back; without the module names have no number.
TEST_F(ObjectStreamExtTest, LanguageNamesGoThroughTheLanguagesModule)
{
    TObjectStreamExt stream;
    if (!DM_LanguagesIfMade()) {
        stream.SetLanguageName(QStringLiteral("GERMAN"));
        EXPECT_EQ(stream.GetLanguageName(), QString());
        EXPECT_EQ(stream.GetLanguageId(), FileHeaderValues().LanguageId) << "no number of its own";
    }
    DM_Languages();
    stream.SetLanguageName(QStringLiteral("  german "));
    EXPECT_EQ(stream.GetLanguageId(), 4);
    EXPECT_EQ(stream.GetLanguageName(), QStringLiteral("GERMAN"));
    stream.SetLanguageName(QStringLiteral("Niemiecki"));
    EXPECT_EQ(stream.GetLanguageId(), FileHeaderValues().LanguageId) << "unknown name: undefined";
    EXPECT_EQ(stream.GetLanguageName(), QString());
}

} // namespace
