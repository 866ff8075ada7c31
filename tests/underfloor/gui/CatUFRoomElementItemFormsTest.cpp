/*
 * Checks the editors of the room element kinds by typing into them and reading the catalogue items
 * back. The fixture creates one element per type number under the symbol "E" plus that number, and
 * Open returns the editor showing it. Kinds with sizes are edited through table cells with Enter,
 * while the universal element has no size table and is edited through single fields with Type.
 * Each value is read from the item itself, which shows that the editor has passed it on.
 */
#include "TestSupport.h"
#include "UFElementFormsFixture.h"

#include "catalogue/catalogues/CustomCat.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/elements/CatPlastyfikatorItem.h"
#include "underfloor/elements/CatUFFollowerElementItems.h"
#include "underfloor/elements/CatUFPipeGuideElementItems.h"
#include "underfloor/elements/CatUFRoomElementItems.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/gui/CatUFRoomElementItemForms.h"
#include "underfloor/gui/CatUFSystemElementItemForms.h"
#include "underfloor/gui/NewCatUFSystemElementItemForm.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace {

// Has to match the list given to the fixture below, since each number here is looked up as an
// element: 6 becomes "E6".
constexpr qint32 KKinds[] = {3, 6, 12, 14, 18, 21, 22, 23, 24, 25};

class UFRoomElementFormsTest : public TUFElementFormsFixture {
protected:
    UFRoomElementFormsTest() : TUFElementFormsFixture({3, 6, 12, 14, 18, 21, 22, 23, 24, 25}) {}

