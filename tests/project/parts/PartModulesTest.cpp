/*
 * Tests modules that store their share of a project in a stream: default items per kind,
 * installation items and the current label style. A fixture supplies a catalogue with one item,
 * and the tests change kinds, catalogue types or look-ups and then check which items, rows and
 * entries remain. Most of the stream checks write a part, rewind and load it, so a reader must
 * consume what its writer produced. The last test joins the parts in a document, saves it to disk,
 * reloads it and compares the stored bytes before and after. Installation items go through two
 * passes, and the results of pass 3 rely on the items already read in pass 1.
 */
#include "MessageCapture.h"
#include "ProjectTestItems.h"
#include "TestSupport.h"

#include "catalogue/lists/CatLookUpItems.h"
#include "catalogue/modules/CatDataModule.h"
#include "lib/messages/CheckResult.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "project/ProjectHooks.h"
#include "project/document/CustomDat.h"
#include "project/items/ResProjectItem.h"
#include "project/parts/CustomDatItemWithLabelStyles.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"

#include <QFile>

namespace {

// Installation items in pass 1, their results in pass 3.
class TInstPart : public TDM_CustomDatItem {
public:
    // Writes the base class data, then a 32-bit count, then the items. LoadPart must read in
    // exactly this order, because the stream holds no other markers between the sections.
    void StorePart(TObjectStream &stream) override
    {
        TDM_CustomDatItem::StorePart(stream);
        stream.WriteInteger(qint32(Items.size()));
        for (const auto &item : Items)
            item->Store(stream);
    }
    // Appends to Items without emptying it first, so ClearData has to run before a second load or
    // the old items would stay in front of the new ones.
    void LoadPart(TObjectStream &stream) override
    {
        TDM_CustomDatItem::LoadPart(stream);
        const qint32 count = stream.ReadInteger();
        // The bound counts an item as at least one byte, so a count of 50 with 10 bytes left is
        // refused before the loop creates anything. Negative counts are refused too.
        if (count < 0 || count > stream.BytesLeft())
            throw EObjectStream(QStringLiteral("bad count"));
        for (qint32 i = 0; i < count; ++i) {
            Items.push_back(std::make_unique<TTestDnItem>());
            Items.back()->Load(stream);
        }
    }
    // Writes no count of its own: LoadPart3 takes the number of results from Items.
    void StorePart3(TObjectStream &stream) override
    {
        TDM_CustomDatItem::StorePart3(stream);
        // The qualified call bypasses virtual dispatch, so the TDatProjectItem form of the result
        // is written even if the item's class overrides StoreAsResult.
        for (const auto &item : Items)
            item->TDatProjectItem::StoreAsResult(stream);
    }
    // Needs Items as loaded by LoadPart in pass 1. With three items it reads three results; with
    // an empty list it reads none, whatever the stream still holds.
    void LoadPart3(TObjectStream &stream) override
    {
        TDM_CustomDatItem::LoadPart3(stream);
        for (size_t i = 0; i < Items.size(); ++i) {
            Results.push_back(std::make_unique<TResProjectItem>());
            Results.back()->LoadAsResult(stream);
        }
    }
    // Drops items and results together, whatever argument is passed, because Results[i] belongs to
    // Items[i] and the two lists must keep matching lengths.
    void ClearData(quint8) override
    {
        Items.clear();
        Results.clear();
    }
    std::vector<std::unique_ptr<TTestDnItem>> Items;
    std::vector<std::unique_ptr<TResProjectItem>> Results;
};

// Gives the tests a catalogue holding P2 with type 1, and publishes it through the global
// TestCatalogue(). Services is constructed before the constructor body runs, so it already exists
// when the label style hook is replaced, and it is destroyed before Cat.
class PartModulesTest : public TempDirTest {
protected:
    PartModulesTest()
    {
        Cat = std::make_unique<TCustomCat>();
        TestCatalogue() = Cat.get();
        P2 = new TFakeCatItem(QStringLiteral("P2"), QString(), 1);
        Cat->AddItem(P2, true);
        ProjectItemServices().NewLabelStyleItem = [](TCustomCat *, TCustomQXDBRecord *) -> TCatItem * {
            return new TFakeCatItem();
        };
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while Cat still exists and never refers to a deleted catalogue.
    ~PartModulesTest() override { TestCatalogue() = nullptr; }

    std::unique_ptr<TCustomCat> Cat;
    // Plain pointer to the item added to Cat; tests change its FTyp to simulate a catalogue that
    // was edited after a project was stored.
    TFakeCatItem *P2 = nullptr;
    TServicesScope Services;
};

TEST_F(PartModulesTest, AModuleWithoutDefaultItemClassStoresTwoZeros)
{
    TDM_CustomDatItemWithDefaultDatItems module;
    module.SyncDefaultItems();
    TObjectStream stream;
    module.StorePart(stream);
    // Two 32-bit zeros make the eight bytes that LoadPart has to consume below.
    EXPECT_EQ(stream.MemoryData(), Hex("00 00 00 00 00 00 00 00"));
    stream.SetPosition(0);
    module.LoadPart(stream);
    EXPECT_EQ(stream.GetPosition(), 8);
    EXPECT_EQ(module.DefaultItemCount(), 0);
    // Items stored for such a module cannot be read: the load fails instead of losing its place.
    TObjectStream other;
    other.WriteInteger(0);
    // The second integer is 1 where the module itself writes 0, which announces an item the module
    // has no class to create.
    other.WriteInteger(1);
    other.WriteInteger(0);
    other.SetPosition(0);
    EXPECT_THROW(module.LoadPart(other), EObjectStream);
}

TEST_F(PartModulesTest, DefaultItemsFollowTheKindLookUp)
{
    TKindsModule module;
    ASSERT_EQ(module.DefaultItemCount(), 3);
    for (qint32 kind : {1, 2, 3})
        ASSERT_NE(module.FindDefaultItem(kind), nullptr);
    // The 0x4000 bit is ignored in the search: 0x4000 | 2 is 16386, yet it finds the item of kind
    // 2.
    EXPECT_EQ(module.FindDefaultItem(0x4000 | 2), module.FindDefaultItem(2));
    EXPECT_EQ(module.FindDefaultItem(4), nullptr);
    // The table shows one row per kind; the record reads the row's item.
    ASSERT_EQ(module.TD_DefItemsTyp->GetRowCount(), 3);
    // Rows count from zero, so row 1 is the second kind.
    EXPECT_EQ(module.TD_DefItemsTyp->RowObject(1), module.FindDefaultItem(2));
    module.R_DefItemsTyp->LinkObjectSilently(module.FindDefaultItem(1));
    module.FindDefaultItem(1)->SetD_DisplaySymbol(QStringLiteral("P2"));
    EXPECT_EQ(module.PF_DefSymbol->GetAsString(), QStringLiteral("P2"));
    EXPECT_EQ(module.PF_DefTyp->GetAsInteger(), 1);
    // Unlinks the record before LoadPart changes the set of default items, so it holds no link to
    // an item from before the load.
    module.R_DefItemsTyp->LinkObjectSilently(nullptr);

    module.FindDefaultItem(3)->SetD_Remarks(QStringLiteral("drei"));
    TObjectStream stream;
    module.StorePart(stream);

    // The catalogue moved P2 to kind 2, and kind 3 left the look-up while kind 4 joined it.
    P2->FTyp = 2;
    module.Kinds->DeleteItemById(3);
    module.Kinds->AddNewItem(QStringLiteral("Typ 4"), QStringLiteral("T4"), 4);
    stream.SetPosition(0);
    module.LoadPart(stream);
    // The stream still contains the item of kind 3, though the look-up no longer has that kind.
    // Its data must be read and dropped, or whatever follows in the stream would be read from the
    // wrong position.
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    ASSERT_EQ(module.DefaultItemCount(), 3);
    EXPECT_EQ(module.FindDefaultItem(3), nullptr);
    ASSERT_NE(module.FindDefaultItem(4), nullptr);
    TDatProjectItem *first = module.FindDefaultItem(1);
    ASSERT_NE(first, nullptr);
    // P2 now has type 2 while this item is of kind 1, so loading clears the symbol. The item
    // itself stays and keeps its kind.
    EXPECT_EQ(first->GetD_DisplaySymbol(), QString());
    EXPECT_EQ(first->GetTypExt(), 1);
    EXPECT_EQ(module.TableRows().size(), 3);
}

TEST_F(PartModulesTest, ASymbolOfAnotherKindIsRefusedForADefaultItem)
{
    TKindsModule module;
    auto *types = new TLookUp(Cat.get());
    types->AddNewItem(QStringLiteral("Plattenheizkörper"), QStringLiteral("P"), 1);
    types->AddNewItem(QStringLiteral("Konvektor"), QStringLiteral("K"), 2);
    Cat->SetItemsTypeLookUp(types);
    // The check takes the expected kind from the linked item, here kind 2, while P2 still has type
    // 1.
    module.R_DefItemsTyp->LinkObjectSilently(module.FindDefaultItem(2));

    // Blank text and a null catalogue both pass with 0, an unknown symbol gives -1, and a symbol
    // of the wrong type gives 11.
    EXPECT_EQ(module.CheckDefaultSymbolText(QStringLiteral("  "), Cat.get()), 0);
    EXPECT_EQ(module.CheckDefaultSymbolText(QStringLiteral("P2"), nullptr), 0);
    EXPECT_EQ(module.CheckDefaultSymbolText(QStringLiteral("NEU"), Cat.get()), -1);
    EXPECT_EQ(module.CheckDefaultSymbolText(QStringLiteral("P2"), Cat.get()), 11);
    EXPECT_EQ(LastCheckResult().Kind(), 11);
    const QString message = LastCheckResult().Message;
    EXPECT_TRUE(message.startsWith(QStringLiteral("Typ "))) << message.toStdString();
    // indexOf returns -1 for missing text, which would satisfy the comparison on the next line;
    // this check rules that out. The order then shows that the type of the chosen symbol is named
    // before the expected kind.
    EXPECT_GE(message.indexOf(QStringLiteral("Plattenheizkörper")), 0);
    EXPECT_LT(message.indexOf(QStringLiteral("Plattenheizkörper")), message.indexOf(QStringLiteral("Konvektor")));
    // With the extra bit set the value is 16386, but it still counts as type 2 and matches the
    // linked item.
    P2->FTyp = 2 | 0x4000;
    EXPECT_EQ(module.CheckDefaultSymbolText(QStringLiteral("P2"), Cat.get()), 0);
    module.R_DefItemsTyp->LinkObjectSilently(nullptr);
}

TEST_F(PartModulesTest, CategoryRowsGroupTheKinds)
{
    TKindsModule module;
    auto *heating = new TLookUp(&module);
    heating->setObjectName(QStringLiteral("Heizung"));
    heating->AddNewItem(QStringLiteral("Typ 1"), QStringLiteral("T1"), 1);
    heating->AddNewItem(QStringLiteral("Typ 9"), QStringLiteral("T9"), 9);
    auto *other = new TLookUp(&module);
    other->AddNewItem(QStringLiteral("Typ 3"), QStringLiteral("T3"), 3);
    heating->SetLookUpGroup(module.LUpG_DefCategoryItems);
    other->SetLookUpGroup(module.LUpG_DefCategoryItems);
    // Runs after both look-ups have joined the group, so that the category rows take them into
    // account.
    module.SyncDefaultItems();
    const auto &rows = module.CategoryRows();
    // The five rows are heading, item 1, blank separator, heading, item 3. Kind 9 is in a category
    // but has no default item, and kind 2 has an item but no category, so neither gets a row.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].Category, heating);
    EXPECT_EQ(rows[1].Item, module.FindDefaultItem(1));
    EXPECT_EQ(rows[2].Category, nullptr);
    EXPECT_EQ(rows[2].Item, nullptr);
    EXPECT_EQ(rows[3].Category, other);
    EXPECT_EQ(rows[4].Item, module.FindDefaultItem(3));
}

namespace {
// A catalogue module whose selections hold one catalogue look-up.
class TSelectionsModule : public TDM_CustomDatCat {
public:
    TSelectionsModule()
    {
        setObjectName(QStringLiteral("DM_Selections"));
        Chosen = new TCatLookUp(this);
        Chosen->SetCat(Cat());
        Chosen->SetLookUpGroup(LUpG_AllSelections());
    }
    // The static local lives on after the call, so the returned reference stays valid; all
    // instances of the class share it.
    TFileVerInfo &GetFileVerInfo() const override
    {
        static TFileVerInfo info({QStringLiteral("ZRGSELECT10")});
        return info;
    }
    TCatLookUp *Chosen = nullptr;
};

// The default-type entries at the head of a look-up: type id, caption and catalogue item.
struct TDefaultEntry {
    qint32 Id;
    QString Caption;
    TCatItem *Item;
    bool operator==(const TDefaultEntry &) const = default;
};

// Reads just the leading default entries. An entry of another class is skipped, which shortens the
// list and makes the comparison in the test fail.
QList<TDefaultEntry> DefaultEntries(TCatLookUp &lookUp)
{
    QList<TDefaultEntry> entries;
    for (qsizetype i = 0; i < lookUp.DefaultTypeEntryCount(); ++i)
        if (auto *entry = dynamic_cast<TDefTypCatItemLookUpItem *>(lookUp.Items()->Item(int(i))))
            entries.append({entry->GetId(), entry->GetCaption(), entry->CatItem()});
    return entries;
}

// GoogleTest finds this function through the namespace of TDefaultEntry and uses it to print
// entries when a comparison fails.
void PrintTo(const TDefaultEntry &entry, std::ostream *os)
{
    *os << entry.Id << " " << entry.Caption.toStdString() << " " << entry.Item;
}
} // namespace

TEST_F(PartModulesTest, TheDefaultItemsLeadTheCatalogueLookUpsOfASelection)
{
    TSelectionsModule catalogue;
    auto *p1 = new TFakeCatItem(QStringLiteral("P1"), QString(), 1);
    auto *p3 = new TFakeCatItem(QStringLiteral("P3"), QString(), 3);
    catalogue.Cat()->AddItem(p1, true);
    catalogue.Cat()->AddItem(p3, true);
    TestCatalogue() = catalogue.Cat();
    // Held by pointer so that the test can destroy the module while the catalogue and its look-ups
    // live on.
    auto kinds = std::make_unique<TKindsModule>();
    kinds->FindDefaultItem(1)->SetD_DisplaySymbol(QStringLiteral("P1"));
    kinds->FindDefaultItem(3)->SetD_DisplaySymbol(QStringLiteral("P3"));
    TCatLookUp elsewhere;
    elsewhere.SetCat(catalogue.Cat());
    // Called once: the later fills pick up replaced items, and the module's removal, without
    // another call.
    kinds->HandDefaultItemsTo(catalogue);

    const QString prefix = LookUpEnvironment().DefaultValuePrefix;
    catalogue.Chosen->FillFromSelection();
    // Kind 2 has no symbol, so its entry keeps the id but has a null item and a caption without a
    // symbol. The prefix is read from the environment, so the expected captions follow its
    // setting.
    EXPECT_EQ(DefaultEntries(*catalogue.Chosen), QList<TDefaultEntry>({{1, prefix + QStringLiteral("P1!c"), p1},
                                                                        {2, prefix + QStringLiteral("!c"), nullptr},
                                                                        {3, prefix + QStringLiteral("P3!c"), p3}}));
    EXPECT_EQ(catalogue.Chosen->GetCount(), 5) << "the catalogue's two items follow the default entries";
    elsewhere.FillFromCat();
    EXPECT_EQ(elsewhere.DefaultTypeEntryCount(), 0) << "only the look-ups of the selections are fed";

    // A new project replaces the default items: the entries follow the new ones.
    kinds->ClearData(1);
    // Looks the item up again, because ClearData replaced the earlier ones. Kind 1 is left without
    // a symbol, which is why its entry is empty below.
    kinds->FindDefaultItem(3)->SetD_DisplaySymbol(QStringLiteral("P3"));
    catalogue.Chosen->FillFromSelection();
    EXPECT_EQ(DefaultEntries(*catalogue.Chosen), QList<TDefaultEntry>({{1, prefix + QStringLiteral("!c"), nullptr},
                                                                        {2, prefix + QStringLiteral("!c"), nullptr},
                                                                        {3, prefix + QStringLiteral("P3!c"), p3}}));

    // Without the module nothing is offered and nothing is read from freed items.
    kinds.reset();
    catalogue.Chosen->FillFromSelection();
    EXPECT_EQ(catalogue.Chosen->DefaultTypeEntryCount(), 0);
    EXPECT_EQ(catalogue.Chosen->GetCount(), 2);
}

TEST_F(PartModulesTest, AMissingLabelStyleFallsBackToStandardThenToTheFirst)
{
    TDM_CustomDatItemWithLabelStyles module;
    ASSERT_EQ(module.Cat_LabelStyles->GetCount(), 1);
    TCatItem *standard = module.Cat_LabelStyles->GetCatItem(0);
    EXPECT_EQ(standard->GetSymbol(), QStringLiteral("STANDARD"));
    EXPECT_TRUE(standard->GetPredefinied());
    module.Cat_LabelStyles->AddItem(new TFakeCatItem(QStringLiteral("B"), QString()), true);
    module.Cat_LabelStyles->AddItem(new TFakeCatItem(QStringLiteral("A"), QString()), true);

    // Writes a bare symbol, the same form StoreCurrentLabelStyle produces, and returns the symbol
    // that became current. An empty string stands for no current item, so the comparison fails
    // instead of dereferencing null.
    auto load = [&module](const QString &symbol) {
        TObjectStream stream;
        stream.WriteString(symbol);
        stream.SetPosition(0);
        module.LoadCurrentLabelStyle(stream);
        TCatItem *current = module.Cat_LabelStyles->GetCurrentItem();
        return current ? current->GetSymbol() : QString();
    };
    EXPECT_EQ(load(QStringLiteral("B")), QStringLiteral("B"));
    TObjectStream stored;
    module.StoreCurrentLabelStyle(stored);
    stored.SetPosition(0);
    EXPECT_EQ(stored.ReadString(), QStringLiteral("B"));
    EXPECT_EQ(load(QStringLiteral("WEG")), QStringLiteral("STANDARD"));
    module.Cat_LabelStyles->DeleteItem(standard);
    // Takes the first symbol from the catalogue itself, since B was added before A and the test
    // should not depend on how the catalogue orders them.
    const QString first = module.Cat_LabelStyles->GetCatItem(0)->GetSymbol();
    EXPECT_EQ(load(QStringLiteral("WEG")), first);
}

TEST_F(PartModulesTest, AProjectOfItemsSavesAndReopensWithEveryValue)
{
    TFakePipe pipe(10);
    TFakePipeType type(&pipe, QStringLiteral("CU"));
    // Accepts the indexes 0 to 2, which are the pipe types given to the three items below. The
    // lambda refers to the local type, so it may be called only while this test body runs.
    ProjectItemServices().ProjectPipeType = [&type](qint32 index) -> TProjectPipeType * {
        return index >= 0 && index < 3 ? &type : nullptr;
    };
    // Must come before the reset on the next line, otherwise it would receive the default hooks
    // instead of the ones in place before the test.
    const TScopedValue restoreSavedHooks(ProjectHooks());
    ProjectHooks() = TProjectHooks();
    TDM_CustomDat document;
    TKindsModule kinds;
    TInstPart installation;
    document.RegisterPart(&kinds);
    document.RegisterPart(&installation);

    // Matches P2 to kind 2; with its original type 1 the symbol set on the next line would be
    // cleared on loading.
    P2->FTyp = 2;
    kinds.FindDefaultItem(2)->SetD_DisplaySymbol(QStringLiteral("P2"));
    kinds.FindDefaultItem(3)->SetD_Remarks(QStringLiteral("Vorgabe"));
    for (int i = 0; i < 3; ++i) {
        auto item = std::make_unique<TTestDnItem>();
        item->SetD_DisplaySymbol(QStringLiteral("H%1").arg(i));
        item->SetD_PipeType(i);
        item->SetD_ForDNPrim(QString::number(15 + 5 * i));
        item->SetD_ForTsPrim(QStringLiteral("TE+%1").arg(i));
        item->SetD_FordTPrim(QStringLiteral("20"));
        item->SetRiser(qint16(i + 1));
        item->SetItemNo(100 + i);
        item->SetD_RoomDisplaySymbol(QStringLiteral("Raum %1").arg(i));
        item->SetD_State(i);
        item->SetD_Remarks(QStringLiteral("Bemerkung %1").arg(i));
        item->SetR_CatSymbol(QStringLiteral("KAT%1").arg(i));
        item->SetMoveScaleIdStr(QStringLiteral("M%1").arg(i));
        installation.Items.push_back(std::move(item));
    }
    const QString name = Path(QStringLiteral("items.zrg"));
    document.SetFileName(name);
    ASSERT_TRUE(document.SaveDocument());

    // Records the stored form before loading replaces the items, with the default items first and
    // the installation items after them. The reloaded stream must be filled in the same order for
    // the bytes to be comparable.
    TObjectStream expected;
    kinds.StorePart(expected);
    for (const auto &item : installation.Items)
        item->Store(expected);

    document.SetFileName(name);
    {
        TMessageCapture boxes;
        ASSERT_TRUE(document.LoadDocument(true));
        EXPECT_TRUE(boxes.Requests.isEmpty());
    }
    // Three rather than six also shows that the old items were cleared before loading, as LoadPart
    // only appends. The sizes are asserted first because the loop below indexes both lists.
    ASSERT_EQ(installation.Items.size(), 3u);
    ASSERT_EQ(installation.Results.size(), 3u);
    TObjectStream reloaded;
    kinds.StorePart(reloaded);
    for (size_t i = 0; i < 3; ++i) {
        TTestDnItem &item = *installation.Items[i];
        item.Store(reloaded);
        const TResProjectItem &result = *installation.Results[i];
        EXPECT_EQ(result.GetDisplaySymbol(), item.GetD_DisplaySymbol());
        EXPECT_EQ(result.GetState(), qint32(i));
        // The result's remarks hold the remark, a character with code 1 and the move/scale id.
        // Both %1 markers take the same number, so item 2 gives "Bemerkung 2", the separator and
        // "M2".
        EXPECT_EQ(result.GetRemarks(), QStringLiteral("Bemerkung %1\x01M%1").arg(i));
        // The catalogue symbol is a result: the results carry it, the data items do not.
        EXPECT_EQ(result.GetCatSymbol(), QStringLiteral("KAT%1").arg(i));
        EXPECT_EQ(item.GetMoveScaleIdStr(), QStringLiteral("M%1").arg(i));
        EXPECT_EQ(item.GetD_PipeType(), qint32(i));
        // The item number appears in upper-case base 36: 100 is 2 * 36 + 28, written 2S, so the
        // first item reads 1/2S and the last 3/2U.
        EXPECT_EQ(item.GetRiser_ItemNoStr(), QStringLiteral("%1/%2").arg(i + 1).arg(QString::number(100 + i, 36).toUpper()));
    }
    // Comparing hex text covers all stored fields at once, including those without a check of
    // their own, and keeps a mismatch readable.
    EXPECT_EQ(ToHex(reloaded.MemoryData()), ToHex(expected.MemoryData()));
    EXPECT_EQ(kinds.FindDefaultItem(2)->GetD_DisplaySymbol(), QStringLiteral("P2"));
    EXPECT_EQ(kinds.FindDefaultItem(3)->GetD_Remarks(), QStringLiteral("Vorgabe"));
}

} // namespace
