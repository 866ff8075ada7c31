/*
 * Exercises the size rows of a valve: their field rules, kv ranges, copies and two stored forms,
 * the plain one and the 16-bit one. Rows are built by small fill helpers, turned into bytes by one
 * helper and read back by another, so the storage tests can compare whole images as well as single
 * fields. Selection options are put in force through a scope object and lapse with it, which keeps
 * one test from changing the next. Damaged input is made by patching a good image at known
 * offsets.
 */
#include "TestSupport.h"

#include "catalogue/producers/CatProdItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "valves/items/DztRows.h"
#include "valves/items/ValveCatalogueOptions.h"

#include <functional>

namespace {

QByteArray Stored(TStreamableObject &row, bool form16)
{
    TObjectStream stream;
    form16 ? row.Store16(stream) : row.Store(stream);
    // Writing leaves the position at the end, where BytesLeft() would be 0 and the result an empty
    // image.
    stream.SetPosition(0);
    return stream.ReadBytes(stream.BytesLeft());
}

template <class T> std::unique_ptr<T> Loaded(const QByteArray &bytes, bool form16)
{
    auto stream = StreamOf(bytes);
    auto row = std::make_unique<T>();
    form16 ? row->Load16(*stream) : row->Load(*stream);
    // A load that reads less than the store wrote shows up here, for every test that uses this
    // helper. It has to be EXPECT, because the ASSERT macros do not compile in a function that
    // returns a value.
    EXPECT_EQ(stream->BytesLeft(), 0);
    return row;
}

// The order number is deliberately long and full of spaces, "-" and "/", so that the 16-bit form
// has something to strip and cut. Only two of the three flag bits are set, so a mix-up of bits
// would show.
void FillBase(TDztDNOrPresetOrTcyrItem0 &row)
{
    row.SetSymbol(QStringLiteral("DN15"));
    row.SetCatSymbol(QStringLiteral("1234-15 / 02 - Ventil mit Voreinstellung"));
    row.SetItemPrice(12.5);
    row.SetPriceCurrency(978);
    row.SetPiecesInPackage(10);
    row.SetFlags(drfNeedOrder | drfNotRecommend);
}

// Leaving out dPmax gives a preset whose pressure limit is undefined, which the storage tests need
// as a case of its own.
std::unique_ptr<TKvPresetItem> Preset(const char *label, double kv, double dPmax = UndefReal)
{
    auto preset = std::make_unique<TKvPresetItem>();
    preset->SetSymbol(QString::fromUtf8(label));
    preset->SetKv(kv);
    preset->SetD_dPmax(dPmax);
    return preset;
}

// Builds the three-preset row on which the range, storage, damage and copy tests rely; their
// expected counts, offsets and kv values change with it. The kv values are exact binary fractions,
// so they survive storage in a narrower real type without rounding.
std::unique_ptr<TDztDNPresetItem> PresetRow()
{
    auto row = std::make_unique<TDztDNPresetItem>();
    FillBase(*row);
    row->SetD_Qmax(1.5);
    // A descriptor packs two numbers, here 105 in the upper 16 bits and 15 in the lower ones.
    row->SetConn1Descriptor((105 << 16) | 15);
    row->SetCapacityL(0.05);
    row->SetPreset(0, Preset("N", 1.25, 25000));
    row->SetPreset(1, Preset("4", 0.75, 12500));
    row->SetPreset(2, Preset("1/2", 0.125));
    return row;
}

TEST(DztRowTest, SymbolAndFlags)
{
    TDztKvDNItem row;
    // Spaces at the ends go and a decimal comma becomes a point, but only if the text is then a
    // number: "A,B" and "1,5,2" keep their commas.
    const std::pair<const char *, const char *> symbols[] = {
        {" 2,5 ", "2.5"}, {"A,B", "A,B"}, {"1,5,2", "1,5,2"}, {"3", "3"}};
    for (const auto &[entered, kept] : symbols) {
        row.SetSymbol(QString::fromUtf8(entered));
        EXPECT_EQ(row.GetSymbol(), QString::fromUtf8(kept)) << entered;
    }
    // Flags read from a file keep only the three defined bits.
    TDztKvDNItem empty;
    QByteArray bytes = Stored(empty, false);
    // Both flag bytes are overwritten in place, so the image keeps its length and the load still
    // ends exactly at its end. 0xFFFF must come back as 7.
    bytes[4] = char(0xFF);
    bytes[5] = char(0xFF);
    const auto loaded = Loaded<TDztKvDNItem>(bytes, false);
    EXPECT_EQ(loaded->GetFlags(), 7);
    EXPECT_TRUE(loaded->GetNeedOrder() && loaded->GetRemoved() && loaded->GetNotRecommend());
}

// The current maximum flow is separate from the stored one. It is 0 on a newly made preset, where
// GetC_Qmax() falls back to the stored 2.0, and loading fills it from the stored value. Setting it
// to 1.2 afterwards changes GetC_Qmax() but leaves GetQmax() at 2.0.
TEST(DztRowTest, CurrentMaximumFlow)
{
    TKvPresetItem made;
    made.SetD_Qmax(2.0);
    EXPECT_EQ(made.GetCurrentQmax(), 0);
    EXPECT_DOUBLE_EQ(made.GetC_Qmax(), 2.0);
    const auto read = Loaded<TKvPresetItem>(Stored(made, false), false);
    EXPECT_DOUBLE_EQ(read->GetCurrentQmax(), 2.0);
    read->SetCurrentQmax(1.2);
    EXPECT_DOUBLE_EQ(read->GetC_Qmax(), 1.2);
    EXPECT_DOUBLE_EQ(read->GetQmax(), 2.0);
}

TEST(DztRowTest, KvOfAFlowPolynomial)
{
    TDztKvFQDNItem row;
    EXPECT_TRUE(row.IsEmpty());
    EXPECT_EQ(row.KvForFlow(3), 0);
    row.SetA0(1);
    row.SetA1(2);
    row.SetA3(0.5); // A2 absent: it adds nothing but keeps its power
    EXPECT_FALSE(row.IsEmpty());
    // With A0 = 1, A1 = 2 and A3 = 0.5, a flow of 2 gives 1 + 2·2 + 0.5·8 = 9.
    EXPECT_DOUBLE_EQ(row.KvForFlow(2), 1 + 4 + 4);
    EXPECT_DOUBLE_EQ(row.KvForFlow(5), 1 + 10 + 62.5);
    // The maximum flow caps the argument of the polynomial: a flow of 5 is now evaluated at 2 and
    // gives 9 instead of 73.5.
    row.SetD_Qmax(2);
    EXPECT_DOUBLE_EQ(row.KvForFlow(5), row.KvForFlow(2));
}

TEST(DztRowTest, KvRangeOfPresets)
{
    TDztDNPresetItem none;
    // UndefReal can be compared with EXPECT_EQ, which a NaN could not, as it differs from itself.
    EXPECT_EQ(none.GetKvmax(), UndefReal);
    EXPECT_EQ(none.GetKvmin(), UndefReal);
    EXPECT_EQ(none.GetKv(), UndefReal);

    auto row = PresetRow();
    row->SetPreset(3, Preset("0", UndefReal));
    EXPECT_DOUBLE_EQ(row->GetKvmax(), 1.25);
    EXPECT_DOUBLE_EQ(row->GetKvmin(), 0.125); // the last preset has no kv
    row->GetPreset(0)->SetRemoved(true);
    row->GetPreset(2)->SetRemoved(true);
    EXPECT_DOUBLE_EQ(row->GetKvmax(), 1.25); // withdrawn presets count while they may be chosen
    TValveCatalogueOptions options;
    options.NoSelRemoved = true;
    {
        // The options hold only while this object lives. With presets 0 and 2 withdrawn, "4" with
        // kv 0.75 is the one selectable preset that has a kv, so it is both maximum and minimum.
        const TValveCatalogueOptionsScope scope(options);
        EXPECT_DOUBLE_EQ(row->GetKvmax(), 0.75);
        EXPECT_DOUBLE_EQ(row->GetKvmin(), 0.75);
        row->GetPreset(1)->SetRemoved(true);
        row->GetPreset(3)->SetRemoved(true);
        // None selectable: preset 0 answers both.
        EXPECT_DOUBLE_EQ(row->GetKvmax(), 1.25);
        EXPECT_DOUBLE_EQ(row->GetKvmin(), 1.25);
    }
    // The block has ended, so the default options must be back in force.
    EXPECT_FALSE(ValveCatalogueOptions().NoSelRemoved);
}

TEST(DztRowTest, SelectableAndProportionalBand)
{
    TKvPresetItem preset;
    preset.SetNotRecommend(true);
    EXPECT_TRUE(preset.IsSelectable());
    TValveCatalogueOptions options;
    options.NoSelNotRecommend = true;
    options.XpTvcyrMax = 2;
    const TValveCatalogueOptionsScope scope(options);
    EXPECT_FALSE(preset.IsSelectable());
    // The limit of 2 is compared with the symbol read as a number, and 2 itself is still within
    // it. Symbols that are no number, such as "N" or an empty one, pass.
    const std::pair<const char *, bool> bands[] = {{"2", true}, {"2.5", false}, {"N", true}, {"", true}};
    for (const auto &[symbol, within] : bands) {
        preset.SetSymbol(QString::fromUtf8(symbol));
        EXPECT_EQ(preset.IsWithinXpTvcyrMax(), within) << symbol;
    }
}

// IsEmpty() asks whether anything at all is filled in, HasData() whether the row has the kv it
// needs. A symbol alone therefore makes a row neither empty nor complete.
TEST(DztRowTest, EmptyAndData)
{
    TDztKvDNItem row;
    EXPECT_TRUE(row.IsEmpty());
    row.SetSymbol(QStringLiteral("15"));
    EXPECT_FALSE(row.IsEmpty());
    EXPECT_FALSE(row.HasData()); // no kv
    row.SetKv(2.5);
    EXPECT_TRUE(row.HasData());
    EXPECT_DOUBLE_EQ(row.GetKvmin(), 2.5);
    TDztDNPresetItem presets;
    // Even a preset with no symbol and no kv counts as content until it is deleted.
    presets.SetPreset(0, Preset("", UndefReal));
    EXPECT_FALSE(presets.IsEmpty());
    presets.DeletePreset(0);
    EXPECT_TRUE(presets.IsEmpty());
    TDztDNItem0 dn;
    dn.SetConn2Descriptor(20);
    EXPECT_FALSE(dn.IsEmpty());
    dn.SetCapacityL(UndefReal);
    EXPECT_EQ(dn.GetCapacity(), UndefReal);
}

// Every row class read back from what it wrote gives the same bytes, in both forms.
TEST(DztRowTest, RoundTripsByteForByte)
{
    // Type-erased makers and loaders let one loop run over row classes that share only the
    // streamable base.
    struct Case {
        const char *name;
        std::function<std::unique_ptr<TStreamableObject>()> filled;
        std::function<std::unique_ptr<TStreamableObject>(const QByteArray &, bool)> load;
    };
    auto kvDn = [] {
        auto row = std::make_unique<TDztKvDNItem>();
        FillBase(*row);
        row->SetKv(4.2);
        row->SetPmax(1e6);
        row->SetWeight(0.35);
        return row;
    };
    auto fq = [] {
        auto row = std::make_unique<TDztKvFQDNItem>();
        FillBase(*row);
        row->SetA0(0.5);
        row->SetA6(-1e-3);
        return row;
    };
    auto preset = [] {
        auto row = Preset("2.5", 0.6, 20000);
        FillBase(*row);
        row->SetD_Qmin(0.1);
        return row;
    };
    auto dn = [] {
        auto row = std::make_unique<TDztDNItem0>();
        FillBase(*row);
        row->SetConn1Descriptor((200 << 16) | 22);
        row->SetD_dPmin(500);
        return row;
    };
    const Case cases[] = {
        {"DN", dn, [](const QByteArray &b, bool f) { return Loaded<TDztDNItem0>(b, f); }},
        {"preset", preset, [](const QByteArray &b, bool f) { return Loaded<TKvPresetItem>(b, f); }},
        {"kv DN", kvDn, [](const QByteArray &b, bool f) { return Loaded<TDztKvDNItem>(b, f); }},
        {"kv polynomial", fq, [](const QByteArray &b, bool f) { return Loaded<TDztKvFQDNItem>(b, f); }},
        {"presets", [] { return PresetRow(); },
         [](const QByteArray &b, bool f) { return Loaded<TDztDNPresetItem>(b, f); }},
    };
    for (const Case &c : cases) {
        for (const bool form16 : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (form16 ? " 16-bit" : ""));
            const auto row = c.filled();
            const QByteArray first = Stored(*row, form16);
            const auto read = c.load(first, form16);
            // Comparing two images rather than fields works for the 16-bit form too: what it drops
            // is lost in the first write, and the second must add no further change.
            EXPECT_EQ(ToHex(Stored(*read, form16)), ToHex(first));
        }
    }
}

