/*
 * Checks TDatRadiator against a catalogue of five models and one series that the fixture builds
 * afresh for each test. The tests enter values through the SetD_ setters, put results in through
 * SetR_ setters, and then read the effective value, which may come from the entry, the linked
 * model, the installed settings or a built-in default. Settings and materials reach a radiator
 * only through scope objects, so a test without a scope runs with none installed by it. The stream
 * tests compare bytes or read records back, so the order of their writes is part of what they
 * check.
 */
#include "TestSupport.h"

#include "RadiatorTestItems.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/CatRadiatorsSeriesItem.h"
#include "rooms/radiators/DatRadiator.h"
#include "rooms/radiators/RadiatorMaterialsSeam.h"
#include "rooms/radiators/RadiatorSettingsSeam.h"

#include <QList>

namespace {

// Gives fixed answers, so the numbers expected in the tests can be traced here. UndefReal stands
// for a setting that offers no default. Symbol and Hmax are open fields because single tests
// change them before they query a radiator.
class TFakeRadiatorSettings : public TRadiatorSettings {
public:
    QString DefaultSymbol() const override { return Symbol; }
    double DefaultNL() const override { return UndefReal; }
    double DefaultBeta2() const override { return 1.05; }
    double DefaultBeta4() const override { return 1.1; }
    double DefaultLmax() const override { return 1.2; }
    double DefaultHmax() const override { return Hmax; }
    double DefaultGmax() const override { return UndefReal; }
    double DefaultLByH() const override { return UndefReal; }
    qint32 DefaultConn() const override { return 3; }
    qint32 DefaultConnectionSystem() const override { return 1; }
    qint8 DefaultHasTV() const override { return 0; }
    qint32 DefaultState() const override { return 1; }
    double MaxPressureDrop() const override { return 15000; }
    QString Symbol = QStringLiteral("CZL600");
    double Hmax = UndefReal;
};

// GetRoomHeight is virtual, so GetHmax sees this 0.8 m without a real room. That is low enough to
// bring the limit of type 6 from 2.2 m down to 0.6 m.
class TRadiatorInLowRoom : public TDatRadiator {
public:
    double GetRoomHeight() const override { return 0.8; }
};

// A model of one size, 0.5 m long, of type 2.
std::unique_ptr<TCatRadiatorItem> SingleSizeRadiator()
{
    // The size is passed in millimetres: 500 here is the 0.5 m that the plan later shows as 50.
    auto item = RadiatorWithOutputs({500}, QStringLiteral("EINZEL"));
    item->SetPrefL(true);
    return item;
}

// A sectional model 0.6 m high whose connections lie Spacing m apart.
std::unique_ptr<TCatRadiatorItem> SectionalWithSpacing(const QString &symbol, double spacing)
{
    auto item = SectionalRadiator(symbol);
    item->SetH0(spacing);
    return item;
}

class DatRadiatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // release() ends the ownership of each unique_ptr, so no test deletes an item itself. The
        // series names CZL600 and PLY22 by symbol, and both are already in the catalogue when it
        // is added.
        TCustomCat *cat = Module.Cat();
        cat->AddItem(SectionalRadiator().release(), false);
        cat->AddItem(PanelRadiator().release(), false);
        cat->AddItem(SingleSizeRadiator().release(), false);
        cat->AddItem(SectionalWithSpacing(QStringLiteral("ABST55"), 0.55).release(), false);
        cat->AddItem(SectionalWithSpacing(QStringLiteral("ABST0"), 0).release(), false);
        cat->AddItem(RadiatorSeries(QStringLiteral("REIHE"), {QStringLiteral("CZL600"), QStringLiteral("PLY22")}).release(),
                     false);
    }
    // As a fixture member it is created anew for each test, so changes to the catalogue cannot
    // leak from one test to the next. It is not handed to the radiators: they find their models
    // through it by symbol alone.
    TDM_CatRadiators Module;
};

