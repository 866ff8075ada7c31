/*
 * Checks the printout of a project's calculation results, from the tree of print options to the
 * finished pages. An option is changed in the tree, which passes the check on to parents and
 * children, and mapping then copies the tree into the single row of flags the report reads.
 * Filling the printout loads the template and writes the building, storey, group, room and heating
 * rows; only then can the report be prepared and its pages searched. Option changes have to be
 * mapped before the report is prepared, or the pages follow the old flags. Further tests cover
 * storing the options with the project and turning inline marks into report tags.
 */
#include "TestSupport.h"

#include "MessageCapture.h"
#include "ProjectTestHouse.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ByteStreams.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "project/building/CustomDatBuilding.h"
#include "project/document/DMDat.h"
#include "project/document/ProjectPartPlaces.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "results/ItemViewFormat.h"
#include "results/PrnZRGResults.h"
#include "results/Report.h"
#include "results/ReportFunctions.h"
#include "results/ReportMemTable.h"
#include "results/ReportTemplate.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "catalogue/catalogues/CustomCat.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString ID = QStringLiteral("ID");
const QString VALUE = QStringLiteral("VALUE");

// VALUE of every option row by ID.
QMap<qint32, bool> OptionValues(TReportMemTable &tree)
{
    // The map sorts by ID and so loses the order of the rows, which the first test checks on the
    // tree itself.
    QMap<qint32, bool> values;
    for (int row = 0; row < tree.RecordCount(); ++row)
        values.insert(tree.ValueAt(row, tree.FieldIndex(ID)).toInt(), tree.ValueAt(row, tree.FieldIndex(VALUE)).toBool());
    return values;
}

// Changes an option in two steps: the value is posted to the tree, then the module is told which
// row changed so that it can update parents and children. A failed ASSERT in here leaves this
// helper only; the calling test goes on.
void SetOption(TDM_PrnZRGResults &module, qint32 id, bool value)
{
    TReportMemTable &tree = *module.mdParamsTree;
    ASSERT_TRUE(tree.Locate(ID, {id}));
    tree.Edit();
    tree.SetValue(VALUE, value);
    tree.Post();
    // Comes after the post, so the module finds the new value in the table when it works out the
    // related rows.
    module.OptionValueChanged(id);
}

// The rows of a column of a table, as texts ("" for an empty cell).
QStringList Column(const TReportMemTable &table, const char *field)
{
    QStringList values;
    const int column = table.FieldIndex(QString::fromLatin1(field));
    for (int row = 0; row < table.RecordCount(); ++row) {
        const QVariant value = table.ValueAt(row, column);
        values << (value.isNull() ? QString() : value.toString());
    }
    return values;
}

// The row of a table whose column equals Value; -1 when none.
int RowOf(const TReportMemTable &table, const char *field, const QString &value)
{
    // Gives the first match when a value occurs more than once.
    return int(Column(table, field).indexOf(value));
}

QVariant Cell(const TReportMemTable &table, int row, const char *field)
{
    return table.ValueAt(row, table.FieldIndex(QString::fromLatin1(field)));
}

} // namespace

// ------------------------------------------------------------------ option tree

