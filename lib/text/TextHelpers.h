#pragma once
// Small shared text routines: clean-up of identifiers, file names and sentences, sub-text search,
// web links, command-line checks, the program title with its build date, the riser and item number
// of installation items and a cache of converted numbers.
#include "lib/collections/SortedCollection.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class TObjectStream;

// The Polish letters with diacritics replaced by their plain forms (ż and ź both become z).
QString FoldPolishLetters(const QString &text);
// Every character other than 0-9, A-Z, a-z and "_" replaced by "_".
QString ToIdentifierChars(const QString &text);
QString RemoveSpaces(const QString &text);
// Whether A and B are the same text ignoring case (QString::compare without case); texts of
// different lengths are told apart without comparing them.
inline bool SameTextIgnoringCase(const QString &a, const QString &b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}
// Whether A and B are the same in lower case, character by character (ASCII without Unicode's
// case tables); nothing is copied.
bool SameLowerText(QStringView a, QStringView b);
// A text as a hash key that matches as its lower-case form does (SameLowerText).
struct TLowerTextKey {
    QString Text;
    friend bool operator==(const TLowerTextKey &a, const TLowerTextKey &b) { return SameLowerText(a.Text, b.Text); }
};
size_t qHash(const TLowerTextKey &key, size_t seed = 0) noexcept;
// A final "," or ":" becomes "."; otherwise "." is appended unless the text ends with one; then
// control characters become spaces. An empty text stays empty.
void EndWithPeriod(QString &text);
// Trimmed and lower-cased; characters outside a safe set become "_" (some Polish letters fold).
QString ToSafeFileName(const QString &text);

enum TTextContainsOption : quint32 {
    tcCaseSensitive = 1, // else the text is upper-cased first (the sub-text is used as given)
    tcWholeWord = 2,     // an occurrence counts only without a letter, digit or "_" on either side
    tcIgnoreSpaces = 4,  // spaces are removed from the text first
};
bool TextContains(const QString &subText, const QString &text, quint32 options);
// Non-overlapping occurrences; 0 for an empty sub-text.
int CountOccurrences(const QString &subText, const QString &text);
// First followed by Second when both are non-blank and Second contains First; else Second.
QString JoinTextPrefix(const QString &first, const QString &second);
// Every single "&" removed, each "&&" turned into "&".
QString WithoutAccelerators(const QString &text);
inline QString IfThenStr(bool condition, const QString &a, const QString &b) { return condition ? a : b; }
// Plain addition, without any handling of undefined values.
inline void AddRealTo(double &sum, double value) { sum += value; }
// A blank text becomes the value with the given decimals (no padding); other texts stay.
void FillBlankWithReal(QString &text, int decimals, double value);

// Web links built from user data. Every user text is percent-encoded, so it can neither end the
// query value nor add parameters; only web (http, https) and call links are ever opened.
// The addresses of the three web services are set by the program (none by default: a link to a
// service without an address is not built). An address that is not an http or https address
// with a host is refused (false) and leaves that service without an address.
bool SetWebServiceAddresses(const QString &webSearch, const QString &mapSearch, const QString &webMap);
// Trimmed, lower-cased, Polish letters as their ISO 8859-2 escapes ("%B1" ...), "-", " " and "/"
// turned into "+", every other character outside letters, digits and "._~" percent-encoded (UTF-8).
QString MapText(const QString &value);
// The links, fully encoded; empty when the service has no address.
QString WebSearchUrl(const QString &text, bool quoted);
QString MapSearchUrl(const QString &town, const QString &street);
QString WebMapUrl(const QString &town, const QString &street);
// A call number: an optional leading "+" and 3 to 15 digits, which may be grouped by spaces, "-",
// "/", "." and parentheses. The normalized form keeps the "+" and the digits; empty when invalid.
QString NormalizedCallNumber(const QString &number);
// "skype:<normalized number>?call"; empty for an invalid number.
QString InternetCallUrl(const QString &number);
// Open the links with the system's default handler; false when nothing was opened. An invalid
// call number shows an error box.
bool OpenWebSearch(const QString &text, bool quoted);
bool OpenMapSearchLink(const QString &town, const QString &street);
bool OpenMapLink(const QString &town, const QString &street);
bool StartInternetCall(const QString &number);
// Whether a link may be opened: a valid http or https link with a host, or a call link.
bool IsAllowedLink(const QUrl &url);
// The opener of allowed links (the system's default handler unless replaced); answers the
// previous one. An empty opener restores the default.
using TUrlOpener = std::function<bool(const QUrl &url)>;
TUrlOpener SetUrlOpener(TUrlOpener opener);
// Whether an opener is installed (else links open through the platform's default).
bool HasUrlOpener();
// Opens an existing local file through the same opener; false for a missing file.
bool OpenLocalFileLink(const QString &fileName);
// Opens an allowed link through the same opener; with allowMail also an e-mail link ("mailto:"
// with an address). False for any other link.
bool OpenAllowedLink(const QUrl &url, bool allowMail = false);

