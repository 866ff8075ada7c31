/*
 * Tests the radiator module against catalogue files on disk, and its calculations and text
 * conversions without them. File tests write their catalogues into the fixture's folder first,
 * then make a module and call LoadRadiatorCatalogues; a file written later is not seen until the
 * next load. Message boxes, opened lists, selection windows and the services of other modules are
 * replaced by objects that record calls or give fixed answers, so nothing waits for a user. The
 * scoped replacements are made before the module that is to use them. The static tests work on a
 * single radiator and need no folder.
 */
#include "CatalogueTestFolders.h"
#include "OpenedLookUpLists.h"
#include "TestSupport.h"

#include "catalogue/items/CatBlockSeam.h"
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/modules/CatDlg.h"
#include "catalogue/documents/CatDocItems.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/FileVerInfo.h"
#include "project/items/ProjectItemServices.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/fields/QXField.h"
#include "records/record/QXDBRecord.h"
#include "rooms/radiators/RadiatorCatalogueSeam.h"
#include "MessageCapture.h"
#include "RadiatorTestItems.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/LookUpListOpener.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/CatRadiatorsSeriesItem.h"
#include "rooms/radiators/RadiatorRows.h"

#include <QDir>

namespace {

// A module over a data folder in which the tests write "Grzejniki.rad" (a sectional model by
// elements, a panel model by length and a series of both) and the built-in valve file.
class CatRadiatorsModuleTest : public CatalogueFoldersTest {
protected:
    // The classes are registered before a test body builds, stores or reads a radiator.
    void SetUp() override
    {
        RegisterRadiatorTestClasses();
    }
    // Sorting is off, so the items keep the order given here, the series after the two radiators
    // it names. The version info decides which signature the file gets. ASSERT_TRUE leaves just
    // this helper when storing fails, and the test itself goes on.
    void WriteCatalogue(TFileVerInfo &info)
    {
        TCat cat;
        cat.SetSorted(false);
        cat.AddItem(SectionalRadiator().release(), false);
        cat.AddItem(PanelRadiator().release(), false);
        cat.AddItem(RadiatorSeries(QStringLiteral("REIHE"), {QStringLiteral("CZL600"), QStringLiteral("PLY22")}).release(),
                    false);
        ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("data/Grzejniki.rad")), &info, true));
    }
    // Writes one valve, under the symbol that the panel model names as its built-in valve. In its
    // mask 0b0110 bits 1 and 2 are set, and the test of the built-in valve looks for the same mask
    // on the panel.
    void WriteValves()
    {
        TCat cat;
        cat.AddItem(new TFakeBuiltInValve(QStringLiteral("VK-EINSATZ"), KSideConnectedOneTubeValveTyp, 0b0110), false);
        ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("data/Grzejniki_Armatura.dzt")), &FakeValveFileVerInfo(), true));
    }
    // Gives null both for an unknown symbol and for an item of another class, since dynamic_cast
    // passes null through; callers check the result before they use it.
    template <class T> T *Find(TDM_CatRadiators &module, const QString &symbol)
    {
        TCatItem *item = nullptr;
        module.FindRadiatorByDisplaySymbol(symbol, item);
        return dynamic_cast<T *>(item);
    }

    // The numbers of the boxes in the order they appear. Tests compare the whole list, so a
    // surplus box fails just like a missing one.
    QList<qint64> Boxes;
    TBoxCapture FBoxCapture{[this](qint64 number, const QVariantList &args) {
        Boxes.append(number);
        BoxArgs.append(args);
    }};
    QList<QVariantList> BoxArgs;
    TOpenedLookUpLists Lists;
};

} // namespace

// Writes the same three items under each signature in turn and reads them with a new module, so
// that files of each of these formats are known to open.
TEST_F(CatRadiatorsModuleTest, TheCatalogueOpensWithEachOfItsSignatures)
{
    for (const char *signature : {"TOVCDRAD1.62", "TOVCDRAD1.61", "TOVCDRAD1.60"}) {
        SCOPED_TRACE(signature);
        TFileVerInfo info({QString::fromLatin1(signature)});
        // The first signature goes through the module's own version info, the other two through
        // one that holds just that signature. The QByteArray makes this a comparison of text and
        // not of pointers.
        WriteCatalogue(signature == QByteArray("TOVCDRAD1.62") ? RadiatorCatalogueVerInfo() : info);
        TDM_CatRadiators module;
        module.LoadRadiatorCatalogues(true, true);
        EXPECT_EQ(module.IndCat()->GetCount(), 3);
        // The file says PLY22, so this also shows that the case of letters does not matter.
        auto *panel = Find<TCatRadiatorItem>(module, QStringLiteral("ply22"));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->SizeCount(), 3);
        EXPECT_TRUE(Boxes.isEmpty());
    }
    // Ties the text in the list above to the version info that the first pass used.
    EXPECT_EQ(RadiatorCatalogueVerInfo().Signature(0), QByteArray("TOVCDRAD1.62"));
}

