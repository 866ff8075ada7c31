/*
 * Tests the pull-down lists that split a connection text such as "AG 15" into a type and a size,
 * and put the two together again. SetText selects the type and decides which sizes are listed;
 * ChosenText and TypeOnlyText build the text to hand back. Some types take their sizes from a
 * pipe, so SetPipe changes both the types offered and the sizes. The remembered type code is
 * static and shared by all instances, so the fixture resets it around each test.
 */
#include "TestSupport.h"
#include "PipeTestItems.h"

#include "lib/numbers/UndefinedValues.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/ConnectionDescriptors.h"
#include "pipes/DnPullDownLists.h"

namespace {

class DnPullDownListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPipeTestClasses();
        // Without this reset, a code left by another test would make blank text select a type.
        TDnPullDownLists::SetRememberedCode(UndefInt);
        Insulations = std::make_unique<TDM_CatInsulations>();
        Module = std::make_unique<TDM_CatPipes>();
        Pipe = MakePipe(2, {{16, 0.016, 0.012}, {20, 0.020, 0.016}, {25, 0.025, 0.020}});
    }
    void TearDown() override { TDnPullDownLists::SetRememberedCode(UndefInt); }

    static QStringList Captions(const TDnPullDownLists &lists)
    {
        QStringList captions;
        for (const auto &row : lists.Types())
            captions.append(row.Caption);
        return captions;
    }

    // Members are destroyed in reverse order, so the pipe goes first, then the pipe module, then
    // the insulation module.
    std::unique_ptr<TDM_CatInsulations> Insulations;
    std::unique_ptr<TDM_CatPipes> Module;
    std::unique_ptr<TCatPipeItem> Pipe;
};

} // namespace

TEST_F(DnPullDownListsTest, FieldTextSelectsItsTypeAndAPickHandsBackTypeAndSize)
{
    TDnPullDownLists lists;
    EXPECT_TRUE(lists.SetText(QStringLiteral("AG 15")));
    EXPECT_EQ(lists.SelectedCode(), 100);
    // The list opens with a blank entry, so nominal size i stands at position i + 1: position 20
    // holds GetNominalDn(19).
    ASSERT_EQ(lists.Sizes().size(), 1 + KNominalDnCount);
    EXPECT_EQ(lists.Columns(), 3);
    EXPECT_EQ(lists.Sizes().at(0), QString());
    EXPECT_EQ(lists.Sizes().at(2), QStringLiteral("15 - 1/2"));
    // Beyond DN 500 there is no inch text: the DN alone.
    EXPECT_EQ(lists.Sizes().at(19), QStringLiteral("500 - 20\""));
    EXPECT_EQ(lists.Sizes().at(20), QString::number(GetNominalDn(19)));
    EXPECT_GT(GetNominalDn(19), 500);

    // The inch part from the dash on is dropped but the blank before it stays, hence "AG 15 "; an
    // entry without a dash, like "600", ends without one.
    EXPECT_EQ(lists.ChosenText(QStringLiteral("15 - 1/2")), QStringLiteral("AG 15 "));
    EXPECT_EQ(lists.ChosenText(QString()), QStringLiteral("AG "));
    EXPECT_EQ(lists.ChosenText(QStringLiteral("600")), QStringLiteral("AG 600"));
    // The same text again changes nothing.
    EXPECT_FALSE(lists.SetText(QStringLiteral(" AG 15 ")));
}

