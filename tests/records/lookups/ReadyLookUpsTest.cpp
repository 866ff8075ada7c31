// Ready-made look-ups: numbers, strings, fonts, printers, colours, brushes, pens and actions.
#include "records/lookups/ComputedLookUps.h"
#include "records/lookups/DrawingLookUps.h"
#include "records/lookups/SystemLookUps.h"
#include "TestSupport.h"

#include <QAction>
#include <gtest/gtest.h>

TEST(NumLookUp, RangeIdsAndMasks)
{
    TNumLookUp lookUp;
    ASSERT_EQ(lookUp.GetCount(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(lookUp.GetItem(i)->GetId(), i);
        EXPECT_EQ(lookUp.GetItem(i)->GetCaption(), QString::number(i));
    }
    EXPECT_EQ(lookUp.GetItem(11), nullptr);
    // Not whole: the id is the position.
    lookUp.SetMinValue(0.5);
    // NumFp asks for one decimal. Position 2 is 0.5 + 2 * 1 = 2.5, which the caption shows with a
    // comma.
    lookUp.NumFp = 1;
    EXPECT_EQ(lookUp.GetItem(2)->GetId(), 2);
    EXPECT_EQ(lookUp.GetItem(2)->GetCaption(), QStringLiteral("2,5"));
    lookUp.SetMinValue(0);
    lookUp.NumFp = 0;
    // The mask changes the caption; the IdStr keeps the bare number "5".
    lookUp.SetCaptionMask(QStringLiteral("%s m"));
    EXPECT_EQ(lookUp.GetItem(5)->GetCaption(), QStringLiteral("5 m"));
    EXPECT_EQ(lookUp.GetItem(5)->GetIdStr(), QStringLiteral("5"));
    // The hint mask takes the value, not the masked caption.
    lookUp.SetCaptionMask(QStringLiteral("F = %S m2"));
    lookUp.SetHintMask(QStringLiteral("Fläche F = %S m2."));
    EXPECT_EQ(lookUp.GetItem(5)->GetCaption(), QStringLiteral("F = 5 m2"));
    EXPECT_EQ(lookUp.GetItem(5)->GetHint(), QString::fromUtf8("Fläche F = 5 m2."));
    // More than 1000 values give no entries; a zero increment cannot divide by zero.
    lookUp.SetIncrement(0.001);
    // From 0 to 10 in steps of 0.001 would be 10001 values, over the limit.
    EXPECT_EQ(lookUp.GetCount(), 0);
    // Zero is replaced by 1e-9, which again means far more than 1000 values and so an empty list.
    lookUp.SetIncrement(0);
    EXPECT_EQ(lookUp.Increment(), 1e-9);
    EXPECT_EQ(lookUp.GetCount(), 0);
    // A negative increment counts like its magnitude.
    lookUp.SetIncrement(-2);
    // The six values are 0, 2, 4, 6, 8 and 10.
    EXPECT_EQ(lookUp.GetCount(), 6);
}

TEST(StringsLookUp, OneScratchEntryForEveryRequest)
{
    TStringsLookUp lookUp;
    lookUp.SetItemsStr({QStringLiteral(" a "), QStringLiteral("b"), QStringLiteral("c")});
    // Both calls return the same object, which the second one refills: first now reads "c" and not
    // "b". Whatever is needed from an entry has to be copied before the next GetItem.
    TCustomLookUpItem *first = lookUp.GetItem(1);
    TCustomLookUpItem *second = lookUp.GetItem(2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetCaption(), QStringLiteral("c"));
    EXPECT_EQ(lookUp.GetItem(0)->GetIdStr(), QStringLiteral("a"));
    EXPECT_EQ(lookUp.GetItem(2)->GetId(), 2);
    lookUp.Clear();
    EXPECT_EQ(lookUp.GetCount(), 0);
}

TEST(FontLookUps, SizesStylesAndFaces)
{
    TFontSizeLookUp sizes;
    sizes.SetMaxFontSize(20);
    sizes.FillItems();
    QStringList captions;
    for (int i = 0; i < sizes.GetCount(); ++i)
        captions << sizes.GetItem(i)->GetCaption();
    EXPECT_EQ(captions.join(u','), QStringLiteral("8,9,10,11,12,14,16,18,20"));
    EXPECT_EQ(sizes.GetItem(0)->GetId(), 8);

    TFontStyleLookUp styles;
    // The extra entry with id -1 goes in front, so there are 1 + 8 entries and style id n stands
    // at index n + 1.
    styles.SetAddByLayer(true);
    ASSERT_EQ(styles.GetCount(), 9);
    EXPECT_EQ(styles.GetItem(0)->GetId(), -1);
    EXPECT_EQ(styles.GetItem(0)->GetCaption(), QStringLiteral("Wie Ebene"));
    // The index is a sum of bits: 1 for Kursiv, 2 for Fett, 4 for Unterstrichen. For example, 5 =
    // 1 + 4 gives "Kursiv Unterstrichen".
    const char *expected[] = {"Normal", "Kursiv", "Fett", "Fett Kursiv", "Unterstrichen", "Kursiv Unterstrichen",
                              "Fett Unterstrichen", "Fett Kursiv Unterstrichen"};
    for (int id = 0; id < 8; ++id)
        EXPECT_EQ(styles.GetItem(id + 1)->GetCaption(), QString::fromUtf8(expected[id])) << id;

    // Faces from a source of our own: raster faces first (marked), duplicates once, options honoured.
    TScopedValue fonts(FontSource());
    FontSource().Faces = [](int) {
        return QList<TFontFaceInfo>{{QStringLiteral("Zeta"), true, false, false, {}},
                                    {QStringLiteral("Alpha"), true, true, false, {}},
                                    {QStringLiteral("Raster"), false, true, false, {7, 10, 30}},
                                    {QStringLiteral("alpha"), true, true, false, {}},
                                    {QStringLiteral("Symbolik"), true, false, true, {}}};
    };
    TFontLookUp faces;
    faces.FillItems();
    QStringList names;
    for (int i = 0; i < faces.GetCount(); ++i)
        names << faces.GetItem(i)->GetCaption();
    // "Alpha" and "alpha" differ only in case and count as one, under the spelling that came
    // first. Behind the raster face the rest is in alphabetical order.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Raster"), QStringLiteral("Alpha"), QStringLiteral("Symbolik"),
                                  QStringLiteral("Zeta")}));
    // FontOptions is assigned directly, so FillItems runs again to apply it; two of the four names
    // remain.
    faces.FontOptions = FontOptions::fdTrueTypeOnly | FontOptions::fdAnsiOnly;
    faces.FillItems();
    EXPECT_EQ(faces.GetCount(), 2);
    // A raster face lists its own sizes up to the limit.
    sizes.SetMaxFontSize(12);
    sizes.SetFontName(QStringLiteral("Raster"));
    // Of 7, 10 and 30 the limit of 12 drops 30. The 7 stays although the general list starts at 8,
    // so index 1 is size 10.
    ASSERT_EQ(sizes.GetCount(), 2);
    EXPECT_EQ(sizes.GetItem(1)->GetId(), 10);
}