// Nothing is written to the folder here. Loading has to end with an empty index and a single box,
// and a search afterwards simply finds nothing.
TEST_F(CatRadiatorsModuleTest, AMissingCatalogueLeavesItEmptyWithItsLoadMessage)
{
    TDM_CatRadiators module;
    module.LoadRadiatorCatalogues(true, true);
    EXPECT_EQ(module.IndCat()->GetCount(), 0);
    EXPECT_EQ(Boxes, QList<qint64>{68753});
    TCatItem *item = nullptr;
    EXPECT_FALSE(module.FindRadiatorBySymbol(QStringLiteral("CZL600"), item));
}

// Loads radiators and valves together, follows the valve from the panel, and repeats the load
// without the valve services.
TEST_F(CatRadiatorsModuleTest, TheBuiltInValveIsResolvedFromItsOwnCatalogue)
{
    WriteCatalogue(RadiatorCatalogueVerInfo());
    WriteValves();
    // Set before the module is made and loaded, since the valve is opened and resolved through
    // these services.
    TRadiatorCatalogueServicesScope services(FakeValveServices());
    TDM_CatRadiators module;
    module.LoadRadiatorCatalogues(true, true);
    auto *panel = Find<TCatRadiatorItem>(module, QStringLiteral("PLY22"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetBuiltInValve(), nullptr);
    EXPECT_EQ(panel->GetKvDnRows(), 0b0110u);
    // The flag is still off after loading. It is the storing further down that sets it.
    EXPECT_FALSE(panel->GetMirrorDZT());
    // A valve with its connection on the side puts the radiator's valve opposite the pipes.
    TObjectStream stream;
    panel->Store(stream);
    // The stream is not read: Store was called for its effect on the item, which now has the flag.
    EXPECT_TRUE(panel->GetMirrorDZT());
    // The series answers through its first member.
    auto *series = Find<TCatRadiatorsSeriesItem>(module, QStringLiteral("REIHE"));
    ASSERT_NE(series, nullptr);
    // The first member is CZL600, which names no valve. An answer taken from PLY22 would be
    // "VK-EINSATZ" instead.
    EXPECT_EQ(series->GetDztSymbol(), QString());
    // Without the valve catalogue module nothing is opened and nothing is resolved.
    TRadiatorCatalogueServicesScope none{TRadiatorCatalogueServices()};
    // The valve file is still in the folder, so the count of zero comes from the empty services
    // and not from a missing file.
    TDM_CatRadiators plain;
    plain.LoadRadiatorCatalogues(true, true);
    EXPECT_EQ(plain.IndCatDzt->GetCount(), 0);
}

// Checks pairs of symbol and size as a project would enter them, and looks at the kind and the
// text of the result that each check leaves behind.
TEST_F(CatRadiatorsModuleTest, SizeChecksOfProjectEntries)
{
    WriteCatalogue(RadiatorCatalogueVerInfo());
    TDM_CatRadiators module;
    module.LoadRadiatorCatalogues(true, true);
    // The size is a number of elements for CZL600, which has 4, 6 and 10, and a length in metres
    // for PLY22. That is why 5 and 0.5 are refused where 6 and 0.6 pass. A series accepts 0, but
    // not a size of its own.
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
        // Read directly after the call, because the next check replaces the result.
        EXPECT_EQ(LastCheckResult().Kind(), c.Kind);
        // Just the custom message brings its own text; the other kinds are told apart by their
        // number.
        if (c.Kind == ckCustomMessage) {
            EXPECT_TRUE(LastCheckResult().Message.contains(QString::fromUtf8(c.Text)))
                << LastCheckResult().Message.toStdString();
        }
    }
    // Still the result of the last case, so the unknown symbol has to stay at the end of the list.
    EXPECT_EQ(LastCheckResult().ValueText, QStringLiteral("FEHLT"));
    EXPECT_EQ(LastCheckResult().CatalogueName, QStringLiteral("Heizkörperkatalog"));
    TCatItem *item = nullptr;
    // With both flags off the symbol check lets an empty symbol pass, although the size check
    // above refuses one.
    EXPECT_TRUE(module.CheckRadiatorSymbol(QString(), item, false, false));
    // Reported at once when asked.
    TMessageCapture capture(true);
    // The cases above passed false and just left a result. With true the same refusal also raises
    // one message.
    EXPECT_FALSE(module.CheckRadiatorSize(QStringLiteral("PLY22"), true, 0.5));
    EXPECT_EQ(capture.Requests.size(), 1);
}

