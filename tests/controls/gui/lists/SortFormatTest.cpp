// The column and sort dialog of tree lists: the boxes from the items, the first-line switch, the
// one- and two-column layout, the refusal of no column and the installed runner.
#include "controls/gui/lists/SortFormat.h"
#include "MessageCapture.h"
#include "records/viewformats/SortFormatDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Captions of one letter, short enough to be laid out in two columns.
const QStringList KSeven = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                            QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")};

void SaveShot(QWidget &widget, const char *name)
{
    // Here the caller gives the file name with its extension.
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

// Runs Step once the modal dialog is up.
template <class F> void WhenShown(F step)
{
    // The zero timer fires once an event loop runs, which is the one inside ShowModal(), so this
    // must be called before the dialog is shown. The step is copied, but what it captures by
    // reference must outlive the modal loop. It also has to close the dialog itself, or that loop
    // goes on and the test hangs.
    QTimer::singleShot(0, [step] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TF_SortFormat *>(top); dialog && dialog->isVisible())
                step(*dialog);
    });
}

} // namespace

TEST(SortFormatTest, ColumnModeWithoutACheckedBoxRefusesOk)
{
    // Mode 0 offers check boxes and value 0 ticks none of them, which is the state that OK must
    // refuse.
    TF_SortFormat dialog(nullptr, 0, false, 0, {QStringLiteral("Symbol"), QStringLiteral("Länge")});
    ASSERT_EQ(dialog.CheckBoxes.size(), 2);
    EXPECT_TRUE(dialog.CheckBoxGroup->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.RadioGroup->isVisibleTo(&dialog));
    TSilentMessageCapture capture;
    // Starts at a value that is not mrOk, so the result has to come from the dialog.
    int result = -1;
    bool stillOpen = false;
    // The first click meets no ticked box and must leave the dialog open; the second follows a
    // tick and closes it. Whether it was still visible is noted in between, since afterwards it is
    // closed in both cases.
    WhenShown([&](TF_SortFormat &shown) {
        QTest::mouseClick(shown.Btn_OK, Qt::LeftButton);
        stillOpen = shown.isVisible();
        shown.CheckBoxes[1]->setChecked(true);
        QTest::mouseClick(shown.Btn_OK, Qt::LeftButton);
    });
    result = dialog.ShowModal();
    EXPECT_TRUE(stillOpen);
    // One message in all: the refused click gives it, and the accepted click adds none.
    EXPECT_EQ(capture.Capture.OnlyEntry(), 3205);
    EXPECT_EQ(result, int(mrOk));
    // Each box is one bit of the value, so the second box alone gives 2.
    EXPECT_EQ(dialog.Value, 2);
}

TEST(SortFormatTest, ACodeItemConfiguresTheFirstLineSwitch)
{
    // An item beginning with %G gives the group's title and one with %F the text of the switch. In
    // both, as in ordinary items, the part after the bar becomes the tool tip.
    TF_SortFormat dialog(nullptr, 0, true, 5,
                         {QStringLiteral("%GNur erste Zeile|Zeigt nur die erste Zeile"), QStringLiteral("Symbol"),
                          QStringLiteral("%FErste Zeile|Hinweis"), QStringLiteral("Länge|Die Länge"),
                          QStringLiteral("Preis")});
    EXPECT_EQ(dialog.CodeItems, 2);
    // The code items get no boxes, so five items leave three. The box numbers skip them too: Länge
    // is item 3 but box 1.
    ASSERT_EQ(dialog.CheckBoxes.size(), 3);
    EXPECT_TRUE(dialog.GB_FirstLineOnly->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.GB_FirstLineOnly->title(), QStringLiteral("Nur erste Zeile"));
    EXPECT_EQ(dialog.GB_FirstLineOnly->toolTip(), QStringLiteral("Zeigt nur die erste Zeile"));
    EXPECT_EQ(dialog.CB_FirstLineOnly->text(), QStringLiteral("Erste Zeile"));
    EXPECT_TRUE(dialog.CB_FirstLineOnly->isChecked());
    EXPECT_EQ(dialog.CheckBoxes[1]->text(), QStringLiteral("Länge"));
    EXPECT_EQ(dialog.CheckBoxes[1]->toolTip(), QStringLiteral("Die Länge"));
    // Value 5: the first and the third box.
    EXPECT_TRUE(dialog.CheckBoxes[0]->isChecked());
    EXPECT_FALSE(dialog.CheckBoxes[1]->isChecked());
    EXPECT_TRUE(dialog.CheckBoxes[2]->isChecked());
    // The boxes are usable only while the switch is off.
    EXPECT_FALSE(dialog.CheckBoxGroup->isEnabled());
    // The click goes near the left edge, onto the box itself, because a check box wider than its
    // text does not react over its empty part.
    QTest::mouseClick(dialog.CB_FirstLineOnly, Qt::LeftButton, {}, QPoint(4, dialog.CB_FirstLineOnly->height() / 2));
    EXPECT_TRUE(dialog.CheckBoxGroup->isEnabled());
    // Setting the result and asking CloseQuery() carries the controls over into the fields without
    // showing the dialog.
    dialog.SetModalResult(mrOk);
    EXPECT_TRUE(dialog.CloseQuery());
    EXPECT_FALSE(dialog.FirstLineOnly);
    // Turning the switch off leaves the ticks alone, so bits 0 and 2 are still set.
    EXPECT_EQ(dialog.Value, 5);
}

