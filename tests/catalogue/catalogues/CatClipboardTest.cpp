/*
 * Exercises the program's own clipboard: the registered formats, the content it holds and its
 * exchange with the system clipboard. Content set in the program is held as an object, while
 * content of another instance arrives as a block of bytes under the clipboard's MIME type and is
 * turned into items. The catalogue test goes through the shared ProgramClipboard(); the others use
 * a local TCustomClipboard.
 */
#include "CatalogueTestItems.h"
#include "TestSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/variables/CatVarItem.h"
#include "lib/messages/Exceptions.h"
#include "lib/system/CustomClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

TEST(CatClipboardTest, FormatRegistryRefusesASecondCaptionUnderOneCode)
{
    TCustomClipboard clipboard;
    clipboard.RegisterFormat(71001, "Stacje", "Hint");
    EXPECT_NO_THROW(clipboard.RegisterFormat(71001, "Stacje", "Another hint")) << "same caption again is fine";
    // The code is the key: the same caption may come again, but a different one throws and the
    // first stays, as the lookup below shows.
    EXPECT_EQ(MessageOf<Exception>([&] { clipboard.RegisterFormat(71001, "Rodziny", "H"); }),
              "Attempt to register Stacje and Rodziny under the same clipboard format registration code 71001");
    ASSERT_NE(clipboard.FindFormat(71001), nullptr);
    EXPECT_EQ(clipboard.FindFormat(71001)->Caption, "Stacje");
    EXPECT_THROW(clipboard.RegisterFormat(0, "Zero", "H"), Exception) << "0 means no format";
}

TEST(CatClipboardTest, ContentAnswersItsFormatUntilCleared)
{
    TCustomClipboard clipboard;
    EXPECT_EQ(clipboard.GetFormatCode(), 0);
    EXPECT_FALSE(clipboard.HasFormat(0)) << "no content never matches the no-format code";
    auto data = std::make_unique<TCollectionClipboardData>(71002);
    data->Items().Insert(new TTestCatItem("A1"));
    clipboard.SetData(std::move(data));
    EXPECT_TRUE(clipboard.HasFormat(71002));
    EXPECT_FALSE(clipboard.HasFormat(71003));
    auto *held = dynamic_cast<TCollectionClipboardData *>(clipboard.GetData());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Kind(), 1);
    EXPECT_EQ(held->Items().Count(), 1);
    clipboard.Clear();
    EXPECT_EQ(clipboard.GetFormatCode(), 0);
}

TEST(CatClipboardTest, CatalogueCopyAndPasteFollowModeAndFormat)
{
    TCat cat;
    cat.SetCaption("Testkatalog");
    EXPECT_FALSE(cat.HasClipboardFormat());
    // Copying needs both a mode that allows it and a registered format; here only the mode is
    // right.
    cat.SetDisplayMode(cdmEditItems);
    EXPECT_FALSE(cat.CanCopyItems()) << "no format registered";
    cat.RegisterClipboardFormat(71004, QString(), QString());
    EXPECT_EQ(cat.GetClipboardFormat(), 71004);
    ASSERT_NE(ProgramClipboard().FindFormat(71004), nullptr);
    EXPECT_EQ(ProgramClipboard().FindFormat(71004)->Caption, "Testkatalog") << "empty caption: the catalogue's";
    EXPECT_TRUE(cat.CanCopyItems());
    EXPECT_FALSE(cat.CanPasteItems()) << "nothing of the format on the clipboard";
    ProgramClipboard().SetData(std::make_unique<TCollectionClipboardData>(71004));
    EXPECT_TRUE(cat.CanPasteItems());
    cat.SetDisplayMode(cdmViewItems);
    EXPECT_FALSE(cat.CanCopyItems());
    EXPECT_FALSE(cat.CanPasteItems()) << "only in an edit mode";
    // The program's clipboard outlives this test, so its content must not stay behind for the next
    // one.
    ProgramClipboard().Clear();
}

TEST(CatClipboardTest, ItemsOfAnotherInstanceArePastedAndDamagedDataIgnored)
{
    QClipboard *system = QGuiApplication::clipboard();
    ASSERT_NE(system, nullptr);
    TCustomClipboard clipboard;
    // Reading a block creates items by their class, so the classes are registered before the first
    // GetData.
    RegisterCatalogueClasses();

    // Blocks as another running copy of the program puts them on the system clipboard.
    TCollectionClipboardData copied(71005);
    copied.Add(new TCatVarItem("TE", "-12", -12));
    const QByteArray block = copied.Block();
    // Every damaged block below starts with this intact header; behind it come twelve bytes ahead
    // of the first object, the count first.
    const QByteArray header = block.left(TCustomClipboardData::KHeaderSize);
    struct Case {
        const char *Name;
        QByteArray Block;
        bool Readable;
    } cases[] = {
        {"stored items", block, true},
        {"no items part", header, false},
        {"count beyond the data", header + QByteArray::fromHex("FFFFFF7F0000000000000000"), false},
        {"negative count", header + QByteArray::fromHex("FFFFFFFF0000000000000000"), false},
        {"truncated object", block.left(TCustomClipboardData::KHeaderSize + 12 + 5), false},
    };
    for (const Case &c : cases) {
        // The system clipboard takes ownership of the QMimeData, so it is not deleted here.
        auto *mime = new QMimeData;
        mime->setData(TCustomClipboard::MimeType(), c.Block);
        system->setMimeData(mime);
        auto *data = dynamic_cast<TCollectionClipboardData *>(clipboard.GetData());
        EXPECT_EQ(data != nullptr, c.Readable) << c.Name;
        EXPECT_EQ(clipboard.HasFormat(71005), c.Readable) << c.Name;
        if (data) {
            ASSERT_EQ(data->Items().Count(), 1);
            auto *read = dynamic_cast<TCatVarItem *>(data->Items().At(0));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->GetSymbol(), "TE");
            EXPECT_EQ(read->GetValue(), -12);
            EXPECT_EQ(clipboard.GetData(), data) << "read once per content";
        }
    }
    system->clear();
    EXPECT_EQ(clipboard.GetData(), nullptr);
}

TEST(CatClipboardTest, OwnContentEndsWhenOthersCopy)
{
    TCustomClipboard clipboard;
    clipboard.SetData(std::make_unique<TCollectionClipboardData>(71006));
    EXPECT_TRUE(clipboard.HasFormat(71006));
    // A new text on the system clipboard ends the content set above, although this object was
    // never cleared.
    QGuiApplication::clipboard()->setText("from elsewhere");
    EXPECT_FALSE(clipboard.HasFormat(71006));
    EXPECT_EQ(clipboard.GetData(), nullptr);
}
