/*
 * Checks pump curves, catalogue pump items and the pump catalogue module by building small pumps,
 * running them through object streams or a temporary catalogue folder, and comparing indices,
 * ownership, curve points and exact bytes. The curve tests work on a single speed or spline in
 * memory and read raw offsets from its stored body. The item tests write whole pumps with a class
 * number in front, so they register the pipes classes before reading back through ReadObject. The
 * module tests then select characteristics, speeds and curves of a shown pump, each selection
 * building on the one before.
 */
#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "PumpTestItems.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDataModule.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "pipes/CatPumpItem.h"
#include "pipes/CatPumpsModule.h"
#include "pipes/PipesRegistration.h"
#include "pipes/PumpCharacteristics.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"

#include <QTemporaryDir>

#include <cstring>
#include <functional>

namespace {

// Calls Store directly, so the result holds only the object's body. WriteObject, used in the pump
// item tests, puts a 32-bit class number first, and offsets from the two forms are therefore not
// interchangeable.
QByteArray StoredBytes(TStreamableObject &object)
{
    TObjectStream out;
    object.Store(out);
    return out.MemoryData();
}

// Copies through memcpy because fields are packed without padding: a double can start at offset
// 12, where a pointer cast would be misaligned. There is no range check, so at + sizeof(T) must
// stay within the bytes, and T must be trivially copyable.
template <class T> T ReadAt(const QByteArray &bytes, qsizetype at)
{
    T value;
    std::memcpy(&value, bytes.constData() + at, sizeof(T));
    return value;
}

double Head(double h0, double q) { return h0 - 0.4 * q * q; }

} // namespace

TEST(PumpCurvesTest, OneCurveGetsTwoAuxiliaryParabolasThatAreNeverStored)
{
    auto speed = SpeedWithCurve(QStringLiteral("I"), 5, 0.5, 3.0);
    // Taken before the parabolas exist, so that the later comparison shows Store leaves them out.
    const QByteArray before = StoredBytes(*speed);
    speed->RebuildAuxiliaryCurves();
    ASSERT_EQ(speed->GetSplineCount(), 3);
    const struct {
        int spline;
        double qe;
    } parabolas[] = {{1, 3.0}, {2, 0.5}};
    // Spline 0 remains the stored curve. Parabola 1 ends at its last point (3.0, 1.4) and parabola
    // 2 at its first (0.5, 4.9). The six points are evenly spaced from zero, so index 2 lies at
    // 0.4 Qe and its head is 0.4² = 0.16 of He: 0.224 for the first and 0.784 for the second.
    for (const auto &p : parabolas) {
        TPumpCharacteristicCubicSpline *spline = speed->GetSpline(p.spline);
        ASSERT_NE(spline, nullptr);
        EXPECT_TRUE(spline->GetAuxiliary());
        ASSERT_EQ(spline->Count(), 6);
        EXPECT_EQ(spline->X().front(), 0);
        EXPECT_DOUBLE_EQ(spline->X().back(), p.qe);
        EXPECT_NEAR(spline->Y().back(), Head(5, p.qe), 1e-9);
        // y = He (x / Qe)² at the inner points.
        EXPECT_NEAR(spline->Y()[2], Head(5, p.qe) * 0.16, 1e-9);
        EXPECT_GT(spline->StartSlope(), 9.9e29);
    }
    EXPECT_FALSE(speed->GetMainSpline()->GetAuxiliary());
    EXPECT_EQ(StoredBytes(*speed), before);
    // Rebuilding replaces them; a copy keeps the flag.
    speed->RebuildAuxiliaryCurves();
    EXPECT_EQ(speed->GetSplineCount(), 3);
    std::unique_ptr<TPumpSpeedCharacteristic> copy(CopyOf(*speed));
    ASSERT_EQ(copy->GetSplineCount(), 3);
    EXPECT_TRUE(copy->GetSpline(2)->GetAuxiliary());
    // Only the two flagged curves go; the stored main curve stays, which brings the count from 3
    // back to 1.
    speed->RemoveAuxiliaryCurves();
    EXPECT_EQ(speed->GetSplineCount(), 1);
}

