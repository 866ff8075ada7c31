// The shared target-aware actions over every kind of control, the drawing commands through the
// current drawing window, following actions, export names and the diagnostics-list actions.
#include "ActionFakes.h"
#include "MessageCapture.h"
#include "ReportFixture.h"
#include "TestSupport.h"

#include "app/gui/Actions.h"
#include "app/gui/DM_Actions.h"
#include "controls/gui/diagnostics/ErrList.h"
#include "lib/text/TextHelpers.h"
#include "records/lookups/DrawingLookUps.h"
#include "results/gui/F_PrintPreviewKelvo.h"
#include "results/gui/PrintEngine.h"
#include "results/gui/ReportPreviewControl.h"
#include "tables/gui/PrintPrev.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "tables/gui/TableTestModel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// CellEditor is the editor inside the table and not a control of its own, so Focus has to open it
// first.
enum class TKind {
    Edit, ReadOnlyEdit, DropList, EditCombo, Table, CellEditor, ErrList, EmptyErrList, TablePreview,
    ReportPreview, Draw, Plot, Picture, Button, CatTree
};

// One window holding a control of every kind; the drawing services are faked.
struct ActionsFixture : ::testing::Test, TableModel {
    // Builds the window before each test of this fixture. The checks inside are EXPECT ones,
    // because the ASSERT macros return from the function and cannot be used in a constructor.
    ActionsFixture()
    {
        SetDM_Actions(&Actions);
        // Three rows whose first cell is the row number padded to four places, such as "   0", so
        // a test can tell which row has moved where.
        for (int i = 0; i < 3; ++i)
            rows << Line({QString::number(i).rightJustified(4).toUtf8().constData(), "Raum      ", "  12.50"});
        // The window becomes the parent of the controls added to its layout and deletes them, so
        // the plain pointers below own nothing.
        auto *layout = new QVBoxLayout(&Window);
        Edit = new QLineEdit(QStringLiteral("Raum 1.02"));
        ReadOnlyEdit = new QLineEdit(QStringLiteral("fest"));
        ReadOnlyEdit->setReadOnly(true);
        DropList = new QComboBox;
        DropList->addItems({QStringLiteral("Stahl"), QStringLiteral("Kupfer")});
        EditCombo = new QComboBox;
        EditCombo->setEditable(true);
        EditCombo->setEditText(QStringLiteral("Wand"));
        Table = new TTab;
        Table->SetTabData(&table);
        Table->setMinimumHeight(120);
        ItemView.SetErrData(&ItemData);
        EmptyView.SetErrData(&EmptyData);
        List = new TErrList;
        List->SetErrListData(&ItemView);
        EmptyList = new TErrList;
        EmptyList->SetErrListData(&EmptyView);
        TablePreview = new TPrintPrev;
        ReportPreview = new TReportPreviewControl;
        Draw = new TFakeDrawWindow;
        Plot = new TFakePlotPreview;
        PictureWnd = new TFakePictureWindow;
        Button = new QPushButton(QStringLiteral("OK"));
        CatTree = new TFakeCatList(TTargetKind::CatTreeList);
        for (QWidget *w : std::initializer_list<QWidget *>{Edit, ReadOnlyEdit, DropList, EditCombo, Table, List, EmptyList,
                                                           TablePreview, ReportPreview, Draw, Plot, PictureWnd, Button, CatTree})
            layout->addWidget(w);
        // The first diagnostic has help context 0 and the second 100, which is what the two help
        // cases in the table rely on.
        AddDiagnostic(ItemData, QStringLiteral("Im Raum 1.02 fehlt die Innentemperatur."), 0);
        AddDiagnostic(ItemData, QStringLiteral("Der Heizkörper ist zu klein."), 100);
        ItemData.Refresh();
        Window.resize(500, 900);
        Window.show();
        QApplication::setActiveWindow(&Window);
        // Focus is given only within an active window, so the tests would see no focused control
        // without this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Window));
        QApplication::clipboard()->setText(QStringLiteral("eingefügt"));
    }
    // The body of a destructor runs before the members are destroyed, so the shared pointer is
    // cleared while Actions still exists.
    ~ActionsFixture() override { SetDM_Actions(nullptr); }

    static void AddDiagnostic(TErrData &data, const QString &text, qint32 help)
    {
        auto item = std::make_unique<TErrorItem>(12);
        item->AddStr(text);
        item->HelpContext = help;
        data.Append(std::move(item));
    }

    // Focuses the control of a kind and answers the widget the actions see.
    QWidget *Focus(TKind kind)
    {
        QWidget *w = nullptr;
        switch (kind) {
        case TKind::Edit: w = Edit; break;
        case TKind::ReadOnlyEdit: w = ReadOnlyEdit; break;
        case TKind::DropList: w = DropList; break;
        case TKind::EditCombo: w = EditCombo; break;
        // An in-cell editor left open by an earlier case would otherwise be in use instead of the
        // table itself.
        case TKind::Table: Table->CloseEditor(); w = Table; break;
        case TKind::CellEditor:
            // Moving to a cell gives the table an editor to hand out in the next line.
            Table->SetCurrentCell(0, 1);
            w = Table->Editor();
            break;
        case TKind::ErrList: w = List; break;
        case TKind::EmptyErrList: w = EmptyList; break;
        case TKind::TablePreview: w = TablePreview; break;
        case TKind::ReportPreview: w = ReportPreview; break;
        case TKind::Draw: w = Draw; break;
        case TKind::Plot: w = Plot; break;
        case TKind::Picture: w = PictureWnd; break;
        case TKind::Button: w = Button; break;
        case TKind::CatTree: w = CatTree; break;
        }
        w->setFocus();
        // Lets pending focus changes and their events take effect before the focus is read.
        QApplication::processEvents();
        // Answers the widget that really has the focus and not simply w, as a control may pass it
        // on to a part of itself. The result can be null, so callers that use it have to check.
        return QApplication::focusWidget();
    }