TEST(DztRowTest, PresetRowIn16BitForm)
{
    auto row = PresetRow();
    const QByteArray bytes = Stored(*row, true);
    // Price, 21-byte order number, the array header with item size 18, three presets of 18 bytes.
    ASSERT_EQ(bytes.size(), 6 + 21 + 6 + 3 * 18);
    // Offset 27 is the 6 bytes of price plus the 21 of the order number. The header is three
    // little-endian words: 3, 3 and 18.
    EXPECT_EQ(ToHex(bytes.mid(27, 6)), QStringLiteral("03 00 03 00 12 00"));
    const auto read = Loaded<TDztDNPresetItem>(bytes, true);
    // The order number lost its spaces, "-" and "/" and was cut to 20 characters.
    EXPECT_EQ(read->GetCatSymbol(), QStringLiteral("12341502VentilmitVor"));
    EXPECT_DOUBLE_EQ(read->GetItemPrice(), 12.5);
    ASSERT_EQ(read->GetPresetCount(), 3);
    EXPECT_EQ(read->GetPreset(0)->GetSymbol(), QStringLiteral("N"));
    EXPECT_EQ(read->GetPreset(2)->GetSymbol(), QStringLiteral("1/2"));
    EXPECT_DOUBLE_EQ(read->GetPreset(1)->GetKv(), 0.75);
    EXPECT_DOUBLE_EQ(read->GetPreset(1)->GetD_dPmax(), 12500); // kPa in the file
    EXPECT_EQ(read->GetPreset(2)->GetD_dPmax(), UndefReal);
    // What the 16-bit form does not hold stays undefined.
    EXPECT_EQ(read->GetD_Qmax(), UndefReal);
    EXPECT_EQ(read->GetConn1Descriptor(), qint32(0x80000001));
    // There is no stored maximum to take over here, so the current one stays 0 rather than
    // becoming undefined.
    EXPECT_EQ(read->GetCurrentQmax(), 0);
}