TEST_F(DnPullDownListsTest, PipeSizeKindsNeedAPipeAndCopperKindsAreNeverOffered)
{
    TDnPullDownLists lists;
    QStringList captions = Captions(lists);
    for (const char *caption : {"DA", "DI", "P", "S", "CUA", "CUI"})
        EXPECT_FALSE(captions.contains(QString::fromLatin1(caption))) << caption;
    EXPECT_TRUE(captions.contains(QStringLiteral("AG")));

    lists.SetPipe(Pipe.get());
    captions = Captions(lists);
    for (const char *caption : {"DA", "DI", "P", "S"})
        EXPECT_TRUE(captions.contains(QString::fromLatin1(caption))) << caption;
    for (const char *caption : {"CUA", "CUI"})
        EXPECT_FALSE(captions.contains(QString::fromLatin1(caption))) << caption;
    // The shared type table keeps every entry.
    EXPECT_EQ(ConnTypes().size(), 16u);

    // Code 0 is a real type, DA, so an unset type has to be tested with IsUndefinedInt and not
    // against zero.
    lists.SetText(QStringLiteral("DA ") + Pipe->GetDnText(1, true));
    EXPECT_EQ(lists.SelectedCode(), 0);
    ASSERT_EQ(lists.Sizes().size(), 1 + Pipe->GetDnCount());
    EXPECT_EQ(lists.Sizes().at(1), Pipe->GetDnText(0, true));

    // Taking the pipe away also takes its sizes: only the blank entry remains, though DA was
    // selected.
    lists.SetPipe(nullptr);
    EXPECT_EQ(lists.Sizes(), QStringList{QString()});
}

TEST_F(DnPullDownListsTest, SizesAndColumnsByType)
{
    struct TCase {
        qint32 code;
        qsizetype entries;
        int columns;
        // Expected entry at position 1, after the blank; nullptr skips that check.
        const char *second;
    };
    // Code 0 needs a pipe and gets none here, so it yields just the blank entry, the same as an
    // undefined code or the unknown 999.
    const TCase cases[] = {{200, 1 + KMetricThreadCount, 1, nullptr}, {205, 1 + KMetricThreadCount, 1, nullptr},
                           {220, 1 + KCopperSizeCount, 2, nullptr},   {125, 1 + KNominalDnCount, 3, "10 - 3/8\""},
                           {110, 2, 1, "20 - 3/4\""},                 {115, 2, 1, "20 - 3/4\""},
                           {0, 1, 1, nullptr},                        {UndefInt, 1, 1, nullptr},
                           {999, 1, 1, nullptr}};
    QStringList inches;
    Module->LUp_DnInch->AddCaptionsTo(inches);
    for (const TCase &c : cases) {
        const QStringList sizes = TDnPullDownLists::SizesForType(c.code, nullptr, inches);
        EXPECT_EQ(sizes.size(), c.entries) << c.code;
        EXPECT_EQ(TDnPullDownLists::ColumnsFor(int(sizes.size())), c.columns) << c.code;
        if (c.second)
            EXPECT_EQ(sizes.value(1), QString::fromUtf8(c.second)) << c.code;
    }
    // QStringList::value gives an empty string when the position does not exist, so a short list
    // fails the comparison and does not stop the run.
    EXPECT_EQ(TDnPullDownLists::SizesForType(200, nullptr, inches).value(1), QString::number(GetMetricThreadSize(0)));
    EXPECT_EQ(TDnPullDownLists::SizesForType(225, nullptr, inches).value(1), FormatCopperSize(0, true));
    EXPECT_EQ(TDnPullDownLists::SizesForType(5, Pipe.get(), inches).size(), 1 + Pipe->GetDnCount());
}

TEST_F(DnPullDownListsTest, BlankTextSelectsTheTypeLastTakenAlone)
{
    TDnPullDownLists first;
    first.SetText(QString());
    EXPECT_EQ(first.Selected(), 0);
    EXPECT_EQ(first.Sizes(), QStringList{QString()});
    first.SetText(QStringLiteral("MA 22"));
    // MA is taken here without a size. The second object shares only static state with this one,
    // yet blank text then selects code 200 in it.
    EXPECT_EQ(first.TypeOnlyText(), QStringLiteral("MA"));

    TDnPullDownLists second;
    second.SetText(QStringLiteral("  "));
    EXPECT_EQ(second.SelectedCode(), 200);
    // A text that reads as no type also falls back on it.
    second.SetText(QStringLiteral("XY 15"));
    EXPECT_EQ(second.SelectedCode(), 200);

    // A remembered type that is not offered leaves the row without a type.
    TDnPullDownLists::SetRememberedCode(0);
    // Code 0 is DA, which is offered only with a pipe. This object has none, so the selection
    // stays on row 0.
    TDnPullDownLists third;
    third.SetText(QString());
    EXPECT_EQ(third.Selected(), 0);
    EXPECT_TRUE(IsUndefinedInt(third.SelectedCode()));
}
