/*
 * Each test takes a catalogue element by its kind number, opens the editor form for it, types as a
 * user would and reads the values back from the element itself. Input goes in by two ways: Type
 * fills a single edit of the form, while Enter fills one cell of the form's size table by row and
 * column. Kinds without a size table have only the first way. Numbers are typed with a decimal
 * comma, diameters and thicknesses in millimetres, and the elements return those two in metres.
 */
#include "TestSupport.h"
#include "UFElementFormsFixture.h"

#include "catalogue/catalogues/CustomCat.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "lib/numbers/UndefinedValues.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/elements/CatUFFixingElementItems.h"
#include "underfloor/elements/CatUFMeshElementItems.h"
#include "underfloor/elements/CatUFPipeElementItems.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/elements/ElementMatSetResults.h"
#include "underfloor/gui/CatUFPipeElementItemForms.h"
#include "underfloor/gui/NewCatUFSystemElementItemForm.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace {

class UFPipeElementFormsTest : public TUFElementFormsFixture {
protected:
    // These nine numbers are the same kinds that EachKindOpensItsEditor walks through; the other
    // tests ask for 5, 10, 17 and 8 out of them.
    UFPipeElementFormsTest() : TUFElementFormsFixture({5, 7, 8, 10, 13, 15, 16, 17, 20}) {}

    // Types text into an edit of the form and confirms it.
    static void Type(TF_CatUFSystemElementItem &form, const char *edit, const QString &text)
    {
        // findChild returns null when no edit of this type has the name. The fatal assertion then
        // leaves only this helper, and the calling test goes on to its own checks.
        auto *field = form.findChild<TQXDBEdit *>(QString::fromLatin1(edit));
        ASSERT_TRUE(field) << edit;
        field->setFocus();
        // With everything selected, the first key replaces the old text instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        // Work queued by the key presses runs here, before the caller reads the element.
        QApplication::processEvents();
    }
};

TEST_F(UFPipeElementFormsTest, EachKindOpensItsEditor)
{
    // The flag table says whether the form has a size table, lambda whether it has a conductivity
    // edit. Only kinds 10 and 20 have both.
    const struct {
        qint32 typ;
        const char *form;
        bool table, lambda;
    } kinds[] = {
        {5, "F_CatUFSystemElementListwaItem", true, false},
        {7, "F_CatUFSystemElementUchwytItem", true, false},
        {16, "F_CatUFSystemElementTulejaOchronnaItem", true, false},
        {17, "F_CatUFSystemElementSiatkaNetItem", true, false},
        {10, "F_CatUFSystemElementProfilMetalowyItem", true, true},
        {20, "F_CatUFSystemElementBlachaItem", true, true},
        {15, "F_CatUFSystemElementSpinkaDoListwyItem", false, false},
        {8, "F_CatUFSystemElementPrzewiazkaItem", false, false},
        {13, "F_CatUFSystemElementOpaskaItem", false, false},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.form);
        // The element's name is built from its kind, so kind 5 is looked up as "E5".
        TCatItem *item = Module.FindElement(QStringLiteral("E%1").arg(kind.typ));
        ASSERT_TRUE(item);
        auto form = Open(item);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->objectName(), QString::fromLatin1(kind.form));
        auto *typ = form->findChild<TQXDBEdit *>(QStringLiteral("ED_Typ"));
        ASSERT_TRUE(typ);
        EXPECT_EQ(typ->text(), UFElementTypeCaption(kind.typ));
        // Comparing presence with the flag also fails when a kind shows a conductivity edit it
        // should not have.
        EXPECT_EQ(form->findChild<TQXDBEdit *>(QStringLiteral("ED_Lambda")) != nullptr, kind.lambda);
        // Single-row kinds carry their consumption themselves.
        EXPECT_EQ(form->findChild<TQXDBEdit *>(QStringLiteral("ED_UsageUnitsCount")) != nullptr, !kind.table);
        if (!kind.table) {
            // The checks after this branch dereference T_Sizes, so kinds without a table have to
            // leave the loop body here.
            EXPECT_EQ(form->T_Sizes, nullptr);
            continue;
        }
        ASSERT_TRUE(form->T_Sizes);
        // The table must show the module's own data for this kind, not that of another kind.
        EXPECT_EQ(form->T_Sizes->TabData(), Module.SizeTable(kind.typ));
        auto *sized = dynamic_cast<TCustomCatElementMatWithSizesItem *>(item);
        ASSERT_TRUE(sized);
        // An opened element has exactly one size, still blank. The tests below type into it as row
        // 0.
        ASSERT_EQ(sized->GetSizeCount(), 1);
        EXPECT_TRUE(sized->GetSize(0)->IsEmpty());
    }
}