TEST(PumpCurvesTest, SeveralStoredCurvesGetNoParabolas)
{
    auto speed = SpeedWithCurve(QStringLiteral("I"), 5, 0.5, 3.0);
    speed->AddSpline(FallingCurve(3, 0.5, 2.0));
    // With two stored curves the count stays at 2, so the rebuild adds nothing here, unlike the
    // single-curve case, which grows to 3.
    speed->RebuildAuxiliaryCurves();
    EXPECT_EQ(speed->GetSplineCount(), 2);
}

TEST(PumpCurvesTest, ParabolaThroughATinyFlowUsesTheSmallestFlow)
{
    // The first argument is the end flow, the second its head. A flow of 1e-6 is raised to 0.0001,
    // and the spline still gets its six points and comes back prepared.
    auto spline = TPumpCharacteristicCubicSpline::Parabola(1e-6, 2.0);
    ASSERT_EQ(spline->Count(), 6);
    EXPECT_DOUBLE_EQ(spline->X().back(), 0.0001);
    EXPECT_TRUE(spline->Prepared());
}

TEST(PumpCurvesTest, SplineBodyLayout)
{
    auto speed = std::make_unique<TPumpSpeedCharacteristic>();
    // The blanks around the symbol must not reach the stream: the character count read below is 1,
    // not 3.
    speed->SetSymbol(QStringLiteral(" I "));
    speed->AddSpline(FallingCurve(5, 0.5, 3.0, 2));
    // With two points the body is 60 bytes: symbol at 0, spline count at 4, point count at 8, two
    // slopes at 12 and 20, then x and y pairs from 28. The size is asserted first because ReadAt
    // does not check its offsets. Changing this layout would make existing stored data unreadable.
    const QByteArray bytes = StoredBytes(*speed);
    // Symbol "I" (int16 count, one UTF-16 unit), spline count, then the body.
    ASSERT_EQ(bytes.size(), 4 + 4 + 4 + 16 + 2 * 16);
    EXPECT_EQ(ReadAt<qint16>(bytes, 0), 1);
    EXPECT_EQ(ReadAt<qint32>(bytes, 4), 1);
    EXPECT_EQ(ReadAt<qint32>(bytes, 8), 2);
    EXPECT_EQ(ReadAt<double>(bytes, 12), 1e30);
    EXPECT_EQ(ReadAt<double>(bytes, 20), 1e30);
    EXPECT_EQ(ReadAt<double>(bytes, 28), 0.5);
    EXPECT_EQ(ReadAt<double>(bytes, 36), Head(5, 0.5));
    EXPECT_EQ(ReadAt<double>(bytes, 44), 3.0);
}

TEST(PumpCurvesTest, AFileSpeedWithSixSplinesKeepsTheFirstFour)
{
    auto speed = std::make_unique<TPumpSpeedCharacteristic>();
    speed->SetSymbol(QStringLiteral("I"));
    for (int i = 0; i < 6; ++i)
        speed->AddSpline(FallingCurve(10 + i, 0.5, 3.0));
    auto in = StreamOf(StoredBytes(*speed));
    TPumpSpeedCharacteristic read;
    read.Load(*in);
    // The two surplus splines still have to be read to the end, otherwise whatever follows this
    // speed in a stream would be read from the wrong position.
    EXPECT_EQ(in->BytesLeft(), 0);
    ASSERT_EQ(read.GetSplineCount(), 4);
    // Each curve has its own shutoff head, so the first point tells which one survived: 9.9, 10.9,
    // 11.9 and 12.9 for the four kept, in their original order.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(read.GetSpline(i)->Y().front(), Head(10 + i, 0.5), 1e-12) << i;
}

