// Record-bound tables: columns from a record's shown fields, rows from items, cells edited
// through the fields' checks, spin buttons and undo through the table window.
#include "controls/VisualServices.h"
#include "lib/items/LinesItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "MessageCapture.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/FieldCatalogue.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/LinesPrintData.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A row's data object. The record's fields reach its values through the Q_PROPERTY names, so a
// field set to "Power" reads GetPower and writes SetPower. Renaming a property means changing the
// matching SetValuePropertyName call as well.
class TRadiatorItem : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(double Power READ GetPower WRITE SetPower)
    Q_PROPERTY(QString Name READ GetName WRITE SetName)
    Q_PROPERTY(bool Active READ GetActive WRITE SetActive)
    Q_PROPERTY(qint32 Kind READ GetKind WRITE SetKind)
    ZRG_LINES_ITEM()
public:
    double GetPower() const { return Power; }
    void SetPower(double value) { Power = value; }
    QString GetName() const { return Name; }
    void SetName(const QString &value) { Name = value; }
    bool GetActive() const { return Active; }
    void SetActive(bool value) { Active = value; }
    qint32 GetKind() const { return Kind; }
    void SetKind(qint32 value) { Kind = value; }
    // UndefReal stands for "no value entered", which differs from a power of 0.
    double Power = UndefReal;
    QString Name;
    bool Active = false;
    // Matched against the ids of the look-up entries in KindColumn; the default 0 fits neither of
    // its two.
    qint32 Kind = 0;
};
} // namespace

ZRG_STREAM_CLASS_INHERITED(TRadiatorItem, TLinesItem)

namespace {
const QString S(QChar(0xA6));

// A record with three fields, laid over three items. The table has no data of its own: it asks
// OnGetCount for the number of rows and OnGetRecordLinkedObject for a row's object, and then reads
// and writes that object through the fields. Columns are power, name and active, with widths 8, 10
// and 5. The third item keeps its defaults, so it serves as the empty row.
struct DBTableFixture : ::testing::Test {
    DBTableFixture()
    {
        record = new TQXDBRecord(&module);
        record->setObjectName(QStringLiteral("R_Radiators"));
        power = new TPropertyFloatField(&module);
        power->setObjectName(QStringLiteral("PF_Power"));
        power->SetValuePropertyName(QStringLiteral("Power"));
        power->SetTabCaption(QStringLiteral("Leistung"));
        power->SetUnits(QStringLiteral("W"));
        power->SetTabDisplayLength(8);
        power->SetNumFp(1);
        // Range 0 to 10 in steps of 0.5; the spin cases below are worked out from these three
        // values.
        power->SetMinValue(0);
        power->SetMaxValue(10);
        power->SetIncrement(0.5);
        power->SetRequired(true);
        // Joining the record makes the field a column. The joining order is the column order the
        // tests use: 0 power, 1 name, 2 active.
        power->SetRecord(record);
        name = new TPropertyStringField(&module);
        name->setObjectName(QStringLiteral("PF_Name"));
        name->SetValuePropertyName(QStringLiteral("Name"));
        name->SetTabCaption(QStringLiteral("Name"));
        name->SetTabDisplayLength(10);
        // An optional field is marked in several ways that are checked below: a green caption, and
        // a cell background in the not-required colour.
        name->SetRequired(false);
        name->SetRecord(record);
        active = new TPropertyBooleanField(&module);
        active->setObjectName(QStringLiteral("PF_Active"));
        active->SetValuePropertyName(QStringLiteral("Active"));
        active->SetTabCaption(QStringLiteral("Aktiv"));
        active->SetTabDisplayLength(5);
        active->SetRecord(record);
        // Deliberately off the 0.5 grid, so that one spin step has to snap to it.
        items[0].Power = 9.7;
        items[0].Name = QStringLiteral("Bad");
        items[1].Power = 10;
        items[1].Name = QStringLiteral("Küche");
        table.OnGetCount = [this](QObject *, qint32 &count) { count = 3; };
        // Rows outside 0 to 2 get a null object instead of an address past the array.
        table.OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
            object = row >= 0 && row < 3 ? &items[row] : nullptr;
        };
        // Handed over last, when the fields and both callbacks are in place.
        table.SetQXDBRecord(record);
    }
    // Declared first and so destroyed last: the table goes first, then the items, and the record
    // and fields are still there meanwhile.
    QObject module;
    TQXDBRecord *record = nullptr;
    TPropertyFloatField *power = nullptr;
    TPropertyStringField *name = nullptr;
    TPropertyBooleanField *active = nullptr;
    TRadiatorItem items[3];
    TDBTabData table;
};
} // namespace

