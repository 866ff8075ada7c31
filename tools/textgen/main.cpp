// Writes the numbered text table as C++ data: textgen <output.cpp> <table.tsv>...
// Each table is UTF-8, one "number<TAB>text" a line; "#" lines, empty lines and lines without a
// number before a tab are skipped; \n, \r and \t in a text are a line feed, carriage return and
// tab, a backslash before any other character stands for that character. Every line is written in
// the tables' name order with its table and line number, so that the program finds the first text
// of each entry and can name lines that give an entry another text.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

QString Unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar e = text[++i];
            out += e == QLatin1Char('n') ? QChar(u'\n') : e == QLatin1Char('r') ? QChar(u'\r')
                 : e == QLatin1Char('t') ? QChar(u'\t') : e;
        } else {
            out += c;
        }
    }
    return out;
}

// A char16_t literal: printable ASCII as it is, every other code unit as a hex escape ended by
// closing the literal, so that a following hex digit is not read into it.
QString Literal(const QString &text)
{
    QString out = QStringLiteral("u\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != u'"' && u != u'\\' && u != u'?') {
            out += c;
        } else {
            out += QStringLiteral("\\x%1\" u\"").arg(unsigned(u), 4, 16, QLatin1Char('0'));
        }
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: textgen <output.cpp> <table.tsv>...\n");
        return 2;
    }
    const QString output = args.takeFirst();
    std::sort(args.begin(), args.end(), [](const QString &a, const QString &b) {
        return QFileInfo(a).fileName() < QFileInfo(b).fileName();
    });

    QString texts, entries, files;
    int count = 0;
    for (int f = 0; f < args.size(); ++f) {
        QFile file(args[f]);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "textgen: cannot read %s\n", qPrintable(args[f]));
            return 1;
        }
        files += QStringLiteral("    \"%1\",\n").arg(QFileInfo(args[f]).fileName());
        const QString content = QString::fromUtf8(file.readAll());
        int lineNo = 0;
        for (QStringView line : QStringView(content).split(QLatin1Char('\n'))) {
            ++lineNo;
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            if (tab <= 0)
                continue;
            bool ok = false;
            const qint64 number = line.left(tab).toLongLong(&ok);
            if (!ok)
                continue;
            const QString text = Unescape(line.mid(tab + 1));
            texts += QStringLiteral("const char16_t T%1[] = %2;\n").arg(count).arg(Literal(text));
            entries += QStringLiteral("    {%1, %2, %3, %4, T%5, %6},\n")
                           .arg(f)
                           .arg(lineNo)
                           .arg(number)
                           .arg(unsigned(number & 0xFFFF))
                           .arg(count)
                           .arg(text.size());
            ++count;
        }
    }

    QFile out(output);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "textgen: cannot write %s\n", qPrintable(output));
        return 1;
    }
    QTextStream stream(&out);
    stream << "// Written by textgen from resources/texts; do not edit.\n"
           << "#include \"lib/text/NumberedTextEntries.h\"\n\n"
           << "namespace {\n" << texts << "} // namespace\n\n"
           << "const char *const NumberedTextFiles[] = {\n" << files << "};\n\n"
           << "const TNumberedTextEntry NumberedTextEntries[] = {\n" << entries << "};\n\n"
           << "const qsizetype NumberedTextEntryCount = " << count << ";\n";
    return stream.status() == QTextStream::Ok ? 0 : 1;
}
