#include "TestSupport.h"

#include "app/ObjectStreamExt.h"
#include "lib/FileVerInfo.h"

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
    EXPECT_EQ(ext->GetLanguageId(), 0); // no number of its own: the program's
    ext->SetLanguageId(4);
    EXPECT_EQ(ext->GetLanguageId(), 4);
    auto base = TObjectStream::CreateFile(0, name, &Err, fmOpenRead);
    EXPECT_EQ(base->GetProgramId(), QStringLiteral("ZRG_2_00"));
    EXPECT_EQ(base->GetLanguageName(), QStringLiteral("GERMAN"));
}

} // namespace
