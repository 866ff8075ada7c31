// The table's view format: the fixed tree, column and row-group nodes from the masks, the header
// and units switches the table reads back, the sort-key columns and the stored form.
#include "MessageCapture.h"
#include "platform/ImageList.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/LookUpListOpener.h"
#include "records/record/QXDBRecord.h"
#include "records/viewformats/VisibilityFormatModule.h"
#include "tables/TabData.h"
#include "tables/TabViewFormat.h"
#include "TestSupport.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// The broken bar parts the cells of a header line, so the fixture's one line holds the three cells
// A, B and C.
const QString S = QString(QChar(0x00A6));

// A three-column table without a view format. Tests set masks and titles first and then call
// SetHasViewFormat(true), which builds the nodes from the state the table has at that moment. The
// two object names matter for the stored form: the reading side in
// StoredFormatRestoresEveryNodeBySymbol uses the same pair.
struct ViewFormatFixture : ::testing::Test {
    ViewFormatFixture()
    {
        owner.setObjectName(QStringLiteral("DM_Test"));
        table = new TTabData(&owner);
        table->setObjectName(QStringLiteral("TD_Rooms"));
        table->ColCount = 3;
        table->SetHeaderLines({QStringLiteral("A") + S + QStringLiteral("B") + S + QStringLiteral("C")});
        table->ColFormatTitles = {QStringLiteral("Raum"), QStringLiteral("Fläche"), QStringLiteral("Last")};
        // Column nodes take their captions from ColFormatTitles while this source is set; with
        // cts_None they are empty.
        table->FormatColTitlesSource = TColTitlesSource::cts_UseFormatTitles;
    }
    QObject owner;
    TTabData *table = nullptr;
};

// The real output targets. iv_No is left out because it is the switch for "nowhere" and not a
// device.
std::vector<int> Devices() { return {iv_All, iv_Screen, iv_Printer, iv_File, iv_Excel}; }

} // namespace

TEST_F(ViewFormatFixture, TheFixedTreeCarriesItsSymbolsAndTexts)
{
    table->SetHasViewFormat(true);
    TTabViewFormat *format = table->ViewFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->Number(), TabFormatSymbols::Root);
    // Without a table title the root falls back to these fixed texts. Once SetTabTitle has run,
    // caption and hint both answer with the title, and no Rebuild is needed for that.
    EXPECT_EQ(format->GetCaption(), QStringLiteral("Tabellenformat"));
    EXPECT_EQ(format->GetHint(), QStringLiteral("Sichtbarkeit von Elementen in der Tabelle"));
    table->SetTabTitle(QStringLiteral("Räume"));
    EXPECT_EQ(format->GetCaption(), QStringLiteral("Räume"));
    EXPECT_EQ(format->GetHint(), QStringLiteral("Räume"));

    // A null Caption means the caption is not compared. A null Parent is a real expectation:
    // GetParentFormat must then return null.
    struct TCase {
        TCustomItemViewFormat *Node;
        qint32 Symbol;
        TCustomItemViewFormat *Parent;
        const char *Caption;
    };
    // The numbers identify the nodes in the stored form, so changing one breaks formats already
    // written. Units hang below the header node and not below the body, which is why hiding the
    // header hides them too.
    const TCase cases[] = {
        {format->BodyVisibility(), 1, format, "Tabelle"},
        {format->CompareVisibility(), 2, format->BodyVisibility(), nullptr},
        {format->HeaderVisibility(), 3, format->BodyVisibility(), "Kopfzeilen"},
        {format->LegendVisibility(), 4, format->BodyVisibility(), "Legende"},
        {format->ColumnsViewFormat(), 5, format->BodyVisibility(), "Spalten"},
        {format->RowsViewFormat(), 6, nullptr, "Zeilen"},
        {format->UnitsVisibility(), 101, format->HeaderVisibility(), "Einheiten"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Symbol);
        EXPECT_EQ(c.Node->Number(), c.Symbol);
        EXPECT_EQ(c.Node->GetParentFormat(), c.Parent);
        if (c.Caption) {
            EXPECT_EQ(c.Node->GetCaption(), QString::fromUtf8(c.Caption));
        }
    }
    ASSERT_EQ(format->ColumnsViewFormat()->ChildCount(), 3);
    // Column nodes count up from 10000, so the third one is 10002. Row groups start at 20000,
    // which keeps the two ranges apart for the column counts used here.
    for (qint32 i = 0; i < 3; ++i)
        EXPECT_EQ(format->ColumnsViewFormat()->ChildFormat(i)->Number(), 10000 + i);
    EXPECT_EQ(format->ColumnsViewFormat()->ChildFormat(1)->GetCaption(), QStringLiteral("Fläche"));
}

