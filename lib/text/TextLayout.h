#pragma once
// Small text operations for fixed-width layout: trimming, padding, centring, ellipses, word wrap
// at spaces, accelerator marks, history lists and unique file names. Widths count characters.
#include <QChar>
#include <QString>
#include <QStringList>

// Trims spaces and control characters at both ends, in place.
void TrimVar(QString &text);
// Remove only spaces (U+0020) at the end, resp. the beginning.
QString TrimTrailingSpaces(const QString &text);
QString TrimLeadingSpaces(const QString &text);
// Every "&" removed.
QString StripAmpersands(const QString &text);
// Every single "&" removed; "&&" leaves one "&".
void StripAccelerators(QString &text);
// The last character; the character 0 for an empty text.
QChar LastCharOf(const QString &text);
// A blank text is valid unless Required; otherwise it must read as a date in the short date format.
bool IsDateText(const QString &text, bool required);

QString SpaceText(int count);
// The trimmed text padded with spaces to Width (on the right, resp. left); with Cut a text of at
// least Width characters keeps its first Width.
QString PadTextRight(const QString &text, int width, bool cut);
QString PadTextLeft(const QString &text, int width, bool cut);
// Without trimming: padded on the right to Width or cut to it.
QString PadOrCutRight(const QString &text, int width);
// The trimmed text centred in Width (the odd space goes right), or cut to Width.
QString CenterText(const QString &text, int width);
// A text longer than Width becomes "..." and its last Width - 3 characters.
QString EllipsisLeft(const QString &text, int width);
// Paths over 60 characters become "..." and their last 58; a longer file name stands alone.
QString ShortenFileName60(const QString &path);

// The first line of Text wrapped at spaces to Width: its length and the text after the breaking
// space (further spaces there are dropped, so the next line starts with a word).
void SplitLineAtWidth(const QString &text, int width, int &lineLength, QString &rest);
// The number of wrapped lines, at least 1.
int CountWrappedLines(const QString &text, int width);
// Line N (from 0) of the wrapped text.
QString WrappedLine(const QString &text, int n, int width);

// Moves Text to the top of the list (removing it where it stood).
void MoveToListTop(const QString &text, QStringList &list);
// FileName with the given extension (".TMP"); while such a file exists, the end of the name is
// overwritten by a counter 1, 2, 3, ... (x.TMP, x.TM1, ..., x.T10).
QString UniqueFileName(const QString &fileName, const QString &extension);
// The parameters joined, each followed by a space, cut after the first ".zrg" (any case).
QString ProjectFileFromArguments(const QStringList &arguments);
// The same for the program's own command line.
QString ProjectFileFromCommandLine();
// The value of an environment variable; empty when it is not set.
QString GetEnvVar(const QString &name);