TEST(PumpCurvesTest, CompactionKeepsFourPreferringToDropEmptyCurves)
{
    auto speed = std::make_unique<TPumpSpeedCharacteristic>();
    speed->SetSymbol(QStringLiteral("I"));
    for (int i = 0; i < 6; ++i)
        speed->AddSpline(FallingCurve(10 + i, 0.5, 3.0));
    speed->AddSpline(TPumpCharacteristicCubicSpline::Parabola(3, 1));
    speed->Compact();
    ASSERT_EQ(speed->GetSplineCount(), 4);
    // The last one kept is the fourth curve added, with 13 - 0.1 = 12.9 at its first point; the
    // two later curves and the parabola are gone.
    EXPECT_NEAR(speed->GetSpline(3)->Y().front(), Head(13, 0.5), 1e-12);
}

// The rank counts the speeds with a curve that come after this one in the list, so the last has
// rank 0 and the first of three has rank 2. It is derived from position, so inserting or
// reordering speeds changes it.
TEST(PumpCurvesTest, SpeedRanksFollowTheListFromTheTop)
{
    const struct {
        std::vector<double> heads;
        std::vector<int> ranks;
    } cases[] = {{{7, 6, 5}, {2, 1, 0}}, {{5}, {0}}, {{6, 5}, {1, 0}}};
    for (const auto &c : cases) {
        auto pump = PumpWithSpeeds(c.heads);
        TPumpCharacteristic *characteristic = pump->GetCharacteristic(0);
        for (size_t i = 0; i < c.ranks.size(); ++i)
            EXPECT_EQ(characteristic->GetSpeed(int(i))->GetSpeedRank(), c.ranks[i]) << c.heads.size() << " speeds";
    }
    // A speed without a curve counts for none.
    auto pump = PumpWithSpeeds({7, 6});
    auto bare = std::make_unique<TPumpSpeedCharacteristic>();
    bare->SetSymbol(QStringLiteral("0"));
    pump->GetCharacteristic(0)->AddSpeed(std::move(bare));
    // The list is now 7, 6, bare. The first speed keeps rank 1 instead of rising to 2, and the
    // bare one gets 0 yet still reports that its characteristic has several speeds.
    EXPECT_EQ(pump->GetCharacteristic(0)->GetSpeed(0)->GetSpeedRank(), 1);
    EXPECT_EQ(pump->GetCharacteristic(0)->GetSpeed(2)->GetSpeedRank(), 0);
    EXPECT_TRUE(pump->GetCharacteristic(0)->GetSpeed(2)->HasSeveralSpeeds());
}

