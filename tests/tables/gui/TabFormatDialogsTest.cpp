// The table's format dialog beside the table and its modal sort dialog.
#include "controls/gui/lists/VisibilityFormatForm.h"
#include "MessageCapture.h"
#include "platform/ImageList.h"
#include "records/gui/LookUpBoxes.h"
#include "records/lookups/LookUp.h"
#include "records/viewformats/VisibilityFormatModule.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "tables/gui/TabFormat.h"
#include "tables/gui/TableTestModel.h"
#include "tables/gui/TabSort.h"
#include "tables/TabViewFormat.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Inheriting the model lets the tests reach table and rows directly. The constructor switches on
// both formatting and sorting and gives the table three columns, a title and six rows, so either
// dialog can be opened without further setup.
struct DialogFixture : ::testing::Test, TableModel {
    DialogFixture()
    {
        table.setObjectName(QStringLiteral("TD_Test"));
        table.ColCount = 3;
        table.ColFormatTitles = {QStringLiteral("Nr"), QStringLiteral("Name"), QStringLiteral("Wert")};
        // Column 0 is "Nr" among the format titles but "Nummer" among the sort titles, so a test
        // can tell which list a dialog has read.
        table.ColSortTitles = {QStringLiteral("Nummer|Nach der Nummer"), QStringLiteral("Name"), QStringLiteral("Wert")};
        table.FormatColTitlesSource = TColTitlesSource::cts_UseFormatTitles;
        table.SortColTitlesSource = TColTitlesSource::cts_UseSortTitles;
        table.FormatEnabled = true;
        table.SortEnabled = true;
        table.SetTabTitle(QStringLiteral("Räume"));
        // The number is padded to four characters, so row 0 starts with "   0". The temporary byte
        // array behind constData lives until the end of the statement, long enough for Line to
        // read it.
        for (int i = 0; i < 6; ++i)
            rows << Line({QString::number(i).rightJustified(4).toUtf8().constData(), "Raum      ", "  12.50"});
    }
    // Stays empty until a test installs an OnFormatChange handler that appends the kind of each
    // change.
    QList<int> FKinds;
};

// The iterator goes depth first, with a parent before its children, so the result also shows the
// order and nesting of the rows as the user reads them.
QStringList RowTexts(QTreeWidget *tree)
{
    QStringList texts;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        texts << (*it)->text(0);
    return texts;
}

// Without the environment variable nothing is written, and the result of the save is not checked,
// so pictures have no influence on whether a test passes.
void SaveShot(QWidget &widget, const char *name)
{
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

} // namespace

TEST_F(DialogFixture, TheFormatDialogShowsTheTablesNodesAndAppliesAtOnce)
{
    TTab window;
    window.resize(360, 260);
    window.SetTabData(&table);
    window.show();
    // EditFormat returns nothing; the dialog is found through the table's FormatDialog pointer.
    // The cast gives null for a missing dialog or one of another class, and the assertion then
    // stops the test before it is used.
    table.EditFormat();
    auto *dialog = qobject_cast<TF_TabFormat *>(table.FormatDialog.data());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Formatierung:  Räume"));
    // The root and the body lend their rows; the legend is hidden.
    const QStringList texts = RowTexts(dialog->Editor->QXcx_TreeList);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Nach Spalte sortieren:"), QStringLiteral("Kopfzeilen"),
                                  QStringLiteral("Einheiten"), QStringLiteral("Spalten"), QStringLiteral("Nr"),
                                  QStringLiteral("Name"), QStringLiteral("Wert")}));
    // Only the all, screen, printer, file and spreadsheet columns.
    EXPECT_TRUE(dialog->Editor->QXcx_TreeList->isColumnHidden(TF_VisibilityFormat::KFirstDeviceColumn + 5));
    EXPECT_FALSE(dialog->Editor->QXcx_TreeList->isColumnHidden(TF_VisibilityFormat::KFirstDeviceColumn + 1));

    FKinds.clear();
    // Installed after the dialog is open, so the list holds changes made from here on and not
    // those from opening it.
    table.OnFormatChange = [this](TCompare *, bool, qint32, qint64, quint8 kind) { FKinds.append(kind); };
    // The column rows lie below a parent row, which a search without MatchRecursive would miss.
    // value(0) gives null instead of reading past the end of an empty result.
    QTreeWidgetItem *name = dialog->Editor->QXcx_TreeList->findItems(QStringLiteral("Name"), Qt::MatchRecursive).value(0);
    ASSERT_NE(name, nullptr);
    // Changing the check state stands for the user's click. No apply button follows: kind 11 and
    // the hidden column 1 must be there at once. Device column +1 is the one that iv_Screen asks
    // about.
    name->setCheckState(TF_VisibilityFormat::KFirstDeviceColumn + 1, Qt::Unchecked);
    EXPECT_TRUE(FKinds.contains(11));
    EXPECT_FALSE(table.ViewFormat()->ColumnsViewFormat()->ColumnFormat(1)->IsVisibleOn(iv_Screen));

    // Beside the table, for the screenshot.
    QImage shot(window.width() + dialog->width() + 8, qMax(window.height(), dialog->height()), QImage::Format_RGB32);
    shot.fill(Qt::darkGray);
    {
        // The inner block ends the painter before the image is saved; an image should not be used
        // elsewhere while a painter is still active on it.
        QPainter painter(&shot);
        window.render(&painter);
        dialog->render(&painter, QPoint(window.width() + 8, 0));
    }
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty())
        shot.save(QDir(folder).filePath(QStringLiteral("tab-format.png")));

    // Asking again shows the same dialog.
    table.EditFormat();
    EXPECT_EQ(table.FormatDialog.data(), dialog);
    const QPointer<TF_TabFormat> guard(dialog);
    dialog->close();
    // A deferred deletion waits for an event loop, and none runs here, so it is delivered by hand
    // before the guard is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(table.FormatDialog.isNull());
}