// Whether a command-line parameter holds the switch.
bool HasCmdLineSwitch(const QString &switchText, const QStringList &parameters);
bool HasCmdLineSwitch(const QString &switchText);
// The first parameter, lower-cased, is "sendappdata", or unless onlySend "getappdata".
bool IsAppDataRun(bool onlySend, const QStringList &parameters);
bool IsAppDataRun(bool onlySend);

// The build date from the file "<program>_<firm>_<language>.txt" (each identifier as four digits)
// in the folder: the eight characters before the last character of its trimmed first line, as
// "DD.MM.YYYY" when dotted, else "YYYYMMDD"; empty when there is no such file or date.
QString ReadBuildDate(const QString &folder, int programId, int firmId, int languageId, bool dotted);
// The same in the program's folder.
QString ReadBuildDate(int programId, int firmId, int languageId, bool dotted);

// The program, firm and language identifiers (set by the application shell at start-up).
struct TProgramIdentifiers {
    qint32 Program = 0;
    qint32 Firm = 0;
    qint32 Language = 0;
};
TProgramIdentifiers &ProgramIdentifiers();

// The program's caption, the version text and the edition text, joined with single spaces.
QString ProgramTitle();
// "{Firm}" and "{Program}" of a numbered text replaced by the firm's and program's names.
QString LoadStrFirmProgram(qint64 number);
// ProgramTitle followed by " [v ", the dotted build date and "]".
QString ProgramTitleWithBuild();

// Shows the text of the last check result in the box its level asks for, while messages are
// shown: levels 1 and 5 information, 2 help, 3 and 6 warning, 7 serious warning, 0, 4 and 8
// error; higher levels show nothing.
void ReportCheckResult();

// ------------------------------------------------------------------- riser and item number
// The symbol record of an installation item: a riser number and an item number, both shown as
// base-36 codes. Stream form: the riser as 2 bytes, then the item number as 4 bytes.
struct TSymbolRec {
    quint16 Riser = 65535;          // undefined: 65535
    qint32 Number = qint32(0x80000001); // undefined: the undefined integer
    friend bool operator==(const TSymbolRec &, const TSymbolRec &) = default;
};

// The item number as a base-36 code (trimmed); the riser as a base-36 code.
QString Symbol36ToText(const TSymbolRec &rec);
QString ShortSymbol36ToText(const TSymbolRec &rec);
// Parse the code into the item number (riser), reporting a bad code as the base-36 parsers do;
// a failure leaves the undefined value.
void SetSymbol36Text(TSymbolRec &rec, const QString &text);
void SetShortSymbol36Text(TSymbolRec &rec, const QString &text);
enum TSymbolPart { spNumber = 1, spRiser = 2 };
// Adds n to the last decimal number of the code text of the item number (which = 1, at most five
// characters) or the riser (which = 2, at most three) and parses it back; nothing for the
// undefined integer.
void IncSymbolNumber(TSymbolRec &rec, int which, qint32 n);
void DecSymbolNumber(TSymbolRec &rec, int which, qint32 n);
void ReadSymbolRec(TObjectStream &stream, TSymbolRec &rec);
void WriteSymbolRec(TObjectStream &stream, const TSymbolRec &rec);

// ------------------------------------------------------------------- converted numbers
// One remembered conversion of a text into a number.
class TFastStrToNumItem : public TStreamableObject {
    ZRG_STREAMABLE()
public:
    TFastStrToNumItem() = default;
    TFastStrToNumItem(const QString &text, double value, quint8 flag)
        : Text(text)
        , Value(value)
        , Flag(flag)
    {
    }
    QString Text;
    double Value = -1e17;
    quint8 Flag = 0;
};

// The remembered conversions, ordered by text without regard to letter case, one per text.
class TFastStrToNum : public TCustomSortedCollection {
    ZRG_STREAMABLE()
public:
    TFastStrToNum();
    ~TFastStrToNum() override;
    qint32 Compare(const void *key1, const void *key2) const override;
    // The entry of a text (any letter case), or none.
    TFastStrToNumItem *Find(const QString &text);
    // Remembers a conversion; an entry of the same text is updated. Answers the entry.
    TFastStrToNumItem *Remember(const QString &text, double value, quint8 flag);
    // Frees all entries.
    void Clear() override;

private:
    TFastStrToNumItem FProbe;
};

// The program's one instance.
TFastStrToNum &FastStrToNum();
