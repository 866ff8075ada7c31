// The catalogue of view-format styles: file names, saving, proposing symbols, applying, and the
// installed folder as the fallback.
#include "MessageCapture.h"
#include "TestSupport.h"

#include "catalogue/styles/CatStyles.h"
#include "catalogue/styles/CatViewFormatStyleItem.h"
#include "lib/streams/StreamErrors.h"
#include "records/viewformats/ViewFormats.h"
#include "records/viewformats/ViewFormatStyles.h"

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

// The stored size of a style's data is checked against the bytes left; where these are unknown
// (a compressed style file) the data are read in pieces, so a lying size fails once the data end
// instead of taking room for the whole size first.
TEST(CatViewFormatStyleItemTest, StoredDataSizesAreCheckedOrReadInPieces)
{
    const QByteArray data(3000, 'v');
    TCatViewFormatStyleItem original;
    original.SetSymbol(QStringLiteral("Format"));
    original.SetStyleData(data);
    TObjectStream out;
    original.Store(out);
    const QByteArray stored = out.MemoryData();
    const qsizetype sizeAt = stored.size() - data.size() - 4;
    auto withSize = [&](qint32 size) {
        QByteArray bytes = stored;
        memcpy(bytes.data() + sizeAt, &size, 4);
        return bytes;
    };

    const struct {
        const char *What;
        QByteArray Bytes;
        bool Loads;
    } cases[] = {
        {"the stored size", stored, true},
        {"size beyond the data", withSize(0x7FFFFFFF), false},
        {"size just beyond the data", withSize(qint32(data.size()) + 1), false},
        {"negative size", withSize(-1), false},
    };
    for (const auto &c : cases) {
        for (bool lengthKnown : {true, false}) {
            SCOPED_TRACE(std::string(c.What) + (lengthKnown ? ", length known" : ", length unknown"));
            auto *bytes = lengthKnown ? new TMemoryStream(c.Bytes) : new TUnknownLengthStream(c.Bytes);
            TObjectStream stream(std::unique_ptr<TByteStream>(bytes), true);
            TCatViewFormatStyleItem item;
            if (c.Loads) {
                item.Load(stream);
                EXPECT_EQ(item.GetStyleData(), data);
                EXPECT_EQ(item.GetSymbol(), QStringLiteral("Format"));
            } else {
                EXPECT_THROW(item.Load(stream), EObjectStream);
                EXPECT_TRUE(item.GetStyleData().isEmpty());
            }
            if (!lengthKnown)
                EXPECT_LE(static_cast<TUnknownLengthStream *>(bytes)->LargestRead, TObjectStream::KReadPiece);
        }
    }

    // The same through a real compression layer.
    TObjectStream writer;
    writer.SetCompression(true);
    const QByteArray lying = withSize(0x7FFFFFFF);
    writer.Write(lying.constData(), lying.size());
    writer.SetCompression(false);
    TObjectStream reader(std::make_unique<TMemoryStream>(writer.MemoryData()), true);
    reader.SetDecompression(true);
    TCatViewFormatStyleItem item;
    EXPECT_THROW(item.Load(reader), EObjectStream);
}