TEST(PrinterLookUps, FromAnInjectedPrintSystem)
{
    const TScopedValue restorePrinters(PrinterSource());
    const TScopedValue restoreNoPrinter(NoPrinterFlag());
    // An empty printer list still gives one entry, which says that there is none, and sets
    // NoPrinterFlag. The later FillItems with printers clears the flag.
    PrinterSource().Printers = [] { return QStringList(); };
    TPrinterLookUp printers;
    printers.FillItems();
    ASSERT_EQ(printers.GetCount(), 1);
    EXPECT_EQ(printers.GetItem(0)->GetCaption(), QStringLiteral("Keine Drucker"));
    EXPECT_TRUE(NoPrinterFlag());
    TPaperSizeLookUp papers;
    papers.SetPrinter(0);
    EXPECT_EQ(papers.GetCount(), 0);

    int selected = -1;
    PrinterSource().Printers = [] { return QStringList{QStringLiteral("Büro"), QStringLiteral("Plotter")}; };
    // Records the index, so the test can see that SetPrinter(1) passes on the printer's own number
    // and not its place in the look-up, which is one higher.
    PrinterSource().SelectPrinter = [&selected](int index) {
        selected = index;
        return true;
    };
    PrinterSource().PaperSizes = [] {
        return QList<TPrinterPaper>{{QStringLiteral("A4"), 9}, {QString(70, QLatin1Char('x')), 8}};
    };
    printers.FillItems();
    // "Standarddrucker" stands before the two printers, so the count is 3 and the printer at index
    // 2 has the id 1.
    ASSERT_EQ(printers.GetCount(), 3);
    EXPECT_EQ(printers.GetItem(0)->GetCaption(), QStringLiteral("Standarddrucker"));
    EXPECT_EQ(printers.GetItem(2)->GetId(), 1);
    EXPECT_FALSE(NoPrinterFlag());
    papers.SetPrinter(1);
    EXPECT_EQ(selected, 1);
    ASSERT_EQ(papers.GetCount(), 2);
    EXPECT_EQ(papers.GetItem(0)->GetId(), 9);
    EXPECT_EQ(papers.GetItem(1)->GetCaption().size(), 64);
}

