/*
 * Cleans and searches texts, builds and opens links, composes the program title and converts
 * symbol records and numbers. The search and map functions build a link from an address stored by
 * SetWebServiceAddresses; OpenLink checks it with IsAllowedLink and hands it to the opener set by
 * SetUrlOpener, or else to the desktop. Without a stored address the link is empty and opening
 * answers false. Symbol records change through their base-36 text, and FastStrToNum keeps
 * converted numbers in a sorted collection that owns them. Addresses, opener, identifiers and that
 * collection are process-wide and used without a lock.
 */
#include "lib/text/TextHelpers.h"

#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/CommandLine.h"
#include "lib/system/LibHooks.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/Symbols.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFile>
#include <QUrl>
#include <QUrlQuery>

namespace {

// The two strings pair by position, so a letter added to one needs its counterpart at the same
// place in the other.
const QString KPolish = QStringLiteral("ąćęłńóśżźĄĆĘŁŃÓŚŻŹ");
const QString KPlain = QStringLiteral("acelnoszzACELNOSZZ");

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Control characters count as blank like the space, and so does an empty text; a no-break space
// does not.
bool IsBlank(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > ' ')
            return false;
    return true;
}

QStringList ProgramParameters()
{
    QStringList parameters = QCoreApplication::arguments();
    // The first argument is the program itself, not a parameter.
    if (!parameters.isEmpty())
        parameters.removeFirst();
    return parameters;
}

} // namespace

QString FoldPolishLetters(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const qsizetype at = KPolish.indexOf(c);
        if (at >= 0)
            c = KPlain[at];
    }
    return out;
}

// Letters outside ASCII become "_" as well, so FoldPolishLetters has to run first to keep them
// readable: "Łódź 1" gives "__d__1" directly, but "Lodz_1" after folding.
QString ToIdentifierChars(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        const bool keep = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
        if (!keep)
            c = QLatin1Char('_');
    }
    return out;
}

QString RemoveSpaces(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

void EndWithPeriod(QString &text)
{
    if (text.isEmpty())
        return;
    const QChar last = text.back();
    // A closing comma or colon is replaced, not followed, by the period: "Name:" becomes "Name.".
    if (last == QLatin1Char(',') || last == QLatin1Char(':'))
        text.back() = QLatin1Char('.');
    else if (last != QLatin1Char('.'))
        text += QLatin1Char('.');
    // Runs after the period is set, so a final line feed ends up before it as a blank: "a\n"
    // becomes "a .".
    for (QChar &c : text)
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
}

// A dot is not among the kept characters, so pass the name without its extension: "Plan 1.txt"
// becomes "plan_1_txt".
QString ToSafeFileName(const QString &text)
{
    static const QString kept = QStringLiteral("abcdefghijklmnoprstuwvxyz0123456789_$^~!{}%&-()@");
    static const QString folded = QStringLiteral("źóąćęłń");
    static const QString plain = QStringLiteral("zoaceln");
    QString out = text.trimmed().toLower();
    for (QChar &c : out) {
        if (kept.contains(c))
            continue;
        const qsizetype at = folded.indexOf(c);
        c = at >= 0 ? plain[at] : QLatin1Char('_');
    }
    return out;
}

bool TextContains(const QString &subText, const QString &text, quint32 options)
{
    // Just the searched text is changed by the options; subText is compared as given. Without
    // tcCaseSensitive it has to arrive in upper case, and with tcIgnoreSpaces without blanks, or
    // it cannot match.
    QString haystack = (options & tcCaseSensitive) ? text : text.toUpper();
    if (options & tcIgnoreSpaces)
        haystack.remove(QLatin1Char(' '));
    if (subText.isEmpty())
        return true;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = haystack.indexOf(subText, from);
        if (at < 0)
            return false;
        if (!(options & tcWholeWord))
            return true;
        // The neighbours are those left after blanks were removed, so with tcIgnoreSpaces words
        // that stood apart now touch and a whole-word match can fail.
        const qsizetype end = at + subText.size();
        const bool freeBefore = at == 0 || !IsWordChar(haystack[at - 1]);
        const bool freeAfter = end >= haystack.size() || !IsWordChar(haystack[end]);
        if (freeBefore && freeAfter)
            return true;
        // One step on, not past the match, so overlapping candidates are tried too. "AB" in "ABC
        // AB" fails at 0 because of the "C" and succeeds at 4.
        from = at + 1;
    }
}

