/*
 * Checks the project's common pipe settings together with the pipe types kept by the pipe
 * catalogue module. The fixture writes a small catalogue file, loads it and creates the settings
 * module, whose stored part holds three records followed by the catalogue's project part. Most
 * tests change the values, store them to bytes, clear the module and load the bytes again. The
 * settings module depends on the catalogue module being alive, so the order of creation and
 * teardown matters.
 */
#include "CatalogueTestFolders.h"
#include "ProjectCheckShell.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/DatPipeType.h"
#include "pipes/DatPipesCommon.h"
#include "pipes/PipeSeams.h"
#include "pipes/PipesRegistration.h"
#include "PipeTestItems.h"
#include "project/document/DMDat.h"
#include "project/document/RootModuleSeam.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"

#include <QDir>
#include <functional>

namespace {

// The shell's diagnostics list, counting the checks of the general data that empty it.
// The pipe catalogue module with FE as type A and the settings module.
class DatPipesCommonTest : public CatalogueFoldersTest {
protected:
    // Classes are registered before items are written or read. The catalogue file must exist
    // before LoadCatalogues runs, and a failed write ends the setup at the assertion, so the test
    // body does not run on a missing file.
    void SetUp() override
    {
        RegisterPipesClasses();
        RegisterPipeTestClasses();
        TCat cat;
        cat.SetSorted(false);
        auto steel = MakePipe(1, {{15, 0.0213, 0.0161}, {20, 0.0269, 0.0217}});
        steel->SetSymbol(QStringLiteral("FE"));
        steel->Compact();
        cat.AddItem(steel.release(), false);
        ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("data/Rury.pipe")), &PipeCatalogueVerInfo(), true));
        Insulations = std::make_unique<TDM_CatInsulations>();
        Catalogue = std::make_unique<TDM_CatPipes>();
        Catalogue->LoadCatalogues(false);
        Settings = std::make_unique<TDM_DatPipesCommon>();
        // Starts each test from cleared values; the tests on defaults and on the fitting list rely
        // on it.
        Settings->ClearData(0);
    }
    // Runs against the order of creation. Storing and clearing the settings also reach the pipe
    // types of the catalogue, so the settings go first.
    void TearDown() override
    {
        Settings.reset();
        Catalogue.reset();
        Insulations.reset();
    }
    QByteArray Stored()
    {
        TObjectStream stream;
        Settings->StorePart(stream);
        return stream.MemoryData();
    }
    // Clears before loading, so that a value seen afterwards comes from the bytes or from the
    // defaults and is not left over from the test. The whole part has to be consumed.
    void Load(const QByteArray &bytes)
    {
        Settings->ClearData(0);
        auto stream = StreamOf(bytes);
        Settings->LoadPart(*stream);
        EXPECT_EQ(stream->BytesLeft(), 0);
    }
    // The values differ from the cleared ones where these are checked below, such as 60 against 75
    // for the hydrostatic share and 45 against 60 for the angle. A field missing from the stored
    // part would thus show its default after Load. The distance of parallel pipes is left out
    // because it is not stored.
    void ChangeAll()
    {
        Settings->SetFittingList(true);
        Settings->PF_GravPressureProc->SetAsFloat(60);
        Settings->PF_OnePipeBypassWmax->SetAsFloat(1.5);
        Settings->PF_MultiPipeUseLinks->SetAsBoolean(true);
        Settings->PF_MultiPipeDistDrawType->SetAsInteger(2);
        Settings->PF_MultiPipeMinAngle->SetAsInteger(45);
        Settings->PF_MultiPipeLinkLength->SetAsInteger(20);
        Settings->PF_MultiPipeLinkMaxDist->SetAsInteger(30);
        Settings->PF_MultiPipeLinkCircleRadius->SetAsInteger(70);
        Catalogue->GetProjectPipeType(0)->SetDisplaySymbol(QStringLiteral("FE"));
        Catalogue->GetProjectPipeType(0)->SetRemarks(QStringLiteral("Keller"));
    }

    std::unique_ptr<TDM_CatInsulations> Insulations;
    std::unique_ptr<TDM_CatPipes> Catalogue;
    std::unique_ptr<TDM_DatPipesCommon> Settings;

