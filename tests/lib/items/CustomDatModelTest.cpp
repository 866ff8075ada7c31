/*
 * Checks a model made of a code, a symbol and an optional data object, whose presence is what
 * makes the model active. The tests cover when it counts as empty, the bytes it writes and reads
 * back, and copying. Deactivating it, loading a form without data or copying from a model without
 * data each leave Data() null, so a pointer taken earlier must not be used after these.
 */
#include "TestSupport.h"

#include "lib/items/CustomDatModel.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

TEST(CustomDatModelTest, ActiveMeansTheDataObjectExists)
{
    TCustomDatModel model;
    EXPECT_FALSE(model.GetModelActive());
    EXPECT_TRUE(model.IsEmpty());
    model.SetModelActive(true);
    ASSERT_NE(model.Data(), nullptr);
    TCustomGBXMLData *data = model.Data();
    model.SetModelActive(true); // unchanged: the same object
    EXPECT_EQ(model.Data(), data);
    EXPECT_TRUE(model.IsEmpty()); // an empty data object keeps the model empty
    data->Code = 1;
    EXPECT_FALSE(model.IsEmpty());
    model.SetModelActive(false);
    EXPECT_EQ(model.Data(), nullptr);
    model.SetSymbol(QStringLiteral("  "));
    EXPECT_TRUE(model.IsEmpty()); // a blank symbol
    model.SetModelCode(3);
    EXPECT_FALSE(model.IsEmpty());
}

TEST(CustomDatModelTest, StoredFormRoundTrips)
{
    struct Case {
        const char *name;
        bool active;
        const char *bytes;
    };
    // The model code 7 comes first and the symbol last. Between them a flag byte tells whether
    // data follows: 01 and then 42 as 2A 00 00 00, low byte first, or 00 with nothing after it.
    const Case cases[] = {
        {"with data", true, "07 00 00 00 01 2A 00 00 00 02 00 4D 00 31 00"},
        {"without data", false, "07 00 00 00 00 02 00 4D 00 31 00"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TCustomDatModel model;
        model.SetModelCode(7);
        model.SetSymbol(QStringLiteral("M1"));
        model.SetModelActive(k.active);
        if (k.active)
            model.Data()->Code = 42;
        TObjectStream s;
        model.Store(s);
        EXPECT_EQ(ToHex(s.MemoryData()), QString::fromLatin1(k.bytes));
        // Storing leaves the position at the end, so it goes back to the start before loading.
        s.SetPosition(0);
        TCustomDatModel loaded;
        loaded.SetModelActive(true); // a read without data frees what was there
        loaded.Load(s);
        EXPECT_EQ(loaded.GetModelCode(), 7);
        EXPECT_EQ(loaded.GetSymbol(), "M1");
        EXPECT_EQ(loaded.GetModelActive(), k.active);
        if (k.active) {
            EXPECT_EQ(loaded.Data()->Code, 42);
        }
        // Load must consume exactly what Store wrote, or whatever follows in a stream would be
        // read from the wrong place.
        EXPECT_EQ(s.BytesLeft(), 0);
    }
}

TEST(CustomDatModelTest, CopyTakesDataDeeplyOrFreesTheTargets)
{
    TCustomDatModel source;
    source.SetModelActive(true);
    source.Data()->Code = 5;
    std::unique_ptr<TCustomDatModel> copy(CopyOf(source));
    ASSERT_NE(copy->Data(), nullptr);
    EXPECT_NE(copy->Data(), source.Data());
    EXPECT_EQ(copy->Data()->Code, 5);

    TCustomDatModel bare;
    TStreamableObject *target = copy.get();
    bare.GetCopy(target);
    EXPECT_EQ(copy->Data(), nullptr);
}

TEST(CustomDatModelTest, ThicknessAndSurfaceTypeDecideEmptiness)
{
    TCustomDatDModel model;
    EXPECT_TRUE(IsUndefinedReal(model.GetD()));
    EXPECT_TRUE(model.IsEmpty());
    model.SetD(0.02);
    EXPECT_FALSE(model.IsEmpty());

    TCustomGBXMLDataWithType data;
    EXPECT_TRUE(data.IsEmpty());
    // 0 counts as a set value, so the type of a new object has to be something other than 0.
    data.GBXMLType = 0;
    EXPECT_FALSE(data.IsEmpty());
}
