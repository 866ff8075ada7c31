/*
 * Checks the status codes that compare an output with its requirement: 0 for met, 1 for too low, 2
 * for too high and 255 when either value is undefined. The comparison functions produce these
 * codes, with or without a tolerance, and the ranking functions then order them from best to
 * worst. The codes are not in rank order, so a numeric comparison of them is no substitute for
 * StatusRanksAbove.
 */
#include "TestSupport.h"

#include "lib/numbers/OutputStatus.h"
#include "lib/numbers/UndefinedValues.h"

namespace {

constexpr double U = UndefReal;

TEST(OutputStatusTest, CompareAndExceed)
{
    struct TCase {
        double A, B;
        qint32 Compare, Exceed;
    };
    // The two functions differ only below the limit: for 1 against 2 CompareValues answers 1,
    // while ExceedStatus answers 0 because nothing is exceeded.
    for (const TCase &c : {TCase{2, 1, 2, 2}, TCase{1, 2, 1, 0}, TCase{1.5, 1.5, 0, 0}, TCase{U, 1, 255, 255},
                           TCase{1, U, 255, 255}, TCase{-3, -2, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.A << " " << c.B);
        EXPECT_EQ(CompareValues(c.A, c.B), c.Compare);
        EXPECT_EQ(ExceedStatus(c.A, c.B), c.Exceed);
    }
}

TEST(OutputStatusTest, HeatOutputWithinTheTolerancesIsMet)
{
    struct TCase {
        // Both tolerances are fractions of QReq, and Down carries its own minus sign.
        // ExceedStatusTolerance takes no lower limit, so 989.9 is 1 for the heat status but 0
        // there.
        double Q, QReq, Up, Down;
        qint32 Status, ExceedTolerance;
    };
    // Qreq 1000 W with +10 % / -1 %: 990..1100 W is met.
    for (const TCase &c : {TCase{1000, 1000, 0.1, -0.01, 0, 0}, TCase{1100, 1000, 0.1, -0.01, 0, 0},
                           TCase{1100.5, 1000, 0.1, -0.01, 2, 2}, TCase{990, 1000, 0.1, -0.01, 0, 0},
                           TCase{989.9, 1000, 0.1, -0.01, 1, 0}, TCase{1000.1, 1000, 0, -0.01, 2, 2},
                           TCase{U, 1000, 0.1, -0.01, 255, 255}, TCase{500, U, 0.1, -0.01, 255, 255}}) {
        SCOPED_TRACE(testing::Message() << c.Q << " " << c.Up);
        EXPECT_EQ(HeatOutputStatus(c.Q, c.QReq, c.Up, c.Down), c.Status);
        EXPECT_EQ(ExceedStatusTolerance(c.Q, c.QReq, c.Up), c.ExceedTolerance);
    }
}

TEST(OutputStatusTest, RelativeDeviationIsUndefinedForAVanishingRequirement)
{
    double rel = 0;
    EXPECT_EQ(RelativeDeviation(rel, 110, 100), 2);
    EXPECT_DOUBLE_EQ(rel, 0.1);
    EXPECT_EQ(RelativeDeviation(rel, 90, 100), 1);
    EXPECT_DOUBLE_EQ(rel, -0.1);
    // The status is still found by comparing 1 with 1e-11, but the ratio is given up. Since rel
    // held -0.1 before, this also shows that the old value is overwritten.
    EXPECT_EQ(RelativeDeviation(rel, 1, 1e-11), 2);
    EXPECT_TRUE(IsUndefinedReal(rel));
    EXPECT_EQ(RelativeDeviation(rel, U, 100), 255);
    EXPECT_TRUE(IsUndefinedReal(rel));
}

TEST(OutputStatusTest, MetRanksAboveTooHighAboveTooLowAboveNoValue)
{
    // Best first. The loops compare each pair both ways and each code with itself, so the relation
    // has to be strict.
    const qint32 order[] = {0, 2, 1, 255};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(StatusRanksAbove(order[i], order[j]), i < j) << order[i] << " " << order[j];
    // An unknown code ranks with 255, neither above nor below it.
    EXPECT_EQ(StatusRank(7), StatusRank(255));
    EXPECT_FALSE(StatusRanksAbove(7, 255));
}

} // namespace
