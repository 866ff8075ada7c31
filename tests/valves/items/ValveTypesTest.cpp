/*
 * Checks the two valve type tables, base and extended, and what is built on them: texts and glyphs
 * of a code, lookup lists, families, the type held by a catalogue item and the mapping to and from
 * 16-bit codes. An extended code such as 12117 carries its base type, 117, in its last digits, and
 * much of the checking concerns moving between the two. The expected row counts and code lists are
 * written out here, so a change to the tables has to be matched in these tests.
 */
#include "TestSupport.h"

#include "catalogue/producers/CatProdItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFunctions.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/SubLookUp.h"
#include "valves/items/ValveTypes.h"

namespace {

// The undefined integer. Both tables also have a row under this code, so looking it up gives a row
// and not null.
constexpr qint32 KUndef = qint32(0x80000001);

TEST(ValveTypeTableTest, RowsOfBothLookUps)
{
    EXPECT_EQ(ValveTypes().Rows().size(), 137u);
    // The extended table: the base rows without the six double-manifold halves, and 47 subtypes.
    EXPECT_EQ(ValveTypesExt().Rows().size(), 137u - 6 + 47);
    EXPECT_TRUE(ValveTypes().Contains(20181));
    EXPECT_FALSE(ValveTypesExt().Contains(20181));
    EXPECT_FALSE(ValveTypes().Contains(12117));
    EXPECT_EQ(ValveTypesExt().Find(12117)->Caption, QStringLiteral("Thermostatventil für Fancoil"));
    EXPECT_EQ(ValveTypes().Find(KUndef)->Caption, QString());
    EXPECT_EQ(ValveTypesExt().Find(KUndef)->Caption, QStringLiteral("Standard"));
    EXPECT_EQ(ValveTypes().Find(5)->Caption, QStringLiteral("Kugelventil"));
    EXPECT_EQ(ValveTypesExt().Find(5)->Caption, QStringLiteral("Kugelventil mit Gewindeanschluss"));
    // Every extended subtype stands on a base type of the table.
    for (const TValveTypeRow &row : ValveTypesExt().Rows())
        if (row.Code >= 10000) {
            // Extended code 12117, for example, needs a row for 117 in the base table.
            EXPECT_TRUE(ValveTypes().Contains(TypOfTypExt(row.Code))) << row.Code;
        }
}

TEST(ValveTypeTableTest, TextsOfACode)
{
    // The id string is a text id, followed in most of these rows by a bar and an optional second
    // part, as in "ZODC|Zawory odcinające". Code 255 has no bar at all.
    struct Case {
        qint32 code;
        const char *caption, *hint, *idStr;
    } cases[] = {
        {1, "Absperrventil", "Absperrventil", "ZODC|Zawory odcinające"},
        {21, "Rohrbogen 90°", "Rohrbogen 90°", "KOLANO90|"},
        {39, "Drucksignal", "Drucksignal für Differenzdruck-Stabilisator", "SYGCIŚ|"},
        {106, "KV=", "Armatur mit vorgegebenen Durchflussfaktor Kv [m3/h]", "KV=|"},
        {255, "Umschalter", "Umschalter", "ZAM"},
        {30183, "Doppelverteiler mit Anschluss von unten Ausgang oben und unten - Rücklaufteil",
         "Doppelverteiler mit Anschluss von unten Ausgang oben und unten - Rücklaufteil", "ROZDZ2DGD-P|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const TValveTypeRow *row = ValveTypes().Find(c.code);
        // Ends the test here if the row is absent, because the next lines dereference it.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(row->Hint, QString::fromUtf8(c.hint));
        EXPECT_EQ(row->IdStr(), QString::fromUtf8(c.idStr));
        EXPECT_GE(ValveTypeGlyph(c.code), 0);
    }
    EXPECT_EQ(ValveTypeCaption(26), ValveTypeCaption(184));
    EXPECT_EQ(ValveTypeTextId(184), QStringLiteral("KOMPM"));
    EXPECT_EQ(ValveTypesExt().Find(21)->IdStr(), QStringLiteral("KOLANO90"));
    // A code without a type text is answered with an empty caption and glyph -1, so callers can
    // pass it without checking first.
    for (const qint32 code : {195, 90, 11007}) {
        EXPECT_EQ(ValveTypeCaption(code), QString()) << code;
        EXPECT_EQ(ValveTypeGlyph(code), -1) << code;
    }
}

TEST(ValveTypeTableTest, LookUpListsRowsByCaption)
{
    TLookUp lookUp;
    ValveTypes().FillLookUp(lookUp);
    ASSERT_EQ(lookUp.Count(), 137);
    // Code 56 comes before code 1, so the order cannot be that of the codes.
    EXPECT_LT(lookUp.IndexOfId(56), lookUp.IndexOfId(1));
    // Comparing neighbours is enough to prove the whole order. Equal captions are allowed, since
    // codes such as 26 and 184 share one.
    for (int i = 1; i < lookUp.Count(); ++i)
        EXPECT_LE(TLookUpItems::CompareBy(TLookUpSortMethod::lsSortByCaption, lookUp.GetItem(i - 1), lookUp.GetItem(i)), 0)
            << i;
    const TCustomLookUpItem *valve = lookUp.FindItemById(117);
    ASSERT_NE(valve, nullptr);
    EXPECT_EQ(valve->GetCaption(), QStringLiteral("Thermostatventil"));
    EXPECT_EQ(valve->GetImageIndex(), ValveTypeGlyph(117));
    EXPECT_EQ(GetLookUpItemIdStrPart(valve, 0), QStringLiteral("ZAWTERM"));
}

TEST(ValveTypeTableTest, Families)
{
    const TValveTypeFamily *shutOff = FindValveTypeFamily(QStringLiteral("SLUp_ZaworyOdc"));
    ASSERT_NE(shutOff, nullptr);
    EXPECT_EQ(shutOff->Codes.size(), 16u);
    EXPECT_TRUE(shutOff->Contains(142));
    EXPECT_FALSE(shutOff->Contains(143));
    EXPECT_EQ(ValveTypeFamilies().size(), 34u);
    // 105 belongs only to the acceptable types, 255 to no family; every code of a family has a row.
    for (const TValveTypeFamily &family : ValveTypeFamilies()) {
        // Comparing the two truth values checks both directions: the named family must contain 105
        // and the others must not.
        EXPECT_EQ(family.Contains(105), family.Name == QLatin1String("SLUp_TypicalAcceptable")) << family.Name.toStdString();
        EXPECT_FALSE(family.Contains(255)) << family.Name.toStdString();
        for (const qint32 code : family.Codes)
            EXPECT_TRUE(ValveTypes().Contains(code)) << family.Name.toStdString() << " " << code;
    }
    // The sub-lookup is given a pointer to this list, so the list is filled first and, being
    // declared earlier, outlives it.
    TLookUp types;
    ValveTypes().FillLookUp(types);
    TSubLookUp sub;
    SetUpFamilySubLookUp(sub, &types, *FindValveTypeFamily(QStringLiteral("SLUp_ZaworyRed")));
    EXPECT_TRUE(sub.HasId(163));
    EXPECT_FALSE(sub.HasId(162));
}

// Setting an extended code also sets the base type, so 12117 gives type 117. Setting a plain 117
// leaves the extended field undefined, and GetTypExt() then falls back to the base type.
TEST(ValveTypeTableTest, ExtendedTypeOfAnItem)
{
    TCatProdItem item;
    item.SetTypExt(12117);
    EXPECT_EQ(item.GetTyp(), 117);
    EXPECT_EQ(item.GetTypExt(), 12117);
    item.SetTypExt(117);
    EXPECT_EQ(item.GetD_TypExt(), KUndef);
    EXPECT_EQ(item.GetTypExt(), 117);
    // Kept on load only for 10009, 11007 and 11009.
    for (const qint32 typExt : {10009, 11007, 11009, 12117, 10015}) {
        // The code is set anew on each pass, because the call below may have cleared it. 12117 is
        // cleared although the extended table has a row for it.
        item.SetTypExt(typExt);
        ClearUnknownTypExt(item);
        const bool kept = typExt == 10009 || typExt == 11007 || typExt == 11009;
        EXPECT_EQ(item.GetD_TypExt(), kept ? typExt : KUndef) << typExt;
    }
}

// The mapping to 16-bit codes merges types, so it cannot be undone in general: 117 and 119 both
// become 14, and 14 comes back as 117. Codes without a counterpart, such as 56, pass unchanged.
TEST(ValveTypeTableTest, OldFormatCodes)
{
    const std::pair<qint32, qint32> from16[] = {{14, 117}, {78, 118}, {184, 26}, {5, 5}};
    for (const auto &[old, current] : from16)
        EXPECT_EQ(MapTypeFrom16(old), current) << old;
    const std::pair<qint32, qint32> to16[] = {{85, 42},  {86, 69}, {87, 119}, {110, 1}, {114, 1}, {116, 1},
                                              {111, 2},  {112, 3}, {113, 113}, {115, 5}, {117, 14}, {119, 14},
                                              {118, 78}, {170, 13}, {56, 56}};
    for (const auto &[current, old] : to16)
        EXPECT_EQ(MapTypeTo16(current), old) << current;
    // Only the base part is mapped: 117 becomes 14 and the leading 12000 stays, giving 12014. An
    // undefined code stays undefined.
    EXPECT_EQ(MapTypExtTo16(12117), 12014);
    EXPECT_EQ(MapTypExtTo16(117), 14);
    EXPECT_EQ(MapTypExtTo16(KUndef), KUndef);
}

// Type 9 counts only together with its extended code 10009, while 117 counts by its base type
// alone.
TEST(ValveTypeTableTest, HeadOrActuator)
{
    EXPECT_TRUE(IsHeadOrActuatorType(117, 117));
    EXPECT_TRUE(IsHeadOrActuatorType(9, 10009));
    EXPECT_FALSE(IsHeadOrActuatorType(9, 9));
    EXPECT_FALSE(IsHeadOrActuatorType(15, 10015));
}

} // namespace
