/*
 * Draws, measures and strips text carrying style codes that begin with "!", such as "!B" for bold.
 * ParseMarkup turns a text into segments of one style and line breaks; TRenderer makes a measured
 * run of each segment, wraps the runs into lines and then draws them or, with dtCalcRect, reports
 * their extent through the rectangle. The base style comes from the painter's font, pen and brush,
 * and several entry points send a text without "!" down a shorter plain path. SymbolToUnicode,
 * StripMarkup and MarkupToUnicode work on characters alone and need no painter; ParseMarkup shares
 * the first of them.
 */
#include "lib/text/TextMarkup.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/system/DrawingGlobals.h"
#include "platform/SystemColors.h"

#include <QFontMetrics>
#include <QPaintDevice>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr QChar Currency(0x00A4);
// Stands for an open side of a rectangle. The layout code takes differences with it in 64 bits,
// since subtracting a negative Left would overflow an int.
constexpr int MaxCoordinate = std::numeric_limits<int>::max();

// ---- Symbol-font letters -----------------------------------------------------------------------

// Unicode of the symbol-font characters 0x20 to 0xFF (0: unchanged).
constexpr std::array<char16_t, 224> SymbolTable = {
    // 0x20
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x044D, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C,
    0x2212, 0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C,
    0x003D, 0x003E, 0x003F,
    // 0x40
    0x2248, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03B8, 0x039A, 0x039B,
    0x039C, 0x039D, 0x039F,
    // 0x50
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234,
    0x005D, 0x22A5, 0x005F,
    // 0x60
    0xF8E5, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03C6, 0x03BA, 0x03BB,
    0x03BC, 0x03BD, 0x03BF,
    // 0x70
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03C9, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C,
    0x007D, 0x007E, 0,
    // 0x80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x90
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03A5, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190,
    0x2191, 0x2192, 0x2193,
    // 0xB0
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026,
    0x2502, 0x2500, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x00D8, 0x2229, 0x0055, 0x2283, 0x2287, 0x2284, 0x2282,
    0x2286, 0x2208, 0x2209,
    // 0xD0
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x002E, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0,
    0x21D1, 0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x003C, 0x00AE, 0x00A9, 0x2122, 0x2211, 0xF8EB, 0xF8EC, 0xF8ED, 0xF8EE, 0xF8EF, 0xF8F0, 0xF8F1,
    0xF8F2, 0xF8F3, 0xF8F4,
    // 0xF0
    0, 0x003E, 0x222B, 0x2320, 0x2502, 0x2321, 0xF8F6, 0xF8F7, 0xF8F8, 0xF8F9, 0xF8FA, 0xF8FB, 0xF8FC, 0xF8FD,
    0xF8FE, 0,
};

// A digit on a nonzero level becomes its superscript or subscript character: "2" gives U+00B2 at
// levels 1 and 2, and U+2082 at level -1.
QChar LevelDigit(QChar c, int level)
{
    if (level == 0 || c < QLatin1Char('0') || c > QLatin1Char('9'))
        return c;
    const int d = c.unicode() - '0';
    if (level < 0)
        return QChar(char16_t(0x2080 + d));
    static constexpr char16_t Superscripts[10] = {0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074,
                                                  0x2075, 0x2076, 0x2077, 0x2078, 0x2079};
    return QChar(Superscripts[d]);
}

// ---- Parsing ----------------------------------------------------------------------------------

struct TStyle {
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    QColor Color;
    bool HasBackground = false;
    QColor Background;
    QString Face;
    double NominalSize = 0;
    // Above 0 raised, below 0 lowered; the distance from 0 sets how much the text shrinks and
    // shifts.
    int Level = 0;
    bool Symbol = false;
    bool Accelerator = false;
};

// A segment of text in one style, or a line break.
struct TSegment {
    QString Text;
    TStyle Style;
    // Text is then empty, and Style gives an empty line its height.
    bool LineBreak = false;
};

// The look of the painter when the renderer is built. The lower-case codes return to these values
// rather than switching a property off.
struct TBase {
    QFont Font;
    QColor Color;
    bool HasBackground = false;
    QColor Background;
    double Size = 0;
    TStyle Style() const
    {
        TStyle s;
        s.Bold = Font.bold();
        s.Italic = Font.italic();
        s.Underline = Font.underline();
        s.StrikeOut = Font.strikeOut();
        s.Color = Color;
        s.HasBackground = HasBackground;
        s.Background = Background;
        s.Face = Font.family();
        s.NominalSize = Size;
        return s;
    }
};