TEST_F(DialogFixture, OpeningTheFormatDialogOfASecondTableClosesTheFirst)
{
    TableModel second;
    second.table.ColCount = 2;
    table.EditFormat();
    const QPointer<QObject> first = table.FormatDialog;
    ASSERT_FALSE(first.isNull());
    second.table.EditFormat();
    // No events are processed in between, so the first dialog must be gone when the second
    // EditFormat returns. A deletion left for later would fail here.
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(table.FormatDialog.isNull());
    EXPECT_FALSE(second.table.FormatDialog.isNull());
    EXPECT_EQ(VisibilityFormatModule().FormatDialog(), second.table.FormatDialog.data());
    // Deleted while its table still exists, since second is destroyed at the end of this test.
    delete second.table.FormatDialog.data();
}

TEST_F(DialogFixture, SortingWithTheKeyUnchangedChangesNothing)
{
    // The key is set before the dialog is built, because the dialog takes its initial list row
    // from it: key 1 gives row 1.
    table.SetCompareKey(1);
    TF_TabSort dialog(nullptr, nullptr, &table);
    TLookUpListBox *list = dialog.LB_SortKey;
    ASSERT_EQ(list->count(), 3);
    // A title "caption|hint" shows the caption with the hint.
    EXPECT_EQ(list->GetItemCaption(0), QStringLiteral("Nummer"));
    EXPECT_EQ(list->GetItemHint(0), QStringLiteral("Nach der Nummer"));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sortierung:  Räume"));
    // The caption of the sort key carries the module's sort picture.
    const QImage glyph = VisibilityFormatModule().ImageList->Image(TDM_VisibilityFormat::KSortKeyImage);
    // Both pictures are brought to one format, since images of different formats do not compare as
    // equal.
    EXPECT_EQ(dialog.CaptionGlyph->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              glyph.convertToFormat(QImage::Format_ARGB32));

    QList<qint32> keys;
    table.OnCompareKeyChange = [&](TCompare *, qint32 key) { keys << key; };
    table.OnFormatChange = [this](TCompare *, bool, qint32, qint64, quint8 kind) { FKinds.append(kind); };
    QTest::mouseClick(dialog.Btn_apply, Qt::LeftButton);
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_TRUE(FKinds.isEmpty());

    // Choosing the row alone reports nothing; the click on apply does. Key 2 then reaches the key
    // handler once, and the format handler gets a single change of kind 8.
    list->setCurrentRow(2);
    QTest::mouseClick(dialog.Btn_apply, Qt::LeftButton);
    EXPECT_EQ(table.GetCompareKey(), 2);
    EXPECT_EQ(keys, QList<qint32>{2});
    EXPECT_EQ(FKinds, QList<int>{8});
    // Applying again: the key is the one applied last.
    QTest::mouseClick(dialog.Btn_apply, Qt::LeftButton);
    EXPECT_EQ(FKinds, QList<int>{8});
    SaveShot(dialog, "tab-sort.png");
}

TEST_F(DialogFixture, TheTableShowsTheSortDialogModallyAndTakesTheKeyOnOk)
{
    // EditCompareKey does not return until its modal dialog closes, so the click must be queued
    // beforehand. The timer fires inside the dialog's own event loop, picks the visible sort
    // dialog among the top-level widgets, selects row 2 and presses Ok.
    QTimer::singleShot(0, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TF_TabSort *>(top); dialog && dialog->isVisible()) {
                dialog->LB_SortKey->setCurrentRow(2);
                QTest::mouseClick(dialog->Btn_Ok, Qt::LeftButton);
            }
    });
    table.EditCompareKey();
    EXPECT_EQ(table.GetCompareKey(), 2);
    // The sort record does not keep the table's format.
    EXPECT_EQ(VisibilityFormatModule().R_CompareKey->LinkedObject(), nullptr);
}
