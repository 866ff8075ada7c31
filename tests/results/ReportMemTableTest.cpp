/*
 * Exercises the in-memory table behind the reports: storing typed rows, sorting, searching,
 * filtering and following a master table. Most tests start from the same four rows and compare the
 * IDs met on a walk from first to last, which shows both order and visibility. A row is written by
 * Append, SetValue and Post, and reading goes through the current row, so what moves that row
 * matters to the order of the checks.
 */
#include "TestSupport.h"

#include "results/ReportMemTable.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

namespace {

// Rows (ID, Group, Name, Value) appended in this order.
std::unique_ptr<TReportMemTable> Table()
{
    auto table = std::make_unique<TReportMemTable>(QStringLiteral("T"));
    table->AddField(QStringLiteral("ID"), TMemFieldType::Int32);
    table->AddField(QStringLiteral("Group"), TMemFieldType::Int32);
    table->AddField(QStringLiteral("Name"), TMemFieldType::Text);
    table->AddField(QStringLiteral("Value"), TMemFieldType::Real);
    // Value and Name each sort differently from the append order, so a sort that does nothing is
    // noticed. Each group has two rows, so Group alone does not identify one.
    const struct {
        int id, group;
        const char *name;
        double value;
    } rows[] = {{1, 1, "Cäsar", 2.5}, {2, 2, "Anton", 1.0}, {3, 1, "Berta", 3.0}, {4, 2, "Dora", 0.5}};
    for (const auto &r : rows) {
        table->Append();
        table->SetValue(QStringLiteral("ID"), r.id);
        table->SetValue(QStringLiteral("Group"), r.group);
        table->SetValue(QStringLiteral("Name"), QString::fromUtf8(r.name));
        table->SetValue(QStringLiteral("Value"), r.value);
        table->Post();
    }
    return table;
}

// Walks the visible rows in their present order. It leaves the table at its end, so checks on the
// current row have to come before this call.
QList<int> Ids(TReportMemTable &table)
{
    QList<int> ids;
    for (table.First(); !table.Eof(); table.Next())
        ids << table.Value(QStringLiteral("ID")).toInt();
    return ids;
}

} // namespace

TEST(ReportMemTable, AppendPostGivesTypedValuesAndUniqueRecordIds)
{
    auto table = Table();
    EXPECT_EQ(table->RecordCount(), 4);
    EXPECT_EQ(table->Value(QStringLiteral("ID")).toInt(), 4) << "the posted row becomes current";
    table->First();
    EXPECT_EQ(table->RecId(), 1);
    EXPECT_EQ(table->Value(QStringLiteral("value")).typeId(), QMetaType::Double) << "columns are found without case";
    // A value is stored in its column's type; an unknown column is ignored.
    table->Append();
    // The text "17" is converted to the integer 17 on storing.
    table->SetValue(QStringLiteral("ID"), QStringLiteral("17"));
    table->SetValue(QStringLiteral("Nope"), 1);
    table->Post();
    EXPECT_EQ(table->Value(QStringLiteral("ID")).typeId(), QMetaType::Int);
    EXPECT_EQ(table->Value(QStringLiteral("ID")).toInt(), 17);
    // Record ids count on from the four rows already posted and have nothing to do with the ID
    // column, which holds 17 here.
    EXPECT_EQ(table->RecId(), 5);
    // A picture column takes images and the bytes of picture files; other bytes leave it empty.
    TReportMemTable pictures;
    pictures.AddField(QStringLiteral("Photo"), TMemFieldType::Picture);
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer must be open for writing before the image is saved; the PNG bytes then land in
    // png.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    for (const QVariant &value : {QVariant(image), QVariant(png), QVariant(QByteArray("no picture"))}) {
        pictures.Append();
        pictures.SetValue(QStringLiteral("Photo"), value);
        pictures.Post();
    }
    EXPECT_EQ(pictures.ValueAt(0, 0).value<QImage>().size(), QSize(3, 2));
    // PNG is lossless, so the decoded pixel must equal the blue exactly.
    EXPECT_EQ(pictures.ValueAt(1, 0).value<QImage>().pixel(1, 1), QColor(Qt::blue).rgb());
    EXPECT_TRUE(pictures.ValueAt(2, 0).isNull());
    // A cancelled append stores nothing.
    table->Append();
    table->Cancel();
    // With the append cancelled there is no pending row, so this Post must add nothing to the five
    // rows.
    table->Post();
    EXPECT_EQ(table->RecordCount(), 5);
}

TEST(ReportMemTable, SortsByAColumnKeepingTheCurrentRow)
{
    auto table = Table();
    table->Locate(QStringLiteral("ID"), {3});
    table->SortBy(QStringLiteral("Value"));
    // Sorting moves the rows, but the current one is still ID 3, now last with the value 3.0. This
    // is checked before Ids() moves the position.
    EXPECT_EQ(table->Value(QStringLiteral("ID")).toInt(), 3);
    EXPECT_EQ(Ids(*table), (QList<int>{4, 2, 1, 3}));
    table->SortBy(QStringLiteral("Name"));
    EXPECT_EQ(Ids(*table), (QList<int>{2, 3, 1, 4})) << "texts in the language's order (Cäsar before Dora)";
    // The second argument reverses the order: 3.0, 2.5, 1.0, 0.5.
    table->SortBy(QStringLiteral("Value"), true);
    EXPECT_EQ(Ids(*table), (QList<int>{3, 1, 2, 4}));
}

