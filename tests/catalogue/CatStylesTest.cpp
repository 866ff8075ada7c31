// The catalogue of view-format styles: file names, saving, proposing symbols, applying, and the
// installed folder as the fallback.
#include "MessageCapture.h"
#include "TestSupport.h"

#include "catalogue/CatStyles.h"
#include "catalogue/CatViewFormatStyleItem.h"
#include "records/ViewFormatStyles.h"
#include "records/ViewFormats.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Node = TCustomItemViewVisibilityFormat;

class CatStylesTest : public TempDirTest {
protected:
    CatStylesTest()
    {
        Module.setObjectName(QStringLiteral("B"));
        Component = new QObject(&Module);
        Component->setObjectName(QStringLiteral("A"));
        Root = std::make_unique<Node>(Component, 1);
        Child = std::make_unique<Node>(Component, 2);
        Child->SetParent(Root.get());
        Styles.UserFormatsFolder = Path(QStringLiteral("user"));
        Styles.InstalledFormatsFolder = Path(QStringLiteral("installed"));
        Styles.EditNewStyleDialog = [this](TCatViewFormatStyleItem &item, TCustomCat &) {
            Proposed << item.GetSymbol();
            return true;
        };
    }
    QObject Module;
    QObject *Component = nullptr;
    std::unique_ptr<Node> Root;
    std::unique_ptr<Node> Child;
    TDM_CatStyles Styles;
    QStringList Proposed;
    TSilentMessages Silent;
};

} // namespace

TEST_F(CatStylesTest, FileNamesFollowTheOwners)
{
    EXPECT_EQ(TDM_CatStyles::StyleFileNameOf(*Root), QStringLiteral("B_A.for"));
    auto *unnamed = new QObject(Component);
    Node inner(unnamed, 3);
    EXPECT_EQ(TDM_CatStyles::StyleFileNameOf(inner), QStringLiteral("B_A.for"));
    Node free(nullptr, 4);
    EXPECT_EQ(TDM_CatStyles::StyleFileNameOf(free), QString());
    // Without a file name nothing is prepared.
    Styles.PrepareForFormat(&free);
    EXPECT_FALSE(Styles.Prepared());
}

TEST_F(CatStylesTest, SavedStylesComeBackAndSymbolsAreProposedUnique)
{
    Child->SetIVPrinter(false);
    Styles.SaveStyle(Root.get(), false);
    Styles.SaveStyle(Root.get(), false);
    EXPECT_EQ(Proposed, (QStringList{QStringLiteral("Format"), QStringLiteral("Format 1")}));
    const QString file = QDir(Styles.UserFormatsFolder).filePath(QStringLiteral("B_A.for"));
    ASSERT_TRUE(QFile::exists(file));
    // The file carries the signature of style files.
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().contains("MERCDSTY1.60"));
    // Between uses the catalogue holds nothing.
    EXPECT_EQ(Styles.CatViewFormatStyle()->GetCount(), 0);

    // The settings change; applying the style brings them back.
    Child->SetIVPrinter(true);
    EXPECT_TRUE(Child->GetIVPrinter());
    Styles.ChooseSymbolDialog = [](TDM_CatStyles &, QWidget *) { return QStringLiteral("Format"); };
    Styles.InstallAsStyleCatalogue();
    EXPECT_TRUE(SelectViewFormatStyle(*Root, nullptr));
    EXPECT_FALSE(Child->GetIVPrinter());
    // An unknown symbol or the no-value text applies nothing.
    Styles.ChooseSymbolDialog = [](TDM_CatStyles &, QWidget *) { return QStringLiteral("Gibt es nicht"); };
    EXPECT_FALSE(SelectViewFormatStyle(*Root, nullptr));
    Styles.PrepareForFormat(Root.get());
    EXPECT_FALSE(Styles.ApplyStyle(Root.get(), QStringLiteral("\n\n")));
    ViewFormatStyleHooks() = {};
}

TEST_F(CatStylesTest, InstalledFileUntilTheUserSavesOne)
{
    // A style kept in the installed folder.
    TDM_CatStyles installer;
    installer.UserFormatsFolder = Styles.InstalledFormatsFolder;
    installer.EditNewStyleDialog = [](TCatViewFormatStyleItem &item, TCustomCat &) {
        item.SetSymbol(QStringLiteral("Werk"));
        return true;
    };
    installer.SaveStyle(Root.get(), false);
    ASSERT_TRUE(QFile::exists(QDir(Styles.InstalledFormatsFolder).filePath(QStringLiteral("B_A.for"))));
    Styles.PrepareForFormat(Root.get());
    ASSERT_TRUE(Styles.Prepared());
    EXPECT_NE(Styles.FindStyle(QStringLiteral("Werk")), nullptr);
    // The first saving writes the user's file, which is read from then on.
    Styles.SaveStyle(Root.get(), false);
    EXPECT_EQ(Proposed, QStringList{QStringLiteral("Format")});
    EXPECT_TRUE(QFile::exists(QDir(Styles.UserFormatsFolder).filePath(QStringLiteral("B_A.for"))));
    Styles.PrepareForFormat(Root.get());
    EXPECT_NE(Styles.FindStyle(QStringLiteral("Werk")), nullptr);
    EXPECT_NE(Styles.FindStyle(QStringLiteral("Format")), nullptr);
    // A refused dialog keeps nothing.
    Styles.EditNewStyleDialog = [](TCatViewFormatStyleItem &, TCustomCat &) { return false; };
    Styles.SaveStyle(Root.get(), false);
    Styles.PrepareForFormat(Root.get());
    EXPECT_EQ(Styles.CatViewFormatStyle()->GetCount(), 2);
}
