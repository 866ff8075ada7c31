/*
 * Checks the conversion of pipe connections between text, a packed 32-bit descriptor and indexes
 * into size series. A descriptor has the connection type in its upper 16 bits and the size in the
 * lower 16, with 0xFFFF for no size. Types such as 100, 200 and 220 have fixed nominal, metric or
 * copper series, while type 0 takes its sizes from the rows of a pipe and needs that pipe. The
 * later tests convert indexes between these series and pipe rows, then check the pull-down lists
 * filled from them. The index 255 means no match throughout.
 */
#include "TestSupport.h"

#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "MessageCapture.h"
#include "pipes/CatPipeItem.h"
#include "pipes/ConnectionDescriptors.h"
#include "pipes/PipeDnItem.h"
#include "PipeTestItems.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

namespace {

// The undefined descriptor. It is negative, which is how the round-trip test below tells it from
// descriptors that hold a type.
constexpr qint32 KUndef = qint32(0x80000001);

// A plastic pipe with the rows DN 16, 20 and 25 (2 mm walls).
std::unique_ptr<TCatPipeItem> PlasticPipe()
{
    auto pipe = MakePipe(2, {{16, 0.016, 0.012}, {20, 0.020, 0.016}, {25, 0.025, 0.021}});
    // The standard indexes are one higher than the row indexes, so a mix-up of the two shows: DN
    // 20 is row 1 but has index 2.
    for (int i = 0; i < 3; ++i)
        pipe->GetDnItem(i)->SetDngInd(quint8(i + 1));
    pipe->SetFamily(QStringLiteral("PE-Xc"));
    return pipe;
}

TEST(ConnectionTextTest, ParsesAndReportsEachFailure)
{
    const auto pipe = PlasticPipe();
    struct Case {
        const char *text;
        bool withPipe;
        bool ok;
        qint32 descriptor;
        // A failed parse can still deliver the type: "MA 20" gives type 200 with 0xFFFF as the
        // size. Text without a known type gives the undefined value. "AG 1/2" fails without any
        // box, and an empty text counts as valid.
        qint64 message; // entry of the one error box, -1 none
    } cases[] = {
        {"da20", true, true, 0x00000014, -1},
        {"MA 22x1.5", false, true, 0x00C80016, -1},
        {"  f16 100 ", false, true, (125 << 16) | 100, -1},
        {"CUA 28X1.5", false, true, (220 << 16) | 28, -1},
        {"AG", false, true, (100 << 16) | 0xFFFF, -1},
        {"MA 20", false, false, 0x00C8FFFF, 2152},
        {"DA 21", true, false, 0x0000FFFF, 2152},
        {"AG 1/2", false, false, (100 << 16) | 0xFFFF, -1},
        {"20", false, false, KUndef, 2150},
        {"XY 20", false, false, KUndef, 2151},
        {"DA 20", false, false, 0x0000FFFF, 2153},
        {"", false, true, KUndef, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Created anew for each case, so that OnlyEntry sees the boxes of this text alone.
        TSilentMessageCapture boxes;
        qint32 descriptor = 0;
        EXPECT_EQ(ParseConnection(QString::fromUtf8(c.text), c.withPipe ? pipe.get() : nullptr, descriptor), c.ok);
        EXPECT_EQ(descriptor, c.descriptor);
        EXPECT_EQ(boxes.Capture.OnlyEntry(), c.message);
        if (c.message > 0) {
            EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage);
        }
    }
}

// The entries of the boxes asked for while messages are on.
class TShownBoxes {
public:
    TShownBoxes()
    {
        // The hook keeps a pointer to this object, so the object must stay where it is until the
        // destructor puts the previous hook back. Requests made while messages are off are
        // ignored, and the low 16 bits of the number are kept as the entry.
        FPrevious = SetMessageCaptureHook([this](const TMessageBoxRequest &r) {
            if (MessageSwitches().ShowMessages)
                Entries.append(r.Number & 0xFFFF);
        });
    }
    ~TShownBoxes() { SetMessageCaptureHook(std::move(FPrevious)); }
    QList<qint64> Entries;

private:
    TMessageCaptureHook FPrevious;
};

TEST(ConnectionTextTest, CheckFollowsItsSwitches)
{
    TSilentMessageCapture silent;
    // Declared after the silent capture, it is destroyed first and hands back the hook that the
    // capture had installed.
    TShownBoxes boxes;
    // Quiet: the failure is only in the check result.
    EXPECT_FALSE(CheckConnectionText(QStringLiteral("MA 20"), nullptr, false, false));
    EXPECT_TRUE(boxes.Entries.isEmpty());
    EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage);
    // The quiet check must leave messages switched on, or later failures anywhere would go unseen.
    EXPECT_TRUE(MessageSwitches().ShowMessages);
    // A blank text is valid unless required; required, it fails without a box.
    EXPECT_TRUE(CheckConnectionText(QStringLiteral(" "), nullptr, true, false));
    // The result still to be checked has the same kind as the first failure, so the old one is
    // cleared to prove that the blank text sets it itself.
    ClearCheckResult();
    EXPECT_FALSE(CheckConnectionText(QString(), nullptr, true, true));
    EXPECT_TRUE(boxes.Entries.isEmpty());
    EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage);
    EXPECT_FALSE(CheckConnectionText(QStringLiteral("XY"), nullptr, true, false));
    EXPECT_EQ(boxes.Entries, QList<qint64>{2151});
}