int CountOccurrences(const QString &subText, const QString &text)
{
    // An empty subText would match without moving on, and the loop below would never end.
    if (subText.isEmpty())
        return 0;
    int count = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(subText, from);
        if (at < 0)
            return count;
        ++count;
        // Continues behind the match, so matches don't overlap: "aa" occurs once in "aaa" and
        // twice in "aaaa".
        from = at + subText.size();
    }
}

QString JoinTextPrefix(const QString &first, const QString &second)
{
    if (!IsBlank(first) && !IsBlank(second) && second.contains(first))
        return first + second;
    return second;
}

void FillBlankWithReal(QString &text, int decimals, double value)
{
    if (IsBlank(text))
        text = FormatReal(0, decimals, value);
}

// "&File" becomes "File" and "A && B" becomes "A & B"; a single "&" at the end is dropped.
QString WithoutAccelerators(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

namespace {

constexpr qint64 KInvalidCallNumber = 199674;

// An empty address means that the service is switched off; ServiceLink then answers an empty link.
struct TWebServices {
    QUrl WebSearch, MapSearch, WebMap;
};

TWebServices &WebServices()
{
    static TWebServices services;
    return services;
}

// While an opener is set it receives the links instead of the desktop, after the same checks, and
// its answer is what the open functions return.
TUrlOpener &UrlOpener()
{
    static TUrlOpener opener;
    return opener;
}

bool IsSeparator(QChar c) { return c == QLatin1Char('-') || c == QLatin1Char(' ') || c == QLatin1Char('/'); }

QString PercentEncoded(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// The text percent-encoded, with "-", " " and "/" as "+" (the spaces of a search).
QString EncodedWithPlus(const QString &text)
{
    // The text is encoded piece by piece so that the inserted plus signs stay plain, while a "+"
    // typed by the user becomes "%2B". "New-York 5/7" gives "New+York+5+7"; neighbouring
    // separators give one plus each.
    QString out;
    QString part;
    for (QChar c : text) {
        if (IsSeparator(c)) {
            out += PercentEncoded(part) + QLatin1Char('+');
            part.clear();
        } else {
            part += c;
        }
    }
    return out + PercentEncoded(part);
}

bool IsWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

// The service's address with the path appended and the query (already encoded) set; empty when
// the service has no address.
QString ServiceLink(const QUrl &address, const QString &path, const QList<std::pair<QString, QString>> &items)
{
    if (address.isEmpty())
        return QString();
    QUrl url = address;
    QString basePath = url.path();
    // The appended path starts with a slash, so the base path must not end with one: "/app/" and
    // "/search" give "/app/search".
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    QUrlQuery query;
    for (const auto &[key, value] : items)
        query.addQueryItem(key, value.isNull() ? QStringLiteral("") : value); // "key=" even when empty
    url.setQuery(query);
    url.setFragment(QString());
    return url.isValid() ? url.toString(QUrl::FullyEncoded) : QString();
}

bool OpenLink(const QString &link)
{
    if (link.isEmpty())
        return false;
    const QUrl url(link, QUrl::StrictMode);
    if (!IsAllowedLink(url))
        return false;
    if (UrlOpener())
        return UrlOpener()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace

bool SetWebServiceAddresses(const QString &webSearch, const QString &mapSearch, const QString &webMap)
{
    bool ok = true;
    // A blank address is accepted and switches its service off. One that is no web address, or
    // that carries a query or fragment, also leaves its service off but makes the result false.
    auto take = [&ok](const QString &address) {
        if (address.trimmed().isEmpty())
            return QUrl();
        const QUrl url(address.trimmed(), QUrl::StrictMode);
        if (!IsWebAddress(url) || url.hasQuery() || url.hasFragment()) {
            ok = false;
            return QUrl();
        }
        return url;
    };
    // All three are replaced on each call, even when one is refused; the good ones take effect
    // although the result is false.
    WebServices() = {take(webSearch), take(mapSearch), take(webMap)};
    return ok;
}

// Polish letters are sent as single ISO 8859-2 bytes, where PercentEncoded would give two UTF-8
// bytes. Letters and escapes pair by position and the text is lowered first, so "Łódź" gives
// "%B3%F3d%BC".
QString MapText(const QString &value)
{
    static const QString letters = QStringLiteral("ąćęłńóśźż");
    static const char *const escapes[] = {"%B1", "%E6", "%EA", "%B3", "%F1", "%F3", "%B6", "%BC", "%BF"};
    QString out;
    for (QChar c : value.trimmed().toLower()) {
        const qsizetype at = letters.indexOf(c);
        if (at >= 0)
            out += QLatin1String(escapes[at]);
        else if (IsSeparator(c))
            out += QLatin1Char('+');
        else
            out += PercentEncoded(QString(c));
    }
    return out;
}

QString WebSearchUrl(const QString &text, bool quoted)
{
    // A quoted search keeps "-" and "/" as typed, because the phrase is meant literally; the
    // unquoted one turns them into word gaps.
    const QString query = quoted ? QStringLiteral("%22") + PercentEncoded(text) + QStringLiteral("%22")
                                 : EncodedWithPlus(text);
    return ServiceLink(WebServices().WebSearch, QStringLiteral("/search"),
                       {{QStringLiteral("hl"), QStringLiteral("pl")},
                        {QStringLiteral("inlang"), QStringLiteral("pl")},
                        {QStringLiteral("q"), query}});
}

QString MapSearchUrl(const QString &town, const QString &street)
{
    // Town and street are joined by an encoded comma and a plus: "Nowy Sącz" and "Długa 5" give
    // "nowy+s%B1cz%2C+d%B3uga+5". Keys with a null value are still sent, as "key=".
    return ServiceLink(WebServices().MapSearch, QStringLiteral("/namapie.html"),
                       {{QStringLiteral("qt"), QString()},
                        {QStringLiteral("loc"), MapText(town) + QStringLiteral("%2C+") + MapText(street)},
                        {QStringLiteral("Submit"), QStringLiteral("Szukaj")},
                        {QStringLiteral("cId"), QString()},
                        {QStringLiteral("sId"), QString()},
                        {QStringLiteral("x"), QStringLiteral("0")},
                        {QStringLiteral("y"), QStringLiteral("0")}});
}

QString WebMapUrl(const QString &town, const QString &street)
{
    return ServiceLink(WebServices().WebMap, QStringLiteral("/maps"),
                       {{QStringLiteral("q"), EncodedWithPlus(town + QLatin1Char(' ') + street)}});
}

// Drops the grouping characters and keeps a plus at the very start: "+12 (3) 45-6" gives
// "+123456". Any other character, also a later plus, makes the whole number invalid and the result
// empty.
QString NormalizedCallNumber(const QString &number)
{
    static const QString grouping = QStringLiteral(" -/.()");
    const QString text = number.trimmed();
    QString out;
    int digits = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('+') && i == 0)
            out += c;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            out += c;
            ++digits;
        } else if (!grouping.contains(c))
            return QString();
    }
    // The plus is not counted, so the limits apply to digits alone.
    return digits >= 3 && digits <= 15 ? out : QString();
}

QString InternetCallUrl(const QString &number)
{
    const QString normalized = NormalizedCallNumber(number);
    if (normalized.isEmpty())
        return QString();
    QUrl url;
    url.setScheme(QStringLiteral("skype"));
    url.setPath(normalized);
    url.setQuery(QStringLiteral("call"));
    return url.toString(QUrl::FullyEncoded);
}

// Accepts web addresses and call links. The number in a call link must already be in its
// normalized form, as InternetCallUrl writes it; one with blanks or brackets is refused even if it
// could be normalized.
bool IsAllowedLink(const QUrl &url)
{
    if (IsWebAddress(url))
        return true;
    return url.isValid() && url.scheme().compare(QLatin1String("skype"), Qt::CaseInsensitive) == 0
           && url.query() == QLatin1String("call") && !NormalizedCallNumber(url.path()).isEmpty()
           && NormalizedCallNumber(url.path()) == url.path();
}

// Returns the opener in force before, so that a caller can put it back later; an empty opener
// restores the desktop.
TUrlOpener SetUrlOpener(TUrlOpener opener)
{
    TUrlOpener previous = std::move(UrlOpener());
    UrlOpener() = std::move(opener);
    return previous;
}

bool HasUrlOpener() { return bool(UrlOpener()); }

bool OpenLocalFileLink(const QString &fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    // The opener is called directly here, since IsAllowedLink refuses file links. The path is made
    // absolute so that the link does not depend on the current folder.
    const QUrl url = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath());
    if (UrlOpener())
        return UrlOpener()(url);
    return QDesktopServices::openUrl(url);
}