private:
    TScopedValue<TPipeCatalogueHooks> FPipeHooks{PipeCatalogueHooks()};
};

} // namespace

TEST_F(DatPipesCommonTest, ThePartHoldsTheThreeRecordsThenThePipeTypes)
{
    ChangeAll();
    TObjectStream expected;
    // The expected bytes are put together from the parts in file order. Comparing the whole
    // content also catches an extra header or a swapped record, which a plain round trip would not
    // notice.
    Settings->R_CalcData->StoreFieldValues(expected);
    Settings->R_DefData->StoreFieldValues(expected);
    Settings->R_DrawData->StoreFieldValues(expected);
    Catalogue->StoreProjectPart(expected);
    EXPECT_EQ(ToHex(Stored()), ToHex(expected.MemoryData()));

    TObjectStream results;
    Settings->StoreResultPart(results);
    TObjectStream expectedResults;
    // The result part is shorter in scope: result fields of the calculation record and the pipe
    // types, without the other two records.
    Settings->R_CalcData->StoreResultFieldValues(expectedResults);
    Catalogue->StoreProjectPipeTypes(expectedResults);
    EXPECT_EQ(ToHex(results.MemoryData()), ToHex(expectedResults.MemoryData()));
}

TEST_F(DatPipesCommonTest, SettingsAndPipeTypesSaveAndReopenEqual)
{
    ChangeAll();
    const QByteArray bytes = Stored();
    Load(bytes);
    EXPECT_TRUE(Settings->GetFittingList());
    EXPECT_DOUBLE_EQ(Settings->PF_GravPressureProc->GetAsFloat(), 60);
    EXPECT_DOUBLE_EQ(Settings->PF_OnePipeBypassWmax->GetAsFloat(), 1.5);
    EXPECT_TRUE(Settings->PF_MultiPipeUseLinks->GetAsBoolean());
    EXPECT_EQ(Settings->PF_MultiPipeDistDrawType->GetAsInteger(), 2);
    EXPECT_EQ(Settings->PF_MultiPipeMinAngle->GetAsInteger(), 45);
    EXPECT_EQ(Settings->PF_MultiPipeLinkLength->GetAsInteger(), 20);
    EXPECT_EQ(Settings->PF_MultiPipeLinkMaxDist->GetAsInteger(), 30);
    EXPECT_EQ(Settings->PF_MultiPipeLinkCircleRadius->GetAsInteger(), 70);
    EXPECT_EQ(Catalogue->GetProjectPipeType(0)->GetDisplaySymbol(), QStringLiteral("FE"));
    EXPECT_EQ(Catalogue->GetProjectPipeType(0)->GetRemarks(), QStringLiteral("Keller"));
    // Storing again must give the same bytes, which covers fields that have no check of their own
    // above.
    EXPECT_EQ(ToHex(Stored()), ToHex(bytes));
}

TEST_F(DatPipesCommonTest, TheDistanceOfParallelPipesIsNeverStored)
{
    // Two different distances must lead to identical bytes. After loading, the field shows 10,
    // which is neither 500 nor the 20 set last, so it comes from clearing.
    Settings->PF_MultiPipeDistance->SetAsInteger(500);
    const QByteArray with500 = Stored();
    Settings->PF_MultiPipeDistance->SetAsInteger(20);
    EXPECT_EQ(ToHex(Stored()), ToHex(with500));
    Load(with500);
    EXPECT_EQ(Settings->PF_MultiPipeDistance->GetDisplayText(), QStringLiteral("10"));
    Settings->ClearData(0);
    EXPECT_EQ(Settings->PF_MultiPipeDistance->GetDisplayText(), QStringLiteral("10"));
}