TEST_F(DatRadiatorTest, TheSymbolFallsBackToTheDefaultModelAndFollowsTheCatalogueSpelling)
{
    TFakeRadiatorSettings settings;
    // Declared after the settings, the scope is destroyed before them, so it never refers to a
    // dead object. Keep this order wherever a scope is used.
    TRadiatorSettingsScope scope(&settings);
    TDatRadiator radiator;
    EXPECT_EQ(radiator.GetDisplaySymbol(), QString()); // not designed: no default
    radiator.SetD_NeedSelectionExt(1);
    EXPECT_EQ(radiator.GetDisplaySymbol(), QStringLiteral("CZL600"));
    // Linking works with the default symbol although the entry is empty. The model found is CZL600
    // of type 1, and the entry must still be empty afterwards, so that a default does not turn
    // into an entry of the user.
    ASSERT_TRUE(radiator.LinkCatalogueItem());
    EXPECT_EQ(radiator.GetTyp(), 1);
    EXPECT_EQ(radiator.GetD_DisplaySymbol(), QString()); // the default is not written in

    // The lookup ignores case, and linking replaces the entered spelling with that of the
    // catalogue: ply22 becomes PLY22.
    radiator.SetD_DisplaySymbol(QStringLiteral("ply22"));
    radiator.LinkCatalogueItem();
    EXPECT_EQ(radiator.GetD_DisplaySymbol(), QStringLiteral("PLY22"));
    EXPECT_EQ(radiator.GetDisplaySymbol(), QStringLiteral("PLY22"));
    EXPECT_TRUE(radiator.IsSizedByLength());
}

TEST_F(DatRadiatorTest, ASeriesDropsTheSizeAtTheNextDataCheck)
{
    TDatRadiator radiator;
    radiator.SetD_DisplaySymbol(QStringLiteral("REIHE"));
    radiator.SetD_ForNL(QStringLiteral("6"));
    radiator.SetR_Nind(1);
    // Naming a series does not clear the size at once. The entry lives until CheckData, which then
    // removes the text, its number and the chosen size row together.
    EXPECT_EQ(radiator.GetD_ForNL(), QStringLiteral("6"));
    bool ok = false;
    TCheckCounts counts;
    radiator.CheckData(ok, counts);
    EXPECT_EQ(radiator.GetD_ForNL(), QString());
    EXPECT_TRUE(IsUndefinedReal(radiator.GetD_NL()));
    EXPECT_TRUE(IsUndefinedInt(radiator.GetR_Nind()));
    // A series has no n/L of its own.
    radiator.SetD_NeedSelectionExt(1);
    EXPECT_TRUE(IsUndefinedReal(radiator.GetNL()));
}

TEST_F(DatRadiatorTest, HmaxFollowsTheTypeAndTheRoomHeight)
{
    // With no settings installed the type decides: 6 and 22 may be 2.2 m high, 1 and 2 only 0.6 m.
    // LowRoom selects the subclass above, and the limit of type 6 then falls to 0.6.
    struct Case {
        qint32 Typ;
        bool LowRoom;
        double Hmax;
    } const cases[] = {{6, false, 2.2}, {2, false, 0.6}, {6, true, 0.6}, {22, false, 2.2}, {1, false, 0.6}};
    for (const Case &c : cases) {
        std::unique_ptr<TDatRadiator> radiator = c.LowRoom ? std::make_unique<TRadiatorInLowRoom>() : std::make_unique<TDatRadiator>();
        radiator->SetD_NeedSelectionExt(1);
        radiator->SetTyp(c.Typ);
        EXPECT_DOUBLE_EQ(radiator->GetHmax(), c.Hmax) << c.Typ << " " << c.LowRoom;
    }
    // Shows the order of precedence for type 6: the setting of 1.5 replaces the 2.2 of the type,
    // and the radiator's own entry of 0.9 then replaces the setting.
    TFakeRadiatorSettings settings;
    settings.Hmax = 1.5;
    TRadiatorSettingsScope scope(&settings);
    TDatRadiator radiator;
    radiator.SetD_NeedSelectionExt(1);
    radiator.SetTyp(6);
    EXPECT_DOUBLE_EQ(radiator.GetHmax(), 1.5);
    // Text and number of an entry are separate fields with separate setters. The text uses a
    // decimal comma, the number is in metres.
    radiator.SetD_ForHmax(QStringLiteral("0,9"));
    radiator.SetD_Hmax(0.9);
    EXPECT_DOUBLE_EQ(radiator.GetHmax(), 0.9);
}

