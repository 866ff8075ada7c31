/*
 * Compares German texts with a QCollator and makes byte keys that sort in the same order. The keys
 * come from a separately opened ICU collator, which is given matching attributes and then tested
 * against the QCollator on probe texts. If the two disagree it is closed, and AppendSortKey
 * answers false for that sensitivity in that thread, so callers need the direct comparison to fall
 * back on. The collators are thread-local and made on first use, for both sensitivities at once.
 */
#include "lib/text/TextCollator.h"

#include <QLocale>

#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace {

QCollator MakeCollator(Qt::CaseSensitivity sensitivity)
{
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(sensitivity);
    return collator;
}

// The collator of MakeCollator made directly, for its sort keys as bytes. Keys are used only when
// they order a set of probe texts as the collator compares them.
class TKeyCollator {
public:
    explicit TKeyCollator(Qt::CaseSensitivity sensitivity)
    {
        UErrorCode status = U_ZERO_ERROR;
        FCollator = ucol_open("de_DE", &status);
        if (U_FAILURE(status)) {
            FCollator = nullptr;
            return;
        }
        // ICU calls do nothing once status holds a failure, so one test after the last call covers
        // all four.
        ucol_setAttribute(FCollator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        // Secondary strength ignores case but still tells accents apart: "a" equals "A", but not
        // an "a" with an umlaut.
        ucol_setAttribute(FCollator, UCOL_STRENGTH, sensitivity == Qt::CaseSensitive ? UCOL_TERTIARY : UCOL_SECONDARY,
                          &status);
        ucol_setAttribute(FCollator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(FCollator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        // AgreesWith makes its keys through Append, so FCollator must be set and fully configured
        // before this test.
        if (U_FAILURE(status) || !AgreesWith(TextCollator(sensitivity))) {
            ucol_close(FCollator);
            FCollator = nullptr;
        }
    }
    ~TKeyCollator()
    {
        if (FCollator)
            ucol_close(FCollator);
    }
    // The destructor closes the ICU handle, so a copy would close it a second time.
    TKeyCollator(const TKeyCollator &) = delete;
    TKeyCollator &operator=(const TKeyCollator &) = delete;

    bool Append(const QString &text, std::string &keys) const
    {
        if (!FCollator)
            return false;
        // The collator puts empty texts first, before texts of ignorable characters only.
        const size_t start = keys.size();
        if (text.isEmpty()) {
            // To strcmp the lone zero byte is an empty string, which sorts before any longer key.
            keys.push_back('\0');
            return true;
        }
        const auto *source = reinterpret_cast<const UChar *>(text.utf16());
        const auto length = int32_t(text.size());
        // Most keys fit the buffer on the stack; a longer one is made again in its place.
        uint8_t buffer[256];
        // The returned size includes the closing zero byte and is the size needed even when the
        // buffer is too small, so it serves both to test the fit and to make room.
        const int32_t size = ucol_getSortKey(FCollator, source, length, buffer, int32_t(sizeof buffer));
        if (size <= 0)
            return false;
        if (size_t(size) <= sizeof buffer) {
            keys.append(reinterpret_cast<const char *>(buffer), size_t(size));
            return true;
        }
        keys.resize(start + size_t(size));
        // If the second call fails, the added bytes are taken away again and the keys already in
        // the string stay as they were.
        if (ucol_getSortKey(FCollator, source, length, reinterpret_cast<uint8_t *>(keys.data() + start), size) != size) {
            keys.resize(start);
            return false;
        }
        return true;
    }

private:
    bool AgreesWith(const QCollator &collator) const
    {
        static const char16_t *const probes[] = {
            u"", u" ", u"a", u"A", u"\u00e4", u"\u00c4", u"ae", u"Ae", u"b", u"z", u"\u00df", u"ss", u"SS",
            u"Stra\u00dfe", u"Strasse", u"1", u"10", u"2", u"-", u"a-b", u"ab", u"a b", u"\u00e9", u"e", u"E",
            u"\u200b", u"x\u0308", u"\u00fc", u"u\u0308"};
        constexpr size_t count = std::size(probes);
        std::array<QString, count> texts;
        std::array<std::string, count> keys;
        for (size_t i = 0; i < count; ++i) {
            texts[i] = QString::fromUtf16(probes[i]);
            if (!Append(texts[i], keys[i]))
                return false;
        }
        // In the collator's order, neighbours must compare by their keys as the collator compares
        // them; both orders being total, every other pair then agrees too.
        std::array<size_t, count> order;
        std::iota(order.begin(), order.end(), size_t(0));
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t x, size_t y) { return collator.compare(texts[x], texts[y]) < 0; });
        for (size_t i = 1; i < count; ++i) {
            const size_t x = order[i - 1], y = order[i];
            const int byKeys = std::strcmp(keys[x].c_str(), keys[y].c_str());
            const int byCollator = collator.compare(texts[x], texts[y]);
            // Testing both signs also catches texts that are equal on one side only.
            if ((byKeys < 0) != (byCollator < 0) || (byKeys > 0) != (byCollator > 0))
                return false;
        }
        return true;
    }

    UCollator *FCollator = nullptr;
};

} // namespace

const QCollator &TextCollator(Qt::CaseSensitivity sensitivity)
{
    // The returned reference belongs to the calling thread and ends with it, so it must not be
    // handed to another thread.
    thread_local const QCollator sensitive = MakeCollator(Qt::CaseSensitive);
    thread_local const QCollator insensitive = MakeCollator(Qt::CaseInsensitive);
    return sensitivity == Qt::CaseSensitive ? sensitive : insensitive;
}

int CollateTexts(const QString &a, const QString &b, Qt::CaseSensitivity sensitivity)
{
    // Only the sign of compare's result has a meaning, so it is reduced to -1, 0 or 1.
    const int c = TextCollator(sensitivity).compare(a, b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool AppendSortKey(const QString &text, std::string &keys, Qt::CaseSensitivity sensitivity)
{
    thread_local const TKeyCollator sensitive(Qt::CaseSensitive);
    thread_local const TKeyCollator insensitive(Qt::CaseInsensitive);
    return (sensitivity == Qt::CaseSensitive ? sensitive : insensitive).Append(text, keys);
}