    TCustomAction *Act(const char *name)
    {
        // A wrong name is reported here with its text, but null is still returned. The table test
        // therefore asserts on the result before using it.
        TCustomAction *action = Actions.Find(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    TDM_Actions Actions;
    QWidget Window;
    TErrData ItemData, EmptyData;
    TErrListData ItemView, EmptyView;
    QLineEdit *Edit, *ReadOnlyEdit;
    QComboBox *DropList, *EditCombo;
    TTab *Table;
    TErrList *List, *EmptyList;
    TPrintPrev *TablePreview;
    TReportPreviewControl *ReportPreview;
    TFakeDrawWindow *Draw;
    TFakePlotPreview *Plot;
    TFakePictureWindow *PictureWnd;
    QPushButton *Button;
    TFakeCatList *CatTree;
    TFakeDrawingServices Services;
    // Must follow Services, which it refers to. Members are destroyed in reverse order, so the
    // scope ends while the services still exist.
    TDrawingActionServicesScope ServicesScope{Services};
    TMessageCapture Boxes;
};

// What a case prepares after the focus is set.
using TPrepare = std::function<void(ActionsFixture &)>;

// One row of the table: an action, the control in focus and what is expected. Handles and Enabled
// are separate answers, since an action may serve a control and yet be disabled in its present
// state.
struct TActionCase {
    const char *Action;
    TKind Kind;
    bool Handles;
    // Checked only when Handles is true.
    bool Enabled;
    const char *Why;
    TPrepare Prepare = {};
    int Checked = -1; // -1: not asked
};

void SelectComboText(ActionsFixture &f, bool select)
{
    // Selects all four letters of "Wand" or, with length 0, none. The line edit exists only
    // because this combo box is editable.
    f.EditCombo->lineEdit()->setSelection(0, select ? 4 : 0);
}

// The cases run one after the other in one window. A case may change a switch in its Prepare step
// without undoing it, as long as the loop in the test below puts that switch back; a new kind of
// change needs a new line there.
const TActionCase KCases[] = {
    // Text boxes
    {"act_EditExCopy", TKind::Edit, true, true, "a selection can be copied", [](ActionsFixture &f) { f.Edit->setSelection(0, 4); }},
    {"act_EditExCopy", TKind::Edit, true, false, "no selection, nothing to copy", [](ActionsFixture &f) { f.Edit->deselect(); }},
    {"act_EditExCut", TKind::ReadOnlyEdit, true, false, "a read-only edit cannot be cut",
     [](ActionsFixture &f) { f.ReadOnlyEdit->selectAll(); }},
    {"act_EditExPaste", TKind::Edit, true, true, "text on the clipboard"},
    {"act_EditExPaste", TKind::Edit, true, false, "empty clipboard", [](ActionsFixture &) { QApplication::clipboard()->clear(); }},
    {"act_EditExPaste", TKind::ReadOnlyEdit, true, false, "read-only edit"},
    {"act_EditExUndo", TKind::Edit, true, true, "typed text can be undone", [](ActionsFixture &f) { QTest::keyClicks(f.Edit, "x"); }},
    {"act_EditExRedo", TKind::Edit, false, false, "redo serves only tables and drawings"},
    {"act_EditExTextEditor", TKind::Edit, true, true, "the text editor opens for an edit"},
    {"act_EditExSelectAll", TKind::Edit, true, true, "an edit with text"},
    {"act_EditExInsRow", TKind::Edit, false, false, "an edit has no rows"},
    {"act_EditGoogleSearch", TKind::Edit, true, true, "the edit's text can be searched"},
    {"act_EditGoogleSearch", TKind::Edit, true, false, "a blank text is no search", [](ActionsFixture &f) { f.Edit->setText(QStringLiteral("  ")); }},
    {"act_EditExVar", TKind::Edit, true, false, "a plain edit has no variables"},
    // Combo boxes
    {"act_EditExPaste", TKind::DropList, true, false, "a drop-down list takes no typed text, clipboard or not"},
    {"act_EditExPaste", TKind::EditCombo, true, true, "an editable combo box takes the clipboard's text"},
    {"act_EditExCut", TKind::EditCombo, true, true, "its edit part has a selection", [](ActionsFixture &f) { SelectComboText(f, true); }},
    {"act_EditExCut", TKind::EditCombo, true, false, "its edit part has no selection", [](ActionsFixture &f) { SelectComboText(f, false); }},
    {"act_EditExDelete", TKind::EditCombo, true, true, "its edit part has a selection", [](ActionsFixture &f) { SelectComboText(f, true); }},
    {"act_EditExDelete", TKind::EditCombo, true, false, "its edit part has no selection", [](ActionsFixture &f) { SelectComboText(f, false); }},
    {"act_EditExCut", TKind::DropList, true, false, "a drop-down list has no edit part"},
    {"act_EditPullDown", TKind::DropList, false, false, "a plain combo box is no program combo box"},
    // Table and its in-cell editor
    {"act_EditExInsRow", TKind::Table, true, true, "the table accepts new rows"},
    {"act_EditExDelRow", TKind::Table, true, true, "a selection in one row",
     [](ActionsFixture &f) { f.Table->TargetSetSelection({0, 1}, {1, 1}); }},
    {"act_EditExDelRow", TKind::Table, true, false, "a selection over two rows",
     [](ActionsFixture &f) { f.Table->TargetSetSelection({0, 0}, {1, 1}); }},
    {"act_EditExDelRow", TKind::Table, true, false, "a read-only table", [](ActionsFixture &f) { f.Table->SetReadOnly(true); }},
    {"act_EditExCopy", TKind::Table, true, true, "a table with rows"},
    {"act_EditExPaste", TKind::Table, true, true, "rows exist and the clipboard holds text"},
    {"act_EditExSearch", TKind::Table, true, true, "a table with rows"},
    {"act_EditExReplace", TKind::Table, true, false, "a read-only table", [](ActionsFixture &f) { f.Table->SetReadOnly(true); }},
    {"act_EditExRedo", TKind::Table, true, false, "nothing undone"},
    {"act_EditExTextEditor", TKind::Table, false, false, "the table itself has no text for the editor"},
    {"act_ViewSort", TKind::Table, true, false, "the table is not sortable"},
    {"act_ViewSort", TKind::Table, true, true, "a sortable table with three rows", [](ActionsFixture &f) { f.table.SortEnabled = true; }},
    {"act_PrintTab", TKind::Table, true, true, "the table has data"},
    {"act_ExcelExport", TKind::Table, true, false, "the spreadsheet export is inert"},
    {"act_EditExSearch", TKind::CellEditor, true, true, "the in-cell editor searches its table"},
    {"act_EditExRedo", TKind::CellEditor, true, false, "redo asks the table's redo list"},
    {"act_EditExInsRow", TKind::CellEditor, true, true, "the in-cell editor answers for its table"},
    {"act_EditExTextEditor", TKind::CellEditor, true, true, "the editor's text opens in the text editor"},
    {"act_EditExCopy", TKind::CellEditor, true, false, "no selection in the cell",
     [](ActionsFixture &f) { f.Table->Editor()->SetSelection(0, 0); }},
    {"act_EditExCopy", TKind::CellEditor, true, true, "a selection in the cell",
     [](ActionsFixture &f) { f.Table->Editor()->SetSelection(0, 2); }},
    // Diagnostics lists
    {"act_EditExCopy", TKind::ErrList, true, true, "the list holds diagnostics"},
    {"act_EditExCopy", TKind::EmptyErrList, true, false, "the list holds no diagnostics"},
    {"act_EditExCut", TKind::ErrList, false, false, "only copying serves a list"},
    {"act_ErrListCheckItem", TKind::ErrList, true, true, "a focused row"},
    {"act_ErrListHelpItem", TKind::ErrList, true, false, "the first diagnostic has no help"},
    {"act_ErrListHelpItem", TKind::ErrList, true, true, "the second diagnostic has help",
     [](ActionsFixture &f) { f.List->SetFocusedRow(1); }},
    {"act_ErrListShowCheckBox", TKind::ErrList, true, true, "the set exists", {}, 1},
    {"act_ErrListShowCheckBox", TKind::ErrList, true, true, "the set's switch is off",
     [](ActionsFixture &f) { f.ItemData.SetShowCheckBox(false); }, 0},
    {"act_ErrListCopyError", TKind::EmptyErrList, true, false, "no diagnostic to copy"},
    {"act_ErrListShowError", TKind::Edit, false, false, "an edit is no diagnostics list"},
    // Previews
    {"act_PrintPrevPageUp", TKind::TablePreview, true, false, "no document"},
    {"act_PrintPrevGoToPage", TKind::TablePreview, true, true, "going to a page is always offered"},
    {"act_PrintPrevPageDown", TKind::ReportPreview, true, false, "no report"},
    {"act_PrintPrevPageUp", TKind::Edit, false, false, "an edit is no preview"},
    // Drawing window, plot preview, picture window
    {"act_EditExSelectAll", TKind::Draw, true, true, "the drawing holds objects"},
    {"act_EditExSelectAll", TKind::Draw, true, false, "an empty drawing", [](ActionsFixture &f) { f.Draw->Objects = false; }},
    {"act_EditExUndo", TKind::Draw, true, true, "the drawing can undo"},
    {"act_EditExPaste", TKind::Draw, true, false, "the drawing cannot paste, clipboard or not"},
    {"act_ViewZoomIn", TKind::Draw, true, true, "a drawing window zooms"},
    {"act_ViewZoomPrev", TKind::Draw, false, false, "no previous scale"},
    {"act_ViewZoomPrev", TKind::Draw, true, true, "a previous scale", [](ActionsFixture &f) { f.Draw->PrevScale = true; }},
    {"act_EditBlockCopyNextFlor", TKind::Draw, true, false, "the window does not allow the next storey"},
    {"act_EditBlockCopyNextFlor", TKind::Draw, true, true, "the window allows the next storey",
     [](ActionsFixture &f) { f.Draw->NextStorey = true; }},
    {"act_DrawMirrorL", TKind::Draw, true, false, "nothing to mirror"},
    {"act_FilePlot", TKind::Draw, true, true, "the window shows a picture"},
    {"act_FilePlot", TKind::Draw, true, false, "the window shows no picture", [](ActionsFixture &f) { f.Draw->Shown = nullptr; }},
    {"act_ViewZoomIn", TKind::Plot, true, true, "the plot preview zooms"},
    {"act_ViewZoom25", TKind::Plot, true, true, "the plot preview takes a scale"},
    {"act_ViewZoomExt", TKind::Plot, false, false, "zoom to extents is no plot preview command"},
    {"act_FilePlot", TKind::Plot, true, false, "the plot data offers no plotting"},
    {"act_PlotPrevShowPagination", TKind::Plot, true, true, "a page set", {}, 1},
    {"act_PlotPrevShowPageNumbers", TKind::Plot, true, false, "no pagination shown",
     [](ActionsFixture &f) { f.Plot->PaginationOn = false; }, 0},
    {"act_ViewZoomIn", TKind::Picture, false, false, "a picture window does not zoom"},
    {"act_FilePlot", TKind::Picture, true, true, "the picture window holds a picture"},
    {"act_FileSaveEMF", TKind::Picture, true, false, "the picture window is empty",
     [](ActionsFixture &f) { f.PictureWnd->Shown = nullptr; }},
    // A button: drawing commands reach the current drawing window
    {"act_ViewZoomIn", TKind::Button, false, false, "no drawing window is current"},
    {"act_ViewZoomIn", TKind::Button, true, true, "the current drawing window zooms",
     [](ActionsFixture &f) { f.Services.Current = f.Draw; }},
    {"act_EditExUndo", TKind::Button, true, true, "undo reaches the current drawing",
     [](ActionsFixture &f) { f.Services.Current = f.Draw; }},
    {"act_EditExCopy", TKind::Button, false, false, "a button copies nothing"},
    {"act_ViewZoomIn", TKind::Button, false, false, "a current drawing window that cannot take the focus",
     [](ActionsFixture &f) {
         // A current window alone is not enough: with Focusable off the zoom command does not
         // accept the button as its target, although the same case without that line does.
         f.Services.Current = f.Draw;
         f.Draw->Focusable = false;
     }},
    // Catalogue list editors
    {"act_EditExCopy", TKind::CatTree, true, true, "the tree list can copy"},
    {"act_EditExPaste", TKind::CatTree, true, false, "the tree list cannot paste"},
    {"act_EditExInsRow", TKind::CatTree, true, true, "the tree list can insert"},
    {"act_EditExSearch", TKind::CatTree, false, false, "the tree list does not search"},
    {"act_EditKatLBOk", TKind::CatTree, true, false, "no element is being edited"},
    {"act_EditKatLBSelectAll", TKind::CatTree, true, true, "the list has nodes"},
};

TEST_F(ActionsFixture, ActionsFollowTheRulesOfEveryKindOfControl)
{
    for (const TActionCase &c : KCases) {
        // A fresh state for every case.
        Services.Current = nullptr;
        // Undoes what earlier Prepare steps did to the drawing. The lines around it do the same
        // for the other controls and for the clipboard, which one case empties.
        Draw->Reset();
        Plot->PaginationOn = true;
        PictureWnd->Shown = &PictureWnd->Own;
        Table->SetReadOnly(false);
        table.SortEnabled = false;
        ItemData.SetShowCheckBox(true);
        List->SetFocusedRow(0);
        QApplication::clipboard()->setText(QStringLiteral("eingefügt"));
        // Setting the text also clears the selection and the undo history of a QLineEdit, so the
        // undo case sees only what it typed itself.
        Edit->setText(QStringLiteral("Raum 1.02"));
        SCOPED_TRACE(std::string(c.Action) + ": " + c.Why);
        // Comes before the Prepare step because some steps need the focused state; the in-cell
        // editor, for example, has to be open before its selection can be set.
        QWidget *target = Focus(c.Kind);
        ASSERT_NE(target, nullptr);
        if (c.Prepare)
            c.Prepare(*this);
        TCustomAction *action = Act(c.Action);
        ASSERT_NE(action, nullptr);
        // Whether an action handles the control is settled first. If it does not, its enabled
        // state says nothing about this control and the rest is skipped.
        EXPECT_EQ(action->HandlesTarget(target), c.Handles);
        if (!c.Handles)
            continue;
        // Start from the opposite state so that the update has to set it.
        action->setEnabled(!c.Enabled);
        action->UpdateTarget(target);
        EXPECT_EQ(action->isEnabled(), c.Enabled);
        // The -1 must be left out here: compared with 1 it would wrongly ask for an unchecked
        // action.
        if (c.Checked >= 0)
            EXPECT_EQ(action->isChecked(), c.Checked == 1);
    }
}

TEST_F(ActionsFixture, TheBottomCopyIsNeverEnabled)
{
    TDrawNextBottom bottom;
    QWidget *target = Focus(TKind::Draw);
    // Both ways of copying are allowed, so the bottom action cannot be disabled for lack of
    // permission. The left action, updated with the same target, shows that the switches do take
    // effect.
    Draw->NextStorey = Draw->Sideways = true;
    ASSERT_TRUE(bottom.HandlesTarget(target));
    bottom.UpdateTarget(target);
    EXPECT_FALSE(bottom.isEnabled());
    TDrawNextLeft left;
    left.UpdateTarget(target);
    EXPECT_TRUE(left.isEnabled());
}

TEST_F(ActionsFixture, ZoomFromAButtonReachesTheCurrentDrawing)
{
    Focus(TKind::Button);
    TCustomAction *zoomIn = Act("act_ViewZoomIn");
    // Enabled states change only with an update, so the tests call it by hand instead of waiting
    // for the idle one.
    Actions.Dispatcher->UpdateActions();
    EXPECT_FALSE(zoomIn->isEnabled()) << "no drawing is open";
    // Triggering a disabled QAction does nothing, so the scale has to stay at 1.0.
    zoomIn->trigger();
    EXPECT_DOUBLE_EQ(Draw->ScaleValue, 1.0);

    Services.Current = Draw;
    Actions.Dispatcher->UpdateActions();
    EXPECT_TRUE(zoomIn->isEnabled());
    zoomIn->trigger();
    EXPECT_DOUBLE_EQ(Draw->ScaleValue, 2.0) << "Zoom + enlarges the current drawing";
    // The command reaches the drawing without moving the focus away from the button.
    EXPECT_EQ(QApplication::focusWidget(), Button);
}

TEST_F(ActionsFixture, TheZoomLookUpListsTheZoomActionsInTheirOrder)
{
    TActionsLookUp lookUp;
    // If filling only appended, this entry would show up as an extra first name in the comparison.
    lookUp.AddAction(Actions.act_ViewZoomIn); // an earlier fill is replaced
    Actions.FillZoomLookUp(lookUp);
    QStringList names;
    // An entry without an action appears as "-", so it fails the comparison instead of being
    // dereferenced.
    for (int i = 0; i < lookUp.GetCount(); ++i)
        names << (lookUp.GetItemAction(i) ? lookUp.GetItemAction(i)->objectName() : QStringLiteral("-"));
    const QStringList expected = {
        "act_ViewZoom800",   "act_ViewZoom600",    "act_ViewZoom400",     "act_ViewZoom200",    "act_ViewZoom150",
        "act_ViewZoom100",   "act_ViewZoom75",     "act_ViewZoom50",      "act_ViewZoom25",     "act_ViewZoom10",
        "act_ViewZoom5",     "act_ViewZoom1",      "act_ViewZoomIn",      "act_ViewZoomOut",    "act_ViewZoomExt",
        "act_ViewZoomAll",   "act_ViewZoomWindow", "act_ViewZoomDynamic", "act_ViewZoomPrev",   "act_ViewDrawProperties"};
    EXPECT_EQ(names, expected);
}

TEST_F(ActionsFixture, ZoomValuesSetTheScaleOfDrawingAndPlotPreview)
{
    TCustomAction *zoom25 = Act("act_ViewZoom25");
    Focus(TKind::Draw);
    zoom25->trigger();
    // The same action means different numbers for the two targets: the drawing gets 4, which is
    // 100 / 25, and the plot preview gets the 25 itself.
    EXPECT_DOUBLE_EQ(Draw->ScaleValue, 4.0);
    Focus(TKind::Plot);
    zoom25->trigger();
    EXPECT_DOUBLE_EQ(Plot->ScaleValue, 25.0);
    EXPECT_DOUBLE_EQ(Draw->ScaleValue, 4.0) << "the plot preview's zoom leaves the drawing alone";
}

TEST_F(ActionsFixture, TriggeredFromAMenuTheActionWorksOnTheControlFocusedBefore)
{
    // The list is the control that the copy must still find once the menu is open.
    Focus(TKind::ErrList);
    QApplication::clipboard()->clear();
    // The open menu may take the focus; the copy still reaches the list.
    auto *menu = new QMenu(&Window);
    menu->addAction(Act("act_EditExCopy"));
    // popup returns at once, unlike exec, so the test goes on while the menu is open.
    menu->popup(Window.mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    // Updates while the menu is showing. The copy has to stay enabled for the list, and not be
    // judged by the menu.
    Actions.Dispatcher->UpdateActions();
    EXPECT_TRUE(Act("act_EditExCopy")->isEnabled());
    Act("act_EditExCopy")->trigger();
    menu->close();
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Innentemperatur")));
}

TEST_F(ActionsFixture, TableCommandsRunTheTablesOwnCommands)
{
    // Reads the number in the first cell of a row. value() gives an empty string when the row or
    // cell does not exist, so a wrong row count fails a comparison instead of crashing.
    auto number = [this](int row) { return rows.value(row).split(S).value(0); };
    Focus(TKind::Table);
    Table->TargetSetCurrentCell({1, 1});
    // The selection stays within row 1; over several rows the delete command would be disabled.
    Table->TargetSetSelection({0, 1}, {1, 1});
    Actions.Dispatcher->UpdateActions();
    ASSERT_TRUE(Act("act_EditExDelRow")->isEnabled());
    Act("act_EditExDelRow")->trigger();
    // The rows 0, 1, 2 have become 0, 2, so the old row 2 now stands at index 1.
    EXPECT_EQ(number(1), QStringLiteral("   2")) << "row 1 deleted";
    // Focus also closes an open cell editor, so each command starts from the table itself.
    Focus(TKind::Table);
    Table->TargetSetCurrentCell({1, 1});
    Actions.Dispatcher->UpdateActions();
    // The new row goes in at the current row 1 and pushes the row with the number 2 down to index
    // 2.
    Act("act_EditExInsRow")->trigger();
    EXPECT_TRUE(number(1).trimmed().isEmpty()) << "a new row 1";
    EXPECT_EQ(number(2), QStringLiteral("   2"));
    Focus(TKind::Table);
    Actions.Dispatcher->UpdateActions();
    ASSERT_TRUE(Act("act_EditExUndo")->isEnabled());
    Act("act_EditExUndo")->trigger();
    // Only the last step is undone. The row deleted before stays deleted, or index 1 would show
    // the number 1.
    EXPECT_EQ(number(1), QStringLiteral("   2")) << "the insertion undone";
}

TEST_F(ActionsFixture, DeleteOnADrawingClearsOnlyWhenItHasTheFocus)
{
    // Making the drawing current would be enough for zoom or undo. Delete is stricter, so pressing
    // it on a button must not clear a drawing.
    Services.Current = Draw;
    Focus(TKind::Button);
    Act("act_EditExDelete")->trigger();
    EXPECT_EQ(Draw->Cleared, 0) << "the drawing is current but not focused";
    Focus(TKind::Draw);
    Act("act_EditExDelete")->trigger();
    EXPECT_EQ(Draw->Cleared, 1);
}

TEST_F(ActionsFixture, WebSearchOpensTheSelectedOrTheWholeText)
{
    QList<QUrl> opened;
    // Web pages are collected instead of opened. The lambda holds a reference to a local list, so
    // the previous opener has to be back before the test ends.
    const TUrlOpener previous = SetUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    ASSERT_TRUE(SetWebServiceAddresses(QStringLiteral("https://suche.example/"), {}, {}));
    Focus(TKind::Edit);
    Edit->setText(QStringLiteral("Raum Küche"));
    // Position 5 is the K, and five characters from there are "Küche".
    Edit->setSelection(5, 5);
    Act("act_EditGoogleSearch")->trigger();
    // Without a selection the whole text is searched.
    Edit->deselect();
    Act("act_EditGoogleSearch")->trigger();
    // Restored ahead of the assertion on the count, which leaves the test when it fails.
    SetUrlOpener(previous);
    SetWebServiceAddresses({}, {}, {});
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].toString().endsWith(QStringLiteral("q=Küche"))) << opened[0].toString().toStdString();
    // The space between the words becomes a plus sign in the query.
    EXPECT_TRUE(opened[1].toString().endsWith(QStringLiteral("q=Raum+Küche"))) << opened[1].toString().toStdString();
}

TEST_F(ActionsFixture, CheckItemCaptionFollowsTheFocusedDiagnosticAndToggles)
{
    TCustomAction *check = Act("act_ErrListCheckItem");
    QWidget *target = Focus(TKind::ErrList);
    List->SetFocusedRow(0);
    // Caption and image are set by the update and not by triggering, which is why the update is
    // repeated after the trigger below.
    check->UpdateTarget(target);
    EXPECT_EQ(check->text(), QStringLiteral("Markieren"));
    EXPECT_EQ(check->ImageIndex(), 257);
    check->trigger();
    // The mark belongs to the diagnostic itself, so it can be read from the data without going
    // through the list.
    EXPECT_TRUE(ItemData.ItemAt(0)->IsChecked());
    check->UpdateTarget(target);
    EXPECT_EQ(check->text(), QStringLiteral("Markierung aufheben"));
    EXPECT_EQ(check->ImageIndex(), 254);
    check->trigger();
    EXPECT_FALSE(ItemData.ItemAt(0)->IsChecked());
    EXPECT_FALSE(ItemData.ItemAt(1)->IsChecked()) << "only the focused diagnostic toggles";
}

TEST_F(ActionsFixture, ShowSwitchesOfTheDiagnosticsListInvertTheSetsSwitch)
{
    Focus(TKind::ErrList);
    // The starting state has to be known, because the action inverts the switch and does not set a
    // fixed value.
    ASSERT_TRUE(ItemData.ShowHelpBtn());
    Act("act_ErrListShowHelpBtn")->trigger();
    EXPECT_FALSE(ItemData.ShowHelpBtn());
    // The check mark follows the data only after an update.
    Actions.Dispatcher->UpdateActions();
    EXPECT_FALSE(Act("act_ErrListShowHelpBtn")->isChecked());
    Act("act_ErrListShowHelpBtn")->trigger();
    EXPECT_TRUE(ItemData.ShowHelpBtn());
}

TEST_F(ActionsFixture, CopyOnTheDiagnosticsListPutsTheWholeSetOnTheClipboard)
{
    Focus(TKind::ErrList);
    QApplication::clipboard()->clear();
    // Nothing is selected here. The copy takes both diagnostics and not just the focused row.
    Act("act_EditExCopy")->trigger();
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.contains(QStringLiteral("Innentemperatur")));
    EXPECT_TRUE(text.contains(QStringLiteral("zu klein")));
}

