/*
 * Tests the variables window, its module and the rules of the variable catalogue behind them, on a
 * catalogue of two temperatures. Some tests run the window through SelectCatVariable, where a
 * timer queued beforehand plays the user; others build the window directly and edit its table.
 * Edits go from the table through the module to the catalogue's items, so the tests check the
 * items and not just the cells. Message boxes are captured as numbers in Boxes, which stands for
 * the reason of a refusal.
 */
#include "TestSupport.h"

#include "catalogue/gui/CatVarWindow.h"
#include "catalogue/variables/CatVarItem.h"
#include "catalogue/variables/CatVarModule.h"
#include "catalogue/variables/VarCat.h"
#include "MessageCapture.h"
#include "records/fields/FloatFields.h"
#include "records/fields/StringFields.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Row 0 is TE, predefined and therefore protected; row 1 is TI, free to be edited and deleted.
// Many tests rely on these two positions.
class CatVarWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Cat.SetCaption("Variablen - Temperaturen");
        Cat.SetNumFp(1);
        Cat.SetMinValue(-30);
        Cat.SetMaxValue(150);
        auto *te = new TCatVarItem("TE", "-12", -12);
        te->SetPredefinied(true);
        te->SetDescription("Außentemperatur");
        Cat.AddItem(te, true);
        Cat.AddItem(new TCatVarItem("TI", "20", 20), true);
        // Adding the variables is not an edit by the user, so the mark is cleared for the later
        // IsModified check.
        Cat.SetModified(false);
        InstallVariablesWindow();
    }
    // The runner installed in SetUp is static and would outlive the fixture, so it is taken away
    // again.
    void TearDown() override { TVarCat::SetVariablesWindowRunner({}); }

    // Gives null when the item in the row is not a TCatVarItem.
    TCatVarItem *Var(int row) { return dynamic_cast<TCatVarItem *>(Cat.GetCatItem(row)); }

    TVarCat Cat;
    QList<qint64> Boxes;
    // Keeps the low 16 bits of the message number. Declared after Boxes, which its lambda fills,
    // so it is destroyed before the list.
    TBoxCapture FBoxCapture{[this](qint64 number, const QVariantList &) { Boxes.append(number & 0xFFFF); }};
};

// Runs code on the next variables window once it is shown.
void OnWindowSoon(std::function<void(TF_CatVar &)> run)
{
    // Must be called before the window opens: the timer then fires in the window's own event loop.
    // The function is copied into the lambda, because the parameter is gone by that time.
    QTimer::singleShot(0, [run] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<TF_CatVar *>(w); window && window->isVisible())
                run(*window);
    });
}

} // namespace

TEST_F(CatVarWindowTest, CancelChoosesNothingAndOkTheCurrentRow)
{
    int calls = 0;
    const TCatSetTextFunc setText = [&](QWidget *, QObject *, const QString &) { ++calls; };
    // Starts with a text so that the empty result after cancelling shows it was cleared and not
    // merely left alone.
    QString result = "vorher";
    OnWindowSoon([](TF_CatVar &w) {
        // Row 1 is made current before rejecting, so the empty result comes from cancelling and
        // not from a missing row.
        w.Tab_Var()->SetCurrentCell(1, 0);
        w.reject();
    });
    EXPECT_FALSE(SelectCatVariable(&Cat, nullptr, 0, result, "", "", setText, nullptr));
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(calls, 0);
    OnWindowSoon([](TF_CatVar &w) {
        w.Tab_Var()->SetCurrentCell(1, 0);
        w.accept();
    });
    EXPECT_TRUE(SelectCatVariable(&Cat, nullptr, 0, result, "", "", setText, nullptr));
    EXPECT_EQ(result, "TI");
    // Still one call in total: accepting called the function once and cancelling did not.
    EXPECT_EQ(calls, 1);
}