TEST(ConnectionTextTest, FormatsAndReadsBack)
{
    const auto pipe = PlasticPipe();
    struct Case {
        qint32 descriptor;
        bool withWall;
        const char *text;
    } cases[] = {
        {20, true, "DA 20x2"},
        {20, false, "DA 20"},
        {(200 << 16) | 22, true, "MA 22x1.5"},
        {(205 << 16) | 30, true, "MI 30x2"},
        {(220 << 16) | 28, true, "CUA 28x1.5"},
        {(100 << 16) | 25, true, "AG 25"},
        {(125 << 16) | 100, true, "F16 100"},
        {(200 << 16) | 0xFFFF, true, "MA"},
        {KUndef, true, ""},
        {qint32(0xFFFF0014), true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = FormatConnection(c.descriptor, pipe.get(), c.withWall);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        qint32 back = 0;
        EXPECT_TRUE(ParseConnection(text, pipe.get(), back));
        EXPECT_EQ(back, c.descriptor < 0 ? KUndef : c.descriptor);
    }
}

TEST(ConnectionSeriesTest, DescriptorsAndSizeIndexes)
{
    EXPECT_EQ(ConnTypeOfDescriptor((100 << 16) | 25), 100);
    EXPECT_EQ(ConnTypeOfDescriptor(KUndef), KUndef);
    EXPECT_EQ(ConnTypeOfDescriptor(qint32(0xFFFF0000)), KUndef);
    // DN 25 stands at index 3 of the nominal series, no pipe needed. A size outside the series,
    // type 0 without a pipe and an undefined type have no index.
    EXPECT_EQ(SizeIndexForConnType(nullptr, 105, 25), 3);
    EXPECT_EQ(SizeIndexForConnType(nullptr, 105, 26), 255);
    EXPECT_EQ(SizeIndexForConnType(nullptr, 0, 20), 255);
    EXPECT_EQ(SizeIndexForConnType(nullptr, KUndef, 25), 255);
    const auto pipe = PlasticPipe();
    // With a pipe, type 0 gives the row, 1 for DN 20. The metric size 24 below gives 4 even though
    // the pipe has just three rows, because type 200 uses its own series.
    EXPECT_EQ(SizeIndexForConnType(pipe.get(), 0, 20), 1);
    EXPECT_EQ(ConnectionDnIndex(pipe.get(), (200 << 16) | 24), 4);
    EXPECT_EQ(ConnectionDnIndex(pipe.get(), KUndef), 255);
    EXPECT_TRUE(IsValidConnSize(267, 225));
    EXPECT_FALSE(IsValidConnSize(267, 240));
    // Size 20 is refused for type 0, where no pipe is given to look it up in, and for a negative
    // type.
    EXPECT_FALSE(IsValidConnSize(20, 0));
    EXPECT_FALSE(IsValidConnSize(20, -5));
}

// Sizes converted between the series without pipes: (from type, to type, from size, to size).
TEST(ConnectionSeriesTest, ConvertsBetweenSeries)
{
    struct Case {
        qint32 from, to, size, expected;
    } cases[] = {
        {100, 200, 50, 45}, {100, 200, 25, 24}, {105, 220, 25, 28}, {200, 100, 30, 32},
        {225, 110, 89, 80}, {220, 205, 8, 14},  {200, 220, 52, 54}, {120, 125, 80, 80},
        // A pipe-size from kind without its pipe counts as copper.
        {0, 100, 89, 80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.to << " " << c.size);
        // Type 0 has no index without a pipe, so the starting index is taken from the copper
        // series under type 220. The conversion itself still receives the 0.
        const quint8 index = SizeIndexForConnType(nullptr, c.from == 0 ? 220 : c.from, c.size);
        const quint8 converted = ConvertSizeIndex(c.from, c.to, index, nullptr, nullptr);
        const TConnKind kind = ConnKindOf(c.to);
        const qint32 size = kind == TConnKind::ckNominal ? GetNominalDn(converted)
                            : kind == TConnKind::ckMetric ? GetMetricThreadSize(converted)
                                                          : GetCopperSize(converted);
        EXPECT_EQ(size, c.expected);
    }
    EXPECT_EQ(ConvertSizeIndex(100, 200, 6, nullptr, nullptr), 8);
    EXPECT_EQ(ConvertSizeIndex(100, 0, 6, nullptr, nullptr), 255);
    // 31 is the last nominal index, DN 1800. It lies beyond the copper series and is mapped to the
    // last copper index, 17, while 32 is outside the nominal series.
    EXPECT_EQ(NominalToCopperIndex(31), 17);
    EXPECT_EQ(NominalToCopperIndex(32), 255);
}

TEST(ConnectionSeriesTest, OldConnectionKinds)
{
    // The seven old kinds survive a round trip. The reverse is not one to one: newer types such as
    // 225 and 130 fall onto old kinds, and 200 has none.
    for (qint32 kind = 0; kind <= 6; ++kind)
        EXPECT_EQ(ConnTypeToOldConnKind(OldConnKindToConnType(kind)), kind);
    EXPECT_EQ(ConnTypeToOldConnKind(225), 1);
    EXPECT_EQ(ConnTypeToOldConnKind(130), 5);
    EXPECT_EQ(ConnTypeToOldConnKind(200), 255);
}

// A steel pipe whose rows carry standard indexes 1 (DN 15), 2 twice (two bores of DN 20) and 4
// (DN 32): DN 25 (index 3) has no row.
class PipeRowConversionTest : public ::testing::Test {
protected:
    // Standard indexes are set by hand so that one is shared by two rows and one is absent. The
    // copper pipe has the plain sequence 1 to 3.
    void SetUp() override
    {
        steel = MakePipe(1, {{15, 0.0213, 0.0161}, {20, 0.0269, 0.0200}, {20, 0.0269, 0.0217}, {32, 0.0424, 0.0360}});
        const quint8 dng[] = {1, 2, 2, 4};
        for (int i = 0; i < 4; ++i)
            steel->GetDnItem(i)->SetDngInd(dng[i]);
        copper = MakePipe(3, {{15, 0.015, 0.013}, {22, 0.022, 0.020}, {28, 0.028, 0.025}});
        for (int i = 0; i < 3; ++i)
            copper->GetDnItem(i)->SetDngInd(quint8(i + 1));
    }
    std::unique_ptr<TCatPipeItem> steel, copper;
};

TEST_F(PipeRowConversionTest, NominalToRow)
{
    EXPECT_EQ(steel->NominalToRowIndex(2), 2); // the bore nearest 21.6 mm
    EXPECT_EQ(steel->NominalToRowIndex(3), 3); // no DN 25: the first larger row
    EXPECT_EQ(steel->NominalToRowIndex(10), 3); // above all rows: the last
    EXPECT_EQ(steel->MetricToRowIndex(6), 3);   // M30 -> DN 32
    EXPECT_EQ(steel->RowToNominalIndex(9), 4);  // limited to the last row
    // DN 15 leads to metric index 3. The index is a place in the metric series and no longer a
    // row.
    EXPECT_EQ(steel->RowToMetricIndex(0), 3);
}

TEST_F(PipeRowConversionTest, CopperSizes)
{
    // Steel by the nearest bore (16.1 mm -> copper 18's 16 mm); without a bore by the nominal table.
    EXPECT_EQ(GetCopperSize(steel->RowToCopperIndex(0)), 18);
    // Without the bore, the DN 15 row falls back to copper 15, where the bore of 16.1 mm had given
    // 18.
    steel->GetDnItem(0)->SetDins(UndefReal);
    EXPECT_EQ(GetCopperSize(steel->RowToCopperIndex(0)), 15);
    // Copper by the outer size: the first copper size not below Dnom.
    EXPECT_EQ(GetCopperSize(copper->RowToCopperIndex(1)), 22);
    // The pipe has no 18, so the next larger row, 22, is taken. 54 is above every row and gives
    // the last one.
    EXPECT_EQ(copper->CopperToRowIndex(IndexOfCopperSize(18)), 1);
    EXPECT_EQ(copper->CopperToRowIndex(IndexOfCopperSize(54)), 2);
    EXPECT_EQ(steel->CopperToRowIndex(IndexOfCopperSize(42)), 3); // copper 42 -> DN 40: none, the last row
}

TEST_F(PipeRowConversionTest, RowToRowOfAnotherPipe)
{
    // Other families go through the nominal series.
    EXPECT_EQ(steel->RowToRowIndex(3, copper.get()), 2);
    EXPECT_EQ(copper->RowToRowIndex(1, steel.get()), 2);
    // The same family keeps the index, limited to the other pipe's rows.
    steel->SetFamily(QStringLiteral("Stahl"));
    copper->SetFamily(QStringLiteral("STAHL"));
    EXPECT_EQ(steel->RowToRowIndex(3, copper.get()), 2);
    EXPECT_EQ(steel->RowToRowIndex(1, copper.get()), 1);
    EXPECT_EQ(steel->ConvertSizeIndex(0, 0, 1, copper.get()), 1);
    EXPECT_EQ(steel->ConvertSizeIndex(0, 200, 3, nullptr), 6);
    // Type 5 is counted in pipe rows like type 0, here on the target side: nominal index 4 is DN
    // 32, which is row 3 of the steel pipe.
    EXPECT_EQ(ConvertSizeIndex(100, 5, 4, nullptr, steel.get()), 3);
    EXPECT_FALSE(IsSamePipeFamily(steel.get(), nullptr));
}

TEST(ConnectionPullDownTest, FillsTheSeries)
{
    TLookUp lookUp;
    FillMetricThreadLookUp(lookUp, true, 200);
    // Ten thread sizes and the prompt line in front. Without the prompt, as in the next two lists,
    // the position in the list equals the index in the series.
    ASSERT_EQ(lookUp.Count(), 11);
    EXPECT_EQ(lookUp.GetItem(0)->GetCaption(), QStringLiteral("Auswahl dn"));
    EXPECT_EQ(lookUp.GetItem(1)->GetCaption(), QStringLiteral("14x1.5"));
    EXPECT_EQ(lookUp.GetItem(10)->GetCaption(), QStringLiteral("52x2"));
    // The id holds the size itself, not its index.
    EXPECT_EQ(lookUp.GetItem(10)->GetIdStr(), QStringLiteral("52"));
    EXPECT_EQ(lookUp.GetItem(1)->GetImageIndex(), 23);
    EXPECT_EQ(lookUp.Columns(), 1);
    FillCopperSizeLookUp(lookUp, false, KUndef);
    // The same list is filled again. The count of 18 shows that the old entries are replaced and
    // not added to.
    ASSERT_EQ(lookUp.Count(), 18);
    EXPECT_EQ(lookUp.GetItem(17)->GetCaption(), QStringLiteral("267x3"));
    EXPECT_EQ(lookUp.GetItem(17)->GetImageIndex(), -1);
    EXPECT_EQ(lookUp.Columns(), 2);
    FillNominalDnLookUp(lookUp, false, 100);
    EXPECT_EQ(lookUp.Count(), 32);
    EXPECT_EQ(lookUp.GetItem(31)->GetCaption(), QStringLiteral("1800"));
}

TEST(ConnectionPullDownTest, TypesLookUpKeepsItsOrder)
{
    TLookUp lookUp;
    FillConnTypesLookUp(lookUp);
    // Positions are checked as well as captions, so inserting a type in the middle of the list
    // fails here. Captions are found regardless of case.
    ASSERT_EQ(lookUp.Count(), 16);
    EXPECT_EQ(lookUp.GetItem(1)->GetCaption(), QStringLiteral("IG"));
    EXPECT_EQ(lookUp.GetItem(15)->GetCaption(), QStringLiteral("GZE"));
    EXPECT_EQ(lookUp.IndexOfCaption(QStringLiteral("cua")), 9);
    EXPECT_EQ(ConnTypeGlyph(220), 33);
    EXPECT_EQ(ConnTypeGlyph(KUndef), 0);
}

} // namespace