TEST_F(ActionsFixture, PlotPreviewSwitchesInvertAndRepaint)
{
    Focus(TKind::Plot);
    Plot->PaginationOn = true;
    Plot->NumbersOn = false;
    // The page numbers go first: once the pagination is off, their action is disabled at the next
    // update.
    Act("act_PlotPrevShowPageNumbers")->trigger();
    EXPECT_TRUE(Plot->NumbersOn);
    Act("act_PlotPrevShowPagination")->trigger();
    EXPECT_FALSE(Plot->PaginationOn);
    // One repaint for each of the two switches.
    EXPECT_EQ(Plot->Repaints, 2);
    Actions.Dispatcher->UpdateActions();
    EXPECT_FALSE(Act("act_PlotPrevShowPageNumbers")->isEnabled()) << "page numbers need the pagination";
}

TEST_F(ActionsFixture, PlottingFromThePlotPreviewMakesItsPageCurrentForTheTime)
{
    TFakePicture before;
    // A known picture is current beforehand, so the test can tell restoring it from merely
    // clearing it.
    Services.SetCurrentPicture(&before);
    Plot->Plottable = true;
    TDrawingPictureTarget *duringPlot = nullptr;
    // Reads the current picture while the plot is running. Afterwards it has been put back and the
    // change could no longer be seen.
    Plot->Page.OnPlot = [&] { duringPlot = Services.CurrentPicture(); };
    Focus(TKind::Plot);
    Act("act_FilePlot")->trigger();
    EXPECT_EQ(duringPlot, &Plot->Page);
    EXPECT_EQ(Services.CurrentPicture(), &before);
    // Also when the plot fails.
    Plot->Page.OnPlot = [] { throw std::runtime_error("Plotter"); };
    // Called directly and not through trigger(), because Qt does not support exceptions passing
    // through its signal delivery.
    EXPECT_THROW(Act("act_FilePlot")->ExecuteTarget(Plot), std::runtime_error);
    EXPECT_EQ(Services.CurrentPicture(), &before);
    // The services outlive the local picture, so the pointer to it is removed before the test
    // ends.
    Services.SetCurrentPicture(nullptr);
}