TEST_F(DatRadiatorTest, LinkingSetsThePlanDimensionsOfTheModel)
{
    // Plan dimensions are whole centimetres. A spacing of 0.55 m is expected as 50, not 55, and a
    // spacing of 0 stays 0 and is not replaced by a default.
    struct Case {
        const char *Symbol;
        qint32 Ht, Hcon;
    } const cases[] = {{"CZL600", 60, 50}, {"ABST55", 60, 50}, {"ABST0", 60, 0}};
    for (const Case &c : cases) {
        TDatRadiator radiator;
        radiator.SetD_DisplaySymbol(QString::fromLatin1(c.Symbol));
        radiator.SetD_ForNL(QStringLiteral("6"));
        ASSERT_TRUE(radiator.LinkCatalogueItem()) << c.Symbol;
        EXPECT_EQ(radiator.GetHt(), c.Ht) << c.Symbol;
        EXPECT_EQ(radiator.GetHcon(), c.Hcon) << c.Symbol;
        EXPECT_EQ(radiator.GetLt(), 60) << c.Symbol; // six elements of 0.1 m
        EXPECT_EQ(radiator.GetLcon(), 50) << c.Symbol;
        EXPECT_EQ(radiator.GetLconVK(), 10) << c.Symbol;
    }
    // Without a symbol the built-in plan dimensions apply. The connection length is then 130,
    // where a linked model gave 50.
    TDatRadiator plain;
    EXPECT_EQ(plain.GetLt(), 80);
    EXPECT_EQ(plain.GetHt(), 60);
    EXPECT_EQ(plain.GetLcon(), 130);
}

TEST_F(DatRadiatorTest, ASingleSizeModelDrawsWithItsLengthAndDropsAnEqualSize)
{
    TDatRadiator radiator;
    radiator.SetD_DisplaySymbol(QStringLiteral("EINZEL"));
    // No size has been entered, so the length comes from the only size of the model: 0.5 m gives
    // 50.
    EXPECT_EQ(radiator.GetLt(), 50);
    // 0.5004 m is only 0.4 mm off the model's 0.5 m and counts as equal. The entry then says
    // nothing new, so both its text and its number are dropped.
    radiator.SetD_ForNL(QStringLiteral("0,5004"));
    EXPECT_EQ(radiator.GetLt(), 50);
    EXPECT_EQ(radiator.GetD_ForNL(), QString());
    EXPECT_TRUE(IsUndefinedReal(radiator.GetD_NL()));
}

TEST_F(DatRadiatorTest, TheLengthAndHeightRatings)
{
    // A limit of 0 means no limit, so even 5 m rates 0. With a limit of 1 m, 1.2 m is too long and
    // rates 2, while 1.0005 m is within the tolerance and rates 0. An undefined length cannot be
    // judged and gives 255.
    struct Case {
        const char *Lmax;
        double Value, RL;
        qint32 Rating;
    } const cases[] = {{"0", 0, 5.0, 0}, {"1", 1, 1.2, 2}, {"1", 1, 1.0005, 0}, {"1", 1, UndefReal, 255}};
    for (const Case &c : cases) {
        TDatRadiator radiator;
        radiator.SetD_NeedSelectionExt(1);
        radiator.SetD_ForLmax(QString::fromLatin1(c.Lmax));
        radiator.SetD_Lmax(c.Value);
        radiator.SetR_L(c.RL);
        EXPECT_EQ(radiator.GetR_LMaxFulfilled(), c.Rating) << c.Lmax << " " << c.RL;
    }
    TDatRadiator radiator;
    radiator.SetD_NeedSelectionExt(1);
    // No height limit is entered, so the 0.6 m of type 2 applies. 0.6005 m exceeds it by half a
    // millimetre and passes; 0.61 m exceeds it by 10 mm and rates 2.
    radiator.SetTyp(2);
    radiator.SetR_H(0.6005);
    EXPECT_EQ(radiator.GetR_HMaxFulfilled(), 0);
    radiator.SetR_H(0.61);
    EXPECT_EQ(radiator.GetR_HMaxFulfilled(), 2);
}