bool OpenAllowedLink(const QUrl &url, bool allowMail)
{
    // Mail links pass only on request and with an "@" in the address part.
    const bool mail = allowMail && url.isValid() && url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0
                      && url.path().contains(QLatin1Char('@'));
    if (!mail && !IsAllowedLink(url))
        return false;
    if (UrlOpener())
        return UrlOpener()(url);
    return QDesktopServices::openUrl(url);
}

bool OpenWebSearch(const QString &text, bool quoted) { return OpenLink(WebSearchUrl(text, quoted)); }
bool OpenMapSearchLink(const QString &town, const QString &street) { return OpenLink(MapSearchUrl(town, street)); }
bool OpenMapLink(const QString &town, const QString &street) { return OpenLink(WebMapUrl(town, street)); }

bool StartInternetCall(const QString &number)
{
    const QString link = InternetCallUrl(number);
    if (link.isEmpty()) {
        // The message appears just for a number that cannot be normalized; a link that fails to
        // open is reported by the result alone.
        ErrorBoxFmt(KInvalidCallNumber, {number.trimmed()});
        return false;
    }
    return OpenLink(link);
}

bool HasCmdLineSwitch(const QString &switchText, const QStringList &parameters)
{
    QString value;
    return FindCmdLineSwitch(switchText, value, parameters);
}