// ---------------------------------------------------------------------------------- export names

struct TExportCase {
    // The name kept from the last export, without any picture name in it.
    const char *Remembered;
    const char *PictureName;
    // Chooses the second part of the suffix: "Ergebnisse" for results, otherwise " Daten", which
    // brings a second space with it.
    bool Results;
    const char *Offered;
};

TEST(ActionsExportNames, TheOfferedNameCarriesThePicturesNameBeforeTheExtension)
{
    // Only a dot in the last path part starts an extension: "/tmp/a.b/plan" has none and gets its
    // suffix at the end, while "plan.v2.emf" is split before ".emf". A picture without a name
    // leaves the file name as it is.
    const TExportCase cases[] = {
        {"plan.dxf", "EG", false, "plan - EG -  Daten.dxf"},
        {"plan.dxf", "EG", true, "plan - EG - Ergebnisse.dxf"},
        {"plan.dxf", "", false, "plan.dxf"},
        {"plan", "OG", false, "plan - OG -  Daten"},
        {"/tmp/a.b/plan", "OG", true, "/tmp/a.b/plan - OG - Ergebnisse"},
        {"/tmp/a.b/plan.v2.emf", "DG", false, "/tmp/a.b/plan.v2 - DG -  Daten.emf"},
    };
    for (const TExportCase &c : cases) {
        TFakePicture picture;
        // Read as UTF-8, as the literals are plain char strings.
        picture.Name = QString::fromUtf8(c.PictureName);
        picture.Results = c.Results;
        EXPECT_EQ(AppendPictureNameToFileName(QString::fromUtf8(c.Remembered), &picture), QString::fromUtf8(c.Offered))
            << c.Remembered << " / " << c.PictureName;
    }
}