// A new user enters a rail row with its diameters and spacings; the rail then lists them.
TEST_F(UFPipeElementFormsTest, RailRowEnteredInTheTableListsItsSpacings)
{
    auto *rail = Element<TCatListwaItem>(5);
    auto form = Open(rail);
    ASSERT_TRUE(form && form->T_Sizes);
    // Order number, size, pieces, price; then Dnz min and max (mm), L, T min and T max.
    Enter(*form->T_Sizes, 0, 0, QStringLiteral("LS-16"));
    Enter(*form->T_Sizes, 0, 2, QStringLiteral("10"));
    // Typed as 14 mm and kept as 0.014 m, which the check of GetDnzMin expects.
    Enter(*form->T_Sizes, 0, 4, QStringLiteral("14"));
    Enter(*form->T_Sizes, 0, 5, QStringLiteral("20"));
    Enter(*form->T_Sizes, 0, 6, QStringLiteral("2"));
    Enter(*form->T_Sizes, 0, 7, QStringLiteral("0,1"));
    Enter(*form->T_Sizes, 0, 8, QStringLiteral("0,3"));
    TListwaSizeItem *row = rail->GetSizeItem(0);
    EXPECT_EQ(row->GetCatSymbol(), QStringLiteral("LS-16"));
    EXPECT_NEAR(row->GetDnzMin(), 0.014, 1e-9);
    EXPECT_NEAR(row->GetDnzMax(), 0.020, 1e-9);
    EXPECT_EQ(row->GetL(), 2);
    EXPECT_NEAR(row->GetTMax(), 0.3, 1e-9);
    TElementMatSetSelectionParams params;
    // 17 mm lies between the row's 14 and 20 mm, so this row has to be the one chosen.
    params.PipeDnz = 0.017;
    ASSERT_EQ(rail->ChooseSize(params), row);
    // The range 0,1 to 0,3 is listed as three values 0.1 apart, written with a point and three
    // decimals although typed with a comma.
    EXPECT_EQ(rail->GetSpacingTexts(),
              (QStringList{QStringLiteral("0.100"), QStringLiteral("0.200"), QStringLiteral("0.300")}));
    UFScreenshot(*form, QStringLiteral("uf-element-rail"));
}

TEST_F(UFPipeElementFormsTest, MetalProfileTakesItsConductivityAndRows)
{
    auto *profile = Element<TCatProfilMetalowyItem>(10);
    auto form = Open(profile);
    ASSERT_TRUE(form && form->T_Sizes);
    // Conductivity belongs to the whole element, so it is typed into an edit of the form and not
    // into the row.
    Type(*form, "ED_Lambda", QStringLiteral("209"));
    EXPECT_EQ(profile->GetLambda(), 209);
    // Order number, size, pieces, price; then Dnz min and max (mm), H, L, W and thickness (mm).
    Enter(*form->T_Sizes, 0, 0, QStringLiteral("WLP-16"));
    Enter(*form->T_Sizes, 0, 4, QStringLiteral("16"));
    Enter(*form->T_Sizes, 0, 5, QStringLiteral("17"));
    // Column 6, the height, stays blank; the check of GetH below depends on that.
    Enter(*form->T_Sizes, 0, 7, QStringLiteral("1,2"));
    Enter(*form->T_Sizes, 0, 8, QStringLiteral("0,1"));
    Enter(*form->T_Sizes, 0, 9, QStringLiteral("0,5"));
    TProfilMetalowySizeItem *row = profile->GetSizeItem(0);
    EXPECT_EQ(row->GetCatSymbol(), QStringLiteral("WLP-16"));
    EXPECT_NEAR(row->GetDnzMax(), 0.017, 1e-9);
    // 0,5 mm becomes 0.0005 m. The tolerance is tighter than for the diameter because the value is
    // so small.
    EXPECT_NEAR(row->GetD(), 0.0005, 1e-12);
    // Without its own height the channel is as high as the largest pipe.
    EXPECT_EQ(row->GetH(), row->GetDnzMax());
    // Column 1, the size, was never typed, so this text has to come from the row itself.
    EXPECT_FALSE(row->GetSize().isEmpty());
    UFScreenshot(*form, QStringLiteral("uf-element-metal-profile"));
}

TEST_F(UFPipeElementFormsTest, NetMeshRowTakesLengthWidthAndSpacing)
{
    auto *mesh = Element<TCatSiatkaNetItem>(17);
    auto form = Open(mesh);
    ASSERT_TRUE(form && form->T_Sizes);
    // Order number, size, pieces, price; then L, W and T.
    Enter(*form->T_Sizes, 0, 0, QStringLiteral("NET-15"));
    // Length, width and spacing are kept as typed, without the division by 1000 that diameters go
    // through.
    Enter(*form->T_Sizes, 0, 4, QStringLiteral("2"));
    Enter(*form->T_Sizes, 0, 5, QStringLiteral("1"));
    Enter(*form->T_Sizes, 0, 6, QStringLiteral("0,15"));
    TSiatkaNetSizeItem *row = mesh->GetSizeItem(0);
    EXPECT_EQ(row->GetL(), 2);
    EXPECT_EQ(row->GetW(), 1);
    EXPECT_NEAR(row->GetT(), 0.15, 1e-12);
    TElementMatSetSelectionParams params;
    // Taking the spacing from the row keeps a rounding difference out of the selection.
    params.Spacing = row->GetT();
    EXPECT_EQ(mesh->ChooseSize(params), row);
    // A mesh row has one spacing rather than a range, so the list has a single entry.
    EXPECT_EQ(mesh->GetSpacingTexts(), QStringList{QStringLiteral("0.150")});
    UFScreenshot(*form, QStringLiteral("uf-element-net-mesh"));
}

TEST_F(UFPipeElementFormsTest, BandTakesItsConsumption)
{
    auto *band = Element<TCatPrzewiazkaItem>(8);
    auto form = Open(band);
    ASSERT_TRUE(form);
    // This kind has no size table, so its consumption is typed into the form. The exact comparison
    // below holds because 1.5 has an exact binary form.
    Type(*form, "ED_UsageUnitsCount", QStringLiteral("1,5"));
    EXPECT_EQ(band->GetUsageUnitsCount(), 1.5);
    UFScreenshot(*form, QStringLiteral("uf-element-net-band"));
}

} // namespace
