/*
 * Runs the fittings data module against three small catalogue files, for fittings, connections and
 * sets, which the fixture writes before each test. SetUp fills temporary catalogues, stores them
 * in the data folder, creates the two modules and has the fittings module load the files back, so
 * what the tests read has been through a store and a load. The tests then cover searching by
 * symbol, row limits, checks of typed diameters, creation of new items, the wiring of events and
 * dialogs, and the lookup of documents. Questions that would go to the user are answered by a
 * function put into NewItemChooser, which has to be set before an item is requested.
 */
#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/documents/CatDocItems.h"
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/modules/CatDlg.h"
#include "lib/messages/CheckResult.h"
#include "pipes/ConnectionDescriptors.h"
#include "pipes/PipesRegistration.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/SubLookUp.h"
#include "valves/ValvesRegistration.h"
#include "valves/fittings/CatConnItems.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatFittModule.h"

#include <QDir>
#include <QFile>

namespace {

// The open check is an EXPECT because a fatal gtest assertion can only stand in a function
// returning void. When opening fails the result is an empty array, but the test is already marked
// as failed, so two unreadable files can't pass as equal.
QByteArray FileBytes(const QString &name)
{
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// A fitting with one nominal diameter per row.
TCatFittDn1Item *Fitting(const QString &symbol, std::initializer_list<qint32> dns)
{
    // Nothing here deletes the item; each caller hands it to a catalogue with AddItem.
    auto *item = new TCatFittDn1Item;
    item->SetSymbol(symbol);
    item->SetDescription(QStringLiteral("Fitting ") + symbol);
    item->SetConnType(1, 105);
    for (const qint32 dn : dns) {
        auto *row = new TFittDn1Item;
        // The row holds the index of the diameter, not the millimetres, so every given value has
        // to be a nominal diameter known to IndexOfNominalDn.
        row->SetDn1Index(IndexOfNominalDn(dn));
        // Each row gets a symbol of its own, for example MUFFE-15 and MUFFE-20 for the fitting
        // MUFFE with {15, 20}.
        row->SetCatSymbol(symbol + QLatin1Char('-') + QString::number(dn));
        item->AddRow(row);
    }
    item->Compact();
    return item;
}

class CatFittModuleTest : public CatalogueFoldersTest {
protected:
    // A failed ASSERT in here makes gtest skip the test body but still run TearDown, which copes
    // because resetting an empty unique_ptr does nothing.
    void SetUp() override
    {
        RegisterPipesClasses();
        RegisterValvesClasses();

        TCat fittings;
        // With sorting off, T-STÜCK is put in ahead of MUFFE, against the alphabet. The two
        // fittings share diameter 15 but differ in 25 and 20, which the diameter checks rely on.
        fittings.SetSorted(false);
        fittings.AddItem(Fitting(QStringLiteral("T-STÜCK"), {15, 25}), false);
        fittings.AddItem(Fitting(QStringLiteral("MUFFE"), {15, 20}), false);
        ASSERT_TRUE(fittings.StoreToFile(DataFile(QStringLiteral("Ksztaltki.fit")), &FittingCatalogueVerInfo(), true));
        TCat conns;
        auto *conn = new TCatConnItem;
        conn->SetSymbol(QStringLiteral("PRESS"));
        conn->SetConnSymbol2(QStringLiteral("MUFFE"));
        conns.AddItem(conn, false);
        ASSERT_TRUE(conns.StoreToFile(DataFile(QStringLiteral("Polaczenia.con")), &ConnectionCatalogueVerInfo(), true));
        TCat sets;
        auto *set = new TCatWaterSupplyRecApproachSetItem;
        set->SetSymbol(QStringLiteral("ANSCHLUSS"));
        set->SetTyp(5);
        set->CommonComponents().Insert(-1, new TSetItem(QStringLiteral("ROSETTE")), set);
        sets.AddItem(set, false);
        ASSERT_TRUE(sets.StoreToFile(DataFile(QStringLiteral("Zestawy.set")), &SetCatalogueVerInfo(), true));

        Valves = std::make_unique<TDM_CatDzt>();
        Module = std::make_unique<TDM_CatFitt>();
        // With true the files end up in the Ind catalogues, which is where the first test counts
        // them. The editable Cat becomes the materials catalogue only after LoadCatalogue(false).
        Module->LoadCatalogues(true);
    }
    void TearDown() override
    {
        // The modules go in the reverse order of their creation, so the valve module exists for
        // the whole life of the fittings module.
        Module.reset();
        Valves.reset();
    }

    // No test uses Valves directly; it only has to be declared before Module so that default
    // destruction would keep the same order as TearDown.
    std::unique_ptr<TDM_CatDzt> Valves;
    std::unique_ptr<TDM_CatFitt> Module;
};

} // namespace

TEST_F(CatFittModuleTest, TheThreeCatalogueFilesLoad)
{
    EXPECT_EQ(Module->IndCat()->GetCount(), 2);
    EXPECT_EQ(Module->IndCatConn()->GetCount(), 1);
    EXPECT_EQ(Module->IndCatSet()->GetCount(), 1);

    TCatItem *item = nullptr;
    // The file holds PRESS, so a hit for the lower-case spelling shows that the search ignores
    // case.
    ASSERT_TRUE(Module->FindConnItem(QStringLiteral("press"), item));
    ASSERT_NE(dynamic_cast<TCatConnItem *>(item), nullptr);
    EXPECT_EQ(static_cast<TCatConnItem *>(item)->GetConnSymbol2(), QStringLiteral("MUFFE"));
    ASSERT_TRUE(Module->FindSetItem(QStringLiteral("ANSCHLUSS"), item));
    auto *set = dynamic_cast<TCatWaterSupplyRecApproachSetItem *>(item);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetTyp(), 5);
    // An empty symbol is reported as not found, even though item still points at the set from the
    // search before.
    EXPECT_FALSE(Module->FindSetItem(QString(), item));