TEST_F(DatRadiatorTest, EffectiveValuesFallBackToTheSettings)
{
    TFakeRadiatorSettings settings;
    // An empty symbol leaves no default model, so the values below come from the settings and not
    // from a catalogue item.
    settings.Symbol.clear();
    TRadiatorSettingsScope scope(&settings);
    TDatRadiator radiator;
    // Until the radiator needs a selection, the settings are not consulted. The mark for
    // "undefined" depends on the field: -127 for HasTV, IntBelowRange for the state, the usual
    // undefined values for the others.
    EXPECT_TRUE(IsUndefinedReal(radiator.GetBeta2()));
    EXPECT_EQ(radiator.GetHasTV(), -127);
    EXPECT_EQ(radiator.GetState(), IntBelowRange);
    EXPECT_TRUE(IsUndefinedInt(radiator.GetConnectionSystem()));
    radiator.SetD_NeedSelectionExt(1);
    EXPECT_DOUBLE_EQ(radiator.GetBeta2(), 1.05);
    EXPECT_DOUBLE_EQ(radiator.GetBeta4(), 1.1);
    EXPECT_DOUBLE_EQ(radiator.GetLmax(), 1.2);
    EXPECT_EQ(radiator.GetHasTV(), 0);
    EXPECT_EQ(radiator.GetState(), 1);
    EXPECT_EQ(radiator.GetConnectionSystem(), 1);
    EXPECT_EQ(radiator.GetConn(), 3);
    EXPECT_DOUBLE_EQ(radiator.GetdPmaxPrim(), 15000);
    // An entry of the radiator wins over the setting: 1.1 replaces 1.05 here, and connection 5
    // replaces 3 below.
    radiator.SetD_ForBeta2(QStringLiteral("1,1"));
    radiator.SetD_Beta2(1.1);
    EXPECT_DOUBLE_EQ(radiator.GetBeta2(), 1.1);
    radiator.SetD_Conn(5);
    EXPECT_EQ(radiator.GetConn(), 5);
    radiator.SetD_HasTV(1);
    EXPECT_EQ(radiator.GetHasTV(), 1);
}