TEST_F(DBTableFixture, ColumnsHeaderAndRowsComeFromTheFields)
{
    EXPECT_EQ(table.GetDataColumnCount(), 3);
    // One line for captions and one for units; the second exists because power has a unit.
    EXPECT_EQ(table.GetHeaderCount(), 2);
    const QString header = table.HeaderText(0);
    const QStringList cells = header.split(S);
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[0].trimmed(), QStringLiteral("Leistung"));
    EXPECT_TRUE(cells[1].startsWith(QStringLiteral("%G"))); // optional fields are green
    EXPECT_EQ(table.HeaderText(1).split(S)[0].trimmed(), QStringLiteral("W"));
    const QStringList row = table.RowText(1).split(S);
    ASSERT_EQ(row.size(), 3);
    // Cells are padded to the field's display width, which is what keeps the columns aligned.
    EXPECT_EQ(row[0].size(), 8);
    EXPECT_TRUE(row[0].contains(QStringLiteral("10")));
    EXPECT_EQ(row[1].trimmed(), QStringLiteral("Küche"));
}

TEST_F(DBTableFixture, CellsCheckAndStoreThroughTheFields)
{
    // The arguments are row, column, the text in capitals and the text as typed. The typed form is
    // the one stored.
    EXPECT_TRUE(table.CheckCell(0, 1, QStringLiteral("WOHNEN"), QStringLiteral("Wohnen")));
    EXPECT_EQ(items[0].Name, QStringLiteral("Wohnen"));
    // A decimal comma is accepted on input: "4,5" is stored as 4.5.
    EXPECT_TRUE(table.CheckCell(1, 0, QStringLiteral("4,5"), QStringLiteral("4,5")));
    EXPECT_DOUBLE_EQ(items[1].Power, 4.5);
    QString text;
    table.GetCellEditText(1, 1, text);
    EXPECT_EQ(text, QStringLiteral("Küche"));
}

TEST_F(DBTableFixture, RefusedValuesKeepTheOldValue)
{
    TSilentMessageCapture capture;
    // The text is no number, so the field refuses it and the item is not written.
    EXPECT_FALSE(table.CheckCell(1, 0, QStringLiteral("ABC"), QStringLiteral("abc")));
    EXPECT_DOUBLE_EQ(items[1].Power, 10);
}

namespace {
// Expands "hk" into a power, a name and an empty third value.
class TAbbreviations : public TFieldCatalogue {
public:
    using TFieldCatalogue::TFieldCatalogue;
    // The overrides down to Expansion give neutral answers: nothing found, no items, no choice
    // made. What the tests below rely on is Replace.
    void AddUserField(QObject *) override {}
    void RemoveUserField(QObject *) override {}
    TFieldCatalogue *GetNextCat() const override { return nullptr; }
    QString GetCaption() const override { return {}; }
    bool GetCRC32Search() const override { return false; }
    qint32 GetCount() const override { return 0; }
    TDatObjectWithCatItemsReferences *GetCatItem(qint32) const override { return nullptr; }
    TDatObjectWithCatItemsReferences *FindByDisplaySymbol(const QString &, bool) override { return nullptr; }
    TDatObjectWithCatItemsReferences *FindBySymbolCRC(quint32) override { return nullptr; }
    QPixmap *GetItemGlyph(const QString &) override { return nullptr; }
    TLinesItem *GetPictureItemBySymbol(const QString &) override { return nullptr; }
    qint64 GetItemGlyphId(const QString &) override { return 0; }
    qint64 GetItemPictureId(const QString &) override { return 0; }
    void ShowItem(const QString &) override {}
    bool ExecuteSelectDlg(const QString &, const TIntSet *, QString &, qint32, qint32, const QStringList *) override
    {
        return false;
    }
    bool PopupTree(QWidget *, const QString &, const QString &, const TIntSet *, const QStringList *,
                   const TCatSetTextFunc &, QObject *) override
    {
        return false;
    }
    // Tabs part the columns: this gives "5", "Wohnen" and an empty third part.
    QString Expansion = QStringLiteral("5\tWohnen\t");
    bool Replace(const QString &text, QString &result) override
    {
        // The comparison is exact, so the lower-case "hk" expands while "HK" would pass through.
        // The result tells whether the text was changed.
        result = text == QStringLiteral("hk") ? Expansion : text;
        return result != text;
    }
};
} // namespace

