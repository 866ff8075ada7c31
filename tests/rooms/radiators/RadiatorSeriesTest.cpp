#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "lib/numbers/UndefinedValues.h"
#include "RadiatorTestItems.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsSeriesItem.h"
#include "rooms/radiators/RadiatorRows.h"

namespace {

// Collects the messages logged while it lives.
class TLogCapture {
public:
    TLogCapture()
    {
        Lines().clear();
        FPrevious = qInstallMessageHandler(&Handler);
    }
    ~TLogCapture() { qInstallMessageHandler(FPrevious); }
    static QStringList &Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    static void Handler(QtMsgType, const QMessageLogContext &, const QString &message) { Lines().append(message); }
    QtMessageHandler FPrevious;
};

// A catalogue holding a tall (0.9 m) and a low (0.6 m) model and a series of both.
class RadiatorSeriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tall = RadiatorWithOutputs({500, 1000, 1500}, QStringLiteral("HOCH")).release();
        Tall->SetH(0.9);
        Low = RadiatorWithOutputs({400, 800, 1200}, QStringLiteral("NIEDRIG")).release();
        Low->SetH(0.6);
        Cat.SetSorted(false);
        Cat.AddItem(Tall, true);
        Cat.AddItem(Low, true);
        Series = RadiatorSeries(QStringLiteral("REIHE"), {QStringLiteral("HOCH"), QStringLiteral("NIEDRIG")}).release();
        Series->SetTyp(2);
        Cat.AddItem(Series, true);
    }
    struct TChoice {
        TCatRadiatorItem *Item = nullptr;
        qint32 Row = -7;
        double Q = -7;
        quint8 Status = 99;
    };
    TChoice Select(TCatRadiatorItem0 &item, double Qreq, double Hmax, double Lmax = UndefReal)
    {
        TChoice c;
        c.Item = item.SelectSize(c.Row, c.Q, KFixtureTs, KFixtureTi, KFixtureG, Qreq, 1, Lmax, Hmax, c.Status);
        return c;
    }
    TCat Cat;
    TCatRadiatorItem *Tall = nullptr;
    TCatRadiatorItem *Low = nullptr;
    TCatRadiatorsSeriesItem *Series = nullptr;
};

} // namespace

TEST_F(RadiatorSeriesTest, TheMembersAnswerForTheSeries)
{
    ASSERT_EQ(Series->MemberCount(), 2);
    EXPECT_EQ(Series->MemberItem(0), Tall);
    EXPECT_EQ(Series->FirstRadiator(), Tall);
    EXPECT_EQ(Series->GetHeight(UndefInt), 0.9);
    EXPECT_EQ(Series->GetMinHeight(), 0.6);
    EXPECT_EQ(Series->GetMaxHeight(), 0.9);
    EXPECT_TRUE(Series->HasSize(0));
    EXPECT_FALSE(Series->HasSize(600));
    EXPECT_TRUE(IsUndefinedReal(Series->GetRowPrice(0)));
}

TEST_F(RadiatorSeriesTest, TheHeightLimitChoosesAmongTheMembersThatFit)
{
    // Only the low member fits under 0.7 m: its 800 W size, though the tall one would do too.
    TChoice c = Select(*Series, 700, 0.7);
    EXPECT_EQ(c.Item, Low);
    EXPECT_EQ(c.Row, 1);
    EXPECT_EQ(c.Status, rssFound);
    // Without a limit the first member that has a size is taken.
    c = Select(*Series, 700, UndefReal);
    EXPECT_EQ(c.Item, Tall);
    EXPECT_EQ(c.Row, 1);
    // All members taller than the limit: the second pass evaluates every member from the first.
    c = Select(*Series, 700, 0.5);
    EXPECT_EQ(c.Item, Tall);
    EXPECT_EQ(c.Row, 1);
    EXPECT_EQ(c.Status, rssFound);
}