TEST_F(DatRadiatorTest, TheProjectStreamRoundTrips)
{
    TDatRadiator radiator;
    radiator.SetD_DisplaySymbol(QStringLiteral("CZL600"));
    // The texts are stored as typed, so one that is no number, such as MANGEL for Lmax, must
    // survive too. Their order here is the order in the stream.
    const QStringList texts = {QStringLiteral("6"),   QStringLiteral("1,05"), QStringLiteral("1,2"), QStringLiteral("MANGEL"),
                               QStringLiteral("0,9"), QStringLiteral("0,1"),  QStringLiteral("2")};
    radiator.SetD_ForNL(texts[0]);
    radiator.SetD_ForBeta2(texts[1]);
    radiator.SetD_ForBeta4(texts[2]);
    radiator.SetD_ForLmax(texts[3]);
    radiator.SetD_ForHmax(texts[4]);
    radiator.SetD_ForGmax(texts[5]);
    radiator.SetD_ForLByH(texts[6]);
    radiator.SetD_ForLConnPipe(QStringLiteral("3"));
    radiator.SetD_Conn(7);
    // Five different values, so that two swapped fields would show up in the byte comparison.
    radiator.SetPlanDimensions(61, 51, 81, 71, 11);

    TObjectStream receiverPart;
    // The qualified call bypasses the override and writes only the base class part. The full
    // stream must begin with exactly these bytes, and what follows them is the radiator's own
    // part.
    radiator.TDatAllReceiversCustom::Store(receiverPart);
    TObjectStream whole;
    radiator.Store(whole);
    ASSERT_TRUE(whole.MemoryData().startsWith(receiverPart.MemoryData()));
    TObjectStream expected;
    for (const QString &text : texts)
        expected.WriteString(text);
    expected.WriteString(QStringLiteral("3"));
    expected.WriteByte(7);
    for (quint16 value : {61, 51, 81, 71, 11})
        expected.WriteWord(value);
    EXPECT_EQ(ToHex(whole.MemoryData().mid(receiverPart.MemoryData().size())), ToHex(expected.MemoryData()));

    // A marker behind the record: it reads back correctly only if Load consumes exactly as many
    // bytes as Store wrote.
    whole.WriteInteger(0x5EA1);
    whole.SetPosition(0);
    TDatRadiator copy;
    copy.Load(whole);
    EXPECT_EQ(whole.ReadInteger(), 0x5EA1);
    EXPECT_EQ(copy.GetD_ForNL(), texts[0]);
    EXPECT_EQ(copy.GetD_ForLByH(), texts[6]);
    EXPECT_EQ(copy.GetD_ForLConnPipe(), QStringLiteral("3"));
    EXPECT_EQ(copy.GetD_Conn(), 7);
    EXPECT_EQ(copy.StoredHt(), 61);
    EXPECT_EQ(copy.GetLcon(), 71);
    EXPECT_EQ(copy.GetLconVK(), 11);
}

TEST_F(DatRadiatorTest, TheResultFormMatchesItsLayout)
{
    TFakeRadiatorSettings settings;
    settings.Symbol.clear();
    TRadiatorSettingsScope scope(&settings);
    TDatRadiator radiator;
    radiator.SetD_NeedSelectionExt(1);
    radiator.SetTyp(99); // no model, no default connection of the type
    radiator.SetR_Nind(2);
    radiator.SetR_L(1.0);
    TObjectStream receiverPart;
    radiator.TDatAllReceiversCustom::StoreAsResult(receiverPart);
    TObjectStream whole;
    radiator.StoreAsResult(whole);
    TObjectStream expected;
    // The result form holds effective values, not entries: both betas and connection 3 come from
    // the settings, as nothing was entered.
    expected.WriteDouble(1.05);
    expected.WriteDouble(1.1);
    expected.WriteByte(3);
    // These are the built-in plan dimensions, since there is no model. There are six words here
    // against five in the project stream, so the two layouts cannot be exchanged.
    for (quint16 value : {60, 10, 50, 80, 130, 10})
        expected.WriteWord(value);
    expected.WriteInteger(2);
    // Undefined results are written as their marker values and not left out, which keeps the
    // length of the record fixed.
    expected.WriteInteger(UndefInt);
    expected.WriteDouble(1.0);
    expected.WriteDouble(UndefReal);
    expected.WriteDouble(UndefReal);
    expected.WriteDouble(UndefReal);
    EXPECT_EQ(ToHex(whole.MemoryData().mid(receiverPart.MemoryData().size())), ToHex(expected.MemoryData()));

    // A model without connection variants has no connection: 255.
    TDatRadiator empty;
    empty.SetD_DisplaySymbol(QStringLiteral("EINZEL"));
    TObjectStream emptyWhole;
    empty.StoreAsResult(emptyWhole);
    TObjectStream emptyBase;
    empty.TDatAllReceiversCustom::StoreAsResult(emptyBase);
    // Cutting off the base part leaves two doubles of 8 bytes each, so the connection byte lies at
    // offset 16.
    const QByteArray tail = emptyWhole.MemoryData().mid(emptyBase.MemoryData().size());
    EXPECT_EQ(quint8(tail.at(16)), 255);
}