TEST_F(DBTableFixture, ReplacerExpansionFillsTheFollowingColumns)
{
    TAbbreviations abbreviations;
    power->SetReplacerCat(&abbreviations);
    QStringList seen;
    // Typed into the power column of the empty row: "5" goes to power and "Wohnen" to the name
    // column on its right.
    EXPECT_TRUE(table.CheckCell(2, 0, QStringLiteral("HK"), QStringLiteral("hk")));
    EXPECT_DOUBLE_EQ(items[2].Power, 5);
    EXPECT_EQ(items[2].Name, QStringLiteral("Wohnen"));
    // A refused value stops the filling.
    abbreviations.Expansion = QStringLiteral("x\tSchlafen");
    TSilentMessageCapture capture;
    // "x" is no number, so the power column refuses it and "Schlafen" does not reach the name
    // column.
    EXPECT_FALSE(table.CheckCell(2, 0, QStringLiteral("HK"), QStringLiteral("hk")));
    EXPECT_EQ(items[2].Name, QStringLiteral("Wohnen"));
    // With a check handler the table stores nothing itself; a trailing TAB leaves " " for the next column.
    abbreviations.Expansion = QStringLiteral("7\t");
    // Setting ok lets the filling go on to the next column; the list shows which columns were
    // asked and with what text.
    table.OnCheckCell = [&](QObject *, qint32, qint32 col, const QString &, const QString &cell, bool &ok) {
        seen << QStringLiteral("%1:%2").arg(col).arg(cell);
        ok = true;
    };
    EXPECT_TRUE(table.CheckCell(2, 0, QStringLiteral("HK"), QStringLiteral("hk")));
    // "7" and a trailing tab give two parts. The empty second one is passed as a single blank.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("0:7"), QStringLiteral("1: ")}));
    // Still the 5 from the first expansion: the handler accepted the 7, but did not store it.
    EXPECT_DOUBLE_EQ(items[2].Power, 5);

    // The in-cell editor offers the replacer command exactly in the cells of such a field.
    TTab window;
    window.resize(400, 200);
    window.SetTabData(&table);
    window.show();
    // Lets the window handle its show and layout events before a cell is opened for editing.
    QApplication::processEvents();
    // Making a cell current opens the editor in it, and the editor takes its options from that
    // column's field.
    window.SetCurrentCell(0, 0);
    ASSERT_NE(window.Editor(), nullptr);
    EXPECT_EQ(window.Editor()->HasFieldReplacer(), &abbreviations);
    EXPECT_TRUE(window.Editor()->TargetState(TTargetState::HasReplacer));
    window.SetCurrentCell(0, 1);
    ASSERT_NE(window.Editor(), nullptr);
    EXPECT_EQ(window.Editor()->HasFieldReplacer(), nullptr);
    EXPECT_FALSE(window.Editor()->TargetState(TTargetState::HasReplacer));
    window.CloseEditor();
    // The catalogue is local to this test while the field belongs to the fixture, so the field
    // must let go of it here.
    power->SetReplacerCat(nullptr);
}

TEST_F(DBTableFixture, ColumnsHideAndShowThroughTheirFields)
{
    // Hides the name column. Power stays column 0 and active moves up from 2 to 1, so the indices
    // below refer to the visible columns.
    table.HideColumn(1);
    EXPECT_EQ(table.GetDataColumnCount(), 2);
    EXPECT_EQ(table.HeaderText(0).split(S).size(), 2);
    // Hiding works through the field, so the table's own column mask still says that everything is
    // shown.
    EXPECT_EQ(table.ColMask(), AllColumnsShown);
    // The hidden column lies between the two visible ones: it can be brought back to the right of
    // column 0 or to the left of column 1, but there is nothing to the left of column 0.
    EXPECT_TRUE(table.CanShowColumnRight(0));
    EXPECT_TRUE(table.CanShowColumnLeft(1));
    EXPECT_FALSE(table.CanShowColumnLeft(0));
    table.ShowColumnRight(0);
    EXPECT_EQ(table.GetDataColumnCount(), 3);
    EXPECT_FALSE(table.CanShowColumnRight(0));
}