bool ReadIntParameter(const QString &parameter, qint32 &value)
{
    // Preset so that a parameter that reads as undefined is refused; value changes on success
    // alone.
    qint32 v = UndefInt;
    if (!TryTextToIntEx(parameter, false, v) || v == UndefInt)
        return false;
    value = v;
    return true;
}

std::vector<TSegment> ParseMarkup(const QString &text, const TBase &base, bool noPrefix)
{
    // Characters gather in run while the style stays the same. A segment copies the style at the
    // moment of flush, so flush has to come before each style change: "a!Bb" gives "a" plain and
    // "b" bold.
    std::vector<TSegment> segments;
    TStyle style = base.Style();
    QString run;
    auto flush = [&] {
        if (!run.isEmpty()) {
            segments.push_back({run, style, false});
            run.clear();
        }
    };
    auto addChar = [&](QChar c) { run += style.Symbol ? SymbolToUnicode(c) : c; };
    auto toBase = [&](bool keepLevel) {
        const int level = style.Level;
        style = base.Style();
        if (keepLevel)
            style.Level = level;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // The pair counts as one break; a "\r" alone is ordinary text.
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) {
            flush();
            segments.push_back({QString(), style, true});
            ++i;
            continue;
        }
        if (c == QLatin1Char('\n')) {
            flush();
            segments.push_back({QString(), style, true});
            continue;
        }
        // With prefixes on, "&&" is a plain "&" and "&x" makes "x" a segment of its own. The
        // marked character is taken as it is, so in "&!B" the "!" is shown underlined and "B" is
        // text. An "&" at the very end or before a line break stays visible.
        if (c == QLatin1Char('&') && !noPrefix && i + 1 < n) {
            if (text[i + 1] == QLatin1Char('&')) {
                addChar(c);
                ++i;
                continue;
            }
            if (text[i + 1] != QLatin1Char('\r') && text[i + 1] != QLatin1Char('\n')) {
                flush();
                TStyle accelerated = style;
                accelerated.Accelerator = true;
                segments.push_back({QString(style.Symbol ? SymbolToUnicode(text[i + 1]) : text[i + 1]), accelerated, false});
                ++i;
                continue;
            }
        }
        // A "!" at the end of the text has no code letter and is shown.
        if (c != QLatin1Char('!') || i + 1 >= n) {
            addChar(c);
            continue;
        }
        const QChar code = text[i + 1];
        // Codes with a parameter up to the next "¤".
        if (code == QLatin1Char('C') || code == QLatin1Char('G') || code == QLatin1Char('F')
            || code == QLatin1Char('P') || code == QLatin1Char('L')) {
            const qsizetype close = text.indexOf(Currency, i + 2);
            const QString parameter = close >= 0 ? text.mid(i + 2, close - i - 2) : QString();
            // Tells whether the parameter could be used. In "!P12¤" it is "12" and the text goes
            // on after "¤"; in "!F¤" it is empty, so the face stays and "¤" appears as text.
            bool counts = false;
            TStyle next = style;
            if (close >= 0) {
                qint32 v = 0;
                switch (code.unicode()) {
                case 'C':
                    if ((counts = ReadIntParameter(parameter, v)))
                        next.Color = ToQColor(v);
                    break;
                case 'G':
                    if ((counts = ReadIntParameter(parameter, v))) {
                        next.HasBackground = true;
                        next.Background = ToQColor(v);
                    }
                    break;
                case 'F':
                    if ((counts = !parameter.isEmpty()))
                        next.Face = parameter;
                    break;
                case 'P':
                    if ((counts = ReadIntParameter(parameter, v)))
                        next.NominalSize = v;
                    break;
                case 'L':
                    // The parameter has to be present but is not kept; the code just returns to
                    // the base colour.
                    if ((counts = !parameter.isEmpty()))
                        next.Color = base.Color;
                    break;
                }
            }
            flush();
            if (counts) {
                style = next;
                i = close;
            } else {
                ++i; // the code alone is dropped; its would-be parameter is text
            }
            continue;
        }
        bool known = true;
        TStyle next = style;
        switch (code.unicode()) {
        case '!':
            addChar(QLatin1Char('!'));
            ++i;
            continue;
        case 'B': next.Bold = true; break;
        // Back to the base font's weight: with a bold base font the text stays bold.
        case 'b': next.Bold = base.Font.bold(); break;
        case 'I': next.Italic = true; break;
        case 'i': next.Italic = base.Font.italic(); break;
        case 'U': next.Underline = true; break;
        case 'u': next.Underline = base.Font.underline(); break;
        case 'S': next.StrikeOut = true; break;
        case 's': next.StrikeOut = base.Font.strikeOut(); break;
        case 'c': next.Color = base.Color; break;
        case 'g':
            next.HasBackground = base.HasBackground;
            next.Background = base.Background;
            break;
        case 'f': next.Face = base.Font.family(); break;
        case 'H': next.Face = QStringLiteral("Courier New"); break;
        case 'h': next.Face = base.Font.family(); break;
        case 'p': next.NominalSize = base.Size; break;
        case '+': ++next.Level; break;
        case '-': --next.Level; break;
        case '=': next.Level = 0; break;
        case '^':
            // Holds until "!_" or "!~", the codes that rebuild the style from the base.
            next.Symbol = true;
            break;
        // Everything goes back to the base, level included; "!~" below does the same but keeps the
        // level.
        case '_':
            flush();
            toBase(false);
            ++i;
            continue;
        case '~':
            flush();
            toBase(true);
            ++i;
            continue;
        case 'l': next.Color = base.Color; break;
        default: known = false; break;
        }
        // An unknown code keeps its "!" and the letter is read again as ordinary input, so "a!xb"
        // is shown unchanged.
        if (!known) {
            addChar(c);
            continue;
        }
        flush();
        style = next;
        ++i;
    }
    flush();
    return segments;
}

