/*
 * Drives the valve catalogue module and the fittings module against small catalogue files in a
 * temporary folder and checks look-ups, pull-downs, dialogs, settings and stored bytes. The
 * fixture stores a five-item Armatura.dzt and then makes both modules; tests that need other
 * valves overwrite that file before the module reads it. Much of the state involved is global,
 * such as the decimal separator, the last check result, the list opener and the valve options.
 * Scope objects or explicit resets keep the replacements from outliving what they refer to. The
 * last test uses no fixture and needs a process in which no valve module is alive.
 */
#include "CatalogueTestFolders.h"
#include "OpenedLookUpLists.h"
#include "TestSupport.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/ReplaceItems.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "pipes/PipeSeams.h"
#include "pipes/PipeValveModules.h"
#include "pipes/PipesRegistration.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/record/FieldCatalogue.h"
#include "valves/modules/CatDztItemRecords.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/LookUpListOpener.h"
#include "records/lookups/SubLookUp.h"
#include "valves/fittings/CatConnItems.h"
#include "valves/kinds/CatDztDnItemsItem.h"
#include "valves/items/CatDztItem0.h"
#include "valves/kinds/CatDztRKvItem.h"
#include "valves/kinds/CatDztSeriesItem.h"
#include "valves/modules/CatDztModule.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/modules/CatFittModule.h"
#include "valves/placed/DatDZTCommon.h"
#include "valves/placed/PlacedValveServices.h"
#include "valves/items/ValveCatalogueOptions.h"
#include "valves/modules/ValveDrawingServices.h"
#include "valves/ValvesRegistration.h"
#include "rooms/groups/DatRoomGroups.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "SettingsTestCatalogues.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/coils/UFSettingsCatalogueSeam.h"
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/elements/CatUFLayerElementItems.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/systems/CatUFSystemItem.h"

#include <QDir>
#include <QFile>