bool HasCmdLineSwitch(const QString &switchText) { return HasCmdLineSwitch(switchText, ProgramParameters()); }

bool IsAppDataRun(bool onlySend, const QStringList &parameters)
{
    if (parameters.isEmpty())
        return false;
    // Only the first parameter decides, in either case of letters; the same word further on has no
    // effect.
    const QString first = parameters.first().toLower();
    return first == QLatin1String("sendappdata") || (!onlySend && first == QLatin1String("getappdata"));
}

bool IsAppDataRun(bool onlySend) { return IsAppDataRun(onlySend, ProgramParameters()); }

QString ReadBuildDate(const QString &folder, int programId, int firmId, int languageId, bool dotted)
{
    // Identifiers are padded to four digits, so 12, 3 and 48 name the file "0012_0003_0048.txt". A
    // longer one leaves its part empty.
    auto part = [](int id) {
        const QString digits = QString::number(id).rightJustified(4, QLatin1Char('0'));
        return digits.size() > 4 ? QString() : digits;
    };
    const QString name = part(programId) + QLatin1Char('_') + part(firmId) + QLatin1Char('_') + part(languageId)
                         + QStringLiteral(".txt");
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
    if (line.size() < 9)
        return QString();
    // Takes the eight characters before the last one of the trimmed line: "x12345678;" gives
    // "12345678", or dotted "78.56.1234". Nothing checks that they are digits.
    const QString date = line.mid(line.size() - 9, 8);
    if (IsBlank(date))
        return QString();
    return dotted ? date.mid(6, 2) + QLatin1Char('.') + date.mid(4, 2) + QLatin1Char('.') + date.left(4) : date;
}