// ---- Layout -----------------------------------------------------------------------------------

struct TRun {
    QString Text;
    TStyle Style;
    QFont Font;
    int Width = 0;
    int Offset = 0;     // top of the run relative to the line's base position
    int LineHeight = 0; // height the run needs below its top
    int Ascent = 0;
    // The font's height without line spacing; the background is filled to this height.
    int CellHeight = 0;
};

struct TLine {
    std::vector<TRun> Runs;
    int Width = 0;
    int Rise = 0;  // how far runs reach above the base position
    int Depth = 0; // how far runs reach below it
};

// Lays out one text on a painter: the constructor reads the base style, and Run parses, wraps,
// places and then draws or measures. Drawing changes the painter's font and pen, so the caller
// saves and restores its state.
class TRenderer {
public:
    TRenderer(QPainter &canvas, double lineSpacing) : FCanvas(canvas), FSpacing(lineSpacing > 0 ? lineSpacing : 1.0)
    {
        FBase.Font = canvas.font();
        FBase.Color = canvas.pen().color();
        FBase.HasBackground = canvas.brush().style() != Qt::NoBrush;
        FBase.Background = canvas.brush().color();
        FBase.Size = FBase.Font.pointSizeF();
        if (FBase.Size <= 0) {
            // A font given in pixels has a whole point size, as a window font's size is read;
            // sizes derived from it go back to whole pixels.
            const QPaintDevice *device = Device();
            const int dpi = device ? device->logicalDpiY() : 96;
            FDpi = dpi > 0 ? dpi : 96;
            // At 96 dpi, 16 pixels give 12 points, and 14 pixels give 10.5, rounded to 11.
            FBase.Size = std::floor(FBase.Font.pixelSize() * 72.0 / FDpi + 0.5);
        }
        FBaseHeight = Metrics(FBase.Font).height();
    }

