/*
 * Checks the switch lookup against parameter lists passed in directly, both for the match and for
 * the text handed back.
 */
#include "TestSupport.h"

#include "lib/settings/CommandLine.h"

namespace {

TEST(CommandLineTest, SwitchesMatchWholeOrWithSeparator)
{
    // Case is ignored, ':' and '=' both introduce a value, and of two matches the first wins, here
    // "eins".
    struct Case {
        QStringList parameters;
        bool found;
        const char *value;
    } cases[] = {
        {{QStringLiteral("/S")}, true, ""},
        {{QStringLiteral("/s:test.log")}, true, "test.log"},
        {{QStringLiteral("/S=/tmp/a b.log")}, true, "/tmp/a b.log"},
        {{QStringLiteral("x/s")}, false, ""},
        {{QStringLiteral("/home/user/s/Projekt.zrg")}, false, ""},
        {{QStringLiteral("/srv/Plan.zrg")}, false, ""},
        {{QStringLiteral("/SX")}, false, ""},
        {{QStringLiteral("Plan.zrg"), QStringLiteral("/S:eins"), QStringLiteral("/S:zwei")}, true, "eins"},
        {{}, false, ""},
    };
    for (const Case &c : cases) {
        // The old text must be replaced even without a match: "/SX" has to leave an empty value.
        QString value = QStringLiteral("stale");
        EXPECT_EQ(FindCmdLineSwitch(QStringLiteral("/S"), value, c.parameters), c.found) << c.parameters.join(' ').toStdString();
        EXPECT_EQ(value, QString::fromUtf8(c.value));
    }
}

} // namespace