TEST_F(DBTableFixture, LineRecordsAnswerThroughTheFields)
{
    // The style code set here turns up as the cell's kind; without a handler the kind is 0, as the
    // power cell shows.
    name->OnGetTabCellStyle = [](TCustomQXField *, QChar &code) { code = QLatin1Char('-'); };
    // The third argument selects the part: 0 gives the data row with the index in the first
    // argument, 1 gives the header line.
    TCustomLineData *line = table.GetLineData(1, 8, 0, 20, 10, 500);
    ASSERT_EQ(line->CellCount(), 3);
    EXPECT_EQ(line->Cell(1)->GetKind(), 3); // coded "-"
    EXPECT_EQ(line->Cell(0)->GetKind(), 0);
    QVariant value;
    line->Cell(0)->GetValue(value);
    // The value comes as a number and not as the padded display text.
    EXPECT_DOUBLE_EQ(value.toDouble(), 10.0);
    EXPECT_EQ(line->Cell(0)->GetWidth(), 8);
    line = table.GetLineData(0, 8, 1, 20, 10, 500);
    EXPECT_EQ(line->MinPrnLines, 2);
    EXPECT_EQ(line->Cell(0)->GetDisplayText().trimmed(), QStringLiteral("Leistung"));
    EXPECT_EQ(line->Cell(0)->GetBackColor(), LineColors::clSilver);
    // The same green that the %G prefix stands for in the header text.
    EXPECT_EQ(line->Cell(1)->GetFontColor(), 0x008000u); // optional field
    // LineWidth is worked out here, so it has to run before the width is read.
    table.MeasureHeader();
    // Three column widths and the two separators between them: 25 characters.
    EXPECT_EQ(table.LineWidth, 8 + 10 + 5 + 2);
    name->OnGetTabCellStyle = nullptr;
}

TEST_F(DBTableFixture, EditorOptionsFollowTheField)
{
    qint32 maxLen = 0;
    quint16 style = 0;
    quint8 btn = 0;
    void *params = nullptr;
    table.GetCellEditOptions(0, 1, maxLen, style, btn, params);
    // Without a maximum length on the field, the limit is 0x8000, that is 32768 characters.
    EXPECT_EQ(maxLen, 0x8000);
    name->SetMaxLength(12);
    table.GetCellEditOptions(0, 1, maxLen, style, btn, params);
    EXPECT_EQ(maxLen, 12);
    name->SetReadOnly(true);
    // Cleared so that the bit tested below can come from the last call alone.
    style = 0;
    table.GetCellEditOptions(0, 1, maxLen, style, btn, params);
    // Bit 0x100 of the style marks the editor as read-only.
    EXPECT_TRUE(style & 0x100);
}

TEST_F(DBTableFixture, SpinStepsSnapToTheGridAndStopAtTheRange)
{
    // A step goes to the next multiple of 0.5 and does not add 0.5: 9.7 up gives 10 and not 10.2.
    // Empty text going up starts at the minimum 0. At 10 a further step up keeps the value and
    // beeps, and stepping down from 0.2 ends at 0 with a beep.
    const struct {
        const char *text;
        bool up;
        const char *result;
        bool beep;
    } cases[] = {{"", true, "0", false},      {"9.7", true, "10", false}, {"10", true, "10", true},
                 {"0.2", false, "0", true}, {"3", false, "2.5", false}};
    for (const auto &c : cases) {
        bool beeped = false;
        const QString result = table.SpinText(power, QString::fromUtf8(c.text), c.up, beeped);
        double value = 0;
        // The result is formatted the way a user would type it, so it is read back as a number
        // instead of being compared as text.
        ASSERT_TRUE(TryPlainTextToReal(result, value)) << c.text;
        EXPECT_DOUBLE_EQ(value, QString::fromUtf8(c.result).toDouble()) << c.text;
        EXPECT_EQ(beeped, c.beep) << c.text;
    }
}

