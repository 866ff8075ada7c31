/*
 * Checks the radiator catalogue module: loading catalogue files, finding items, checking sizes,
 * filling look-up lists and turning text lists into item rows. The fixture points the global
 * catalogue folders at a temporary directory, writes small catalogues there and records message
 * boxes and opened look-ups instead of showing them. A test writes its files first and then loads
 * them into a new module, since the module reads them during LoadRadiatorCatalogues. The static
 * tests need no files and work on single items.
 */
#include "TestSupport.h"

#include "catalogue/CatDataModule.h"
#include "catalogue/CustomCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "MessageCapture.h"
#include "RadiatorTestItems.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/LookUpListOpener.h"
#include "rooms/CatRadiatorItem.h"
#include "rooms/CatRadiatorsModule.h"
#include "rooms/CatRadiatorsSeriesItem.h"
#include "rooms/RadiatorRows.h"

#include <QDir>

namespace {

// A module over a data folder in which the tests write "Grzejniki.rad" (a sectional model by
// elements, a panel model by length and a series of both) and the built-in valve file.
class CatRadiatorsModuleTest : public TempDirTest {
protected:
    // The folders and the opener are global, so their old values are saved before being replaced.
    // Only the data folder is created; the user folder is merely named.
    void SetUp() override
    {
        RegisterRadiatorTestClasses();
        FSavedData = CatalogueDataFolder();
        FSavedUser = UserCatalogueFolder();
        QDir().mkpath(Path(QStringLiteral("data")));
        SetCatalogueDataFolder(Path(QStringLiteral("data")));
        SetUserCatalogueFolder(Path(QStringLiteral("user")));
        FSavedOpener = LookUpListOpener();
        // LookUpListOpener() gives access to the global itself, so assigning to it replaces the
        // opener. No list is shown; the request's look-up is only noted.
        LookUpListOpener() = [this](const TLookUpListRequest &request) { Opened.append(request.LookUp); };
    }
    // The opener set above captures this fixture, so it must be put back before the fixture is
    // destroyed. The folders go back too, or later tests would search a temporary directory that
    // is gone.
    void TearDown() override
    {
        LookUpListOpener() = FSavedOpener;
        SetCatalogueDataFolder(FSavedData);
        SetUserCatalogueFolder(FSavedUser);
    }
    // Writes three items, with the signature taken from info. release() hands each item over to
    // the catalogue. The series names its members by symbol, CZL600 first, and tests rely on that
    // order.
    void WriteCatalogue(TFileVerInfo &info)
    {
        TCat cat;
        cat.SetSorted(false);
        cat.AddItem(SectionalRadiator().release(), false);
        cat.AddItem(PanelRadiator().release(), false);
        cat.AddItem(RadiatorSeries(QStringLiteral("REIHE"), {QStringLiteral("CZL600"), QStringLiteral("PLY22")}).release(),
                    false);
        // A failed ASSERT here leaves only this helper; the calling test goes on and fails at its
        // own checks.
        ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("data/Grzejniki.rad")), &info, true));
    }
    void WriteValves()
    {
        TCat cat;
        // The mask 0b0110 comes back as the panel's GetKvDnRows once the valve has been resolved.
        cat.AddItem(new TFakeBuiltInValve(QStringLiteral("VK-EINSATZ"), KSideConnectedOneTubeValveTyp, 0b0110), false);
        ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("data/Grzejniki_Armatura.dzt")), &FakeValveFileVerInfo(), true));
    }
    // Returns null both when the symbol is not found and when the item is of another class, so
    // callers check the pointer before using it.
    template <class T> T *Find(TDM_CatRadiators &module, const QString &symbol)
    {
        TCatItem *item = nullptr;
        module.FindRadiatorByDisplaySymbol(symbol, item);
        return dynamic_cast<T *>(item);
    }

    // Numbers of the message boxes raised, in order. Tests compare the whole list, so an
    // unexpected extra box fails them too.
    QList<qint64> Boxes;
    TBoxCapture FBoxCapture{[this](qint64 number, const QVariantList &args) {
        Boxes.append(number);
        BoxArgs.append(args);
    }};
    QList<QVariantList> BoxArgs;
    QList<TCustomLookUp *> Opened;