TEST_F(ActionsFixture, ExportOffersTheSuffixedNameAndRemembersTheNameWithout)
{
    Services.PF_DXFDWGFileName = QStringLiteral("plan.dxf");
    // Leads to the suffix " - EG -  Daten", since the picture is not marked as results.
    Draw->Own.Name = QStringLiteral("EG");
    Focus(TKind::Draw);
    // Cancelled: nothing written, nothing remembered.
    Services.Confirm = false;
    Act("act_FileSaveDXF")->trigger();
    // The dialog was shown with the suffixed name, so cancelling takes effect only after the
    // offer.
    EXPECT_EQ(Services.Offered, QStringLiteral("plan - EG -  Daten.dxf"));
    EXPECT_TRUE(Draw->Own.Exported.isEmpty());
    EXPECT_EQ(Services.PF_DXFDWGFileName, QStringLiteral("plan.dxf"));
    // Saved under the offered name: the remembered name is the previous one again.
    Services.Confirm = true;
    Act("act_FileSaveDXF")->trigger();
    EXPECT_EQ(Draw->Own.Exported, QStringLiteral("plan - EG -  Daten.dxf"));
    // The suffix is taken off before the name is remembered. Kept there, it would be added again
    // on the next export and grow to "plan - EG -  Daten - EG -  Daten.dxf".
    EXPECT_EQ(Services.PF_DXFDWGFileName, QStringLiteral("plan.dxf"));
    // A name the user changed keeps the change, the suffix removed ignoring case.
    Services.Choose = QStringLiteral("neu - eg -  daten.dxf");
    // The suffix " - eg -  daten" differs from the offered one only in case, so it is removed and
    // "neu.dxf" remains.
    Act("act_FileSaveDXF")->trigger();
    EXPECT_EQ(Services.PF_DXFDWGFileName, QStringLiteral("neu.dxf"));
    // The EMF name is a name of its own.
    Services.Choose.clear();
    // With Choose empty again, the fake dialog accepts whatever it is offered.
    Services.PF_EMFWMFFileName = QStringLiteral("bild.emf");
    Act("act_FileSaveEMF")->trigger();
    EXPECT_EQ(Draw->Own.Exported, QStringLiteral("bild - EG -  Daten.emf"));
    EXPECT_EQ(Services.PF_EMFWMFFileName, QStringLiteral("bild.emf"));
    // Exporting an EMF leaves the name remembered for DXF alone.
    EXPECT_EQ(Services.PF_DXFDWGFileName, QStringLiteral("neu.dxf"));
}

