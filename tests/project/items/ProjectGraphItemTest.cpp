/*
 * Checks drawn installation items from two sides: what they write to a stream, and how they work
 * with the drawing objects linked to them. The stream tests store an item, rewind, and compare
 * either the raw fields or a second item loaded from the same bytes. The drawing tests hand
 * heap-allocated fake objects to an item, which passes symbol changes and heights on to them and
 * frees those it still holds when it is destroyed.
 */
#include "LevelDrawnObject.h"
#include "ProjectTestItems.h"
#include "TestSupport.h"
#include "lib/streams/ObjectStream.h"
#include "project/items/DatProjectGraphItem.h"

namespace {

const QChar KCode1(u'\x01');

// The record of a project item as the stream holds it: symbol, type, state, remarks.
struct TStoredItem {
    QString Symbol;
    qint32 Typ = 0;
    quint8 State = 0;
    QString Remarks;
};

// The calls follow the order in which Store writes the fields, so they cannot be rearranged.
// Reading starts at the current position, which callers first set back to 0, and stops after the
// remarks.
TStoredItem ReadStored(TObjectStream &stream)
{
    TStoredItem stored;
    stored.Symbol = stream.ReadString();
    stored.Typ = stream.ReadInteger();
    stored.State = stream.ReadByte();
    stored.Remarks = stream.ReadString();
    return stored;
}

TEST(ProjectGraphItemTest, TheIdentifierIsWrittenBehindCode1InTheRemarksAndReadFromEitherText)
{
    struct Case {
        QString symbol, remarks, identifier, storedRemarks;
    };
    // Remarks x with identifier A are stored as x, code 1, A. Without an identifier no separator
    // is written, and with empty remarks the text begins with the separator.
    for (const Case &c : {Case{QStringLiteral("R1"), QStringLiteral("x"), QStringLiteral("A"), QStringLiteral("x") + KCode1 + 'A'},
                          Case{QStringLiteral("R1"), QStringLiteral("x"), QString(), QStringLiteral("x")},
                          Case{QStringLiteral("R1"), QString(), QStringLiteral("M7"), KCode1 + QStringLiteral("M7")}}) {
        TTestInstItem item;
        item.SetD_DisplaySymbol(c.symbol);
        item.SetD_Remarks(c.remarks);
        item.SetMoveScaleIdStr(c.identifier);
        TObjectStream stream;
        item.Store(stream);
        stream.SetPosition(0);
        // The raw fields are compared before Load is tried, because a wrong layout on which Store
        // and Load agree would pass a round trip unnoticed.
        const TStoredItem stored = ReadStored(stream);
        EXPECT_EQ(stored.Symbol, c.symbol);
        EXPECT_EQ(stored.Remarks, c.storedRemarks) << c.identifier.toStdString();

        stream.SetPosition(0);
        TTestInstItem read;
        read.Load(stream);
        EXPECT_EQ(read.GetD_DisplaySymbol(), c.symbol);
        EXPECT_EQ(read.GetD_Remarks(), c.remarks);
        EXPECT_EQ(read.GetMoveScaleIdStr(), c.identifier);
    }

    // The identifier behind code 1 in the symbol text is accepted too.
    TTestInstItem older;
    older.SetD_DisplaySymbol(QStringLiteral("R1") + KCode1 + 'A');
    older.SetD_Remarks(QStringLiteral("x"));
    TObjectStream stream;
    older.Store(stream);
    stream.SetPosition(0);
    // Store leaves the code in the symbol as entered, so it is Load that splits the text. If this
    // failed, the checks below would prove nothing about that form.
    ASSERT_EQ(ReadStored(stream).Symbol, QStringLiteral("R1") + KCode1 + 'A');
    stream.SetPosition(0);
    TTestInstItem read;
    read.Load(stream);
    EXPECT_EQ(read.GetD_DisplaySymbol(), QStringLiteral("R1"));
    EXPECT_EQ(read.GetMoveScaleIdStr(), QStringLiteral("A"));
    EXPECT_EQ(read.GetD_Remarks(), QStringLiteral("x"));
}

TEST(ProjectGraphItemTest, TheResultItemReadsTheIdentifierFromTheResultForm)
{
    TTestInstItem item;
    item.SetD_DisplaySymbol(QStringLiteral("R1"));
    item.SetD_Remarks(QStringLiteral("x"));
    item.SetMoveScaleIdStr(QStringLiteral("A"));
    TObjectStream stream;
    item.StoreAsResult(stream);
    stream.SetPosition(0);
    // The reading class differs from the writing one, so both must agree on where the result form
    // carries the identifier.
    TResProjectGraphItem result;
    result.LoadAsResult(stream);
    EXPECT_EQ(result.GetDisplaySymbol(), QStringLiteral("R1"));
    EXPECT_EQ(result.GetRemarks(), QStringLiteral("x"));
    EXPECT_EQ(result.GetMoveScaleIdStr(), QStringLiteral("A"));
}

// A drawing object of the project's view: it records its links and tells its item when freed.
class TFakeObject : public TProjectDrawnObject {
public:
    // After unlinking, Item is null, the cast yields null and nothing is reported. Otherwise the
    // item is told, and a true answer from DrawnObjectGone leaves its deletion to this object.
    ~TFakeObject() override
    {
        if (auto *item = dynamic_cast<TDatProjectGraphItem *>(Item); item && item->DrawnObjectGone(this))
            delete item;
    }
    TDatProjectItem *GetProjectItem() const override { return dynamic_cast<TDatProjectItem *>(Item); }
    double DisplayX() const override { return 0; }
    double DisplayY() const override { return 0; }
    QString LayerNameAndState() const override { return {}; }
    void RecordUndoStep() override {}
    void SetCellText(qint32, const QString &, bool, bool) override {}
    // Unlinking with a null item takes the same path and is counted too.
    void LinkDrawnItem(TDatOrResObject *item) override
    {
        Item = item;
        ++Links;
    }
    TDatOrResObject *LinkedDrawnItem() const override { return Item; }
    qint32 DrawnBaseClass() const override { return Class; }
    void DrawnSymbolChanged() override { ++SymbolChanges; }