QString ReadBuildDate(int programId, int firmId, int languageId, bool dotted)
{
    return ReadBuildDate(QCoreApplication::applicationDirPath(), programId, firmId, languageId, dotted);
}

// ------------------------------------------------------------------- program title

QString LoadStrFirmProgram(qint64 number)
{
    QString text = LoadNumberedText(number);
    // The firm is filled in first, so a "{Program}" inside the firm's own text is replaced by the
    // next step too.
    text.replace(QStringLiteral("{Firm}"), LoadNumberedText(700), Qt::CaseInsensitive);
    text.replace(QStringLiteral("{Program}"), LoadNumberedText(720), Qt::CaseInsensitive);
    return text;
}

// Shared record that ProgramTitleWithBuild reads to find the build date file, so it has to be
// filled before that title is asked for.
TProgramIdentifiers &ProgramIdentifiers()
{
    static TProgramIdentifiers identifiers;
    return identifiers;
}

QString ProgramTitle()
{
    // A caption from the hook takes precedence; the numbered text is used when the hook gives
    // none.
    QString caption = HookProgramCaption();
    if (caption.isEmpty())
        caption = LoadStrFirmProgram(66538);
    return caption + QLatin1Char(' ') + LoadNumberedText(721) + QLatin1Char(' ') + LoadNumberedText(723);
}

QString ProgramTitleWithBuild()
{
    const TProgramIdentifiers &ids = ProgramIdentifiers();
    // If the build date cannot be read, the title still gets its bracket and ends with "[v ]".
    return ProgramTitle() + QStringLiteral(" [v ") + ReadBuildDate(ids.Program, ids.Firm, ids.Language, true)
           + QLatin1Char(']');
}

void ReportCheckResult()
{
    if (!MessageSwitches().ShowMessages)
        return;
    const TCheckResult &result = LastCheckResult();
    const QString text = result.GetText();
    // The level picks the kind of box, and a level outside 0 to 8 shows nothing.
    switch (result.Level) {
    case 1:
    case 5: InfoBoxText(text); break;
    case 2: HelpBoxText(text); break;
    case 3:
    case 6: WarningBoxText(text); break;
    case 7: SeriousWarningBoxText(text); break;
    case 0:
    case 4:
    case 8: ErrorBoxText(text); break;
    default: break;
    }
}

// ------------------------------------------------------------------- riser and item number

QString Symbol36ToText(const TSymbolRec &rec) { return IntToBase36(rec.Number, 0); }

QString ShortSymbol36ToText(const TSymbolRec &rec) { return WordToBase36(rec.Riser, 0); }

void SetSymbol36Text(TSymbolRec &rec, const QString &text)
{
    qint32 value = UndefInt;
    try {
        ParseSymbol36(text, value);
    } catch (const std::exception &) {
        // Bad text gives an undefined number instead of an exception, whatever the parser had
        // already written to value.
        value = UndefInt;
    }
    rec.Number = value;
}

// Works like SetSymbol36Text, but on the 16-bit riser with its own undefined value.
void SetShortSymbol36Text(TSymbolRec &rec, const QString &text)
{
    quint16 value = UndefWord;
    try {
        ParseShortSymbol36(text, value);
    } catch (const std::exception &) {
        value = UndefWord;
    }
    rec.Riser = value;
}

// Counts on the base-36 text, not on the stored integer: the field is written as text,
// AddToNumberInText changes that text, and the result is parsed back. If it no longer parses, the
// field becomes undefined. A value of which other than spNumber and spRiser changes nothing.
void IncSymbolNumber(TSymbolRec &rec, int which, qint32 n)
{
    if (n == UndefInt)
        return;
    if (which == spNumber) {
        QString text = Symbol36ToText(rec);
        AddToNumberInText(text, n, 5);
        SetSymbol36Text(rec, text);
    } else if (which == spRiser) {
        QString text = ShortSymbol36ToText(rec);
        AddToNumberInText(text, n, 3);
        SetShortSymbol36Text(rec, text);
    }
}

