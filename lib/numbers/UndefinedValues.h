#pragma once
// Each numeric width reserves one value that means "undefined".
#include "lib/messages/Exceptions.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <cstdint>

constexpr double UndefReal = -1e17;
constexpr float UndefSingle = -1e10f;
constexpr qint32 UndefInt = qint32(0x80000001);
constexpr qint64 UndefInt64 = qint64(0x8000000000000001LL);
constexpr quint32 UndefCardinal = 0xFFFFFFFFu;
constexpr quint16 UndefWord = 65535;
constexpr qint16 UndefSmallInt = -32768;
constexpr quint8 UndefByte = 255;
constexpr qint8 UndefShortInt = -128;
constexpr qint8 UndefTriState = -128;
// A real that stands for "no limit".
constexpr double UnlimitedReal = 1e17;
// The colour value that means the default colour.
constexpr quint32 DefaultColor = 0x1FFFFFFF;

inline bool IsUndefinedReal(double v) { return v == UndefReal; }
inline bool IsUndefinedSingle(float v) { return v == UndefSingle; }
inline bool IsUndefinedInt(qint32 v) { return v == UndefInt; }
inline bool IsUndefinedByte(quint8 v) { return v == UndefByte; }
inline bool IsUndefinedShortInt(quint8 v) { return v == 128; }
inline bool IsUndefinedWord(quint16 v) { return v == UndefWord; }

// ---------------------------------------------------------------------------------------------
// Tests, conversions between widths, undefined-aware arithmetic, numbers to text and text to numbers.
// A value that the target width cannot hold.
class ERangeError : public Exception {
public:
    ERangeError();
};

// Reserved reals and integers with a meaning of their own.
constexpr double UndefVariantReal = -3e17;
constexpr qint32 IntAboveRange = 2147483647;
constexpr qint32 IntBelowRange = qint32(0x80000002u);
constexpr qint64 Int64AboveRange = qint64(0x7FFFFFFFFFFFFFFFLL);
constexpr qint64 Int64BelowRange = qint64(0x8000000000000002LL);
constexpr quint32 CardinalAboveRange = 0xFFFFFFFEu;

inline void SetUndefinedReal(double &v) { v = UndefReal; }
// True when the text is empty after trimming spaces and control characters at both ends.
bool IsBlankText(QStringView text);

// Conversions between widths: undefined maps to undefined; rounding takes halves to the even
// neighbour; a value the target cannot hold raises ERangeError where noted.
double SingleToReal(float v);
double IntToReal(qint32 v);
float RealToSingle(double v);          // beyond the single range: ERangeError
qint32 RealToInt(double v);            // outside the 32-bit range: ERangeError
qint32 SingleToInt(float v);           // outside the 32-bit range: ERangeError
inline qint32 IntToInt(qint32 v) { return v; }
qint32 SmallIntToInt(qint16 v);
qint32 ShortIntToInt(qint8 v);
qint32 ByteToInt(quint8 v);
qint32 WordToInt(quint16 v);
qint8 IntToShortInt(qint32 v);         // outside -128..127: ERangeError
quint8 RealToByte(double v);           // undefined, negative or above 255: 255
quint8 IntToByte(qint32 v);            // undefined, negative or above 255: 255
quint16 RealToWord(double v);          // rounded outside 0..65535: ERangeError
quint16 IntToWord(qint32 v);           // undefined or negative: 65535; above 65535: ERangeError
quint16 ByteToWord(quint8 v);

// Range helpers.
bool IsRealInRange(double value, double min, double max); // undefined passes
bool IsRealInRangeTol(double value, double min, double max, double tol);
bool IsIntInRange(qint32 value, qint32 min, qint32 max); // undefined passes
bool RealsWithin(double a, double b, double eps);
qint32 ClampMagnitude(qint32 value, qint32 limit);
void ClampPercent(double &value);
// X rounded to Decimals places; a fraction within 0.001 of a half is rounded away from zero.
double RoundToDecimals(int decimals, double x);