namespace {

// Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value. If the file
// does not open, the failure is recorded and the caller gets an empty array.
QByteArray FileBytes(const QString &name)
{
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Builds a valve with a single diameter row whose catalogue symbol is derived from the item's:
// "KUGEL B" gets the row "KUGEL B-15". The producer is "Hersteller" unless the caller sets
// another. The caller owns the result until it releases it into a catalogue.
std::unique_ptr<TCatDztKvItem> KvValve(const QString &symbol, qint32 typ, double kv)
{
    auto item = std::make_unique<TCatDztKvItem>();
    item->SetSymbol(symbol);
    item->SetDescription(QStringLiteral("Ventil ") + symbol);
    item->SetProducer(QStringLiteral("Hersteller"));
    item->SetTyp(typ);
    auto *row = static_cast<TDztKvDNItem *>(item->InsertDnRow(0));
    row->SetKv(kv);
    row->SetCatSymbol(symbol + QStringLiteral("-15"));
    item->Compact();
    return item;
}

// Keeps the registered catalogues by name so that a test can compare pointers. The map does not
// own them, so an entry is valid only while the module that registered it lives. The other
// services do nothing.
class TRecordingDrawing : public TValveDrawingServices {
public:
    void RegisterPicturesCatalogue(const QString &name, TCustomCat *cat) override { Names.insert(name, cat); }
    bool CanEditActivePlan() const override { return false; }
    void ShowPictureReadOnly(QObject *, TLinesItem *) override {}
    QMap<QString, TCustomCat *> Names;
};

// The two modules over a temporary data folder holding the valve catalogue and the fittings.
class CatDztModuleTest : public CatalogueFoldersTest {
protected:
    // The classes are registered first, then the file is stored, and the modules come last. Of the
    // five items two carry an extended type: 10009 on type 9, which survives loading, and 10015 on
    // type 15, which does not.
    void SetUp() override
    {
        RegisterPipesClasses();
        RegisterValvesClasses();
        TCat cat;
        cat.SetSorted(false);
        // release() gives up the unique_ptr's ownership, so from here on the catalogue holds the
        // item and the test must not delete it.
        cat.AddItem(KvValve(QStringLiteral("ZAWÓR A"), 1, 2.5).release(), false);
        cat.AddItem(KvValve(QStringLiteral("KUGEL B"), 5, 6.3).release(), false);
        cat.AddItem(KvValve(QStringLiteral("ROZDZIEL RUR"), 33, 1).release(), false);
        auto kept = KvValve(QStringLiteral("TV REGLER"), 9, 1.6);
        kept->SetD_TypExt(10009);
        cat.AddItem(kept.release(), false);
        auto dropped = KvValve(QStringLiteral("HK VENTIL"), 15, 0.9);
        dropped->SetD_TypExt(10015);
        cat.AddItem(dropped.release(), false);
        // A failure here leaves SetUp before the modules exist. GoogleTest then skips the test
        // body but still runs TearDown, where resetting the empty pointers does no harm.
        ASSERT_TRUE(cat.StoreToFile(DataFile(QStringLiteral("Armatura.dzt")), &ValveCatalogueVerInfo(), true));
        Valves = std::make_unique<TDM_CatDzt>();
        Fittings = std::make_unique<TDM_CatFitt>();
    }
    // The modules go in the reverse order of their creation, the fittings first. Tests that make a
    // new valve module keep to this by resetting Fittings beforehand.
    void TearDown() override
    {
        Fittings.reset();
        Valves.reset();
    }

    // Starts the test from default options, which the module's settings fields write to. It is
    // declared before the modules, and since members are destroyed in reverse order it outlives
    // them.
    TValveCatalogueOptionsScope Options{TValveCatalogueOptions()};
    std::unique_ptr<TDM_CatDzt> Valves;
    std::unique_ptr<TDM_CatFitt> Fittings;
};

} // namespace

// ---------------------------------------------------------------------------- direct entries

TEST_F(CatDztModuleTest, DirectEntriesShowAsFormattedText)
{
    // notParsed is true for text that is no direct entry, such as a valve symbol or a prefix with
    // an unreadable number. A bare prefix counts as an entry with nothing to show. The prefix is
    // read in either case, and the number of decimals follows the size of the value: 2.5 shows as
    // 2.500, 250 as 250.00, while 349.6 Pa is rounded to 350.
    struct Case {
        const char *text;
        bool notParsed;
        const char *display;
    };
    const Case cases[] = {
        {"kv=", false, ""},
        {"KV=", false, ""},
        {"KV=2.5", false, "k!-V!==2.500 m!+3!-/h"},
        {"KV=250", false, "k!-V!==250.00 m!+3!-/h"},
        {"DP=350", false, "!^D!~p=350 Pa"},
        {"dp=349.6", false, "!^D!~p=350 Pa"},
        {"DZT=5", false, "!^z!~=5.0"},
        {"ZAWÓR A", true, ""},
        {"KV=abc", true, ""},
    };
    // The separator is global, so the old one is kept and put back at the end. The checks in
    // between are EXPECTs, which do not leave the test early and so cannot skip the restoring
    // call.
    const QChar separator = DecimalSeparator();
    SetDecimalSeparator(QLatin1Char('.'));
    for (const Case &c : cases) {
        // Both outputs start with wrong values, the opposite flag and "old", so a call that leaves
        // one of them untouched fails the check.
        bool notParsed = !c.notParsed;
        QString display = QStringLiteral("old");
        Valves->GetDirectEntryDisplayText(QString::fromUtf8(c.text), notParsed, display);
        EXPECT_EQ(notParsed, c.notParsed) << c.text;
        EXPECT_EQ(display, QString::fromUtf8(c.display)) << c.text;
    }
    // The values follow the program's decimal separator.
    SetDecimalSeparator(QLatin1Char(','));
    // The entry is still typed with a point while the separator is a comma: 2.5 is read all the
    // same, and just the output changes, to 2,500.
    bool notParsed = true;
    QString display;
    Valves->GetDirectEntryDisplayText(QStringLiteral("KV=2.5"), notParsed, display);
    EXPECT_EQ(display, QStringLiteral("k!-V!==2,500 m!+3!-/h"));
    SetDecimalSeparator(separator);
}

TEST_F(CatDztModuleTest, DirectEntryCheckAcceptsEntriesAndNamesTheFormsOtherwise)
{
    for (const char *good : {"", "  ", "KV=2", "dp=350", "DZT=5", "KV="}) {
        // A stale error code is planted before each entry. An accepted text must therefore clear
        // the shared result itself and not merely return 0. Blank text and a prefix without a
        // value are accepted too.
        LastCheckResult().SetCode(ckOutOfRange);
        EXPECT_EQ(Valves->CheckDirectEntryText(QString::fromLatin1(good), false), 0) << good;
        EXPECT_EQ(LastCheckResult().Code(), 0) << good;
    }

    ClearCheckResult();
    // Text without a known prefix gives code 5 and the message that lists the accepted forms.
    EXPECT_EQ(Valves->CheckDirectEntryText(QStringLiteral("ABC"), false), 5);
    EXPECT_EQ(LastCheckResult().Message, QStringLiteral("Geben Sie Werte in Form von: KV = 2, DZT = 5 oder DP = 350."));

    // A prefix with a value out of range keeps the parser's code and message.
    const QString forms = QStringLiteral("Geben Sie Werte in Form von: KV = 2, DZT = 5 oder DP = 350.");
    EXPECT_EQ(Valves->CheckDirectEntryText(QStringLiteral("KV=0.001"), false), ckOutOfRange);
    EXPECT_NE(LastCheckResult().Message, forms);
    // 0.001 is below the lower limit 0.01, and the shared result reports that limit along with the
    // code.
    EXPECT_DOUBLE_EQ(LastCheckResult().Min, 0.01);

    // A code left by an earlier check does not count.
    LastCheckResult().SetCode(ckOutOfRange);
    EXPECT_EQ(Valves->CheckDirectEntryText(QStringLiteral("XYZ"), false), 5);

    // The prefix is known here but the number is unreadable, so the code comes from reading the
    // value. The test fixes just that it is an error and that the general hint does not replace
    // its message.
    const quint8 zeta = Valves->CheckDirectEntryText(QStringLiteral("DZT=abc"), false);
    EXPECT_NE(zeta, 0);
    EXPECT_NE(LastCheckResult().Message, forms);
}

// ---------------------------------------------------------------------------- files

TEST_F(CatDztModuleTest, LoadedCatalogueKeepsOnlyTheThreeExtendedTypes)
{
    // Loading keeps 10009 as it was stored, while the item stored with 10015 comes back with its
    // plain type, 15. The first search also shows that symbols are found regardless of case.
    Valves->LoadCatalogues(true);
    TCatDztOrFittItem0 *item = nullptr;
    ASSERT_TRUE(Valves->FindDztCatItem(QStringLiteral("tv regler"), item));
    EXPECT_EQ(item->GetTypExt(), 10009);
    ASSERT_TRUE(Valves->FindDztCatItem(QStringLiteral("HK VENTIL"), item));
    EXPECT_EQ(item->GetTypExt(), 15);
    // item still points to HK VENTIL from the search before, so the null checked next shows that a
    // failed search clears the output pointer.
    EXPECT_FALSE(Valves->FindDztCatItem(QStringLiteral("  "), item));
    EXPECT_EQ(item, nullptr);
    EXPECT_FALSE(Valves->FindDztCatItem(QStringLiteral("UNBEKANNT"), item));
}

TEST_F(CatDztModuleTest, EditedCatalogueIsWrittenBackByteForByteAndServesTheMaterials)
{
    // Without extended types the file reads back unchanged.
    TCat cat;
    cat.SetSorted(false);
    cat.AddItem(KvValve(QStringLiteral("ZAWÓR A"), 1, 2.5).release(), false);
    cat.AddItem(KvValve(QStringLiteral("KUGEL B"), 5, 6.3).release(), false);
    // The fixture's file would not do for a byte comparison, because its extended type 10015 loads
    // as 15. This one replaces it before the module has read anything.
    ASSERT_TRUE(cat.StoreToFile(DataFile(QStringLiteral("Armatura.dzt")), &ValveCatalogueVerInfo(), true));

    EXPECT_EQ(Valves->GetMaterialsCatalogue(), static_cast<TCustomCat *>(Valves->IndCat()));
    // Two items instead of the fixture's five show that the module reads the file on first use and
    // not when it is made: the file was replaced after SetUp had created the module.
    EXPECT_EQ(Valves->IndCat()->GetCount(), 2);
    Valves->LoadEditableCatalogue(false);
    ASSERT_EQ(Valves->Cat()->GetCount(), 2);
    // The materials come from the indexed catalogue until the editable one is loaded, and from the
    // editable one afterwards. Code that keeps the earlier pointer would go on using the indexed
    // catalogue.
    EXPECT_EQ(Valves->GetMaterialsCatalogue(), static_cast<TCustomCat *>(Valves->Cat()));
    ASSERT_TRUE(Valves->StoreCatalogue());
    // The store goes to the user folder, so the file in the data folder is still there to compare
    // with. Hex text makes a difference readable in the failure message.
    EXPECT_EQ(ToHex(FileBytes(Path(QStringLiteral("user/Armatura.dzt")))),
              ToHex(FileBytes(DataFile(QStringLiteral("Armatura.dzt")))));
}

TEST_F(CatDztModuleTest, SelectPullDownListsTheTypesOfTheProducerElseOfEveryProducer)
{
    // Type 1 occurs with two producers, Hersteller and Andere, while types 5 and 33 belong to
    // Hersteller alone. This lets the cases tell filtering by producer from filtering by type.
    TCat cat;
    cat.SetSorted(false);
    cat.AddItem(KvValve(QStringLiteral("ZAWÓR A"), 1, 2.5).release(), false);
    cat.AddItem(KvValve(QStringLiteral("KUGEL B"), 5, 6.3).release(), false);
    auto other = KvValve(QStringLiteral("VENTIL C"), 1, 1.0);
    other->SetProducer(QStringLiteral("Andere"));
    cat.AddItem(other.release(), false);
    cat.AddItem(KvValve(QStringLiteral("ROZDZIEL RUR"), 33, 1).release(), false);
    ASSERT_TRUE(cat.StoreToFile(DataFile(QStringLiteral("Armatura.dzt")), &ValveCatalogueVerInfo(), true));
    Valves->LoadCatalogues(true);

    // The list is filtered by type and producer, and the producer is dropped if that leaves
    // nothing. For types 1 and 5 of "hersteller", matched regardless of case, KUGEL B and ZAWÓR A
    // remain; VENTIL C falls out by its producer and ROZDZIEL RUR by its type 33. "Niemand"
    // matches nothing, so type 1 is listed for both producers.
    const struct {
        QList<qint32> Types;
        const char *Producer;
        QStringList Expected;
    } cases[] = {
        {{1, 5}, "hersteller", {QStringLiteral("KUGEL B"), QStringLiteral("ZAWÓR A")}},
        {{1}, "Andere", {QStringLiteral("VENTIL C")}},
        // A producer without items of these types, or none, lists every producer's.
        {{1}, "Niemand", {QStringLiteral("VENTIL C"), QStringLiteral("ZAWÓR A")}},
        {{1, 33}, "", {QStringLiteral("ROZDZIEL RUR"), QStringLiteral("VENTIL C"), QStringLiteral("ZAWÓR A")}},
        // No item of the types: an empty list, not the whole catalogue.
        {{77}, "Hersteller", {}},
    };
    // The list drops down through the module's one look-up, and the choice comes back.
    TOpenedLookUpLists lists;
    // Both are references into lists, so they show the newest count and request after each opening
    // without being fetched again.
    int &opened = lists.Count;
    TLookUpListRequest &seen = lists.Last;
    EXPECT_EQ(Valves->findChildren<TCatLookUp *>(QStringLiteral("LUp_SelectPullDown")).size(), 1);
    QObject control;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Producer);
        QString chosen;
        Valves->ShowSelectPullDown(&control, QString(), c.Types, QString::fromUtf8(c.Producer),
                                   [&](const QString &symbol) { chosen = symbol; });
        EXPECT_EQ(seen.LookUp, Valves->LUp_SelectPullDown());
        QStringList captions;
        for (int i = 0; i < Valves->LUp_SelectPullDown()->Count(); ++i)
            captions << Valves->LUp_SelectPullDown()->GetItem(i)->GetCaption();
        // The order of the rows is not under test. Sorting makes the comparison independent of it,
        // so the expected lists must be written in this sorted order.
        captions.sort(Qt::CaseInsensitive);
        EXPECT_EQ(captions, c.Expected);
        ASSERT_TRUE(bool(seen.OnSetText));
        // The callback hands on the text it gets without looking it up in the list: KUGEL B comes
        // back even in the cases whose list does not hold it.
        seen.OnSetText(&control, QStringLiteral("KUGEL B"), QString());
        EXPECT_EQ(chosen, QStringLiteral("KUGEL B"));
    }
    // Five cases give five openings, so a list is opened even when it is empty, as for type 77.
    EXPECT_EQ(opened, 5);
}