void DecSymbolNumber(TSymbolRec &rec, int which, qint32 n)
{
    // Undefined has to be caught before the sign changes, since the check in IncSymbolNumber would
    // not recognise the negated value.
    if (n == UndefInt)
        return;
    IncSymbolNumber(rec, which, -n);
}

void ReadSymbolRec(TObjectStream &stream, TSymbolRec &rec)
{
    // Riser first, then number, matching WriteSymbolRec; changing one order alone makes stored
    // data unreadable. Both are read before rec is touched, so an exception while reading leaves
    // it as it was.
    const quint16 riser = stream.ReadWord();
    const qint32 number = stream.ReadInteger();
    rec.Riser = riser;
    rec.Number = number;
}

void WriteSymbolRec(TObjectStream &stream, const TSymbolRec &rec)
{
    stream.WriteWord(rec.Riser);
    stream.WriteInteger(rec.Number);
}

// ------------------------------------------------------------------- converted numbers

ZRG_STREAM_CLASS_INHERITED(TFastStrToNumItem, TStreamableObject)
ZRG_STREAM_CLASS_INHERITED(TFastStrToNum, TCustomSortedCollection)

TFastStrToNum::TFastStrToNum()
    : FProbe(QString(), -1e17, 0)
{
    // One entry per text; Remember relies on this and updates an existing entry instead of adding
    // a second.
    SetDuplicates(false);
}

TFastStrToNum::~TFastStrToNum() { FreeAll(); }

qint32 TFastStrToNum::Compare(const void *key1, const void *key2) const
{
    const auto *a = static_cast<const TFastStrToNumItem *>(key1);
    const auto *b = static_cast<const TFastStrToNumItem *>(key2);
    // Both sorting and searching use this order, so "1e5" and "1E5" share one entry.
    return a->Text.compare(b->Text, Qt::CaseInsensitive);
}

TFastStrToNumItem *TFastStrToNum::Find(const QString &text)
{
    // The member FProbe serves as the search key, which saves creating an item per lookup. It also
    // means that Find changes the object, so two threads must not search the same collection at
    // once.
    FProbe.Text = text;
    qint32 index = 0;
    const bool found = Search(&FProbe, index);
    FProbe.Text.clear();
    return found ? static_cast<TFastStrToNumItem *>(At(index)) : nullptr;
}

// The collection owns the returned item, so callers must not delete it, and Clear makes the
// pointer invalid. When the text is already there, its first spelling stays and just value and
// flag change.
TFastStrToNumItem *TFastStrToNum::Remember(const QString &text, double value, quint8 flag)
{
    if (TFastStrToNumItem *item = Find(text)) {
        item->Value = value;
        item->Flag = flag;
        return item;
    }
    auto *item = new TFastStrToNumItem(text, value, flag);
    Insert(item);
    return item;
}

void TFastStrToNum::Clear() { FreeAll(); }

TFastStrToNum &FastStrToNum()
{
    static TFastStrToNum instance;
    return instance;
}

namespace {
// Folds a single UTF-16 unit, with a short way for ASCII, so folding never changes the length of a
// text. SameLowerText and qHash both depend on that.
char16_t LowerUnit(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
    return c.toLower().unicode();
}
} // namespace

bool SameLowerText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    // Equal units are passed without folding, which spares the work for texts that already agree.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && LowerUnit(a[i]) != LowerUnit(b[i]))
            return false;
    return true;
}

// Must fold exactly as SameLowerText does, or texts that compare equal would get different hashes
// and be missed in a lookup. With seed 0, "Ab" and "aB" both start at 2, go to 2 * 31 + 97 = 159
// and end at 159 * 31 + 98 = 5027.
size_t qHash(const TLowerTextKey &key, size_t seed) noexcept
{
    size_t hash = seed ^ size_t(key.Text.size());
    for (const QChar c : key.Text)
        hash = hash * 31 + LowerUnit(c);
    return hash;
}