TEST_F(ViewFormatFixture, RebuildAppliesTheColumnMaskOnEveryDevice)
{
    // 5 is binary 101: bits 0 and 2 show the first and third column, the clear bit 1 hides the
    // second. The mask is set before the format exists, so building the nodes has to pick it up.
    table->SetColMask(5);
    table->SetHasViewFormat(true);
    TColumnsLabelViewFormat *columns = table->ViewFormat()->ColumnsViewFormat();
    ASSERT_EQ(columns->ChildCount(), 3);
    // The table's mask knows no devices, so its result must be the same on each of the five.
    for (const int device : Devices()) {
        SCOPED_TRACE(device);
        EXPECT_TRUE(columns->ColumnFormat(0)->IsVisibleOn(device));
        EXPECT_FALSE(columns->ColumnFormat(1)->IsVisibleOn(device));
        EXPECT_TRUE(columns->ColumnFormat(2)->IsVisibleOn(device));
    }
    // A wider mask makes the column visible again everywhere.
    table->ViewFormat()->SetColumnsVisibility(iv_Printer, 7);
    // 7 is binary 111, so bit 1 is now set for the device named in the call.
    EXPECT_TRUE(columns->ColumnFormat(1)->IsVisibleOn(iv_Printer));
    // The call named the printer, so the screen keeps the state that came from mask 5.
    EXPECT_FALSE(columns->ColumnFormat(1)->IsVisibleOn(iv_Screen));
}

