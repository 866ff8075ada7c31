// Selecting the value of a direct entry in a field edit and in a table's cell editor.
#include "TestSupport.h"

#include "controls/gui/edits/QXEdit.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "tables/gui/TableTestModel.h"
#include "valves/gui/EntrySelection.h"

#include <QApplication>

namespace {

TEST(EntrySelectionTest, FieldEditSelectsBehindThePrefix)
{
    TCustomQXEdit edit;
    const struct {
        // The value starts behind the equals sign, so KV=2.5 gives 2.5 and DP= gives nothing. V-15
        // has no such sign and keeps the selection of its first character set below.
        const char *text, *selected;
    } cases[] = {{"KV=2.5", "2.5"}, {"dzt=12", "12"}, {"Dp=350", "350"}, {"DP=", ""}, {"V-15", "V"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        edit.setText(QString::fromUtf8(c.text));
        edit.setSelection(0, 1);
        SelectEntryValue(&edit);
        EXPECT_EQ(edit.selectedText(), QString::fromUtf8(c.selected));
    }
    // Left from the last case, V-15, whose selection of one character ends at 1.
    EXPECT_EQ(edit.cursorPosition(), 1);
    edit.setText(QStringLiteral("DP="));
    SelectEntryValue(&edit);
    EXPECT_EQ(edit.cursorPosition(), 3);
    // A missing edit has to be accepted without a crash.
    SelectEntryValue(nullptr);
}

// The window is a member and the table comes from the base, so the window is destroyed before the
// data it points to.
struct CellEditorFixture : ::testing::Test, TableModel {
    CellEditorFixture()
    {
        for (int i = 0; i < 3; ++i)
            rows << Line({"   1", "Ventil    ", "  12.50"});
        window.resize(420, 300);
        window.SetTabData(&table);
        window.show();
        QApplication::setActiveWindow(&window);
        window.setFocus();
        QApplication::processEvents();
    }
    TTab window;
};

TEST_F(CellEditorFixture, CellEditorSelectsBehindThePrefix)
{
    window.SetCurrentCell(0, 1);
    QApplication::processEvents();
    TTabEdit *editor = window.Editor();
    ASSERT_NE(editor, nullptr);
    editor->SetText(QStringLiteral("dzt=0.5"));
    SelectEntryValue(editor);
    qint32 a = -1, b = -1;
    editor->GetSelection(a, b);
    // In dzt=0.5 the equals sign has index 3, so the value runs from 4 to the text's end at 7.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 7);
    editor->SetText(QStringLiteral("Ventil"));
    editor->SetSelection(1, 2);
    SelectEntryValue(editor);
    editor->GetSelection(a, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

} // namespace