TEST(DztRowTest, DamagedPresetCounts)
{
    auto row = PresetRow();
    const QByteArray bytes = Stored(*row, false);
    // The count sits right before the three presets.
    qsizetype countAt = bytes.size() - 4;
    for (int i = 0; i < 3; ++i)
        countAt -= Stored(*row->GetPreset(i), false).size();
    // A count of 4 is possible for a row, but the image holds only three presets, so reading the
    // fourth must fail. The other two are a negative count and the largest positive one.
    for (const qint32 count : {-1, 4, 0x7FFFFFFF}) {
        SCOPED_TRACE(count);
        QByteArray damaged = bytes;
        for (int i = 0; i < 4; ++i)
            damaged[countAt + i] = char((quint32(count) >> (8 * i)) & 0xFF);
        auto stream = StreamOf(damaged);
        TDztDNPresetItem read;
        EXPECT_THROW(read.Load(*stream), EStreamError);
    }
    QByteArray damaged16 = Stored(*row, true);
    // These are the low bytes of the first two header words, which both claim 4 presets while the
    // data ends after 3.
    damaged16[27] = damaged16[29] = char(4);
    auto stream = StreamOf(damaged16);
    TDztDNPresetItem read16;
    EXPECT_THROW(read16.Load16(*stream), EStreamError);
}