    // The edited fittings catalogue is the one the materials search, and it writes back unchanged.
    EXPECT_EQ(Module->GetMaterialsCatalogue(), static_cast<TCustomCat *>(Module->IndCat()));
    // Loading with false switches the materials search from IndCat to Cat. It has to come before
    // StoreCatalogue, whose output under user/ is then compared byte for byte with the file SetUp
    // wrote; hex text keeps a mismatch readable.
    Module->LoadCatalogue(false);
    EXPECT_EQ(Module->GetMaterialsCatalogue(), static_cast<TCustomCat *>(Module->Cat()));
    ASSERT_TRUE(Module->StoreCatalogue());
    EXPECT_EQ(ToHex(FileBytes(Path(QStringLiteral("user/Ksztaltki.fit")))),
              ToHex(FileBytes(DataFile(QStringLiteral("Ksztaltki.fit")))));
}

TEST_F(CatFittModuleTest, FindFittItemPrefersTheChainedCatalogue)
{
    // Both catalogues hold a MUFFE, this one with diameter 32 and the stored one with 15 and 20,
    // so comparing the pointer with own tells which catalogue answered.
    TCat chained;
    TCatFittDn1Item *own = Fitting(QStringLiteral("MUFFE"), {32});
    chained.AddItem(own, false);
    Module->Cat()->SetNextCat(&chained);
    TCatItem *item = nullptr;
    ASSERT_TRUE(Module->FindFittItem(QStringLiteral("muffe"), item));
    EXPECT_EQ(item, own);
    // T-STÜCK is missing from the chained catalogue, so the search has to go on to the loaded one
    // instead of stopping at the first.
    ASSERT_TRUE(Module->FindFittItem(QStringLiteral("T-STÜCK"), item));
    EXPECT_NE(item, nullptr);
    // A symbol of blanks only counts as no symbol and finds nothing.
    EXPECT_FALSE(Module->FindFittItem(QStringLiteral(" "), item));
    // Once unlinked, the same symbol must lead to the loaded fitting again. The link must not
    // outlast this test either, since chained is a local while the module lives on until TearDown.
    Module->Cat()->SetNextCat(nullptr);
    ASSERT_TRUE(Module->FindFittItem(QStringLiteral("MUFFE"), item));
    EXPECT_NE(item, own);
}