// Arithmetic that skips or propagates undefined operands.
void AddReal(double &sum, double x); // skips undefined and +1e17
void AddInt(qint32 &sum, qint32 x);  // skips undefined and 2147483647
double SumReal(double a, double b);
double SumReal3(double a, double b, double c);
double AddRealStrict(double a, double b);
double MulReal(double a, double b);
double MulReal3(double a, double b, double c);
double MulIntReal(qint32 i, double x);
double ScaleReal(double value, double factor);
double DivReal(double a, double b);
double DivIntToReal(qint32 a, qint32 b);
bool IsRealGreater(double a, double b);
int CompareInt(qint32 a, qint32 b);
int CompareReal(double a, double b);
// Comparison in the language's order (the program's collator, lib/text/TextCollator), case-sensitive.
int CompareTextLocale(const QString &a, const QString &b);
// An undefined integer sorts after every defined one.
int CompareIntValue(qint32 a, qint32 b);
// An undefined byte (255) sorts before every defined one.
int CompareByteValue(quint8 a, quint8 b);

// Report values: undefined becomes the integer 0.
QVariant IntToVariant(qint32 i);
QVariant RealToVariant(double x);
void CleanVariant(const QVariant &source, QVariant &dest);

// Numbers to text. The shown decimal separator is DecimalSeparator() (lib/text/TextFormat.h).
QString IntToText(qint32 value, int width);
QString SmallIntToText(qint16 value, int width);
QString WordToText(quint16 value, int width);
QString ByteToText(quint8 value, int width);
// The general real formatter: Decimals >= 0 fixed decimals (reduced to fit Width), Decimals < 0
// the best fit in Width. Undefined gives Width spaces.
QString FormatReal(int width, int decimals, double x);
// The shortest text of X with at most Decimals decimals; undefined gives the empty text.
QString RealToShortText(int decimals, double x);
QString IntToShortText(qint32 value);
// X in Width characters with as many decimals as fit.
QString FormatRealFit(int width, double x);
// X in scientific form (" 1.2345E+0004") at the given width, with "." as point.
QString RealToScientificText(int width, double x);
// A text that is "-0" after trimming gets spaces for its minus signs.
void FixNegativeZero(QString &text);

// Text to numbers: "," and "." are both decimal separators; all return true on success.
bool TryPlainTextToReal(const QString &text, double &value);
bool TryPlainTextToInt64(const QString &text, qint64 &value);
bool TryPlainTextToInt64Ex(const QString &text, bool show, qint64 &value);
// The answer of EvaluateNumberText.
enum class TNumberEvaluation : quint8 { neOk, neFailed };
// The reader of user input (plain numbers and formulas). A blank text is the undefined real (and
// neOk); a text that evaluates to no finite number fails with the undefined real.
TNumberEvaluation EvaluateNumberText(const QString &text, double &value);
bool TryTextToReal(const QString &text, double &value);
// A real read from text as a whole number of a width: undefined stays undefined, values beyond the
// width give its range markers (word and byte: undefined above, 0 below), halves round to even.
qint32 ReadRealAsInt(double v);
quint16 ReadRealAsWord(double v);
quint8 ReadRealAsByte(double v);
bool TryTextToInt(const QString &text, qint32 &value);
bool TryTextToInt64(const QString &text, qint64 &value);
bool TryTextToWord(const QString &text, quint16 &value);
bool TryTextToByte(const QString &text, quint8 &value);
bool TryTextToCardinal(const QString &text, quint32 &value);
bool TryTextToRealEx(const QString &text, bool show, double &value);
bool TryTextToIntEx(const QString &text, bool show, qint32 &value);
bool TryTextToCardinalEx(const QString &text, bool show, quint32 &value);
double TextToRealValue(const QString &text);
qint32 TextToIntValue(const QString &text);
double TextToRealValueEx(const QString &text, bool show);

// The texts for false (index 0) and true (index 1).
using TTextBoolValues = std::array<QString, 2>;
bool TryTextToBool(const QString &text, const TTextBoolValues &pair, bool &value);
bool TryTextToBoolPair(const QString &text, TTextBoolValues pair, bool &value);
// As TryTextToBool, but a blank text is an error.
bool TextToBoolChecked(const QString &text, const TTextBoolValues &pair, bool &value);