TEST_F(CatDztModuleTest, RoomGroupsManifoldPullDownsListTheFlatManifoldsOfTheValveCatalogue)
{
    TCat cat;
    cat.SetSorted(false);
    // Types 31, 32 and 185 are the ones the pull-downs should offer; 33 and 1 are there to be left
    // out. Class template deduction turns the literals into const char pointers, which gives the
    // pairs one common type despite the different text lengths, as the braced list requires.
    for (const auto &[symbol, typ] : {std::pair{"WV 4", 31}, std::pair{"WV 6 MIT VENTILEN", 32},
                                      std::pair{"PAAR WV 8", 185}, std::pair{"ROHRVERTEILER", 33},
                                      std::pair{"ZAWÓR A", 1}})
        cat.AddItem(KvValve(QString::fromUtf8(symbol), typ, 1).release(), false);
    ASSERT_TRUE(cat.StoreToFile(DataFile(QStringLiteral("Armatura.dzt")), &ValveCatalogueVerInfo(), true));
    Valves->LoadCatalogues(true);

    TLookUpListRequest seen;
    // Replaces the global opener for the length of the test. The lambda writes to seen by
    // reference, so seen is declared first and is still alive when the scope ends.
    TScopedValue opener(LookUpListOpener(), TLookUpListOpener([&](const TLookUpListRequest &request) {
                            seen = request;
                        }));
    // A room groups module made after the registration shows the valve catalogue's list.
    TDM_DatRoomGroups groups;
    ASSERT_TRUE(bool(groups.ShowSelectList));
    QObject control;
    for (TCustomQXField *field : {static_cast<TCustomQXField *>(groups.PF_ManifofdDisplaySymbol),
                                  static_cast<TCustomQXField *>(groups.PF_UFManifofdDisplaySymbol)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // Cleared for each field, so that a pull-down that opens nothing cannot pass on the
        // request left by the previous one.
        seen = {};
        QString chosen;
        field->OnPullDown(&control, [&](const QString &symbol) { chosen = symbol; }, QString(), 0, 0, 0, 0);
        ASSERT_EQ(seen.LookUp, Valves->LUp_SelectPullDown());
        QStringList captions;
        for (int i = 0; i < seen.LookUp->Count(); ++i)
            captions << seen.LookUp->GetItem(i)->GetCaption();
        captions.sort();
        EXPECT_EQ(captions, (QStringList{QStringLiteral("PAAR WV 8"), QStringLiteral("WV 4"),
                                         QStringLiteral("WV 6 MIT VENTILEN")}));
        seen.OnSetText(&control, QStringLiteral("WV 4"), QString());
        EXPECT_EQ(chosen, QStringLiteral("WV 4"));
    }
}

namespace {
// The project's default underfloor system alone, of the producer BETA.
class TDefaultSystemOnly : public TUFSettingsCatalogues {
public:
    // The item is owned here and DefaultSystem() lends it out, so this object must outlive the
    // scope that installs it. With the other finders returning null, the producer BETA can come
    // from the default system alone.
    TDefaultSystemOnly() : FSystem(TFakeSettingsCatalogues::Item(QStringLiteral("FBH-B"), QStringLiteral("BETA"))) {}
    TCatItem *FindValve(const QString &) override { return nullptr; }
    TCatItem *FindManifoldCabinet(const QString &) override { return nullptr; }
    TCatItem *FindConstruction(const QString &) override { return nullptr; }
    TCatItem *DefaultSystem() override { return FSystem.get(); }
    TDM_CustomDatCat *ConstructionModule() override { return nullptr; }
    TDM_CustomDatCat *PlatesModule() override { return nullptr; }
    void UpdateDefaultSystemLayerFields() override {}

private:
    std::unique_ptr<TCatItem> FSystem;
};
} // namespace

TEST_F(CatDztModuleTest, SettingsAndRoomGroupsPullDownsOfferTheProducersFlatManifoldsAndCabinets)
{
    RegisterMaterialClasses();
    TCat valves;
    valves.SetSorted(false);
    // ALFA has two flat manifolds, of types 31 and 185, and BETA has one, of type 32. Each also
    // has a valve of another type, 33 or 1, which must not be offered even when the producer
    // matches.
    for (const auto &[symbol, typ, producer] :
         {std::tuple{"WV 4", 31, "ALFA"}, std::tuple{"WV 6", 32, "BETA"}, std::tuple{"PAAR WV 8", 185, "ALFA"},
          std::tuple{"ROHRVERTEILER", 33, "ALFA"}, std::tuple{"ZAWÓR A", 1, "BETA"}}) {
        auto valve = KvValve(QString::fromUtf8(symbol), typ, 1);
        valve->SetProducer(QString::fromLatin1(producer));
        valves.AddItem(valve.release(), false);
    }
    ASSERT_TRUE(valves.StoreToFile(DataFile(QStringLiteral("Armatura.dzt")), &ValveCatalogueVerInfo(), true));
    Valves->LoadCatalogues(true);
    TCat elements;
    elements.SetSorted(false);
    const auto element = [&elements](TCatItem *item, const char *symbol, const char *producer) {
        item->SetSymbol(QString::fromLatin1(symbol));
        item->SetProducer(QString::fromLatin1(producer));
        elements.AddItem(item, false);
    };
    element(new TCatSzafkaDoRozdzielaczyItem, "SCHRANK A", "ALFA");
    element(new TCatSzafkaDoRozdzielaczyItem, "SCHRANK B", "BETA");
    // Belongs to ALFA but is no cabinet. It checks that the cabinet lists filter by kind as well
    // as by producer.
    element(new TCatJastrychItem, "ESTRICH A", "ALFA");
    TDM_CatUFSystemElements elementModule;
    ASSERT_TRUE(elements.StoreToFile(elementModule.CatalogueFile(), &UFSystemElementsVerInfo(), true));
    // Reads the file stored just above, so the order of the two steps matters. The count of three
    // includes the item that is no cabinet.
    elementModule.OpenIndexedCatalogue(true, false, false, false);
    ASSERT_EQ(elementModule.IndCat()->GetCount(), 3);

    TFakeSettingsCatalogues pipes;
    // The scope gets a pointer to a local object, so that object is declared first and destroyed
    // after the scope has ended. The same holds for the system below.
    TSettingsCataloguesScope pipesScope(&pipes);
    TDefaultSystemOnly system;
    TUFSettingsCataloguesScope systemScope(&system);
    TLookUpListRequest seen;
    TScopedValue opener(LookUpListOpener(), TLookUpListOpener([&](const TLookUpListRequest &request) {
                            seen = request;
                        }));
    // Modules made after the registration show the catalogues' lists.
    TDM_DatRadiatorsCommon radiators;
    TDM_DatUFRadiatorsCommon underfloor;
    TDM_DatRoomGroups groups;
    const QStringList allFlat{QStringLiteral("PAAR WV 8"), QStringLiteral("WV 4"), QStringLiteral("WV 6")};
    const QStringList allCabinets{QStringLiteral("SCHRANK A"), QStringLiteral("SCHRANK B")};
    // The radiators' pipe decides the producer: PEX-A leads to ALFA and so to PAAR WV 8 and WV 4,
    // PEX-B to BETA and its cabinet. The underfloor rows also run with PEX-A and still expect
    // BETA's items, which shows that the pipe has no say there.
    const struct {
        TCustomQXField *Field;
        const char *Pipe; // the radiators' connecting pipes
        QStringList Offered;
    } cases[] = {
        {radiators.PF_DefManifofdDisplaySymbol, "PEX-A", {QStringLiteral("PAAR WV 8"), QStringLiteral("WV 4")}},
        // GAMMA makes neither manifolds nor cabinets: every producer's are offered.
        {radiators.PF_DefManifofdDisplaySymbol, "PEX-G", allFlat},
        {radiators.PF_DefManifofdBoxDisplaySymbol, "PEX-B", {QStringLiteral("SCHRANK B")}},
        {radiators.PF_DefManifofdBoxDisplaySymbol, "PEX-G", allCabinets},
        {groups.PF_ManifofdBoxDisplaySymbol, "PEX-A", {QStringLiteral("SCHRANK A")}},
        // The underfloor lists follow the default system's producer BETA.
        {underfloor.PF_DefManifofdDisplaySymbol, "PEX-A", {QStringLiteral("WV 6")}},
        {underfloor.PF_DefManifofdBoxDisplaySymbol, "PEX-A", {QStringLiteral("SCHRANK B")}},
        // The room groups take the system of the construction catalogue, which is not made here.
        {groups.PF_UFManifofdBoxDisplaySymbol, "PEX-A", allCabinets},
    };
    QObject control;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Field->objectName().toStdString() + " " + c.Pipe);
        // Set before the pull-down opens, since the list is filtered by the producer of the pipe
        // chosen at that moment.
        radiators.PF_DefPipesDisplaySymbol->SetAsString(QString::fromLatin1(c.Pipe));
        seen = {};
        QString chosen;
        ASSERT_TRUE(bool(c.Field->OnPullDown));
        c.Field->OnPullDown(&control, [&](const QString &symbol) { chosen = symbol; }, QString(), 0, 0, 0, 0);
        ASSERT_NE(seen.LookUp, nullptr);
        QStringList captions;
        for (int i = 0; i < seen.LookUp->Count(); ++i)
            captions << seen.LookUp->GetItem(i)->GetCaption();
        captions.sort();
        EXPECT_EQ(captions, c.Offered);
        // Takes the first expected caption as the choice, so a new case needs at least one entry
        // in Offered.
        seen.OnSetText(&control, c.Offered.first(), QString());
        EXPECT_EQ(chosen, c.Offered.first());
    }
}