TEST_F(DatPipesCommonTest, ANewProjectDoesNotInheritTheFullFittingList)
{
    // The field is read-only from the start, yet SetFittingList can switch it. That method is the
    // way in for code, while text entered through the field is ignored, as the last check shows.
    EXPECT_TRUE(Settings->PF_FittingList->GetReadOnly());
    Settings->SetFittingList(true);
    const QByteArray on = Stored();
    Load(on);
    EXPECT_TRUE(Settings->GetFittingList());
    // A new project afterwards starts without it.
    Settings->ClearData(0);
    EXPECT_FALSE(Settings->GetFittingList());
    EXPECT_TRUE(Settings->PF_FittingList->GetReadOnly());
    // The window cannot switch it.
    Settings->PF_FittingList->SetText(QStringLiteral("Ja"));
    EXPECT_FALSE(Settings->GetFittingList());
}

TEST_F(DatPipesCommonTest, ClearedFieldsShowTheirDefaults)
{
    ChangeAll();
    Settings->ClearData(0);
    EXPECT_DOUBLE_EQ(Settings->PF_GravPressureProc->GetAsFloat(), 75);
    EXPECT_EQ(Settings->PF_MultiPipeDistDrawType->GetAsInteger(), 1);
    EXPECT_EQ(Settings->PF_MultiPipeMinAngle->GetAsInteger(), 60);
    EXPECT_EQ(Settings->PF_MultiPipeLinkCircleRadius->GetAsInteger(), 50);
    EXPECT_TRUE(Catalogue->GetProjectPipeType(0)->GetDisplaySymbol().isEmpty());
}

TEST_F(DatPipesCommonTest, AFileWithoutTheRecordsKeepsTheClearedValues)
{
    // Empty value lists, then the pipe catalogue's part.
    TObjectStream stream;
    // Each zero is the count of an empty value list, one for each of the three records. The pipe
    // types are stored before ChangeAll, so they hold cleared values too.
    for (int i = 0; i < 3; ++i)
        stream.WriteInteger(0);
    Catalogue->StoreProjectPart(stream);
    ChangeAll();
    // ChangeAll ran just before, so the defaults checked next prove that the changed values were
    // cleared and that the empty lists did not bring them back.
    Load(stream.MemoryData());
    EXPECT_FALSE(Settings->GetFittingList());
    EXPECT_DOUBLE_EQ(Settings->PF_GravPressureProc->GetAsFloat(), 75);
}

TEST_F(DatPipesCommonTest, ATruncatedPartFailsWithAStreamError)
{
    ChangeAll();
    const QByteArray bytes = Stored();
    // The cuts fall near the start, at a third of the part and one byte before its end. The last
    // one matters most, as nearly everything has been read by then and the loss could pass
    // unnoticed.
    for (const qsizetype cut : {qsizetype(2), bytes.size() / 3, bytes.size() - 1}) {
        auto stream = StreamOf(bytes.left(cut));
        EXPECT_ANY_THROW(Settings->LoadPart(*stream)) << cut;
    }
}

TEST_F(DatPipesCommonTest, TheFittingListAndTheHydrostaticShareRecheckTheGeneralData)
{
    // The shell, the services and the scope come before the root module, so the services are in
    // place when it is created and still there when it is destroyed.
    TCollectingCheckShell shell;
    TRootModuleServices services;
    services.Shell = &shell;
    TRootModuleServicesScope scope(services);
    TDM_Dat root;
    struct Case {
        const char *Name;
        std::function<void()> Change;
        int Checks;
    } const cases[] = {
        {"fitting list", [this] { Settings->SetFittingList(true); }, 1},
        {"hydrostatic share", [this] { Settings->PF_GravPressureProc->SetAsFloat(55); }, 1},
        {"bypass velocity", [this] { Settings->PF_OnePipeBypassWmax->SetAsFloat(1.2); }, 0},
        {"distance", [this] { Settings->PF_MultiPipeDistance->SetAsInteger(30); }, 0},
        {"link length", [this] { Settings->PF_MultiPipeLinkLength->SetAsInteger(40); }, 0},
    };
    for (const Case &c : cases) {
        // Differences are counted, because checks from creating the root module or from earlier
        // cases may already be in the total.
        const int before = shell.ItemChecks;
        c.Change();
        EXPECT_EQ(shell.ItemChecks - before, c.Checks) << c.Name;
    }
}
