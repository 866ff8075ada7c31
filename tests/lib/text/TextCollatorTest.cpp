// The text collator's sort keys as bytes.
#include "lib/text/TextCollator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

} // namespace

// Keys compared as bytes must order every pair of texts exactly as the collator compares them,
// equal keys for texts the collator takes as equal, with and without case.
TEST(TextCollatorTest, SortKeysOrderTextsAsTheCollatorDoes)
{
    const char16_t *const texts[] = {
        u"", u" ", u"\u200b", u"a", u"A", u"\u00e4", u"\u00c4", u"a\u0308", u"ae", u"Ae", u"\u00c4pfel", u"apfel",
        u"Apfel", u"APFEL", u"\u00df", u"ss", u"SS", u"Stra\u00dfe", u"Strasse", u"STRASSE", u"1", u"2", u"10",
        u"-", u"a-b", u"ab", u"a b", u"HK-100", u"hk-100", u"HK-1000", u"HK100", u"\u00e9", u"e\u0301", u"E",
        u"\u00f6l", u"Ol", u"Heizk\u00f6rper Typ 22 Bauh\u00f6he 600 mm L\u00e4nge 1000",
        u"Heizk\u00f6rper Typ 22 Bauh\u00f6he 600 mm L\u00e4nge 1001",
        u"heizk\u00f6rper Typ 22 Bauh\u00f6he 600 mm L\u00e4nge 1000",
        u"Heizkorper Typ 22 Bauh\u00f6he 600 mm L\u00e4nge 1000", u"\u0416\u0443\u043a", u"\u4e2d\u6587"};
    QStringList all;
    for (const char16_t *text : texts)
        all << QString::fromUtf16(text);
    // Keys longer than the room a key usually needs.
    const QString longText = QString::fromUtf16(u"L\u00e4nge \u00dcbergang ").repeated(20);
    all << longText + "a" << longText + "B" << longText.toUpper() + "a";
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        const QCollator &collator = TextCollator(sensitivity);
        for (const QString &a : std::as_const(all))
            for (const QString &b : std::as_const(all)) {
                // Both keys in one buffer: the second is appended behind the first.
                std::string keys = "x";
                ASSERT_TRUE(AppendSortKey(a, keys, sensitivity));
                const size_t secondKey = keys.size();
                ASSERT_TRUE(AppendSortKey(b, keys, sensitivity));
                ASSERT_EQ(keys[0], 'x');
                ASSERT_EQ(keys[secondKey - 1], '\0');
                ASSERT_EQ(keys.back(), '\0');
                EXPECT_EQ(Sign(std::strcmp(keys.c_str() + 1, keys.c_str() + secondKey)), Sign(collator.compare(a, b)))
                    << a.toStdString() << " / " << b.toStdString() << (sensitivity == Qt::CaseSensitive ? "" : " (case ignored)");
            }
    }
}