TEST_F(CatDztModuleTest, FindsForOtherCatalogues)
{
    auto *fitting = new TCatFittDn0Item;
    fitting->SetSymbol(QStringLiteral("MUFFE"));
    TCat fittings;
    fittings.AddItem(fitting, false);
    ASSERT_TRUE(fittings.StoreToFile(DataFile(QStringLiteral("Ksztaltki.fit")), &FittingCatalogueVerInfo(), true));
    Valves->LoadCatalogues(true);
    Fittings->LoadCatalogues(true);

    // MUFFE is stored just in the fittings file, so the valve module has to reach the fittings
    // module to find it. KUGEL B comes from its own catalogue, and a symbol in neither gives null.
    TCatItem *found = Valves->FindCatItemEx(QStringLiteral("muffe"), QString());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetSymbol(), QStringLiteral("MUFFE"));
    found = Valves->FindCatItemEx(QStringLiteral("KUGEL B"), QString());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetTyp(), 5);
    EXPECT_EQ(Valves->FindCatItemEx(QStringLiteral("NICHTS"), QString()), nullptr);
    // The symbol is that of the fixture's one item of type 33.
    EXPECT_EQ(Valves->GetPipeManifoldDisplaySymbol(), QStringLiteral("ROZDZIEL RUR"));

    // The pipe module and the placed valves reach the modules through their hooks.
    ASSERT_NE(PipeValveModules(), nullptr);
    EXPECT_NE(PipeValveModules()->FindValve(QStringLiteral("zawór a")), nullptr);
    EXPECT_NE(PipeValveModules()->FindFitting(QStringLiteral("MUFFE")), nullptr);
    EXPECT_EQ(PipeValveModules()->ManifoldKindName(), QStringLiteral("ROZDZIEL RUR"));
    ASSERT_TRUE(PipeCatalogueHooks().FindFitting);
    EXPECT_NE(PipeCatalogueHooks().FindFitting(QStringLiteral("muffe")), nullptr);
    ASSERT_NE(PlacedValveServices(), nullptr);
    EXPECT_NE(PlacedValveServices()->FindDztCatItem(QStringLiteral("KUGEL B")), nullptr);
    // A type code leads to the selection list of its family, so 5 and 11 give different lists. A
    // code that no list takes, such as 255, gives null, and callers have to expect that.
    EXPECT_EQ(PlacedValveServices()->SelectionLookUpOfType(5), Valves->SelectionList(QStringLiteral("CatLUp_ZaworyOdc")));
    EXPECT_EQ(PlacedValveServices()->SelectionLookUpOfType(11), Valves->SelectionList(QStringLiteral("CatLUp_Wodomierze")));
    EXPECT_EQ(PlacedValveServices()->SelectionLookUpOfType(255), nullptr);
    // The catalogue file holds no item of these three types, so the items returned are defaults
    // and not entries of the file. An ordinary type such as 1 has no default and gives null.
    for (const qint32 typ : {106, 121, 122}) {
        TCatItem *item = PlacedValveServices()->DefaultDirectItem(typ);
        ASSERT_NE(item, nullptr) << typ;
        EXPECT_EQ(item->GetTyp(), typ);
    }
    EXPECT_EQ(PlacedValveServices()->DefaultDirectItem(1), nullptr);
}

