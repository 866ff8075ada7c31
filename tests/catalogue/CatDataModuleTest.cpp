/*
 * Runs a catalogue data module against real catalogue files and settings, using a data folder for
 * installed files and a user folder for saved ones. The fixture points the catalogue folders at
 * its own paths before each test and clears them afterwards. WriteCatalogue prepares the files
 * with the same version info the module reports, so the module can load them. Most tests then set
 * a file name, load, change items, store, and read the result back through a separate catalogue or
 * a second module.
 */
#include "CatRecordItems.h"
#include "TestSupport.h"

#include "catalogue/CatDataModule.h"
#include "catalogue/CustomCat.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/FileVerInfo.h"
#include "MessageCapture.h"

#include <QSettings>

#include <QDir>
#include <QFile>

namespace {

class TDM_TestCat : public TDM_CustomDatCat {
public:
    TFileVerInfo &GetFileVerInfo() const override
    {
        // Static because a reference is returned: it stays valid after a temporary TDM_TestCat, as
        // used in WriteCatalogue, is gone.
        static TFileVerInfo info({QStringLiteral("ZRGTESTCAT10")});
        return info;
    }
};

TTestProductItem *Product(const QString &symbol, bool predefined = false)
{
    auto *item = new TTestProductItem;
    item->SetTyp(1);
    item->SetSymbol(symbol);
    item->SetPredefinied(predefined);
    return item;
}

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
        // The folders are set through free functions, not on the fixture, so they would otherwise
        // still name this test's folders afterwards.
        SetCatalogueDataFolder({});
        SetUserCatalogueFolder({});
    }
    // Symbols are padded to four digits, so index 7 gives P0007; a count of 0 stores an empty
    // catalogue. A failed ASSERT here leaves only this helper, and the calling test runs on.
    void WriteCatalogue(const QString &path, int count)
    {
        TCat cat;
        for (int i = 0; i < count; ++i)
            cat.AddItem(Product(QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'))), false);
        ASSERT_TRUE(cat.StoreToFile(path, &TDM_TestCat().GetFileVerInfo(), true));
    }
    // Declared before FBoxCapture, whose callback appends to it, so the list is built first and
    // destroyed last.
    QList<qint64> Boxes;
    TBoxCapture FBoxCapture{[this](qint64 number, const QVariantList &) {
        // Keeps the low 16 bits, so the tests compare plain message numbers whatever the higher
        // bits hold.
        Boxes.append(number & 0xFFFF);
    }};
};

} // namespace

