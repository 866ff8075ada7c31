#include "TestSupport.h"

#include "lib/text/NumberedTexts.h"

#include <QRegularExpression>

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

} // namespace
