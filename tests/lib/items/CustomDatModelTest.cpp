#include "TestSupport.h"

#include "lib/items/CustomDatModel.h"
#include "lib/streams/ObjectStream.h"

namespace {

// A model whose data object stores one number.
class TNumberData : public TStreamableObject {
public:
    qint32 Number = 0;
    bool IsEmpty() const override { return Number == 0; }
    void Load(TObjectStream &s) override { Number = s.ReadInteger(); }
    void Store(TObjectStream &s) override { s.WriteInteger(Number); }
};

class TNumberModel : public TCustomDatModel {
protected:
    TStreamableObject *NewModelData() override { return new TNumberData(); }
};

} // namespace

TEST(CustomDatModelTest, ActiveMeansTheDataObjectExists)
{
    TNumberModel model;
    EXPECT_FALSE(model.GetModelActive());
    EXPECT_TRUE(model.IsEmpty());
    model.SetModelActive(true);
    ASSERT_NE(model.ModelData(), nullptr);
    TStreamableObject *data = model.ModelData();
    model.SetModelActive(true); // unchanged: the same object
    EXPECT_EQ(model.ModelData(), data);
    EXPECT_TRUE(model.IsEmpty()); // an empty data object keeps the model empty
    static_cast<TNumberData *>(data)->Number = 1;
    EXPECT_FALSE(model.IsEmpty());
    model.SetModelActive(false);
    EXPECT_EQ(model.ModelData(), nullptr);
    model.SetSymbol(QStringLiteral("  "));
    EXPECT_TRUE(model.IsEmpty()); // a blank symbol
    model.SetSetting(3);
    EXPECT_FALSE(model.IsEmpty());
}

TEST(CustomDatModelTest, StoredFormRoundTrips)
{
    struct Case {
        const char *name;
        bool active;
        const char *bytes;
    };
    const Case cases[] = {
        {"with data", true, "07 00 00 00 01 2A 00 00 00 02 00 4D 00 31 00"},
        {"without data", false, "07 00 00 00 00 02 00 4D 00 31 00"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TNumberModel model;
        model.SetSetting(7);
        model.SetSymbol(QStringLiteral("M1"));
        model.SetModelActive(k.active);
        if (k.active)
            static_cast<TNumberData *>(model.ModelData())->Number = 42;
        TObjectStream s;
        model.Store(s);
        EXPECT_EQ(ToHex(s.MemoryData()), QString::fromLatin1(k.bytes));
        s.SetPosition(0);
        TNumberModel loaded;
        loaded.Load(s);
        EXPECT_EQ(loaded.Setting(), 7);
        EXPECT_EQ(loaded.GetSymbol(), "M1");
        EXPECT_EQ(loaded.GetModelActive(), k.active);
        if (k.active) {
            EXPECT_EQ(static_cast<TNumberData *>(loaded.ModelData())->Number, 42);
        }
        EXPECT_EQ(s.BytesLeft(), 0);
    }
}