    void Run(const QString &text, TTextRect &rect, quint32 flags, int alignment)
    {
        // Of the flags, just these two and dtNoPrefix matter here; horizontal alignment comes as
        // its own parameter and vertical alignment is not applied.
        const bool calcOnly = flags & dtCalcRect;
        const bool wordBreak = flags & dtWordBreak;
        const std::vector<TSegment> segments = ParseMarkup(text, FBase, flags & dtNoPrefix);

        // Logical lines, each wrapped into display lines.
        std::vector<TLine> lines;
        std::vector<TRun> current;
        TStyle lastStyle = FBase.Style();
        auto endLogicalLine = [&] {
            // A line without text gets one space, so that it still takes up height.
            if (current.empty())
                current.push_back(MakeRun(QStringLiteral(" "), lastStyle));
            Wrap(current, wordBreak, qint64(rect.Right) - rect.Left, lines);
            current.clear();
        };
        for (const TSegment &p : segments) {
            lastStyle = p.Style;
            if (p.LineBreak)
                endLogicalLine();
            else
                current.push_back(MakeRun(p.Text, p.Style));
        }
        // Closes the last line, which no break ends. An empty text thus has one line and "a\n" has
        // two.
        endLogicalLine();

        // Vertical positions: each line starts where the one above ends.
        qint64 base = rect.Top;
        // The first line's base is Top itself, so raised text in it reaches above the rectangle;
        // top records how far.
        qint64 top = rect.Top;
        qint64 bottom = rect.Top;
        qint64 right = rect.Left;
        for (size_t i = 0; i < lines.size(); ++i) {
            const TLine &line = lines[i];
            // Leaves room for raised text: with bottom at 20 and a Rise of 4 the base is 24, and
            // the raised run starts at 20.
            if (i > 0)
                base = bottom + line.Rise;
            qint64 x = rect.Left;
            if (alignment == maRight)
                x = qint64(rect.Right) - line.Width;
            else if (alignment == maCenter)
                x = std::llround(rect.Left + (double(rect.Right) - rect.Left - line.Width) / 2);
            top = std::min(top, base - line.Rise);
            bottom = base + line.Depth;
            right = std::max(right, x + line.Width);
            if (!calcOnly)
                DrawLine(line, x, base);
        }
        // Measuring sets Top, Right and Bottom and leaves Left; the limits keep the 64-bit values
        // inside an int.
        if (calcOnly) {
            rect.Top = int(std::max<qint64>(top, std::numeric_limits<int>::min()));
            rect.Bottom = int(std::min<qint64>(bottom, MaxCoordinate));
            rect.Right = int(std::min<qint64>(right, MaxCoordinate));
        }
    }

private:
    QPaintDevice *Device() const { return FCanvas.isActive() ? FCanvas.device() : nullptr; }
    QFontMetrics Metrics(const QFont &font) const { return QFontMetrics(font, Device()); }

    QFont FontOf(const TStyle &style) const
    {
        QFont f = FBase.Font;
        if (style.Face != FBase.Font.family()) {
            f.setFamily(style.Face);
            // Asks for a fixed-pitch substitute where the face is not installed.
            if (style.Face == QLatin1String("Courier New"))
                f.setStyleHint(QFont::TypeWriter);
        }
        f.setBold(style.Bold);
        f.setItalic(style.Italic);
        f.setUnderline(style.Underline || style.Accelerator);
        f.setStrikeOut(style.StrikeOut);
        const double size = PointSizeOf(style);
        // FDpi is 0 for a base font in points. For one in pixels, 10 points at 96 dpi give 13
        // pixels. The base size is left alone, since 14 pixels, read as 11 points, would come back
        // as 15.
        if (FDpi == 0)
            f.setPointSizeF(size);
        else if (size != FBase.Size) // the base size keeps the base font's pixels
            f.setPixelSize(std::max(1, int(std::floor(size * FDpi / 72.0 + 0.5))));
        return f;
    }

    static double PointSizeOf(const TStyle &style)
    {
        // Each level, up or down, takes 20 percent off. From 12 points, level 1 gives 10, level 2
        // gives 8, and level 3 gives 6, which is lifted to 7; symbol text keeps the 6.
        double size = std::nearbyint(style.NominalSize * std::pow(0.8, std::abs(style.Level)));
        if (!style.Symbol && size < 7)
            size = 7;
        return std::max(1.0, size);
    }

    TRun MakeRun(const QString &text, const TStyle &style) const
    {
        TRun r;
        r.Text = text;
        r.Style = style;
        r.Font = FontOf(style);
        const QFontMetrics m = Metrics(r.Font);
        r.Width = m.horizontalAdvance(text);
        r.Ascent = m.ascent();
        r.CellHeight = m.height();
        const double h = FBaseHeight;
        const int level = style.Level;
        // Positive offsets move down. With a base height of 20, level 1 gives -3, level 2 gives
        // -5.55, rounded to -6, and level -1 gives 6; further levels add less and less.
        double offset = 0;
        if (level > 0)
            offset = -(1 - std::pow(0.85, level)) * h;
        else if (level < 0)
            offset = (1 - std::pow(0.85, -level)) * 2 * h;
        // On level 0 a symbol run is set so that its cell ends level with the base font's; on
        // other levels it goes up by a further fifth of its point size.
        if (style.Symbol) {
            if (level != 0)
                offset -= 0.2 * PointSizeOf(style);
            else
                offset = h - m.height();
        }
        r.Offset = int(std::nearbyint(offset));
        // Line spacing enters here alone: it changes the distance between lines, not the glyphs or
        // the background.
        r.LineHeight = int(std::nearbyint(m.height() * FSpacing));
        return r;
    }

