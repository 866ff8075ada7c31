// The table's print preview and the pop-up menu of the table window's in-cell editor.
#include "controls/BarItems.h"
#include "controls/gui/forms/ControlWindows.h"
#include "MessageCapture.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "tables/gui/TablePrintPreview.h"
#include "tables/gui/TableTestModel.h"
#include "tables/PageLayOut.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <gtest/gtest.h>

namespace {
// Printers with fixed A4 metrics; the installed service is given back afterwards.
class TPreviewPrinters : public TPrinterService {
public:
    // Empty unless a test fills it, so each test starts as on a machine without printers.
    QStringList Names;
    QStringList PrinterNames() const override { return Names; }
    qint32 CurrentPrinter() const override { return -1; }
    void SelectPrinter(qint32) override {}
    bool WritePaper(qint32, qint32, qint32) override { return true; }
    void CheckPrinter() override {}
    // Lengths are in tenths of a millimetre, as A4 is 210 by 297 mm. Offset and printable area
    // must add up to the page: 2016 + 2 × 42 = 2100 across and 2870 + 2 × 50 = 2970 down.
    QSize PageSize() const override { return {2100, 2970}; }
    QPoint PrinterOffset() const override { return {42, 50}; }
    QSize PrintableSize() const override { return {2016, 2870}; }
};

// TableModel is a base class, so tests use table and rows directly and the table's handlers are in
// place before this constructor adds rows.
struct PreviewFixture : ::testing::Test, TableModel {
    PreviewFixture()
    {
        auto service = std::make_unique<TPreviewPrinters>();
        // Taken before the move, which empties the unique_ptr; tests change Names through this
        // pointer while the service is installed.
        printers = service.get();
        SetPrinterService(std::move(service));
        // Numbers are padded to the four characters of the first column, so 7 becomes "   7".
        for (int i = 0; i < 120; ++i)
            rows << Line({QString::number(i).rightJustified(4).toUtf8().constData(), "Raum      ", "  12.50"});
        table.SetTabTitle(QStringLiteral("!BRäume!b des Hauses"));
    }
    ~PreviewFixture() override { SetPrinterService(nullptr); }
    TPreviewPrinters *printers = nullptr;
};
} // namespace

// Makes the request without a printer and then with one, with a recorder in place of the preview
// runner so that no preview window has to open.
TEST_F(PreviewFixture, WithoutPrintersThePreviewWarnsAndOpensNothing)
{
    // PreviewRunner returns a reference to shared state, so the old runner is copied before it is
    // replaced. It must be put back before this test ends, because the recorder refers to the
    // local list.
    const TCustomTabData::TPreviewRunner saved = TCustomTabData::PreviewRunner();
    QStringList opened;
    TCustomTabData::PreviewRunner() = [&opened](TCustomTabData &, bool printHeader, const QString &name) {
        opened << QStringLiteral("%1 %2").arg(name).arg(printHeader);
    };
    {
        TSilentMessageCapture capture;
        EXPECT_FALSE(table.PrintPreview(true, QStringLiteral("Vorschau")));
        EXPECT_EQ(capture.Capture.OnlyEntry(), 3475);
    }
    EXPECT_TRUE(opened.isEmpty());
    printers->Names = {QStringLiteral("P1")};
    TTab window;
    window.setObjectName(QStringLiteral("Tab_Rooms"));
    window.SetTabData(&table);
    window.SetShowHeader(false);
    // The window hands on its object name and its header switch; arg writes false as 0, which
    // gives "Tab_Rooms 0".
    window.PrintPreview();
    TCustomTabData::PreviewRunner() = saved;
    EXPECT_EQ(opened, QStringList({QStringLiteral("Tab_Rooms 0")}));
}

