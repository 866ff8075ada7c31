/*
 * Checks how catalogue texts are shortened, renumbered and split, how an edited item gets back
 * into its catalogue, and how links to producers are built. Most tests run small tables of input
 * and expected output, and each row prints its input when it fails. Symbol references are one
 * text, symbol and display part parted by a tab, and a catalogue can override the stored display
 * part. The window test swaps process-wide callbacks, so it has to put the saved ones back.
 */
#include "CatRecordItems.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItemTexts.h"
#include "catalogue/producers/ProducerLinks.h"
#include "lib/streams/ObjectStream.h"

#include <QUrlQuery>

namespace {

TEST(CatItemTextsTest, CompactTextKeepsShortTextsAndStripsSeparatorsOfLongOnes)
{
    // The limit is 20 characters. The third row has exactly 20 and keeps its spaces; the fourth
    // has 11 letters and 10 separators, 21 in all, and shrinks to the letters. The second row
    // still has 23 letters after stripping and is cut to 20.
    struct Case {
        const char *text, *compact;
    };
    for (const Case &c : {Case{"AB C-D/E\\FG", "AB C-D/E\\FG"},
                          Case{"ABCDE-FGHIJ/KLMNO PQRSTUVW", "ABCDEFGHIJKLMNOPQRST"},
                          Case{"A B C D E F G H I J ", "A B C D E F G H I J "},
                          Case{"A\\B-C/D E-F/G\\H I-J/K", "ABCDEFGHIJK"},
                          Case{"", ""}}) {
        EXPECT_EQ(CompactText(QString::fromUtf8(c.text)), QString::fromUtf8(c.compact)) << c.text;
    }
}

TEST(CatItemTextsTest, OldExtendedTypesMoveToTheirNewNumbers)
{
    // Only numbers from 10014 to 15014 that end in 014 move, so 14014 becomes 14117.
    for (const qint32 old : {10014, 11014, 12014, 13014, 14014, 15014})
        EXPECT_EQ(TranslateOldExtendedType(old), old + 103) << old;
    // 14117 is itself a result of the move and must stay, so translating twice does no harm. 9014
    // and 16014 lie just outside the range.
    for (const qint32 kept : {14015, 14117, 16014, 9014, 14, 0})
        EXPECT_EQ(TranslateOldExtendedType(kept), kept) << kept;
}

TEST(CatItemTextsTest, SymbolPartsAndReferenceDisplayTexts)
{
    RegisterCatRecordItems();
    TCat cat;
    auto *known = new TTestProductItem;
    known->SetTyp(1);
    known->SetSymbol(QStringLiteral("V1"));
    // The display symbol apart from the symbol (setting D_DisplaySymbol would rename the item).
    known->SetSymbolExt(QStringLiteral("Ventil 1"));
    cat.AddItem(known, true);

    struct Case {
        const char *text, *display;
    };
    for (const Case &c : {Case{"X1\tX 1", "X 1"},   // unknown symbol: the stored display part
                          Case{"X1", "X1"},          // no display part: the whole text
                          Case{"\t", ""},
                          Case{"", ""},
                          Case{"v1\told", "Ventil 1"}, // found by symbol, case ignored
                          Case{"V1", "Ventil 1"}}) {
        EXPECT_EQ(SymbolRefDisplayText(QString::fromUtf8(c.text), &cat), QString::fromUtf8(c.display)) << c.text;
    }
    // Without a catalogue there is nothing to look up, so V1 gives its stored part and not Ventil
    // 1.
    EXPECT_EQ(SymbolRefDisplayText(QStringLiteral("V1\tstored"), nullptr), QStringLiteral("stored"));

    EXPECT_EQ(SymbolPartOf(QStringLiteral("AB\tCD\tEF")), QStringLiteral("AB"));
    EXPECT_EQ(SymbolPartOf(QStringLiteral("AB")), QStringLiteral("AB"));
    TObjectStream stream;
    stream.WriteString(QStringLiteral("SYM\tAnzeige"));
    // Writing leaves the position behind the text, so it has to go back to 0 before the read.
    stream.SetPosition(0);
    EXPECT_EQ(ReadSymbolField(stream), QStringLiteral("SYM"));
}

TEST(CatItemTextsTest, ReplacingTheHolderCopiesTheEditedContentsIntoItsPlace)
{
    RegisterCatRecordItems();
    TCat cat;
    // The test addresses items by index, so the order of insertion has to stay: A is 0, B is 1, C
    // is 2.
    cat.SetSorted(false);
    for (const char *symbol : {"A", "B", "C"}) {
        auto *item = new TTestProductItem;
        item->SetTyp(1);
        item->SetSymbol(QLatin1String(symbol));
        item->SetDescription(QStringLiteral("alt ") + QLatin1String(symbol));
        cat.AddItem(item, true);
    }
    TCatItem *holder = cat.GetCatItem(1);
    TTestProductItem edited;
    edited.SetTyp(1);
    edited.SetSymbol(QStringLiteral("B"));
    edited.SetDescription(QStringLiteral("neu"));
    // Same class on both sides: the contents move into the existing object, so pointers to the
    // holder stay valid. The edited item is a local variable and remains the caller's.
    EXPECT_EQ(cat.ReplaceWithEdited(holder, edited), holder) << "the holder keeps its identity";
    EXPECT_EQ(cat.GetCount(), 3);
    EXPECT_EQ(cat.GetCatItem(1), holder);
    EXPECT_EQ(holder->GetDescription(), QStringLiteral("neu"));
    EXPECT_EQ(holder->GetOwnerCat(), &cat);

    // An item of another class takes the holder's index as a copy.
    TTestProducerItem other;
    other.SetTyp(1);
    other.SetSymbol(QStringLiteral("C"));
    TCatItem *replaced = cat.ReplaceWithEdited(cat.GetCatItem(2), other);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(cat.GetCount(), 3);
    EXPECT_EQ(cat.GetCatItem(2), replaced);
    EXPECT_NE(dynamic_cast<TTestProducerItem *>(replaced), nullptr);
    EXPECT_EQ(replaced->GetOwnerCat(), &cat);

    TCat elsewhere;
    EXPECT_EQ(elsewhere.ReplaceWithEdited(holder, edited), nullptr) << "a holder of another catalogue";
}

TEST(CatItemTextsTest, ItemWindowsReachTheInstalledWindowsAndCancelWithoutThem)
{
    // The callbacks installed below capture local lists by reference. They are replaced by the
    // saved ones before the first check on the lists, because a failing ASSERT leaves the test at
    // once.
    const TCatItemWindows saved = CatItemWindows();
    TTestProductItem item, target;
    CatItemWindows() = {};
    EXPECT_EQ(item.Edit(nullptr), 2);
    item.ShowInfo(nullptr); // nothing installed: nothing happens

    QList<QPair<TCatItem *, TCatItem *>> edits;
    QList<TCatItem *> shown;
    CatItemWindows().ShowInfo = [&](QWidget *, TCatItem *i, TCustomCat *) { shown << i; };
    CatItemWindows().EditModal = [&](QWidget *, TCatItem *source, TCatItem *edited, TCustomCat *) {
        edits << qMakePair(source, edited);
        return 1;
    };
    item.ShowInfo(nullptr);
    EXPECT_EQ(item.Edit(nullptr), 1);
    // The target arrives as the source and the item itself as the edited one; plain Edit passes
    // the item for both.
    EXPECT_EQ(item.EditInto(nullptr, &target), 1);
    CatItemWindows() = saved;
    EXPECT_EQ(shown, QList<TCatItem *>{&item});
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[0], qMakePair(static_cast<TCatItem *>(&item), static_cast<TCatItem *>(&item)));
    EXPECT_EQ(edits[1], qMakePair(static_cast<TCatItem *>(&target), static_cast<TCatItem *>(&item)));
}

