/*
 * Edits single lines of multi-line texts, answers currency texts and computes with packed colours.
 * GetTextLine and SetTextLine split the whole text into a list and pick or replace one entry;
 * SetTextLine then joins the list again. CurrencyText asks a hook shared by the whole process and
 * falls back to the default while none is set. The colour functions resolve a system colour first,
 * work on separate channels and pack them with RGBColor, and the level colours are table entries
 * lightened through ShiftColor.
 */
#include "lib/text/TextFunctions.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/text/CodePage.h"
#include "platform/SystemColors.h"

#include <QGuiApplication>
#include <QScreen>

#include <array>
#include <cmath>

namespace {

constexpr QChar VerticalTab(0x0B);

// Splits at carriage return, line feed or both; a final line break adds no empty line.
QStringList SplitLines(const QString &text)
{
    // "a\r\nb\n" gives "a" and "b", while "a\n\n" gives "a" and an empty line, because each break
    // closes the line before it.
    QStringList lines;
    QString current;
    bool pending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            pending = false;
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            continue;
        }
        current += c;
        pending = true;
    }
    if (pending)
        lines << current;
    return lines;
}

QStringList VerticalTabLines(const QString &text)
{
    QString t = text;
    t.replace(VerticalTab, QLatin1Char('\n'));
    return SplitLines(t);
}

TCurrencyTextHook &CurrencyHook()
{
    static TCurrencyTextHook hook;
    return hook;
}

int Channel(qint32 color, int shift) { return int((quint32(color) >> shift) & 0xFFu); }

// The limit comes before the narrowing, so 300 becomes 255 rather than wrapping; a fraction is cut
// off, which is why ScaleColor rounds first.
quint8 Clamp255(double v) { return quint8(qBound(0.0, v, 255.0)); }

// With red in the low byte, 0x0000FF is red and 0x00FFFF is yellow.
constexpr std::array<qint32, 8> LevelColors = {0xFFFFFF, 0xFFFFFF, 0xFF93FF, 0x0000FF,
                                               0xFFFFFF, 0x00FFFF, 0xFF93FF, 0x0000FF};
constexpr qint32 Pink = 0xFF93FF;

} // namespace

QString GetTextLine(const QString &text, int n)
{
    const QStringList lines = VerticalTabLines(text);
    return n >= 0 && n < lines.size() ? lines[n] : QString();
}

void SetTextLine(const QString &line, QString &text, int n)
{
    if (n < 0)
        return;
    QStringList lines = VerticalTabLines(text);
    while (lines.size() <= n)
        lines << QString();
    lines[n] = line;
    QString joined = lines.join(VerticalTab);
    qsizetype e = joined.size();
    // Setting the last line to an empty text therefore shortens the text, and blanks ending the
    // last line are lost too.
    while (e > 0 && (joined[e - 1] == VerticalTab || joined[e - 1] == QLatin1Char(' ')))
        --e;
    joined.truncate(e);
    text = joined;
}

QString DefaultCurrencyText(int) { return QStringLiteral("PLN"); }

// An empty hook brings back DefaultCurrencyText.
void SetCurrencyTextHook(TCurrencyTextHook hook) { CurrencyHook() = std::move(hook); }
bool HasCurrencyTextHook() { return bool(CurrencyHook()); }

QString CurrencyText(int code)
{
    const TCurrencyTextHook &hook = CurrencyHook();
    return hook ? hook(code) : DefaultCurrencyText(code);
}

qint32 RGBColor(quint8 r, quint8 g, quint8 b) { return qint32(b) * 65536 + qint32(g) * 256 + qint32(r); }

qint32 ShiftSysColor(int index, int dr, int dg, int db)
{
    return ShiftColor(SysColorToRGB(index), dr, dg, db);
}

qint32 ShiftColor(qint32 color, int dr, int dg, int db)
{
    const qint32 c = ColorToRGB(color);
    return RGBColor(Clamp255(Channel(c, 0) + dr), Clamp255(Channel(c, 8) + dg), Clamp255(Channel(c, 16) + db));
}

qint32 ScaleColor(qint32 color, double pr, double pg, double pb)
{
    const qint32 c = ColorToRGB(color);
    auto scaled = [](int channel, double percent) {
        // Half of 5 is 2.5 and gives 2, half of 255 is 127.5 and gives 128.
        return Clamp255(std::nearbyint(channel * percent / 100.0));
    };
    return RGBColor(scaled(Channel(c, 0), pr), scaled(Channel(c, 8), pg), scaled(Channel(c, 16), pb));
}

qint32 NearestScreenColor(qint32 color)
{
    const qint32 c = ColorToRGB(color);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || screen->depth() >= 24)
        return c;
    // A 16-bit screen keeps 5, 6 and 5 bits of the channels.
    auto keep = [](int channel, int bits) {
        const int levels = (1 << bits) - 1;
        // Rounds to the nearest step and back to 0..255: 100 with 5 bits is step 12 of 31, shown
        // as 99.
        return quint8(std::lround(std::lround(channel * levels / 255.0) * 255.0 / levels));
    };
    return RGBColor(keep(Channel(c, 0), 5), keep(Channel(c, 8), 6), keep(Channel(c, 16), 5));
}

qint32 LevelIndexOfByte(quint8 level) { return level == 0 ? UndefInt : qint32(level) - 1; }

qint32 LevelColor(int index)
{
    if (index < 0 || index >= int(LevelColors.size()))
        return qint32(DefaultColor);
    return LevelColors[size_t(index)];
}

qint32 LevelColorOfByte(quint8 level) { return LevelColor(int(level) - 1); }

qint32 LightLevelColor(int index)
{
    const qint32 c = LevelColor(index);
    // The default colour is passed on as it is, since ShiftColor would resolve it to a fixed RGB
    // value.
    if (c == qint32(DefaultColor))
        return c;
    // Pink has 147 in its green channel, so adding 150 would turn it white; adding 50 gives 197
    // and keeps it pink.
    const int k = c == Pink ? 50 : 150;
    return ShiftColor(c, k, k, k);
}

qint32 LightLevelColorOfByte(quint8 level)
{
    const qint32 c = LevelColorOfByte(level);
    if (c == qint32(DefaultColor))
        return c;
    return ShiftColor(c, 150, 150, 150);
}

qint32 TypOfTypExt(qint32 value)
{
    if (value == UndefInt)
        return value;
    // Division truncates toward zero, so 12345 gives 345 and -12345 gives -345.
    return value - (value / 1000) * 1000;
}

bool IsProgramVersionNewer(const TVersionRecord &a, const TVersionRecord &b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] > b[i])
            return true;
    return false;
}

quint16 VersionWord2(const TVersionRecord &record)
{
    // The version comes from the shared file header values, not from the record passed in.
    return FileHeaderValues().HeaderVersion >= 5 ? record[2] : 0;
}

QByteArray PadSignature(const QString &text)
{
    return ToAnsi(text.left(12).leftJustified(12, QLatin1Char(' ')));
}