TEST(PrnZRGResultsOptions, TheTreeHoldsItsRowsInOrderEveryOneChecked)
{
    // The constructor alone has to fill the tree; no project or house is needed for it.
    TDM_PrnZRGResults module;
    TReportMemTable &tree = *module.mdParamsTree;
    // The order is that of the tree and not of the numbers: 25 comes after 4 as a child of 1, and
    // 23 after 10. ID 19 has no row, which leaves 24 of the 25 numbers.
    const QList<qint32> ids = {1, 2, 3, 4, 25, 5, 6, 7, 8, 9, 10, 23, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 24};
    ASSERT_EQ(tree.RecordCount(), ids.size());
    for (int row = 0; row < tree.RecordCount(); ++row) {
        const qint32 id = ids[row];
        SCOPED_TRACE(id);
        EXPECT_EQ(Cell(tree, row, "ID").toInt(), id);
        EXPECT_EQ(Cell(tree, row, "PARAM_ID").toInt(), id);
        EXPECT_TRUE(Cell(tree, row, "VALUE").toBool());
        // These texts are the markers that a search in the prepared pages looks for.
        EXPECT_TRUE(Cell(tree, row, "FIND_TEXT").toString().startsWith(QStringLiteral("PP_")));
        const QString name = Cell(tree, row, "NAME").toString();
        EXPECT_FALSE(name.trimmed().isEmpty());
        // Exactly these five names end in a blank. The check works both ways: a lost blank fails
        // just as an added one does.
        EXPECT_EQ(name.endsWith(QLatin1Char(' ')), QList<qint32>({4, 6, 8, 12, 16}).contains(id)) << name.toStdString();
    }
    // Rows count from 0, so row 15 is the one with ID 14.
    EXPECT_EQ(Cell(tree, 15, "NAME").toString(), QStringLiteral("Fußbodenheizung"));
    EXPECT_EQ(Cell(tree, 15, "FIND_TEXT").toString(), QStringLiteral("PP_POMIESZCZENIA_MIESZKANIE_OGRZEWANIE_PODLOGOWE"));
    EXPECT_TRUE(Cell(tree, 0, "ID_PARENT").isNull()) << "a top-level row has no parent";
    // Row 4 is ID 25, which hangs under the first row although its number is far from it.
    EXPECT_EQ(Cell(tree, 4, "ID_PARENT").toInt(), 1);
    EXPECT_EQ(module.OptionFormat()->Number(), TDM_PrnZRGResults::KFormatKind);
}

TEST(PrnZRGResultsOptions, ChecksFollowParentsAndChildren)
{
    // Listing the unchecked rows keeps a step short, and rows that must stay untouched are still
    // checked.
    struct TStep {
        qint32 Id;
        bool Value;
        QList<qint32> Unchecked; // after the step; every other row checked
    };
    // One run over the same tree: each step starts from the previous one's state.
    const TStep steps[] = {
        {1, false, {1, 2, 3, 4, 25}},     // a top-level row hands its value to its children
        {3, true, {2, 4, 25}},            // a checked child checks its parent
        {3, false, {2, 3, 4, 25}},        // the last checked child leaves the parent checked
        {20, false, {2, 3, 4, 25, 20, 21, 22, 24}},
        {20, true, {2, 3, 4, 25}},        // and checking it checks them again
        {11, false, {2, 3, 4, 25, 11, 12, 13, 14}},
        {14, true, {2, 3, 4, 25, 12, 13}},
    };
    // One module serves all steps, because each expectation includes what earlier steps left
    // behind. Step two checks 3 and thereby its parent 1, while 2, 4 and 25 stay off. The last
    // step does the same with 14 and its parent 11, leaving 12 and 13 off.
    TDM_PrnZRGResults module;
    for (const TStep &step : steps) {
        SCOPED_TRACE(testing::Message() << step.Id << " := " << step.Value);
        SetOption(module, step.Id, step.Value);
        const QMap<qint32, bool> values = OptionValues(*module.mdParamsTree);
        for (auto it = values.begin(); it != values.end(); ++it)
            EXPECT_EQ(it.value(), !step.Unchecked.contains(it.key())) << "row " << it.key();
    }
}