    // Rise and Depth start at 0, so they are never negative. Offsets -3 and 0 with line heights 16
    // and 20 give Rise 3 and Depth 20.
    static void Measure(TLine &line)
    {
        line.Width = 0;
        line.Rise = 0;
        line.Depth = 0;
        for (const TRun &r : line.Runs) {
            line.Width += r.Width;
            line.Rise = std::max(line.Rise, -r.Offset);
            line.Depth = std::max(line.Depth, r.Offset + r.LineHeight);
        }
    }

    // Breaks a logical line before the first word that would pass the width.
    void Wrap(const std::vector<TRun> &runs, bool wordBreak, qint64 width, std::vector<TLine> &lines) const
    {
        if (!wordBreak) {
            TLine line;
            line.Runs = runs;
            Measure(line);
            lines.push_back(std::move(line));
            return;
        }
        // Words and blanks as runs of their own.
        struct TToken {
            TRun Run;
            bool Blank;
            // False for a piece that continues a word in another style: in "bo!Bld" the piece "ld"
            // follows "bo" and must not be parted from it.
            bool WordStart;
        };
        std::vector<TToken> tokens;
        // Carried from run to run, since a word may go on across a change of style.
        bool inWord = false;
        for (const TRun &r : runs) {
            qsizetype i = 0;
            while (i < r.Text.size()) {
                const bool blank = r.Text[i] == QLatin1Char(' ');
                qsizetype j = i;
                while (j < r.Text.size() && (r.Text[j] == QLatin1Char(' ')) == blank)
                    ++j;
                tokens.push_back({MakeRun(r.Text.mid(i, j - i), r.Style), blank, !blank && !inWord});
                inWord = !blank;
                i = j;
            }
        }
        TLine line;
        bool lineHasWord = false;
        qint64 x = 0;
        size_t t = 0;
        // Each round takes the next blanks and one word with all its pieces, then places them
        // together.
        while (t < tokens.size()) {
            // The next blanks and the word after them.
            size_t end = t;
            qint64 blanks = 0, word = 0;
            while (end < tokens.size() && tokens[end].Blank)
                blanks += tokens[end++].Run.Width;
            const bool hasWord = end < tokens.size();
            if (hasWord) {
                word += tokens[end++].Run.Width;
                while (end < tokens.size() && !tokens[end].Blank && !tokens[end].WordStart)
                    word += tokens[end++].Run.Width;
            }
            // With width 100, a line at 60, blanks of 5 and a word of 40 cause a break, as 105
            // passes 100. The first word is placed even when it is too wide, and blanks with no
            // word after them never cause a break.
            if (hasWord && lineHasWord && x + blanks + word > width) {
                Measure(line);
                lines.push_back(std::move(line));
                line = TLine();
                x = 0;
                while (t < end && tokens[t].Blank)
                    ++t; // blanks at a break are dropped
            }
            // Stays true after a break, because the word that caused it goes straight onto the new
            // line.
            lineHasWord = lineHasWord || hasWord;
            for (; t < end; ++t) {
                line.Runs.push_back(tokens[t].Run);
                x += tokens[t].Run.Width;
            }
        }
        if (line.Runs.empty())
            line.Runs.push_back(MakeRun(QStringLiteral(" "), runs.empty() ? FBase.Style() : runs.back().Style));
        Measure(line);
        lines.push_back(std::move(line));
    }

    void DrawLine(const TLine &line, qint64 x, qint64 base)
    {
        for (const TRun &r : line.Runs) {
            const qint64 top = base + r.Offset;
            // The background goes first, or it would cover the text.
            if (r.Style.HasBackground)
                FCanvas.fillRect(QRectF(double(x), double(top), r.Width, r.CellHeight), r.Style.Background);
            FCanvas.setFont(r.Font);
            FCanvas.setPen(r.Style.Color);
            // drawText takes the baseline, hence the ascent is added to the top.
            FCanvas.drawText(QPointF(double(x), double(top + r.Ascent)), r.Text);
            x += r.Width;
        }
    }

    QPainter &FCanvas;
    double FSpacing;
    TBase FBase;
    int FBaseHeight = 0;
    int FDpi = 0; // set when the base font is given in pixels
};

// Keeps the painter's state across a call, also when an exception passes.
class TPainterState {
public:
    explicit TPainterState(QPainter &p) : FPainter(p) { FPainter.save(); }
    ~TPainterState() { FPainter.restore(); }
    // A copy would restore twice and take back a state saved elsewhere.
    TPainterState(const TPainterState &) = delete;
    TPainterState &operator=(const TPainterState &) = delete;

private:
    QPainter &FPainter;
};