TEST(ReportMemTable, LocatesByOneOrMoreColumns)
{
    auto table = Table();
    // Column names are separated by semicolons and paired with the values in order. Anton exists
    // and group 1 exists, but no single row has both, so that search fails. An unknown column, or
    // fewer values than columns, also finds nothing.
    const struct {
        const char *fields;
        QVariantList values;
        bool found;
        int id;
    } cases[] = {
        {"Name", {QStringLiteral("Berta")}, true, 3},
        {"Group;Value", {2, 0.5}, true, 4},
        {"Group; Name", {1, QStringLiteral("Anton")}, false, 0},
        {"Missing", {1}, false, 0},
        {"ID;Name", {1}, false, 0},
    };
    for (const auto &c : cases) {
        // Starting on the last row shows that the search also finds rows before the current one,
        // such as Berta in row 3.
        table->Last();
        EXPECT_EQ(table->Locate(QString::fromLatin1(c.fields), c.values), c.found) << c.fields;
        if (c.found) {
            EXPECT_EQ(table->Value(QStringLiteral("ID")).toInt(), c.id) << c.fields;
        }
    }
}

TEST(ReportMemTable, FilterCallbackHidesRows)
{
    auto table = Table();
    // Inside the callback, Value() reads the row being tested. The bound is inclusive, so row 2
    // with 1.0 stays and only row 4 with 0.5 is hidden.
    table->SetFilter([](const TReportMemTable &t) { return t.Value(QStringLiteral("Value")).toDouble() >= 1; });
    EXPECT_EQ(Ids(*table), (QList<int>{1, 2, 3, 4})) << "not filtered until switched on";
    table->SetFiltered(true);
    EXPECT_EQ(Ids(*table), (QList<int>{1, 2, 3}));
    // A new row that fails the filter is stored but not shown.
    table->Append();
    table->SetValue(QStringLiteral("ID"), 9);
    table->SetValue(QStringLiteral("Value"), 0.1);
    table->Post();
    // RecordCount() counts visible rows only: three here, and five once the filter is off, the new
    // row included.
    EXPECT_EQ(table->RecordCount(), 3);
    table->SetFiltered(false);
    EXPECT_EQ(table->RecordCount(), 5);
}

TEST(ReportMemTable, DetailFollowsTheMastersCurrentRowAndScrollEventsArrive)
{
    auto master = Table();
    TReportMemTable detail(QStringLiteral("D"));
    detail.AddField(QStringLiteral("MasterID"), TMemFieldType::Int32);
    detail.AddField(QStringLiteral("Text"), TMemFieldType::Text);
    // The rows of one master are scattered and master 2 has none, so the link must pick rows by
    // value and cope with an empty detail.
    for (const auto &[id, text] : {std::pair{3, "c1"}, {1, "a1"}, {3, "c2"}, {4, "d1"}, {1, "a2"}}) {
        detail.Append();
        detail.SetValue(QStringLiteral("MasterID"), id);
        detail.SetValue(QStringLiteral("Text"), QString::fromLatin1(text));
        detail.Post();
    }
    detail.SetMasterLink(master.get(), QStringLiteral("ID"), QStringLiteral("MasterID"));
    int scrolls = 0;
    // Attached after the master is filled, so the posts in Table() are not counted.
    master->AfterScroll = [&](TReportMemTable &) { ++scrolls; };
    QStringList seen;
    for (master->First(); !master->Eof(); master->Next()) {
        QStringList texts;
        // Moving the master changes which detail rows are visible, so the detail is walked from
        // its start each time.
        for (detail.First(); !detail.Eof(); detail.Next())
            texts << detail.Value(QStringLiteral("Text")).toString();
        seen << texts.join(QLatin1Char(','));
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a1,a2"), QString(), QStringLiteral("c1,c2"), QStringLiteral("d1")}));
    EXPECT_EQ(scrolls, 4);
    // A row added to the detail shows under its master at once.
    master->Locate(QStringLiteral("ID"), {2});
    detail.Append();
    detail.SetValue(QStringLiteral("MasterID"), 2);
    detail.SetValue(QStringLiteral("Text"), QStringLiteral("b1"));
    detail.Post();
    // Moving away and back makes the link select its rows afresh; only "b1" belongs to master 2.
    master->Locate(QStringLiteral("ID"), {1});
    master->Locate(QStringLiteral("ID"), {2});
    EXPECT_EQ(detail.RecordCount(), 1);
    // While controls are disabled no after-scroll event arrives, but the detail still follows.
    master->DisableControls();
    master->Locate(QStringLiteral("ID"), {3});
    master->EnableControls();
    // Four from the walk and one for each of the three Locate calls before the controls were
    // disabled. Enabling them again does not deliver the skipped event.
    EXPECT_EQ(scrolls, 7);
    EXPECT_EQ(detail.RecordCount(), 2);
    // A link in a circle is refused: the master would follow its own detail.
    master->SetMasterLink(&detail, QStringLiteral("MasterID"), QStringLiteral("ID"));
    // The refused link leaves the master without a master of its own and with all four rows
    // visible.
    EXPECT_EQ(master->Master(), nullptr);
    EXPECT_EQ(master->RecordCount(), 4);
    // Without the link every row shows.
    detail.SetMasterLink(nullptr, {}, {});
    // The five original rows and the added "b1".
    EXPECT_EQ(detail.RecordCount(), 6);
}
