/*
 * Checks the CRC-32 and CRC-16 of texts against fixed values, and the conversion between project
 * part sets and bit masks. Text is turned into code page 1250 bytes before it is summed, and the
 * byte-wise update functions must lead to the same sums. A message capture records the box that
 * overlong text raises.
 */
#include "MessageCapture.h"
#include "lib/text/TextChecksums.h"

#include <gtest/gtest.h>

namespace {

struct TChecksumCase {
    const char *Label;
    QString Text;
    quint32 Crc32;
    // 0 means that the CRC-16 is not checked for this row.
    quint16 Crc16;
};

TEST(TextChecksums, StandardChecksumsOfCodePage1250Bytes)
{
    const TChecksumCase cases[] = {
        {"abc", QStringLiteral("abc"), 0x352441C2u, 0x9738},
        {"check string", QStringLiteral("123456789"), 0xCBF43926u, 0xBB3D},
        // Polish letters are single bytes of code page 1250, not UTF-8 sequences.
        {"cp1250 letters", QStringLiteral("Zażółć"), 0xCC97FDBCu, 0x6F90},
        {"z dot", QStringLiteral("ż"), 0x89DC4190u, 0},
        // A character the code page lacks counts as the replacement character.
        {"outside code page", QStringLiteral("a\u4E2D"), 0x8B596524u, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(quint32(Crc32OfText(c.Text)), c.Crc32);
        if (c.Crc16) {
            EXPECT_EQ(Crc16OfText(c.Text), c.Crc16);
        }
    }
    EXPECT_EQ(Crc32OfText(QStringLiteral("a\u4E2D")), Crc32OfText(QStringLiteral("a?")));
}

TEST(TextChecksums, EmptyText)
{
    // Not the 0 that start value and final inversion would give for no bytes; empty text has a
    // result of its own.
    EXPECT_EQ(quint32(Crc32OfText(QString())), 0x80000001u);
    EXPECT_EQ(Crc16OfText(QString()), 0);
}

TEST(TextChecksums, UpdateStepsAgreeWithTextChecksums)
{
    // The caller supplies the start value and, for CRC-32 only, the final inversion. Crc32Update
    // returns the new sum, while Crc16Update changes its argument in place.
    quint32 crc = 0xFFFFFFFFu;
    quint16 crc16 = 0;
    for (char b : QByteArrayLiteral("abc")) {
        crc = Crc32Update(quint8(b), crc);
        Crc16Update(quint8(b), crc16);
    }
    EXPECT_EQ(crc ^ 0xFFFFFFFFu, 0x352441C2u);
    EXPECT_EQ(crc16, 0x9738);
}

class Crc16Box : public ::testing::Test {
protected:
    TMessageCapture FBoxes;
    const QList<TMessageBoxRequest> &Boxes = FBoxes.Requests;
};

TEST_F(Crc16Box, TextsLongerThan8192BytesAreReportedOnceAndStillSummed)
{
    Crc16OfText(QString(8192, QLatin1Char('x')));
    Crc16OfText(QString(8192, QChar(0x017C))); // 8192 characters of one byte each
    EXPECT_TRUE(Boxes.empty());

    const QString longText(8193, QLatin1Char('x'));
    // Summing byte by byte has no length limit, so a match proves that the report does not cut the
    // text at 8192.
    quint16 expected = 0;
    for (int i = 0; i < 8193; ++i)
        Crc16Update(quint8('x'), expected);
    EXPECT_EQ(Crc16OfText(longText), expected);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0].Caption, QStringLiteral("CRC16 Error"));
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("String \"") + longText + QStringLiteral("\" is longer than 8192 characters."));
    EXPECT_EQ(Boxes[0].Flags & 0xF0u, 0x10u);
}

TEST(ProjectPartMasks, MembersMapToBits)
{
    // Each member's ordinal is its bit: pp_Heating is 5 and pp_Cooling is 6, so together they give
    // 0x20 + 0x40 = 0x60.
    struct {
        TProjectPartSet Set;
        quint16 Mask;
    } const cases[] = {
        {{}, 0},
        {{pp_UnknownPart}, 0x0001},
        {{pp_Heating, pp_Cooling}, 0x0060},
        {{pp_NoPart}, 0x0800},
        {{pp_UnknownPart, pp_FloorPlans, pp_Partitions, pp_Zones, pp_HeatLoad, pp_Heating, pp_Cooling,
          pp_WaterSupply, pp_WaterAndSewage, pp_AllParts, pp_FireProtection, pp_NoPart},
         0x0FFF},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ProjectPartsToMask(c.Set), c.Mask);
        EXPECT_EQ(ProjectPartsFromMask(c.Mask), c.Set);
    }
}

TEST(ProjectPartMasks, HighBitsSurviveReadingButNotWriting)
{
    // Bits 12 to 15 have no named part. The set keeps them, but writing drops them, so a mask that
    // uses them does not survive a round trip.
    const TProjectPartSet all = ProjectPartsFromMask(0xFFFF);
    for (int bit = 0; bit < 16; ++bit)
        EXPECT_TRUE(all.Contains(bit)) << bit;
    EXPECT_EQ(ProjectPartsToMask(all), 0x0FFF);
}

} // namespace
