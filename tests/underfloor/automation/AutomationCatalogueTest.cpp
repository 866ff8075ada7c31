/*
 * Tests the heating automation catalogue from single elements up to its files. Element tests set
 * entered values, check what the reading getters return, then send objects through a stream and
 * compare. Slots refer to elements by symbol, so the system tests hold a test catalogue in which
 * those symbols are looked up; the module tests show a bar or a system in it and then ask its
 * tables. The file tests fill two catalogues, store them, load them and store them again,
 * comparing the bytes.
 */
#include "TestSupport.h"
#include "AutomationTestCatalogue.h"
#include "MessageCapture.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/AutomationSystemElementItem.h"
#include "underfloor/automation/CatAutomationSystemsItem.h"
#include "underfloor/elements/CatUFFollowerElementItems.h"

#include <QFile>
#include <functional>

namespace {

// Makes a bar row that belongs to the caller until AddSize takes it. The first number counts
// sections, the second actuators per section, the third the most actuators, which is also the sort
// key of a bar's rows.
std::unique_ptr<TWielkoscListwy> BarSize(qint32 sections, qint32 perSection, qint32 most, const char *catSymbol = "")
{
    auto size = std::make_unique<TWielkoscListwy>();
    size->SetD_LiczbaSekcjiTermostatow(sections);
    size->SetD_LiczbaSilownikowSekcjiTermostatu(perSection);
    size->SetD_MaxLiczbaSilownikow(most);
    size->SetD_CatSymbol(QString::fromLatin1(catSymbol));
    return size;
}

// ------------------------------------------------------------------ elements

TEST(AutomationElementTest, SizeTextsAndUndefinedMaximaReadOne)
{
    // Nothing is entered in these three, so a missing maximum has to count as 1 in the size text
    // instead of showing the undefined marker.
    TRozModulTermostatow thermostats;
    TProgramator programmer;
    TRozModulSilownikow actuators;
    const struct {
        const char *name;
        TCustomAutomationSystemElementItem *element;
        const char *size;
    } cases[] = {{"thermostat module", &thermostats, "1×1"},
                 {"programmer", &programmer, "1"},
                 {"actuator module", &actuators, "1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.element->GetSize(), QString::fromUtf8(c.size));
        c.element->SetD_Size(QStringLiteral("groß"));
        EXPECT_EQ(c.element->GetSize(), QStringLiteral("groß"));
    }
    TRozModulTermostatow entered;
    entered.SetD_MaxLiczbaSilownikow(12);
    entered.SetD_MaxLiczbaTermostatow(6);
    EXPECT_EQ(entered.GetSize(), QString::fromUtf8("12×6"));
    // A bar row puts its actuator maximum before its section count, giving 8×4; the actuators per
    // section stay undefined and don't enter the text.
    TWielkoscListwy row;
    row.SetD_MaxLiczbaSilownikow(8);
    row.SetD_LiczbaSekcjiTermostatow(4);
    EXPECT_EQ(row.GetSize(), QString::fromUtf8("8×4"));
}

TEST(AutomationElementTest, UndefinedCodesReadTheirDefaults)
{
    TTermostatPokojowy thermostat;
    // The D_ getter returns the stored value, still undefined, while the plain getter replaces it
    // with a default. Code that must know whether something was entered has to ask the D_ getter.
    EXPECT_TRUE(IsUndefinedInt(thermostat.GetD_SystemZasilania()));
    EXPECT_EQ(thermostat.GetSystemZasilania(), 1); // "24 [V]"
    EXPECT_EQ(thermostat.GetSystemKomunikacjiTermostatycznej(), 1);
    EXPECT_EQ(thermostat.GetQuantityUnitText(), QStringLiteral("Stck."));
    thermostat.SetD_SystemZasilania(3);
    EXPECT_EQ(thermostat.GetSystemZasilania(), 3);
    EXPECT_EQ(thermostat.GetTyp(), aetRoomThermostat);
    EXPECT_EQ(AutomationElementTypeCaption(aetRoomThermostat), QStringLiteral("Raumthermostat"));
}

TEST(AutomationElementTest, UniversalUsageUnitFollowsItsType)
{
    // Columns are type, entered unit and unit read. With nothing entered the type decides: 1 gives
    // 14, 2 gives 16, 3 gives 1. The last row enters 1 for type 2, and that wins over the 16 of
    // its type.
    const struct {
        qint32 type, entered, unit;
    } cases[] = {{1, UndefInt, 14}, {2, UndefInt, 16}, {3, UndefInt, 1}, {2, 1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        TUniwersalnyItem element;
        element.SetUniwersalnyTyp(c.type);
        element.SetD_UsageUnit(c.entered);
        EXPECT_EQ(element.GetUsageUnit(), c.unit);
    }
}

TEST(AutomationElementTest, ProgrammerTakesItsSecondPriceBlock)
{
    // The price set here is 5, and the block swapped in below holds 7.25. Reading 7.25 back shows
    // that the later block in the stream overrides the earlier price.
    TProgramator programmer;
    programmer.SetSymbol(QStringLiteral("P1"));
    programmer.SetPrice(5);
    programmer.SetD_MaxLiczbaListewPolacz(3);
    TObjectStream stream;
    programmer.Store(stream);
    // The last 20 bytes are the second price block: price, currency, pieces.
    QByteArray bytes = stream.MemoryData();
    TObjectStream block;
    block.WriteDouble(7.25);
    block.WriteInteger(2);
    block.WriteDouble(10);
    // A double, an int32 and a double make 8 + 4 + 8 = 20 bytes, so the swap keeps the stream's
    // length and the fields before it, such as the strip maximum of 3.
    bytes.replace(bytes.size() - 20, 20, block.MemoryData());
    auto in = StreamOf(bytes);
    TProgramator read;
    read.Load(*in);
    EXPECT_EQ(read.GetPrice(), 7.25);
    EXPECT_EQ(read.GetPriceCurrency(), 2);
    EXPECT_EQ(read.GetPiecesInPackage(), 10);
    EXPECT_EQ(read.GetMaxLiczbaListewPolacz(), 3);
    EXPECT_EQ(in->BytesLeft(), 0);
}

// System elements and automation elements share one set of priced fields: written by their
// published names, read back alike, copied (the match mark of a selection is not), and kept by a
// stored element read again.
TEST(AutomationElementTest, PricedFieldsBehaveAsInTheSystemElements)
{
    const std::vector<std::pair<const char *, std::function<std::unique_ptr<TCustomUFPricedElementItem>()>>> kinds{
        {"system element", [] { return std::make_unique<TCatUniwersalnyItem>(); }},
        {"actuator", [] { return std::make_unique<TSilownik>(); }},
        {"programmer", [] { return std::make_unique<TProgramator>(); }},
    };
    const std::vector<std::pair<const char *, QVariant>> values{
        {"D_Size", QStringLiteral("20×30")}, {"D_UnitSize", 4},        {"D_UsageUnit", 35},
        {"D_UsageUnitsCount", 2.5},           {"Price", 12.5},          {"PriceCurrency", 978},
        {"PiecesInPackage", 10.0},            {"Matched", true}};
    for (const auto &[name, make] : kinds) {
        SCOPED_TRACE(name);
        auto item = make();
        item->SetSymbol(QStringLiteral("E1"));
        // The spaces around the order number are trimmed: the reading property gives ORD-1, and so
        // do the copy and the item read from the stream.
        ASSERT_TRUE(item->WritePublished(QStringLiteral("D_CatSymbol"), QStringLiteral(" ORD-1 ")));
        for (const auto &[property, value] : values)
            ASSERT_TRUE(item->WritePublished(QString::fromLatin1(property), value)) << property;
        EXPECT_EQ(item->ReadPublished(QStringLiteral("CatSymbol")).toString(), QStringLiteral("ORD-1"));
        EXPECT_EQ(item->ReadPublished(QStringLiteral("UnitSize")).toInt(), 4);
        EXPECT_EQ(item->ReadPublished(QStringLiteral("UsageUnitsCount")).toDouble(), 2.5);
        EXPECT_EQ(item->GetItemPrice(), 12.5);
        std::unique_ptr<TStreamableObject> copy(item->MakeCopy());
        TObjectStream stream;
        item->Store(stream);
        stream.SetPosition(0);
        auto read = make();
        read->Load(stream);
        EXPECT_EQ(stream.BytesLeft(), 0);
        // The copy and the loaded item go through the same comparison. Matched is left out of it,
        // since it was set to true on the source and must not travel with a copy, which is checked
        // after the loop.
        for (const auto *other : {static_cast<const TLinesItem *>(copy.get()), static_cast<const TLinesItem *>(read.get())}) {
            EXPECT_EQ(other->ReadPublished(QStringLiteral("D_CatSymbol")).toString(), QStringLiteral("ORD-1"));
            for (const auto &[property, value] : values)
                if (QByteArray(property) != "Matched")
                    EXPECT_EQ(other->ReadPublished(QString::fromLatin1(property)), value) << property;
        }
        EXPECT_FALSE(static_cast<const TCustomUFPricedElementItem *>(copy.get())->GetMatched());
    }
}

TEST(AutomationElementTest, ReadingABarDropsEmptyRowsAndSortsByTheNumber)
{
    // A bar's stream is a room thermostat's followed by the rows.
    TTermostatPokojowy head;
    head.SetSymbol(QStringLiteral("L1"));
    head.SetTyp(aetConnectionStrip);
    TObjectStream stream;
    head.Store(stream);
    // The count covers stored rows, including the empty one between the two filled ones. Three are
    // read and two kept, so a loaded bar can have fewer rows than the number in its stream.
    stream.WriteInteger(3);
    BarSize(6, 2, 10, "L-10")->Store(stream);
    TWielkoscListwy().Store(stream);
    BarSize(4, 2, 8, "L-8")->Store(stream);
    stream.SetPosition(0);
    TListwaPolaczeniowa bar;
    bar.Load(stream);
    ASSERT_EQ(bar.GetSizeCount(), 2);
    EXPECT_EQ(bar.GetSizeRow(0)->GetCatSymbol(), QStringLiteral("L-8")) << "8 before 10, as numbers";
    EXPECT_EQ(bar.GetSizeRow(1)->GetCatSymbol(), QStringLiteral("L-10"));
    EXPECT_EQ(bar.GetSizeRow(0)->GetBar(), &bar);
    EXPECT_EQ(bar.GetSizeRow(0)->GetTyp(), aetConnectionStrip);
}

TEST(AutomationElementTest, BarCopyLinksItsRowsToTheCopy)
{
    TListwaPolaczeniowa bar;
    bar.AddSize(BarSize(4, 2, 8));
    std::unique_ptr<TListwaPolaczeniowa> copy(CopyOf(bar));
    ASSERT_EQ(copy->GetSizeCount(), 1);
    // The copy has rows of its own. A row still linked to the source would be left with a dangling
    // bar once the source is destroyed.
    EXPECT_NE(copy->GetSizeRow(0), bar.GetSizeRow(0));
    EXPECT_EQ(copy->GetSizeRow(0)->GetBar(), copy.get());
    EXPECT_EQ(copy->GetSizeRow(0)->GetMaxLiczbaSilownikow(), 8);
}

TEST(AutomationElementTest, DamagedBarStreamsAreRefused)
{
    TListwaPolaczeniowa bar;
    bar.SetSymbol(QStringLiteral("L1"));
    bar.AddSize(BarSize(4, 2, 8, "L-8"));
    TObjectStream stream;
    bar.Store(stream);
    const QByteArray whole = stream.MemoryData();
    // Cuts the stream at each length from 0 to one byte short of the whole, so a break inside any
    // field is covered, as is an empty stream.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        auto in = StreamOf(whole.left(cut));
        TListwaPolaczeniowa read;
        EXPECT_THROW(read.Load(*in), EStreamError) << cut;
    }
    // A row count far beyond the bytes left.
    QByteArray huge = whole;
    TObjectStream count;
    // Still a positive int32, so a check for negative counts alone would let it through; the
    // reader has to compare it with the bytes that are left.
    count.WriteInteger(0x7FFFFFF0);
    // Counted from the end: the single row takes its minimum size plus 6 bytes for the three
    // characters of L-8 at two bytes each, and the row count fills the 4 bytes before it.
    const qsizetype at = whole.size() - 4 - TWielkoscListwy::KMinStoredSize - 6;
    huge.replace(at, 4, count.MemoryData());
    auto in = StreamOf(huge);
    TListwaPolaczeniowa read;
    EXPECT_THROW(read.Load(*in), EObjectStream);
}

// ------------------------------------------------------------------ systems

class AutomationSystemTest : public ::testing::Test {
protected:
    TAutomationTestCatalogue Catalogue;
};

TEST_F(AutomationSystemTest, DefaultSlotIsTheMarkedOneElseTheFirst)
{
    TCatAutomationSystemsItem system;
    system.AddElement(4, QStringLiteral("S1"), false);
    system.AddElement(4, QStringLiteral("S2"), true);
    system.AddElement(5, QStringLiteral("T1"), false);
    system.AddElement(5, QStringLiteral("T2"), false);
    // Slots are numbered across types in the order added: S1 is 0, S2 is 1, T1 is 2 and T2 is 3.
    // For type 4 the mark picks slot 1 over the earlier slot 0; type 5 has no mark, so its first
    // slot, 2, is taken.
    EXPECT_EQ(system.GetDefaultSlot(4), system.GetSlot(1));
    EXPECT_EQ(system.GetDefaultSlot(5), system.GetSlot(2));
    // A type without slots has no default, so callers must be ready for null; the bar's symbol
    // getter below turns the same case into an empty string.
    EXPECT_EQ(system.GetDefaultSlot(1), nullptr);
    EXPECT_EQ(system.GetActuatorSymbol(), QStringLiteral("S2"));
    EXPECT_EQ(system.GetRoomThermostatSymbol(), QStringLiteral("T1"));
    EXPECT_EQ(system.GetConnectionBarSymbol(), QString());
    EXPECT_FALSE(system.HasProgrammer());
    QStringList thermostats;
    system.CollectRoomThermostatSymbols(thermostats);
    EXPECT_EQ(thermostats, (QStringList{QStringLiteral("T1"), QStringLiteral("T2")}));
}

TEST_F(AutomationSystemTest, SlotReadsItsElementAndWritesItsReference)
{
    TCustomAutomationSystemElementItem *element = Catalogue.Elements.FindElement(QStringLiteral("S1"));
    ASSERT_TRUE(element);
    element->SetDescription(QStringLiteral("Stellmotor 24 V"));
    TAutomationSystemElementItem slot;
    EXPECT_TRUE(slot.IsEmpty());
    slot.SetD_Symbol(QStringLiteral("S1"));
    EXPECT_EQ(slot.GetTyp(), aetActuator) << "the element's type while the slot has none";
    EXPECT_EQ(slot.GetTypOpis(), QStringLiteral("Stellmotor"));
    EXPECT_EQ(slot.GetCaption(), QStringLiteral("Stellmotor 24 V"));
    // Setting the mark on the slot reaches the element it refers to, so the mark isn't private to
    // the slot.
    slot.SetMatched(true);
    EXPECT_TRUE(element->GetMatched());
    slot.SetTyp(4);
    slot.SetDefaultElement(true);
    TObjectStream stream;
    slot.Store(stream);
    // The minimum size stands for empty text; the two characters of S1 add two bytes each, hence
    // the 4.
    EXPECT_EQ(stream.MemoryData().size(), TAutomationSystemElementItem::KMinStoredSize + 4);
    stream.SetPosition(0);
    TAutomationSystemElementItem read;
    read.Load(stream);
    EXPECT_EQ(read.GetD_Symbol(), QStringLiteral("S1"));
    EXPECT_TRUE(read.GetDefaultElement());
    EXPECT_EQ(read.GetD_Typ(), 4);

    TAutomationSystemElementItem unknown;
    unknown.SetD_Symbol(QStringLiteral("NONE"));
    EXPECT_EQ(unknown.GetDisplaySymbol(), QStringLiteral("NONE"));
    EXPECT_EQ(unknown.GetTypOpis(), QString());
    EXPECT_FALSE(unknown.GetMatched());
}

// ------------------------------------------------------------------ modules

TEST_F(AutomationSystemTest, NewElementFollowsTheChooser)
{
    EXPECT_EQ(Catalogue.Elements.CatGetNewItem(), nullptr) << "no chooser";
    qint32 answer = -1;
    // The chooser captures the answer by reference, so later changes of the variable steer the
    // same function: -1 stands for a cancelled choice, and the loop then asks for type after type.
    Catalogue.Elements.NewItemChooser = [&answer] { return answer; };
    EXPECT_EQ(Catalogue.Elements.CatGetNewItem(), nullptr) << "cancelled";
    for (answer = 1; answer <= KAutomationElementTypeCount; ++answer) {
        std::unique_ptr<TCatItem> item(Catalogue.Elements.CatGetNewItem());
        auto *element = dynamic_cast<TCustomAutomationSystemElementItem *>(item.get());
        ASSERT_TRUE(element) << answer;
        EXPECT_EQ(element->ElementType(), answer);
        EXPECT_EQ(element->GetOwnerCat(), Catalogue.Elements.Cat());
    }
    EXPECT_EQ(Catalogue.Elements.GetClipboardFormatCode(), 10087);
    EXPECT_EQ(Catalogue.Systems.GetClipboardFormatCode(), 10086);
}

TEST_F(AutomationSystemTest, BarSizeTableRefusesInsertAndDeleteAndKeepsARowForANewSize)
{
    auto *bar = dynamic_cast<TListwaPolaczeniowa *>(Catalogue.Elements.FindElement(QStringLiteral("L1")));
    ASSERT_TRUE(bar);
    bar->AddSize(BarSize(6, 2, 10));
    bar->AddSize(BarSize(4, 2, 8));
    Catalogue.Elements.ShowItem(bar);
    TDBTabData *table = Catalogue.Elements.TD_DatWielkoscListwyItem;
    qint32 count = 0;
    table->OnGetCount(nullptr, count);
    // Two filled rows and the empty one that showing the bar appends for a new size. It's a real
    // row of the bar, so the bar's own count is 3 as well.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(bar->GetSizeRow(0)->GetMaxLiczbaSilownikow(), 8);
    EXPECT_TRUE(bar->GetSizeRow(2)->IsEmpty());
    EXPECT_FALSE(table->InsertRow(1));
    EXPECT_FALSE(table->DeleteRow(0));
    EXPECT_EQ(bar->GetSizeCount(), 3);
    // Showing again keeps one empty row.
    Catalogue.Elements.ShowItem(bar);
    EXPECT_EQ(bar->GetSizeCount(), 3);
    Catalogue.Elements.ShowItem(nullptr);
    table->OnGetCount(nullptr, count);
    EXPECT_EQ(count, 0);
}

TEST_F(AutomationSystemTest, SlotTableMovesSlots)
{
    TCatAutomationSystemsItem *system = Catalogue.Systems.FindSystem(QStringLiteral("SYS-B"));
    ASSERT_TRUE(system);
    Catalogue.Systems.ShowItem(system);
    EXPECT_FALSE(Catalogue.Systems.TD_Slots->InsertRow(0));
    EXPECT_FALSE(Catalogue.Systems.TD_Slots->DeleteRow(0));
    ASSERT_EQ(system->GetSlotCount(), 4);
    // The arguments are first slot, number of slots and target. Moving one slot from 3 to 0 brings
    // T2 to the front and pushes L2 to 1; two slots from 3 would run past the last of the four, so
    // the later call is refused.
    EXPECT_TRUE(Catalogue.Systems.MoveSlots(3, 1, 0));
    EXPECT_EQ(system->GetSlot(0)->GetD_Symbol(), QStringLiteral("T2"));
    EXPECT_EQ(system->GetSlot(1)->GetD_Symbol(), QStringLiteral("L2"));
    EXPECT_FALSE(Catalogue.Systems.MoveSlots(3, 2, 0));
}

// ------------------------------------------------------------------ files

class AutomationFilesTest : public TempDirTest {
protected:
    void SetUp() override { RegisterAutomationClasses(); }
    // A file that can't be opened reads as empty, and two empty results compare equal, so assert
    // the store before comparing bytes.
    QByteArray Bytes(const QString &name)
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    TMessageCapture Boxes;
    TAutomationTestCatalogue Catalogue;
};

TEST_F(AutomationFilesTest, CataloguesRoundTripByteForByteAndTheOlderSignatureReads)
{
    const QString elements = QStringLiteral("Elementy systemow automatyki ogrzewania podlogowego.ufase");
    const QString systems = QStringLiteral("Systemy automatyki ogrzewania podlogowego.ufas");
    {
        TCat cat;
        // Without sorting the items keep the order in which they're added, so the element at index
        // i has type i + 1, as the checks after loading expect.
        cat.SetSorted(false);
        for (qint32 type = 1; type <= KAutomationElementTypeCount; ++type) {
            TCustomAutomationSystemElementItem *element = NewAutomationElement(type);
            element->SetSymbol(QStringLiteral("E%1").arg(type));
            element->SetD_CatSymbol(QStringLiteral("B-%1").arg(type));
            element->SetPrice(2.5 * type);
            element->SetD_SystemZasilania(2);
            if (auto *bar = dynamic_cast<TListwaPolaczeniowa *>(element)) {
                bar->AddSize(BarSize(4, 2, 8, "L-8"));
                bar->AddSize(BarSize(6, 2, 12, "L-12"));
            }
            cat.AddItem(element, false);
        }
        ASSERT_TRUE(cat.StoreToFile(Path(elements), &CatAutomationSystemsElementsVerInfo(), true));
    }
    {
        TCat cat;
        cat.SetSorted(false);
        auto system = std::make_unique<TCatAutomationSystemsItem>();
        system->SetSymbol(QStringLiteral("SYS-X"));
        system->SetTyp(2);
        for (qint32 type = 1; type <= 6; ++type)
            system->AddElement(type, QStringLiteral("E%1").arg(type), type == 4);
        cat.AddItem(system.release(), false);
        ASSERT_TRUE(cat.StoreToFile(Path(systems), &CatAutomationSystemsVerInfo(), true));
    }
    EXPECT_TRUE(Bytes(elements).contains("TOVCDASE1.61"));
    EXPECT_TRUE(Bytes(systems).contains("TOVCDUAS1.61"));

    struct TFile {
        QString Name;
        TFileVerInfo *Info;
        qint32 Count;
    };
    for (const TFile &f : {TFile{elements, &CatAutomationSystemsElementsVerInfo(), KAutomationElementTypeCount},
                           TFile{systems, &CatAutomationSystemsVerInfo(), 1}}) {
        SCOPED_TRACE(f.Name.toStdString());
        const QByteArray first = Bytes(f.Name);
        TCat cat;
        cat.SetSorted(false);
        ASSERT_TRUE(cat.LoadFromFile(Path(f.Name), f.Info, false, false));
        ASSERT_EQ(cat.GetCount(), f.Count);
        // The class of the first item tells the two files apart: the systems file holds one
        // system, the elements file starts with the bar.
        if (auto *system = dynamic_cast<TCatAutomationSystemsItem *>(cat.GetCatItem(0))) {
            ASSERT_EQ(system->GetSlotCount(), 6);
            EXPECT_EQ(system->GetDefaultSlot(4), system->GetSlot(3));
            EXPECT_EQ(system->GetTyp(), 2);
        } else {
            for (qint32 i = 0; i < cat.GetCount(); ++i) {
                auto *element = dynamic_cast<TCustomAutomationSystemElementItem *>(cat.GetCatItem(i));
                ASSERT_TRUE(element) << i;
                EXPECT_EQ(element->ElementType(), i + 1);
                EXPECT_EQ(element->GetPrice(), 2.5 * (i + 1));
                EXPECT_EQ(element->GetSystemZasilania(), 2);
            }
            EXPECT_EQ(static_cast<TListwaPolaczeniowa *>(cat.GetCatItem(0))->GetSizeCount(), 2);
        }
        ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("again")), f.Info, true));
        EXPECT_EQ(Bytes(QStringLiteral("again")), first);
        // The older signature reads too.
        f.Info->SetWriteIndex(-1);
        ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("older")), f.Info, true));
        f.Info->SetWriteIndex(0);
        EXPECT_TRUE(Bytes(QStringLiteral("older")).contains(f.Info == &CatAutomationSystemsVerInfo() ? "TOVCDUAS1.60"
                                                                                                      : "TOVCDASE1.60"));
        TCat older;
        ASSERT_TRUE(older.LoadFromFile(Path(QStringLiteral("older")), f.Info, false, false));
        EXPECT_EQ(older.GetCount(), f.Count);
    }
    EXPECT_TRUE(Boxes.Requests.isEmpty());
}

} // namespace