TEST_F(RadiatorSeriesTest, WithoutASufficientMemberTheClosestOutputIsKept)
{
    // Neither reaches 2000 W: the larger output (1500 W, 500 W short) beats 1200 W.
    TChoice c = Select(*Series, 2000, UndefReal);
    EXPECT_EQ(c.Item, Tall);
    EXPECT_EQ(c.Row, 2);
    EXPECT_EQ(c.Status, rssTooSmall);
    // Both sufficient ones too long: the low one is closer in output, but the shorter of the
    // too-long choices wins.
    Low->SetLel(1.0);
    c = Select(*Series, 1100, UndefReal, 0.5);
    EXPECT_EQ(c.Status, rssTooLong);
    EXPECT_EQ(c.Item, Tall);
    EXPECT_EQ(c.Row, 2);
    EXPECT_DOUBLE_EQ(c.Item->GetLength(c.Row), 1.5);
}

// A series that names itself, directly or through another series, loses that member.
TEST_F(RadiatorSeriesTest, AMemberLeadingBackToItsSeriesIsDroppedAndReported)
{
    TLogCapture log;
    auto *self = RadiatorSeries(QStringLiteral("SELBST"), {QStringLiteral("SELBST"), QStringLiteral("NIEDRIG")}).release();
    Cat.AddItem(self, true);
    ASSERT_EQ(self->MemberCount(), 1);
    EXPECT_EQ(self->MemberItem(0), Low);
    ASSERT_EQ(TLogCapture::Lines().size(), 1);
    EXPECT_TRUE(TLogCapture::Lines()[0].contains(QStringLiteral("member SELBST of the radiator series SELBST")));

    auto *a = RadiatorSeries(QStringLiteral("A"), {QStringLiteral("B")}).release();
    auto *b = RadiatorSeries(QStringLiteral("B"), {QStringLiteral("A"), QStringLiteral("HOCH")}).release();
    Cat.AddItem(a, false);
    Cat.AddItem(b, false);
    a->SetOwnerCat(&Cat); // A binds B, whose members are not bound yet
    ASSERT_EQ(a->MemberItem(0), b);
    b->SetOwnerCat(&Cat); // B finds A, which leads back to B
    ASSERT_EQ(b->MemberCount(), 1);
    EXPECT_EQ(b->MemberItem(0), Tall);
    EXPECT_TRUE(TLogCapture::Lines().last().contains(QStringLiteral("member A of the radiator series B")));
    EXPECT_EQ(a->FirstRadiator(), Tall);
    EXPECT_EQ(a->GetMaxHeight(), 0.9);
}

// Bound by hand past the resolution, a cycle still ends: the choice and the answers terminate.
TEST_F(RadiatorSeriesTest, ACycleBoundPastTheResolutionStillEnds)
{
    auto *a = RadiatorSeries(QStringLiteral("A"), {QStringLiteral("B")}).release();
    auto *b = RadiatorSeries(QStringLiteral("B"), {QStringLiteral("A")}).release();
    Cat.AddItem(a, false);
    Cat.AddItem(b, false);
    a->Member(0)->SetCatItemLink(b);
    b->Member(0)->SetCatItemLink(a);
    EXPECT_TRUE(a->Reaches(a));
    EXPECT_EQ(a->FirstRadiator(), nullptr);
    EXPECT_TRUE(IsUndefinedReal(a->GetLength(0)));
    EXPECT_TRUE(IsUndefinedReal(a->GetMinLength()));
    const TChoice c = Select(*a, 1000, 0.7);
    EXPECT_EQ(c.Item, nullptr);
}

TEST_F(RadiatorSeriesTest, ACopyOfTheSeriesHasItsOwnMembers)
{
    std::unique_ptr<TCatRadiatorsSeriesItem> copy(static_cast<TCatRadiatorsSeriesItem *>(Series->MakeCopy()));
    ASSERT_EQ(copy->MemberCount(), 2);
    EXPECT_NE(copy->Member(0), Series->Member(0));
    EXPECT_EQ(copy->Member(0)->GetSeries(), copy.get());
    EXPECT_EQ(copy->MemberItem(1), Low);
}