TEST_F(CatDataModuleTest, LargeIndexesCallTheHook)
{
    // The two counts sit on either side of the limit: 500 items must not call the hook, 501 must
    // call it exactly once.
    for (int count : {500, 501}) {
        WriteCatalogue(Path("data/gross.cat"), count);
        TDM_TestCat module;
        module.Cat()->SetFileName("gross.cat");
        int calls = 0;
        // Set before opening, since the call is expected while the index is being opened.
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
    item->SetOption(3, true);
    item->SetOption(11, true);
    // Bit 40 lies beyond 32 bits, so the reset is checked in the upper half of the mask too.
    item->SetOption(40, true);
    module.Cat()->AddItem(item, true);
    module.ResetItemOptions();
    // Compares the whole mask: only 1 << 11 = 2048 may remain.
    EXPECT_EQ(item->GetOptions(), quint64(1) << 11);
}

TEST_F(CatDataModuleTest, StoringGoesToTheUserFolderAndNeverAfterAFailedLoad)
{
    WriteCatalogue(Path("data/rohre.cat"), 3);
    TDM_TestCat module;
    module.Cat()->SetFileName("rohre.cat");
    EXPECT_FALSE(module.StoreCatalogue()) << "not loaded: nothing to store";
    module.LoadCatalogue(false);
    ASSERT_EQ(module.Cat()->GetCount(), 3);
    module.Cat()->AddItem(Product("NEU"), true);
    EXPECT_TRUE(module.StoreCatalogue());
    EXPECT_TRUE(QFile::exists(Path("user/rohre.cat")));
    TCat installed;
    ASSERT_TRUE(installed.LoadFromFile(Path("data/rohre.cat"), &module.GetFileVerInfo(), true, true));
    EXPECT_EQ(installed.GetCount(), 3) << "the installed file stays as it was";

    // A damaged user copy: the load fails and the file is never overwritten.
    QFile damaged(Path("user/rohre.cat"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("kaputt");
    damaged.close();
    // A fresh module is needed because the first already holds good data. The installed file still
    // loads, so the expected failure also shows that the user copy is preferred.
    TDM_TestCat second;
    second.Cat()->SetFileName("rohre.cat");
    second.LoadCatalogue(false);
    EXPECT_TRUE(second.Cat()->GetLoadFailed());
    EXPECT_FALSE(second.StoreCatalogue());
    EXPECT_FALSE(second.StoreUserCopy());
    QFile check(Path("user/rohre.cat"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("kaputt"));
}

TEST_F(CatDataModuleTest, UserCopyHoldsTheUsersItemsAndReportsFailures)
{
    WriteCatalogue(Path("data/ventile.cat"), 0);
    TDM_TestCat module;
    module.Cat()->SetFileName("ventile.cat");
    module.LoadCatalogue(false);
    // WERK is predefined and EIGEN is not, so the module holds two items while the user copy must
    // hold only EIGEN.
    module.Cat()->AddItem(Product("WERK", true), true);
    module.Cat()->AddItem(Product("EIGEN"), true);
    ASSERT_TRUE(module.StoreUserCopy());
    TCat copy;
    ASSERT_TRUE(copy.LoadFromFile(Path("user/ventile.cat"), &module.GetFileVerInfo(), true, true));
    ASSERT_EQ(copy.GetCount(), 1);
    EXPECT_EQ(copy.GetCatItem(0)->GetSymbol(), "EIGEN");

    // A folder that cannot be written: the failure is reported, the edited data stay.
    SetUserCatalogueFolder(Path("user/ventile.cat/unter"));
    Boxes.clear();
    EXPECT_FALSE(module.StoreUserCopy());
    EXPECT_EQ(Boxes, QList<qint64>{3218});
    EXPECT_EQ(module.Cat()->GetCount(), 2);
}

TEST_F(CatDataModuleTest, SettingsOfTheWindowsRoundTrip)
{
    TDM_TestCat module;
    module.setObjectName("DM_SettingsTest");
    // Settings outlive a test run, so old values are removed first to make the defaults visible.
    // QSettings separates groups with a slash, hence the replaced backslashes.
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
    // The fallback passed is true, so false can only come from the stored value.
    EXPECT_FALSE(ReadSettingBool("Cat\\DM_SettingsTest", "SelectEx", skUserVersion, true));

    TDM_TestCat again;
    // The section names contain the object name, so the second module needs the same one to find
    // the stored values.
    again.setObjectName("DM_SettingsTest");
    again.LoadSettings();
    EXPECT_FALSE(again.Cat()->GetSelectEx());
    EXPECT_TRUE(again.Cat()->GetViewEx());
    EXPECT_EQ(again.Cat()->GetInitialDir(), Path("elsewhere"));
    EXPECT_TRUE(again.IndCat()->GetSelectEx());
    EXPECT_FALSE(again.IndCat()->GetViewEx()) << "the indexed catalogue has its own section";
}

TEST_F(CatDataModuleTest, CreationRegistersTheClipboardFormat)
{
    class TDM_Coded : public TDM_TestCat {
    public:
        qint32 GetClipboardFormatCode() const override { return 71020; }
    };
    TDM_Coded module;
    module.setObjectName("DM_Coded");
    module.DataModuleCreate();
    EXPECT_EQ(module.Cat()->GetClipboardFormat(), 71020);
    EXPECT_EQ(module.Cat()->GetMaxSymbolLength(), 512);
    // Created while the first module still exists, so code 71020 is registered twice.
    TDM_Coded second;
    second.setObjectName("DM_Coded");
    EXPECT_NO_THROW(second.DataModuleCreate()) << "a second module of the kind registers the same format";
}