TEST_F(DatRadiatorTest, AnOldFormatRecordLoadsAndFillsItsTexts)
{
    for (const char valve : {'N', 'J'}) {
        TObjectStream old;
        old.WriteInteger(0x40);
        const QString symbol = QStringLiteral("CZL600");
        // The symbol fills a fixed field of 15 UTF-16 units: six for CZL600, then nine zeros.
        for (int i = 0; i < 15; ++i)
            old.WriteWord(i < symbol.size() ? symbol.at(i).unicode() : 0);
        old.WriteReal48(50);   // share
        old.WriteReal48(1.05); // Beta2
        old.WriteReal48(UndefReal);
        old.WriteByte(4);      // connection
        old.WriteReal48(1.5);  // Lmax
        // The valve is stored as a letter: N is expected to load as 0, J as 1.
        old.WriteWord(quint16(valve));
        old.WriteWord(0);
        old.WriteReal48(6);    // n/L
        old.WriteReal48(0);
        old.WriteReal48(0);
        old.WriteByte(0);
        old.WriteByte(0);
        // This text is stored as a length byte followed by its characters. It belongs to Beta4,
        // whose number above is undefined.
        old.WriteByte(3);
        old.Write("1,1", 3);
        old.WriteByte(0);
        old.WriteInteger(0x5EA1);
        old.SetPosition(0);

        TDatRadiator radiator;
        radiator.Load16(old);
        EXPECT_EQ(old.ReadInteger(), 0x5EA1);
        EXPECT_EQ(radiator.GetOptionsLow(), 0x40u);
        EXPECT_EQ(radiator.GetD_DisplaySymbol(), symbol);
        EXPECT_EQ(radiator.GetD_Conn(), 4);
        EXPECT_EQ(radiator.GetD_HasTV(), valve == 'N' ? 0 : 1);
        // The record carries no text for these values, so loading makes one from the number, with
        // two decimals, or one for the share. FormatReal pads to the width of 48, hence the
        // trimming.
        EXPECT_EQ(radiator.GetD_ForNL(), FormatReal(48, 2, 6).trimmed());
        EXPECT_EQ(radiator.GetD_ForQpr(), FormatReal(48, 1, 50).trimmed());
        EXPECT_EQ(radiator.GetD_ForBeta2(), FormatReal(48, 2, 1.05).trimmed());
        EXPECT_EQ(radiator.GetD_ForBeta4(), QStringLiteral("1,1")); // the stored text stays
        EXPECT_EQ(radiator.GetD_ForLmax(), FormatReal(48, 2, 1.5).trimmed());
        EXPECT_TRUE(radiator.GetNeedSelection());
        EXPECT_TRUE(IsUndefinedInt(radiator.GetReceiverD_NeedSelectionExt()));
    }
}

TEST_F(DatRadiatorTest, TheHintNamesThePictureTypeSymbolAndDescription)
{
    TDatRadiator radiator;
    radiator.SetD_DisplaySymbol(QStringLiteral("CZL600"));
    const QString hint = radiator.BuildItemHint(0);
    // The caption is read from the same lookup that the hint uses, so the test does not depend on
    // its wording. CZL600 is of type 1.
    TCustomLookUpItem *type = Module.LUp_Types->FindItemById(1);
    ASSERT_NE(type, nullptr);
    const QString head = QStringLiteral("¤@P") + QString::number(Module.Cat()->GetId()) + QStringLiteral(".CZL600¤");
    EXPECT_EQ(hint, head + type->GetCaption() + QStringLiteral("\n") + LoadNumberedText(3461) +
                        QStringLiteral(": \"CZL600\"\n\n") + LoadNumberedText(3462) +
                        QStringLiteral(": \"Gliederheizkörper 600\""));
}

