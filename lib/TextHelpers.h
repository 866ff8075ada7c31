#pragma once
// Small shared text routines: clean-up of identifiers, file names and sentences, sub-text search,
// command-line checks and the build date of the program.
#include <QString>
#include <QStringList>

// The Polish letters with diacritics replaced by their plain forms (ż and ź both become z).
QString FoldPolishLetters(const QString &text);
// Every character other than 0-9, A-Z, a-z and "_" replaced by "_".
QString ToIdentifierChars(const QString &text);
QString RemoveSpaces(const QString &text);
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

// Web links built from user data. The addresses of the three web services are set by the
// program (none by default: a link to a service without an address is not opened).
void SetWebServiceAddresses(const QString &webSearch, const QString &mapSearch, const QString &webMap);
// Trimmed, lower-cased, Polish letters as their ISO 8859-2 escapes ("%B1" ...), "-", " " and "/"
// turned into "+".
QString MapText(const QString &value);
QString WebSearchUrl(const QString &text, bool quoted);
QString MapSearchUrl(const QString &town, const QString &street);
QString WebMapUrl(const QString &town, const QString &street);
QString InternetCallUrl(const QString &number);
// Open the links with the system's default handler; false when nothing was opened.
bool OpenWebSearch(const QString &text, bool quoted);
bool OpenMapSearchLink(const QString &town, const QString &street);
bool OpenMapLink(const QString &town, const QString &street);
bool StartInternetCall(const QString &number);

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