// A quick test that may say yes without any code present: "Stop!" takes the markup path, which
// shows the final "!" as text.
bool HasMarkup(const QString &text) { return text.contains(QLatin1Char('!')); }

QFontMetrics CanvasMetrics(const QPainter &canvas)
{
    return QFontMetrics(canvas.font(), canvas.isActive() ? canvas.device() : nullptr);
}

// Right wins over centre, and bottom over vertical centre, when both are set. dtCalcRect has no
// counterpart here; PlainDrawText handles it.
int QtFlags(quint32 format)
{
    int f = 0;
    if (format & dtRight)
        f |= Qt::AlignRight;
    else if (format & dtCenter)
        f |= Qt::AlignHCenter;
    else
        f |= Qt::AlignLeft;
    if (format & dtBottom)
        f |= Qt::AlignBottom;
    else if (format & dtVCenter)
        f |= Qt::AlignVCenter;
    else
        f |= Qt::AlignTop;
    if (format & dtWordBreak)
        f |= Qt::TextWordWrap;
    if (format & dtSingleLine)
        f |= Qt::TextSingleLine;
    if (!(format & dtNoPrefix))
        f |= Qt::TextShowMnemonic;
    return f;
}

// Plain text at (X, Y) as its top-left corner, on the brush when there is one.
void PlainTextOut(QPainter &canvas, int x, int y, const QString &text)
{
    const QFontMetrics m = CanvasMetrics(canvas);
    if (canvas.brush().style() != Qt::NoBrush)
        canvas.fillRect(QRect(x, y, m.horizontalAdvance(text), m.height()), canvas.brush().color());
    canvas.drawText(QPoint(x, y + m.ascent()), text);
}

// The platform DrawText on a plain text.
void PlainDrawText(QPainter &canvas, QString text, TTextRect &rect, quint32 format)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const int flags = QtFlags(format);
    // The limit of 16777216 keeps the size far from the end of int even when a side is
    // MaxCoordinate; a reversed rectangle gives 0.
    const qint64 width = std::clamp<qint64>(qint64(rect.Right) - rect.Left, 0, 1 << 24);
    const qint64 height = std::clamp<qint64>(qint64(rect.Bottom) - rect.Top, 0, 1 << 24);
    if (format & dtCalcRect) {
        const QFontMetrics m = CanvasMetrics(canvas);
        const int measureWidth = (format & dtWordBreak) ? int(width) : (1 << 24);
        const QRect r = m.boundingRect(QRect(0, 0, measureWidth, 1 << 24), flags & ~(Qt::AlignRight | Qt::AlignHCenter | Qt::AlignBottom | Qt::AlignVCenter), text);
        rect.Right = int(std::min<qint64>(qint64(rect.Left) + r.width(), MaxCoordinate));
        rect.Bottom = int(std::min<qint64>(qint64(rect.Top) + r.height(), MaxCoordinate));
        return;
    }
    canvas.drawText(QRect(rect.Left, rect.Top, int(width), int(height)), flags, text);
}

} // namespace

// ---- Drawing entry points ------------------------------------------------------------------------

void DrawMarkupText(QPainter &canvas, const QString &text, TTextRect &rect, double lineSpacing, quint32 flags,
                    int alignment)
{
    // Font, pen and turning go back to the caller's when this leaves scope.
    TPainterState state(canvas);
    // The angle is in tenths of a degree: 900 turns the text by 90 degrees counter-clockwise, the
    // sign being changed because Qt turns clockwise for positive angles. The two shifts make the
    // rectangle's top-left corner the pivot. A measurement is of the unturned text.
    if (TextOrientation != 0 && !(flags & dtCalcRect)) {
        canvas.translate(rect.Left, rect.Top);
        canvas.rotate(-TextOrientation / 10.0);
        canvas.translate(-rect.Left, -rect.Top);
    }
    TRenderer renderer(canvas, lineSpacing);
    renderer.Run(text, rect, flags, alignment);
}

void MarkupTextOut(QPainter &canvas, int x, int y, const QString &text)
{
    // Turned text takes the markup path, which applies the orientation.
    if (!HasMarkup(text) && TextOrientation == 0) {
        PlainTextOut(canvas, x, y, text);
        return;
    }
    TTextRect rect{x, y, MaxCoordinate, MaxCoordinate};
    DrawMarkupText(canvas, text, rect, 1.0, 0, maLeft);
}