TEST(SortFormatTest, SevenShortItemsLieInTwoColumnsOfFourRows)
{
    TF_SortFormat dialog(nullptr, 0, false, 0x7F, KSeven);
    dialog.LayOut(1000);
    // Seven items in two columns need four rows, the half rounded up. Boxes 0 to 3 stand on the
    // left and 4 to 6 on the right, so box 4 is level with box 0 and box 6 with box 2.
    EXPECT_EQ(dialog.Columns(), 2);
    const QList<QCheckBox *> &boxes = dialog.CheckBoxes;
    // Column by column: A to D on the left, E to G on the right.
    EXPECT_EQ(boxes[0]->x(), boxes[3]->x());
    EXPECT_LT(boxes[3]->x(), boxes[4]->x());
    EXPECT_EQ(boxes[4]->y(), boxes[0]->y());
    EXPECT_LT(boxes[2]->y(), boxes[3]->y());
    EXPECT_EQ(boxes[6]->y(), boxes[2]->y());
    // The groups end 3 pixels above the buttons.
    EXPECT_EQ(dialog.CheckBoxGroup->geometry().bottom() + 1, dialog.P_Bottom->y() - 3);

    // Two long items stay in one column.
    TF_SortFormat wide(nullptr, 0, false, 1,
                       {QStringLiteral("Eine sehr lange Spaltenbeschreibung der Tabelle"), QStringLiteral("Kurz")});
    wide.LayOut(1000);
    EXPECT_EQ(wide.Columns(), 1);
}

TEST(SortFormatTest, ALowScreenShrinksThePitch)
{
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("Spalte %1").arg(i);
    TF_SortFormat dialog(nullptr, 0, false, 1, many);
    // The argument is the height available. The large one comes first and shows the height the
    // dialog takes when nothing presses it; the same dialog is then laid out again for 400.
    dialog.LayOut(4000);
    const int tall = dialog.height();
    dialog.LayOut(400);
    EXPECT_LT(dialog.height(), tall);
    // The frame is measured, so a title bar counts towards the limit as well.
    EXPECT_LE(dialog.frameGeometry().height(), 400);
}

TEST(SortFormatTest, SortModeTakesTheChosenIndex)
{
    // In mode 1 the value is an index and not a mask: 1 chooses the second button, where in mode 0
    // it would tick the first box.
    TF_SortFormat dialog(nullptr, 1, false, 1, {QStringLiteral("Symbol"), QStringLiteral("Länge|Hinweis")});
    ASSERT_EQ(dialog.RadioButtons.size(), 2);
    EXPECT_TRUE(dialog.RadioButtons[1]->isChecked());
    EXPECT_EQ(dialog.RadioButtons[1]->text(), QStringLiteral("Länge"));
    dialog.RadioButtons[0]->setChecked(true);
    dialog.SetModalResult(mrOk);
    EXPECT_TRUE(dialog.CloseQuery());
    EXPECT_EQ(dialog.Value, 0);
}

TEST(SortFormatTest, TheRunnerShowsTheDialogAndAnswersTheValue)
{
    // The runner is installed from elsewhere; calling an empty one below would break off the test.
    ASSERT_TRUE(SortFormatDialogRunner());
    TSortFormatRequest request;
    request.Mode = 0;
    request.ValueLow = 1;
    // The switch item stands in front of the seven letters, but they still count from box 0.
    request.Items = QStringList{QStringLiteral("%FNur erste Zeile")} + KSeven;
    request.Caption = QStringLiteral("Rohre - Formatierung");
    bool firstLine = false;
    // The state of the switch comes back through this pointer, separately from the value.
    request.FirstLineOnlyResult = &firstLine;
    WhenShown([](TF_SortFormat &shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Rohre - Formatierung"));
        // Box 6 is bit 6, 0x40. Together with box 0, ticked by the starting value 1, this gives
        // 0x41.
        shown.CheckBoxes[6]->setChecked(true);
        shown.CB_FirstLineOnly->setChecked(true);
        SaveShot(shown, "sort-format-columns.png");
        QTest::mouseClick(shown.Btn_OK, Qt::LeftButton);
    });
    quint32 low = 0, high = 0;
    EXPECT_TRUE(SortFormatDialogRunner()(request, low, high));
    EXPECT_EQ(low, 0x41u);
    // Seven boxes fit into the low half, so the high half stays empty.
    EXPECT_EQ(high, 0u);
    EXPECT_TRUE(firstLine);

    request.Mode = 1;
    // Read as an index now, so this is the third item, C.
    request.ValueLow = 2;
    request.Items = KSeven;
    request.Caption = QStringLiteral("Rohre - Sortierung");
    WhenShown([](TF_SortFormat &shown) {
        SaveShot(shown, "sort-format-sort.png");
        QTest::mouseClick(shown.Btn_Cancel, Qt::LeftButton);
    });
    // Cancel answers false.
    EXPECT_FALSE(SortFormatDialogRunner()(request, low, high));
}
