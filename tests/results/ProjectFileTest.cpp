/*
 * Builds a project document with its parts, then checks that the parts sit in their places and
 * that field values come through a save, a clear and a reload. Each test gets a fresh fixture, so
 * no values carry over between them. The round trip ends by saving the loaded document under a
 * second name and comparing the two files.
 */
#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "project/building/CustomDatBuilding.h"
#include "project/building/DatFloors.h"
#include "project/document/DMDat.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"

#include <QFile>

namespace {

QByteArray FileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every project part as the layers' start-up hands them in.
class ProjectFileTest : public TempDirTest {
protected:
    ProjectFileTest()
    {
        // Parts are created first because registering works on existing ones; the order it gives
        // is what Part(i) is checked against.
        Root.CreateParts(&Owner);
        Root.RegisterParts();
    }
    QObject Owner;
    TDM_Dat Root;
};

} // namespace

TEST_F(ProjectFileTest, EveryPlaceHoldsItsPart)
{
    for (int i = 0; i < KProjectPartCount; ++i) {
        const auto place = TProjectPartPlace(i);
        // Fatal on null, because the next check calls objectName() on the part.
        ASSERT_NE(Root.PartAt(place), nullptr) << ProjectPartPlaceName(place).toStdString();
        EXPECT_EQ(Root.PartAt(place)->objectName(), ProjectPartPlaceName(place));
        EXPECT_EQ(Root.Part(i), Root.PartAt(place)) << "registered in the order of the places";
    }
}

TEST_F(ProjectFileTest, AProjectSavesAndReopensWithEveryValue)
{
    auto *settings = qobject_cast<TDM_DatCOCommon *>(Root.PartAt(TProjectPartPlace::COCommon));
    auto *standards = qobject_cast<TDM_DatStandards *>(Root.PartAt(TProjectPartPlace::Standards));
    // qobject_cast gives null for a missing part or one of another class, so the pointers that
    // fill() dereferences are checked first.
    ASSERT_TRUE(settings && standards && DM_DatProject() && DM_DatDesigner() && DM_DatBuilding() && DM_DatFloorsCommon());
    const auto fill = [&] {
        DM_DatProject()->PF_ProjectName1->SetAsString(QStringLiteral("Wohnhaus Süd"));
        DM_DatDesigner()->PF_Designer->SetAsString(QStringLiteral("Planungsbüro 3"));
        DM_DatBuilding()->PF_City->SetAsString(QStringLiteral("Musterstadt"));
        DM_DatFloorsCommon()->PF_DefRoomHeight->SetAsString(QStringLiteral("3.1"));
        DM_DatFloorsCommon()->PF_DefStoreyTyp->SetAsInteger(2);
        settings->PF_HeatingSystem->SetAsInteger(4);
        standards->PF_QNorm->SetAsInteger(0);
    };
    fill();
    const QString first = Path(QStringLiteral("Projekt.zrg"));
    Root.SetFileName(first);
    ASSERT_TRUE(Root.SaveDocument());

    // Without clearing, the checks after loading could pass on values left by fill(). The part
    // pointers taken above are used again afterwards, so clearing must keep the part objects.
    Root.ClearDocument();
    ASSERT_NE(DM_DatProject()->PF_ProjectName1->GetAsString(), QStringLiteral("Wohnhaus Süd"));
    Root.SetFileName(first);
    ASSERT_TRUE(Root.LoadDocument(false));
    EXPECT_EQ(DM_DatProject()->PF_ProjectName1->GetAsString(), QStringLiteral("Wohnhaus Süd"));
    EXPECT_EQ(DM_DatDesigner()->PF_Designer->GetAsString(), QStringLiteral("Planungsbüro 3"));
    EXPECT_EQ(DM_DatBuilding()->PF_City->GetAsString(), QStringLiteral("Musterstadt"));
    EXPECT_DOUBLE_EQ(DM_DatFloorsCommon()->DefRoomHeight(), 3.1);
    EXPECT_EQ(DM_DatFloorsCommon()->DefStoreyTyp(), 2);
    EXPECT_EQ(settings->PF_HeatingSystem->GetAsInteger(), 4);
    EXPECT_EQ(standards->PF_QNorm->GetAsInteger(), 0);

    // What was read is written again byte for byte.
    const QString second = Path(QStringLiteral("Kopie.zrg"));
    Root.SetFileName(second);
    ASSERT_TRUE(Root.SaveDocument());
    // Equal bytes also require that nothing written depends on the file's name or the time of
    // saving.
    EXPECT_EQ(ToHex(FileBytes(second)), ToHex(FileBytes(first)));
}