TEST_F(CatFittModuleTest, OneDiameterFittingsTakeAtMost32Rows)
{
    TCatFittDn1Item one;
    // The loop runs up to the module's constant, while the count checked afterwards is the literal
    // 32, so a changed constant makes the test fail. The 33rd insertion returns null and leaves
    // the count at 32.
    for (int i = 0; i < TDM_CatFitt::KMaxDn1Rows; ++i)
        ASSERT_NE(Module->InsertDn1Row(one), nullptr) << i;
    EXPECT_EQ(Module->InsertDn1Row(one), nullptr);
    EXPECT_EQ(one.GetDnCount(), 32);

    TCatFittDn2Item two;
    // Forty rows exceed the limit of the one-diameter fittings, which shows that it doesn't apply
    // to fittings with two diameters.
    for (int i = 0; i < 40; ++i)
        ASSERT_NE(Module->InsertDn2Row(two), nullptr);
    EXPECT_EQ(two.GetDnCount(), 40);
    EXPECT_NE(dynamic_cast<TFittDn2Item *>(two.GetRow(0)), nullptr);
}

TEST_F(CatFittModuleTest, SetElementDiametersAreCheckedAgainstTheirFitting)
{
    // A result of 0 accepts the text and 5 rejects it. An empty message means that the message
    // isn't compared, as for "1x", where only the rejection counts.
    struct Case {
        const char *symbol;
        const char *dn;
        quint8 result;
        const char *message;
    };
    // T-STÜCK has rows for 15 and 25, so 20 is refused although MUFFE has it. An empty diameter
    // passes even without a symbol; a missing or unknown symbol becomes an error once a diameter
    // is given.
    const Case cases[] = {
        {"T-STÜCK", "", 0, ""},
        {"T-STÜCK", "15", 0, ""},
        {"t-stück", "25", 0, ""},
        {"T-STÜCK", "20", 5, "Für die Armatur !BT-STÜCK!b wurde der unkorrekte Nenndurchmesser eingegeben dn = 20 [mm]."},
        {"", "15", 5, "Das Katalogsymbol der Armatur wurde nicht eingegeben."},
        {"", "", 0, ""},
        {"NICHTS", "15", 5, "Die Armatur mit dem Symbol !BNICHTS!b ist nicht Armaturenkatalog enthalten."},
        {"T-STÜCK", "1x", 5, ""},
    };
    for (const Case &c : cases) {
        // The result is cleared for each case so that a message left by the previous one can't
        // satisfy the comparison.
        ClearCheckResult();
        const quint8 result = Module->CheckSetItemDnText(QString::fromUtf8(c.symbol), 1, QString::fromUtf8(c.dn), false);
        EXPECT_EQ(result, c.result) << c.symbol << " " << c.dn;
        if (*c.message)
            EXPECT_EQ(LastCheckResult().Message, QString::fromUtf8(c.message)) << c.symbol << " " << c.dn;
    }
    EXPECT_EQ(Module->SetItemDnIndex(QStringLiteral("T-STÜCK"), 1, QStringLiteral("25")), IndexOfNominalDn(25));
    // 255 is the answer when the fitting has no row for the diameter; 20 is a valid nominal
    // diameter, just not one of T-STÜCK.
    EXPECT_EQ(Module->SetItemDnIndex(QStringLiteral("T-STÜCK"), 1, QStringLiteral("20")), 255);
}