TEST_F(CatVarWindowTest, EnterInTheTableChoosesTheCurrentRowEscapeCancels)
{
    QString result;
    OnWindowSoon([](TF_CatVar &w) {
        w.activateWindow();
        w.Tab_Var()->setFocus();
        w.Tab_Var()->SetCurrentCell(0, 2);
        QTest::keyClick(w.Tab_Var(), Qt::Key_Return);
        // If the key were ignored, the window would keep its event loop running and the test would
        // hang. It is closed with the opposite outcome, so the check on the result fails as well.
        if (w.isVisible()) {
            ADD_FAILURE() << "Enter left the window open";
            w.reject();
        }
    });
    EXPECT_TRUE(SelectCatVariable(&Cat, nullptr, 0, result, "", "", {}, nullptr));
    EXPECT_EQ(result, "TE");
    OnWindowSoon([](TF_CatVar &w) {
        w.activateWindow();
        w.Tab_Var()->setFocus();
        QTest::keyClick(w.Tab_Var(), Qt::Key_Escape);
        if (w.isVisible()) {
            ADD_FAILURE() << "Escape left the window open";
            w.accept();
        }
    });
    EXPECT_FALSE(SelectCatVariable(&Cat, nullptr, 0, result, "", "", {}, nullptr));
    EXPECT_TRUE(result.isEmpty());
}

TEST_F(CatVarWindowTest, SymbolChecksAndPredefinedVariables)
{
    // 11 means refused and 0 accepted. "ti" clashes with TI although the case differs, while TI
    // checked for its own item in row 1 is accepted. "1X" fails because of its form, with no item
    // involved.
    EXPECT_EQ(Cat.CheckVariableSymbol("ti", Cat.GetCatItem(0), true), 11) << "another variable has it";
    EXPECT_EQ(Boxes, QList<qint64>{3167});
    EXPECT_EQ(Cat.CheckVariableSymbol("TI", Cat.GetCatItem(1), false), 0) << "its own symbol";
    EXPECT_EQ(Cat.CheckVariableSymbol("1X", nullptr, false), 11);
    Boxes.clear();
    // TE is predefined, so deleting it is refused with a box and the count stays at 2; TI can go.
    EXPECT_FALSE(Cat.DeleteVariable(Cat.GetCatItem(0), true));
    EXPECT_EQ(Boxes, QList<qint64>{3523});
    EXPECT_EQ(Cat.GetCount(), 2);
    EXPECT_TRUE(Cat.DeleteVariable(Cat.GetCatItem(1), true));
    EXPECT_EQ(Cat.GetCount(), 1);
}

TEST_F(CatVarWindowTest, TheModuleTakesTheCatalogueSettings)
{
    TDM_CatVar module;
    struct Case {
        quint8 maxSymbol;
        const char *caption;
    } const cases[] = {{8, "Symbol"}, {6, "Symbol"}, {5, "Sym."}};
    // The caption has to fit the column: "Symbol" has six letters, so it fits sizes 8 and 6, and
    // size 5 takes the short form.
    for (const Case &c : cases) {
        Cat.SetMaxSymbolSize(c.maxSymbol);
        // Passed again in each round, since this call is what takes the settings over from the
        // catalogue.
        module.SetVarCat(&Cat);
        EXPECT_EQ(module.PF_DisplaySymbol->TabCaption(), QString::fromLatin1(c.caption)) << int(c.maxSymbol);
        EXPECT_EQ(module.PF_DisplaySymbol->TabDisplayLength(), c.maxSymbol);
    }
    EXPECT_EQ(module.PF_Value->NumFp(), 1);
    EXPECT_EQ(module.PF_Value->MinValue(), -30);
    EXPECT_EQ(module.PF_Value->MaxValue(), 150);
    // -1 is no possible count, so the check proves that the handler wrote one.
    qint32 count = -1;
    module.TD_Var->OnGetCount(nullptr, count);
    EXPECT_EQ(count, 2);
    module.SetVarCat(nullptr);
    module.TD_Var->OnGetCount(nullptr, count);
    EXPECT_EQ(count, 0);
}