TEST(ColorLookUp, TableExtrasAndSearches)
{
    TColorLookUp colors;
    colors.SetAddByLayer(true);
    ASSERT_EQ(colors.GetCount(), 24);
    EXPECT_EQ(colors.GetItem(0)->GetCaption(), QStringLiteral("Wie Ebene"));
    EXPECT_EQ(colors.GetItem(0)->GetId(), -1);
    EXPECT_EQ(colors.GetItem(1)->GetCaption(), QStringLiteral("Schwarz"));
    EXPECT_EQ(colors.GetItem(1)->GetId(), 0);
    EXPECT_EQ(colors.GetItem(1)->GetHint(), QStringLiteral("FarbeSchwarz"));
    // Red stands in the lowest byte, so 0x0000FF is red. As a decimal it is 255, and the caption
    // search accepts that number as well as the name.
    EXPECT_EQ(colors.IndexOfId(0x0000FF), 6);
    EXPECT_EQ(colors.GetItem(6)->GetCaption(), QStringLiteral("Rot"));
    EXPECT_EQ(colors.IndexOfCaption(QStringLiteral("255")), 6);
    EXPECT_EQ(colors.IndexOfCaption(QStringLiteral("Gelb")), 7);
    // The swatch: the colour inside a black frame on the transparent colour.
    const QImage glyph = colors.GetItem(6)->GetGlyph()->toImage();
    EXPECT_EQ(glyph.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(glyph.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(glyph.pixelColor(0, 15), QColor(0xFF, 0x00, 0xFF));
    // With the system colours: the button face at table position 38.
    colors.WindowsColors = true;
    // One extra entry and 48 table colours. Table position n stands at index n + 1 while the layer
    // entry alone is in front.
    EXPECT_EQ(colors.GetCount(), 1 + 48);
    EXPECT_EQ(TColorLookUp::TableColor(38), qint32(0xFF00000F));
    EXPECT_EQ(colors.GetItem(1 + 38)->GetCaption(), QStringLiteral("clBtnFace"));
    // The user colour and the other extras.
    colors.RGBColors = true;
    colors.SetAddDefault(true);
    colors.SetAddByPenBrush(true);
    // Three extras, one user colour and 48 table colours make 52; the default comes first and the
    // entry with id -2 last.
    EXPECT_EQ(colors.GetCount(), 3 + 1 + 48);
    EXPECT_EQ(colors.GetItem(0)->GetId(), qint32(0x80000001));
    EXPECT_EQ(colors.IndexOfId(-2), colors.GetCount() - 1);
    // A colour outside the table is found at the user entry, which then reports the searched value
    // as its id. The search therefore has to come before the entry is read.
    const int user = colors.IndexOfId(0x123456);
    EXPECT_EQ(colors.GetItem(user)->GetId(), 0x123456);
    EXPECT_EQ(colors.GetItem(user)->GetCaption(), QString::number(0x123456));
    colors.AccessedByList = true;
    EXPECT_EQ(colors.GetItem(user)->GetCaption(), QStringLiteral("Kein Standard"));
    colors.AccessedByList = false;
    TDWGColorLookUp dwg;
    EXPECT_EQ(dwg.GetCount(), 0);
    EXPECT_EQ(dwg.IndexOfId(3), -1);
}

TEST(GDILookUps, PenWidthsStylesAndBrushes)
{
    TPenWidthLookUp widths;
    widths.SetAddByLayer(true);
    ASSERT_EQ(widths.GetCount(), 18);
    // The layer entry shifts the widths by one, so width 2 is at index 3.
    EXPECT_EQ(widths.GetItem(3)->GetId(), 2);
    EXPECT_EQ(widths.GetItem(3)->GetCaption(), QStringLiteral("2"));
    EXPECT_EQ(widths.DrawStyle(), TLookUpDrawStyle::ldsLookUpDraw);
    TPenStyleLookUp styles;
    EXPECT_EQ(styles.GetCount(), 5);
    EXPECT_EQ(styles.GetItem(4)->GetId(), 4);
    TBrushStyleLookUp brushes;
    ASSERT_EQ(brushes.GetCount(), 8);
    EXPECT_EQ(brushes.GetItem(4)->GetCaption(), QStringLiteral("Schräg nach rechts"));
    EXPECT_EQ(brushes.GetItem(5)->GetCaption(), QStringLiteral("Schräg nach links"));
    // The solid sample is black inside its frame, the clear one is not.
    EXPECT_EQ(brushes.GetItem(0)->GetGlyph()->toImage().pixelColor(7, 7), QColor(Qt::black));
    EXPECT_NE(brushes.GetItem(1)->GetGlyph()->toImage().pixelColor(7, 7), QColor(Qt::black));
}

TEST(ActionsLookUp, EntriesFollowTheirActions)
{
    TActionsLookUp lookUp;
    QAction draw(QStringLiteral("Zeichnen"));
    QAction hidden(QStringLiteral("Versteckt"));
    // A hidden action still gets an entry, which is merely disabled, so the indexes match the
    // order of adding.
    hidden.setVisible(false);
    lookUp.AddAction(&draw);
    lookUp.AddAction(&hidden);
    ASSERT_EQ(lookUp.GetCount(), 2);
    EXPECT_EQ(lookUp.GetItem(0)->GetCaption(), QStringLiteral("Zeichnen"));
    EXPECT_TRUE(lookUp.GetItem(0)->GetEnabled());
    EXPECT_FALSE(lookUp.GetItem(1)->GetEnabled());
    EXPECT_EQ(lookUp.GetItemAction(1), &hidden);
    // Freeing a container from outside must take its entry out of the look-up, leaving one of two.
    delete lookUp.Containers().first();
    EXPECT_EQ(lookUp.GetCount(), 1);
    // The actions are declared after lookUp and so destroyed before it; the list is emptied while
    // they still exist.
    lookUp.Clear();
    EXPECT_EQ(lookUp.GetCount(), 0);
}
