#pragma once
// Reading the text files of weather data (stations and hourly data): lines counted for the
// messages, numbers parsed one by one with a fixed C locale ("." as decimal point), so that the
// program's own decimal separator is neither consulted nor changed. Every failure raises
// EConvertError with a numbered message that names the line.
#include <QString>
#include <QStringList>

class QTextStream;

// The kind of source data of a header's first three characters: "iso" 0, "wec" 1, "tmy" 2,
// "try" 3, "cwy" 4, "hsy" 5; anything else 0.
double MeteoDataType(const QString &prefix);

class TMeteoTextReader {
public:
    // "Die Datei enthält in Zeile %D keine gültige Zahl."
    static constexpr qint64 KBadNumberText = 199850;
    // "Die Datei enthält in Zeile %D einen Monat, Tag oder eine Stunde außerhalb des Bereichs."
    static constexpr qint64 KBadDateText = 199851;

    explicit TMeteoTextReader(QTextStream &text) : FText(text) {}

    // The next line; the end of the file fails at the line it misses.
    QString NextLine();
    bool AtEnd() const;
    qint32 LineNumber() const { return FLine; }
    // Numbers of the next line, split at blanks; fewer than Count fails.
    QStringList NumbersOfLine(int count);
    // The trimmed text after the first ":" of the next line; a line without one fails.
    QString ValueAfterColon();

    // A real with "." (and with allowComma also ","); anything else fails at the current line.
    double Real(const QString &text, bool allowComma = false) const;
    qint32 Integer(const QString &text) const;
    // Raises the numbered message of the current line.
    [[noreturn]] void Fail(qint64 number = KBadNumberText) const;

private:
    QTextStream &FText;
    qint32 FLine = 0;
};