TEST(CatPumpItemTest, PumpItemsRoundTripByteForByte)
{
    RegisterPipesClasses();
    auto pump = PumpWithSpeeds({7, 6, 5});
    pump->SetDescription(QStringLiteral("Umwälzpumpe"));
    pump->SetCatSymbol(QStringLiteral("4711"));
    auto second = std::make_unique<TPumpCharacteristic>();
    second->SetTyp(2);
    second->AddSpeed(SpeedWithCurve(QStringLiteral("A"), 4, 0.2, 2.0));
    pump->AddCharacteristic(std::move(second));
    // Auxiliary curves are not written.
    pump->GetCharacteristic(0)->GetSpeed(0)->RebuildAuxiliaryCurves();

    TObjectStream first;
    first.WriteObject(pump.get());
    const QByteArray bytes = first.MemoryData();
    EXPECT_EQ(ReadAt<quint32>(bytes, 0), 860u);
    auto in = StreamOf(bytes);
    // ReadObject picks the class from the leading number and hands the new object to the caller,
    // who must delete it.
    std::unique_ptr<TStreamableObject> read(in->ReadObject());
    auto *loaded = dynamic_cast<TCatPumpItem *>(read.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(in->BytesLeft(), 0);
    ASSERT_EQ(loaded->GetCharacteristicCount(), 2);
    EXPECT_EQ(loaded->GetCharacteristic(1)->GetTyp(), 2);
    // Owner links must be set again on loading and on copying: each level has to point to its new
    // parent, not to the one in the source pump.
    EXPECT_EQ(loaded->GetCharacteristic(1)->GetOwner(), loaded);
    ASSERT_EQ(loaded->GetCharacteristic(0)->GetSpeedCount(), 3);
    EXPECT_EQ(loaded->GetCharacteristic(0)->GetSpeed(1)->GetOwner(), loaded->GetCharacteristic(0));
    EXPECT_EQ(loaded->GetCharacteristic(0)->GetSpeed(0)->GetSplineCount(), 1);
    EXPECT_TRUE(loaded->GetCharacteristic(0)->GetSpeed(0)->GetMainSpline()->Prepared());
    TObjectStream again;
    again.WriteObject(loaded);
    EXPECT_EQ(again.MemoryData(), bytes);
    std::unique_ptr<TCatPumpItem> copy(CopyOf(*pump));
    EXPECT_EQ(copy->GetCharacteristic(0)->GetOwner(), copy.get());
    TObjectStream third;
    third.WriteObject(copy.get());
    EXPECT_EQ(third.MemoryData(), bytes);
}

TEST(CatPumpItemTest, CountsBeyondTheDataAreStreamErrors)
{
    RegisterPipesClasses();
    auto pump = PumpWithSpeeds({5});
    TObjectStream out;
    out.WriteObject(pump.get());
    const QByteArray bytes = out.MemoryData();
    // The last spline body: 6 points of 16 bytes after its count and slopes; the speed's spline
    // count stands before it.
    const qsizetype pointCountAt = bytes.size() - 6 * 16 - 16 - 4;
    const qsizetype splineCountAt = pointCountAt - 4;
    for (qsizetype at : {pointCountAt, splineCountAt}) {
        QByteArray damaged = bytes;
        // As a point count this asks for 2^28 * 16 = 2^32 bytes, far beyond the data left and zero
        // if the product were kept in 32 bits. The count has to be checked against the remaining
        // bytes before memory is reserved.
        const qint32 huge = 0x10000000;
        std::memcpy(damaged.data() + at, &huge, 4);
        auto in = StreamOf(damaged);
        // The unique_ptr frees the object should the read unexpectedly succeed.
        EXPECT_THROW(std::unique_ptr<TStreamableObject>(in->ReadObject()), EObjectStream) << at;
    }
}

TEST(CatPumpsModuleTest, OpensPompyPumFromTheDataFolderOnDemand)
{
    RegisterPipesClasses();
    QTemporaryDir data, user;
    // Must come before the module and outlive it, since it directs the catalogue lookup to the
    // temporary folders.
    TCatalogueFoldersScope folders(data.path(), user.path());
    {
        TCat cat;
        // The catalogue takes over the released pump; the inner block ends its life before the
        // module opens the file, so the pump found later can only come from disk.
        cat.AddItem(PumpWithSpeeds({7, 6}).release(), false);
        ASSERT_TRUE(cat.StoreToFile(data.filePath(QStringLiteral("Pompy.pum")), &PumpCatalogueVerInfo(), true));
    }
    {
        TDM_CatPumps module;
        // Constructing the module opens nothing; the catalogue list is filled by OpenCatalogues,
        // and the pumps are looked up after LoadCatalogue.
        EXPECT_EQ(module.IndCat()->GetCount(), 0);
        module.OpenCatalogues();
        EXPECT_EQ(module.IndCat()->GetCount(), 1);
        module.LoadCatalogue(true, false, false, false);
        TCatPumpItem *pump = module.FindPump(QStringLiteral("p1"));
        ASSERT_NE(pump, nullptr);
        module.ShowItem(pump);
        ASSERT_NE(module.GetCurrentSpeed(), nullptr);
        EXPECT_EQ(module.GetCurrentSpeed()->GetSymbol(), QStringLiteral("I"));
        module.SelectSpeed(1);
        EXPECT_EQ(module.GetCurrentSpeed()->GetSymbol(), QStringLiteral("II"));
        EXPECT_EQ(module.CurrentSplineIndex(), 0);
    }
}

// The window's current characteristic, speed and curve are fields: reading names the current
// one, writing selects another of the pump; a value the pump does not have changes nothing.
TEST(CatPumpsModuleTest, CurrentFieldsReadAndSelectThePumpsCharacteristicSpeedAndCurve)
{
    RegisterPipesClasses();
    TDM_CatPumps module;
    std::unique_ptr<TCatPumpItem> pump = PumpWithSpeeds({7, 6});
    auto differential = std::make_unique<TPumpCharacteristic>();
    differential->SetTyp(2);
    differential->AddSpeed(SpeedWithCurve(QStringLiteral("A"), 5, 0.5, 2.0));
    pump->AddCharacteristic(std::move(differential));
    // Gives speed II a second curve, so that a curve index of 1 is valid there.
    pump->GetCharacteristic(0)->GetSpeed(1)->AddSpline(FallingCurve(6.5, 0.5, 3.0));
    module.ShowItem(pump.get());

    EXPECT_EQ(module.PF_CurrentPumpCharacteristicTyp->GetAsInteger(), 0);
    EXPECT_EQ(module.PF_CurrentPumpCharacteristicTyp->GetAsString(), QStringLiteral("Standard"));
    EXPECT_EQ(module.PF_CurrentSpeedSymbol->GetAsString(), QStringLiteral("I"));
    EXPECT_EQ(module.PF_CurrentCubicSpline->GetAsInteger(), 0);

    struct Step {
        const char *what;
        std::function<void()> write;
        int characteristic, speed, spline;
    };
    // The steps run in order and each starts from the selection the previous one left, so they
    // cannot be reordered freely. Characteristics are chosen by kind, not position: writing 1
    // changes nothing although index 1 exists, because that entry has kind 2, and writing 2
    // selects it. Changing the characteristic returns speed and curve to 0.
    const Step steps[] = {
        {"speed by symbol", [&] { module.PF_CurrentSpeedSymbol->SetAsString(QStringLiteral("II")); }, 0, 1, 0},
        {"second curve", [&] { module.PF_CurrentCubicSpline->SetAsInteger(1); }, 0, 1, 1},
        {"curve the speed lacks", [&] { module.PF_CurrentCubicSpline->SetAsInteger(3); }, 0, 1, 1},
        {"unknown speed", [&] { module.PF_CurrentSpeedSymbol->SetAsString(QStringLiteral("IX")); }, 0, 1, 1},
        {"control mode the pump lacks", [&] { module.PF_CurrentPumpCharacteristicTyp->SetAsInteger(1); }, 0, 1, 1},
        {"control mode by kind", [&] { module.PF_CurrentPumpCharacteristicTyp->SetAsInteger(2); }, 1, 0, 0},
        {"back to the first", [&] { module.PF_CurrentPumpCharacteristicTyp->SetAsInteger(0); }, 0, 0, 0},
    };
    for (const Step &step : steps) {
        step.write();
        EXPECT_EQ(module.CurrentCharacteristicIndex(), step.characteristic) << step.what;
        EXPECT_EQ(module.CurrentSpeedIndex(), step.speed) << step.what;
        EXPECT_EQ(module.CurrentSplineIndex(), step.spline) << step.what;
        EXPECT_EQ(module.PF_CurrentSpeedSymbol->GetAsString(), module.GetCurrentSpeed()->GetSymbol()) << step.what;
        // The linked record must follow the selection too, or controls bound to it would show
        // another speed than the fields name.
        EXPECT_EQ(module.R_PumpSpeedCharacteristic->LinkedObject(), module.GetCurrentSpeed()) << step.what;
    }
    // With no pump shown the fields stay readable and give the undefined integer and an empty
    // text.
    module.ShowItem(nullptr);
    EXPECT_EQ(module.PF_CurrentCubicSpline->GetAsInteger(), UndefInt);
    EXPECT_TRUE(module.PF_CurrentSpeedSymbol->GetAsString().isEmpty());
}