// Tries the three symbols that have no sizes to offer, then a radiator by elements and one by
// length.
TEST_F(CatRadiatorsModuleTest, TheSizePullDownListsTheSizesOfARadiator)
{
    WriteCatalogue(RadiatorCatalogueVerInfo());
    TDM_CatRadiators module;
    module.LoadRadiatorCatalogues(true, true);
    QObject control;
    const struct {
        const char *Symbol;
        qint64 Box;
    } refused[] = {{"  ", 198873}, {"FEHLT", 198874}, {"REIHE", 67811}};
    for (const auto &c : refused) {
        // Emptied in each pass, so that the comparison sees the box of this symbol alone.
        Boxes.clear();
        EXPECT_FALSE(module.SizePullDown(&control, true, {}, QString::fromLatin1(c.Symbol)));
        EXPECT_EQ(Boxes, QList<qint64>{c.Box});
        // A refusal must not open a list in addition to the box.
        EXPECT_TRUE(Lists.LookUps.isEmpty());
    }
    ASSERT_TRUE(module.SizePullDown(&control, true, {}, QStringLiteral("CZL600")));
    ASSERT_EQ(Lists.LookUps, QList<TCustomLookUp *>{module.LUp_NL});
    // A heading and the sizes of 4, 6 and 10 elements, so the first real size is entry 1.
    ASSERT_EQ(module.LUp_NL->GetCount(), 4);
    EXPECT_EQ(module.LUp_NL->GetItem(0)->GetCaption(), QStringLiteral("Auswahl der Größe"));
    EXPECT_EQ(module.LUp_NL->GetItem(1)->GetCaption(), QStringLiteral("N = 4 szt."));
    EXPECT_EQ(module.LUp_NL->GetItem(1)->GetIdStr(), QStringLiteral("4"));
    EXPECT_EQ(module.LUp_NL->GetItem(1)->GetHint(), QStringLiteral("Heizkörper mit vorgegebener Größe. N = 4 szt.."));
    ASSERT_TRUE(module.SizePullDown(&control, false, {}, QStringLiteral("PLY22")));
    // No heading this time: three sizes, the first of them at entry 0.
    ASSERT_EQ(module.LUp_NL->GetCount(), 3);
    // The start and the end of the caption are checked apart, because the decimal sign between
    // them may be a point or a comma.
    EXPECT_TRUE(module.LUp_NL->GetItem(0)->GetCaption().startsWith(QStringLiteral("L = 0")));
    EXPECT_TRUE(module.LUp_NL->GetItem(0)->GetCaption().endsWith(QStringLiteral("400 [m]")));
}

// Enables the look-up's entries for a radiator, then for none with the flag off and on, and reads
// back which ones can be chosen.
TEST_F(CatRadiatorsModuleTest, TheConnectionVariantsOfAnItemAreEnabled)
{
    TDM_CatRadiators module;
    auto panel = PanelRadiator(); // GH and HG
    // Goes through the look-up again at each call, so it gives the state after the latest
    // EnableConnVariants. The ids come in the look-up's order.
    auto enabledIds = [&] {
        QList<qint32> ids;
        for (int i = 0; i < module.LUp_ConnTypes->GetCount(); ++i)
            if (module.LUp_ConnTypes->GetItem(i)->GetEnabled())
                ids.append(module.LUp_ConnTypes->GetItem(i)->GetId());
        return ids;
    };
    module.EnableConnVariants(panel.get(), false);
    // The undefined entry stays available beside the panel's own two variants, so the choice can
    // be left open.
    EXPECT_EQ(enabledIds(), (QList<qint32>{UndefInt, 7, 16}));
    module.EnableConnVariants(nullptr, false);
    // Without an item the flag decides: off disables each entry, on enables them.
    EXPECT_TRUE(enabledIds().isEmpty());
    module.EnableConnVariants(nullptr, true);
    EXPECT_EQ(enabledIds().size(), 31);
    // The panel's default, 7, is one of the two variants enabled for it above.
    EXPECT_EQ(panel->GetDefConn(), 7);
}

