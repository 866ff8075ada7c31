/*
 * Checks how project modules present their items: the items behind drawn objects, the default
 * items by kind and category, hints and record texts, item numbers, and a document's diagnostics
 * call-backs. In the drawn-item tests a module's table finds its rows through fake drawing
 * objects, and cell events travel back to those objects, which record them. The default-item tests
 * fill lookups and then call a sync step that rebuilds the rows. Services and hooks are global
 * tables, so tests replace entries in them and put the earlier ones back.
 */
#include "MessageCapture.h"
#include "ProjectTestItems.h"
#include "TestSupport.h"

#include "lib/collections/IntSets.h"
#include "lib/streams/ObjectStream.h"
#include "project/ProjectHooks.h"
#include "project/document/CustomDat.h"
#include "project/items/ResProjectItem.h"
#include "project/parts/CustomDatItemWithLabelStyles.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/fields/StringFields.h"
#include "records/groups/RecordsGroups.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"

#include <QImage>
#include <QPainter>

namespace {

// A drawing object showing a project item, recording what the module asks of it.
class TFakeDrawnObject : public TProjectDrawnObject {
public:
    explicit TFakeDrawnObject(TDatProjectItem *item, double x = 0, double y = 0) : Item(item), X(x), Y(y) {}
    TDatProjectItem *GetProjectItem() const override { return Item; }
    double DisplayX() const override { return X; }
    double DisplayY() const override { return Y; }
    QString LayerNameAndState() const override { return QStringLiteral("Rohre (sichtbar)"); }
    // Undo steps and cell changes go into one list, so a test sees their order as well as their
    // content.
    void RecordUndoStep() override { Calls << QStringLiteral("undo"); }
    void SetCellText(qint32 col, const QString &text, bool insertMode, bool overwriteMode) override
    {
        Calls << QStringLiteral("cell %1 %2 %3 %4").arg(col).arg(text).arg(insertMode).arg(overwriteMode);
    }
    TDatProjectItem *Item;
    double X, Y;
    QStringList Calls;
};

// Drawn items shown by their symbol.
class TDrawnModule : public TDM_CustomDatForGraphItem {
public:
    TDrawnModule()
    {
        Symbol = new TPropertyStringField(this);
        Symbol->SetValuePropertyName(QStringLiteral("D_DisplaySymbol"));
        Symbol->SetRecord(R_Item);
        // Comes after the field has been attached to the record; the cell-marking test relies on
        // the field having a draw handler from here on.
        InstallItemCellPainter();
    }
    TPropertyStringField *Symbol = nullptr;
};

class DrawnItemsTest : public ::testing::Test {
protected:
    DrawnItemsTest()
    {
        ProjectItemServices().NewLabelStyleItem = [](TCustomCat *, TCustomQXDBRecord *) -> TCatItem * {
            return new TFakeCatItem();
        };
        // The symbols are out of alphabetical order, so a sorted table and an unsorted one can be
        // told apart.
        for (const char *symbol : {"C", "A", "B"}) {
            Items.push_back(std::make_unique<TTestInstItem>());
            Items.back()->SetD_DisplaySymbol(QString::fromLatin1(symbol));
            Objects.push_back(std::make_unique<TFakeDrawnObject>(Items.back().get()));
            Module.AddDrawnItem(Objects.back().get());
        }
    }
    // A test may leave the record linked to one of the items; the link is removed while the record
    // and the items still exist.
    ~DrawnItemsTest() override { Module.R_Item->LinkObjectSilently(nullptr); }

    QStringList RowSymbols()
    {
        QStringList symbols;
        // Goes through RowObject, so the list shows the table's current order. A row without an
        // item gives "-" instead of dropping out, which keeps the positions.
        for (int row = 0; row < Module.TD_Items->GetRowCount(); ++row) {
            auto *item = dynamic_cast<TDatProjectItem *>(Module.TD_Items->RowObject(row));
            symbols << (item ? item->GetD_DisplaySymbol() : QStringLiteral("-"));
        }
        return symbols;
    }

