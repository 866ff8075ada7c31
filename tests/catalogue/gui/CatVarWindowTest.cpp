#include "TestSupport.h"

#include "catalogue/CatVarItem.h"
#include "catalogue/gui/CatVarWindow.h"
#include "catalogue/VarCat.h"
#include "MessageCapture.h"

#include <QDir>
#include <QTableWidget>
#include <QTimer>

namespace {

class CatVarWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Cat.SetCaption("Variablen - Temperaturen");
        auto *te = new TCatVarItem("TE", "-12", -12);
        te->SetPredefinied(true);
        te->SetDescription("Außentemperatur");
        Cat.AddItem(te, true);
        Cat.AddItem(new TCatVarItem("TI", "20", 20), true);
        InstallVariablesWindow();
    }
    void TearDown() override
    {
        TVarCat::SetVariablesWindowRunner({});
    }
    TVarCat Cat;
    QList<qint64> Boxes;
    TBoxCapture FBoxCapture{[this](qint64 number, const QVariantList &) {
        Boxes.append(number & 0xFFFF);
    }};
};

// Closes the next variables window once it is shown: on the given row with OK, or with Cancel.
void CloseWindowSoon(bool accept, int row)
{
    QTimer::singleShot(0, [accept, row] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<TF_CatVar *>(w)) {
                window->Tab_Var()->setCurrentCell(row, 0);
                accept ? window->accept() : window->reject();
            }
    });
}

} // namespace

TEST_F(CatVarWindowTest, CancelChoosesNothingAndOkTheCurrentRow)
{
    int calls = 0;
    const TCatSetTextFunc setText = [&](QWidget *, QObject *, const QString &) { ++calls; };
    QString result = "vorher";
    CloseWindowSoon(false, 1);
    EXPECT_FALSE(SelectCatVariable(&Cat, nullptr, 0, result, "", "", setText, nullptr));
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(calls, 0);
    CloseWindowSoon(true, 1);
    EXPECT_TRUE(SelectCatVariable(&Cat, nullptr, 0, result, "", "", setText, nullptr));
    EXPECT_EQ(result, "TI");
    EXPECT_EQ(calls, 1);
}

TEST_F(CatVarWindowTest, SymbolChecksAndPredefinedVariables)
{
    EXPECT_EQ(Cat.CheckVariableSymbol("ti", Cat.GetCatItem(0), true), 11) << "another variable has it";
    EXPECT_EQ(Boxes, QList<qint64>{3167});
    EXPECT_EQ(Cat.CheckVariableSymbol("TI", Cat.GetCatItem(1), false), 0) << "its own symbol";
    EXPECT_EQ(Cat.CheckVariableSymbol("1X", nullptr, false), 11);
    Boxes.clear();
    EXPECT_FALSE(Cat.DeleteVariable(Cat.GetCatItem(0), true));
    EXPECT_EQ(Boxes, QList<qint64>{3523});
    EXPECT_EQ(Cat.GetCount(), 2);
    EXPECT_TRUE(Cat.DeleteVariable(Cat.GetCatItem(1), true));
    EXPECT_EQ(Cat.GetCount(), 1);
}

TEST_F(CatVarWindowTest, TableEditsReachTheVariables)
{
    TF_CatVar window(Cat, 0, "Variablen für Temperaturen");
    QTableWidget *table = window.Tab_Var();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_FALSE(table->item(0, 1)->flags() & Qt::ItemIsEditable) << "predefined variables are read-only";
    table->item(1, 1)->setText("TE+32");
    auto *ti = dynamic_cast<TCatVarItem *>(Cat.GetCatItem(1));
    EXPECT_EQ(ti->GetFormula(), "TE+32");
    EXPECT_EQ(ti->GetValue(), 20);
    window.resize(520, 300);
    window.show();
    window.grab().save(QDir::temp().filePath("zrg_variables_window.png"));
}