// The DN text comes from the valve that owns the row.
class TFakeDnValve : public TCatProdItem, public TDztRowOwner {
public:
    // The prefix sets the owner's text apart from the bare symbol that a row without an owner
    // returns.
    QString DnRowText(const TDztDNItem0 &row) const override { return QStringLiteral("DN ") + row.GetSymbol(); }
};

TEST(DztRowTest, CopiesAndOwner)
{
    // Declared before the row, so it is destroyed after it and the owner pointer stays valid for
    // the row's whole life.
    TFakeDnValve valve;
    auto row = PresetRow();
    row->SetSymbol(QStringLiteral("15"));
    EXPECT_EQ(row->GetSize(), QStringLiteral("15"));
    row->SetOwnerItem(&valve);
    EXPECT_EQ(row->GetSize(), QStringLiteral("DN 15"));
    std::unique_ptr<TDztDNPresetItem> copy(CopyOf(*row));
    ASSERT_EQ(copy->GetPresetCount(), 3);
    EXPECT_NE(copy->GetPreset(0), row->GetPreset(0));
    copy->GetPreset(0)->SetKv(9);
    EXPECT_DOUBLE_EQ(row->GetPreset(0)->GetKv(), 1.25);
    EXPECT_EQ(ToHex(Stored(*copy->GetPreset(1), false)), ToHex(Stored(*row->GetPreset(1), false)));
    EXPECT_EQ(copy->IndexOfPreset(copy->GetPreset(2)), 2);
    // The lookup goes by identity, not content: the original's equal preset is not found in the
    // copy.
    EXPECT_EQ(copy->IndexOfPreset(row->GetPreset(2)), -1);
}

} // namespace
