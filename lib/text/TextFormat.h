#pragma once
// Text formatting in the manner of the program's format strings:
//   "%" [index ":"] ["-"] [width] ["." precision] type
// with the types d, u, x, e, f, g, n, m, s (either case) and "%%".
// Mismatched or missing arguments never raise: the argument is shown as text, a missing one as nothing.
#include <QChar>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantList>

// The decimal separator used for shown numbers (the German comma by default).
QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);
QChar ThousandSeparator();

QString Format(const QString &format, const QVariantList &args);

// A real's format written after its type, "%F0.1" for "%0.1F": the end of the "<digits>.<digits>"
// field that starts at pos, or pos when none starts there.
qsizetype BackwardsFieldEnd(QStringView text, qsizetype pos);

// Shortest general form of a real with up to the given significant digits ("1,5", "1E20").
QString FloatToGeneral(double value, int precision = 15);