void MarkupTextOutDC(QPainter &dc, int x, int y, const QString &text)
{
    TPainterState state(dc);
    // No background is painted unless the text asks for one with "!G".
    dc.setBrush(Qt::NoBrush);
    MarkupTextOut(dc, x, y, text);
}

void MarkupExtTextOut(QPainter &canvas, int x, int y, quint32 options, const TTextRect &rect, const QString &text,
                      int count)
{
    // A negative count means the whole text; otherwise the characters of codes count too.
    const QString shown = count >= 0 ? text.left(count) : text;
    if (options & etoOpaque)
        canvas.fillRect(rect.ToQRect(), canvas.brush().color());
    if (!HasMarkup(shown)) {
        TPainterState state(canvas);
        if (options & etoClipped)
            canvas.setClipRect(rect.ToQRect(), Qt::IntersectClip);
        // The brush is taken away so that PlainTextOut does not fill the cell behind the text.
        canvas.setBrush(Qt::NoBrush);
        PlainTextOut(canvas, x, y, shown);
        return;
    }
    TTextRect r = rect;
    r.Left = x;
    r.Top = y;
    DrawMarkupText(canvas, shown, r, 1.0, 0, maLeft);
}

void MarkupDrawText(QPainter &canvas, const QString &text, int count, TTextRect &rect, quint32 format)
{
    const QString shown = count >= 0 ? text.left(count) : text;
    if (!HasMarkup(shown)) {
        PlainDrawText(canvas, shown, rect, format);
        return;
    }
    // Right goes before centre, as in QtFlags, so both paths align alike.
    const int alignment = (format & dtRight) ? maRight : (format & dtCenter) ? maCenter : maLeft;
    DrawMarkupText(canvas, shown, rect, 1.0, format, alignment);
}

void MarkupTextRect(QPainter &canvas, const TTextRect &rect, int x, int y, const QString &text, quint32 flags)
{
    if (!HasMarkup(text)) {
        TPainterState state(canvas);
        if (canvas.brush().style() != Qt::NoBrush)
            canvas.fillRect(rect.ToQRect(), canvas.brush().color());
        canvas.setClipRect(rect.ToQRect(), Qt::IntersectClip);
        canvas.setBrush(Qt::NoBrush);
        PlainTextOut(canvas, x, y, text);
        return;
    }
    TTextRect r = rect;
    r.Left = x;
    r.Top = y;
    DrawMarkupText(canvas, text, r, 1.0, flags, maLeft);
}

// ---- Measuring ----------------------------------------------------------------------------------

int MarkupWidth(QPainter &canvas, const QString &text)
{
    // The open right side sets no limit, and left alignment from 0 makes Right the width of the
    // widest line. "&" marks are taken as accelerators and add no width.
    TTextRect rect{0, 0, MaxCoordinate, 0};
    DrawMarkupText(canvas, text, rect, 1.0, dtCalcRect, maLeft);
    return rect.Right - rect.Left;
}

int MarkupHeight(QPainter &canvas, const QString &text)
{
    TTextRect rect{0, 0, MaxCoordinate, 0};
    DrawMarkupText(canvas, text, rect, 1.0, dtCalcRect, maLeft);
    // Top can lie above 0: with a first line raised by 3 and ending at 20 the height is 23.
    return rect.Bottom - rect.Top;
}

int MarkupTextWidth(QPainter &canvas, const QString &text, QChar separator)
{
    // A null separator turns the splitting off. With one, the parts are measured in the canvas
    // font and the widest counts.
    if (!separator.isNull() && text.contains(separator)) {
        const QFontMetrics m = CanvasMetrics(canvas);
        int widest = 0;
        for (const QString &part : text.split(separator))
            widest = std::max(widest, m.horizontalAdvance(part));
        return widest;
    }
    if (!HasMarkup(text))
        return CanvasMetrics(canvas).horizontalAdvance(text);
    return MarkupWidth(canvas, text);
}

int MarkupTextWidthDC(QPainter &dc, const QString &text) { return MarkupTextWidth(dc, text); }

int MarkupTextHeight(QPainter &canvas, const QString &text)
{
    if (!HasMarkup(text))
        return CanvasMetrics(canvas).height();
    return MarkupHeight(canvas, text);
}