// ---------------------------------------------------------------------------------- TQXAction

TEST(QXActionTest, OwnValuesAreKeptAndSharedValuesFollow)
{
    TCustomAction shared;
    shared.setText(QStringLiteral("Kopieren"));
    shared.SetImageIndex(12);
    shared.SetHelpContext(400);
    TQXAction own, plain;
    // Set before the link is made, so this caption counts as the action's own and is not replaced.
    own.setText(QStringLiteral("Übernehmen"));
    own.SetAction(&shared);
    plain.SetAction(&shared);
    EXPECT_EQ(own.text(), QStringLiteral("Übernehmen"));
    EXPECT_EQ(plain.text(), QStringLiteral("Kopieren"));
    // Ownership is decided for each property: this action has its own caption but still takes the
    // image it never set.
    EXPECT_EQ(own.ImageIndex(), 12);
    EXPECT_EQ(plain.HelpContext(), 400);

    shared.setText(QStringLiteral("Kopie"));
    EXPECT_EQ(own.text(), QStringLiteral("Übernehmen")) << "an own caption is kept";
    EXPECT_EQ(plain.text(), QStringLiteral("Kopie")) << "a shared caption follows";
    // Following goes on after linking, in both directions of the switch.
    shared.setEnabled(false);
    EXPECT_FALSE(plain.isEnabled());
    shared.setEnabled(true);
    EXPECT_TRUE(plain.isEnabled());

    // Setting the caption after linking ends the following for the caption, as the next change of
    // the shared action shows.
    plain.setText(QStringLiteral("Eigener Text"));
    shared.setText(QStringLiteral("Noch einmal"));
    EXPECT_EQ(plain.text(), QStringLiteral("Eigener Text")) << "once set, the caption is its own";
}