// Records which radiators were handed over. It keeps plain pointers and owns nothing, so the
// radiators must outlive the comparison.
class TCollectingMaterials : public TRadiatorMaterials {
public:
    void AddInstItemBySymbol(const QString &symbol, TDatRadiatorCustom &radiator) override { Added.append(&radiator); }
    QList<TDatRadiatorCustom *> Added;
};

TEST_F(DatRadiatorTest, OnlyARadiatorWithAModelGoesIntoTheMaterials)
{
    TDatRadiator withModel;
    withModel.SetD_DisplaySymbol(QStringLiteral("PLY22"));
    TDatRadiator without;
    // This symbol is not in the catalogue. A symbol alone is not enough to get into the materials;
    // it has to lead to a model.
    without.SetD_DisplaySymbol(QStringLiteral("UNBEKANNT"));
    withModel.CollectMaterials(); // nothing installed: nothing happens
    TCollectingMaterials materials;
    TRadiatorMaterialsScope scope(&materials);
    withModel.CollectMaterials();
    without.CollectMaterials();
    ASSERT_EQ(materials.Added.size(), 1);
    EXPECT_EQ(materials.Added.front(), &withModel);
}

TEST_F(DatRadiatorTest, ACopyKeepsEntriesModelAndPlanDimensions)
{
    TDatRadiator radiator;
    radiator.SetD_DisplaySymbol(QStringLiteral("PLY22"));
    radiator.SetD_ForGmax(QStringLiteral("0,2"));
    radiator.SetD_Conn(2);
    radiator.SetPlanDimensions(70, 60, 90, 80, 10);
    // MakeCopy returns a raw pointer that the caller must delete, so it goes straight into a
    // unique_ptr. The cast then checks that the copy is a full TDatRadiator and not just its base.
    std::unique_ptr<TStreamableObject> made(radiator.MakeCopy());
    auto *copy = dynamic_cast<TDatRadiator *>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetD_ForGmax(), QStringLiteral("0,2"));
    EXPECT_EQ(copy->GetD_Conn(), 2);
    EXPECT_EQ(copy->StoredHt(), 70);
    EXPECT_EQ(copy->GetLinkedModel(), radiator.GetLinkedModel());
}

TEST_F(DatRadiatorTest, PricesComeFromTheChosenSizeRow)
{
    TDatRadiator radiator;
    radiator.SetD_DisplaySymbol(QStringLiteral("PLY22"));
    // Without a size row there is nothing to take a price from, so price and currency are
    // undefined although the model is known. Setting the row by hand stands in for a finished
    // selection.
    EXPECT_TRUE(IsUndefinedReal(radiator.GetR_ItemPrice()));
    EXPECT_TRUE(IsUndefinedInt(radiator.GetR_PriceCurrency()));
    radiator.SetR_Nind(2);
    EXPECT_DOUBLE_EQ(radiator.GetR_ItemPrice(), 250.5);
    EXPECT_EQ(radiator.GetR_PriceCurrency(), 3);
    EXPECT_DOUBLE_EQ(radiator.GetR_PiecesInPackage(), 1);
}

TEST_F(DatRadiatorTest, ASizeBeyondEveryIntegerWidthStillGivesItsText)
{
    // An old-format record may carry any 6-byte real as its n/L.
    TDatRadiator radiator;
    radiator.SetD_NeedSelectionExt(1);
    radiator.SetTyp(1);
    radiator.SetD_ForNL(QStringLiteral("x"));
    // The magnitude is far above the 64-bit limit of about 9.2e18, and converting such a double to
    // an integer is undefined in C++. The text must still end with its numbered suffix and have no
    // leading blank.
    radiator.SetD_NL(-1.17598e20);
    EXPECT_TRUE(radiator.GetNLStr().endsWith(LoadNumberedText(3671)));
    EXPECT_FALSE(radiator.GetNLStr().startsWith(QLatin1Char(' ')));
}

} // namespace