private:
    QString FSavedData, FSavedUser;
    TLookUpListOpener FSavedOpener;
};

} // namespace

TEST_F(CatRadiatorsModuleTest, TheCatalogueOpensWithEachOfItsSignatures)
{
    for (const char *signature : {"TOVCDRAD1.62", "TOVCDRAD1.61", "TOVCDRAD1.60"}) {
        SCOPED_TRACE(signature);
        TFileVerInfo info({QString::fromLatin1(signature)});
        // The newest signature is written with the program's own version info, the older two with
        // one made for the test. Each round overwrites the same file and loads it into a new
        // module.
        WriteCatalogue(signature == QByteArray("TOVCDRAD1.62") ? RadiatorCatalogueVerInfo() : info);
        TDM_CatRadiators module;
        module.LoadRadiatorCatalogues(true, true);
        EXPECT_EQ(module.IndCat()->GetCount(), 3);
        // The lower-case text finds PLY22, so the search by display symbol ignores case.
        auto *panel = Find<TCatRadiatorItem>(module, QStringLiteral("ply22"));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->SizeCount(), 3);
        EXPECT_TRUE(Boxes.isEmpty());
    }
    EXPECT_EQ(RadiatorCatalogueVerInfo().Signature(0), QByteArray("TOVCDRAD1.62"));
}

TEST_F(CatRadiatorsModuleTest, AMissingCatalogueLeavesItEmptyWithItsLoadMessage)
{
    TDM_CatRadiators module;
    module.LoadRadiatorCatalogues(true, true);
    EXPECT_EQ(module.IndCat()->GetCount(), 0);
    // Exactly one box is raised for the missing file, and the module stays usable: a search simply
    // answers false.
    EXPECT_EQ(Boxes, QList<qint64>{68753});
    TCatItem *item = nullptr;
    EXPECT_FALSE(module.FindRadiatorBySymbol(QStringLiteral("CZL600"), item));
}

