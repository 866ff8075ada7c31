// The field rows of the data pages: caption, control and units of a row follow their field.
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "project/gui/ItemPageFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/LookUp.h"

#include <QApplication>
#include <QGridLayout>
#include <gtest/gtest.h>

namespace {

// A page with three rows: a field with its own caption, one that takes the page's caption and a
// look-up field.
class ItemPageRowsTest : public ::testing::Test {
protected:
    // The fields get their object names before the rows are made, because the caption callback
    // recognises its field by that name. Bare is left without a caption on purpose, so its row
    // shows what the callback returns.
    ItemPageRowsTest()
    {
        Captioned->setObjectName(QStringLiteral("PF_Height"));
        Captioned->SetCaption(QStringLiteral("Höhe"));
        Captioned->SetUnits(QStringLiteral("m"));
        Bare->setObjectName(QStringLiteral("PF_ScreedD"));
        Bare->SetUnits(QStringLiteral("mm"));
        Kinds.AddNewItem(QStringLiteral("Estrich"), QStringLiteral("E"), 1);
        Kinds.AddNewItem(QStringLiteral("Dämmung"), QStringLiteral("D"), 2);
        Picked->setObjectName(QStringLiteral("PF_Kind"));
        Picked->SetCaption(QStringLiteral("Art"));
        Picked->SetLookUp(&Kinds);
        // An empty string means the page has no caption of its own for this field.
        Controls = AddFieldRows(Grid, {Captioned, Bare, Picked}, [](const TCustomQXField *field) {
            return field->objectName() == QLatin1String("PF_ScreedD") ? QStringLiteral("Dicke des Estrichs") : QString();
        });
        Page.show();
    }
    // The caption, control and units of the row of the n-th control.
    QList<QWidget *> Row(int n) const
    {
        int row = 0, column = 0, rows = 0, columns = 0;
        // The position of the control gives the row; the column it reports is not needed, and the
        // variable is used again to walk the three cells.
        Grid->getItemPosition(Grid->indexOf(Controls.value(n)), &row, &column, &rows, &columns);
        QList<QWidget *> parts;
        // Empty cells are skipped, so a list shorter than three tells the test that a part of the
        // row is missing.
        for (column = 0; column < 3; ++column)
            if (QLayoutItem *item = Grid->itemAtPosition(row, column))
                parts << item->widget();
        return parts;
    }
    // A line edit can be locked while it stays enabled, by being read-only. Other controls are
    // taken as locked only when they are disabled, so both forms count here.
    static bool Locked(QWidget *control)
    {
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            return edit->isReadOnly() || !edit->isEnabled();
        return !control->isEnabled();
    }

    // Page comes first because the grid and the fields below take its address as their parent. It
    // also deletes them, which is why they are plain pointers.
    QWidget Page;
    QGridLayout *Grid = new QGridLayout(&Page);
    TDataFloatField *Captioned = new TDataFloatField(&Page);
    TDataFloatField *Bare = new TDataFloatField(&Page);
    TLookUp Kinds;
    TDataLookUpField *Picked = new TDataLookUpField(&Page);
    QList<QWidget *> Controls;
};

TEST_F(ItemPageRowsTest, EveryPartOfARowHidesShowsAndLocksWithItsField)
{
    ASSERT_EQ(Controls.size(), 3);
    EXPECT_NE(qobject_cast<TQXDBEdit *>(Controls[0]), nullptr);
    EXPECT_NE(qobject_cast<TQXDBLookUpComboBox *>(Controls[2]), nullptr);
    ASSERT_EQ(Row(1).size(), 3);
    // The middle row is the one without a field caption, so its label must carry the text from the
    // callback.
    auto *own = qobject_cast<TQXLabel *>(Row(1)[0]);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetLabelText(), QStringLiteral("Dicke des Estrichs"));
    // Same order as in the call of AddFieldRows, so one index serves the field, its control and
    // its row.
    const QList<TCustomQXField *> fields{Captioned, Bare, Picked};
    for (int row = 0; row < fields.size(); ++row) {
        TCustomQXField *field = fields[row];
        SCOPED_TRACE(field->objectName().toStdString());
        ASSERT_EQ(Row(row).size(), 3);
        ASSERT_EQ(Row(row)[1], Controls[row]);
        // isVisibleTo asks whether the part would show if the page did, so the result depends on
        // the part's own hidden state and not on the window system.
        for (QWidget *part : Row(row))
            EXPECT_TRUE(part->isVisibleTo(&Page)) << part->metaObject()->className();
        EXPECT_FALSE(Locked(Controls[row]));
        // Switched at run time, after the page was made.
        field->SetVisible(false);
        for (QWidget *part : Row(row))
            EXPECT_FALSE(part->isVisibleTo(&Page)) << part->metaObject()->className();
        field->SetVisible(true);
        for (QWidget *part : Row(row))
            EXPECT_TRUE(part->isVisibleTo(&Page)) << part->metaObject()->className();
        // Each state is undone before the next one is set. Otherwise a control still read-only
        // would count as locked, whatever SetEnabled did.
        field->SetReadOnly(true);
        EXPECT_TRUE(Locked(Controls[row]));
        field->SetReadOnly(false);
        EXPECT_FALSE(Locked(Controls[row]));
        field->SetEnabled(false);
        EXPECT_FALSE(Controls[row]->isEnabled());
        field->SetEnabled(true);
        EXPECT_TRUE(Controls[row]->isEnabled());
    }
}