    TDatOrResObject *Item = nullptr;
    int Links = 0;
    int SymbolChanges = 0;
    qint32 Class = 0;
};

TEST(ProjectGraphItemTest, TheFirstObjectIsTheDiagramThenThePlanThenTheLabel)
{
    TTestInstItem item;
    // Allocated with new because the item takes them over. They are set from the lowest rank to
    // the highest, so that the newcomer has to displace the previous answer.
    auto *label = new TFakeObject, *plan = new TFakeObject, *diagram = new TFakeObject;
    EXPECT_EQ(item.GetFirstObject(), nullptr);
    item.SetLabelObject(label);
    EXPECT_EQ(item.GetFirstObject(), label);
    item.SetPlanObject(plan);
    EXPECT_EQ(item.GetFirstObject(), plan);
    item.SetDiagramObject(diagram);
    EXPECT_EQ(item.GetFirstObject(), diagram);
    EXPECT_TRUE(item.HasPlanObject());
    // Destroying the item unlinks and frees all three.
}

TEST(ProjectGraphItemTest, ANewSymbolMakesPlanObjectsOfConnectedKindsUpdate)
{
    struct Case {
        qint32 code;
        int updates;
    };
    // Codes 79, 64 and 119 expect one update from the two symbol entries below; 65 and 0 expect
    // none.
    for (const Case &c : {Case{79, 1}, Case{64, 1}, Case{119, 1}, Case{65, 0}, Case{0, 0}}) {
        TTestInstItem item;
        auto *plan = new TFakeObject;
        plan->Class = c.code;
        item.SetPlanObject(plan);
        item.SetD_DisplaySymbol(QStringLiteral("HK1"));
        item.SetD_DisplaySymbol(QStringLiteral(" HK1 "));  // the same symbol: nothing
        EXPECT_EQ(plan->SymbolChanges, c.updates) << c.code;
    }
}

TEST(ProjectGraphItemTest, TheLabelIsUnlinkedWhateverItShows)
{
    TTestInstItem item, other;
    auto *label = new TFakeObject;
    item.SetLabelObject(label);
    // Writing the field directly leaves item holding a label that points at other, a mismatch
    // SetLabelObject has to cope with.
    label->Item = &other;  // the label has been linked elsewhere meanwhile
    auto *next = new TFakeObject;
    item.SetLabelObject(next);
    EXPECT_EQ(label->Item, nullptr);
    EXPECT_EQ(next->Item, &item);
    // Once replaced, the label belongs to no item, so the test frees it. Its Item is null by then,
    // so the destructor does not reach other.
    delete label;
}

} // namespace

TEST(ProjectGraphItemTest, TheLevelsAreTheHeightsOfThePlanObjectElseOfTheFirstObject)
{
    TTestInstItem item;
    // Not drawn: no levels, and setting one changes nothing.
    item.SetD_FRLevel0(1.5);
    for (const char *name : {"D_FRLevel0", "FRLevel0", "D_FRLevel1", "FRLevel1", "LevelStart", "LevelEnd"})
        EXPECT_TRUE(IsUndefinedReal(item.ReadPublished(QString::fromLatin1(name)).toDouble())) << name;

    // The argument is the base to which a relative level is added: 10 + 1.5 gives the 11.5 below,
    // and 10 - 0.25 gives 9.75.
    auto *diagram = new TLevelDrawnObject(10);
    item.SetDiagramObject(diagram);
    EXPECT_EQ(item.GetLevelObject(), diagram);
    ASSERT_TRUE(item.WritePublished(QStringLiteral("D_FRLevel0"), 1.5));
    EXPECT_DOUBLE_EQ(diagram->Heights.at(0), 1.5);
    // The end without a level of its own lies at the start's.
    EXPECT_TRUE(IsUndefinedReal(item.GetD_FRLevel1()));
    EXPECT_DOUBLE_EQ(item.GetFRLevel1(), 1.5);
    EXPECT_DOUBLE_EQ(item.GetLevelStart(), 11.5);
    EXPECT_DOUBLE_EQ(item.GetLevelEnd(), 11.5);
    item.SetD_FRLevel1(-0.25);
    EXPECT_DOUBLE_EQ(item.GetFRLevel1(), -0.25);
    EXPECT_DOUBLE_EQ(item.GetLevelEnd(), 9.75);

    // A plan object holds the levels from then on.
    auto *plan = new TLevelDrawnObject(3);
    // The diagram's height is not copied over, so the levels read as undefined until one is set on
    // the plan; then 3 + 2 gives 5.
    item.SetPlanObject(plan);
    EXPECT_EQ(item.GetLevelObject(), plan);
    EXPECT_TRUE(IsUndefinedReal(item.GetFRLevel0()));
    EXPECT_TRUE(IsUndefinedReal(item.GetLevelStart()));
    item.SetD_FRLevel0(2);
    EXPECT_DOUBLE_EQ(item.GetLevelStart(), 5);
    EXPECT_DOUBLE_EQ(diagram->Heights.at(0), 1.5);
    // An undefined level clears the height.
    item.SetD_FRLevel0(UndefReal);
    // The entry is removed from the container; UndefReal is not kept as a height.
    EXPECT_TRUE(plan->Heights.empty());
}