// The selection lists are stored with the project under their names: a list named otherwise
// would lose the selections of every project written before.
TEST_F(CatDztModuleTest, EachFamilyHasItsSelectionListOverTheIndexedCatalogue)
{
    // The comparison below covers the order as well as the names, so a list inserted in the middle
    // or moved fails the test just like a renamed one.
    const QStringList expected = {
        "CatLUp_ZaworyOdc", "CatLUp_ZaworySilow", "CatLUp_ZaworySilowCO", "CatLUp_Zasuwy", "CatLUp_ZaworyRed",
        "CatLUp_ZaworyZwr", "CatLUp_KlapyZwrotne", "CatLUp_Wodomierze", "CatLUp_Filtry", "CatLUp_Odmul",
        "CatLUp_ZAntySk", "CatLUp_NarzuconeKvdPDzt", "CatLUp_ZTCyr", "CatLUp_ZTMixCwu", "CatLUp_ZawGrz",
        "CatLUp_ZawGrzZesp", "CatLUp_ZawGrz1", "CatLUp_ZawGrzZesp1", "CatLUp_ZaworGrzVK", "CatLUp_ZaworGrzVK1",
        "CatLUp_DystrGrzTermSide", "CatLUp_DystrGrzTermSide1", "CatLUp_DystrGrzTermDown", "CatLUp_DystrGrzTermDown1",
        "CatLUp_RegdP", "CatLUp_RegQ", "CatLUp_RozdzielaczeMieszk", "CatLUp_RozdzielaczeRur",
        "CatLUp_RozdzielaczePara", "CatLUp_DztRozdz2Boczny", "CatLUp_DztRozdz2Dolny", "CatLUp_Ksztaltki"};
    QStringList names;
    for (const TCatLookUp *list : Valves->Selections)
        names << list->objectName();
    EXPECT_EQ(names, expected);
    // The two-part manifold types and the acceptable types are families without a list.
    EXPECT_EQ(Valves->Families.size(), expected.size() + 2);
    EXPECT_EQ(Valves->SelectionList(QStringLiteral("CatLUp_Manifold2Types")), nullptr);
    EXPECT_EQ(Valves->SelectionList(QStringLiteral("CatLUp_TypicalAcceptable")), nullptr);

    for (const QString &name : expected) {
        SCOPED_TRACE(name.toStdString());
        TCatLookUp *list = Valves->SelectionList(name);
        ASSERT_NE(list, nullptr);
        // The prefix "CatLUp_" is seven characters long, so mid(7) leaves the family's own part:
        // "CatLUp_Filtry" becomes "SLUp_Filtry". A new list and its family have to share that
        // ending.
        TCustomLookUp *family = Valves->Family(QStringLiteral("SLUp_") + name.mid(7));
        EXPECT_EQ(list->GetSubLookUp(), family);
        EXPECT_EQ(list->Cat(), static_cast<TFieldCatalogue *>(Valves->IndCat()));
        EXPECT_TRUE(Valves->LUpG_AllSelections()->Contains(list));
    }
    // The heating-circuit list takes the flow regulators and the actuator valves 58, 59 too.
    TCustomLookUp *heating = Valves->SelectionList(QStringLiteral("CatLUp_ZaworySilowCO"))->GetSubLookUp();
    for (const qint32 code : {9, 10, 58, 59, 61})
        EXPECT_TRUE(heating->HasId(code)) << code;
    // Code 58 is missing from the general list, so the search for it below has to end at the
    // heating-circuit list. A code outside the lists, such as 105, gives null.
    EXPECT_FALSE(Valves->SelectionList(QStringLiteral("CatLUp_ZaworySilow"))->GetSubLookUp()->HasId(58));
    EXPECT_EQ(Valves->FindSelectionLookUp(58), Valves->SelectionList(QStringLiteral("CatLUp_ZaworySilowCO")));
    EXPECT_EQ(Valves->FindSelectionLookUp(170), Valves->SelectionList(QStringLiteral("CatLUp_KlapyZwrotne")));
    EXPECT_EQ(Valves->FindSelectionLookUp(105), nullptr);
}