TEST_F(ItemPageRowsTest, AFieldHiddenBeforeThePageIsMadeLeavesItsWholeRowHidden)
{
    QWidget page;
    auto *grid = new QGridLayout(&page);
    auto *hidden = new TDataFloatField(&page);
    hidden->setObjectName(QStringLiteral("PF_BoardD"));
    // Hidden before AddFieldRows runs, so no later change of the field tells the row to hide; the
    // row has to take over the state it finds.
    hidden->SetVisible(false);
    const QList<QWidget *> controls =
        AddFieldRows(grid, {hidden}, [](const TCustomQXField *) { return QStringLiteral("Dicke der Systemplatte"); });
    page.show();
    ASSERT_EQ(controls.size(), 1);
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(controls[0]), &row, &column, &rows, &columns);
    for (column = 0; column < 3; ++column) {
        QLayoutItem *item = grid->itemAtPosition(row, column);
        // The three parts must exist in the grid even though they are hidden, so that the row can
        // be shown later.
        ASSERT_NE(item, nullptr) << column;
        EXPECT_FALSE(item->widget()->isVisibleTo(&page)) << column;
    }
}

} // namespace

namespace {

// A long caption on a narrow page keeps to its column: it neither reaches under its control nor
// pushes the control out of the page, and a caption cut short shows in full as its tip.
TEST(ItemPageRowsLayout, CaptionsKeepToTheirColumnOnANarrowPage)
{
    QWidget page;
    auto *grid = new QGridLayout(&page);
    auto *own = new TDataFloatField(&page);
    own->setObjectName(QStringLiteral("PF_Long"));
    // One long caption comes from the field and the other from the callback below, so both sources
    // are tested for width.
    own->SetCaption(QStringLiteral("Mit der Anschlussleiste zusammenwirkendes Programmiergerät"));
    auto *bare = new TDataFloatField(&page);
    bare->setObjectName(QStringLiteral("PF_Bare"));
    const QList<QWidget *> controls = AddFieldRows(grid, {own, bare}, [](const TCustomQXField *field) {
        return field->GetCaption().isEmpty() ? QStringLiteral("Wärmeleitwiderstand des Bodenbelags") : QString();
    });
    // Called once the rows are in the grid and before the page is shown, so the first layout
    // already uses the narrow columns.
    LetCaptionsGiveWay(grid);
    page.resize(260, 120);
    page.show();
    // Lets the pending layout run, since the geometry compared below is only set by it.
    QApplication::processEvents();
    // A later refresh of the fields (as after linking another item) keeps the laid-out sizes.
    for (TCustomQXField *field : {static_cast<TCustomQXField *>(own), static_cast<TCustomQXField *>(bare)})
        field->UpdateControls(TControlUpdate::cuSettings);
    for (QWidget *control : controls) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(control), &row, &column, &rows, &columns);
        QWidget *caption = grid->itemAtPosition(row, 0)->widget();
        SCOPED_TRACE(control->objectName().toStdString());
        // QRect::right is the last pixel inside the rectangle, so strictly less means that the two
        // do not share a single column of pixels.
        EXPECT_LT(caption->geometry().right(), control->geometry().left());
        EXPECT_LE(control->geometry().right(), page.width());
        // At 260 pixels neither caption fits beside its control, so both must offer their full
        // text as a tip.
        EXPECT_FALSE(caption->toolTip().isEmpty());
    }
}

} // namespace
