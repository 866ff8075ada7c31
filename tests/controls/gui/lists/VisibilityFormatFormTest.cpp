// The view-format editor over a record's view format: rows, device check boxes on several
// selected rows, focus reports and styles.
#include "controls/gui/lists/VisibilityFormatForm.h"
#include "platform/SystemColors.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "records/viewformats/RecordViewFormats.h"
#include "records/viewformats/ViewFormatStyles.h"
#include "records/viewformats/VisibilityFormatModule.h"

#include <QDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The fixture builds a record with five string fields, switches its view format on and hands that
// format to the form. Applied counts the calls of OnApply, so a test can check how often a change
// was reported.
class VisibilityFormatFormTest : public ::testing::Test {
protected:
    VisibilityFormatFormTest()
    {
        Module.setObjectName(QStringLiteral("DM_Rohre"));
        Record = new TQXDBRecord(&Module);
        Record->setObjectName(QStringLiteral("R_Rohr"));
        const char *names[] = {"PF_Symbol", "PF_Laenge", "PF_Durchmesser", "PF_Werkstoff", "PF_Preis"};
        for (const char *name : names) {
            auto *field = new TDataStringField(&Module);
            field->setObjectName(QString::fromLatin1(name));
            // Drops the three characters of "PF_", so PF_Laenge gets the caption Laenge, which the
            // rows show.
            field->SetCaption(QString::fromLatin1(name).mid(3));
            field->SetRecord(Record);
        }
        // Switched on once the fields have joined the record; the tests rely on one child format
        // per field, in the order of the names.
        Record->SetHasViewFormat(true);
        Form.resize(520, 260);
        Form.SetFormat(Record->GetViewFormat());
        // Connected after the first SetFormat(), so the count covers only what a test does itself.
        Form.OnApply = [this](QObject *) { ++Applied; };
    }
    QObject Module;
    TQXDBRecord *Record = nullptr;
    TF_VisibilityFormat Form;
    int Applied = 0;
};

} // namespace

TEST_F(VisibilityFormatFormTest, OneRowPerNodeWithDeviceCheckBoxes)
{
    QTreeWidget *tree = Form.QXcx_TreeList;
    // The record is the single top row and its five fields are the children.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 5);
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("Laenge"));
    // Row and node share the index, which the other tests use to go from one to the other.
    EXPECT_EQ(Form.NodeOfRow(root->child(1)), Record->GetViewFormat()->ChildFormat(1));
    // The device columns are counted from KFirstDeviceColumn: 0 is the all column, 1 the screen, 2
    // the printer and 5 the none column.
    const int printer = TF_VisibilityFormat::KFirstDeviceColumn + 2;
    EXPECT_EQ(root->child(1)->checkState(printer), Qt::Checked);
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty())
        Form.grab().save(QDir(folder).filePath(QStringLiteral("visibility-format.png")));
}

TEST_F(VisibilityFormatFormTest, ADeviceSetOnOneRowReachesEverySelectedRow)
{
    QTreeWidget *tree = Form.QXcx_TreeList;
    QTreeWidgetItem *root = tree->topLevelItem(0);
    for (int i = 0; i < 5; ++i)
        root->child(i)->setSelected(true);
    // NoUpdate moves the current row without touching the selection; a plain call could reduce it
    // to this one row.
    tree->setCurrentItem(root->child(2), 0, QItemSelectionModel::NoUpdate);
    const int printer = TF_VisibilityFormat::KFirstDeviceColumn + 2;
    // Changes the cell as a click on its box would, through the item's change signal.
    root->child(2)->setCheckState(printer, Qt::Unchecked);
    // Five nodes change but the form reports once.
    EXPECT_EQ(Applied, 1);
    for (int i = 0; i < 5; ++i) {
        auto *node = dynamic_cast<TCustomItemViewVisibilityFormat *>(Record->GetViewFormat()->ChildFormat(i));
        ASSERT_NE(node, nullptr);
        EXPECT_FALSE(node->GetIVPrinter()) << i;
        // Only the device of the changed column is carried over; the screen switch of each row
        // stays on.
        EXPECT_TRUE(node->GetIVScreen()) << i;
        EXPECT_EQ(root->child(i)->checkState(printer), Qt::Unchecked) << i;
    }
    // The record itself stays as it was (not selected).
    EXPECT_TRUE(Record->GetViewFormat()->GetIVPrinter());
}

TEST_F(VisibilityFormatFormTest, FocusReportsTheWholeFormatAndActionsFollowTheRow)
{
    // With the record's format marked as the main one, focusing a field's row must report this
    // format and not the field's own node.
    Record->GetViewFormat()->SetIsMainFormat(true);
    TCustomItemViewFormat *reported = nullptr;
    Form.OnFormatFocused = [&](QObject *, TCustomItemViewFormat *format) { reported = format; };
    QTreeWidgetItem *root = Form.QXcx_TreeList->topLevelItem(0);
    Form.QXcx_TreeList->setCurrentItem(root->child(3));
    EXPECT_EQ(reported, Record->GetViewFormat());
    EXPECT_FALSE(Form.act_FullExpandNode->isEnabled()); // a leaf
    Form.QXcx_TreeList->setCurrentItem(root);
    // The root has children, so both actions apply to it.
    EXPECT_TRUE(Form.act_FullExpandNode->isEnabled());
    EXPECT_TRUE(Form.act_FullCollapseNode->isEnabled());
    Form.act_FullCollapseNode->trigger();
    EXPECT_FALSE(root->isExpanded());
    // Once the root is folded there is nothing left to collapse, and the action turns itself off
    // without a change of row.
    EXPECT_FALSE(Form.act_FullCollapseNode->isEnabled());
}