TEST(QXActionTest, TheHandlerIsTakenOnlyWhenNoneIsSet)
{
    int sharedRuns = 0, ownRuns = 0;
    TCustomAction shared;
    shared.SetOnExecute([&](QObject *) { ++sharedRuns; });
    TQXAction follower, own;
    // The handler is set before the link. Had it been taken over as well, sharedRuns would end at
    // 2.
    own.SetOnExecute([&](QObject *) { ++ownRuns; });
    follower.SetAction(&shared);
    own.SetAction(&shared);
    follower.trigger();
    own.trigger();
    EXPECT_EQ(sharedRuns, 1);
    EXPECT_EQ(ownRuns, 1);
}

TEST(QXActionTest, FreeingTheFollowedActionClearsTheLink)
{
    TQXAction follower;
    {
        auto shared = std::make_unique<TCustomAction>();
        shared->setText(QStringLiteral("Einfügen"));
        follower.SetAction(shared.get());
        ASSERT_EQ(follower.Action(), shared.get());
    }
    // The follower outlives the action it followed, so the link must become null and not dangle.
    EXPECT_EQ(follower.Action(), nullptr);
    // Values already taken over stay after the followed action is gone.
    EXPECT_EQ(follower.text(), QStringLiteral("Einfügen"));
    // Unlinked, the action can follow another.
    TCustomAction other;
    other.setText(QStringLiteral("Löschen"));
    // Emptied first, because a caption that is present could be kept as the follower's own.
    follower.setText(QString());
    follower.SetAction(&other);
    EXPECT_EQ(follower.text(), QStringLiteral("Löschen"));
}

TEST(QXActionTest, NothingIsCopiedWhileLoadingOrFromAPlainAction)
{
    // A plain QAction is no TCustomAction, so the link brings no values with it.
    QAction plainQt;
    plainQt.setText(QStringLiteral("Fremd"));
    TQXAction follower;
    follower.SetAction(&plainQt);
    EXPECT_TRUE(follower.text().isEmpty());

    TCustomAction shared;
    shared.setText(QStringLiteral("OK"));
    TQXAction loading;
    // While loading, the link is noted but nothing is copied; Loaded() makes up for it. This way,
    // values that are still being loaded are not mixed up with shared ones.
    loading.Loading = true;
    loading.SetAction(&shared);
    EXPECT_TRUE(loading.text().isEmpty());
    loading.Loaded();
    EXPECT_EQ(loading.text(), QStringLiteral("OK"));
}

TEST(QXActionTest, CopyActionAppearanceDressesAnotherAction)
{
    TCustomAction shared;
    shared.setText(QStringLiteral("Nächste Seite"));
    // The bar divides the hint: the part before it becomes the tool tip, the part after it the
    // status tip.
    shared.SetHint(QStringLiteral("Nächste Seite|Zeigt die nächste Seite."));
    shared.SetImageIndex(31);
    shared.SetHelpContext(77);
    shared.setShortcut(QKeySequence(QStringLiteral("PgDown")));
    TCustomAction local;
    CopyActionAppearance(&shared, &local);
    EXPECT_EQ(local.text(), shared.text());
    EXPECT_EQ(local.toolTip(), QStringLiteral("Nächste Seite"));
    EXPECT_EQ(local.statusTip(), QStringLiteral("Zeigt die nächste Seite."));
    EXPECT_EQ(local.ImageIndex(), 31);
    EXPECT_EQ(local.HelpContext(), 77);
    EXPECT_EQ(local.shortcut(), shared.shortcut());
}

// ---------------------------------------------------------------------------------- window actions

TEST(ActionsWindow, CloseAllStopsAfterAsManyFailuresAsThereAreChildren)
{
    // Attempts counts closed and refused tries together. With four children of which two refuse,
    // two close and the next two fail, which makes four attempts with two children left.
    struct TCase {
        int Children;
        int Refusing; // the last ones refuse to close
        bool Throws;
        int Attempts;
        int Left;
    } cases[] = {
        {3, 0, false, 3, 0}, {3, 3, false, 3, 3}, {4, 2, false, 4, 2}, {2, 2, true, 2, 2}, {0, 0, false, 0, 0},
    };
    for (const TCase &c : cases) {
        int children = c.Children;
        // Takes one function that counts the children and one that tries to close a child. Success
        // is seen from the count, so a refusal is simply a call after which the count is
        // unchanged.
        const int attempts = CloseAllChildren(
            [&] { return children; },
            [&] {
                // Once only refusing children are left, no further attempt succeeds. Without a
                // limit on failures the loop would never end.
                if (children <= c.Refusing) {
                    // An exception has to count as a refusal as well, and must not get out and
                    // stop the closing of the rest.
                    if (c.Throws)
                        throw std::runtime_error("refused");
                    return;
                }
                --children;
            },
            {});
        EXPECT_EQ(attempts, c.Attempts) << c.Children << " " << c.Refusing;
        EXPECT_EQ(children, c.Left);
    }
}

TEST_F(ActionsFixture, WindowActionsStayDisabledAndInertActionsAreOutOfTheMenus)
{
    Focus(TKind::Edit);
    Actions.Dispatcher->UpdateActions();
    EXPECT_FALSE(Act("act_WindowCloseAll")->isEnabled());
    EXPECT_FALSE(Act("act_WindowTile")->isEnabled());
    for (const char *name : {"act_EditAddPhrase", "act_EditSpellCheck", "act_EditCatPhrase", "act_ExcelExport",
                             "act_EditExEditReplacer"}) {
        // Inert actions can still be found by name but are missing from the category, which is
        // what the menus are filled from.
        EXPECT_TRUE(Actions.InertActions().contains(Act(name))) << name;
        EXPECT_FALSE(Actions.Category(QStringLiteral("Edit")).contains(Act(name))) << name;
    }
}

