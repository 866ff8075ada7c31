#include "TestSupport.h"

#include "lib/text/NumberedTexts.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Slips of German found in the texts shown to the user: "Sei" for "Sie", a reflexive verb without
// its "sich". Every entry is checked (the low 16 bits select it).
TEST(NumberedTextsTest, NoTextRepeatsAKnownSlipOfGerman)
{
    const QRegularExpression slips(QStringLiteral(R"(\bSei\b|muss in einer \w+ befinden|\bde Heizkörper)"));
    for (qint64 number = 0; number <= 0xFFFF; ++number) {
        const QString text = LoadNumberedText(number);
        EXPECT_FALSE(slips.match(text).hasMatch()) << number << ": " << text.toStdString();
    }
}

#ifdef ZRG_TEXTGEN_FILE
// The build writes the tables as data: lines without a number are skipped, the tables are taken in
// name order, each line keeps its table and line number, escapes are resolved, and a character
// after a hex escape stays a character of its own.
TEST(NumberedTextsTest, TheTableGeneratorKeepsEveryNumberedLineInTableOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const char *name, const QByteArray &content) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    write("b.tsv", "# comment\n\n70000\tA\\nB\\tC\\\\D\\q\xc3\xa9" "1\r\nx\tno number\n\tno number\n");
    write("a.tsv", "5\tfirst\n5\tsecond\n");
    const QString output = dir.filePath(QStringLiteral("out.cpp"));
    QProcess generator;
    generator.start(QStringLiteral(ZRG_TEXTGEN_FILE),
                    {output, dir.filePath(QStringLiteral("b.tsv")), dir.filePath(QStringLiteral("a.tsv"))});
    ASSERT_TRUE(generator.waitForFinished(60000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString code = QString::fromUtf8(file.readAll());
    // {table, line, number, entry, text, length}
    const QStringList rows{QStringLiteral("{0, 1, 5, 5, T0, 5}"), QStringLiteral("{0, 2, 5, 5, T1, 6}"),
                           QStringLiteral("{1, 3, 70000, 4464, T2, 10}")};
    qsizetype at = 0;
    for (const QString &row : rows) {
        const qsizetype found = code.indexOf(row, at);
        EXPECT_GT(found, at) << row.toStdString();
        at = std::max(at, found);
    }
    EXPECT_TRUE(code.contains(QStringLiteral("\"a.tsv\",\n    \"b.tsv\"")));
    EXPECT_TRUE(code.contains(QStringLiteral("T2[] = u\"A\\x000a\" u\"B\\x0009\" u\"C\\x005c\" u\"Dq\\x00e9\" u\"1\";")))
        << code.toStdString();
    EXPECT_TRUE(code.contains(QStringLiteral("NumberedTextEntryCount = 3;")));
}
#endif

} // namespace