TEST_F(CatDztModuleTest, CreationRegistersBlocksAndPicturesWithTheDrawings)
{
    // The catalogues are registered while the module is being made, so the recorder has to be
    // installed first. The fixture's module was made before that, which is why the test makes
    // another.
    TRecordingDrawing drawing;
    TValveDrawingServicesScope scope(&drawing);
    Fittings.reset();
    // make_unique runs before the assignment, so the new module is built while the old one still
    // exists; the old one is destroyed right after.
    Valves = std::make_unique<TDM_CatDzt>();
    EXPECT_EQ(drawing.Names.value(QStringLiteral("DZTBLO")), static_cast<TCustomCat *>(Valves->IndCatBlocks()));
    EXPECT_EQ(drawing.Names.value(QStringLiteral("DZTPIC")), static_cast<TCustomCat *>(Valves->IndCatPictures()));
    EXPECT_EQ(Valves->CatBlocks()->GetFileName(), QStringLiteral("Armatura.sbl"));
    EXPECT_EQ(Valves->CatPictures()->GetFileName(), QStringLiteral("Ksztaltki.sbl"));
}

TEST_F(CatDztModuleTest, PriceFieldsOfEveryRowKindCarryTheCatalogueCurrency)
{
    // The fields take the currency when the module is made. A module made before this line, such
    // as the fixture's, does not serve here, so a new one follows.
    TScopedValue currency(CatalogueCurrencyText(), QStringLiteral("EUR"));
    Fittings.reset();
    Valves = std::make_unique<TDM_CatDzt>();
    for (const char *price : {"PF_DnPrice", "PF_PresetPrice", "PF_OrificePrice", "PF_TPrice", "PF_Preset1PipePrice",
                              "PF_PresetRQPrice", "PF_PresetSdPPrice", "PF_PresetRQTPrice"})
        EXPECT_EQ(Valves->ItemRecords->AnyField(price)->Units(), QStringLiteral("EUR")) << price;
    // Other units stay.
    EXPECT_EQ(Valves->ItemRecords->AnyField("PF_DnWeight")->Units(), QStringLiteral("kg"));
}

