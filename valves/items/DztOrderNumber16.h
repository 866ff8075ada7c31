#pragma once
// Pieces of the 16-bit valve rows shared by several kinds: the order number in 21 ANSI bytes (20
// characters and a zero; a longer number loses its blanks, "-", "/" and "\" and is cut), and the
// check of a stored count against the bytes left (error 199660).
#include <QString>

class TObjectStream;

QString ReadOrderNumber16(TObjectStream &stream);
void WriteOrderNumber16(TObjectStream &stream, QString number);
// The count when it is at least 0 and at most the bytes left / itemBytes; else EObjectStream.
qint32 CheckedCount16(TObjectStream &stream, qint64 count, qint64 itemBytes, const QString &className);
// The 16-bit array header with its count checked.
qint32 ReadCheckedArray16(TObjectStream &stream, qint64 itemBytes, const QString &className);
// A text field of a fixed width in ANSI bytes: cut to the width, ended by a zero when shorter.
QString ReadFixedText16(TObjectStream &stream, int width);
void WriteFixedText16(TObjectStream &stream, const QString &text, int width);
// A Real48 price: the written form of the undefined value reads back as undefined.
double ReadPrice48(TObjectStream &stream);
// Scaled when defined.
double ScaledIfDefined(double value, double factor);