TEST_F(CatFittModuleTest, NewItemsByKind)
{
    // The order is that of the rows offered by the chooser: row n must create the class at
    // position n, so a new kind has to be added at the same place in both.
    const char *const classes[] = {"TCatFittDn0Item",     "TCatFittDn1Item",     "TCatFittDn2Item",
                                   "TCatFittDn3Item",     "TCatFittManifoldItem", "TCatFittSetDn2Item",
                                   "TCatFittSetDn3Item",  "TCatFittSeriesItem"};
    for (qint32 row = 0; row < 8; ++row) {
        // The function takes the place of the selection dialog and answers with the row under
        // test, checking on the way what the user would have been shown.
        Module->NewItemChooser = [row](const QString &caption, const QList<TNewCatItemRow> &rows) {
            EXPECT_EQ(caption, QStringLiteral("Nowa kształtka"));
            EXPECT_EQ(rows.size(), 8);
            return row;
        };
        // The new item already names Cat as its owner catalogue but hasn't been added to it, so
        // the test has to delete it.
        std::unique_ptr<TCatItem> item(Module->CatGetNewItem());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->ClassType().ClassName(), QString::fromLatin1(classes[row]));
        EXPECT_EQ(item->GetOwnerCat(), static_cast<TCustomCat *>(Module->Cat()));
    }
    // A negative row means that nothing was chosen, and no item is created. This chooser stays in
    // place below, where connections and sets are still created, so those two don't depend on it.
    Module->NewItemChooser = [](const QString &, const QList<TNewCatItemRow> &) { return -1; };
    EXPECT_EQ(Module->CatGetNewItem(), nullptr);
    std::unique_ptr<TCatItem> conn(Module->CatConnGetNewItem());
    EXPECT_NE(dynamic_cast<TCatConnItem *>(conn.get()), nullptr);
    std::unique_ptr<TCatItem> set(Module->CatSetGetNewItem());
    EXPECT_NE(dynamic_cast<TCatWaterSupplyRecApproachSetItem *>(set.get()), nullptr);
    EXPECT_EQ(set->GetOwnerCat(), static_cast<TCustomCat *>(Module->CatSet()));
}

// The fitting editor offers no extended type that loading would drop.
TEST_F(CatFittModuleTest, TypeFieldOffersOnlyTypesThatSurviveLoading)
{
    TSubLookUp *offered = Module->SLUp_FittingTypesExt;
    ASSERT_NE(offered, nullptr);
    // The extended type field has to use this very lookup, otherwise the checks of its codes would
    // say nothing about what the editor offers.
    EXPECT_EQ(Module->PF_TypExt->LookUp(), static_cast<TCustomLookUp *>(offered));
    for (const qint32 code : {21, 27, 33, 1, 10009})
        EXPECT_TRUE(offered->HasId(code)) << code;
    // The limit isn't a plain range: 10009 is offered, while 10000 below it and 10015 above it are
    // not.
    for (const qint32 code : {10015, 12117, 10000, 11043})
        EXPECT_FALSE(offered->HasId(code)) << code;
}

