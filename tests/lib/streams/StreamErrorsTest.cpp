#include "TestSupport.h"

#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"

namespace {

TEST(StreamErrorsTest, CausesSelectTheirTexts)
{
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
        EXPECT_EQ(e.Cause(), c.cause);
    }
}

TEST(StreamErrorsTest, CollectionCauses)
{
    EXPECT_EQ(ECollectionError(-2, {}).Message(), QStringLiteral("Przepełnienie stosu."));
    EXPECT_EQ(ECollectionError(-1, {QStringLiteral("TObjectCollection")}).Message(),
              QStringLiteral("Probe des Einfügens von NIL pointer zum !BTObjectCollection!b"));
    EXPECT_EQ(ECollectionError(-4, {}).Message(), QStringLiteral("Nieznany błąd -4 w obiekcie TCollection."));
    EXPECT_EQ(ECollectionError(5, {}).Cause(), 5);
}

TEST(StreamErrorsTest, OwnCausesHaveGermanTextsAndTheTableIsConsistent)
{
    for (qint32 cause : {osTruncated, osWriteFailed, osStringTooLong, osCorruptCompressed, osBadPosition, osTooDeep}) {
        const qint64 number = EObjectStream::TextNumberOfCause(cause);
        EXPECT_NE(number, 199602) << cause;
        EXPECT_TRUE(HasNumberedText(number)) << cause;
    }
    EXPECT_TRUE(NumberedTextConflicts().isEmpty()) << NumberedTextConflicts().join(QLatin1Char('\n')).toStdString();
    // The level code in the high 16 bits does not change the entry.
    EXPECT_EQ(LoadNumberedText(199621), LoadNumberedText(3013));
    EXPECT_TRUE(LoadNumberedText(65535).isEmpty());
}

} // namespace
