/*
 * Checks a comparer's current key, its history of earlier keys, its format masks and what it
 * stores. Setting a key feeds the history, and Compare walks that history when the current key
 * gives a tie. Handlers that write into local lists make visible which keys were asked or
 * announced, and in which order.
 */
#include "TestSupport.h"

#include "lib/collections/Compare.h"
#include "lib/streams/ObjectStream.h"

namespace {

// Gives the keys newest first. A comparer can be without a history, for example after
// LoadCompareKey, and then the list is empty.
QList<qint32> HistoryOf(const TCompare &c)
{
    QList<qint32> keys;
    if (TIntHistory *h = c.KeyHistory())
        for (qint32 i = 0; i < h->Count(); ++i)
            keys << h->Items(i);
    return keys;
}

// A comparer that stores its caption and hint, as the table components do.
class TCaptionedCompare : public TCompare {
public:
    QString Caption, Hint;
    QString GetCaption() const override { return Caption; }
    QString GetHint() const override { return Hint.isEmpty() ? GetCaption() : Hint; }
};

} // namespace

TEST(CompareTest, KeyHistoryKeepsTheNewestTenKeysOnceEach)
{
    struct Case {
        const char *name;
        QList<qint32> keys;
        QList<qint32> expected;
    };
    const Case cases[] = {
        {"repeated key moves to the front", {1, 2, 1}, {1, 2}},
        {"eleven keys drop the first", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}},
        {"negative keys are not recorded", {3, -1, 4}, {4, 3}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TCompare c;
        for (qint32 key : k.keys)
            c.SetCompareKey(key);
        EXPECT_EQ(HistoryOf(c), k.expected);
        EXPECT_EQ(c.GetCompareKey(), k.keys.last());
    }
}

TEST(CompareTest, MaxCountCutsTheHistory)
{
    TIntHistory h;
    for (qint32 key : {1, 2, 3, 4, 5})
        h.Add(key);
    h.SetMaxCount(3);
    EXPECT_EQ(h.Count(), 3);
    EXPECT_EQ(h.Items(0), 5);
    EXPECT_EQ(h.Items(2), 3);
    // A limit below 1 is raised to 1, so the newest key survives, and the next Add pushes it out.
    h.SetMaxCount(-5);
    EXPECT_EQ(h.MaxCount(), 1);
    EXPECT_EQ(h.Count(), 1);
    h.Add(9);
    EXPECT_EQ(h.Count(), 1);
    EXPECT_EQ(h.Items(0), 9);
    h.Remove(9);
    EXPECT_EQ(h.Count(), 0);
}

TEST(CompareTest, KeyChangeIsAnnouncedOnlyForNewNonNegativeKeys)
{
    TCompare c;
    QList<qint32> announced;
    c.OnCompareKeyChange = [&](TCompare *, qint32 key) { announced << key; };
    c.SetCompareKey(0); // unchanged
    c.SetCompareKey(2);
    c.SetCompareKey(2);
    c.SetCompareKey(-1);
    // The quiet setter calls no handler but still records its key: 5 heads the history while the
    // announced list holds just 2.
    c.SetCompareKeyQuiet(5);
    EXPECT_EQ(announced, QList<qint32>({2}));
    EXPECT_EQ(HistoryOf(c), QList<qint32>({5, 2}));
    c.ResetCompareKey();
    EXPECT_EQ(c.GetCompareKey(), 0);
    EXPECT_EQ(HistoryOf(c), QList<qint32>({5, 2}));
}

TEST(CompareTest, EarlierKeysBreakTies)
{
    TCompare c;
    EXPECT_EQ(c.Compare(nullptr, nullptr), -1); // no handler
    QList<qint32> asked;
    // Key 7 always gives a tie and any other key gives 1, so the list of asked keys shows how far
    // Compare had to go.
    c.OnCompare = [&](const void *, const void *, qint32 key, qint32 &result) {
        asked << key;
        result = key == 7 ? 0 : 1;
    };
    EXPECT_EQ(c.Compare(nullptr, nullptr), 1); // no history yet: the current key once
    EXPECT_EQ(asked, QList<qint32>({0}));
    c.SetCompareKey(3);
    c.SetCompareKey(7);
    asked.clear();
    // Key 7 ties, so the next older key, 3, decides. Key 7 is also in the history but is not asked
    // twice.
    EXPECT_EQ(c.Compare(nullptr, nullptr), 1);
    EXPECT_EQ(asked, QList<qint32>({7, 3}));

    // Switching the history off drops it, so nothing is left to break the tie and the result stays
    // 0.
    c.SetCompareHistory(false);
    EXPECT_EQ(c.KeyHistory(), nullptr);
    asked.clear();
    EXPECT_EQ(c.Compare(nullptr, nullptr), 0);
    EXPECT_EQ(asked, QList<qint32>({7}));
}

TEST(CompareTest, FormatSettersReportTheirChangeType)
{
    TCompare c;
    QList<int> types;
    qint64 colMaskSeen = -1;
    c.OnFormatChange = [&](TCompare *, bool, qint32, qint64 colMask, quint8 type) {
        types << type;
        colMaskSeen = colMask;
    };
    c.SetRowMask(0); // unchanged
    c.SetRowMask(268435455);
    EXPECT_EQ(colMaskSeen, 0);
    c.SetColMask(9223372036854775807LL);
    c.SetFirstLineOnly(true);
    EXPECT_EQ(types, QList<int>({1, 2, 3}));

    // EditFormat passes the current values by reference and then reports just those that differ:
    // the first-line flag as type 3, then the rows as type 1. The column mask is left alone and
    // causes no report.
    c.OnFormatEdit = [](TCompare *, bool &first, qint32 &rows, qint64 &) {
        first = false;
        rows = 3;
    };
    types.clear();
    c.EditFormat();
    EXPECT_EQ(types, QList<int>({3, 1}));
    c.OnCompareKeyEdit = [](TCompare *, qint32 &key) { key = 4; };
    c.EditCompareKey();
    EXPECT_EQ(c.GetCompareKey(), 4);
}

TEST(CompareTest, CompareKeyIsStoredAsAnInteger)
{
    TCompare c;
    // 258 is 0x102, so the four bytes differ in a way that shows the low byte comes first.
    c.SetCompareKey(258);
    TObjectStream s;
    c.StoreCompareKey(s);
    EXPECT_EQ(ToHex(s.MemoryData()), "02 01 00 00");
    s.SetPosition(0);
    TCompare d;
    d.LoadCompareKey(s);
    EXPECT_EQ(d.GetCompareKey(), 258);
    EXPECT_EQ(d.KeyHistory(), nullptr);
}

TEST(CompareTest, HintIsStoredOnlyWhenItDiffersFromTheCaption)
{
    TCaptionedCompare c;
    EXPECT_FALSE(c.IsCaptionStored());
    c.Caption = QStringLiteral("A");
    // GetHint falls back to the caption when the hint is empty, so an equal hint carries nothing
    // worth storing.
    c.Hint = QStringLiteral("A");
    EXPECT_TRUE(c.IsCaptionStored());
    EXPECT_FALSE(c.IsHintStored());
    c.Hint = QStringLiteral("B");
    EXPECT_TRUE(c.IsHintStored());
}
