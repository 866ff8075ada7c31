/*
 * Exercises a data module that holds an editable catalogue and an indexed one for the same file,
 * together with the record, table and fields bound to the current item. The first group works with
 * files: installed catalogues lie in one folder, the user's copies go to another, and loading must
 * come before storing. The second group links items A and B to the record and follows the checks
 * through recording hooks. Folders, hooks and activity mode are global, so the fixtures set them
 * up and reset them around a test.
 */
#include "CatRecordItems.h"
#include "TestSupport.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/settings/SettingsStore.h"
#include "catalogue/items/CatItem.h"
#include "lib/collections/IntSets.h"
#include "lib/messages/CheckResult.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/system/ProgramFonts.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "MessageCapture.h"

#include <QSettings>

#include <QDir>
#include <QFile>

namespace {

// Supplies the version info needed to write and read the catalogue files of these tests.
class TDM_TestCat : public TDM_CustomDatCat {
public:
    // The info is a static object shared by the modules, so a file written through one module can
    // be read by another, and a pointer to it outlives the module it was asked from.
    TFileVerInfo &GetFileVerInfo() const override
    {
        static TFileVerInfo info({QStringLiteral("ZRGTESTCAT10")});
        return info;
    }
};

// Gives a product of type 1. The predefined flag marks items that do not belong in the user's
// copy.
TTestProductItem *Product(const QString &symbol, bool predefined = false)
{
    auto *item = new TTestProductItem;
    item->SetTyp(1);
    item->SetSymbol(symbol);
    item->SetPredefinied(predefined);
    return item;
}

// Provides a temporary installed folder and user folder and collects the numbers of the message
// boxes shown.
class CatDataModuleTest : public TempDirTest {
protected:
    void SetUp() override
    {
        RegisterCatRecordItems();
        QDir().mkpath(Path("data"));
        QDir().mkpath(Path("user"));
        SetCatalogueDataFolder(Path("data"));
        SetUserCatalogueFolder(Path("user"));
    }
    void TearDown() override
    {
        // Both folders are global settings; left alone, they would still point into this test's
        // temporary directory afterwards.
        SetCatalogueDataFolder({});
        SetUserCatalogueFolder({});
    }
    // Symbols are padded to four digits, P0000, P0001 and so on, so that alphabetical and
    // numerical order agree. A failed ASSERT in here leaves only this helper, not the calling
    // test.
    void WriteCatalogue(const QString &path, int count)
    {
        TCat cat;
        for (int i = 0; i < count; ++i)
            cat.AddItem(Product(QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'))), false);
        // The module is a temporary, but the version info it returns is static, so the pointer
        // stays valid.
        ASSERT_TRUE(cat.StoreToFile(path, &TDM_TestCat().GetFileVerInfo(), true));
    }
    QList<qint64> Boxes;
    // Only the low 16 bits of the number are kept for comparison. The capture is declared after
    // Boxes and is thus destroyed first, while the list it writes to still exists.
    TBoxCapture FBoxCapture{[this](qint64 number, const QVariantList &) {
        Boxes.append(number & 0xFFFF);
    }};
};

} // namespace

TEST_F(CatDataModuleTest, LargeIndexesCallTheHook)
{
    // 500 is the last count that opens quietly; 501 is the first that calls the hook.
    for (int count : {500, 501}) {
        WriteCatalogue(Path("data/gross.cat"), count);
        TDM_TestCat module;
        module.Cat()->SetFileName("gross.cat");
        int calls = 0;
        // The hook has to be in place before the index is opened, since opening is what calls it.
        module.IndCat()->OnLargeCatalogue = [&](TIndCat *) { ++calls; };
        module.OpenIndexedCatalogue(true);
        EXPECT_EQ(module.IndCat()->GetCount(), count);
        EXPECT_EQ(calls, count > 500 ? 1 : 0) << count;
        EXPECT_EQ(module.Cat()->GetFileName(), "gross.cat") << "the name stays relative";
    }
}

TEST_F(CatDataModuleTest, ResetItemOptionsKeepsBit11)
{
    TDM_TestCat module;
    auto *item = Product("A");
    // One option below bit 11, one above it and bit 11 itself: after the reset the mask must be
    // 2048 alone. Bit 40 shows that the upper half of the 64-bit mask is cleared too.
    item->SetOption(3, true);
    item->SetOption(11, true);
    item->SetOption(40, true);
    module.Cat()->AddItem(item, true);
    module.ResetItemOptions();
    EXPECT_EQ(item->GetOptions(), quint64(1) << 11);
}

TEST_F(CatDataModuleTest, StoringGoesToTheUserFolderAndNeverAfterAFailedLoad)
{
    WriteCatalogue(Path("data/rohre.cat"), 3);
    TDM_TestCat module;
    module.Cat()->SetFileName("rohre.cat");
    // An unloaded catalogue is empty; storing it would put an empty file in place of the user's
    // data.
    EXPECT_FALSE(module.StoreCatalogue()) << "not loaded: nothing to store";
    module.LoadCatalogue(false);
    ASSERT_EQ(module.Cat()->GetCount(), 3);
    module.Cat()->AddItem(Product("NEU"), true);
    EXPECT_TRUE(module.StoreCatalogue());
    EXPECT_TRUE(QFile::exists(Path("user/rohre.cat")));
    // The installed file is read back separately: it must still have 3 items, while the module
    // holds 4.
    TCat installed;
    ASSERT_TRUE(installed.LoadFromFile(Path("data/rohre.cat"), &module.GetFileVerInfo(), true, true));
    EXPECT_EQ(installed.GetCount(), 3) << "the installed file stays as it was";

    // A damaged user copy: the load fails and the file is never overwritten.
    QFile damaged(Path("user/rohre.cat"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("kaputt");
    damaged.close();
    // A fresh module is needed to load from disk again. The installed file is intact, so the
    // failure shows that the user's copy is the one that gets read.
    TDM_TestCat second;
    second.Cat()->SetFileName("rohre.cat");
    second.LoadCatalogue(false);
    EXPECT_TRUE(second.Cat()->GetLoadFailed());
    EXPECT_FALSE(second.StoreCatalogue());
    EXPECT_FALSE(second.StoreUserCopy());
    // Comparing the raw bytes proves that neither store call touched the damaged file.
    QFile check(Path("user/rohre.cat"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("kaputt"));
}

TEST_F(CatDataModuleTest, UserCopyHoldsTheUsersItemsAndReportsFailures)
{
    // The installed catalogue is empty, so the two items added below are the only ones.
    WriteCatalogue(Path("data/ventile.cat"), 0);
    TDM_TestCat module;
    module.Cat()->SetFileName("ventile.cat");
    module.LoadCatalogue(false);
    // WERK is predefined and EIGEN is not, so the copy must contain only EIGEN.
    module.Cat()->AddItem(Product("WERK", true), true);
    module.Cat()->AddItem(Product("EIGEN"), true);
    ASSERT_TRUE(module.StoreUserCopy());
    TCat copy;
    ASSERT_TRUE(copy.LoadFromFile(Path("user/ventile.cat"), &module.GetFileVerInfo(), true, true));
    ASSERT_EQ(copy.GetCount(), 1);
    EXPECT_EQ(copy.GetCatItem(0)->GetSymbol(), "EIGEN");

    // A folder that cannot be written: the failure is reported, the edited data stay.
    SetUserCatalogueFolder(Path("user/ventile.cat/unter"));
    // The new folder path runs through ventile.cat, which is a file, so the folder cannot be
    // created. Earlier boxes are dropped to leave only those of the failing store.
    Boxes.clear();
    EXPECT_FALSE(module.StoreUserCopy());
    EXPECT_EQ(Boxes, QList<qint64>{3218});
    EXPECT_EQ(module.Cat()->GetCount(), 2);
}

TEST_F(CatDataModuleTest, SettingsOfTheWindowsRoundTrip)
{
    TDM_TestCat module;
    module.setObjectName("DM_SettingsTest");
    // Values left by an earlier run would hide the defaults, so both sections are removed. Their
    // names use a backslash, while QSettings separates groups with a slash.
    for (const QString &group : {module.CatSettingsSection(), module.IndCatSettingsSection()})
        SettingsStore(skUserVersion)->remove(QString(group).replace(QLatin1Char('\\'), QLatin1Char('/')));
    module.LoadSettings();
    EXPECT_TRUE(module.Cat()->GetSelectEx()) << "missing settings give true";
    EXPECT_TRUE(module.Cat()->GetViewEx());
    EXPECT_TRUE(module.IndCat()->GetSelectEx());
    EXPECT_EQ(module.Cat()->GetInitialDir(), UserCatalogueFolder());
    EXPECT_EQ(module.CatSettingsSection(), "Cat\\DM_SettingsTest");
    EXPECT_EQ(module.IndCatSettingsSection(), "IndCat\\DM_SettingsTest");

    module.Cat()->SetSelectEx(false);
    module.Cat()->SetInitialDir(Path("elsewhere"));
    module.IndCat()->SetViewEx(false);
    module.StoreSettings();
    // The default passed is true, so a false can only come from the stored value.
    EXPECT_FALSE(ReadSettingBool("Cat\\DM_SettingsTest", "SelectEx", skUserVersion, true));

    // The section name is built from the object name, so a second module with the same name reads
    // what the first one stored.
    TDM_TestCat again;
    again.setObjectName("DM_SettingsTest");
    again.LoadSettings();
    EXPECT_FALSE(again.Cat()->GetSelectEx());
    EXPECT_TRUE(again.Cat()->GetViewEx());
    EXPECT_EQ(again.Cat()->GetInitialDir(), Path("elsewhere"));
    // SelectEx was changed only in Cat and ViewEx only in IndCat; reading each pair back shows
    // that the two sections do not overwrite one another.
    EXPECT_TRUE(again.IndCat()->GetSelectEx());
    EXPECT_FALSE(again.IndCat()->GetViewEx()) << "the indexed catalogue has its own section";
}

TEST_F(CatDataModuleTest, CreationRegistersTheClipboardFormat)
{
    // Differs from the plain test module only in having a clipboard format code.
    class TDM_Coded : public TDM_TestCat {
    public:
        qint32 GetClipboardFormatCode() const override { return 71020; }
    };
    TDM_Coded module;
    module.setObjectName("DM_Coded");
    module.DataModuleCreate();
    EXPECT_EQ(module.Cat()->GetClipboardFormat(), 71020);
    EXPECT_EQ(module.Cat()->GetMaxSymbolLength(), 512);
    // The second module has the same code and name while the first still exists, so creation must
    // cope with a format that is already registered.
    TDM_Coded second;
    second.setObjectName("DM_Coded");
    EXPECT_NO_THROW(second.DataModuleCreate()) << "a second module of the kind registers the same format";
}

// ------------------------------------------------------------------ the edited item

namespace {

// A module whose catalogue holds items A and B, with the diagnostics hooks recording each call.
class CatEditedItemTest : public CatDataModuleTest {
protected:
    // The base class comes first because the items and the module rely on its registration and
    // folders.
    void SetUp() override
    {
        CatDataModuleTest::SetUp();
        A = Product("A");
        B = Product("B");
        Module.Cat()->SetCaption("Ventile");
        Module.Cat()->AddItem(A, true);
        Module.Cat()->AddItem(B, true);
        Module.Cat()->SetDisplayMode(cdmEditItems);
        // Besides logging, the hook verifies the state a check runs in: the item is linked to the
        // record, the module is marked as updating and the field refresh is suspended.
        CatItemCheckHooks().CheckItem = [this](TCatItem *item, bool dataChecks) {
            Calls << QStringLiteral("%1:%2").arg(dataChecks ? "data" : "results", item->GetDisplaySymbol());
            EXPECT_EQ(Module.R_CatItem()->LinkedObject(), item);
            EXPECT_TRUE(Module.IsUpdating());
            EXPECT_GT(RecordRefreshSuspendCount(), 0) << "the field refresh is held meanwhile";
            if (Raise)
                throw std::runtime_error("check failed");
        };
        CatItemCheckHooks().ShowWorstItemErrorLevel = [this] { Calls << QStringLiteral("show"); };
    }
    // The hooks capture the fixture and are global, so they are cleared before it goes away. The
    // record is unlinked while the module's items still exist.
    void TearDown() override
    {
        CatItemCheckHooks() = {};
        ActivityMode() = 0;
        Module.UnlinkCatItem();
        CatDataModuleTest::TearDown();
    }
    TDM_TestCat Module;
    // Plain pointers to the items in the module's catalogue. A row deletion frees the item, after
    // which its pointer must only be compared, not followed.
    TTestProductItem *A = nullptr;
    TTestProductItem *B = nullptr;
    QStringList Calls;
    bool Raise = false;
};

} // namespace

TEST_F(CatEditedItemTest, CheckingTheCurrentItemRunsOnlyWhenItIsEdited)
{
    // Starting from the first case, the others change one condition: another editing mode still
    // checks, while a missing item, a running update or a mode without editing prevents the check.
    struct TCase {
        const char *Name;
        bool Linked;
        bool Updating;
        TCatDisplayMode Mode;
        bool Checked;
    } const cases[] = {{"edited", true, false, cdmEditItems, true},
                       {"edit and select", true, false, cdmEditandSelectItems, true},
                       {"no item", false, false, cdmEditItems, false},
                       {"updating", true, true, cdmEditItems, false},
                       {"select mode", true, false, cdmSelectItem, false},
                       {"view mode", true, false, cdmViewItems, false}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Calls.clear();
        Module.Cat()->SetDisplayMode(c.Mode);
        Module.LinkCatItem(c.Linked ? A : nullptr);
        if (c.Updating)
            Module.BeginUpdate();
        Module.CheckCurrentItem();
        if (c.Updating)
            Module.EndUpdate();
        // The outer parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        EXPECT_EQ(Calls, (c.Checked ? QStringList{"data:A", "show"} : QStringList{}));
        // The check leaves the link alone, whether it ran or was skipped.
        EXPECT_EQ(Module.GetCurrentCatItem(), c.Linked ? A : nullptr);
    }
}

TEST_F(CatEditedItemTest, CalculatingChecksDataThenResultsAndNotDuringTheWholeProjectCheck)
{
    Module.LinkCatItem(B);
    Module.CalcCurrentItem();
    // Data check and results check are each followed by a display of the error level, and the
    // calculation itself adds the last one.
    EXPECT_EQ(Calls, (QStringList{"data:B", "show", "results:B", "show", "show"}));
    EXPECT_FALSE(Module.IsUpdating());

    Calls.clear();
    // With a nonzero activity mode, calculating and recalculating the single item both do nothing.
    ActivityMode() = 1;
    Module.CalcCurrentItem();
    Module.RecalcCurrentItem();
    EXPECT_TRUE(Calls.isEmpty());

    // A recalculation repaints the record views only while it runs.
    ActivityMode() = 0;
    // The mode starts at 0 so that the 1 seen by the hook must have been set by the recalculation,
    // and the 0 afterwards shows that it was put back.
    SetTableRefreshMode(0);
    quint8 modeMeanwhile = 0;
    CatItemCheckHooks().ShowWorstItemErrorLevel = [&modeMeanwhile] { modeMeanwhile = TableRefreshMode(); };
    Module.RecalcCurrentItem();
    EXPECT_EQ(modeMeanwhile, 1);
    EXPECT_EQ(TableRefreshMode(), 0);
}

TEST_F(CatEditedItemTest, AFailingCheckRestoresTheLinkAndTheCounters)
{
    Module.LinkCatItem(A);
    // The count is taken beforehand and compared after the exception, so a suspension left open by
    // a failing check would show.
    const int suspended = RecordRefreshSuspendCount();
    // The check links another object before it fails.
    CatItemCheckHooks().CheckItem = [this](TCatItem *, bool) {
        // Linking B in the middle of the check makes the test meaningful: the module must return
        // to A, not just leave the link as it finds it.
        Module.R_CatItem()->LinkObjectSilently(B);
        throw std::runtime_error("check failed");
    };
    // Each method is run through a member pointer and fails in the same way. The call needs its
    // parentheses because the call operator binds more tightly than the pointer-to-member
    // operator.
    for (auto run : {&TDM_CustomDatCat::CheckCurrentItem, &TDM_CustomDatCat::CheckCurrentItemResults,
                     &TDM_CustomDatCat::CalcCurrentItem}) {
        Calls.clear();
        EXPECT_THROW((Module.*run)(), std::runtime_error);
        EXPECT_EQ(Module.GetCurrentCatItem(), A);
        EXPECT_FALSE(Module.IsUpdating());
        EXPECT_EQ(RecordRefreshSuspendCount(), suspended);
    }
    // Calls is emptied at the start of a round, so this is what CalcCurrentItem left. There is one
    // "show" and not three, because the exception ends the calculation at the data check.
    EXPECT_EQ(Calls, QStringList{"show"}) << "the calculation still shows the level after a failure";
}

TEST_F(CatEditedItemTest, TheSymbolMayNotRepeatAnotherItemsSymbol)
{
    auto *field = new TPropertyStringField(&Module);
    field->setObjectName(QStringLiteral("PF_Symbol"));
    field->SetValuePropertyName(QStringLiteral("DisplaySymbol"));
    field->SetRecord(Module.R_CatItem());
    Module.LinkCatItem(A);
    // Case and surrounding blanks are ignored, so "b" and " B " clash with item B. "A" and "a"
    // belong to the linked item itself and are accepted, and "C" is free.
    struct TCase {
        const char *Text;
        quint8 Result;
    } const cases[] = {{"b", 11}, {" B ", 11}, {"A", 0}, {"a", 0}, {"C", 0}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Text);
        // The last check result is global; without clearing it, the message of the previous case
        // could satisfy this one.
        LastCheckResult().Clear();
        EXPECT_EQ(Module.PF_SymbolCheckText(field, false, c.Text, true), c.Result);
        if (c.Result)
            EXPECT_EQ(LastCheckResult().EvaluatorMessage,
                      QStringLiteral("Im Katalog !BVentile!b gibt es bereits ein Element mit dem Symbol !B%1!b. Ändern "
                                     "Sie das Symbol des Elements.")
                          .arg(QString::fromLatin1(c.Text).trimmed()));
    }

    // A symbol held in a catalogue chained behind names that catalogue.
    TCat behind;
    // The duplicate check follows the chain, and the message must name the catalogue that holds
    // the symbol, not the one being edited.
    behind.SetCaption("Werkskatalog");
    behind.AddItem(Product("W"), true);
    Module.Cat()->SetNextCat(&behind);
    LastCheckResult().Clear();
    EXPECT_EQ(Module.PF_SymbolCheckText(field, false, "w", true), 11);
    EXPECT_TRUE(LastCheckResult().EvaluatorMessage.contains("!BWerkskatalog!b"));
    // The chained catalogue is local to this test, whereas the module lives on into TearDown, so
    // the link is cut here.
    Module.Cat()->SetNextCat(nullptr);

    field->SetReadOnly(true);
    // The same "B" would be refused with 11 if the field could be edited.
    EXPECT_EQ(Module.PF_SymbolCheckText(field, false, "B", true), 0) << "a read-only field accepts";
}

TEST_F(CatEditedItemTest, TheItemTableInsertsThroughTheNewItemEventAndLetsGoOfDeletedItems)
{
    // The table's rows are the catalogue's items, with the same indices.
    TDBTabData &table = *Module.TD_CatItems;
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.RowObject(1), B);
    EXPECT_FALSE(table.InsertRow(0)) << "without OnGetNewItem nothing is inserted";
    EXPECT_EQ(Module.Cat()->GetCount(), 2);

    // The event hands the new item back through its reference parameter; a null there means that
    // no row is to be created.
    Module.Cat()->OnGetNewItem = [](QObject *, TCatItem *&item) { item = nullptr; };
    EXPECT_FALSE(table.InsertRow(0)) << "an event that gives no item inserts nothing";
    Module.Cat()->OnGetNewItem = [](QObject *, TCatItem *&item) { item = Product("NEU"); };
    // Inserting at 1 gives A, NEU, B, so B moves from row 1 to row 2. The deletion below depends
    // on that.
    ASSERT_TRUE(table.InsertRow(1));
    EXPECT_EQ(Module.Cat()->GetCatItem(1)->GetSymbol(), "NEU");
    EXPECT_FALSE(table.InsertRow(9));

    Module.LinkCatItem(B);
    // Row 2 is the linked item B. Deleting it frees the object, and the record must drop its link
    // or it would point to freed memory.
    ASSERT_TRUE(table.DeleteRow(2));
    EXPECT_EQ(Module.GetCurrentCatItem(), nullptr) << "the record lets go of the freed item";
    EXPECT_EQ(Module.Cat()->GetCount(), 2);
    EXPECT_FALSE(table.DeleteRow(5));
}

TEST_F(CatEditedItemTest, LinkStackAndChangeEvents)
{
    auto *field = new TPropertyStringField(&Module);
    field->SetValuePropertyName(QStringLiteral("DisplaySymbol"));
    field->SetRecord(Module.R_CatItem());
    // The final count of 1 covers the two links made before the explicit call as well, so linking
    // an item alone does not raise OnChange.
    int changes = 0;
    field->OnChange = [&changes](TCustomQXField *) { ++changes; };
    Module.LinkCatItem(A);
    // The push saves the link to A; the pop restores it after B was linked in between.
    Module.PushCatItemLink();
    Module.LinkCatItem(B);
    Module.FireCatItemChanges(nullptr);
    EXPECT_EQ(changes, 1);
    Module.PopCatItemLink();
    EXPECT_EQ(Module.GetCurrentCatItem(), A);
    EXPECT_EQ(Module.IndCatFindCatItemEx("b", "ROHR"), B) << "the indexed catalogue finds in Cat";
}

TEST_F(CatDataModuleTest, EditingLoadsTheCatalogueOnceAndStoresTheUserCopy)
{
    WriteCatalogue(Path("data/armaturen.cat"), 3);
    TDM_TestCat module;
    module.Cat()->SetFileName("armaturen.cat");
    // Makes sure that the catalogue is still unloaded, so that the items counted below were
    // brought in by the edit.
    ASSERT_TRUE(module.Cat()->NeedsLoading());
    QString result;
    module.EditCatalogue("P0001", nullptr, result);
    EXPECT_EQ(module.Cat()->GetCount(), 3);
    EXPECT_EQ(module.Cat()->GetDisplayMode(), cdmEditItems);
    EXPECT_TRUE(QFile::exists(Path("user/armaturen.cat"))) << "the user copy is written after editing";

    // A second edit does not load again: an item added meanwhile stays.
    module.Cat()->AddItem(Product("EIGEN"), true);
    // Three loaded items and the added one make four; loading again would have lost EIGEN, which
    // is only in memory.
    module.EditCatalogueForField("P0001", {});
    EXPECT_EQ(module.Cat()->GetCount(), 4);
}

TEST_F(CatDataModuleTest, ThePullDownListTakesTheIndexedItemsThatPassTheFilter)
{
    {
        // This catalogue serves only to write the file; the module below reads the items back
        // through its index.
        TCat cat;
        const struct {
            const char *Symbol, *Producer;
            qint32 Typ;
            bool Removed;
        } items[] = {{"A", "ALFA", 1, false}, {"B", "BETA", 1, false}, {"C", "ALFA", 2, true}};
        for (const auto &i : items) {
            TTestProductItem *item = Product(i.Symbol);
            item->SetProducer(i.Producer);
            item->SetTyp(i.Typ);
            item->SetRemoved(i.Removed);
            cat.AddItem(item, false);
        }
        ASSERT_TRUE(cat.StoreToFile(Path("data/auswahl.cat"), &TDM_TestCat().GetFileVerInfo(), true));
    }
    TDM_TestCat module;
    // The name is set on Cat only, yet IndCat opens the file under it.
    module.Cat()->SetFileName("auswahl.cat");
    module.OpenIndexedCatalogue(true);
    ASSERT_EQ(module.IndCat()->GetCount(), 3);
    TIntSet typeOne;
    typeOne.Include(1);
    // An empty set is different from no set in form only: like a null pointer, it lets all types
    // pass.
    const TIntSet noType;
    // A full count of 99 is out of reach with three items, so the producer filter holds. In the
    // last case ALFA matches two items, which reaches the full count of 2, and the producer is
    // ignored: all three are listed.
    struct TCase {
        const char *Name;
        qint32 FullCount;
        const char *Producer;
        quint32 Excluded, Required;
        const TIntSet *Types;
        QStringList Symbols;
    } const cases[] = {{"producer", 99, "ALFA", 0, 0, nullptr, {"A", "C"}},
                       {"producer with case and blanks of its own", 99, " alfa", 0, 0, nullptr, {"A", "C"}},
                       {"producer and type", 99, "ALFA", 0, 0, &typeOne, {"A"}},
                       {"excluded flag", 99, "", cfRemoved, 0, nullptr, {"A", "B"}},
                       {"required flag", 99, "", 0, cfRemoved, nullptr, {"C"}},
                       {"nothing passes", 99, "GAMMA", 0, 0, nullptr, {}},
                       {"an empty type set restricts nothing", 99, "", 0, 0, &noType, {"A", "B", "C"}},
                       {"as many as the full count: every producer", 2, "ALFA", 0, 0, nullptr, {"A", "B", "C"}}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The returned number must agree with the entries actually in the list, which are compared
        // next. The list is reused between cases, so leftovers of an earlier filling would show.
        EXPECT_EQ(module.FillSelectPullDown(c.FullCount, c.Producer, c.Excluded, c.Required, c.Types),
                  c.Symbols.size());
        QStringList shown;
        for (int i = 0; i < module.LUp_SelectPullDown()->Count(); ++i)
            shown << module.LUp_SelectPullDown()->GetItem(i)->GetCaption();
        EXPECT_EQ(shown, c.Symbols);
    }
}

TEST_F(CatEditedItemTest, TheModulesSymbolFieldRefusesDuplicatesAndEditsCheckTheItem)
{
    // The object name identifies the field to the module, and the property name decides which
    // value of the linked item it edits.
    const auto field = [this](const char *name, const char *property) {
        auto *f = new TPropertyStringField(&Module);
        f->setObjectName(QString::fromLatin1(name));
        f->SetValuePropertyName(QString::fromLatin1(property));
        f->SetRecord(Module.R_CatItem());
        return f;
    };
    TPropertyStringField *symbol = field("PF_Symbol", "DisplaySymbol");
    TPropertyStringField *description = field("PF_Description", "Description");
    int ownHandler = 0;
    // This handler is set before DataModuleCreate, so creation finds it in place and must not
    // replace it. The symbol field has none and gets the module's check of the item.
    description->OnChange = [&ownHandler](TCustomQXField *) { ++ownHandler; };
    Module.setObjectName("DM_Pumpen");
    Module.DataModuleCreate();
    Module.LinkCatItem(A);
    // Only the refusal matters here; the duplicate check itself is tested with its exact result
    // above.
    EXPECT_NE(symbol->CheckText("b", true, false), 0);
    EXPECT_TRUE(LastCheckResult().EvaluatorMessage.contains("!BVentile!b")) << "text 2323 names the catalogue";
    EXPECT_EQ(symbol->CheckText("NEU", true, false), 0);

    symbol->SetText("NEU");
    EXPECT_EQ(A->GetDisplaySymbol(), "NEU");
    // The log has the new name, so the value was already written to the item when its check ran.
    EXPECT_EQ(Calls, (QStringList{"data:NEU", "show"})) << "a changed symbol checks the item";
    Calls.clear();
    description->SetText("Umwälzpumpe");
    EXPECT_EQ(ownHandler, 1);
    // The description's own handler ran instead of the module's, so changing it checks nothing.
    EXPECT_TRUE(Calls.isEmpty()) << "a handler of the module stays";
}