// ---------------------------------------------------------------------------- new items

TEST_F(CatDztModuleTest, NewItemDialogIdsGiveTheirClasses)
{
    // Pairs the id returned by the dialog with the class of the item made for it. Ids 14 and 15
    // belong to disabled rows and -1 to no row; all three must give no item.
    struct Case {
        qint32 id;
        const char *className; // none: no item
    };
    const Case cases[] = {
        {0, "TCatDztKvItem"},        {1, "TCatDztKvFQItem"},      {2, "TCatDztRKvItem"},
        {8, "TCatDztSeriesItem"},    {9, "TCatReplaceItem"},      {19, "TCatDztManifoldItem"},
        {18, "TCatDztManifold2Item"}, {14, nullptr},              {15, nullptr},
        {-1, nullptr},
    };
    for (const Case &c : cases) {
        QList<TNewCatItemRow> offered;
        // Stands in for the dialog and returns the case's id. It captures offered and c by
        // reference, and both end with the loop turn, so it is replaced in each turn and removed
        // after the loop.
        Valves->NewItemChooser = [&](const QString &caption, const QList<TNewCatItemRow> &rows) {
            EXPECT_EQ(caption, QStringLiteral("Neue Armatur"));
            offered = rows;
            return c.id;
        };
        // The new item belongs to the caller. It already names the editable catalogue as its owner
        // but has not been added to it, as the count of 0 after the loop confirms.
        std::unique_ptr<TCatItem> item(Valves->CatGetNewItem());
        if (!c.className) {
            EXPECT_EQ(item, nullptr) << c.id;
            continue;
        }
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->ClassType().ClassName(), QString::fromLatin1(c.className)) << c.id;
        EXPECT_EQ(item->GetOwnerCat(), static_cast<TCustomCat *>(Valves->Cat())) << c.id;
        // The dialog is offered 20 rows, the disabled ones included.
        EXPECT_EQ(offered.size(), 20);
    }
    // The disabled rows stay disabled in the dialog.
    for (const TNewCatItemRow &row : TDM_CatDzt::NewItemRows())
        EXPECT_EQ(row.Enabled, row.Id != 14 && row.Id != 15) << row.Id;
    EXPECT_EQ(Valves->Cat()->GetCount(), 0);
    // Removes the lambda, whose captured locals are gone by now, and also checks that without a
    // chooser no item is made.
    Valves->NewItemChooser = nullptr;
    EXPECT_EQ(Valves->CatGetNewItem(), nullptr);
}

// ---------------------------------------------------------------------------- project settings

TEST_F(CatDztModuleTest, CalcParamsDefaultAndReachTheValveItems)
{
    EXPECT_TRUE(Valves->PF_NoSelNeedOrder->GetAsBoolean());
    EXPECT_DOUBLE_EQ(Valves->PF_XpTvcyrMax->GetAsFloat(), 5);
    EXPECT_DOUBLE_EQ(Valves->PF_dPmaxErr->GetAsFloat(), 60);
    EXPECT_DOUBLE_EQ(Valves->PF_dPmaxNoiseErr->GetAsFloat(), 35);
    EXPECT_TRUE(ValveCatalogueOptions().NoSelRemoved);

    // Setting a field changes the global options at once, with no load or store in between. The
    // valve items read their limits from there.
    Valves->PF_NoSelRemoved->SetAsBoolean(false);
    Valves->PF_XpTvcyrMax->SetAsFloat(8);
    Valves->PF_dPmaxRadValveNoiseErr->SetAsFloat(50);
    EXPECT_FALSE(ValveCatalogueOptions().NoSelRemoved);
    EXPECT_DOUBLE_EQ(ValveCatalogueOptions().XpTvcyrMax, 8);
    EXPECT_DOUBLE_EQ(ValveCatalogueOptions().dPmaxRadValveNoiseErr, 50);
}