void MarkupCalcRect(QPainter &canvas, const QString &text, int wordBreak, TTextRect &rect, int width)
{
    rect = {0, 0, width, 0};
    // Wrapping is on for 1 and off for other values. Unlike in MarkupWidth, "&" is measured as a
    // character.
    const quint32 flags = dtCalcRect | dtNoPrefix | (wordBreak == 1 ? quint32(dtWordBreak) : 0u);
    if (!HasMarkup(text))
        PlainDrawText(canvas, text, rect, flags);
    else
        DrawMarkupText(canvas, text, rect, 1.0, flags, maLeft);
}

void MarkupTextExtent(QPainter &canvas, const QString &text, int &width, int maxWidth, int wordBreak, int &height)
{
    TTextRect rect;
    MarkupCalcRect(canvas, text, wordBreak, rect, maxWidth);
    width = rect.Right - rect.Left;
    height = rect.Bottom - rect.Top;
}

// ---- Plain text ----------------------------------------------------------------------------------

QChar SymbolToUnicode(QChar c)
{
    const char16_t u = c.unicode();
    // Lies beyond the table but gives the same character as its entry for 0xA3.
    if (u == 0x0141)
        return QChar(char16_t(0x2264));
    if (u < 0x20 || u > 0xFF)
        return c;
    // The table starts at 0x20: "a" is 0x61, so index 65, and gives U+03B1. An entry of 0 leaves
    // the character as it is.
    const char16_t mapped = SymbolTable[u - 0x20];
    return mapped ? QChar(mapped) : c;
}

QString StripMarkup(const QString &text)
{
    // Removes the "!L" and "!l" codes and "¤" groups; other codes stay. "see !Lx¤page!l" becomes
    // "see page", and an "!L" with no "¤" after it loses just its two characters.
    QString t = text;
    if (t.contains(QLatin1String("!L"))) {
        bool foundEnd = true;
        while (foundEnd) {
            qsizetype p;
            while ((p = t.indexOf(QLatin1String("!L"))) >= 0) {
                const qsizetype close = t.indexOf(Currency, p + 2);
                t.remove(p, close >= 0 ? close - p + 1 : 2);
            }
            const qsizetype end = t.indexOf(QLatin1String("!l"));
            foundEnd = end >= 0;
            if (foundEnd)
                t.remove(end, 2);
        }
    }
    // At most three groups go: "a¤1¤b" becomes "ab". A "¤" without a partner is removed alone, and
    // one that is doubled or ends the text stops the work.
    for (int pass = 0; pass < 3; ++pass) {
        const qsizetype p = t.indexOf(Currency);
        if (p < 0 || p + 1 >= t.size() || t[p + 1] == Currency)
            break;
        const qsizetype close = t.indexOf(Currency, p + 1);
        t.remove(p, close >= 0 ? close - p + 1 : 1);
    }
    return t;
}

QString MarkupToUnicode(const QString &text, bool convert)
{
    // Works in place: after a removal the index stays, because the next character has moved to it.
    QString t = text;
    int level = 0;
    bool symbol = false;
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c == QLatin1Char('!') && i + 1 < t.size()) {
            const char16_t code = t[i + 1].unicode();
            switch (code) {
            case '!':
                t.remove(i, 1);
                // Steps over the kept "!" so that it is not read as the start of a code.
                ++i;
                continue;
            case 'B': case 'b': case 'I': case 'i': case 'U': case 'u': case 'S': case 's':
            case 'c': case 'g': case 'f': case 'p': case 'l':
                t.remove(i, 2);
                continue;
            case 'C': case 'G': case 'F': case 'P': case 'L': {
                const qsizetype close = t.indexOf(Currency, i + 2);
                if (close < 0)
                    break; // left in the text
                t.remove(i, close - i + 1);
                continue;
            }
            case '+':
            case '-':
            case '=':
            case '^':
            case '_':
            case '~':
                if (convert) {
                    if (code == '+')
                        ++level;
                    else if (code == '-')
                        --level;
                    else if (code == '=' || code == '_')
                        level = 0;
                    // "!~" ends the symbol letters but keeps the level; "!_" ends both.
                    if (code == '^')
                        symbol = true;
                    else if (code == '_' || code == '~')
                        symbol = false;
                }
                t.remove(i, 2);
                continue;
            default:
                break;
            }
        }
        // Symbol letters first, then the level: with convert, "m!+2" becomes "m" and U+00B2.
        QChar out = symbol ? SymbolToUnicode(c) : c;
        out = LevelDigit(out, level);
        t[i] = out;
        ++i;
    }
    // The loop leaves an "!L" without a closing "¤" in place; StripMarkup takes that code out.
    return StripMarkup(t);
}