TEST_F(ViewFormatFixture, RowGroupsFollowTheRowMaskAndHideTheRowNodeWhenThereAreNone)
{
    table->SetHasViewFormat(true);
    TTabViewFormat *format = table->ViewFormat();
    // No row titles are set yet, so there are no row groups to switch. The node itself still
    // exists, and the iv_No flag in its format control is what keeps it out of the dialog.
    EXPECT_EQ(format->RowsViewFormat()->ChildCount(), 0);
    EXPECT_FALSE(format->RowsViewFormat()->IsShownOn(iv_Screen));
    EXPECT_TRUE(format->RowsViewFormat()->HasFormatControl(iv_No));

    table->RowFormatTitles = {QStringLiteral("Heizkörper"), QStringLiteral("Rohre")};
    // 2 is binary 10: the first row group is hidden and the second shown.
    table->SetRowMask(2);
    // The format was built before the row titles and the mask were set, so it has to be rebuilt
    // before the new groups are looked at.
    format->Rebuild(true);
    ASSERT_EQ(format->RowsViewFormat()->ChildCount(), 2);
    EXPECT_TRUE(format->RowsViewFormat()->IsShownOn(iv_Screen));
    // ChildFormat hands out a more general node type; the visibility calls need the derived one,
    // so both casts are checked before use.
    auto *first = dynamic_cast<TCustomItemViewVisibilityFormat *>(format->RowsViewFormat()->ChildFormat(0));
    auto *second = dynamic_cast<TCustomItemViewVisibilityFormat *>(format->RowsViewFormat()->ChildFormat(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Number(), 20000);
    EXPECT_EQ(second->Number(), 20001);
    EXPECT_EQ(second->GetCaption(), QStringLiteral("Rohre"));
    EXPECT_FALSE(first->IsVisibleOn(iv_Printer));
    EXPECT_TRUE(second->IsVisibleOn(iv_Printer));
}

TEST_F(ViewFormatFixture, WithoutColumnsTheColumnNodeIsHiddenInTheDialog)
{
    // The count is zero before the format is built, so the column node starts hidden. Raising the
    // count later takes effect through Rebuild.
    table->ColCount = 0;
    table->SetHasViewFormat(true);
    EXPECT_FALSE(table->ViewFormat()->ColumnsViewFormat()->IsShownOn(iv_Screen));
    table->ColCount = 2;
    table->ViewFormat()->Rebuild(false);
    EXPECT_TRUE(table->ViewFormat()->ColumnsViewFormat()->IsShownOn(iv_Screen));
    // Without titles the nodes still exist, captioned empty.
    table->FormatColTitlesSource = TColTitlesSource::cts_None;
    // The title source was switched after the last Rebuild, so the caption is fetched from the
    // table when asked for and not kept in the node.
    EXPECT_EQ(table->ViewFormat()->ColumnsViewFormat()->ChildFormat(1)->GetCaption(), QString());
}

TEST_F(ViewFormatFixture, HeaderAndUnitsFollowTheirNodes)
{
    table->SetHasViewFormat(true);
    TTabViewFormat *format = table->ViewFormat();
    EXPECT_TRUE(table->HeaderVisible());
    EXPECT_TRUE(table->UnitsVisible());
    // Hiding the child leaves the parent alone: the header stays visible while its units go.
    format->UnitsVisibility()->SetIVScreen(false);
    EXPECT_TRUE(table->HeaderVisible());
    EXPECT_FALSE(table->UnitsVisible());
    // Units are switched on again first, so that their disappearance below can come from the
    // header node alone.
    format->UnitsVisibility()->SetIVScreen(true);
    format->HeaderVisibility()->SetIVNo(true);
    EXPECT_FALSE(table->HeaderVisible());
    EXPECT_FALSE(table->UnitsVisible());
    // A hidden header also counts as zero lines, so code that adds up the table's height needs no
    // separate check.
    EXPECT_EQ(table->GetHeaderCount(), 0);
}

TEST_F(ViewFormatFixture, ARootVisibilityChangeReachesTheTableAsFormatChange11)
{
    table->SetHasViewFormat(true);
    QList<int> kinds;
    // Attached after the format was created, so notifications from building it are not in the
    // list. The handler keeps the kind and drops the other arguments.
    table->OnFormatChange = [&](TCompare *, bool, qint32, qint64, quint8 kind) { kinds.append(kind); };
    table->ViewFormat()->SetIVPrinter(false);
    EXPECT_EQ(kinds, QList<int>{11});
    kinds.clear();
    // Rebuilding from an unchanged table must stay silent; a notification here would look like a
    // change made by the user.
    table->ViewFormat()->Rebuild(true);
    EXPECT_TRUE(kinds.isEmpty());
}

TEST_F(ViewFormatFixture, StoredFormatRestoresEveryNodeBySymbol)
{
    // 6 is binary 110: the first column is hidden, the second and third are shown.
    table->SetColMask(6);
    table->SetCompareKey(2);
    // Declared outside the block below, because the bytes are needed after the writing stream is
    // gone.
    QByteArray bytes;
    table->SetHasViewFormat(true);
    // One flag switched off and one switched on, both away from the defaults, so a format that was
    // merely built anew would not pass.
    table->ViewFormat()->UnitsVisibility()->SetIVExcel(false);
    table->ViewFormat()->LegendVisibility()->SetIVNo(true);
    {
        TObjectStream stream;
        table->StoreCompareKey(stream);
        bytes = stream.MemoryData();
    }

    // A second table of the same name and owner reads it back.
    QObject otherOwner;
    otherOwner.setObjectName(QStringLiteral("DM_Test"));
    TTabData other(&otherOwner);
    other.setObjectName(QStringLiteral("TD_Rooms"));
    // This table gets a column count but no mask, key or format of its own, so whatever is found
    // after loading came out of the stream.
    other.ColCount = 3;
    std::unique_ptr<TObjectStream> in = StreamOf(bytes);
    QList<int> kinds;
    other.OnFormatChange = [&](TCompare *, bool, qint32, qint64, quint8 kind) { kinds.append(kind); };
    other.LoadCompareKey(*in);
    // SetHasViewFormat was not called for this table: loading creates the format.
    ASSERT_NE(other.ViewFormat(), nullptr);
    EXPECT_EQ(other.GetCompareKey(), 2);
    // Loading opens and closes with a notification of kind 3; what comes between them is left
    // open.
    EXPECT_EQ(kinds.first(), 3);
    EXPECT_EQ(kinds.last(), 3);
    TTabViewFormat *format = other.ViewFormat();
    EXPECT_FALSE(format->UnitsVisibility()->GetIVExcel());
    // The screen flag of the same node must survive next to the cleared spreadsheet flag, which
    // shows that the flags are restored singly.
    EXPECT_TRUE(format->UnitsVisibility()->GetIVScreen());
    EXPECT_TRUE(format->LegendVisibility()->GetIVNo());
    EXPECT_FALSE(format->ColumnsViewFormat()->ColumnFormat(0)->IsVisibleOn(iv_Screen));
    EXPECT_TRUE(format->ColumnsViewFormat()->ColumnFormat(1)->IsVisibleOn(iv_Screen));
}

TEST_F(ViewFormatFixture, SortColumnsSplitTitleAndHint)
{
    // Text before the bar becomes the caption and text after it the hint. "B" has no bar and so is
    // a caption alone.
    table->ColSortTitles = {QStringLiteral("A|erste Spalte"), QStringLiteral("B")};
    table->SortColTitlesSource = TColTitlesSource::cts_UseSortTitles;
    table->SetHasViewFormat(true);
    // This module is shared between tests, so a format linked to its record has to be unlinked or
    // freed before the test ends.
    TDM_VisibilityFormat &module = VisibilityFormatModule();
    // Linking fills the look-up from the sort titles. It gets two entries although the table has
    // three columns.
    module.R_CompareKey->LinkObject(table->ViewFormat());
    TLookUp *lookUp = module.LUp_TabColumns;
    ASSERT_EQ(lookUp->GetCount(), 2);
    EXPECT_EQ(lookUp->GetItem(0)->GetCaption(), QStringLiteral("A"));
    EXPECT_EQ(lookUp->GetItem(0)->GetHint(), QStringLiteral("erste Spalte"));
    // The id is the zero-based column index, the same number the sort key uses.
    EXPECT_EQ(lookUp->GetItem(1)->GetId(), 1);
    // The sort-key field writes the table's key through the format.
    module.PF_CompareKey->SetAsInteger(1);
    EXPECT_EQ(table->GetCompareKey(), 1);
    // A freed format leaves the record unlinked.
    table->SetHasViewFormat(false);
    EXPECT_EQ(module.R_CompareKey->LinkedObject(), nullptr);
}

TEST(VisibilityFormatModuleTest, DeviceColumnsFollowTheDeviceBits)
{
    TDM_VisibilityFormat module;
    struct TCase {
        quint8 Devices;
        bool ShowAdd;
        bool Columns[6]; // all, screen, printer, file, spreadsheet, none
        bool Add;
    };
    // A column's index is not its bit number: 0x0C has bits 2 and 3 set and shows columns 1 and 2,
    // screen and printer. The extra "add" column appears for a single device with ShowAdd set, and
    // not when two or six columns are shown.
    const TCase cases[] = {
        {0x3F, true, {true, true, true, true, true, true}, false},
        {0x0C, true, {false, true, true, false, false, false}, false},
        {0x04, true, {false, true, false, false, false, false}, true},
        {0x04, false, {false, true, false, false, false, false}, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(int(c.Devices));
        module.ShowDeviceColumns(c.Devices, c.ShowAdd);
        for (int column = 0; column < 6; ++column) {
            // The module's own answer and the field's column flag are checked together, since they
            // must not drift apart.
            EXPECT_EQ(module.DeviceColumnShown(column), c.Columns[column]) << column;
            EXPECT_EQ(module.RootDeviceField(column)->GetColumnVisible(), c.Columns[column]) << column;
        }
        EXPECT_EQ(module.PF_RootIVAdd->GetColumnVisible(), c.Add);
    }
}

TEST(VisibilityFormatModuleTest, SwitchCellsShowTheNodesStateInTheStylesColours)
{
    TDM_VisibilityFormat module;
    // Three made-up, distinct colours. An unknown style name yields -1, so asking for a wrong
    // style cannot match by chance.
    const QHash<QString, qint32> colours{{QStringLiteral("St_Grayed"), 0x111111},
                                         {QStringLiteral("St_FormatSelected"), 0x222222},
                                         {QStringLiteral("St_FormatUnselected"), 0x333333}};
    module.StyleColor = [&](const QString &style) { return colours.value(style, -1); };
    struct TCase {
        const char *Name;
        bool ReadOnly;
        bool On;
        qint32 Colour;
    };
    // Read-only takes precedence: on or off, such a node is drawn in the grayed colour.
    const TCase cases[] = {
        {"read-only on", true, true, 0x111111},
        {"read-only off", true, false, 0x111111},
        {"on", false, true, 0x222222},
        {"off", false, false, 0x333333},
    };
    // The module has two records with parallel fields, one for ordinary nodes and one for the
    // root, and both must behave alike.
    for (const bool root : {false, true})
        for (const TCase &c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (root ? " (root)" : ""));
            TCustomItemViewVisibilityFormat node;
            // Screen, printer, file and spreadsheet take the same state.
            node.SetVisibility(c.On ? quint8(KAllDevicesSet) : quint8(IvBit(iv_No)));
            if (c.ReadOnly)
                node.SetVisibilityInFormatControl(node.VisibilityInFormatControl() | IvBit(iv_ReadOnly));
            TQXDBRecord *record = root ? module.R_RootItemVisility : module.R_ItemVisility;
            record->LinkObject(&node);
            for (int column = 1; column <= 4; ++column) {
                TQXField *field = root ? module.RootDeviceField(column) : module.DeviceField(column);
                // Called for its effect and not for the text: it brings the field's enabled state
                // and background up to date with the node.
                field->GetDisplayText();
                EXPECT_EQ(field->GetEnabled(), !c.ReadOnly) << column;
                EXPECT_EQ(field->BackGroundColor(), c.Colour) << column;
            }
            // The all and none switches keep their default look.
            for (const int column : {0, 5}) {
                TQXField *field = root ? module.RootDeviceField(column) : module.DeviceField(column);
                field->GetDisplayText();
                // These two stay enabled even when the node is read-only.
                EXPECT_TRUE(field->GetEnabled()) << column;
                EXPECT_EQ(field->BackGroundColor(), QXColors::clDefault) << column;
            }
            // The node dies at the end of this pass while the module lives on, so the link is
            // dropped first.
            record->LinkObject(nullptr);
        }
}

TEST_F(ViewFormatFixture, SortKeyHelpAndPullDownListTheColumnsAsTheyAreNow)
{
    table->ColSortTitles = {QStringLiteral("A|erste Spalte"), QStringLiteral("B")};
    table->SortColTitlesSource = TColTitlesSource::cts_UseSortTitles;
    table->SetHasViewFormat(true);
    TDM_VisibilityFormat &module = VisibilityFormatModule();
    module.R_CompareKey->LinkObject(table->ViewFormat());
    module.PF_CompareKey->SetAsInteger(1);
    // A column added after linking shows in the help and pull-down lists only.
    table->ColSortTitles << QStringLiteral("C|dritte Spalte");
    // The look-up filled on linking is a snapshot and still has two entries, although there are
    // now three titles.
    ASSERT_EQ(module.LUp_TabColumns->GetCount(), 2);

    // Puts the global opener back in its destructor, so it is restored even when a failed ASSERT
    // leaves the test early.
    struct TRestoreOpener {
        TLookUpListOpener Saved = LookUpListOpener();
        ~TRestoreOpener() { LookUpListOpener() = Saved; }
    } restore;
    QList<TLookUpListRequest> requests;
    // Records the request instead of opening a list, so the test can play the user's pick itself.
    LookUpListOpener() = [&](const TLookUpListRequest &request) { requests << request; };
    QObject control;
    QStringList chosen;
    const auto setText = [&](const QString &text) { chosen << text; };
    for (const bool help : {false, true}) {
        SCOPED_TRACE(help ? "help" : "pull-down");
        requests.clear();
        chosen.clear();
        if (help)
            module.PF_CompareKey->ShowHelp(&control, QString(), setText, nullptr);
        else
            module.PF_CompareKey->PullDown(&control, QString(), 0, 0, 0, 0, setText, nullptr);
        ASSERT_EQ(requests.size(), 1);
        const TLookUpListRequest &request = requests.first();
        // The lists use a look-up of their own, refilled on opening, so the snapshot used by the
        // linked field stays untouched.
        EXPECT_EQ(request.LookUp, module.LUp_TabColumnsPullDown);
        EXPECT_EQ(request.Control.data(), &control);
        EXPECT_FALSE(request.Popup);
        TLookUp *list = module.LUp_TabColumnsPullDown;
        ASSERT_EQ(list->GetCount(), 3);
        EXPECT_EQ(list->GetItem(2)->GetCaption(), QStringLiteral("C"));
        EXPECT_EQ(list->GetItem(2)->GetHint(), QStringLiteral("dritte Spalte"));
        // Plays the user's pick; the text must arrive at the setText function handed to the field.
        request.OnSetText(nullptr, QStringLiteral("C"), QString());
        EXPECT_EQ(chosen, QStringList{QStringLiteral("C")});
        EXPECT_EQ(module.LUp_TabColumns->GetCount(), 2);
    }
    // The shared module outlives the fixture's table, so its record must not keep pointing at this
    // format.
    module.R_CompareKey->LinkObject(nullptr);
}

TEST(VisibilityFormatModuleTest, TheSortKeyFieldShowsTheSortPictureOfTheModule)
{
    TDM_VisibilityFormat module;
    // The count must exceed the index, or the picture fetched below would not exist.
    ASSERT_GT(module.ImageList->Count(), TDM_VisibilityFormat::KSortKeyImage);
    const QImage glyph = module.CaptionGlyph(module.PF_CompareKey);
    // The index is spelt out, so tying the field to a different picture shows up here.
    EXPECT_EQ(glyph, module.ImageList->Image(9));
    // The picture has ink.
    bool painted = false;
    // Two empty images would also compare equal above, so at least one pixel that is not fully
    // transparent is required. The search stops at the first one.
    for (int y = 0; y < glyph.height() && !painted; ++y)
        for (int x = 0; x < glyph.width() && !painted; ++x)
            painted = qAlpha(glyph.pixel(x, y)) != 0;
    EXPECT_TRUE(painted);
    // A field without a picture and a null field both give a null image.
    EXPECT_TRUE(module.CaptionGlyph(module.PF_MargL).isNull());
    EXPECT_TRUE(module.CaptionGlyph(nullptr).isNull());
}