TEST_F(DBTableFixture, TypingInTheWindowGoesThroughTheFieldAndUndoes)
{
    // The shell's styles module gives the not-required colour.
    const TVisualServices saved = VisualServices();
    // Visual services are global, so the copy is put back on leaving the scope, also after a
    // failed ASSERT.
    const auto restore = qScopeGuard([&saved] { VisualServices() = saved; });
    VisualServices().StyleColor = [](const QString &style) {
        // 0xEAFFEA is red 234, green 255, blue 234. Red and blue are equal, so the byte order of
        // the colour does not affect the pixel check below.
        return style == QStringLiteral("St_NotRequiredValue") ? 0xEAFFEAu : LineColors::clWindow;
    };
    // Needed for the Redo command at the end.
    table.SetRedoEnabled(true);
    TTab window;
    window.resize(400, 200);
    window.SetTabData(&table);
    window.show();
    QApplication::processEvents();
    // Optional fields are drawn on the not-required colour: a point of the name cell of the second
    // row past its text ("Küche", five of ten characters), whatever font draws it.
    const QImage before = window.viewport()->grab().toImage();
    // One line and a half below the header is the middle of the second row.
    const int y = window.GetHeaderHeight() + window.LineHeight + window.LineHeight / 2;
    // In characters: 8 for the power column, 1 for the separator and 7 into the name cell. "Küche"
    // takes five of those, so the point lies on plain background.
    const int x = (8 + 1 + 7) * window.CharWidth + window.CharWidth / 2;
    EXPECT_EQ(before.pixelColor(x, y), QColor(234, 255, 234));
    window.SetCurrentCell(0, 1);
    ASSERT_NE(window.Editor(), nullptr);
    // Pictures are saved when this variable names a folder; the checks do not depend on it.
    const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!dir.isEmpty())
        window.grab().save(dir + QStringLiteral("/record-table.png"));
    // Typing replaces the old text: the cell held "Bad" and ends up as "Flur", not as a mixture of
    // both.
    QTest::keyClicks(window.Editor(), QStringLiteral("Flur"));
    // Moving to the next row closes the entry and stores it through the field.
    QTest::keyClick(window.Editor(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(items[0].Name, QStringLiteral("Flur"));
    EXPECT_EQ(window.CurrentRow(), 1);
    // The spin button of the power cell steps the editor's text.
    window.SetCurrentCell(0, 0);
    ASSERT_NE(window.Editor(), nullptr);
    // The cell holds 9.7, so one step up snaps to 10.
    window.Editor()->UpButton();
    double stepped = 0;
    ASSERT_TRUE(TryPlainTextToReal(window.Editor()->GetText(), stepped));
    EXPECT_DOUBLE_EQ(stepped, 10.0);
    // A pull-down pick replaces the editor's text; help of the field inserts at the caret.
    name->OnPullDown = [](QObject *, TCustomQXField::TSetTextEvent setText, const QString &, int, int, int, int) {
        // The handler returns its choice through the callback, which sets the editor's text.
        setText(QStringLiteral("Wohnzimmer"));
    };
    window.SetCurrentCell(1, 1);
    ASSERT_NE(window.Editor(), nullptr);
    window.Editor()->PullDown();
    EXPECT_EQ(window.Editor()->GetText(), QStringLiteral("Wohnzimmer"));
    window.CloseEditor();
    window.ExecuteCommand(TTabCommand::Undo);
    // Undo and redo act on the item itself, and here on row 0 although the current cell is in row
    // 1.
    EXPECT_EQ(items[0].Name, QStringLiteral("Bad"));
    window.ExecuteCommand(TTabCommand::Redo);
    EXPECT_EQ(items[0].Name, QStringLiteral("Flur"));
}

TEST_F(DBTableFixture, PrintoutCarriesFieldCaptionsAndValues)
{
    // Running the tool with -v just shows whether it can be started. If it is absent or takes
    // longer than ten seconds, the test is skipped and does not fail.
    QProcess probe;
    probe.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
    if (!probe.waitForFinished(10000))
        GTEST_SKIP() << "pdftotext is not installed";
    table.SetTabTitle(QStringLiteral("Heizkörperliste"));
    TPageLayOut layout;
    layout.SetWaterMark(QStringLiteral("MUSTER"));
    TLinesPrintData printer;
    printer.SetLinesData(&table);
    printer.SetPageLayOut(&layout);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("radiators.pdf"));
    QPdfWriter writer(file);
    // The page layout sets the margins of the printout, so the writer must not add its own.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Print returns the numbers of the printed pages; the three rows fit on page 1. The file must
    // be complete at this point, because pdftotext reads it while the writer still exists.
    ASSERT_EQ(printer.Print(writer, TPrintJobOptions()), (std::vector<qint32>{1}));
    QProcess text;
    // The -layout option keeps the text in its place on the page, and the last "-" sends it to
    // standard output.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    text.waitForFinished(60000);
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    // Title, captions, cell values, page number and watermark: one or more samples of each part of
    // the page.
    for (const char *expected : {"Heizkörperliste", "Leistung", "Aktiv", "Küche", "Bad", "Seite 1", "MUSTER"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(DBTableFixture, MixedRowsTakeTheirOwnRecords)
{
    // A second record for rows of another kind; row 1 uses it in place of the main record.
    TQXDBRecord separator(&module);
    // GetMinPrnLines answers from this property: 0 counts as 1, while 5 and -1 are passed on as
    // they are.
    separator.setProperty("Tag", -1);
    record->setProperty("Tag", 0);
    TDBTabDataEx mixed;
    mixed.SetQXDBRecord(record);
    mixed.OnGetCount = [](QObject *, qint32 &count) { count = 3; };
    // Unlike the plain table, this one asks for record and object together, so the record can
    // change from row to row.
    mixed.OnGetRowRecordAndObject = [&](QObject *, qint32 row, TCustomQXDBRecord *&rec, TStreamableObject *&object) {
        rec = row == 1 ? static_cast<TCustomQXDBRecord *>(&separator) : record;
        object = row == 2 ? nullptr : &items[row];
    };
    EXPECT_TRUE(mixed.LinkRowRecord(0));
    EXPECT_EQ(mixed.QXDBRowRecord(), record);
    EXPECT_FALSE(mixed.LinkRowRecord(2)); // no object: not linked
    EXPECT_EQ(mixed.GetMinPrnLines(0), 1);
    EXPECT_EQ(mixed.GetMinPrnLines(1), -1);
    record->setProperty("Tag", 5);
    // The changed Tag shows at once, so the value is read on each call and not kept.
    EXPECT_EQ(mixed.GetMinPrnLines(0), 5);
    // The record belongs to the fixture and outlives this table, so the two are parted first.
    mixed.SetQXDBRecord(nullptr);
}

#include "DBTabDataTest.moc"

namespace {
// The number of pixels of a colour in an image.
int CountPixels(const QImage &image, QRgb colour)
{
    // Only exact matches count. Pixels blended at the edge of a smoothed glyph or letter are left
    // out, so callers compare against a threshold or zero.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

// A look-up column showing a glyph beside the caption of the item's kind.
struct KindColumn {
    explicit KindColumn(QObject &module, TQXDBRecord *record)
    {
        // Red on a blue frame: the bottom-left pixel is the glyph's transparent colour.
        glyph.fill(Qt::blue);
        {
            // The painter has a block of its own because it must be finished before the pixmap is
            // used. The 10 by 10 red square leaves a blue frame one pixel wide in the 12 by 12
            // glyph.
            QPainter painter(&glyph);
            painter.fillRect(1, 1, 10, 10, Qt::red);
        }
        kinds = new TLookUp(&module);
        // The last argument is the id that an item's Kind is matched with. This entry has a glyph,
        // the next one does not.
        kinds->AddNewItem(QStringLiteral("Flach"), QStringLiteral("F"), 1)->SetGlyph(&glyph);
        kinds->AddNewItem(QStringLiteral("Röhre"), QStringLiteral("R"), 2);
        field = new TPropertyLookUpField(&module);
        field->setObjectName(QStringLiteral("PF_Kind"));
        field->SetValuePropertyName(QStringLiteral("Kind"));
        field->SetTabCaption(QStringLiteral("Art"));
        field->SetTabDisplayLength(10);
        field->SetLookUp(kinds);
        field->SetDisplayStyle(TDisplayStyle::dsCaptionGlyph);
        // Joins after the fixture's three fields and so becomes column 3, with a width of 10.
        field->SetRecord(record);
    }
    QPixmap glyph{12, 12};
    TLookUp *kinds = nullptr;
    TPropertyLookUpField *field = nullptr;
};
} // namespace

TEST_F(DBTableFixture, LookUpCellsDrawTheirEntryAndFieldPaintersTakeOver)
{
    KindColumn kind(module, record);
    items[0].Kind = 1;
    items[1].Kind = 5; // not in the list
    // The table was given its record before this field joined, so it has to read the columns
    // again.
    table.Refresh();
    ASSERT_EQ(table.GetDataColumnCount(), 4);
    // Draws one look-up cell on a white image. The drawn flag reports whether the table painted
    // the cell itself; false leaves it to the caller's default drawing.
    auto draw = [this](qint32 row, bool &drawn) {
        QImage image(160, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        bool border = true;
        TPaintLineData data;
        drawn = table.DrawCell(painter, row, 3, 8, QRect(0, 0, 160, 24), 0, border, data);
        // Ended before the image is returned, since a painter must not be active on an image that
        // is handed on.
        painter.end();
        return image;
    };
    bool drawn = false;
    // The glyph has 100 red pixels; asking for more than 50 leaves room for scaling or clipping.
    EXPECT_GT(CountPixels(draw(0, drawn), qRgb(255, 0, 0)), 50); // the entry's glyph
    EXPECT_TRUE(drawn);
    draw(1, drawn);
    EXPECT_FALSE(drawn); // a value outside the list leaves the default drawing
    int painted = 0;
    kind.field->OnDraw = [&painted](TCustomQXField *, QPainter &, const QRect &, quint16, bool &useDefault) {
        ++painted;
        // Clearing the flag suppresses the table's own drawing, so the red glyph disappears and
        // yet the cell counts as drawn.
        useDefault = false;
    };
    EXPECT_EQ(CountPixels(draw(0, drawn), qRgb(255, 0, 0)), 0);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(painted, 1);
    // The handler refers to a local counter, and the screenshot below should show the normal
    // drawing.
    kind.field->OnDraw = nullptr;
    const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!dir.isEmpty()) {
        TTab window;
        window.resize(420, 160);
        window.SetTabData(&table);
        window.show();
        QApplication::processEvents();
        window.grab().save(dir + QStringLiteral("/record-lookup-table.png"));
    }
}

TEST_F(DBTableFixture, GridDrawsHeaderAndRowsAndAnswersItsExtent)
{
    KindColumn kind(module, record);
    items[0].Kind = 2;
    table.Refresh();
    QImage image(360, 140, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(11);
    painter.setFont(font);
    // Just the top left corner is given; DrawGrid fills in the extent it has used.
    QRect rect(10, 10, 0, 0);
    // 8 is the width of a character and 18 the height of a line, as the sums below show.
    table.DrawGrid(painter, rect, 8, 12, 18);
    painter.end();
    // The four column widths make 33 characters, so the right edge is at 10 + 264 = 274. Here no
    // separators are added, unlike in LineWidth.
    EXPECT_EQ(rect.right(), 10 + 8 * (8 + 10 + 5 + 10));
    // Five lines of 18 end at 100. The border points checked next follow the same sums: x = 74 is
    // the right edge of the power column and y = 46 the bottom of the header.
    EXPECT_EQ(rect.bottom(), 10 + 18 * (2 + 3)); // caption and units lines, three rows
    // The frame closes on the left and top; every cell has its right and bottom border.
    for (const QPoint p : {QPoint(10, 50), QPoint(200, 10), QPoint(10 + 8 * 8, 40), QPoint(100, 10 + 18 * 2)})
        EXPECT_EQ(image.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
    // Five pixels past the right edge the image is still white, so nothing is drawn outside the
    // reported extent there.
    EXPECT_EQ(image.pixel(rect.right() + 5, 40), qRgb(255, 255, 255));
    const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!dir.isEmpty())
        image.save(dir + QStringLiteral("/record-grid.png"));
}