// Each catalogue's insert commands make the item of its kind and insertion is always allowed; the
// connection and set catalogues have their own dialogs.
TEST_F(CatFittModuleTest, CataloguesHaveTheirEventsAndDialogs)
{
    // Row 1 is the one-diameter fitting, which is why the first case expects TCatFittDn1Item. The
    // other two catalogues create their items whatever the chooser says.
    Module->NewItemChooser = [](const QString &, const QList<TNewCatItemRow> &) { return 1; };
    struct Case {
        TCat *Cat;
        const char *Class;
    };
    for (const Case &c : {Case{Module->Cat(), "TCatFittDn1Item"}, Case{Module->CatConn(), "TCatConnItem"},
                          Case{Module->CatSet(), "TCatWaterSupplyRecApproachSetItem"}}) {
        // This stops the test if no handler is set, because the handler is called right after.
        ASSERT_TRUE(c.Cat->OnGetNewItem) << c.Class;
        TCatItem *made = nullptr;
        c.Cat->OnGetNewItem(c.Cat, made);
        std::unique_ptr<TCatItem> item(made);
        ASSERT_NE(item, nullptr) << c.Class;
        EXPECT_EQ(item->ClassType().ClassName(), QString::fromLatin1(c.Class));
        EXPECT_EQ(item->GetOwnerCat(), static_cast<TCustomCat *>(c.Cat));
        // Starting from false makes sure that the permission comes from the handler, which has to
        // grant it even without a current item.
        bool canDoIt = false;
        c.Cat->OnInsertItemQuery(c.Cat, nullptr, canDoIt);
        EXPECT_TRUE(canDoIt) << c.Class;
        EXPECT_TRUE(c.Cat->CanLoadItems() && c.Cat->CanStoreItems()) << c.Class;
    }
    // The editable catalogues and their Ind counterparts are wired to separate dialogs, so each
    // pair is checked on its own.
    EXPECT_EQ(Module->CatConn()->GetEditCatDlg(), Module->CatConnDlg);
    EXPECT_EQ(Module->IndCatConn()->GetSelectCatDlg(), Module->IndCatConnDlg);
    EXPECT_EQ(Module->CatConnDlg->GetListCaption(), QString::fromUtf8("Symbole połączeń"));
    EXPECT_EQ(Module->CatSet()->GetEditCatDlg(), Module->CatDlgSet);
    EXPECT_EQ(Module->IndCatSet()->GetViewCatDlg(), Module->IndCatDlgSet);
    EXPECT_EQ(Module->IndCatDlgSet->GetHelpContext(), 62501);
    EXPECT_EQ(Module->CatDlgSet->GetListCaption(), QString::fromUtf8("Symbole zestawów"));
    EXPECT_EQ(Module->CatSet()->GetCatManagerDlg(), Module->CatManDlgSet);
    EXPECT_EQ(Module->IndCatSet()->GetCatManagerDlg(), Module->IndCatManDlgSet);
    EXPECT_EQ(Module->CatManDlgSet->GetCaption(), QStringLiteral("Garnituren"));
    EXPECT_EQ(Module->IndCatManDlgSet->GetSelNoLimit(), 48);
    Module->NewItemChooser = nullptr;
}

// The documents of a fitting, a connection element or a set come from the documentation items of
// its own catalogue kind.
TEST_F(CatFittModuleTest, DocumentsComeFromTheDocumentationItemsOfTheKind)
{
    const auto docItem = [](const QString &symbol) {
        auto *entry = new TCatDocViewerItem;
        entry->SetSymbol(symbol);
        entry->AddDocItem(new TDocItem);
        return entry;
    };
    auto *fittingDocs = docItem(QStringLiteral("MUFFE"));
    auto *connDocs = docItem(QStringLiteral("PRESS"));
    Module->TempCatDoc->AddItem(fittingDocs, true);
    Module->TempCatConnDoc->AddItem(connDocs, true);
    auto *fitting = Fitting(QStringLiteral("MUFFE"), {15});
    Module->Cat()->AddItem(fitting, true);
    auto *conn = new TCatConnItem;
    conn->SetSymbol(QStringLiteral("PRESS"));
    Module->CatConn()->AddItem(conn, true);
    auto *set = new TCatWaterSupplyRecApproachSetItem;
    // The set deliberately carries the symbol of the documented fitting. Getting null for it shows
    // that a matching symbol in another kind's documentation is not used.
    set->SetSymbol(QStringLiteral("MUFFE"));
    Module->CatSet()->AddItem(set, true);
    // Pointers are compared, so the fitting must give out the list of the documentation entry
    // itself, not an equal copy.
    EXPECT_EQ(fitting->GetDocItems(), fittingDocs->GetDocItems());
    EXPECT_EQ(conn->GetDocItems(), connDocs->GetDocItems());
    EXPECT_EQ(set->GetDocItems(), nullptr) << "the sets have their own documentation items";
    TCatItem *found = nullptr;
    Module->IndCatConnDoc->OnFindCatItemEx(QStringLiteral("press"), QString(), found);
    EXPECT_EQ(found, connDocs);
    // At this point found still holds the connection entry, so the handler has to reset it to null
    // when it finds nothing.
    Module->IndCatSetDoc->OnFindCatItemEx(QStringLiteral("PRESS"), QString(), found);
    EXPECT_EQ(found, nullptr);
}
