/*
 * Runs the incremental search over a source that serves entries from a string list. The engine
 * asks the source for one entry after another, splits its text into fields and reports matching
 * fields through OnFound; the helper collects these reports for comparison. Besides matching and
 * its options, the tests cover stopping a search from within ProcessMessages, where the source's
 * fetch counter shows how far the search came.
 */
#include "TestSupport.h"

#include "catalogue/lists/IncSearchEngine.h"

#include <QStringList>

namespace {

class TListSource : public TIncSearchSource {
public:
    explicit TListSource(QStringList texts) : Texts(std::move(texts)) {}
    // A search begins with index -1, so the first entry is 0; with an empty list the check 0 >= 0
    // ends it at once. The data pointer leads into Texts, which therefore must not change while a
    // search runs.
    bool NextSearchEntry(int index, int &newIndex, QString &text, void *&data) override
    {
        ++Fetched;
        if (index + 1 >= Texts.size())
            return false;
        newIndex = index + 1;
        text = Texts[newIndex];
        data = &Texts[newIndex];
        return true;
    }
    QStringList Texts;
    int Fetched = 0;
};

struct THit {
    QString Field;
    int Index;
    bool operator==(const THit &o) const { return Field == o.Field && Index == o.Index; }
};

// Also checks that the entry and data reported belong to the reported index, and that Search
// returns true exactly when something was found.
QList<THit> Hits(TIncSearchEngine &engine, TListSource &source, const QString &text)
{
    QList<THit> hits;
    engine.OnFound = [&](const QString &field, const QString &entry, void *data, int index) {
        EXPECT_EQ(entry, source.Texts[index]);
        EXPECT_EQ(data, &source.Texts[index]);
        hits.append({field, index});
    };
    const bool found = engine.Search(text);
    EXPECT_EQ(found, !hits.isEmpty());
    return hits;
}

} // namespace

TEST(IncSearchEngineTest, FindsFieldsContainingTheTextInAnyCase)
{
    // The fourth entry holds two fields between separators, and a hit there reports just the
    // field, such as "P-2". The empty second entry must not end the search.
    TListSource source({"XABCY - Ventil", "", "K-1 - Kugelhahn abc", "|@|P-2|@||@|Pumpe abC|@|", "Q-3 - ohne"});
    struct TCase {
        QString text;
        QList<THit> hits;
    };
    const QList<TCase> cases = {
        {"abc", {{"XABCY - Ventil", 0}, {"K-1 - Kugelhahn abc", 2}, {"Pumpe abC", 3}}},
        {"P-2", {{"P-2", 3}}},
        // Fields are matched separately: no hit across a separator.
        {"P-2|@|Pumpe", {}},
        {"", {}},
        {"ABC", {{"XABCY - Ventil", 0}, {"K-1 - Kugelhahn abc", 2}, {"Pumpe abC", 3}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TIncSearchEngine engine(&source);
        engine.FindAll = true;
        EXPECT_EQ(Hits(engine, source, c.text), c.hits);
    }
    TIncSearchEngine first(&source);
    EXPECT_EQ(Hits(first, source, "abc"), QList<THit>({{"XABCY - Ventil", 0}})) << "without FindAll the first hit ends it";
    TIncSearchEngine strict(&source);
    strict.FindAll = true;
    // With case respected, "XABCY" and "abC" drop out and only the third entry is left.
    strict.CaseSensitive = true;
    EXPECT_EQ(Hits(strict, source, "abc"), QList<THit>({{"K-1 - Kugelhahn abc", 2}}));
    TIncSearchEngine none(nullptr);
    EXPECT_FALSE(none.Search("abc")) << "no search source";
}

TEST(IncSearchEngineTest, StopDuringEventProcessingEndsTheSearch)
{
    QStringList texts;
    for (int i = 0; i < 1000; ++i)
        texts << QStringLiteral("E%1").arg(i);
    TListSource source(texts);
    TIncSearchEngine engine(&source);
    engine.FindAll = true;
    int processed = 0;
    int hits = 0;
    engine.OnFound = [&](const QString &, const QString &, void *, int) { ++hits; };
    // Events are processed for the first 19 entries, then at every hundredth.
    engine.ProcessMessages = [&] {
        // The calls 1 to 19 belong to the first 19 entries, call 20 to entry 100 and call 21 to
        // entry 200. Entry 200 has then been fetched but not compared, hence 200 fetches and 199
        // hits.
        if (++processed == 21)
            engine.Stop();
    };
    EXPECT_TRUE(engine.Search("E"));
    EXPECT_TRUE(engine.Stopped);
    EXPECT_EQ(source.Fetched, 200) << "stopped at the second hundredth entry";
    EXPECT_EQ(hits, 199);
    // The counter is moved beyond 21 so that the second search is not stopped as well. The hits
    // are not reset and add up.
    processed = 100;
    engine.Search("E");
    EXPECT_FALSE(engine.Stopped) << "a new search starts afresh";
    EXPECT_EQ(hits, 199 + 1000);
}
