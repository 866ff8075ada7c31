#pragma once
// Text formatting in the manner of the program's format strings:
//   "%" [index ":"] ["-"] [width] ["." precision] type
// with the types d, u, x, e, f, g, n, m, s (either case) and "%%".
// Mismatched or missing arguments never raise: the argument is shown as text, a missing one as nothing.
#include <QChar>
#include <QString>
#include <QVariant>
#include <QVariantList>

// The decimal separator used for shown numbers (the German comma by default).
QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);
QChar ThousandSeparator();

QString Format(const QString &format, const QVariantList &args);

// Shortest general form of a real with up to the given significant digits ("1,5", "1E20").
QString FloatToGeneral(double value, int precision = 15);
