/*
 * Drives the window that copies symbols from a catalogue's list into a list of chosen ones and
 * hands the result to its dialog object. Sixty items with numbered symbols make a row and its
 * symbol easy to match. The dialog carries the limit, captions and earlier choice in, and the
 * chosen symbols with their items out, so tests set it up before NewWindow, whose FormActivate
 * call fills the lists.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatListBox.h"
#include "catalogue/gui/CatManager.h"
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/lists/CatListModel.h"
#include "catalogue/modules/CatDlg.h"
#include "lib/gui/BoxAnswers.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

class TManItem : public TSDPCatItem {
public:
    TManItem(const QString &symbol, const QString &producer)
    {
        SetTyp(1);
        SetSymbol(symbol);
        SetDescription(QStringLiteral("Ventil ") + symbol);
        SetProducer(producer);
    }
};

QStringList Rows(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

class CatManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Cat.setObjectName("Cat_Ventile");
        Cat.SetCaption("Ventile");
        Cat.SetSorted(false);
        // The two-digit padding makes text order equal number order, and row n of the source list
        // holds V-(n+1): row 50 is V-51.
        for (int i = 1; i <= 60; ++i)
            Cat.AddItem(new TManItem(QStringLiteral("V-%1").arg(i, 2, 10, QLatin1Char('0')), i % 2 ? "Alfa" : "Beta"),
                        true);
        Dlg.SetCat(&Cat);
    }
    // A window whose lists are filled, with rows of the available list selected.
    std::unique_ptr<TF_CatManager> NewWindow(const QList<int> &selectedRows = {})
    {
        auto form = std::make_unique<TF_CatManager>(&Dlg, &Dlg);
        form->FormActivate();
        // Filling may leave a row selected, which an action would copy along with the rows asked
        // for. Selecting through the model leaves the current row where it was.
        form->LB_Source->clearSelection();
        for (int row : selectedRows)
            form->LB_Source->selectionModel()->select(form->LB_Source->model()->index(row, 0),
                                                      QItemSelectionModel::Select);
        return form;
    }
    void Choose(int count)
    {
        for (int i = 0; i < count; ++i)
            Dlg.Selection() << QStringLiteral("V-%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    }

    TCat Cat;
    TCatManagerDlg Dlg;
};

} // namespace

TEST_F(CatManagerTest, CopyStopsAtTheLimitAndMarksTheCounter)
{
    Dlg.SetSelNoLimit(48);
    Choose(47);
    // Rows 50 to 52 are V-51 to V-53 and one place is left. V-51 fills it, V-52 raises the message
    // and the copy ends there, so the box is asked once and not again for V-53.
    auto form = NewWindow({50, 51, 52});
    EXPECT_EQ(form->L_SelEl->text(), "47");
    TBoxAnswers boxes({1});
    form->act_Copy->trigger();
    EXPECT_EQ(boxes.Asked, QList<qint64>({2318}));
    EXPECT_EQ(form->LB_Dest->count(), 48);
    EXPECT_TRUE(Rows(form->LB_Dest).contains("V-51")) << "the rows copied before the limit stay";
    EXPECT_FALSE(Rows(form->LB_Dest).contains("V-52"));
    EXPECT_EQ(form->L_SelEl->text(), "48max.");
    EXPECT_EQ(form->L_SelEl->palette().color(QPalette::WindowText), QColor(Qt::red));
    form->resize(760, 560);
    form->show();
    form->LB_Source->ChangeItem();
    QTest::qWait(10);
    const QPixmap picture = form->grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QDir::temp().filePath("cat-manager-limit.png")));
}

TEST_F(CatManagerTest, CopyingAChosenRowChangesNothingAndReportsNothing)
{
    Dlg.SetSelNoLimit(3);
    Choose(3);
    // The list is full already, yet both rows are in it. Were the limit tested before the
    // duplicates, this copy would raise the limit message.
    auto form = NewWindow({0, 2});
    TBoxAnswers boxes({1});
    form->act_Copy->trigger();
    EXPECT_TRUE(boxes.Asked.isEmpty());
    EXPECT_EQ(Rows(form->LB_Dest), QStringList({"V-01", "V-02", "V-03"}));
}

TEST_F(CatManagerTest, SelectReportsTheCurrentRowOrStaysOpen)
{
    {
        auto form = NewWindow();
        // NoUpdate moves the current row to V-07 without selecting it, which leaves the current
        // row as the source of the choice.
        form->LB_Source->selectionModel()->setCurrentIndex(form->LB_Source->model()->index(6, 0),
                                                           QItemSelectionModel::NoUpdate);
        ASSERT_FALSE(form->LB_Source->selectionModel()->hasSelection());
        form->act_Select->trigger();
        EXPECT_EQ(form->ModalResult(), mrOk);
        EXPECT_EQ(form->ChosenSymbol, "V-07");
        EXPECT_EQ(Dlg.Selection(), QStringList({"V-07"}));
        ASSERT_EQ(Dlg.SelectionItems.size(), 1);
        EXPECT_EQ(Dlg.SelectionItems[0]->GetSymbol(), "V-07");
    }
    // The first window wrote its choice into the dialog, and the second would otherwise start with
    // V-07 in its chosen list.
    Dlg.Selection().clear();
    Dlg.SelectionItems.clear();
    Cat.Clear(false);
    auto empty = NewWindow();
    empty->act_Select->trigger();
    EXPECT_EQ(empty->ModalResult(), 0) << "nothing current anywhere: the window stays open";
    EXPECT_TRUE(empty->ChosenSymbol.isEmpty());
}

TEST_F(CatManagerTest, DraggingBetweenTheListsCopiesAndRemoves)
{
    auto form = NewWindow({3, 4});
    EXPECT_FALSE(form->AcceptsDrop(form->LB_Dest, form->LB_Dest)) << "no drops within a list";
    EXPECT_FALSE(form->AcceptsDrop(form->LB_Source, nullptr));
    // The target comes first, the origin second. Dropping on the chosen list copies rows 3 and 4;
    // dropping on the source list takes the selected V-04 out.
    form->DropOn(form->LB_Dest, form->LB_Source);
    EXPECT_EQ(Rows(form->LB_Dest), QStringList({"V-04", "V-05"}));
    form->LB_Dest->item(0)->setSelected(true);
    form->DropOn(form->LB_Source, form->LB_Dest);
    EXPECT_EQ(Rows(form->LB_Dest), QStringList({"V-05"}));
    EXPECT_EQ(form->LB_Source->Count(), 60) << "the catalogue is never changed";
}

TEST_F(CatManagerTest, ActivatingAgainKeepsTheRowsChosenSoFar)
{
    Choose(2);
    auto form = NewWindow({10});
    form->act_Copy->trigger();
    ASSERT_EQ(form->LB_Dest->count(), 3);
    // Row 10 added V-11 after the window was filled; an activation that started over from the two
    // symbols chosen at first would lose it.
    form->FormActivate();
    EXPECT_EQ(Rows(form->LB_Dest), QStringList({"V-01", "V-02", "V-11"}));
    EXPECT_TRUE(form->Btn_Help->isHidden());
}

TEST_F(CatManagerTest, OkHandsTheChosenRowsWithTheirItemsInOrder)
{
    TScopedValue saved(CatWindowRunners());
    InstallCatManagerWindows();
    QStringList target{"V-09", "V-03"};
    Dlg.SetSelection(&target);
    // Execute blocks until the window closes, so the clicks are queued first and run from its
    // event loop.
    QTimer::singleShot(0, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TF_CatManager *>(top); form && form->isVisible()) {
                form->FormActivate();
                form->LB_Source->selectionModel()->select(form->LB_Source->model()->index(0, 0),
                                                          QItemSelectionModel::Select);
                form->Btn_Copy->click();
                form->Btn_OK->click();
            }
    });
    EXPECT_TRUE(Dlg.Execute());
    EXPECT_EQ(target, QStringList({"V-01", "V-03", "V-09"})) << "sorted, as the chosen list shows them";
    ASSERT_EQ(Dlg.SelectionItems.size(), 3);
    // Symbols and items are parallel: entry i of one belongs to entry i of the other, also after
    // sorting.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Dlg.SelectionItems[i], nullptr);
        EXPECT_EQ(Dlg.SelectionItems[i]->GetSymbol(), target[i]);
    }
}

TEST_F(CatManagerTest, TheDialogsListCaptionsReplaceTheWindowsUnlessBlank)
{
    Dlg.SetSourCaption(QStringLiteral("Dostępne elementy"));
    // Two spaces count as blank, so the window's own caption stays.
    Dlg.SetDesCaption(QStringLiteral("  "));
    const auto form = NewWindow();
    EXPECT_EQ(form->L_Source->text(), QStringLiteral("Dostępne elementy"));
    EXPECT_EQ(form->L_Dest->text(), QStringLiteral("Ausgewählte Artikel"));
}
