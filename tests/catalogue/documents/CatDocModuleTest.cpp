/*
 * Tests the documents module as its editing window would use it: checking page lists, turning
 * empty fields into readable texts, choosing cell styles and saving the catalogue to a file.
 * Display texts depend on the document currently linked to the module's record, so a test links
 * one before reading the PF_ fields. Cell styles are asked for with the document passed directly.
 * The last test writes a catalogue with one module and reads it with another.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/documents/CatDocItems.h"
#include "catalogue/documents/CatDocModule.h"
#include "lib/collections/ObjectCollection.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"

namespace {

TDocItem *NewDoc(const QString &caption, const QString &file, const QString &pages = {}, qint32 level = 0)
{
    auto *doc = new TDocItem();
    doc->SetCaption(caption);
    doc->SetFileName(file);
    doc->SetPages(pages);
    doc->SetLevel(level);
    return doc;
}

} // namespace

TEST(CatDocModuleTest, PageListsTakeDigitsCommasSemicolonsAndHyphensOnly)
{
    TDM_CatDoc module;
    const struct {
        const char *pages;
        const char *bad; // nullptr: accepted
    } cases[] = {{"1-3,5;7", nullptr}, {"", nullptr}, {"-3", nullptr}, {"12", nullptr},
                 {"1 3", " "},         {"2a", "a"},   {"1.5", "."},   {"1-3,x;y", "x"}};
    for (const auto &c : cases) {
        TMessageCapture messages(true);
        const QString pages = QString::fromLatin1(c.pages);
        // CheckText returns 0 for an accepted text. The check looks at characters and not at the
        // order of the pages, so "-3" and an empty list pass.
        const bool accepted = module.PF_Pages->CheckText(pages, false, true) == 0;
        EXPECT_EQ(accepted, c.bad == nullptr) << c.pages;
        if (c.bad) {
            // One message per text is expected, naming the first bad character between "!B" and
            // "!b". For "1-3,x;y" that is "x"; the "y" behind it is not reported separately.
            ASSERT_EQ(messages.Requests.size(), 1) << c.pages;
            const QString text = messages.Requests[0].Text;
            EXPECT_TRUE(text.startsWith(QStringLiteral("Falsches Element ")) &&
                        text.contains(QStringLiteral("!B%1!b").arg(QString::fromLatin1(c.bad))))
                << c.pages << ": " << text.toStdString();
        } else {
            EXPECT_TRUE(messages.Requests.isEmpty()) << c.pages;
        }
    }
}

TEST(CatDocModuleTest, EmptyPagesAndDestinationReadAsWholeDocumentOnlyWithAFile)
{
    TDM_CatDoc module;
    std::unique_ptr<TDocItem> withFile(NewDoc(QStringLiteral("Karta"), QStringLiteral("/x/a.pdf"), {}, 2));
    std::unique_ptr<TDocItem> group(NewDoc(QStringLiteral("Gruppe"), QString()));
    std::unique_ptr<TDocItem> narrowed(NewDoc(QStringLiteral("Teil"), QStringLiteral("/x/b.pdf"), QStringLiteral("4-5")));
    narrowed->SetDestination(QStringLiteral("Montage"));
    const struct {
        TDocItem *doc;
        const char *caption, *pages, *destination;
    } cases[] = {{withFile.get(), "  Karta", "Alle Seiten", "Seitenanfang"},
                 {group.get(), "Gruppe", "", ""},
                 {narrowed.get(), "Teil", "4-5", "Montage"}};
    // Level 2 indents the caption by two spaces. With a file, empty pages and destination read as
    // "Alle Seiten" and "Seitenanfang"; the group has no file, so both stay empty. Values that are
    // set, such as "4-5", appear unchanged.
    for (const auto &c : cases) {
        module.R_DocItem()->LinkObject(c.doc);
        EXPECT_EQ(module.PF_Caption->GetDisplayText(), QString::fromUtf8(c.caption));
        EXPECT_EQ(module.PF_Pages->GetDisplayText(), QString::fromUtf8(c.pages)) << c.caption;
        EXPECT_EQ(module.PF_Destination->GetDisplayText(), QString::fromUtf8(c.destination)) << c.caption;
    }
    // The documents are declared after the module and so are destroyed before it. Unlinking keeps
    // the record from holding a pointer to a deleted document.
    module.R_DocItem()->LinkObject(nullptr);
}

TEST(CatDocModuleTest, LinkEntriesAndEntriesWithoutAFileGetTheirCellStyles)
{
    TDM_CatDoc module;
    std::unique_ptr<TDocItem> link(NewDoc(QStringLiteral("<PROSPEKT>"), QString()));
    std::unique_ptr<TDocItem> group(NewDoc(QStringLiteral("Gruppe"), QString()));
    std::unique_ptr<TDocItem> plain(NewDoc(QStringLiteral("Karta"), QStringLiteral("/x/a.pdf"), QStringLiteral("2")));
    const struct {
        TDocItem *doc;
        TCustomQXField *field;
        char16_t style;
    } cases[] = {{link.get(), module.PF_FileName, KDocLinkCellStyle},
                 {link.get(), module.PF_CaptionTyp, KDocLinkCellStyle},
                 {group.get(), module.PF_Pages, KDocLinkCellStyle},
                 {group.get(), module.PF_FileName, KDocEmptyCellStyle},
                 {plain.get(), module.PF_Pages, 0},
                 {plain.get(), module.PF_Hint, KDocEmptyCellStyle},
                 {plain.get(), module.PF_Caption, 0}};
    // The link entry's file name and caption type get the link style. In the group without a file,
    // the pages cell gets that style too, while its file name counts as empty. For the document
    // with a file, the filled cells get 0, meaning no special style, and its missing hint gets the
    // empty style.
    for (const auto &c : cases)
        EXPECT_EQ(int(module.CellStyle(c.field, *c.doc)), int(c.style))
            << c.doc->GetCaption().toStdString() << " " << c.field->objectName().toStdString();
}

TEST(CatDocModuleTest, ADocumentsCatalogueRoundTripsThroughItsFile)
{
    // The temporary directory removes itself and the written file when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Dokumentacja.cdoc"));
    {
        // The inner block destroys the first module before the second one loads, so what is found
        // afterwards must come from the file.
        TDM_CatDoc module;
        // NewItem is static and returns a more general type; the cast relies on it creating a
        // TCatDocItem.
        auto *entry = static_cast<TCatDocItem *>(TDM_CatDoc::NewItem());
        entry->SetSymbol(QStringLiteral("PROSPEKT"));
        entry->SetTreeLevel(3);
        entry->SetTyp(1);
        module.Cat()->AddItem(entry, true);
        auto *viewer = new TCatDocViewerItem();
        viewer->SetSymbol(QStringLiteral("HK-1"));
        viewer->SetDescription(QStringLiteral("Heizkörper"));
        viewer->AddDocItem(NewDoc(QStringLiteral("Datenblatt"), QStringLiteral(":prod\\a.pdf"), QStringLiteral("2-3"), 1));
        module.Cat()->AddItem(viewer, true);
        module.Cat()->SetNotLoaded(false);
        ASSERT_TRUE(module.Cat()->StoreToFile(file, &module.GetFileVerInfo(), true));
    }
    TDM_CatDoc module;
    TMessageCapture messages;
    ASSERT_TRUE(module.Cat()->LoadFromFile(file, &module.GetFileVerInfo(), true, true));
    EXPECT_TRUE(messages.Requests.isEmpty());
    // Searching in lower case also shows that symbols match regardless of case. The dynamic cast
    // fails unless the entry came back as its own class, which matters because the file mixes two
    // item classes.
    auto *entry = dynamic_cast<TCatDocItem *>(module.FindBySymbol(QStringLiteral("prospekt")));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetTreeLevel(), 3);
    EXPECT_EQ(entry->GetTyp(), 1);
    auto *viewer = dynamic_cast<TCatDocViewerItem *>(module.FindBySymbol(QStringLiteral("HK-1")));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetDescription(), QStringLiteral("Heizkörper"));
    ASSERT_EQ(viewer->GetDocItems()->Count(), 1);
    auto *doc = viewer->GetDocItems()->ItemAs<TDocItem>(0);
    EXPECT_EQ(doc->GetCaption(), QStringLiteral("Datenblatt"));
    // The stored name must return exactly as it was set, with its leading colon and backslash and
    // not resolved to a full path.
    EXPECT_EQ(doc->GetStoredFileName(), QStringLiteral(":prod\\a.pdf"));
    EXPECT_EQ(doc->GetPages(), QStringLiteral("2-3"));
    EXPECT_EQ(doc->GetLevel(), 1);
    // A symbol of blanks finds nothing, even in a loaded catalogue.
    EXPECT_EQ(module.FindBySymbol(QStringLiteral("  ")), nullptr);
}