TEST_F(CatVarWindowTest, TableEditsReachTheVariablesAndPredefinedOnesStay)
{
    TF_CatVar window(Cat, 0, "Variablen für Temperaturen");
    window.resize(520, 300);
    window.show();
    TTab *table = window.Tab_Var();
    ASSERT_GE(table->GetRowCount(), 2);
    // A formula over another variable keeps its text and takes its value.
    ASSERT_TRUE(table->SetCellText(1, 1, false, "TE+32"));
    EXPECT_EQ(Var(1)->GetFormula(), "TE+32");
    // TE is -12, so TE+32 gives 20.
    EXPECT_DOUBLE_EQ(Var(1)->GetValue(), 20);
    ASSERT_TRUE(table->SetCellText(1, 2, false, "Innen"));
    EXPECT_EQ(Var(1)->GetDescription(), "Innen");
    // The predefined variable's cells are read-only.
    table->SetCellText(0, 1, false, "5");
    table->SetCellText(0, 0, false, "TX");
    EXPECT_DOUBLE_EQ(Var(0)->GetValue(), -12);
    EXPECT_EQ(Var(0)->GetSymbol(), "TE");
    // A symbol another variable has, or against the rule, is refused.
    EXPECT_FALSE(table->SetCellText(1, 0, false, "te"));
    EXPECT_FALSE(table->SetCellText(1, 0, false, "1A"));
    EXPECT_EQ(Var(1)->GetSymbol(), "TI");
    // Lower case is accepted but stored in capitals, as the next check shows.
    EXPECT_TRUE(table->SetCellText(1, 0, false, "tr"));
    EXPECT_EQ(Var(1)->GetSymbol(), "TR");
    window.grab().save(QDir::temp().filePath("zrg_variables_window.png"));
    window.reject();
    // Rejecting the window does not undo the edits made in its table, so the mark must be set even
    // after a cancel.
    EXPECT_TRUE(Cat.IsModified()) << "a changed table marks the catalogue";
}

TEST_F(CatVarWindowTest, EmptyVariablesAreDroppedAndThePredefinedOneIsNotDeleted)
{
    TF_CatVar window(Cat, 2, "");
    window.show();
    EXPECT_FALSE(window.Btn_Select()->isVisible()) << "mode 2 hides the select button";
    TTab *table = window.Tab_Var();
    // The table offers empty rows at its end; they are variables until the window ends.
    ASSERT_TRUE(table->InsertRowAt(2));
    EXPECT_GE(Cat.GetCount(), 3);
    Boxes.clear();
    EXPECT_FALSE(table->DeleteRowAt(0));
    EXPECT_EQ(Boxes, QList<qint64>{3523});
    EXPECT_EQ(Var(0)->GetSymbol(), "TE");
    window.accept();
    // Accepting drops the variables left empty, and TE and TI remain.
    EXPECT_EQ(Cat.GetCount(), 2);
}

TEST_F(CatVarWindowTest, ARefusedPendingEditKeepsTheWindowOpen)
{
    TF_CatVar window(Cat, 0, "");
    window.show();
    TTab *table = window.Tab_Var();
    table->SetCurrentCell(1, 0);
    ASSERT_NE(table->Editor(), nullptr);
    // The text is in the cell editor and not yet in the variable. Accepting has to store it first,
    // and since TE is taken, the window stays open with TI unchanged.
    table->Editor()->SetText(QStringLiteral("TE"));
    window.accept();
    EXPECT_TRUE(window.isVisible()) << "the duplicate symbol was taken";
    EXPECT_EQ(Var(1)->GetSymbol(), "TI");
    table->Editor()->SetText(QStringLiteral("TV"));
    window.accept();
    EXPECT_FALSE(window.isVisible());
    // The pending text was stored before the choice was read, so the new symbol is returned and
    // not TI.
    EXPECT_EQ(window.ChosenSymbol(), "TV");
}

TEST_F(CatVarWindowTest, ANestedWindowGivesTheModuleItsCatalogueBack)
{
    TDM_CatVar module;
    TVarCat other;
    {
        TF_CatVar outer(Cat, 0, "");
        // The window uses the module that already exists, which is why nested windows share one
        // and must hand its catalogue back.
        EXPECT_EQ(outer.Module(), &module);
        {
            TF_CatVar inner(other, 0, "");
            EXPECT_EQ(module.VarCat(), &other);
        }
        EXPECT_EQ(module.VarCat(), &Cat);
    }
    // The module had no catalogue before the outer window, so null is what it gets back.
    EXPECT_EQ(module.VarCat(), nullptr);
}