// ---------------------------------------------------------------------------------- report preview

TEST(ActionsReportPreview, PageActionsFollowTheCurrentPage)
{
    TDM_Actions actions;
    TReportFixture fixture;
    // The report comes from the fixture's two data sets and its template, so the number of pages
    // depends on these.
    TPrintEngine engine(nullptr, {}, {});
    engine.Report()->AddDataSet(fixture.Rooms.get());
    engine.Report()->AddDataSet(fixture.Items.get());
    engine.Report()->LoadFromText(FixtureTemplateText());
    TF_PrintPreviewKelvo &form = *engine.PreviewForm();
    form.resize(900, 700);
    form.show();
    engine.Report()->ShowPreparedReport();
    TReportPreviewControl *preview = form.frPreview;
    // At least three pages are needed: page 2 then has a neighbour on both sides, and the last
    // page is not the one already reached.
    ASSERT_GT(preview->PageCount(), 2);
    preview->setFocus();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    // The actions look at the focused widget, so without this the checks below would say nothing
    // about the preview.
    ASSERT_EQ(QApplication::focusWidget(), preview);
    TCustomAction *up = actions.Find(QStringLiteral("act_PrintPrevPageUp"));
    TCustomAction *down = actions.Find(QStringLiteral("act_PrintPrevPageDown"));
    TCustomAction *last = actions.Find(QStringLiteral("act_PrintPrevLastPage"));
    actions.Dispatcher->UpdateActions();
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());
    down->trigger();
    // Pages count from 1, so one step down from the first is 2.
    EXPECT_EQ(preview->PageNo(), 2);
    actions.Dispatcher->UpdateActions();
    EXPECT_TRUE(up->isEnabled());
    last->trigger();
    EXPECT_EQ(preview->PageNo(), preview->PageCount());
    actions.Dispatcher->UpdateActions();
    EXPECT_FALSE(down->isEnabled());
    EXPECT_FALSE(last->isEnabled());
    // Works because the update before it left the action enabled on the last page.
    up->trigger();
    EXPECT_EQ(preview->PageNo(), preview->PageCount() - 1);
}

// ---------------------------------------------------------------------------------- a window as a user sees it

TEST(ActionsWindowTour, TheEditMenuFollowsTheFocusedControl)
{
    TDM_Actions actions;
    TableModel model;
    for (int i = 0; i < 4; ++i)
        model.rows << Line({QString::number(i + 1).rightJustified(4).toUtf8().constData(), "Flur      ", "  80.00"});
    // Data and view are declared before the window and so outlive the list control that points to
    // them.
    TErrData data;
    TErrListData view;
    view.SetErrData(&data);
    auto item = std::make_unique<TErrorItem>(12);
    item->AddStr(QStringLiteral("Im Raum 1.02 fehlt die Innentemperatur."));
    data.Append(std::move(item));
    data.Refresh();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Bearbeiten"));
    auto *layout = new QVBoxLayout(&window);
    auto *bar = new QMenuBar;
    layout->setMenuBar(bar);
    QMenu *edit = bar->addMenu(QStringLiteral("&Bearbeiten"));
    // The menus are filled from the module's categories, so they show what a program menu built
    // the same way would offer.
    for (TCustomAction *action : actions.Category(QStringLiteral("Edit")))
        edit->addAction(action);
    QMenu *list = bar->addMenu(QStringLiteral("&Meldungen"));
    for (TCustomAction *action : actions.Category(QStringLiteral("ErrorList")))
        list->addAction(action);
    auto *line = new QLineEdit(QStringLiteral("Wohnzimmer"));
    auto *table = new TTab;
    table->SetTabData(&model.table);
    table->setMinimumHeight(140);
    auto *errors = new TErrList;
    errors->SetErrListData(&view);
    errors->setMinimumHeight(60);
    layout->addWidget(line);
    layout->addWidget(table);
    layout->addWidget(errors);
    window.resize(460, 420);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::clipboard()->setText(QStringLiteral("Bad"));

    // The expected state for each control in focus. The edit cannot copy because nothing is
    // selected in it, and the diagnostics list offers copying alone.
    struct TStep {
        QWidget *Control;
        const char *Name;
        bool Copy, InsRow, Paste;
    } steps[] = {
        {line, "edit", false, false, true},
        {table, "table", true, true, true},
        {errors, "list", true, false, false},
    };
    // The pictures are for looking at; nothing compares them, and a failed save does not fail the
    // test.
    const QString folder = QDir::tempPath() + QStringLiteral("/zrg-screens");
    QDir().mkpath(folder);
    for (const TStep &step : steps) {
        SCOPED_TRACE(step.Name);
        step.Control->setFocus();
        QApplication::processEvents();
        // The other tests update by hand. Here the module has to do it by itself, so the wait must
        // be long enough for an idle update to run.
        QTest::qWait(60); // the idle update
        EXPECT_EQ(actions.Find(QStringLiteral("act_EditExCopy"))->isEnabled(), step.Copy);
        EXPECT_EQ(actions.Find(QStringLiteral("act_EditExInsRow"))->isEnabled(), step.InsRow);
        EXPECT_EQ(actions.Find(QStringLiteral("act_EditExPaste"))->isEnabled(), step.Paste);
        // The menu as the user opens it.
        edit->popup(window.mapToGlobal(QPoint(10, bar->height())));
        QApplication::processEvents();
        // Room for the window on the left and the opened menu on the right: the widths add up, and
        // the greater height decides.
        QPixmap shot(window.width() + edit->width(), qMax(window.height(), edit->height() + bar->height()));
        shot.fill(Qt::white);
        QPainter painter(&shot);
        // A popup is a window of its own and is missing from the window's picture, so the menu is
        // grabbed and drawn separately.
        painter.drawPixmap(0, 0, window.grab());
        painter.drawPixmap(window.width(), bar->height(), edit->grab());
        // Painting must be finished before the pixmap is saved.
        painter.end();
        shot.save(folder + QStringLiteral("/actions-") + QString::fromLatin1(step.Name) + QStringLiteral(".png"));
        // Closed before the next step, which moves the focus and must not find the menu still
        // open.
        edit->close();
        QApplication::processEvents();
    }
}

} // namespace
