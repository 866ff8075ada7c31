/*
 * Cleans, searches and counts text, builds and opens links from user data, tests the command line
 * and reads a build date from a text file. The link routines share one set of addresses:
 * SetWebServiceAddresses fills it, the service link builders return an empty text when theirs is
 * missing, and OpenLink turns that into false. Overloads without a parameter list or folder take
 * it from QCoreApplication, so the application object must exist first.
 */
#include "lib/TextHelpers.h"

#include "lib/CommandLine.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QFile>
#include <QTextStream>

namespace {

// KPolish and KPlain are parallel: FoldPolishLetters uses the index found in one to read the
// other, so both need the same length and order. For example ł at index 3 becomes KPlain[3], which
// is l.
const QString KPolish = QStringLiteral("ąćęłńóśżźĄĆĘŁŃÓŚŻŹ");
const QString KPlain = QStringLiteral("acelnoszzACELNOSZZ");

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool IsBlank(const QString &text)
{
    // Control characters count as blank along with the space, and an empty text is blank because
    // the loop finds nothing.
    for (QChar c : text)
        if (c.unicode() > ' ')
            return false;
    return true;
}

QStringList ProgramParameters()
{
    QStringList parameters = QCoreApplication::arguments();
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
    // The ending is judged before control characters are replaced, so a text that ends in a line
    // break gets its period after that break, and the break then becomes a space.
    const QChar last = text.back();
    if (last == QLatin1Char(',') || last == QLatin1Char(':'))
        text.back() = QLatin1Char('.');
    else if (last != QLatin1Char('.'))
        text += QLatin1Char('.');
    for (QChar &c : text)
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
}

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
    QString haystack = (options & tcCaseSensitive) ? text : text.toUpper();
    // Spaces leave the searched text but not the sub-text, and the whole-word test below sees the
    // joined result: with both options "CAT" is not found in "A CAT", which has become "ACAT".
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
        const qsizetype end = at + subText.size();
        const bool freeBefore = at == 0 || !IsWordChar(haystack[at - 1]);
        const bool freeAfter = end >= haystack.size() || !IsWordChar(haystack[end]);
        if (freeBefore && freeAfter)
            return true;
        // Advances by one character, not by the match length, so overlapping candidates are tried
        // too. Whole word "CAT" in "CONCAT CAT": the match at 3 fails because N precedes it, the
        // search resumes at 4, and the match at 7 reaches the end of the text and succeeds.
        from = at + 1;
    }
}

int CountOccurrences(const QString &subText, const QString &text)
{
    // An empty sub-text would be found again and again without moving from, and the loop would not
    // end.
    if (subText.isEmpty())
        return 0;
    int count = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(subText, from);
        if (at < 0)
            return count;
        ++count;
        from = at + subText.size();
    }
}

QString JoinTextPrefix(const QString &first, const QString &second)
{
    if (!IsBlank(first) && !IsBlank(second) && second.contains(first))
        return first + second;
    return second;
}