TEST(PrnZRGResultsOptions, MappingWritesEveryTreeFlagAndLeavesTheOthers)
{
    TDM_PrnZRGResults module;
    TReportMemTable &flags = *module.mdParametry;
    // The flags without a row keep what they hold.
    flags.Append();
    // These two flags belong to no option row. One is set to true and the other to false, so that
    // a mapping which clears or overwrites them would show.
    flags.SetValue(QStringLiteral("NAGLOWEK"), true);
    flags.SetValue(QStringLiteral("MATERIALY"), false);
    flags.Post();
    // Everything is switched off first. Checking 13 then checks its parent 11 too, so exactly
    // these two flags have to be true after mapping.
    module.SetAllOptions(false);
    SetOption(module, 13, true);
    module.MapOptions();
    // Mapping writes into the row appended above and adds no second one.
    ASSERT_EQ(flags.RecordCount(), 1);
    for (qint32 id = 1; id <= 25; ++id) {
        const QString flag = TDM_PrnZRGResults::ParamFlag(id);
        ASSERT_FALSE(flag.isEmpty()) << id;
        // This ID has a flag name but no row in the tree, so mapping has nothing to write and the
        // cell stays null, which is different from false.
        if (id == 19) {
            EXPECT_TRUE(flags.Value(flag).isNull()) << "ZESTAWIENIE_ROZDZIELACZY has no row";
            continue;
        }
        EXPECT_EQ(flags.Value(flag).toBool(), id == 11 || id == 13) << flag.toStdString();
    }
    EXPECT_TRUE(flags.Value(QStringLiteral("NAGLOWEK")).toBool());
    // The false written at the start has to survive; null would mean that mapping had emptied the
    // cell.
    EXPECT_FALSE(flags.Value(QStringLiteral("MATERIALY")).isNull());
    // Neither the test nor the mapping sets this flag, so it is still null.
    EXPECT_TRUE(flags.Value(QStringLiteral("POMIESZCZENIA")).isNull());
    // The names end at 25; a number beyond that gives an empty text.
    EXPECT_TRUE(TDM_PrnZRGResults::ParamFlag(26).isEmpty());

    // A second mapping with all options on has to turn the earlier false flags to true, yet 19 is
    // still left alone.
    module.SetAllOptions(true);
    module.MapOptions();
    EXPECT_EQ(flags.RecordCount(), 1) << "mapping again reuses the row";
    EXPECT_TRUE(flags.Value(QStringLiteral("LEGENDA_ZESTAWIENIE_POMIESZCZEN")).toBool());
    EXPECT_TRUE(flags.Value(QStringLiteral("ZESTAWIENIE_ROZDZIELACZY")).isNull());
}

// ------------------------------------------------------------------ project file

namespace {
// Sets up the whole document with its parts, so that options can be saved and loaded the way a
// project file does it.
class PrnZRGResultsFile : public TempDirTest {
protected:
    PrnZRGResultsFile()
    {
        Root.CreateParts(&Owner);
        Root.RegisterParts();
        // The cast gives null when the part at this place has another type, which is why the first
        // test checks the pointer before using it.
        Module = qobject_cast<TDM_PrnZRGResults *>(Root.PartAt(TProjectPartPlace::PrnZRGResults));
    }
    // Declared before the root and therefore destroyed after it.
    QObject Owner;
    TDM_Dat Root;
    TDM_PrnZRGResults *Module = nullptr;
};

// Writes the stored form of the options by hand, so that a test can produce data the program
// itself would not save. The count is a separate argument and may disagree with the number of rows
// given.
QByteArray Part3Bytes(qint32 count, const QList<std::pair<qint32, bool>> &rows)
{
    TObjectStream stream;
    stream.WriteInteger(0); // the base's empty list
    TItemViewFormat plain;
    TObjectStream node;
    plain.Store(node);
    // The last four bytes are the row count that a plain format writes for itself. They are cut
    // off because the count chosen by the caller takes their place.
    const QByteArray base = node.MemoryData().chopped(4); // the base node without its row count
    stream.Write(base.constData(), base.size());
    stream.WriteInteger(count);
    for (const auto &[id, value] : rows) {
        stream.WriteInteger(id);
        stream.WriteBoolean(value);
    }
    return stream.MemoryData();
}
} // namespace

TEST_F(PrnZRGResultsFile, TheOptionsAreSavedWithTheProject)
{
    ASSERT_NE(Module, nullptr);
    EXPECT_EQ(Root.Part(KProjectPartCount - 1), Module) << "registered last";
    // Unchecking 5 takes its child 6 with it. Unchecking 21 touches no other row, because its
    // parent 20 keeps its check. After loading, 5, 6 and 21 have to be off.
    SetOption(*Module, 5, false);
    SetOption(*Module, 21, false);
    const QString file = Path(QStringLiteral("Optionen.zrg"));
    Root.SetFileName(file);
    ASSERT_TRUE(Root.SaveDocument());

    // Resets the tree, so that the unchecked rows found after loading can only come from the file.
    Root.ClearDocument();
    for (bool value : OptionValues(*Module->mdParamsTree))
        EXPECT_TRUE(value) << "a new project checks every row";
    Root.SetFileName(file);
    ASSERT_TRUE(Root.LoadDocument(false));
    const QMap<qint32, bool> values = OptionValues(*Module->mdParamsTree);
    for (auto it = values.begin(); it != values.end(); ++it)
        EXPECT_EQ(it.value(), !QList<qint32>({5, 6, 21}).contains(it.key())) << "row " << it.key();
}

