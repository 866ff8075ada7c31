/*
 * Checks that a view loads from and stores to the same bytes, a 16-bit length, the UTF-16 name and
 * four little-endian 32-bit integers, and that a truncated record throws EStreamError.
 */
#include "graph/document/View.h"
#include "lib/messages/Exceptions.h"
#include "TestSupport.h"

namespace {

TEST(ViewTest, RecordIsTheNameAndFourIntegers)
{
    TView view;
    view.Load(*StreamOf(Hex("02 00 4F 00 47 00 F6 FF FF FF 14 00 00 00 1E 00 00 00 28 00 00 00")));
    EXPECT_EQ(view.Name, QStringLiteral("OG"));
    EXPECT_EQ(view.Rect[0], -10);
    EXPECT_EQ(view.Rect[3], 40);
    TObjectStream out;
    view.StoreView(out);
    EXPECT_EQ(ToHex(out.MemoryData()), "02 00 4F 00 47 00 F6 FF FF FF 14 00 00 00 1E 00 00 00 28 00 00 00");
    EXPECT_THROW(view.Load(*StreamOf(Hex("02 00 4F 00 47 00 F6 FF"))), EStreamError);
}

} // namespace