// Types without a variant of their own give 0, and so does an undefined type; 3 and 24, for
// instance, both give 7.
TEST(CatRadiatorsModuleStaticTest, DefaultConnectionVariantsOfTheRadiatorTypes)
{
    const struct {
        qint32 Typ, Variant;
    } cases[] = {{3, 7}, {24, 7}, {16, 9}, {22, 9}, {7, 1}, {13, 1}, {15, 12}, {17, 12}, {25, 0}, {2, 0}, {UndefInt, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(TDM_CatRadiators::DefaultConnVariantOfType(c.Typ), c.Variant) << c.Typ;
}

// The text holds one value per row, separated by semicolons, with "_" for an undefined one. The
// number before it picks the column, 0 for b0 or Beta3 and 1 for b1. Each call changes that column
// and leaves the others alone.
TEST(CatRadiatorsModuleStaticTest, ValueListTextsSetTheRows)
{
    auto item = SectionalRadiator();
    // Five pieces but three rows: the two undefined ones at the end add none, while the one in the
    // middle keeps its row so that 1.5 stays in row 2.
    TDM_CatRadiators::SetKvDnValuesText(*item, 0, QStringLiteral("1.2;_;1.5;_;_"));
    ASSERT_EQ(item->KvDnRowCount(), 3);
    EXPECT_EQ(item->GetKvDnRow(0)->b0, 1.2);
    EXPECT_TRUE(IsUndefinedReal(item->GetKvDnRow(1)->b0));
    EXPECT_EQ(item->GetKvDnRow(2)->b0, 1.5);
    EXPECT_EQ(item->GetKvDnMask(), 0); // b1 missing everywhere
    // Comma and point are both read as the decimal sign.
    TDM_CatRadiators::SetKvDnValuesText(*item, 1, QStringLiteral("0,5;0.5"));
    // A row counts once it has b0 and b1. Row 0 has both, row 1 lacks b0 and row 2 lacks b1, which
    // leaves bit 0.
    EXPECT_EQ(item->GetKvDnMask(), 0b01);
    // Values beyond the pieces become undefined, and rows left empty at the end go.
    TDM_CatRadiators::SetKvDnValuesText(*item, 0, QStringLiteral("2"));
    // Rows 1 and 2 lose their b0. Row 1 still has the b1 of 0.5 and stays; row 2 has nothing left
    // and is dropped.
    EXPECT_EQ(item->KvDnRowCount(), 2);
    // Two rows give two separators, so one follows the last value too.
    EXPECT_EQ(TDM_CatRadiators::GetKvDnValuesText(*item, 1).count(QLatin1Char(';')), 2);

    // An empty piece counts as undefined, like "_", and keeps its place, so 1.2 lands in row 3 and
    // not in row 2.
    TDM_CatRadiators::SetConnValuesText(*item, 0, QStringLiteral("_;1.1;;1.2"));
    EXPECT_TRUE(IsUndefinedReal(item->GetConnRow(0)->Beta3));
    EXPECT_EQ(item->GetConnRow(1)->Beta3, 1.1);
    EXPECT_EQ(item->GetConnRow(3)->Beta3, 1.2);
    // Rows 1 and 3 have a value, hence bits 1 and 3. For connections Beta3 alone is enough to set
    // the bit.
    EXPECT_EQ(item->GetConnVariantsMask(), 0b1010);
    EXPECT_TRUE(TDM_CatRadiators::GetConnValuesText(*item, 0).startsWith(QStringLiteral("_;")));
}

// Sizes are separated by semicolons and their parts by "|", in the order element count, symbol,
// order number, valve index, Qcor, on order, removed. The test writes such a text from the item
// and then rebuilds the rows from another one.
TEST(CatRadiatorsModuleStaticTest, TheSizesTextRebuildsTheSizeRows)
{
    auto item = SectionalRadiator();
    item->GetSizeRow(0)->SetQcor(1.1);
    item->GetSizeRow(0)->SetNeedOrder(true);
    const QString text = TDM_CatRadiators::GetSizesText(*item);
    // The compared start ends at the 1 of the factor 1.1, so the decimal sign does not matter.
    EXPECT_TRUE(text.startsWith(QStringLiteral("4||T1/04||1"))) << text.toStdString();
    // Size 4 ends with "T" for on order and an empty part for removed. Size 6 has just its count
    // and its order number, with the other parts left empty between the bars.
    EXPECT_TRUE(text.contains(QStringLiteral("|T|;6||T1/06||||;"))) << text.toStdString();
    // Four pieces for three rows, since the blank one is skipped. The first has just a count, the
    // second has each part, and the last begins with a word instead of a number.
    TDM_CatRadiators::SetSizesText(*item, QStringLiteral("8; 12|A|x|2|1.05|t|T; ;kein|B|x"));
    ASSERT_EQ(item->SizeCount(), 3);
    EXPECT_EQ(item->GetSizeNel(0), 8);
    EXPECT_EQ(item->GetSizeRow(1)->GetSymbol(), QStringLiteral("A"));
    // The text had "x" in this place. The order number is written out for reading but not taken
    // back into the item.
    EXPECT_EQ(item->GetSizeRow(1)->GetD_CatSymbol(), QString());
    EXPECT_EQ(item->GetSizeRow(1)->GetDztInSeriesIndex(), 2);
    EXPECT_EQ(item->GetSizeRow(1)->GetQcor(), 1.05);
    // This came from a small "t" and the next one from a capital "T": both count as true.
    EXPECT_TRUE(item->GetSizeRow(1)->GetNeedOrder());
    EXPECT_TRUE(item->GetSizeRow(1)->GetRemoved());
    // A piece that is no number leaves the size number undefined; the blank piece gave no row.
    EXPECT_TRUE(IsUndefinedInt(item->GetSizeNel(2)));
    EXPECT_EQ(item->GetSizeRow(2)->GetSymbol(), QStringLiteral("B"));
}

// Compares the output of a size with that of the item, then takes away one condition after another
// until no output can be calculated.
TEST_F(CatRadiatorsModuleTest, TheOutputColumnsNeedUsableTemperatures)
{
    TDM_CatRadiators module;
    auto item = SectionalRadiator();
    const double itemOutput = module.ItemOutput(*item);
    ASSERT_FALSE(IsUndefinedReal(itemOutput));
    // The factor is first set to 1, so that plain is the uncorrected output to measure the 1.1
    // against.
    item->GetSizeRow(2)->SetQcor(1.0);
    const double plain = module.SizeOutput(*item, 2);
    item->GetSizeRow(2)->SetQcor(1.1);
    EXPECT_NEAR(module.SizeOutput(*item, 2), 1.1 * plain, 1e-9);
    EXPECT_NEAR(plain, itemOutput, 1e-9); // ten elements both
    EXPECT_GT(module.SizeFlow(*item, 2), 0);
    // Equal to the supply, so there is no temperature drop to calculate with.
    module.OptionReturn = 75;
    EXPECT_TRUE(IsUndefinedReal(module.ItemOutput(*item)));
    // Far enough below the supply, and still refused: the return also has a lower bound.
    module.OptionReturn = 20.3;
    EXPECT_TRUE(IsUndefinedReal(module.ItemOutput(*item)));
    // Back to a usable return, so that the undefined A1 alone explains the empty result below.
    module.OptionReturn = 65;
    item->SetA1(UndefReal);
    EXPECT_TRUE(IsUndefinedReal(module.ItemOutput(*item)));
}

// ------------------------------------------------------------------ pictures, blocks, documents

namespace {
TFileVerInfo &TestBlockFormat()
{
    // A static object, because its address is handed out to the block services and to the writing
    // of files and has to stay valid after the call. Both sides thus use the same format.
    static TFileVerInfo info({QStringLiteral("ZRGTSTBL1.00")}, true);
    return info;
}

// A small block catalogue file of stand-in items.
void WriteBlockCatalogue(const QString &file, const QStringList &symbols)
{
    TCat cat;
    for (const QString &symbol : symbols) {
        auto *item = new TCatDocItem();
        item->SetSymbol(symbol);
        cat.AddItem(item, true);
    }
    cat.SetNotLoaded(false);
    // Leaves just this helper if storing fails; the calling test goes on and then fails at its own
    // load or count.
    ASSERT_TRUE(cat.StoreToFile(file, &TestBlockFormat(), true));
}
} // namespace

// Follows the two picture and block catalogues through a missing file, a first load, a repeated
// load and a reopening of the radiator catalogues. The files are changed in between, so the counts
// tell which version was read.
TEST_F(CatRadiatorsModuleTest, PicturesAndBlocksLoadFromTheFilesTheirCataloguesName)
{
    TCatBlockServices services;
    services.BlockCatalogueFormat = [] { return &TestBlockFormat(); };
    // Made before the module and so undone after it: the format is there for as long as the module
    // lives.
    TScopedValue blocks(CatBlockServices(), services);
    TDM_CatRadiators module;
    EXPECT_EQ(module.CatPictures->GetFileName(), QStringLiteral("Grzejniki_Obrazki.sbl"));
    EXPECT_EQ(module.CatBlocks->GetFileName(), QStringLiteral("Grzejniki.sbl"));
    // Neither file is there: nothing loads, and the loads say so.
    EXPECT_FALSE(module.LoadRadiatorPictures());
    EXPECT_FALSE(module.LoadRadiatorBlocks());
    EXPECT_EQ(module.CatPictures->GetCount(), 0);

    WriteBlockCatalogue(Path(QStringLiteral("data/Grzejniki_Obrazki.sbl")), {QStringLiteral("AB"), QStringLiteral("CD")});
    // A block catalogue named otherwise is loaded from the file it names, the user's copy first.
    module.CatBlocks->SetFileName(QStringLiteral("Eigene_Bloecke.sbl"));
    // The same name is written to both folders with different contents, one item here and two in
    // the user's folder. The count of 2 further down thus shows which copy was loaded.
    WriteBlockCatalogue(Path(QStringLiteral("data/Eigene_Bloecke.sbl")), {QStringLiteral("ALT")});
    // The folder has to exist before a file can be stored in it.
    QDir().mkpath(Path(QStringLiteral("user")));
    WriteBlockCatalogue(Path(QStringLiteral("user/Eigene_Bloecke.sbl")), {QStringLiteral("PLY22"), QStringLiteral("CZL600")});
    EXPECT_TRUE(module.LoadRadiatorPictures());
    EXPECT_TRUE(module.LoadRadiatorBlocks());
    EXPECT_EQ(module.CatPictures->GetCount(), 2);
    EXPECT_NE(module.CatPictures->FindBySymbol(QStringLiteral("cd"), true), nullptr);
    // The full pictures replace the index, so the same picture is not held twice.
    EXPECT_EQ(module.IndCatPictures->GetCount(), 0) << "the index is emptied";
    ASSERT_EQ(module.CatBlocks->GetCount(), 2);
    EXPECT_NE(module.CatBlocks->FindBySymbol(QStringLiteral("PLY22"), true), nullptr);
    EXPECT_EQ(module.CatBlocks->GetFileName(), QStringLiteral("Eigene_Bloecke.sbl")) << "the name stays";

    // Loaded once: a second load keeps what is there.
    WriteBlockCatalogue(Path(QStringLiteral("data/Grzejniki_Obrazki.sbl")), {QStringLiteral("EF")});
    EXPECT_TRUE(module.LoadRadiatorPictures());
    // The file now holds the single item EF. Two pictures mean that it was not read again.
    EXPECT_EQ(module.CatPictures->GetCount(), 2);

    // Opening the catalogues opens the pictures' index and empties the pictures; the next picture
    // load reads them in full again.
    WriteCatalogue(RadiatorCatalogueVerInfo());
    module.LoadRadiatorCatalogues(true, true);
    // Reopening turns the state round: the index is filled with the one item now in the file, and
    // the full catalogue is empty until pictures are loaded.
    EXPECT_EQ(module.CatPictures->GetCount(), 0);
    EXPECT_EQ(module.IndCatPictures->GetCount(), 1);
    EXPECT_TRUE(module.LoadRadiatorPictures());
    // One item instead of two: this load read the file as it was rewritten.
    EXPECT_EQ(module.CatPictures->GetCount(), 1);
    EXPECT_EQ(module.IndCatPictures->GetCount(), 0);
}

namespace {
// A picture drawn as a block.
class TPictureBlock : public TSDPCatItem, public ICatBlockItem {
public:
    explicit TPictureBlock(const QString &symbol) { SetSymbol(symbol); }
    // The test asks just whether an item can be drawn as a block, so a unit square and an empty
    // drawing are enough.
    QRectF PictureExtents() const override { return QRectF(0, 0, 1, 1); }
    void DrawPicture(QPainter &, const QRectF &) const override {}
};
} // namespace

// Puts one item that is a block and one that is not into the pictures and looks both up by symbol.
// No file is needed, as the items are added directly.
TEST_F(CatRadiatorsModuleTest, APictureIsGivenAsItsBlock)
{
    TDM_CatRadiators module;
    auto *block = new TPictureBlock(QStringLiteral("AB"));
    module.CatPictures->AddItem(block, true);
    auto *plain = new TCatDocItem();
    plain->SetSymbol(QStringLiteral("TEXT"));
    module.CatPictures->AddItem(plain, true);
    // " ab " shows that blanks and the case of letters are ignored. TEXT is in the catalogue but
    // is no block, so it gives null just like XY, which is not there, and the empty symbol.
    const struct {
        const char *Symbol;
        TLinesItem *Expected;
    } cases[] = {{"AB", block}, {" ab ", block}, {"TEXT", nullptr}, {"XY", nullptr}, {"", nullptr}};
    for (const auto &c : cases)
        EXPECT_EQ(module.GetPictureBlock(QString::fromLatin1(c.Symbol)), c.Expected) << c.Symbol;
}

// Writes one document catalogue for radiators and one for valves, loads them into their indexes,
// and asks for the documents first through the module and then through the items themselves.
TEST_F(CatRadiatorsModuleTest, DocumentsOfRadiatorsAndBuiltInValvesAreFoundByTheirSymbol)
{
    WriteCatalogue(RadiatorCatalogueVerInfo());
    WriteValves();
    TRadiatorCatalogueServicesScope services(FakeValveServices());
    TDM_CatRadiators module;
    module.LoadRadiatorCatalogues(true, true);
    // Writes a file with one viewer item that holds one document. The viewer carries the symbol of
    // the radiator or valve, and this symbol is what connects the two; the caption serves to
    // recognise the document later.
    const auto writeDocs = [this](const QString &name, const QString &symbol, const QString &caption) {
        TCat docs;
        auto *viewer = new TCatDocViewerItem();
        viewer->SetSymbol(symbol);
        auto *doc = new TDocItem();
        doc->SetCaption(caption);
        viewer->AddDocItem(doc);
        docs.AddItem(viewer, true);
        docs.SetNotLoaded(false);
        ASSERT_TRUE(docs.StoreToFile(Path(name), &DocCatalogueFileVerInfo(), true));
    };
    writeDocs(QStringLiteral("docs.cdoc"), QStringLiteral("PLY22"), QStringLiteral("Datenblatt"));
    writeDocs(QStringLiteral("ventile.cdoc"), QStringLiteral("VK-EINSATZ"), QStringLiteral("Einbau"));
    TCatItem *found = nullptr;
    // The files are on disk by now but not loaded into the indexes, and the search does not open
    // them by itself.
    EXPECT_FALSE(module.FindRadiatorDocs(QStringLiteral("PLY22"), found)) << "no documents yet";
    EXPECT_EQ(found, nullptr);
    ASSERT_TRUE(module.IndCatDoc->LoadFromFile(Path(QStringLiteral("docs.cdoc")), &DocCatalogueFileVerInfo(), true, true));
    // The index is refreshed after loading and before the first search.
    module.IndCatDoc->RefreshIndex();
    ASSERT_TRUE(
        module.IndCatDztDoc->LoadFromFile(Path(QStringLiteral("ventile.cdoc")), &DocCatalogueFileVerInfo(), true, true));
    module.IndCatDztDoc->RefreshIndex();

    ASSERT_TRUE(module.FindRadiatorDocs(QStringLiteral(" ply22 "), found));
    EXPECT_EQ(found->GetSymbol(), QStringLiteral("PLY22"));
    EXPECT_EQ(found->GetOwnerCat(), module.TempCatDoc) << "kept in the cache";
    // This radiator is in the catalogue but has no documents, so a known symbol alone is not
    // enough.
    EXPECT_FALSE(module.FindRadiatorDocs(QStringLiteral("CZL600"), found));
    EXPECT_FALSE(module.FindRadiatorDocs(QString(), found));
    EXPECT_FALSE(module.FindBuiltInValveDocs(QStringLiteral("PLY22"), found)) << "the valves have their own";
    ASSERT_TRUE(module.FindBuiltInValveDocs(QStringLiteral("vk-einsatz"), found));

    // The catalogues' items answer their document requests from them.
    auto *panel = Find<TCatRadiatorItem>(module, QStringLiteral("PLY22"));
    ASSERT_NE(panel, nullptr);
    // The item gives the documents stored under its own symbol, and null when there are none, as
    // for CZL600 below.
    TObjectCollection *docs = panel->GetDocItems();
    ASSERT_NE(docs, nullptr);
    ASSERT_EQ(docs->Count(), 1);
    EXPECT_EQ(docs->ItemAs<TDocItem>(0)->GetCaption(), QStringLiteral("Datenblatt"));
    EXPECT_EQ(Find<TCatRadiatorItem>(module, QStringLiteral("CZL600"))->GetDocItems(), nullptr);
    TCatItem *valve = nullptr;
    ASSERT_TRUE(module.FindBuiltInValveByDisplaySymbol(QStringLiteral("VK-EINSATZ"), valve));
    ASSERT_NE(valve->GetDocItems(), nullptr);
    EXPECT_EQ(valve->GetDocItems()->ItemAs<TDocItem>(0)->GetCaption(), QStringLiteral("Einbau"));
}

// ------------------------------------------------------------------ selection windows

TEST_F(CatRadiatorsModuleTest, SelectionWindowsHandBackTheChosenSymbolAndResetTheCurrentItem)
{
    // The windows are replaced by a function that notes how it was called and gives a prepared
    // answer. Four cases check what is handed back; then two fields are shown to open the same
    // windows.
    WriteCatalogue(RadiatorCatalogueVerInfo());
    WriteValves();
    TRadiatorCatalogueServicesScope services(FakeValveServices());
    TDM_CatRadiators module;
    module.LoadRadiatorCatalogues(true, true);
    // The first three members take down what the window was given, the last two are the answer it
    // will give. Assigning {} brings the defaults back, an accepted window among them.
    struct {
        int Runs = 0;
        QString Start;
        TCustomCat *Cat = nullptr;
        int Result = KCatOk;
        QString Chosen;
    } window;
    const auto runner = [&window](TCatDlg &dlg, const QString &symbol) {
        ++window.Runs;
        window.Start = symbol;
        window.Cat = dlg.GetCat();
        return TCatWindowRun{window.Result, window.Chosen};
    };
    // Both kinds of window are replaced, so the test holds whichever of them the module opens. The
    // decltype turns the lambda into the type of the runner.
    TScopedValue simple(CatWindowRunners().Simple, decltype(TCatWindowRunners::Simple)(runner));
    TScopedValue extended(CatWindowRunners().Extended, decltype(TCatWindowRunners::Extended)(runner));

    // A cancelled window must leave the symbol it started with, even if something was marked in
    // it: the second case has PLY22 chosen and still expects CZL600.
    const struct {
        const char *Name;
        bool Valve;
        int Result;
        const char *Chosen;
        bool Expected;
        const char *Out;
    } cases[] = {
        {"radiator chosen", false, KCatOk, "PLY22", true, "PLY22"},
        {"radiator cancelled", false, KCatCancel, "PLY22", false, "CZL600"},
        {"valve chosen", true, KCatOk, "VK-EINSATZ", true, "VK-EINSATZ"},
        {"valve cancelled", true, KCatCancel, "", false, "CZL600"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        window = {};
        window.Result = c.Result;
        window.Chosen = QString::fromLatin1(c.Chosen);
        TCustomCat *cat = c.Valve ? static_cast<TCustomCat *>(module.CatDzt) : module.Cat();
        // A current item other than the first, which a catalogue without one answers.
        TCatItem *current = nullptr;
        if (!c.Valve) {
            TCatItem *first = nullptr;
            ASSERT_TRUE(module.FindRadiatorByDisplaySymbol(QStringLiteral("PLY22"), first));
            ASSERT_TRUE(module.FindRadiatorByDisplaySymbol(QStringLiteral("CZL600"), current));
            // Takes whichever of the two is not at position 0. Once reset, the catalogue may
            // answer with its first item, and if that had been the current one the reset would not
            // show.
            current = cat->GetCatItem(0) == current ? first : current;
            cat->SetCurrentItem(current);
            ASSERT_EQ(cat->GetCurrentItem(), current);
        }
        QString out;
        const bool chosen = c.Valve ? module.SelectBuiltInValve(QStringLiteral("CZL600"), out)
                                    : module.SelectRadiator(QStringLiteral("CZL600"), out);
        EXPECT_EQ(window.Runs, 1);
        EXPECT_EQ(window.Start, QStringLiteral("CZL600"));
        ASSERT_NE(window.Cat, nullptr);
        // The window may work on the full catalogue or on its index; both belong to the right
        // kind.
        EXPECT_TRUE(window.Cat == cat || window.Cat == cat->GetIndCat()) << "the window of the right catalogue";
        EXPECT_EQ(chosen, c.Expected);
        EXPECT_EQ(out, QString::fromLatin1(c.Out));
        if (current)
            EXPECT_NE(cat->GetCurrentItem(), current) << "reset in any case";
    }

    // The built-in valve of a radiator and the members of a series are picked in these windows.
    const struct {
        TCustomQXField *Field;
        const char *Chosen;
        TCustomCat *Cat;
    } fields[] = {{module.ItemField("PF_DztSymbol"), "VK-EINSATZ", module.CatDzt},
                  {module.R_Series->FindFieldByName(QStringLiteral("PF_SeriesSymbol")), "PLY22", module.Cat()}};
    for (const auto &f : fields) {
        ASSERT_NE(f.Field, nullptr);
        SCOPED_TRACE(f.Field->objectName().toStdString());
        // Also clears the count and sets the answer back to accepted, after the cancelled window
        // of the previous pass.
        window = {};
        window.Chosen = QString::fromLatin1(f.Chosen);
        QString picked;
        ASSERT_TRUE(f.Field->PullDown(nullptr, QString(), 0, 0, 0, 0, [&picked](const QString &t) { picked = t; },
                                      nullptr));
        EXPECT_EQ(window.Runs, 1);
        EXPECT_TRUE(window.Cat == f.Cat || window.Cat == f.Cat->GetIndCat());
        EXPECT_EQ(picked, QString::fromLatin1(f.Chosen));
        // Help opens the same window; a cancelled window hands nothing back.
        window.Result = KCatCancel;
        // Emptied first, so that a text handed back by the cancelled window would show.
        picked.clear();
        f.Field->ShowHelp(nullptr, QStringLiteral("X"), [&picked](const QString &t) { picked = t; }, nullptr);
        // The count was not reset since the pull-down, so 2 means that help opened one more
        // window.
        EXPECT_EQ(window.Runs, 2);
        EXPECT_TRUE(picked.isEmpty());
    }
    // The symbols were chosen in windows throughout; no pull-down list was opened for them.
    EXPECT_TRUE(Lists.LookUps.isEmpty());
}

// Makes one module without the program's list of search fields and one with it, and compares what
// the dialogs offer.
TEST_F(CatRadiatorsModuleTest, TheWindowsSearchTheProgramsSearchFieldsOfRadiators)
{
    // Declared first, because the lambda below hands out its address and the modules must be gone
    // before it is.
    TLookUp fields;
    FillRadiatorSearchFields(fields);
    {
        // Without the program's search fields the windows offer their default.
        TScopedValue none(ProjectItemServices().SystemLookUp, decltype(TProjectItemServices::SystemLookUp)());
        // Made while the function is empty. The block ends both before the second module is made,
        // so the two do not mix.
        TDM_CatRadiators module;
        EXPECT_EQ(module.SLUp_CatSearchFields->GetCount(), 0);
        EXPECT_TRUE(module.CatDlg()->SearchFieldsLookUp.isEmpty());
    }
    TScopedValue system(ProjectItemServices().SystemLookUp,
                        decltype(TProjectItemServices::SystemLookUp)([&fields](const QString &name) -> TCustomLookUp * {
                            return name == QStringLiteral("LUp_CatSearchFields") ? &fields : nullptr;
                        }));
    TDM_CatRadiators module;
    QList<qint32> ids;
    for (int i = 0; i < module.SLUp_CatSearchFields->GetCount(); ++i)
        ids << module.SLUp_CatSearchFields->GetItem(i)->GetId();
    // The order counts as well: id 20 stands at position 7, the entry that is checked in the
    // dialogs below.
    EXPECT_EQ(ids, (QList<qint32>{0, 1, 2, 3, 4, 5, 6, 20, 37, 38}));
    // The valve dialog is given the same fields as the two radiator dialogs.
    for (TCatDlg *dlg : {module.CatDlg(), module.IndCatDlg(), module.CatDztDlg}) {
        // Ends the test on a shorter list, since entry 7 is read next.
        ASSERT_EQ(dlg->SearchFieldsLookUp.size(), 10);
        EXPECT_EQ(dlg->SearchFieldsLookUp[7].Caption, QStringLiteral("Symbol des eingebauten Ventils"));
        EXPECT_EQ(dlg->SearchFieldsLookUp[7].Id, 20);
    }
}