    // Members are destroyed in reverse order: the module goes first, then the objects, then the
    // items they point to, and the services last.
    TServicesScope Services;
    std::vector<std::unique_ptr<TTestInstItem>> Items;
    std::vector<std::unique_ptr<TFakeDrawnObject>> Objects;
    TDrawnModule Module;
};

TEST_F(DrawnItemsTest, TheTableShowsTheItemsOfTheDrawnObjectsAndSortsThemByTheKey)
{
    EXPECT_EQ(RowSymbols(), QStringList({"C", "A", "B"}));
    Module.TD_Items->SetCompareKey(0);  // no change of key: nothing happens
    EXPECT_EQ(RowSymbols(), QStringList({"C", "A", "B"}));
    // Leaving key 0 for -1 keeps the order. Coming back to 0 is a real change, so the rows are
    // sorted and the table is reset.
    const int resets = Module.TD_Items->ResetCount();
    Module.TD_Items->SetCompareKey(-1);
    EXPECT_EQ(RowSymbols(), QStringList({"C", "A", "B"}));
    Module.TD_Items->SetCompareKey(0);
    EXPECT_EQ(RowSymbols(), QStringList({"A", "B", "C"}));
    EXPECT_GT(Module.TD_Items->ResetCount(), resets);

    // An object that is gone shows no item and sorts last.
    Objects[1].reset();
    // Objects[1] belonged to "A", which had been sorted into the first row. Its entry stays in the
    // list, hence the count of 3 and the "-" in front. The direct call to the key handler then
    // sorts again, though the key is 0 already.
    EXPECT_EQ(Module.DrawnItemCount(), 3);
    EXPECT_EQ(RowSymbols(), QStringList({"-", "B", "C"}));
    Module.TD_ItemsCompareKeyChange(0);
    EXPECT_EQ(RowSymbols(), QStringList({"B", "C", "-"}));
}

TEST_F(DrawnItemsTest, EnteringACellMakesItsObjectCurrentAndAChangedCellGoesToTheObject)
{
    TProjectDrawnObject *current = nullptr;
    // The service set below captures the local variable above. This guard is declared after that
    // variable, so the earlier service is back before the variable goes.
    const TScopedValue restoreCurrent(ProjectItemServices().MakeEditorObjectCurrent);
    ProjectItemServices().MakeEditorObjectCurrent = [&current](TProjectDrawnObject *object) { current = object; };
    Module.TD_ItemsCellEnter(1);
    EXPECT_EQ(current, Objects[1].get());
    Module.TD_ItemsCellEnter(7);
    EXPECT_EQ(current, Objects[1].get());

    Module.TD_ItemsChangeCell(2, 4, QStringLiteral("DN20"), true, false);
    // The undo step is recorded before the text is written, so that it can hold the old state. The
    // arguments true and false arrive as insert mode 1 and overwrite mode 0.
    EXPECT_EQ(Objects[2]->Calls, QStringList({"undo", "cell 4 DN20 1 0"}));
    Module.TD_ItemsChangeCell(9, 0, QStringLiteral("x"), false, false);  // past the rows: nothing
    EXPECT_TRUE(Objects[0]->Calls.isEmpty());
}

TEST_F(DrawnItemsTest, TheItemTableForwardsItsCellEventsToTheModule)
{
    EXPECT_EQ(Module.TD_Items->TabTitle(), QStringLiteral("Dane - "));
    EXPECT_TRUE(Module.TD_Items->SortEnabled);
    EXPECT_FALSE(Module.TD_Items->ShowUnits());
    TProjectDrawnObject *current = nullptr;
    const TScopedValue restoreCurrent(ProjectItemServices().MakeEditorObjectCurrent);
    ProjectItemServices().MakeEditorObjectCurrent = [&current](TProjectDrawnObject *object) { current = object; };
    Module.TD_Items->EnterRowCell(2, 0);
    EXPECT_EQ(current, Objects[2].get());

    // Bit 0x10 turns on insert mode and bit 0x20 overwrite mode; 0x01 leads to overwrite mode as
    // well. With no bit set both arrive as 0.
    const struct {
        quint8 flags;
        const char *call;
    } cases[] = {{0, "cell 0 X1 0 0"}, {0x10, "cell 0 X1 1 0"}, {0x20, "cell 0 X1 0 1"}, {0x01, "cell 0 X1 0 1"}};
    for (const auto &c : cases) {
        Objects[1]->Calls.clear();
        Module.TD_Items->MultiEventFlags = c.flags;
        Module.TD_Items->OnChangeCell(Module.TD_Items, 1, 0, QStringLiteral("A"), QStringLiteral("X1"),
                                      QStringLiteral("X1"));
        EXPECT_EQ(Objects[1]->Calls, QStringList({"undo", QString::fromLatin1(c.call)})) << int(c.flags);
    }
    Module.TD_Items->MultiEventFlags = 0;
}

TEST_F(DrawnItemsTest, CellsOfTheEditorsObjectsAreMarkedUnlessSelectedOrFocused)
{
    TProjectDrawnObject *current = Objects[0].get();
    TProjectDrawnObject *other = nullptr;
    int marks = 0;
    auto &services = ProjectItemServices();
    services.EditorCurrentObject = [&current] { return current; };
    services.EditorOtherObject = [&other] { return other; };
    services.PaintEditorSelectionMarking = [&marks](QPainter &, const QRect &) { ++marks; };
    ASSERT_TRUE(bool(Module.Symbol->OnDraw));

    QImage image(40, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    // The handler is given the field and not the item, so the record has to be linked to the item
    // before the call. The return value tells whether the normal drawing should still follow.
    auto draw = [&](TDatProjectItem *linked, quint16 state) {
        Module.R_Item->LinkObjectSilently(linked);
        bool useDefault = true;
        Module.Symbol->OnDraw(Module.Symbol, painter, QRect(0, 0, 40, 20), state, useDefault);
        return useDefault;
    };
    struct Case {
        int item;
        quint16 state;
        bool marked;
    };
    // Items 0 and 2 now belong to the editor's current and other object, item 1 to neither.
    // Marking replaces the normal drawing, so a marked cell expects useDefault to come back false;
    // the selected and focused states keep item 0 unmarked.
    other = Objects[2].get();
    for (const Case &c : {Case{0, 0, true}, Case{2, 0, true}, Case{1, 0, false},
                          Case{0, TDM_CustomDatForGraphItem::KCellSelected, false},
                          Case{0, TDM_CustomDatForGraphItem::KCellFocused, false}}) {
        marks = 0;
        EXPECT_EQ(draw(Items[size_t(c.item)].get(), c.state), !c.marked) << c.item << " " << c.state;
        EXPECT_EQ(marks, c.marked ? 1 : 0);
    }
    EXPECT_TRUE(draw(nullptr, 0));
}

TEST_F(DrawnItemsTest, TheSelectionSourceListsEachDrawnItemOnceAndSkipsGoneObjects)
{
    Items[0]->SetTyp(4);
    Items[1]->SetTyp(5);
    Items[2]->SetTyp(4);
    // Item 2 had the symbol "B"; now it equals item 0, with type 4 and symbol "C".
    Items[2]->SetD_DisplaySymbol(QStringLiteral("C"));
    // A second object of the first item.
    Objects.push_back(std::make_unique<TFakeDrawnObject>(Items[0].get()));
    Module.AddDrawnItem(Objects.back().get());
    // Four objects are in the list, but two share item 0 and a third shows an equal item, so two
    // entries remain.
    const TCatLookUp::TDefaultTypeSource source = Module.DrawnItemsSource();
    const auto listed = [&source] {
        QStringList entries;
        for (const TCatLookUp::TDefaultTypeItem &entry : source())
            entries << QStringLiteral("%1 %2").arg(entry.ExtType).arg(entry.DisplaySymbol);
        return entries;
    };
    // The third item equals the first in type and symbol.
    EXPECT_EQ(listed(), QStringList({"4 C", "5 A"}));
    Objects[1].reset();
    EXPECT_EQ(listed(), QStringList({"4 C"}));
    // The source reads the list when asked.
    Module.ClearDrawnItems();
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(DrawnItemsTest, ClearingEmptiesTheDrawnItemsAndSetsTheDrawingNumber)
{
    // The two ways of clearing differ in the drawing number they leave: ClearDrawnItems sets 0,
    // ClearItems sets UndefInt.
    Module.SetDrawingNumber(4);
    Module.ClearDrawnItems();
    EXPECT_EQ(Module.DrawnItemCount(), 0);
    EXPECT_EQ(Module.DrawingNumber(), 0);
    Module.AddDrawnItem(Objects[0].get());
    Module.ClearItems();
    EXPECT_EQ(Module.DrawnItemCount(), 0);
    EXPECT_EQ(Module.DrawingNumber(), UndefInt);
}

TEST_F(DrawnItemsTest, TheRecordOfTheItemsAnswersItsDataAndInstallationItem)
{
    EXPECT_EQ(Module.DataItemOfRecord(), nullptr);
    Module.R_Item->LinkObjectSilently(Items[0].get());
    EXPECT_EQ(Module.DataItemOfRecord(), Items[0].get());
    EXPECT_EQ(Module.InstItemOfRecord(), Items[0].get());
    // The record has an object here, and still both queries answer null, because a plain project
    // item does not qualify. Callers must expect null for a linked record too.
    TTestProjectItem plain;
    Module.R_Item->LinkObjectSilently(&plain);
    EXPECT_EQ(Module.DataItemOfRecord(), nullptr);
    EXPECT_EQ(Module.InstItemOfRecord(), nullptr);
    // The second record's links go on to the item record.
    Module.R_ItemStoreTxt->LinkObjectF(Items[1].get());
    EXPECT_EQ(Module.R_Item->LinkedObject(), Items[1].get());
}

// ------------------------------------------------------------------ default items

class TSelectingCat : public TCustomCat {
public:
    // Plays the selection dialog: it notes the kinds it was offered and returns Answer at once. An
    // empty Answer acts like a cancelled dialog, since the call then returns false.
    bool ExecuteSelectDlg(const QString &text, const TIntSet *ids, QString &result, qint32, qint32,
                          const QStringList *) override
    {
        Offered.clear();
        Restricted = ids != nullptr;
        // The last probe is kind 2 with the bit 0x4000 added. It shows whether offering 2 also
        // lets this variant through, which the pull-down test expects not to happen.
        for (qint32 kind : {1, 2, 3, 2 | 0x4000})
            if (ids && ids->Contains(kind))
                Offered << kind;
        result = Answer;
        return !Answer.isEmpty();
    }
    QList<qint32> Offered;
    bool Restricted = false;
    QString Answer = QStringLiteral("P7");
};

TEST(DefaultItemsTableTest, RowsSortByTheKeyUntilTheItemsAreSyncedAgain)
{
    TKindsModule module;
    auto *symbol = new TPropertyStringField(&module);
    symbol->SetValuePropertyName(QStringLiteral("D_Remarks"));
    symbol->SetRecord(module.R_DefItemsTyp);
    const QStringList remarks = {QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")};
    for (int i = 0; i < 3; ++i)
        module.DefaultItem(i)->SetD_Remarks(remarks[i]);
    const int column = module.R_DefItemsTyp->ShownIndexOfField(symbol);
    // The index serves as the sort key below and must not be negative, since the key -1 leaves the
    // rows as they are.
    ASSERT_GE(column, 0);
    auto order = [&module] {
        QStringList texts;
        for (TDatProjectItem *item : module.TableRows())
            texts << item->GetD_Remarks();
        return texts;
    };
    module.TD_DefItemsTyp->SetCompareKey(column);
    EXPECT_EQ(order(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(module.DefItemsTypCompareKey(), column);
    module.TD_DefItemsTypCompareKeyChange(-1);
    EXPECT_EQ(order(), QStringList({"a", "b", "c"}));
    // The sync puts the rows back into the order of the default items and sets the key to 0 in
    // both the table and the module, although the rows are not sorted by column 0.
    module.SyncDefaultItems();
    EXPECT_EQ(order(), QStringList({"c", "a", "b"}));
    EXPECT_EQ(module.TD_DefItemsTyp->GetCompareKey(), 0);
    EXPECT_EQ(module.DefItemsTypCompareKey(), 0);
}

TEST(DefaultItemsTableTest, CategoryRowsGiveTheirRecordsAndTheHeaderCaption)
{
    TKindsModule module;
    auto *heating = new TLookUp(&module);
    heating->SetCaption(QStringLiteral("!BHeizkörper!b"));
    heating->AddNewItem(QStringLiteral("Typ 1"), QStringLiteral("T1"), 1);
    auto *other = new TLookUp(&module);
    other->SetCaption(QStringLiteral("Andere"));
    other->AddNewItem(QStringLiteral("Typ 3"), QStringLiteral("T3"), 3);
    heating->SetLookUpGroup(module.LUpG_DefCategoryItems);
    other->SetLookUpGroup(module.LUpG_DefCategoryItems);
    module.SyncDefaultItems();
    // Two categories give five rows: header and item of the first, a blank row, then header and
    // item of the second. No blank row follows the last one.
    ASSERT_EQ(module.CategoryRows().size(), 5);

    struct Case {
        int row;
        TCustomQXDBRecord *record;
        TDatProjectItem *object;
        QString caption;
    };
    // The caption field keeps its text between calls, so the order of the cases matters. Row 9
    // does not exist and gets neither record nor object, yet the caption is still "Andere" from
    // row 4.
    for (const Case &c : {Case{0, module.R_DefCategoryItemsTypHeader, nullptr, QStringLiteral("!BHeizkörper!b")},
                          Case{1, module.GR_DefCategoryItemsTyp, module.FindDefaultItem(1), QStringLiteral("!BHeizkörper!b")},
                          Case{2, module.R_DefCategoryItemsTypHeader0, nullptr, QStringLiteral("!BHeizkörper!b")},
                          Case{3, module.R_DefCategoryItemsTypHeader, nullptr, QStringLiteral("Andere")},
                          Case{4, module.GR_DefCategoryItemsTyp, module.FindDefaultItem(3), QStringLiteral("Andere")},
                          Case{9, nullptr, nullptr, QStringLiteral("Andere")}}) {
        TCustomQXDBRecord *record = nullptr;
        TStreamableObject *object = nullptr;
        module.TD_DefCategoryItemsTypGetRowRecordAndObject(c.row, record, object);
        EXPECT_EQ(record, c.record) << c.row;
        EXPECT_EQ(object, c.object) << c.row;
        EXPECT_EQ(module.PF_DefcategoryItemCaption->GetText(), c.caption) << c.row;
    }

    // The caption is painted with the larger font, and the painter's font comes back.
    QImage image(300, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    module.PF_DefcategoryItemCaptionDraw(painter, QRect(0, 0, 300, 40));
    EXPECT_EQ(painter.font().pointSize(), 10);
    // Painting is ended before the pixels are read. One pixel that is not white then proves that
    // the caption was drawn.
    painter.end();
    bool inked = false;
    for (int y = 0; y < 40 && !inked; ++y)
        for (int x = 0; x < 300 && !inked; ++x)
            inked = image.pixel(x, y) != QColor(Qt::white).rgb();
    EXPECT_TRUE(inked);
}

TEST(DefaultItemsTableTest, TheGroupedTableShowsCategoryRowsAcrossTheWholeTable)
{
    TKindsModule module;
    auto *heating = new TLookUp(&module);
    heating->SetCaption(QStringLiteral("Heizkörper"));
    heating->AddNewItem(QStringLiteral("Typ 1"), QStringLiteral("T1"), 1);
    auto *other = new TLookUp(&module);
    other->SetCaption(QStringLiteral("Andere"));
    other->AddNewItem(QStringLiteral("Typ 3"), QStringLiteral("T3"), 3);
    heating->SetLookUpGroup(module.LUpG_DefCategoryItems);
    other->SetLookUpGroup(module.LUpG_DefCategoryItems);
    module.PF_DefTyp->SetTabDisplayLength(12);
    module.PF_DefSymbol->SetTabDisplayLength(20);
    module.SyncDefaultItems();
    TDBTabDataEx &table = *module.TD_DefCategoryItemsTyp;
    EXPECT_EQ(table.QXDBRecord(), module.GR_DefCategoryItemsTyp);
    EXPECT_EQ(module.R_DefCategoryItemsTypHeader->ColumnSpan(), module.DefCategoryHeaderSpan());
    EXPECT_EQ(module.R_DefCategoryItemsTypHeader0->ColumnSpan(), module.DefCategoryHeaderSpan());
    ASSERT_EQ(table.GetRowCount(), 5);
    // The header is measured before LineWidth is read. Rows of a single cell take the larger of
    // that width and the header span.
    table.MeasureHeader();
    const qint32 width = qMax(table.LineWidth, module.DefCategoryHeaderSpan());
    const QString separator(QChar(0x00A6));
    const qint32 columns = module.GR_DefCategoryItemsTyp->GetShownCount();
    ASSERT_GT(columns, 1);
    // Header and blank rows are one cell as wide as the table; item rows have every column.
    const struct {
        int row;
        int cells;
        const char *contains;
    } cases[] = {{0, 1, "Heizkörper"}, {1, columns, ""}, {2, 1, ""}, {3, 1, "Andere"}, {4, columns, ""}};
    for (const auto &c : cases) {
        QString text;
        table.GetRowText(c.row, text);
        // Separators stand between cells, so n of them mean n + 1 cells; a header row has none and
        // counts as 1.
        EXPECT_EQ(text.count(separator) + 1, c.cells) << c.row;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.contains))) << c.row;
        if (c.cells == 1) {
            EXPECT_EQ(text.size(), width) << c.row;
        }
        // The laid-out line has to agree with the text form: the same number of cells, and a
        // single cell as wide as the table.
        TCustomLineData *line = table.GetLineData(c.row, 8, 0, 16, 100, 1000);
        ASSERT_EQ(line->CellCount(), c.cells) << c.row;
        if (c.cells == 1) {
            EXPECT_EQ(line->Cell(0)->GetWidth(), width) << c.row;
        }
    }
}

TEST(DefaultItemsTableTest, ThePullDownOffersOnlyTheKindOfTheCurrentItem)
{
    TKindsModule module;
    TSelectingCat cat;
    QString chosen;
    auto setText = [&chosen](const QString &text) { chosen = text; };
    EXPECT_FALSE(module.PF_DefSymbolPullDown(setText, QString()));  // no catalogue
    module.PF_DefSymbol->SetCat(&cat);

    module.R_DefItemsTyp->LinkObjectSilently(module.FindDefaultItem(2));
    EXPECT_TRUE(module.PF_DefSymbolHelp(setText, QString()));
    EXPECT_TRUE(cat.Restricted);
    EXPECT_EQ(cat.Offered, QList<qint32>({2}));
    EXPECT_EQ(chosen, QStringLiteral("P7"));

    // Without a current item there is no kind to restrict to, so the dialog gets a null set. The
    // empty answer makes the call return false, and chosen stays empty.
    module.R_DefItemsTyp->LinkObjectSilently(nullptr);
    cat.Answer.clear();
    chosen.clear();
    EXPECT_FALSE(module.PF_DefSymbolPullDown(setText, QString()));
    EXPECT_FALSE(cat.Restricted);
    EXPECT_TRUE(chosen.isEmpty());
    // The catalogue is declared after the module and so is destroyed before it; the field has to
    // let go of it here.
    module.PF_DefSymbol->SetCat(nullptr);
}

// ------------------------------------------------------------------ hints, record texts, numbering

TEST(ProjectItemTextsTest, TheHintOfADrawnItemNamesItsPlaceAndLayer)
{
    TTestProjectItem item;
    item.SetD_DisplaySymbol(QStringLiteral("HK1"));
    TFakeDrawnObject object(&item, 12345, -250);
    // Coordinates are shown divided by 100, with a decimal comma: 12345 becomes 123,45 and -250
    // becomes -2,50. Place and layer follow the plain hint after an empty line.
    EXPECT_EQ(item.BuildDrawnItemHint(&object, 0),
              QStringLiteral("\r\nSymbol: !BHK1!b\r\n\r\nX=123,45\r\nY=-2,50\r\nEbene:  !BRohre (sichtbar)!b"));
    EXPECT_EQ(item.BuildItemHint(0), QStringLiteral("\r\nSymbol: !BHK1!b"));
    TResProjectItem result;
    EXPECT_EQ(result.BuildDrawnItemHint(&object, 0),
              QStringLiteral("\r\nSymbol: !B!b\r\n\r\nX=123,45\r\nY=-2,50\r\nEbene:  !BRohre (sichtbar)!b"));
}

// A data and a result item whose record texts come from a record of three fields.
class TRecordItem : public TTestProjectItem {
public:
    TCustomQXDBRecord *GetTextRecord() const override { return Record; }
    TCustomQXDBRecord *Record = nullptr;
};

class TRecordResult : public TResProjectItem {
public:
    TCustomQXDBRecord *GetTextRecord() const override { return Record; }
    TCustomQXDBRecord *Record = nullptr;
};

TEST(ProjectItemTextsTest, RecordTextsChooseTheirFieldsByFlag)
{
    QObject owner;
    auto *record = new TQXDBRecord(&owner);
    record->setObjectName(QStringLiteral("R_Text"));
    int fields = 0;
    auto addField = [&](const QString &property, quint8 exportOptions, bool columnVisible) {
        auto *field = new TPropertyStringField(&owner);
        field->setObjectName(QStringLiteral("PF_%1").arg(++fields));
        field->SetValuePropertyName(property);
        field->SetExportOptions(exportOptions);
        field->SetColumnVisible(columnVisible);
        field->SetRecord(record);
    };
    addField(QStringLiteral("D_DisplaySymbol"), 0x02, true);
    addField(QStringLiteral("D_Remarks"), 0x08, false);
    // Carries both 0x02 and 0x08, so it appears beside the first field under flag 1 and beside the
    // second under flag 3. Its text is "S" as well, since it shows the same symbol.
    addField(QStringLiteral("DisplaySymbol"), 0x0A, true);
    TRecordItem item;
    item.Record = record;
    item.SetD_DisplaySymbol(QStringLiteral("S"));
    item.SetD_Remarks(QStringLiteral("R"));
    TTestProjectItem other;
    // The record starts out linked to a different item, so the test can see that building a text
    // borrows the record and gives it back.
    record->LinkObjectSilently(&other);

    // The texts start with '#', the record key and ';'. Flags that choose no field, such as 2 and
    // 8, give this head alone, while an item without a record gives an empty text.
    const QString head = QLatin1Char('#') + IntToShortText(record->GetRecordKey()) + QLatin1Char(';');
    EXPECT_EQ(item.GetRecordText(), head + QStringLiteral("S;S;"));
    struct Case {
        qint32 flag;
        QString fields;
    };
    for (const Case &c : {Case{0, QStringLiteral("S;R;S;")}, Case{1, QStringLiteral("S;S;")},
                          Case{3, QStringLiteral("R;S;")}, Case{2, QString()}, Case{8, QString()},
                          Case{-4, QStringLiteral("S;R;S;")}})
        EXPECT_EQ(item.GetRecordTextOfKind(c.flag), head + c.fields) << c.flag;
    // The record goes back to its own item.
    EXPECT_EQ(record->LinkedObject(), &other);
    TRecordItem bare;
    EXPECT_TRUE(bare.GetRecordTextOfKind(1).isEmpty());

    TRecordResult result;
    result.Record = record;
    EXPECT_EQ(result.GetRecordTextOfKind(8), head);
    EXPECT_TRUE(result.GetRecordText().startsWith(head));
    EXPECT_NE(result.GetRecordText(), head);
    // The linked item is declared after owner and so goes before the record does; the link is
    // dropped first.
    record->LinkObjectSilently(nullptr);
}

TEST(InstallationItemTest, TheNextItemNumberAdvancesTheLastDigitRun)
{
    // The step is 100 on the last run of digits: "1" becomes 1 + 100 = "101" and "10" becomes
    // "110". "A" has no digits, so the 100 is put in front of it.
    struct Case {
        qint32 number;
        QString next;
    };
    // Base-36 texts: "1" -> "101", "A" (no digits) -> "100A", "10" -> "110"; an undefined number stays.
    for (const Case &c : {Case{1, QStringLiteral("101")}, Case{10, QStringLiteral("100A")},
                          Case{36, QStringLiteral("110")}, Case{UndefInt, QString()}}) {
        TTestInstItem item;
        item.SetItemNo(c.number);
        item.RenumberItem();
        EXPECT_EQ(item.GetItemNoStr(), c.next) << c.number;
    }
}

// An item that offers a selection to the items that belong to it.
class TOfferingItem : public TTestInstItem {
public:
    TCustomLookUp *SelectionLookUpFor(const TCustomDatInstItem *asker) const override
    {
        Asker = asker;
        return LookUp;
    }
    const TIntSet *SelectionTypesFor(const TCustomDatInstItem *) const override { return &Types; }
    QObject *SelectionObjectFor(const TCustomDatInstItem *) const override { return LookUp; }
    mutable const TCustomDatInstItem *Asker = nullptr;
    TCustomLookUp *LookUp = nullptr;
    TIntSet Types;
};

TEST(InstallationItemTest, SelectionQueriesAskTheLinkedItemForTheAskingItem)
{
    TLookUp lookUp;
    TOfferingItem owner;
    owner.LookUp = &lookUp;
    TTestInstItem body;
    EXPECT_EQ(body.GetSelectionLookUp(), nullptr);
    EXPECT_EQ(body.GetSelectionTypes(), nullptr);
    EXPECT_EQ(body.GetSelectionObject(), nullptr);
    // From here the queries go to the owner and pass the asking item along, so an owner can answer
    // each one differently. The link works one way: the owner gains no selection from it.
    body.SetLinkedInstItem(&owner);
    EXPECT_EQ(body.GetSelectionLookUp(), &lookUp);
    EXPECT_EQ(owner.Asker, &body);
    EXPECT_EQ(body.GetSelectionTypes(), &owner.Types);
    EXPECT_EQ(body.GetSelectionObject(), &lookUp);
    EXPECT_EQ(owner.GetSelectionLookUp(), nullptr);  // the owner itself links to nothing

    // Pipe-run values and the pipe answer nothing in the base.
    body.SetScratchReal(3, 7.5);
    body.SetScratchInt(4);
    // 7.5 and 4 were accepted without effect; the getters still answer 0.
    EXPECT_EQ(body.GetScratchReal(3), 0);
    EXPECT_EQ(body.GetScratchInt(), 0);
    EXPECT_EQ(body.GetPipe(), nullptr);
}

// ------------------------------------------------------------------ the document's diagnostics hooks

class THookedDocument : public TDM_CustomDat {
public:
    void ErrorRowEntered(QObject *list, const TErrorItem *item) override { Calls << QStringLiteral("row"); }
    void GoToErrorItem(QObject *list, const TErrorItem *item) override { Calls << QStringLiteral("go"); }
    QStringList Calls;
};

TEST(DocumentErrorListTest, TheDiagnosticsListCallsTheDocumentWhileItLives)
{
    // Keeps a copy of the hooks and puts it back at the end of the test, because the hook
    // installed below refers to local variables.
    const TScopedValue restoreSaved(ProjectHooks());
    TErrorListCallback rowEntered, goToItem;
    int installs = 0;
    ProjectHooks().InstallErrorListCallbacks = [&](TErrorListCallback row, TErrorListCallback go) {
        ++installs;
        rowEntered = std::move(row);
        goToItem = std::move(go);
    };
    {
        THookedDocument document;
        ASSERT_TRUE(rowEntered && goToItem);
        rowEntered(nullptr, nullptr);
        goToItem(nullptr, nullptr);
        goToItem(nullptr, nullptr);
        EXPECT_EQ(document.Calls, QStringList({"row", "go", "go"}));
    }
    // One install comes from the document's construction, the second from its end, which hands
    // over empty call-backs. Otherwise the list would go on calling a destroyed document.
    EXPECT_EQ(installs, 2);
    EXPECT_FALSE(rowEntered);
    EXPECT_FALSE(goToItem);
    {
        // An older document that goes leaves the newer one's call-backs in place.
        auto older = std::make_unique<THookedDocument>();
        // The newer document has replaced the call-backs of the older one. If the older one
        // emptied them regardless when it goes, the newer would receive no more events.
        THookedDocument newer;
        older.reset();
        ASSERT_TRUE(goToItem);
        goToItem(nullptr, nullptr);
        EXPECT_EQ(newer.Calls, QStringList({"go"}));
    }
}

} // namespace