TEST_F(PrnZRGResultsFile, AStoredRowThatNoLongerExistsIsIgnored)
{
    // Of the three stored rows, only 7 exists in the tree. It stands between the two unknown ones,
    // so an unknown row must not end the reading before it.
    TObjectStream stream(std::make_unique<TMemoryStream>(Part3Bytes(3, {{99, false}, {7, false}, {19, false}})), true);
    Module->LoadPart3(stream);
    const QMap<qint32, bool> values = OptionValues(*Module->mdParamsTree);
    // Loading changes values but adds no rows: the tree still has its 24.
    EXPECT_EQ(values.size(), 24);
    EXPECT_FALSE(values.value(7));
    EXPECT_FALSE(values.contains(99));
    EXPECT_FALSE(values.contains(19));
}

TEST_F(PrnZRGResultsFile, ADamagedOptionStreamFailsWithAStreamError)
{
    struct TCase {
        const char *Name;
        QByteArray Bytes;
    };
    // The first case promises a million rows but holds one, and the second has a count below zero.
    // The third loses its last three bytes, so the data ends inside the second row.
    const TCase cases[] = {
        {"count beyond the bytes", Part3Bytes(1000000, {{1, false}})},
        {"negative count", Part3Bytes(-1, {})},
        {"cut short", Part3Bytes(2, {{1, false}, {2, false}}).chopped(3)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a fresh stream, while the module is shared and has to refuse each one
        // regardless of the failure before.
        TObjectStream stream(std::make_unique<TMemoryStream>(c.Bytes), true);
        EXPECT_THROW(Module->LoadPart3(stream), EStreamError);
    }
}

// ------------------------------------------------------------------ markup

TEST(PrnZRGResultsMarkup, InlineMarksBecomeReportTags)
{
    // The mark != closes the sign opened last: in the nested case the first one ends the subscript
    // and the second the superscript. With nothing open it is ordinary text, so "x != y" comes
    // through unchanged. The marks !B and !b are translated one by one, without a check that they
    // form a pair.
    const std::pair<const char *, const char *> cases[] = {
        {"m!+2!=", "m<sup>2</sup>"},
        {"H!-2!=O", "H<sub>2</sub>O"},
        {"!Bx!b", "<B>x</B>"},
        {"a!+b!-c!=d!=e", "a<sup>b<sub>c</sub>d</sup>e"},
        {"!bB!B", "</B>B<B>"},
        {"x != y", "x != y"},
        {"Gruppe 1", "Gruppe 1"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(TDM_PrnZRGResults::MarkupToReport(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// ------------------------------------------------------------------ data of the test house

namespace {
// Gives each test a calculable house and a private reports folder holding a copy of the template,
// which a test can delete without harming others.
class PrnZRGResultsData : public ::testing::Test {
protected:
    // The current folder is remembered in the initializer, before the body points the reports
    // folder elsewhere.
    PrnZRGResultsData() : SavedFolder(ReportsFolder())
    {
        SetReportsFolder(Folder.path());
        QFile::copy(QStringLiteral(":/reports/PrintoutZRGresults.json"), Folder.filePath(QStringLiteral("PrintoutZRGresults.json")));
        // Two storeys with two groups of four rooms each make 16 rooms, named by storey, group and
        // number from R1.1.1 to R2.2.4.
        House.Build(2, 2, 4);
        DM_DatProject()->PF_ProjectName1->SetAsString(QStringLiteral("Haus am Hang"));
        DM_DatBuilding()->PF_City->SetAsString(QStringLiteral("Bergdorf"));
        // Fetched after the house has been built and possibly null, so the tests check it before
        // use.
        Module = DM_PrnZRGResults();
        if (Module)
            Module->Report = &Report;
    }
    // The destructor body runs before the members are destroyed, so the old folder is back in
    // place by the time the temporary one is deleted.
    ~PrnZRGResultsData() override { SetReportsFolder(SavedFolder); }

    // Walks through the catalogue; an item that is no room fails the cast and is skipped. Gives
    // null when no room has the symbol.
    TDatRoomZRG *Room(const QString &symbol) const
    {
        for (qint32 i = 0; i < House.Rooms->Cat()->GetCount(); ++i)
            if (auto *room = dynamic_cast<TDatRoomZRG *>(House.Rooms->Cat()->GetCatItem(i));
                room && room->GetDisplaySymbol() == symbol)
                return room;
        return nullptr;
    }

    QString SavedFolder;
    QTemporaryDir Folder;
    TProjectTestHouse House;
    TReport Report;
    TDM_PrnZRGResults *Module = nullptr;
};
} // namespace

TEST_F(PrnZRGResultsData, EveryLevelOfTheBuildingGetsItsRows)
{
    ASSERT_NE(Module, nullptr);
    // A room straight under the first storey, outside any group.
    auto *loose = new TDatRoomZRG();
    loose->SetSymbol(QStringLiteral("RX"));
    // Level 1 places the room directly below a storey, where a group would otherwise stand.
    loose->SetTreeLevel(1);
    loose->SetD_HeatingSystem(6);
    House.Rooms->Cat()->InsertItemAt(5, loose);
    // Changed before the calculation, as is the added room, so that the results already take both
    // special rooms into account.
    Room(QStringLiteral("R1.1.2"))->SetD_HeatingSystem(1);
    House.Calculate();
    // The calculation's generated groups leave the tree again.
    House.Rooms->ClearRoomGroupList();
    // Filled without the generated groups, so the group table below has to list just the four
    // groups of the house.
    ASSERT_TRUE(Module->FillResultsPrintout());

    EXPECT_EQ(Module->mdNaglowek->RecordCount(), 1);
    EXPECT_EQ(Module->mdBudynek->RecordCount(), 1);
    EXPECT_EQ(Column(*Module->mdBudynek, "PF_ProjectName"), QStringList{QStringLiteral("Haus am Hang")});
    EXPECT_EQ(Column(*Module->mdBudynek, "PF_City"), QStringList{QStringLiteral("Bergdorf")});
    EXPECT_EQ(Column(*Module->mdFloor, "PF_Symbol"), QStringList({QStringLiteral("E1"), QStringLiteral("E2")}));
    EXPECT_EQ(Column(*Module->mdRoomGroup, "PF_Symbol"),
              QStringList({QStringLiteral("G1.1"), QStringLiteral("G1.2"), QStringLiteral("G2.1"), QStringLiteral("G2.2")}));
    // The group table is flat, and this column is what ties a group to its storey.
    EXPECT_EQ(Column(*Module->mdRoomGroup, "PF_Floor_Symbol"),
              QStringList({QStringLiteral("E1"), QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E2")}));
    // The 16 rooms of the house and the loose one.
    EXPECT_EQ(Module->mdPomieszczenia->RecordCount(), 17);
    EXPECT_FALSE(Cell(*Module->mdFloor, 0, "PF_R_A").isNull());
    EXPECT_GT(Cell(*Module->mdFloor, 0, "PF_R_QHLc").toDouble(), 0);

    const TReportMemTable &rooms = *Module->mdPomieszczenia;
    struct TRoomCase {
        const char *Room;
        const char *Group;
        // Held as variants because a flag has three states here: true, false and empty.
        QVariant Radiator, UFRadiator;
        bool HeatSystemEmpty;
    };
    // One room for each kind: an ordinary one with both ways of heating, one whose heating system
    // leaves the flags empty, and one outside the groups whose flags are explicitly false.
    const TRoomCase roomCases[] = {
        {"R1.1.1", "G1.1", true, true, false},
        {"R1.1.2", "G1.1", QVariant(), QVariant(), true}, // heating system 1 leaves both flags empty
        {"RX", "", false, false, true},                   // system 6, no group
    };
    for (const TRoomCase &c : roomCases) {
        SCOPED_TRACE(c.Room);
        const int row = RowOf(rooms, "PF_Room", QString::fromLatin1(c.Room));
        // RowOf gives -1 for an unknown room, and the cells below cannot be read with that.
        ASSERT_GE(row, 0);
        EXPECT_EQ(Cell(rooms, row, "PF_RoomGroup_Symbol").toString(), QString::fromLatin1(c.Group));
        EXPECT_EQ(Cell(rooms, row, "IS_Radiator"), c.Radiator);
        EXPECT_EQ(Cell(rooms, row, "IS_UFRadiator"), c.UFRadiator);
        EXPECT_EQ(Cell(rooms, row, "HeatSystem").toString().isEmpty(), c.HeatSystemEmpty);
    }
    const int first = RowOf(rooms, "PF_Room", QStringLiteral("R1.1.1"));
    EXPECT_TRUE(Cell(rooms, first, "HasConvRadiators").toBool());
    EXPECT_TRUE(Cell(rooms, first, "HasUFRadiators").toBool());
    EXPECT_GT(Cell(rooms, first, "PF_Power").toDouble(), 0);
    EXPECT_FALSE(Cell(rooms, first, "PF_RoomType").toString().isEmpty());

    // Every room of system 3 keeps its radiator and coil; the one construction is listed once.
    EXPECT_EQ(Module->mdConvectRadiator->RecordCount(), 15);
    // Of the 17 rooms, R1.1.2 with system 1 and RX with system 6 have no entry, which leaves 15.
    EXPECT_EQ(Module->mdHeatFloor->RecordCount(), 15);
    EXPECT_EQ(Column(*Module->mdConstUFRadiator, "Symbol"), QStringList{QStringLiteral("FB1")});
    const int radiator = RowOf(*Module->mdConvectRadiator, "Room", QStringLiteral("R2.2.4"));
    ASSERT_GE(radiator, 0);
    EXPECT_EQ(Cell(*Module->mdConvectRadiator, radiator, "PF_RoomGroup_Symbol").toString(), QStringLiteral("G2.2"));
    EXPECT_GT(Cell(*Module->mdConvectRadiator, radiator, "Q_R").toDouble(), 0);
}

TEST_F(PrnZRGResultsData, ARadiatorWithoutLoadGetsNoOutputAndFillingTwiceGivesTheSameRows)
{
    ASSERT_NE(Module, nullptr);
    House.Calculate();
    TDatRoomZRG *room = Room(QStringLiteral("R1.2.1"));
    // The pointer is tested first, so a room that was not found fails the assertion and is not
    // dereferenced.
    ASSERT_TRUE(room && room->RadiatorLinkCount() > 0);
    // Taken away after the calculation, so the radiator itself still exists and gets a row; only
    // its output is undefined. The cell has to be null then and must not show the marker value as
    // a number.
    room->Radiator(0)->SetR_Q(UndefReal);
    ASSERT_TRUE(Module->FillResultsPrintout());
    const int row = RowOf(*Module->mdConvectRadiator, "Room", QStringLiteral("R1.2.1"));
    ASSERT_GE(row, 0);
    EXPECT_TRUE(Cell(*Module->mdConvectRadiator, row, "Q_R").isNull());
    // The neighbouring room shows that only the changed radiator loses its output.
    const int other = RowOf(*Module->mdConvectRadiator, "Room", QStringLiteral("R1.2.2"));
    EXPECT_FALSE(Cell(*Module->mdConvectRadiator, other, "Q_R").isNull());

    // Kept to compare with a second run. Filling has to empty the tables first, otherwise the 16
    // rooms would be listed twice.
    const QStringList rooms = Column(*Module->mdPomieszczenia, "PF_Room");
    const QStringList coils = Column(*Module->mdHeatFloor, "Symbol");
    ASSERT_TRUE(Module->FillResultsPrintout());
    EXPECT_EQ(Column(*Module->mdPomieszczenia, "PF_Room"), rooms);
    EXPECT_EQ(Column(*Module->mdHeatFloor, "Symbol"), coils);
    EXPECT_EQ(Module->mdBudynek->RecordCount(), 1);
    EXPECT_EQ(Module->mdNaglowek->RecordCount(), 1);
    EXPECT_EQ(Module->mdConstUFRadiator->RecordCount(), 1);
}

TEST_F(PrnZRGResultsData, AMissingTemplateWarnsAndLeavesTheReportEmpty)
{
    ASSERT_NE(Module, nullptr);
    House.Calculate();
    // A successful run comes first, so that the template and the tables hold something. Finding
    // them empty later then proves that the failed run cleared them.
    ASSERT_TRUE(Module->FillResultsPrintout());
    ASSERT_FALSE(Report.Template().Bands.empty());
    QFile::remove(Folder.filePath(QStringLiteral("PrintoutZRGresults.json")));
    // Created just before the failing call, so the last text is the one raised by it.
    TMessageCapture messages;
    EXPECT_FALSE(Module->FillResultsPrintout());
    EXPECT_EQ(messages.LastText(), QStringLiteral("Kein Druckmuster!"));
    EXPECT_TRUE(Report.Template().Bands.empty());
    for (TReportMemTable *table : {Module->mdBudynek, Module->mdPomieszczenia, Module->mdFloor, Module->mdHeatFloor})
        EXPECT_EQ(table->RecordCount(), 0) << table->objectName().toStdString();
    // Preparing still succeeds without a template; the pages, if there are any, carry no text.
    EXPECT_TRUE(Report.PrepareReport());
    for (int page = 0; page < Report.PreparedPages().Count(); ++page)
        EXPECT_TRUE(Report.PreparedPages().PageText(page).isEmpty()) << "an empty report";
}

// ------------------------------------------------------------------ the printout

namespace {
// Turns each run of blanks and line breaks into one blank, so that a search does not depend on the
// column spacing of the PDF text.
QString Squeezed(const QString &text) { return text.simplified(); }
// FindTool gives an empty text for a missing program; both programs are needed.
bool HaveTools() { return !FindTool("pdftotext").isEmpty() && !FindTool("pdftoppm").isEmpty(); }
} // namespace

TEST_F(PrnZRGResultsData, TheBuildingsPipeRowIsPrintedForTheManifoldSystemOnly)
{
    ASSERT_NE(Module, nullptr);
    ASSERT_NE(DM_DatRadiatorsCommon(), nullptr);
    House.Calculate();
    // 0: T-piece system, 1: manifolds (the pipe named by the defaults).
    const struct {
        qint32 System;
        bool PipeRow;
    } cases[] = {{0, false}, {1, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.System);
        // Set before filling, because the pipe row depends on this default at the time the tables
        // are filled.
        DM_DatRadiatorsCommon()->PF_DefPipelinesSystem->SetAsInteger(c.System);
        ASSERT_TRUE(Module->FillResultsPrintout());
        Module->MapOptions();
        ASSERT_TRUE(Report.PrepareReport());
        // Page numbers from the search start at 1, while the page text is read by an index from 0,
        // hence the minus one below. A result of 0 would mean the marker was not found.
        const int page = Report.PreparedPages().FindText(QStringLiteral("PP_BUDYNEK_SYSTEM_PODLACZENIA"));
        ASSERT_GT(page, 0);
        // Split into lines so that "Leitung" has to stand alone on a line; a longer word that
        // contains it does not count.
        const QStringList lines = Report.PreparedPages().PageText(page - 1).split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(QStringLiteral("Anschlusssystem")));
        EXPECT_EQ(lines.contains(QStringLiteral("Leitung")), c.PipeRow);
    }
}

TEST_F(PrnZRGResultsData, ThePrintoutShowsTheBuildingItsStoreysGroupsAndRooms)
{
    // The text of the PDF can be read only with outside programs, so without them the test is
    // skipped and does not fail.
    if (!HaveTools())
        GTEST_SKIP() << "poppler tools missing";
    ASSERT_NE(Module, nullptr);
    House.Calculate();
    ASSERT_TRUE(Module->FillResultsPrintout());
    Module->MapOptions();
    ASSERT_TRUE(Report.PrepareReport());
    const QString pdf = Folder.filePath(QStringLiteral("Ergebnisse.pdf"));
    ASSERT_TRUE(Report.ExportToPDF(pdf));
    // The layout option keeps a table row's cells on one line, and the dash sends the text to
    // standard output.
    const QString text = Squeezed(RunTool(FindTool("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    QString missing;
    // The order matters as well as the presence: building, storeys, groups, rooms, floor heating
    // and legend have to follow one another. The last argument is printed when the check fails.
    EXPECT_TRUE(TextInOrder(text, {QStringLiteral("Haus am Hang"), QStringLiteral("Bergdorf"), QStringLiteral("Gebäude"),
                                   QStringLiteral("Stockwerke"), QStringLiteral("E1"), QStringLiteral("E2"),
                                   QStringLiteral("Gruppen"), QStringLiteral("G1.1"), QStringLiteral("G2.2"),
                                   QStringLiteral("Räume"), QStringLiteral("R1.1.1"), QStringLiteral("R2.2.4"),
                                   QStringLiteral("Fußbodenheizung"), QStringLiteral("FB1"), QStringLiteral("Legende")},
                            missing))
        << missing.toStdString() << "\n" << text.toStdString();
    // The sections' markers are found by the window's search but never printed.
    EXPECT_FALSE(text.contains(QStringLiteral("PP_"))) << text.toStdString();
    for (const char *marker : {"PP_BUDYNEK", "PP_BUDYNEK_PODSTAWOWE_INFORMACJE", "PP_KONDYGNACJA", "PP_LEGENDA"})
        EXPECT_GT(Report.PreparedPages().FindText(QLatin1String(marker)), 0) << marker;
    // The coils' flow column and its legend name a volume flow in l/min.
    QString printed;
    // Taken from the prepared pages and not from the PDF, with a line break between pages so that
    // words of two pages do not run together.
    for (int page = 0; page < Report.PreparedPages().Count(); ++page)
        printed += Report.PreparedPages().PageText(page) + QLatin1Char('\n');
    EXPECT_TRUE(printed.contains(QStringLiteral("Durchfl. (l/min)")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Durchfluss des Heizkreises (l/min)")));
    EXPECT_FALSE(printed.contains(QStringLiteral("m/s")));
    // Each room with its area (two decimals) and heat load (whole watts) in the summary.
    const TReportMemTable &rooms = *Module->mdPomieszczenia;
    // Builds the text a summary row has after squeezing: room, area and load with single blanks
    // between them. All three have to stand side by side, so a value printed in another room's row
    // does not pass.
    for (int row = 0; row < rooms.RecordCount(); ++row) {
        const QString line = QStringList{Cell(rooms, row, "PF_Room").toString(), ReportValueText(Cell(rooms, row, "PF_A"), 2),
                                         ReportValueText(Cell(rooms, row, "PF_Power"), 0)}
                                 .join(QLatin1Char(' '));
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    }
    const int pages = Report.PreparedPages().Count();
    // Pictures of the pages are written only when this variable names a folder; the checks do not
    // depend on them.
    const QString shots = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!shots.isEmpty())
        RunTool(FindTool("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), pdf,
                                       shots + QStringLiteral("/PrintoutZRGresults")});

    // The legend switched off and applied: its pages go.
    SetOption(*Module, 20, false);
    // Unchecking 20 also unchecks its children, but the report reads the flags, so mapping and
    // preparing have to follow before the pages change.
    Module->MapOptions();
    ASSERT_TRUE(Report.PrepareReport());
    QString withoutLegend;
    for (int page = 0; page < Report.PreparedPages().Count(); ++page)
        withoutLegend += Report.PreparedPages().PageText(page);
    EXPECT_FALSE(withoutLegend.contains(QStringLiteral("Legende")));
    EXPECT_FALSE(withoutLegend.contains(QStringLiteral("PP_LEGENDA")));
    // The room summary has to stay, which shows that only the legend was removed.
    EXPECT_TRUE(withoutLegend.contains(QStringLiteral("PP_ZESTAWIENIE_POMIESZCZEN")));
    // The comparison with pages + 1 lets the count stay equal, but it must not grow.
    EXPECT_LT(Report.PreparedPages().Count(), pages + 1);
    // The floor-heating section is found by its text.
    EXPECT_GT(Report.PreparedPages().FindText(QStringLiteral("PP_POMIESZCZENIA_MIESZKANIE_OGRZEWANIE_PODLOGOWE")), 0);
}