QString WithoutAccelerators(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            // Reads the pair as one literal "&" and skips its second half, which would otherwise
            // be taken for a marker of its own. "A&&B &C" gives "A&B C"; a single "&" at the very
            // end is dropped.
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

struct TWebServices {
    QString WebSearch, MapSearch, WebMap;
};

TWebServices &WebServices()
{
    // Created empty on the first call and kept until the program ends; returning a reference lets
    // SetWebServiceAddresses overwrite it in place.
    static TWebServices services;
    return services;
}

QString PlusForSeparators(QString text)
{
    for (QChar &c : text)
        if (c == QLatin1Char('-') || c == QLatin1Char(' ') || c == QLatin1Char('/'))
            c = QLatin1Char('+');
    return text;
}

// The address without a final "/", or empty when none is set.
QString ServiceAddress(const QString &address)
{
    QString a = address.trimmed();
    while (a.endsWith(QLatin1Char('/')))
        a.chop(1);
    return a;
}

bool OpenLink(const QString &url)
{
    if (url.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

} // namespace

void SetWebServiceAddresses(const QString &webSearch, const QString &mapSearch, const QString &webMap)
{
    // The braces fill the fields in declaration order. They are three strings, so reordering
    // TWebServices would swap addresses without a compile error.
    WebServices() = {webSearch, mapSearch, webMap};
}

QString MapText(const QString &value)
{
    // The two tables are parallel, and lower case suffices because the value is lowered first:
    // "Łódź" becomes "%B3%F3d%BC". The escapes contain none of the separators that
    // PlusForSeparators replaces, so they survive the last step.
    static const QString letters = QStringLiteral("ąćęłńóśźż");
    static const char *const escapes[] = {"%B1", "%E6", "%EA", "%B3", "%F1", "%F3", "%B6", "%BC", "%BF"};
    QString out;
    for (QChar c : value.trimmed().toLower()) {
        const qsizetype at = letters.indexOf(c);
        if (at >= 0)
            out += QLatin1String(escapes[at]);
        else
            out += c;
    }
    return PlusForSeparators(out);
}

QString WebSearchUrl(const QString &text, bool quoted)
{
    const QString base = ServiceAddress(WebServices().WebSearch);
    if (base.isEmpty())
        return QString();
    // A quoted phrase keeps its spaces and hyphens, an unquoted one is split into words: "a-b" is
    // sent as %22a-b%22 or as a+b.
    const QString query = quoted ? QStringLiteral("%22") + text + QStringLiteral("%22") : PlusForSeparators(text);
    return base + QStringLiteral("/search?hl=pl&inlang=pl&q=") + query;
}

QString MapSearchUrl(const QString &town, const QString &street)
{
    const QString base = ServiceAddress(WebServices().MapSearch);
    if (base.isEmpty())
        return QString();
    return base + QStringLiteral("/namapie.html?qt=&loc=") + MapText(town) + QStringLiteral("%2C+") + MapText(street)
           + QStringLiteral("&Submit=Szukaj&cId=&sId=&x=0&y=0");
}

QString WebMapUrl(const QString &town, const QString &street)
{
    const QString base = ServiceAddress(WebServices().WebMap);
    if (base.isEmpty())
        return QString();
    return base + QStringLiteral("/maps?q=") + PlusForSeparators(town + QLatin1Char(' ') + street);
}

QString InternetCallUrl(const QString &number) { return QStringLiteral("skype:") + number + QStringLiteral("?call"); }

bool OpenWebSearch(const QString &text, bool quoted) { return OpenLink(WebSearchUrl(text, quoted)); }
bool OpenMapSearchLink(const QString &town, const QString &street) { return OpenLink(MapSearchUrl(town, street)); }
bool OpenMapLink(const QString &town, const QString &street) { return OpenLink(WebMapUrl(town, street)); }
bool StartInternetCall(const QString &number) { return OpenLink(InternetCallUrl(number)); }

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
    const QString first = parameters.first().toLower();
    return first == QLatin1String("sendappdata") || (!onlySend && first == QLatin1String("getappdata"));
}

bool IsAppDataRun(bool onlySend) { return IsAppDataRun(onlySend, ProgramParameters()); }

QString ReadBuildDate(const QString &folder, int programId, int firmId, int languageId, bool dotted)
{
    auto part = [](int id) {
        // Pads but does not cut: 7 gives "0007", while 12345 has five digits and gives an empty
        // part, leaving a name such as "_0001_0002.txt".
        const QString digits = QString::number(id).rightJustified(4, QLatin1Char('0'));
        return digits.size() > 4 ? QString() : digits;
    };
    const QString name = part(programId) + QLatin1Char('_') + part(firmId) + QLatin1Char('_') + part(languageId)
                         + QStringLiteral(".txt");
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
    // Eight date characters and the one after them are needed. For "x YYYYMMDD;", which is 11
    // characters long, mid(2, 8) yields the date.
    if (line.size() < 9)
        return QString();
    const QString date = line.mid(line.size() - 9, 8);
    if (IsBlank(date))
        return QString();
    return dotted ? date.mid(6, 2) + QLatin1Char('.') + date.mid(4, 2) + QLatin1Char('.') + date.left(4) : date;
}

QString ReadBuildDate(int programId, int firmId, int languageId, bool dotted)
{
    return ReadBuildDate(QCoreApplication::applicationDirPath(), programId, firmId, languageId, dotted);
}
