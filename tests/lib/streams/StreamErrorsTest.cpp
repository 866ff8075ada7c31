/*
 * Checks how numeric causes and exception objects turn into the texts a user sees. The first tests
 * build stream and collection errors and compare the finished messages, including the fallback for
 * unknown causes. A further test checks the text table behind them, and the last one passes
 * captured exceptions to FileReadFailureText, which either keeps an exception's own message or
 * replaces it with the text for a damaged file.
 */
#include "TestSupport.h"

#include "lib/streams/ReadFailure.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"

#include <new>

namespace {

TEST(StreamErrorsTest, CausesSelectTheirTexts)
{
    // The cause selects the text and args fill its gaps: -6 takes a number, -9 and -1 take one
    // class name, -12 takes the found and the expected class in that order. 0 and -13 have no
    // entry and fall back to a text that shows the cause itself.
    struct Case {
        qint32 cause;
        QVariantList args;
        QString message;
    } cases[] = {
        {0, {}, QStringLiteral("Unbekannter Fehler 0 im TObjectStream Objekt.")},
        {-13, {}, QStringLiteral("Unbekannter Fehler -13 im TObjectStream Objekt.")},
        {-6, {559}, QStringLiteral("Attempt to read unregistered class 559 from stream")},
        {-9, {QStringLiteral("TFoo")}, QStringLiteral("Attempt to write unregistered class !BTFoo!b to stream")},
        {-12, {QStringLiteral("TFileStream"), QStringLiteral("TMemoryStream")},
         QStringLiteral("Got !BTFileStream!b but expected !BTMemoryStream!b")},
        {-1, {QStringLiteral("TX")}, QStringLiteral("Attempt to register !BTX!b with registration code 0")},
    };
    for (const Case &c : cases) {
        EObjectStream e(c.cause, c.args);
        EXPECT_EQ(e.Message(), c.message) << c.cause;
        // The cause is kept as given, also when no text belongs to it.
        EXPECT_EQ(e.Cause(), c.cause);
    }
}

// Collections have their own set of causes: -1 means a nil pointer here, but a registration with
// code 0 in EObjectStream. The same number must therefore not be looked up through the wrong
// class.
TEST(StreamErrorsTest, CollectionCauses)
{
    EXPECT_EQ(ECollectionError(-2, {}).Message(), QStringLiteral("Przepełnienie stosu."));
    EXPECT_EQ(ECollectionError(-1, {QStringLiteral("TObjectCollection")}).Message(),
              QStringLiteral("Probe des Einfügens von NIL pointer zum !BTObjectCollection!b"));
    EXPECT_EQ(ECollectionError(-4, {}).Message(), QStringLiteral("Nieznany błąd -4 w obiekcie TCollection."));
    EXPECT_EQ(ECollectionError(5, {}).Cause(), 5);
}

// Further down, 199621 equals 3 * 65536 + 3013, so it has to find the same entry as 3013: only the
// low 16 bits choose the text.
TEST(StreamErrorsTest, OwnCausesHaveGermanTextsAndTheTableIsConsistent)
{
    for (qint32 cause : {osTruncated, osWriteFailed, osStringTooLong, osCorruptCompressed, osBadPosition, osTooDeep}) {
        const qint64 number = EObjectStream::TextNumberOfCause(cause);
        EXPECT_NE(number, 199602) << cause;
        EXPECT_TRUE(HasNumberedText(number)) << cause;
    }
    // The conflicts are joined into the failure output, so a broken table names its entries
    // directly.
    EXPECT_TRUE(NumberedTextConflicts().isEmpty()) << NumberedTextConflicts().join(QLatin1Char('\n')).toStdString();
    // The level code in the high 16 bits does not change the entry.
    EXPECT_EQ(LoadNumberedText(199621), LoadNumberedText(3013));
    // A number without an entry gives an empty text and no exception.
    EXPECT_TRUE(LoadNumberedText(65535).isEmpty());
}

// A file that cannot be read is reported by its own message when it could not be opened or is of
// another format or version; cut or changed data, whose messages name the program's internals,
// say that the file is damaged.
TEST(StreamErrorsTest, ReadFailuresOfDamagedFilesSayTheFileIsDamaged)
{
    const QString file = QStringLiteral("/p/Haus.zrg");
    // Taken from the text table with the file name filled in, so the rows below stay valid if the
    // wording changes. The check for one word makes sure that the number really leads to the text
    // about damage.
    const QString damaged = LoadNumberedTextFmt(519922, {file});
    EXPECT_TRUE(damaged.contains(QStringLiteral("beschädigt")));
    struct Case {
        const char *What;
        // An exception_ptr lets one table hold exceptions of unrelated types. The open and version
        // errors must keep their own message; the stream and collection errors and even
        // std::bad_alloc must come out as damage.
        std::exception_ptr Failure;
        QString Expected;
    } cases[] = {
        {"open", std::make_exception_ptr(EFOpenError(QStringLiteral("nicht geöffnet"))), QStringLiteral("nicht geöffnet")},
        {"version", std::make_exception_ptr(EFVersionError(QStringLiteral("Version X"))), QStringLiteral("Version X")},
        {"newer", std::make_exception_ptr(EFSubVersionError(QStringLiteral("neuer"))), QStringLiteral("neuer")},
        {"truncated", std::make_exception_ptr(EObjectStream(osTruncated, {10, 4, 0})), damaged},
        {"class", std::make_exception_ptr(EObjectStream(-12, {QStringLiteral("TDatA"), QStringLiteral("TDatB")})), damaged},
        {"count", std::make_exception_ptr(ECollectionError(QStringLiteral("DM_Dat.R_CalcData"))), damaged},
        {"stream", std::make_exception_ptr(EStreamError(QStringLiteral("x"))), damaged},
        {"memory", std::make_exception_ptr(std::bad_alloc()), damaged},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileReadFailureText(c.Failure, file), c.Expected) << c.What;
    // Without an exception there is nothing to report, so the text is empty.
    EXPECT_TRUE(FileReadFailureText(nullptr, file).isEmpty());
}

} // namespace