TEST_F(VisibilityFormatFormTest, StyleActionsGoThroughTheStyleCatalogue)
{
    int selects = 0, saves = 0;
    // Stands in for the style dialog: it alters the first field's node and answers true, as if a
    // style had been chosen. The check box read further down proves that the form brings its rows
    // up to date afterwards.
    ViewFormatStyleHooks().SelectStyle = [&](TCustomItemViewFormat &format, QWidget *) {
        ++selects;
        dynamic_cast<TCustomItemViewVisibilityFormat *>(format.ChildFormat(0))->SetIVScreen(false);
        return true;
    };
    ViewFormatStyleHooks().SaveStyle = [&](TCustomItemViewFormat &, bool) { ++saves; };
    int styleApplied = 0;
    Form.act_EditSelectFormat->trigger();
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(Applied, 1); // without OnStyleApplied, OnApply
    const int screen = TF_VisibilityFormat::KFirstDeviceColumn + 1;
    EXPECT_EQ(Form.QXcx_TreeList->topLevelItem(0)->child(0)->checkState(screen), Qt::Unchecked);
    // With its own handler set, a chosen style is reported there and no longer through OnApply:
    // the next trigger brings styleApplied to 1 while Applied stays at 1.
    Form.OnStyleApplied = [&](QObject *) { ++styleApplied; };
    Form.act_EditSelectFormat->trigger();
    EXPECT_EQ(styleApplied, 1);
    EXPECT_EQ(Applied, 1);
    Form.act_AddStyle->trigger();
    EXPECT_EQ(saves, 1);
    // The hooks are shared by the whole program and refer to local counters, so they are emptied
    // before the test ends. Only EXPECT checks stand above, so a failed one still reaches this
    // line.
    ViewFormatStyleHooks() = {};
}

TEST_F(VisibilityFormatFormTest, SwitchCellsTakeTheColoursOfTheNodesState)
{
    TDM_VisibilityFormat &module = VisibilityFormatModule();
    // Resets the shared colour function in its destructor, so it is cleared on each way out of the
    // test.
    struct TRestoreColours {
        ~TRestoreColours() { VisibilityFormatModule().StyleColor = {}; }
    } restore;
    // Three different colours, one for each state, so that a cell's background tells which style
    // was asked for.
    module.StyleColor = [](const QString &style) {
        if (style == QLatin1String("St_Grayed"))
            return FromQColor(QColor(200, 200, 200));
        return style == QLatin1String("St_FormatSelected") ? FromQColor(QColor(160, 200, 224))
                                                            : FromQColor(QColor(255, 255, 255));
    };
    // The cast gives null for a node of another kind, and the calls below do not test for it.
    auto node = [this](int i) {
        return dynamic_cast<TCustomItemViewVisibilityFormat *>(Record->GetViewFormat()->ChildFormat(i));
    };
    // The bit is added with an OR so that the node's other switches keep their values.
    node(1)->SetVisibilityInFormatControl(node(1)->VisibilityInFormatControl() | IvBit(iv_ReadOnly));
    node(2)->SetIVScreen(false);
    // The nodes were changed behind the form's back, so the format is set again to build the rows
    // from their new state.
    Form.SetFormat(Record->GetViewFormat());
    QTreeWidgetItem *root = Form.QXcx_TreeList->topLevelItem(0);
    const int screen = TF_VisibilityFormat::KFirstDeviceColumn + 1;
    auto background = [](QTreeWidgetItem *row, int column) { return row->data(column, Qt::BackgroundRole).value<QColor>(); };
    EXPECT_EQ(background(root->child(0), screen), QColor(160, 200, 224));
    // This node is still visible on the screen, but read-only comes first and gives the grey.
    EXPECT_EQ(background(root->child(1), screen), QColor(200, 200, 200));
    EXPECT_EQ(background(root->child(2), screen), QColor(255, 255, 255));
    EXPECT_EQ(background(root, screen), QColor(160, 200, 224));
    // The all and none columns keep the list's own background.
    EXPECT_FALSE(root->child(0)->data(TF_VisibilityFormat::KFirstDeviceColumn, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(root->child(2)->data(TF_VisibilityFormat::KFirstDeviceColumn + 5, Qt::BackgroundRole).isValid());
    // A switch changed in the list repaints its cell.
    root->child(2)->setCheckState(screen, Qt::Checked);
    EXPECT_EQ(background(root->child(2), screen), QColor(160, 200, 224));
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty())
        Form.grab().save(QDir(folder).filePath(QStringLiteral("visibility-format-switches.png")));
}
