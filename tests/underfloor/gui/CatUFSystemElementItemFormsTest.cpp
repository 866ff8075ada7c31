/*
 * Checks the editors of the underfloor system element kinds, from boards and insulation to screed
 * and manifold cabinets. The fixture fills one module with an element per type number and installs
 * the form handler; Open then asks the catalogue for the matching editor, hands it the element and
 * shows it. Tests type into table cells or click as a user would and compare the element's own
 * data. Opening an element leaves an empty entry row at the end of its size table, so row counts
 * include that row.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "lib/numbers/UndefinedValues.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/elements/CatUFBoardElementItems.h"
#include "underfloor/elements/CatUFLayerElementItems.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/gui/CatUFSystemElementItemForms.h"
#include "underfloor/gui/NewCatUFSystemElementItemForm.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace {

// Saves a window's picture when ZRG_SCREENSHOT_DIR names a folder (to look at it as a user would).
void Screenshot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Holds the catalogue module shared by the helpers. An editor from Open is a local of its test and
// is therefore destroyed before Module, whose table data it displays.
class UFSystemElementFormsTest : public ::testing::Test {
protected:
    UFSystemElementFormsTest()
    {
        RegisterMaterialClasses();
        for (qint32 typ : {2, 4, 9, 11, 19, 26, 27, 28, 29, 1}) {
            TCatItem *item = NewUFSystemElement(typ);
            // The symbol is the key by which Element and the tests find the item again: type 26 is
            // stored as "E26".
            item->SetSymbol(QStringLiteral("E%1").arg(typ));
            item->SetDescription(UFElementTypeCaption(typ));
            item->SetProducer(QStringLiteral("HERSTELLER"));
            Module.Cat()->AddItem(item, false);
        }
        auto *screed = Element<TCatJastrychItem>(26);
        for (double d : {0.045, 0.065}) {
            // Inserting at the current count appends, so the 0.045 row comes first and the 0.065
            // row second.
            auto *row = static_cast<TJastrychSizeItem *>(screed->InsertSize(screed->GetSizeCount()));
            row->SetD_D(d);
            row->SetD_L(1);
            row->SetD_W(1);
            // Rounded because the product of a binary fraction and 1000 may fall just beside the
            // whole number; 0.045 gives "EST-45".
            row->SetCatSymbol(QStringLiteral("EST-%1").arg(qRound(d * 1000)));
        }
        // Open depends on this call, since it is what provides the OnGetFormEx handler.
        InstallUFSystemElementForms(Module);
    }

    // Gives null both when no element has the symbol and when it is of another class than T.
    template <class T> T *Element(qint32 typ)
    {
        return dynamic_cast<T *>(Module.FindElement(QStringLiteral("E%1").arg(typ)));
    }

    // The editor the catalogue opens for an element, showing it.
    std::unique_ptr<TF_CatUFSystemElementItem> Open(TCatItem *item)
    {
        QObject *made = nullptr;
        Module.Cat()->OnGetFormEx(nullptr, 2, made, item);
        // The caller owns the editor. If the handler made none, or one of another class, the cast
        // gives null and an empty pointer is returned, so tests check it before use.
        std::unique_ptr<TF_CatUFSystemElementItem> form(qobject_cast<TF_CatUFSystemElementItem *>(made));
        if (form) {
            // The handler's result does not show the element yet; this call hands it over and adds
            // the entry row, before the window appears.
            form->ItemSelChange(Module.Cat(), item, false);
            form->show();
            QApplication::processEvents();
        }
        return form;
    }

    // Types text into a cell of a table as a user would and leaves the cell.
    static void Enter(TTab &table, qint32 row, qint32 column, const QString &text)
    {
        // The cell has to be current first, as the table's editor is then the one for this cell.
        // Its old text is cleared so that the keys typed replace it.
        table.SetCurrentCell(row, column);
        ASSERT_NE(table.Editor(), nullptr);
        table.Editor()->SetText(QString());
        QTest::keyClicks(table.Editor(), text);
        // Return closes the entry, and the events are processed so that the value has reached the
        // item when the helper returns.
        QTest::keyClick(table.Editor(), Qt::Key_Return);
        QApplication::processEvents();
    }

    TDM_CatUFSystemElements Module;
};

TEST_F(UFSystemElementFormsTest, EachKindOpensItsEditor)
{
    const struct {
        qint32 typ;
        const char *form;
    } kinds[] = {
        {2, "F_CatUFSystemElementPlytaVPKItem"},
        {4, "F_CatUFSystemElementIzolacjaItem"},
        {9, "F_CatUFSystemElementIzolacjaProfilItem"},
        {11, "F_CatUFSystemElementFoliaItem"},
        {19, "F_CatUFSystemElementSzafkaDoRozdzielaczyItem"},
        {26, "F_CatUFSystemElementJastrychItem"},
        {27, "F_CatUFSystemElementIzolacjaDodatkowaItem"},
        {28, "F_CatUFSystemElementIzolacjaPrzeciwwilgotnosciowaItem"},
        {29, "F_CatUFSystemElementPlytaVPKGladkaItem"},
        {1, "F_CatUFSystemElementTakerItem"},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.form);
        // All the kinds listed here carry sizes, unlike the general element type, so the cast has
        // to succeed for each.
        auto *item = dynamic_cast<TCustomCatElementMatWithSizesItem *>(Module.FindElement(QStringLiteral("E%1").arg(kind.typ)));
        ASSERT_TRUE(item);
        auto form = Open(item);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->objectName(), QString::fromLatin1(kind.form));
        EXPECT_EQ(form->ED_Symbol->text(), QStringLiteral("E%1").arg(kind.typ));
        auto *typ = form->findChild<TQXDBEdit *>(QStringLiteral("ED_Typ"));
        ASSERT_TRUE(typ);
        EXPECT_EQ(typ->text(), UFElementTypeCaption(kind.typ));
        // The table of the kind with an empty row to enter a size in.
        ASSERT_TRUE(form->T_Sizes);
        EXPECT_EQ(form->T_Sizes->TabData(), Module.SizeTable(kind.typ));
        // Not an exact count, because the screed already has two filled rows and ends up with
        // three, while the other kinds have just the entry row. In either case the last row is the
        // empty one.
        ASSERT_GE(item->GetSizeCount(), 1);
        EXPECT_TRUE(item->GetSize(item->GetSizeCount() - 1)->IsEmpty());
        qint32 rows = 0;
        // The table asks for its row count through this callback, which writes it to rows; it must
        // agree with the element now shown.
        Module.SizeTable(kind.typ)->OnGetCount(nullptr, rows);
        EXPECT_EQ(rows, item->GetSizeCount());
        // Opening again keeps one entry row, not another.
        form->ItemSelChange(Module.Cat(), item, false);
        // rows still holds the count from before the second opening, so the screed has to stay at
        // 3. An entry row that is still empty is used again.
        EXPECT_EQ(item->GetSizeCount(), rows);
        Screenshot(*form, QStringLiteral("uf-element-%1").arg(kind.typ));
    }
}

TEST_F(UFSystemElementFormsTest, ScreedEditorSwitchesThePlasticiser)
{
    auto *screed = Element<TCatJastrychItem>(26);
    auto form = Open(screed);
    // The check box is a member of the screed editor and not of the common base form, hence the
    // cast.
    auto *editor = qobject_cast<TF_CatUFSystemElementJastrychItem *>(form.get());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->CB_NeedPlastyfikator);
    EXPECT_EQ(editor->CB_NeedPlastyfikator->Caption(), QString::fromUtf8("Verflüssiger verwenden"));
    EXPECT_FALSE(editor->CB_NeedPlastyfikator->Checked());
    // Clicks near the left edge at half height, where the box itself is, rather than in the middle
    // of the widget.
    QTest::mouseClick(editor->CB_NeedPlastyfikator, Qt::LeftButton, {},
                      QPoint(8, editor->CB_NeedPlastyfikator->height() / 2));
    QApplication::processEvents();
    EXPECT_TRUE(screed->GetNeedPlastyfikator());
    // The click must switch the plasticiser alone and leave the anhydrite flag as it was.
    EXPECT_FALSE(screed->GetIsAnhydrite());
    // The two rows and the entry row; a thickness typed into the entry row makes a new row.
    ASSERT_EQ(screed->GetSizeCount(), 3);
    // Rows count from 0, so row 2 is the entry row after the two filled ones; column 0 is the
    // order number.
    Enter(*editor->T_Sizes, 2, 0, QStringLiteral("EST-80"));
    EXPECT_EQ(screed->GetSize(2)->GetCatSymbol(), QStringLiteral("EST-80"));
    Screenshot(*form, QStringLiteral("uf-element-screed"));
}

TEST_F(UFSystemElementFormsTest, CabinetEditorTakesTypeAndCircuits)
{
    auto *cabinet = Element<TCatSzafkaDoRozdzielaczyItem>(19);
    auto form = Open(cabinet);
    ASSERT_TRUE(form);
    auto *type = form->findChild<TQXDBEdit *>(QStringLiteral("ED_SzafkaDoRozdzielaczy_TypSzafki"));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->text(), QStringLiteral("Unterputz"));
    ASSERT_EQ(cabinet->GetSizeCount(), 1);
    Enter(*form->T_Sizes, 0, 0, QStringLiteral("VS-6"));
    // Columns after order number, size, pieces and price: W, H, L and the three circuit counts.
    Enter(*form->T_Sizes, 0, 5, QStringLiteral("0,705"));
    Enter(*form->T_Sizes, 0, 7, QStringLiteral("6"));
    TSzafkaDoRozdzielaczySizeItem *row = cabinet->GetSizeItem(0);
    EXPECT_EQ(row->GetCatSymbol(), QStringLiteral("VS-6"));
    EXPECT_EQ(row->GetD_LiczbaObwGrzBezUklMiesz(), 6);
    EXPECT_NEAR(row->GetD_H(), 0.705, 1e-9);
    Screenshot(*form, QStringLiteral("uf-element-cabinet"));
}

TEST_F(UFSystemElementFormsTest, SmoothBoardEditorShowsItsUsageRows)
{
    auto *board = Element<TCatPlytaVPKGladkaItem>(29);
    // Added before the editor opens, so that the form finds one filled usage row and adds the
    // entry row after it.
    TPlytaVPKGladkaUsageParamsItem *usage = board->AddUsageParams();
    usage->SetD_NumberOfCircuits(2);
    usage->SetD_UsageNumber(3.5);
    auto form = Open(board);
    auto *editor = qobject_cast<TF_CatUFSystemElementPlytaVPKGladkaItem *>(form.get());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->T_UsageParams);
    EXPECT_EQ(editor->T_UsageParams->TabData(), Module.TD_DatPlytaVPKGladkaUsageParamsItem);
    // The filled usage row and an entry row.
    ASSERT_EQ(board->GetUsageParamsCount(), 2);
    // Row 1 is the entry row; column 0 takes the number of circuits and column 1 the usage.
    Enter(*editor->T_UsageParams, 1, 0, QStringLiteral("4"));
    Enter(*editor->T_UsageParams, 1, 1, QStringLiteral("6"));
    EXPECT_EQ(board->GetUsageParamsItem(1)->GetNumberOfCircuits(), 4);
    EXPECT_EQ(board->GetUsageParamsItem(1)->GetUsageNumber(), 6.0);
    // The lookup goes by number of circuits: 4 finds the row just typed and gives 6, not the 3.5
    // kept for 2 circuits.
    EXPECT_EQ(board->UsageFor(4), 6.0);
    // The size table on the same form has an entry row of its own, independent of the usage rows.
    Enter(*editor->T_Sizes, 0, 0, QStringLiteral("GL-30"));
    EXPECT_EQ(board->GetSize(0)->GetCatSymbol(), QStringLiteral("GL-30"));
    Screenshot(*form, QStringLiteral("uf-element-smooth-board"));
}

} // namespace
