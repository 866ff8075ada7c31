#include "TestSupport.h"

#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFormat.h"
#include "valves/items/PresetValues.h"
#include "valves/placed/DirectEntries.h"

#include <cmath>

namespace {

using TParse = bool (*)(const QString &, bool, TFieldVariables *, double &);

TEST(DirectEntryTest, ParsesValuesAndRanges)
{
    struct Case {
        TParse parse;
        const char *text;
        bool required;
        bool ok;
        double value;
        qint32 checkKind; // of a refused value; 0 for the others
    } cases[] = {
        {ParseKvEntry, "KV=0.005", false, false, UndefReal, ckOutOfRange},
        {ParseKvEntry, "kv=2*3", false, true, 6, 0},
        {ParseKvEntry, "Kv=2,5", true, true, 2.5, 0},
        {ParseKvEntry, "KV=1000001", false, false, UndefReal, ckOutOfRange},
        {ParseKvEntry, "KV=", false, true, UndefReal, 0},
        {ParseKvEntry, "KV=", true, false, UndefReal, ckMissing},
        {ParseKvEntry, "DP=5", false, false, UndefReal, 0},
        {ParseKvEntry, "KV=zwei", false, false, UndefReal, 0},
        {ParseDpEntry, "DP=0", true, true, 0, 0},
        {ParseDpEntry, "dp=500000", true, true, 500000, 0},
        {ParseDpEntry, "DP=500001", false, false, UndefReal, ckOutOfRange},
        {ParseDpEntry, "DP=-1", false, false, UndefReal, ckOutOfRange},
        {ParseDztEntry, "DZT=1000000", false, true, 1000000, 0},
        {ParseDztEntry, "dzt=5", false, true, 5, 0},
        {ParseDztEntry, "DZT=0", false, false, UndefReal, ckOutOfRange},
        {ParseDztEntry, "DZ=5", false, false, UndefReal, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ClearCheckResult();
        double value = 123;
        EXPECT_EQ(c.parse(QString::fromUtf8(c.text), c.required, nullptr, value), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
        if (c.checkKind) {
            EXPECT_EQ(LastCheckResult().Kind(), c.checkKind);
        }
    }
}

TEST(DirectEntryTest, OutOfRangeCheckResult)
{
    double value = 0;
    ASSERT_FALSE(ParseKvEntry(QStringLiteral("KV=0.005"), false, nullptr, value));
    const TCheckResult &check = LastCheckResult();
    EXPECT_EQ(check.Kind(), ckOutOfRange);
    EXPECT_DOUBLE_EQ(check.Min, 0.01);
    EXPECT_DOUBLE_EQ(check.Max, 1e6);
    EXPECT_EQ(check.ValueKind, vkFloat);
    EXPECT_DOUBLE_EQ(check.Value, 0.005);
}

TEST(DirectEntryTest, ValueTexts)
{
    const QString sep(DecimalSeparator());
    EXPECT_EQ(FormatKvValue(99.9999), QStringLiteral("100") + sep + QStringLiteral("000"));
    EXPECT_EQ(FormatKvValue(2.5), QStringLiteral("  2") + sep + QStringLiteral("500"));
    EXPECT_EQ(FormatKvValue(100), QStringLiteral(" 100") + sep + QStringLiteral("00"));
    EXPECT_EQ(FormatKvValue(10000), QStringLiteral("  10000"));
    EXPECT_EQ(FormatKvValue(UndefReal), QStringLiteral("       "));
    EXPECT_EQ(FormatDztValue(5), QStringLiteral("    5") + sep + QStringLiteral("0"));
    EXPECT_EQ(FormatDpValue(0, 350), QStringLiteral("    350"));
    EXPECT_EQ(EntryPrefixLength(QStringLiteral("dzt=5")), 4);
    EXPECT_EQ(EntryPrefixLength(QStringLiteral("Dp=")), 3);
    EXPECT_EQ(EntryPrefixLength(QStringLiteral("KVS-15")), 0);
}

TEST(PresetSearchTest, RoundPresetBetweenTwoPresets)
{
    const struct {
        bool Above;                 // PresetForKvAbove, else PresetForKvBelow
        double Kv, Tolerance;       // the kv wanted
        double PresetA, PresetB, KvA, KvB;
        double Preset, FoundKv;     // the answers
    } cases[] = {
        // r = 3.75; steps 100 to 10 are far off, 5 and 2.5 give preset 5 (kv 1.0), 2 gives 4 (kv 0.8).
        {true, 0.75, 0.1, 6, 1, 1.2, 0.2, 4, 0.8},
        // Below, from preset B: r rounded down gives 2.5 at step 2.5 (kv 0.5), 2 at step 2, 3 at
        // step 1 (kv 0.6, 20 % off) and r itself at step 0.75.
        {false, 0.75, 0.1, 6, 1, 1.2, 0.2, 3.75, 0.75},
        {false, 0.75, 0.25, 6, 1, 1.2, 0.2, 3, 0.6},
        // The starting end already within the tolerance: it is the answer.
        {true, 1.15, 0.1, 6, 1, 1.2, 0.2, 6, 1.2},
        // Presets numbered the other way round (A the more closed one).
        {true, 0.75, 0.1, 1, 6, 0.2, 1.2, 4, 0.8},
        // Equal presets or kvs: preset A, the kv unchanged.
        {true, 0.75, 0.1, 3, 3, 1.2, 0.2, 3, 0.75},
        {false, 0.75, 0.1, 2, 5, 0.5, 0.5, 2, 0.75},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Above ? "above " : "below ") << c.Kv << " within " << c.Tolerance
                                        << ", presets " << c.PresetA << "/" << c.PresetB);
        double kv = c.Kv;
        const double preset = c.Above ? PresetForKvAbove(kv, c.Tolerance, c.PresetA, c.PresetB, c.KvA, c.KvB)
                                      : PresetForKvBelow(kv, c.Tolerance, c.PresetA, c.PresetB, c.KvA, c.KvB);
        EXPECT_DOUBLE_EQ(preset, c.Preset);
        EXPECT_DOUBLE_EQ(kv, c.FoundKv);
    }
}

TEST(PresetSearchTest, FinestStep)
{
    // On the line kv = preset, a target of 0.4125 with a tolerance of 2 %: down to 0.05 the
    // nearest candidate above is 0.45 (9 % off); the step 0.025 gives 0.425 (3 % off), still
    // outside, so both searches end on their finest step's candidate.
    double value = 0.4125;
    EXPECT_DOUBLE_EQ(FindPresetByStep(value, 0.02, 1, 0, 1, 0, true, KPresetStepFinest), 0.45);
    value = 0.4125;
    EXPECT_DOUBLE_EQ(FindPresetByStep(value, 0.02, 1, 0, 1, 0, true, KPresetStepFinest2), 0.425);
    EXPECT_DOUBLE_EQ(value, 0.425);
    // A finest step above every step still tries the first.
    value = 0.4125;
    EXPECT_DOUBLE_EQ(FindPresetByStep(value, 0.02, 1, 0, 1, 0, true, 1000), 0);
}

TEST(PresetLabelTest, PacksAndUnpacks)
{
    struct Case {
        const char *label;
        double packed;
        const char *formatted; // width 6
    } cases[] = {
        {"N", -46, "N     "},
        {"1/2", -181517, "1/2   "},
        {"2.5", 2.5, "2.5   "},
        {" 3 ", 3, "3     "},
        {"0.75", 0.75, "0.75  "},
        {"A B", -340033, "A B   "},
        {"", UndefReal, "      "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        double value = 0;
        EXPECT_TRUE(ParsePresetLabel(QString::fromUtf8(c.label), value));
        EXPECT_DOUBLE_EQ(value, c.packed);
        EXPECT_EQ(FormatPresetLabel(6, value), QString::fromUtf8(c.formatted));
    }
    EXPECT_EQ(FormatPresetLabel(2, -181517), QStringLiteral("1/"));
    EXPECT_EQ(FormatPresetLabel(0, 2.5), QStringLiteral("2.5"));
    // Labels of up to 7 characters come back exactly; outside characters count as code 131.
    EXPECT_EQ(FormatPresetLabel(7, PackPresetLabel(QStringLiteral("ZU~1/4x"))), QStringLiteral("ZU~1/4x"));
    EXPECT_EQ(PackPresetLabel(QString(QChar(0x20AC))), -99);
    EXPECT_EQ(FormatPresetLabel(6, std::nan("")), QStringLiteral("      "));
}

} // namespace