TEST_F(CatRadiatorsModuleTest, TheBuiltInValveIsResolvedFromItsOwnCatalogue)
{
    WriteCatalogue(RadiatorCatalogueVerInfo());
    WriteValves();
    // Must be in place before loading, because the valve is resolved while the catalogues are
    // loaded.
    TRadiatorCatalogueServicesScope services(FakeValveServices());
    TDM_CatRadiators module;
    module.LoadRadiatorCatalogues(true, true);
    auto *panel = Find<TCatRadiatorItem>(module, QStringLiteral("PLY22"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetBuiltInValve(), nullptr);
    EXPECT_EQ(panel->GetKvDnRows(), 0b0110u);
    EXPECT_FALSE(panel->GetMirrorDZT());
    // A valve with its connection on the side puts the radiator's valve opposite the pipes.
    TObjectStream stream;
    // Store is called for its side effect: the mirror flag is false after loading and is worked
    // out when the item is stored. The stream's content is not looked at.
    panel->Store(stream);
    EXPECT_TRUE(panel->GetMirrorDZT());
    // The series answers through its first member.
    auto *series = Find<TCatRadiatorsSeriesItem>(module, QStringLiteral("REIHE"));
    ASSERT_NE(series, nullptr);
    // CZL600 comes before PLY22 in the series, so the valve of PLY22 does not show through and the
    // symbol is empty.
    EXPECT_EQ(series->GetDztSymbol(), QString());
    // Without the valve catalogue module nothing is opened and nothing is resolved.
    TRadiatorCatalogueServicesScope none{TRadiatorCatalogueServices()};
    // The valve file still exists at this point. The count of 0 shows that the services, not the
    // file, decide whether valves are loaded.
    TDM_CatRadiators plain;
    plain.LoadRadiatorCatalogues(true, true);
    EXPECT_EQ(plain.IndCatDzt->GetCount(), 0);
}

TEST_F(CatRadiatorsModuleTest, SizeChecksOfProjectEntries)
{
    WriteCatalogue(RadiatorCatalogueVerInfo());
    TDM_CatRadiators module;
    module.LoadRadiatorCatalogues(true, true);
    // The size means elements for CZL600 and metres for PLY22, and it must be one of the model's
    // own sizes: 6 elements pass and 5 do not. A series has no size, so only 0 is accepted. FEHLT
    // stays last because the checks after the loop read its result.
    const struct {
        const char *Symbol;
        double Size;
        bool Ok;
        qint32 Kind;
        const char *Text;
    } cases[] = {
        {"REIHE", 600, false, ckCustomMessage, "Für die Heizkörperbaureihe"},
        {"REIHE", 0, true, ckNone, ""},
        {"CZL600", 6, true, ckNone, ""},
        {"CZL600", 5, false, ckCustomMessage, "falsche Anzahl der Elemente"},
        {"PLY22", 0.6, true, ckNone, ""},
        {"PLY22", 0.5, false, ckCustomMessage, "falsche Länge"},
        {"", 6, false, ckCustomMessage, "Dieses Feld darf nicht leer sein."},
        {"FEHLT", 6, false, ckNoCatalogueItem, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Symbol << " " << c.Size);
        EXPECT_EQ(module.CheckRadiatorSize(QString::fromUtf8(c.Symbol), false, c.Size), c.Ok);
        EXPECT_EQ(LastCheckResult().Kind(), c.Kind);
        if (c.Kind == ckCustomMessage) {
            EXPECT_TRUE(LastCheckResult().Message.contains(QString::fromUtf8(c.Text)))
                << LastCheckResult().Message.toStdString();
        }
    }
    // LastCheckResult keeps the outcome of the latest check, here the unknown symbol from the last
    // row.
    EXPECT_EQ(LastCheckResult().ValueText, QStringLiteral("FEHLT"));
    EXPECT_EQ(LastCheckResult().CatalogueName, QStringLiteral("Heizkörperkatalog"));
    TCatItem *item = nullptr;
    // An empty symbol passes this check, although the size check above refuses it.
    EXPECT_TRUE(module.CheckRadiatorSymbol(QString(), item, false, false));
    // Reported at once when asked.
    TMessageCapture capture(true);
    // With true as the second argument the failure is also reported, as exactly one message. The
    // loop above passed false and only read the stored result.
    EXPECT_FALSE(module.CheckRadiatorSize(QStringLiteral("PLY22"), true, 0.5));
    EXPECT_EQ(capture.Requests.size(), 1);
}

TEST_F(CatRadiatorsModuleTest, TheSizePullDownListsTheSizesOfARadiator)
{
    WriteCatalogue(RadiatorCatalogueVerInfo());
    TDM_CatRadiators module;
    module.LoadRadiatorCatalogues(true, true);
    QObject control;
    // A blank text, an unknown symbol and a series each have their own message, and none of them
    // may open the list.
    const struct {
        const char *Symbol;
        qint64 Box;
    } refused[] = {{"  ", 198873}, {"FEHLT", 198874}, {"REIHE", 67811}};
    for (const auto &c : refused) {
        Boxes.clear();
        EXPECT_FALSE(module.SizePullDown(&control, true, {}, QString::fromLatin1(c.Symbol)));
        EXPECT_EQ(Boxes, QList<qint64>{c.Box});
        EXPECT_TRUE(Opened.isEmpty());
    }
    ASSERT_TRUE(module.SizePullDown(&control, true, {}, QStringLiteral("CZL600")));
    ASSERT_EQ(Opened, QList<TCustomLookUp *>{module.LUp_NL});
    // One heading row and three sizes, so the sizes start at index 1.
    ASSERT_EQ(module.LUp_NL->GetCount(), 4);
    EXPECT_EQ(module.LUp_NL->GetItem(0)->GetCaption(), QStringLiteral("Auswahl der Größe"));
    EXPECT_EQ(module.LUp_NL->GetItem(1)->GetCaption(), QStringLiteral("N = 4 szt."));
    EXPECT_EQ(module.LUp_NL->GetItem(1)->GetIdStr(), QStringLiteral("4"));
    EXPECT_EQ(module.LUp_NL->GetItem(1)->GetHint(), QStringLiteral("Heizkörper mit vorgegebener Größe. N = 4 szt.."));
    ASSERT_TRUE(module.SizePullDown(&control, false, {}, QStringLiteral("PLY22")));
    // The same look-up is filled anew: three sizes, this time without a heading, and nothing left
    // from CZL600.
    ASSERT_EQ(module.LUp_NL->GetCount(), 3);
    // Start and end are compared separately, which leaves out the decimal sign between 0 and 400.
    EXPECT_TRUE(module.LUp_NL->GetItem(0)->GetCaption().startsWith(QStringLiteral("L = 0")));
    EXPECT_TRUE(module.LUp_NL->GetItem(0)->GetCaption().endsWith(QStringLiteral("400 [m]")));
}

TEST_F(CatRadiatorsModuleTest, TheConnectionVariantsOfAnItemAreEnabled)
{
    TDM_CatRadiators module;
    auto panel = PanelRadiator(); // GH and HG
    // Collects the ids of the enabled entries in list order, so each check sees the whole state
    // left by the latest EnableConnVariants call.
    auto enabledIds = [&] {
        QList<qint32> ids;
        for (int i = 0; i < module.LUp_ConnTypes->GetCount(); ++i)
            if (module.LUp_ConnTypes->GetItem(i)->GetEnabled())
                ids.append(module.LUp_ConnTypes->GetItem(i)->GetId());
        return ids;
    };
    module.EnableConnVariants(panel.get(), false);
    // The undefined entry stays selectable beside the panel's own two variants. Without an item,
    // the second argument decides between nothing enabled and all 31 entries.
    EXPECT_EQ(enabledIds(), (QList<qint32>{UndefInt, 7, 16}));
    module.EnableConnVariants(nullptr, false);
    EXPECT_TRUE(enabledIds().isEmpty());
    module.EnableConnVariants(nullptr, true);
    EXPECT_EQ(enabledIds().size(), 31);
    EXPECT_EQ(panel->GetDefConn(), 7);
}

TEST(CatRadiatorsModuleStaticTest, DefaultConnectionVariantsOfTheRadiatorTypes)
{
    // Types with no variant of their own, and an undefined type, give 0.
    const struct {
        qint32 Typ, Variant;
    } cases[] = {{3, 7}, {24, 7}, {16, 9}, {22, 9}, {7, 1}, {13, 1}, {15, 12}, {17, 12}, {25, 0}, {2, 0}, {UndefInt, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(TDM_CatRadiators::DefaultConnVariantOfType(c.Typ), c.Variant) << c.Typ;
}

TEST(CatRadiatorsModuleStaticTest, ValueListTextsSetTheRows)
{
    auto item = SectionalRadiator();
    // Index 0 addresses b0 and index 1 b1. Of the five pieces the last two are undefined and give
    // no rows, while the gap in the middle keeps its row, so three rows remain.
    TDM_CatRadiators::SetKvDnValuesText(*item, 0, QStringLiteral("1.2;_;1.5;_;_"));
    ASSERT_EQ(item->KvDnRowCount(), 3);
    EXPECT_EQ(item->GetKvDnRow(0)->b0, 1.2);
    EXPECT_TRUE(IsUndefinedReal(item->GetKvDnRow(1)->b0));
    EXPECT_EQ(item->GetKvDnRow(2)->b0, 1.5);
    EXPECT_EQ(item->GetKvDnMask(), 0); // b1 missing everywhere
    TDM_CatRadiators::SetKvDnValuesText(*item, 1, QStringLiteral("0,5;0.5"));
    // A row's bit needs both values. Row 0 now has b0 and b1, row 1 only b1 and row 2 only b0,
    // which leaves 0b01. Comma and point are both read as the decimal sign.
    EXPECT_EQ(item->GetKvDnMask(), 0b01);
    // Values beyond the pieces become undefined, and rows left empty at the end go.
    TDM_CatRadiators::SetKvDnValuesText(*item, 0, QStringLiteral("2"));
    // Row 1 loses b0 but stays because it still has b1 = 0.5. Row 2 has neither value left and is
    // dropped.
    EXPECT_EQ(item->KvDnRowCount(), 2);
    EXPECT_EQ(TDM_CatRadiators::GetKvDnValuesText(*item, 1).count(QLatin1Char(';')), 2);

    TDM_CatRadiators::SetConnValuesText(*item, 0, QStringLiteral("_;1.1;;1.2"));
    EXPECT_TRUE(IsUndefinedReal(item->GetConnRow(0)->Beta3));
    EXPECT_EQ(item->GetConnRow(1)->Beta3, 1.1);
    EXPECT_EQ(item->GetConnRow(3)->Beta3, 1.2);
    // Pieces 1 and 3 hold numbers, which sets bits 1 and 3. The "_" and the empty piece both count
    // as undefined.
    EXPECT_EQ(item->GetConnVariantsMask(), 0b1010);
    EXPECT_TRUE(TDM_CatRadiators::GetConnValuesText(*item, 0).startsWith(QStringLiteral("_;")));
}

TEST(CatRadiatorsModuleStaticTest, TheSizesTextRebuildsTheSizeRows)
{
    auto item = SectionalRadiator();
    item->GetSizeRow(0)->SetQcor(1.1);
    item->GetSizeRow(0)->SetNeedOrder(true);
    const QString text = TDM_CatRadiators::GetSizesText(*item);
    // The comparison stops inside the 1.1, so it does not depend on how the fraction is written.
    EXPECT_TRUE(text.startsWith(QStringLiteral("4||T1/04||1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("|T|;6||T1/06||||;"))) << text.toStdString();
    // Rows are separated by ";" and their fields by "|". The third field is written out but not
    // read back: "x" leaves D_CatSymbol empty. The flags accept "t" as well as "T", and missing
    // fields at the end are allowed, as in "8".
    TDM_CatRadiators::SetSizesText(*item, QStringLiteral("8; 12|A|x|2|1.05|t|T; ;kein|B|x"));
    ASSERT_EQ(item->SizeCount(), 3);
    EXPECT_EQ(item->GetSizeNel(0), 8);
    EXPECT_EQ(item->GetSizeRow(1)->GetSymbol(), QStringLiteral("A"));
    EXPECT_EQ(item->GetSizeRow(1)->GetD_CatSymbol(), QString());
    EXPECT_EQ(item->GetSizeRow(1)->GetDztInSeriesIndex(), 2);
    EXPECT_EQ(item->GetSizeRow(1)->GetQcor(), 1.05);
    EXPECT_TRUE(item->GetSizeRow(1)->GetNeedOrder());
    EXPECT_TRUE(item->GetSizeRow(1)->GetRemoved());
    // A piece that is no number leaves the size number undefined; the blank piece gave no row.
    EXPECT_TRUE(IsUndefinedInt(item->GetSizeNel(2)));
    EXPECT_EQ(item->GetSizeRow(2)->GetSymbol(), QStringLiteral("B"));
}

TEST_F(CatRadiatorsModuleTest, TheOutputColumnsNeedUsableTemperatures)
{
    TDM_CatRadiators module;
    auto item = SectionalRadiator();
    const double itemOutput = module.ItemOutput(*item);
    ASSERT_FALSE(IsUndefinedReal(itemOutput));
    // A correction factor of 1.0 gives the plain output to compare with; 1.1 must then raise it by
    // exactly that factor.
    item->GetSizeRow(2)->SetQcor(1.0);
    const double plain = module.SizeOutput(*item, 2);
    item->GetSizeRow(2)->SetQcor(1.1);
    EXPECT_NEAR(module.SizeOutput(*item, 2), 1.1 * plain, 1e-9);
    EXPECT_NEAR(plain, itemOutput, 1e-9); // ten elements both
    EXPECT_GT(module.SizeFlow(*item, 2), 0);
    // Both this return temperature and 20.3 must give an undefined output rather than a number.
    module.OptionReturn = 75;
    EXPECT_TRUE(IsUndefinedReal(module.ItemOutput(*item)));
    module.OptionReturn = 20.3;
    EXPECT_TRUE(IsUndefinedReal(module.ItemOutput(*item)));
    // Put back before A1 is cleared, so that the last undefined result is due to the missing A1
    // and not to the temperature.
    module.OptionReturn = 65;
    item->SetA1(UndefReal);
    EXPECT_TRUE(IsUndefinedReal(module.ItemOutput(*item)));
}
