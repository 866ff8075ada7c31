#include "lib/text/CodePage.h"

#include <array>
#include <iconv.h>
#include <unordered_map>

namespace {

struct TCodePage1250 {
    std::array<char16_t, 256> ToUnicode{};
    std::unordered_map<char16_t, unsigned char> FromUnicode;

    TCodePage1250()
    {
        iconv_t cd = iconv_open("UTF-16LE", "CP1250");
        for (int b = 0; b < 256; ++b) {
            char16_t ch = 0xFFFD;
            if (b < 0x80) {
                ch = char16_t(b);
            } else if (cd != iconv_t(-1)) {
                char in = char(b);
                char16_t out = 0;
                char *pin = &in;
                char *pout = reinterpret_cast<char *>(&out);
                size_t inLeft = 1, outLeft = 2;
                if (iconv(cd, &pin, &inLeft, &pout, &outLeft) != size_t(-1) && outLeft == 0)
                    ch = out;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            }
            ToUnicode[b] = ch;
            if (b >= 0x80 && ch != 0xFFFD)
                FromUnicode.emplace(ch, static_cast<unsigned char>(b));
        }
        if (cd != iconv_t(-1))
            iconv_close(cd);
    }
};

const TCodePage1250 &Table()
{
    static const TCodePage1250 table;
    return table;
}

} // namespace

void ToAnsi(QStringView text, char *dest)
{
    const auto &t = Table();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c < 0x80) {
            dest[i] = char(c);
        } else {
            auto it = t.FromUnicode.find(c);
            dest[i] = it != t.FromUnicode.end() ? char(it->second) : '?';
        }
    }
}

QByteArray ToAnsi(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    ToAnsi(text, out.data());
    return out;
}

QString FromAnsi(const char *data, qsizetype size)
{
    const auto &t = Table();
    QString out(size, Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < size; ++i)
        d[i] = QChar(t.ToUnicode[static_cast<unsigned char>(data[i])]);
    return out;
}

QChar AnsiToChar(unsigned char byte) { return QChar(Table().ToUnicode[byte]); }