TEST_F(CatDztModuleTest, SettingsRoundTripInsideTheValveSettingsPart)
{
    // The catalogues are loaded first, because the selection below is made by symbol and KUGEL B
    // has to be found.
    Valves->LoadCatalogues(true);
    Fittings->LoadCatalogues(true);
    TDM_DatDZTCommon common;
    Valves->PF_NoSelNeedOrder->SetAsBoolean(false);
    Valves->PF_dPmaxErr->SetAsFloat(80);
    TCatLookUp *shutOff = Valves->SelectionList(QStringLiteral("CatLUp_ZaworyOdc"));
    ASSERT_NE(shutOff, nullptr);
    ASSERT_TRUE(shutOff->AddBySymbol(QStringLiteral("KUGEL B")));
    common.PF_MindpOnBalancingV->SetAsFloat(4000);

    TObjectStream stream;
    common.StorePart(stream);
    const qint64 end = stream.GetPosition();
    // A marker written behind the part. Reading it back at the end proves that loading consumed
    // exactly the bytes that storing wrote.
    stream.WriteInteger(0x5A5A5A5A);
    stream.SetPosition(0);
    const QByteArray bytes = stream.ReadBytes(end);
    // The pattern is "LOOKUP_4.00" in UTF-16 with the low byte first: 11 characters, 22 bytes. The
    // length is passed because the zero bytes would otherwise end the text at once. Before a digit
    // the zero is written as three octal digits, since a shorter escape would swallow the digit.
    EXPECT_TRUE(bytes.contains(QByteArray("L\0O\0O\0K\0U\0P\0_\0004\0.\0000\0000\0", 22)));

    // Puts the modules' fields and selections back to their defaults, 80 to 60 for one. The values
    // checked after loading can then have come from the stream alone.
    common.ClearData(1);
    EXPECT_TRUE(Valves->PF_NoSelNeedOrder->GetAsBoolean());
    EXPECT_DOUBLE_EQ(Valves->PF_dPmaxErr->GetAsFloat(), 60);
    EXPECT_TRUE(shutOff->Selection().isEmpty());

    stream.SetPosition(0);
    common.LoadPart(stream);
    EXPECT_EQ(stream.GetPosition(), end);
    EXPECT_FALSE(Valves->PF_NoSelNeedOrder->GetAsBoolean());
    EXPECT_DOUBLE_EQ(Valves->PF_dPmaxErr->GetAsFloat(), 80);
    EXPECT_EQ(shutOff->Selection(), QStringList{QStringLiteral("KUGEL B")});
    // Loading must also bring the values to the global options, not just to the fields.
    EXPECT_DOUBLE_EQ(common.GetMinDpOnBalancingValves(), 4000);
    EXPECT_DOUBLE_EQ(ValveCatalogueOptions().MindpOnBalancingV, 4000);
    EXPECT_FALSE(ValveCatalogueOptions().NoSelNeedOrder);
    EXPECT_EQ(stream.ReadInteger(), 0x5A5A5A5A);
}

// A part written before the modules' settings belonged to it ends after R_DefData; the next part's
// data stay unread and the modules keep their defaults and empty selections.
TEST_F(CatDztModuleTest, PartWithoutTheModulesSettingsKeepsTheirDefaults)
{
    Valves->LoadCatalogues(true);
    TDM_DatDZTCommon common;
    TObjectStream stream;
    // Stores the two records by themselves instead of calling StorePart, which would add the
    // modules' settings behind them.
    common.R_CalcData->StoreFieldValues(stream);
    common.R_DefData->StoreFieldValues(stream);
    const qint64 end = stream.GetPosition();
    // What the next parts of such a file begin with: an empty list, then a field-value list.
    stream.WriteInteger(0);
    stream.WriteInteger(2);
    stream.WriteInteger(12345);

    TCatLookUp *shutOff = Valves->SelectionList(QStringLiteral("CatLUp_ZaworyOdc"));
    ASSERT_TRUE(shutOff->AddBySymbol(QStringLiteral("KUGEL B")));
    // This value and the selection are changed before ClearData, so the checks show that the reset
    // took effect and that loading such a part did not disturb it.
    Valves->PF_dPmaxErr->SetAsFloat(80);
    common.ClearData(1);
    stream.SetPosition(0);
    common.LoadPart(stream);
    // The position must stand at the end of the old part although more data follow, so reaching
    // the end of the stream cannot serve as the sign that the settings are missing.
    EXPECT_EQ(stream.GetPosition(), end);
    EXPECT_DOUBLE_EQ(Valves->PF_dPmaxErr->GetAsFloat(), 60);
    EXPECT_TRUE(Valves->PF_NoSelRemoved->GetAsBoolean());
    EXPECT_TRUE(shutOff->Selection().isEmpty());
    EXPECT_EQ(Valves->DirectEntryDefaultText(), QStringLiteral("KV="));
}

// Without the modules the part keeps its layout: empty settings are written and skipped.
TEST(ValveSettingsPart, WithoutModulesEmptySettingsAreWrittenAndSkipped)
{
    RegisterValvesClasses();
    // This test needs a process without a live module, so the fixture's tests have to destroy
    // theirs in TearDown. Otherwise the part would be stored with real settings and a different
    // case would be tested.
    ASSERT_EQ(DM_CatDzt(), nullptr);
    TDM_DatDZTCommon common;
    TObjectStream stream;
    common.StorePart(stream);
    const qint64 end = stream.GetPosition();
    // Marks the start of the next part's data. If loading skipped too little or too much of the
    // empty settings, the position or this number would not match.
    stream.WriteInteger(77);
    stream.SetPosition(0);
    common.LoadPart(stream);
    EXPECT_EQ(stream.GetPosition(), end);
    EXPECT_EQ(stream.ReadInteger(), 77);
}