TEST(ProducerLinksTest, WebAddressesGetAWebSchemeAndNothingElseIsAccepted)
{
    struct Case {
        const char *text, *url;
    };
    for (const Case &c : {Case{"www.example.com", "http://www.example.com"},
                          Case{"  www.example.com/kontakt ", "http://www.example.com/kontakt"},
                          Case{"https://example.com", "https://example.com"},
                          Case{"HTTP://example.com", "http://example.com"},
                          Case{"", ""},
                          Case{"   ", ""},
                          Case{"javascript:alert(1)", ""},
                          Case{"file:///etc/passwd", ""},
                          Case{"mailto:a@b.pl", ""},
                          Case{"http://", ""}}) {
        EXPECT_EQ(ProducerWebUrl(QString::fromUtf8(c.text)).toString(), QString::fromUtf8(c.url)) << c.text;
    }
}

TEST(ProducerLinksTest, MailLinksEncodeTheSubjectAndRefuseOddAddresses)
{
    const QUrl url = ProducerMailUrl(QStringLiteral(" biuro@example.com "), QStringLiteral("Firma ZRG 4.2 & mehr?x=1"));
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("biuro@example.com"));
    const QByteArray encoded = url.toEncoded();
    // Left unencoded, the & would end the subject and x=1 would become a parameter of its own.
    EXPECT_TRUE(encoded.contains("subject=Firma%20ZRG%204.2%20%26%20mehr%3Fx%3D1")) << encoded.constData();
    EXPECT_FALSE(encoded.contains(' '));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Firma ZRG 4.2 & mehr?x=1"));
    EXPECT_EQ(query.allQueryItemValues(QStringLiteral("x")), QStringList()) << "the subject adds no parameter";
    // Characters that could add a header or a second recipient, such as ?, & and the comma, make
    // the whole address invalid; nothing is cut off to rescue it.
    for (const char *bad : {"", "kein-at", "a@b?cc=x@y.z", "a b@c.de", "a@b.pl&bcc=c@d.pl", "a@b.pl,c@d.pl"})
        EXPECT_TRUE(ProducerMailUrl(QString::fromUtf8(bad), QStringLiteral("S")).isEmpty()) << bad;
}

} // namespace