TEST_F(PreviewFixture, ThePreviewShowsTheTableAsPagesWithoutRunning)
{
    printers->Names = {QStringLiteral("P1")};
    TTablePrintPreview preview(&table, true, QStringLiteral("PrintPrev"));
    // The title was set with !B and !b marks; the heading must come out without them.
    EXPECT_EQ(preview.Document()->GetHeader(), QStringLiteral("Räume des Hauses"));
    EXPECT_EQ(preview.Document()->LinesData(), &table);
    EXPECT_TRUE(preview.Document()->Showheader);
    EXPECT_DOUBLE_EQ(preview.PageLayOut()->MargL(), 2.0);
    preview.resize(700, 620);
    // Unlike exec, show returns at once, so the test can go on; handling the pending events lets
    // Qt lay out the window before the pages are refreshed and counted.
    preview.show();
    QApplication::processEvents();
    preview.UpdatePreview();
    // 120 rows do not fit one page; the pages are those the document paginated.
    EXPECT_GT(preview.PageCount(), 1);
    EXPECT_EQ(preview.PageCount(), preview.Document()->PageCount);
    EXPECT_FALSE(preview.isModal() && preview.result() != 0);
    // A picture is saved only when this variable names a folder; unset or empty, the step is
    // skipped.
    const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!dir.isEmpty())
        preview.grab().save(dir + QStringLiteral("/table-preview.png"));
    preview.hide();
}

TEST(TabEditPopupTest, TheEditorEnablesTheItemsOfTheTablesPopUpMenu)
{
    ASSERT_NE(DM_dxBarPopUpMenus(), nullptr);
    TdxBarPopupMenuContainer *container = DM_dxBarPopUpMenus()->PMC_Tab;
    // Declared before the menu, so it is destroyed after it.
    QObject owner;
    TdxBarPopupMenu menu(&owner);
    QHash<QString, TdxBarItem *> items;
    for (const char *name : {"Cut", "Copy", "Paste", "Del", "Sep", "Vars"}) {
        // The object name identifies the entry, and the hash lets the checks below find the same
        // item by that name.
        auto *item = new TdxBarItem(&owner);
        item->setObjectName(QString::fromLatin1(name));
        item->SetCaption(QString::fromLatin1(name));
        menu.ItemLinks()->Add(item);
        items.insert(QString::fromLatin1(name), item);
    }
    // The container is shared and outlives this test while the menu is a local, so the menu must
    // be taken out again at the end.
    container->SetdxBarPopupMenu(&menu);
    TableModel model;
    for (int i = 0; i < 3; ++i)
        model.rows << Line({"   1", "Raum      ", "  12.50"});
    TTab window;
    window.resize(400, 200);
    window.SetTabData(&model.table);
    window.show();
    window.setFocus();
    QApplication::processEvents();
    window.SetCurrentCell(1, 1);
    ASSERT_NE(window.Editor(), nullptr);
    // No variables catalogue: the variables entries are off; a writable editor cuts and pastes.
    EXPECT_FALSE(items["Vars"]->isEnabled());
    EXPECT_FALSE(items["Sep"]->isEnabled());
    for (const char *name : {"Cut", "Copy", "Paste", "Del"})
        EXPECT_TRUE(items[QString::fromLatin1(name)]->isEnabled()) << name;
    // The item states must follow the switch at once, before any menu is opened. Copy stays on
    // because it does not change the text.
    window.Editor()->SetReadOnly(true);
    for (const char *name : {"Cut", "Paste", "Del"})
        EXPECT_FALSE(items[QString::fromLatin1(name)]->isEnabled()) << name;
    EXPECT_TRUE(items["Copy"]->isEnabled());
    // A right click in the editor opens the tables' menu.
    TTabEdit *editor = window.Editor();
    // The event carries the same point twice, in editor and in screen coordinates. sendEvent
    // delivers it before returning, so the shown menu can be checked straight away.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), editor->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(editor, &event);
    ASSERT_NE(container->ShownMenu(), nullptr);
    // Disabled entries still count: all six items are listed although only Copy is enabled at this
    // point.
    EXPECT_EQ(container->ShownMenu()->actions().size(), 6);
    container->ShownMenu()->close();
    container->SetdxBarPopupMenu(nullptr);
}