    // Types text into an edit of the form and leaves it.
    static void Type(TF_CatUFSystemElementItem &form, const char *name, const QString &text)
    {
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
        // checks.
        auto *edit = form.findChild<TQXDBEdit *>(QString::fromLatin1(name));
        ASSERT_TRUE(edit) << name;
        edit->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        // Selecting everything makes the typed text replace the old value instead of being added
        // to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Moving the focus to another field ends the editing, so callers can read the new value
        // from the item straight afterwards. The events are processed before returning for the
        // same reason.
        form.ED_Symbol->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
};

TEST_F(UFRoomElementFormsTest, EachKindOpensItsEditor)
{
    for (qint32 typ : KKinds) {
        SCOPED_TRACE(typ);
        TCatItem *item = Module.FindElement(QStringLiteral("E%1").arg(typ));
        ASSERT_TRUE(item);
        auto form = Open(item);
        ASSERT_TRUE(form);
        auto *typEdit = form->findChild<TQXDBEdit *>(QStringLiteral("ED_Typ"));
        ASSERT_TRUE(typEdit);
        EXPECT_EQ(typEdit->text(), UFElementTypeCaption(typ));
        // The cast decides which checks apply: it gives null for an element without sizes, which
        // then must have no table at all.
        auto *sized = dynamic_cast<TCustomCatElementMatWithSizesItem *>(item);
        if (!sized) {
            // The universal element has no rows to show.
            EXPECT_EQ(form->objectName(), QStringLiteral("F_CatUFSystemElementUniwersalnyItem"));
            EXPECT_EQ(form->T_Sizes, nullptr);
            continue;
        }
        EXPECT_EQ(form->objectName(), QString::fromLatin1(UFRoomElementEditorName(typ)));
        ASSERT_TRUE(form->T_Sizes);
        EXPECT_EQ(form->T_Sizes->TabData(), Module.SizeTable(typ));
        // Opening the editor has left one empty row, the one a user types the first size into.
        ASSERT_EQ(sized->GetSizeCount(), 1);
        EXPECT_TRUE(sized->GetSize(0)->IsEmpty());
    }
}

TEST_F(UFRoomElementFormsTest, TapeEditorTakesARoll)
{
    auto *tape = Element<TCatTasmaKlejacaItem>(6);
    auto form = Open(tape);
    ASSERT_TRUE(form && form->T_Sizes);
    // Columns after order number, size, pieces and price: the roll length.
    Enter(*form->T_Sizes, 0, 0, QStringLiteral("KB-50"));
    // Columns count from 0: order number 0, size 1, pieces 2, price 3, so the roll length is
    // column 4 and the next call fills the pieces.
    Enter(*form->T_Sizes, 0, 4, QStringLiteral("50"));
    Enter(*form->T_Sizes, 0, 2, QStringLiteral("1"));
    auto *roll = static_cast<TTasmaKlejacaSizeItem *>(tape->GetSize(0));
    EXPECT_EQ(roll->GetCatSymbol(), QStringLiteral("KB-50"));
    EXPECT_EQ(roll->GetL(), 50);
    EXPECT_EQ(roll->GetD_PiecesInPackage(), 1);
    // Opening again adds an entry row after the filled one.
    form->ItemSelChange(Module.Cat(), tape, false);
    EXPECT_EQ(tape->GetSizeCount(), 2);
    UFScreenshot(*form, QStringLiteral("uf-element-tape"));
}

TEST_F(UFRoomElementFormsTest, PlasticiserEditorTakesCanisterAndUsage)
{
    auto *plasticiser = Element<TCatPlastyfikatorItem>(3);
    auto form = Open(plasticiser);
    ASSERT_TRUE(form && form->T_Sizes);
    // M, V, item unit, package unit, usage unit, usage count.
    Enter(*form->T_Sizes, 0, 0, QStringLiteral("VF-10"));
    Enter(*form->T_Sizes, 0, 4, QStringLiteral("10"));
    // Counting on from M in column 4, V is 5, the three units are 6 to 8 and the usage count is 9.
    // The decimal comma is read as 1.5.
    Enter(*form->T_Sizes, 0, 9, QStringLiteral("1,5"));
    TPlastyfikatorSizeItem *row = plasticiser->GetSizeItem(0);
    EXPECT_EQ(row->GetCatSymbol(), QStringLiteral("VF-10"));
    EXPECT_EQ(row->GetM(), 10);
    EXPECT_DOUBLE_EQ(row->GetD_UsageUnitsCount(), 1.5);
    // Nothing was typed into the unit column, so kilograms is the value the row has by itself.
    EXPECT_EQ(row->GetItemUnit(), UFUnit::Kg);
    UFScreenshot(*form, QStringLiteral("uf-element-plasticiser"));
}

TEST_F(UFRoomElementFormsTest, PipeGuideEditorTakesDiametersInMillimetres)
{
    auto *guide = Element<TCatProwadnicaRuryItem>(25);
    auto form = Open(guide);
    ASSERT_TRUE(form && form->T_Sizes);
    Enter(*form->T_Sizes, 0, 0, QStringLiteral("RF-16"));
    Enter(*form->T_Sizes, 0, 4, QStringLiteral("14"));
    Enter(*form->T_Sizes, 0, 5, QStringLiteral("20"));
    Enter(*form->T_Sizes, 0, 6, QStringLiteral("2"));
    TProwadnicaRurySizeItem *row = guide->GetSizeItem(0);
    // Typed in millimetres but kept in metres: 14 becomes 0.014 and 20 becomes 0.020. The
    // tolerance allows for rounding in the conversion.
    EXPECT_NEAR(row->GetDnzMin(), 0.014, 1e-12);
    EXPECT_NEAR(row->GetDnzMax(), 0.020, 1e-12);
    EXPECT_EQ(row->GetD_UsageUnitsCount(), 2);
    // The size text is built from the stored metres, with three decimals and a decimal comma, not
    // from the millimetres typed.
    EXPECT_EQ(row->GetSize(), QString::fromUtf8("0,014×0,020"));
    UFScreenshot(*form, QStringLiteral("uf-element-pipe-guide"));
}

TEST_F(UFRoomElementFormsTest, UniversalEditorShowsTypeAndUsage)
{
    auto *universal = Element<TCatUniwersalnyItem>(23);
    auto form = Open(universal);
    ASSERT_TRUE(form);
    auto *type = form->findChild<TQXDBEdit *>(QStringLiteral("ED_UniwersalnyTyp"));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->text(), QStringLiteral("Plattenverbindungselement an Dilatationsstelle"));
    for (const char *name : {"ED_PriceStr", "ED_UsageUnitsCount", "ED_CatSymbol", "ED_PiecesInPackage"})
        EXPECT_TRUE(form->findChild<TQXDBEdit *>(QString::fromLatin1(name))) << name;
    Type(*form, "ED_UsageUnitsCount", QStringLiteral("4"));
    EXPECT_EQ(universal->GetD_UsageUnitsCount(), 4);
    Type(*form, "ED_CatSymbol", QStringLiteral("UV-2"));
    EXPECT_EQ(universal->GetD_CatSymbol(), QStringLiteral("UV-2"));
    universal->SetUniwersalnyTyp(2);
    // The type was changed on the item behind the form's back, so the form has to be told to read
    // it again before the caption is compared.
    form->UpdateControls();
    EXPECT_EQ(type->text(), QString::fromUtf8("Verbindungselement für Noppenplatten"));
    UFScreenshot(*form, QStringLiteral("uf-element-universal"));
}

} // namespace
