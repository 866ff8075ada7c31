/*
 * Checks that edit controls and tables can use a variable catalogue through general interfaces and
 * hooks, without knowing its type. The fixture fills a catalogue with two variables and swaps the
 * formula hook for a simple test evaluator. The edits are then led through DoEnter and DoExit by
 * hand, as focus changes would do, and judged by text, hint and validity.
 */
#include "CatalogueTestItems.h"
#include "TestSupport.h"

#include "catalogue/variables/VarCat.h"
#include "controls/gui/edits/NumEdit.h"
#include "lib/system/LibHooks.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "records/record/FieldCatalogue.h"
#include "tables/VariableSelection.h"

namespace {

// Edits over a variable catalogue with the variables TE (-12) and VL (55).
class ControlCatalogueFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The whole set of hooks is saved before one is replaced, so TearDown can put them all
        // back.
        FSaved = LibHooks();
        LibHooks().EvaluateFormula = [](const QString &text, double &value) { return EvaluateTestProduct(text, value); };
        Cat.SetCaption(QStringLiteral("Variablen"));
        Cat.AddItem(new TTestVarItem("TE", -12), true);
        Cat.AddItem(new TTestVarItem("VL", 55), true);
        // The expected text "-24,00" depends on the comma.
        SetDecimalSeparator(QLatin1Char(','));
    }
    void TearDown() override { LibHooks() = FSaved; }
    TVarCat Cat;

private:
    TLibHooks FSaved;
};

TEST_F(ControlCatalogueFixture, ControlsReachTheCatalogueThroughTheFieldInterface)
{
    // The object itself must come back, not a copy or a wrapper; "te" is found as TE, so the
    // search ignores case.
    ASSERT_EQ(FieldCatalogueOf(&Cat), &Cat);
    EXPECT_EQ(FieldVariablesOf(&Cat), Cat.AsVariables());
    EXPECT_TRUE(FieldCatalogueOf(&Cat)->HasItemWithSymbol(QStringLiteral("te")));
    EXPECT_FALSE(FieldCatalogueOf(&Cat)->HasItemWithSymbol(QStringLiteral("XX")));
    EXPECT_EQ(FieldCatalogueOf(&Cat)->GetCaption(), QStringLiteral("Variablen"));
    QObject other;
    EXPECT_EQ(FieldCatalogueOf(&other), nullptr);
    EXPECT_EQ(FieldVariablesOf(&other), nullptr);
    EXPECT_EQ(FieldVariablesOf(nullptr), nullptr);
}

TEST_F(ControlCatalogueFixture, WindowStartUpInstallsTheTablesVariableSelector)
{
    // Nothing in this test installs the selector; it has to be there from the start-up of the
    // windows.
    ASSERT_TRUE(bool(VariableSelector()));
    // Anything but a variables catalogue chooses nothing.
    QObject other;
    QString symbol;
    EXPECT_FALSE(VariableSelector()(&other, nullptr, symbol));
    EXPECT_FALSE(VariableSelector()(nullptr, nullptr, symbol));
}

TEST_F(ControlCatalogueFixture, SymbolEditsAreCheckedAgainstTheCatalogue)
{
    TQXEdit edit;
    edit.Cat = &Cat;
    edit.SetSavedHint(QStringLiteral("Variable"));
    edit.setText(QStringLiteral("VL"));
    edit.DoExit();
    EXPECT_TRUE(edit.TextValid());
    // Entered again before the second text, because the check takes place on leaving the edit.
    edit.DoEnter();
    edit.setText(QStringLiteral("XX"));
    edit.DoExit();
    EXPECT_FALSE(edit.TextValid());
    // The reason, with the catalogue's caption and the unknown symbol, goes in front of the saved
    // hint, which is kept on its own line.
    EXPECT_EQ(edit.Hint(), LoadNumberedTextFmt(2338, {QStringLiteral("Variablen"), QStringLiteral("XX")}) +
                               QStringLiteral("\r\nVariable"));
}

TEST_F(ControlCatalogueFixture, NumberEditsUseTheVariables)
{
    TNumEdit edit;
    edit.SetCat(&Cat);
    edit.setText(QStringLiteral("2*TE"));
    // TE is -12, so 2*TE gives -24 even before the edit is left.
    EXPECT_EQ(edit.GetValue(), -24);
    edit.DoExit();
    EXPECT_TRUE(edit.TextValid());
    EXPECT_EQ(edit.text(), QStringLiteral("-24,00"));
    edit.DoEnter();
    // Leaving shows the value, entering brings the formula back, so the typed text must be kept
    // beside the number.
    EXPECT_EQ(edit.text(), QStringLiteral("2*TE"));
    edit.setText(QStringLiteral("2*XY"));
    edit.DoExit();
    EXPECT_FALSE(edit.TextValid());
    EXPECT_EQ(edit.Color(), 255);
}

} // namespace
